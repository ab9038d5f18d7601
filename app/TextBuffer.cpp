/*
 * Holds UTF-8 text in one string beside an index of its lines, so that a line is found without
 * searching the text for newlines. A line's length takes one byte; lengths of kLong or more stand
 * in a list sorted by line, and the start offset of every kBlock-th line is stored. An edit reads
 * the old lines and counts first, then changes the text and the lengths, and brings the block
 * starts up to date last. Lookups rely on all of these agreeing.
 */
#include "app/TextBuffer.h"

#include <algorithm>

namespace {

// True for a UTF-8 continuation byte, 10xxxxxx: in "é" (C3 A9) the second byte passes, the lead
// does not.
bool Continues(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts bytes, not characters: "é" adds 2. A total of zero means pure ASCII, where byte offsets
// and UTF-16 positions are equal.
std::size_t Wide(std::string_view bytes)
{
    return static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }));
}

}  // namespace

// Each byte is judged by itself, so the counts of adjoining slices add up, and an edit can
// subtract the old bytes' count and add the new one's. "aé" is 3 bytes and 2 units.
std::size_t Utf16Length(std::string_view bytes)
{
    std::size_t units = 0;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // A character's lead counts one, a four-byte one (a surrogate pair) two.
        units += (b & 0xC0) != 0x80 ? (b >= 0xF0 ? 2 : 1) : 0;
    }
    return units;
}

std::size_t TextBuffer::LineLength(std::size_t line) const
{
    const std::uint8_t length = length_[line];
    if (length != kLong)
        return length;
    // A zero length sorts before any long line's entry, so the search lands on this line's own
    // pair, which must exist whenever the length byte is kLong.
    return std::lower_bound(long_.begin(), long_.end(), std::make_pair(line, std::size_t{0}))->second;
}

std::size_t TextBuffer::LineStart(std::size_t line) const
{
    std::size_t offset = blockStart_[line / kBlock];
    for (std::size_t j = line / kBlock * kBlock; j < line; ++j)
        offset += LineLength(j) + 1;
    return offset;
}

std::size_t TextBuffer::LineOf(std::size_t offset) const
{
    // The last block that starts at or before the offset; the first block's start must be 0 for
    // the minus one to hold.
    const auto block = static_cast<std::size_t>(std::upper_bound(blockStart_.begin(), blockStart_.end(), offset)
                                                - blockStart_.begin())
                       - 1;
    std::size_t line = block * kBlock, start = blockStart_[block];
    while (line + 1 < length_.size()) {
        const std::size_t next = start + LineLength(line) + 1;
        if (next > offset)
            break;
        start = next;
        ++line;
    }
    return line;
}

// Needs from <= to, both within the text. Replacing [1, 4) of "ab\ncd" by "x\ny" gives "ax\nyd":
// two lines go, the kept head "a" and tail "d" are 1 byte each, and two lines of length 2 come in.
TextBuffer::Change TextBuffer::Replace(std::size_t from, std::size_t to, std::string_view bytes)
{
    Change change;
    change.first = LineOf(from);
    const std::size_t last = LineOf(to);
    change.removed = last - change.first + 1;
    const std::size_t headLength = from - LineStart(change.first), tailLength = LineEnd(last) - to;
    // The lengths of the lines that come in place of lines [first, last],
    // a byte each (no wider array: a paste of millions of lines would hold
    // it beside the text).
    change.added = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    std::vector<std::uint8_t> small(change.added);
    std::vector<std::pair<std::size_t, std::size_t>> fresh;
    {
        std::size_t k = 0, begin = 0;
        const auto put = [&](std::size_t length) {
            small[k] = length >= kLong ? kLong : static_cast<std::uint8_t>(length);
            if (length >= kLong)
                fresh.emplace_back(change.first + k, length);
            ++k;
        };
        for (std::size_t i = bytes.find('\n'); i != std::string_view::npos; i = bytes.find('\n', i + 1)) {
            // The kept head joins the first new line and the tail the last; when the bytes hold no
            // newline, one line gets both.
            put(i - begin + (k == 0 ? headLength : 0));
            begin = i + 1;
        }
        put(bytes.size() - begin + (k == 0 ? headLength : 0) + tailLength);
    }

    wide_ = wide_ - Wide(std::string_view(text_).substr(from, to - from)) + Wide(bytes);
    units_ = units_ - Utf16Length(std::string_view(text_).substr(from, to - from)) + Utf16Length(bytes);
    Reserve(text_.size() - (to - from) + bytes.size());
    text_.replace(from, to - from, bytes);
    if (text_.capacity() > 2 * text_.size() + 4096)
        text_.shrink_to_fit();

    // Long lines after the change move with it; those of the change go.
    const auto lo = std::lower_bound(long_.begin(), long_.end(), std::make_pair(change.first, std::size_t{0}));
    auto hi = std::lower_bound(lo, long_.end(), std::make_pair(last + 1, std::size_t{0}));
    for (auto it = hi; it != long_.end(); ++it)
        it->first = it->first + change.added - change.removed;
    // The fresh lines belong exactly where the old ones were erased, so the list stays sorted.
    long_.insert(long_.erase(lo, hi), fresh.begin(), fresh.end());

    const std::size_t lines = length_.size() - change.removed + change.added;
    if (lines > length_.capacity())
        length_.reserve(lines + lines / 16 + 16);
    const auto at = length_.begin() + static_cast<std::ptrdiff_t>(change.first);
    length_.insert(length_.erase(at, at + static_cast<std::ptrdiff_t>(change.removed)), small.begin(), small.end());
    if (length_.capacity() > 2 * length_.size() + 1024)
        length_.shrink_to_fit();

    // Blocks go by line number, so a changed line count regroups the later lines, and a change
    // across blocks can shift the starts in between by differing amounts; both need a new sum.
    if (change.added == change.removed && change.first / kBlock == last / kBlock) {
        // The same lines in the same block: the later blocks move only.
        for (std::size_t b = change.first / kBlock + 1; b < blockStart_.size(); ++b)
            blockStart_[b] = blockStart_[b] + bytes.size() - (to - from);
    } else {
        SumBlocksFrom(change.first);
    }
    return change;
}

// Needs length_ and long_ already updated. The sum begins at the stored start of the block holding
// first, which still holds because the lines before first did not change.
void TextBuffer::SumBlocksFrom(std::size_t first)
{
    const std::size_t blocks = (length_.size() + kBlock - 1) / kBlock;
    if (blocks > blockStart_.capacity())
        blockStart_.reserve(blocks + blocks / 16 + 4);
    blockStart_.resize(blocks);
    if (blockStart_.capacity() > 2 * blockStart_.size() + 256)
        blockStart_.shrink_to_fit();
    const std::size_t line0 = first / kBlock * kBlock;
    std::size_t offset = blockStart_[first / kBlock];
    auto longLine = std::lower_bound(long_.begin(), long_.end(), std::make_pair(line0, std::size_t{0}));
    for (std::size_t line = line0; line < length_.size(); ++line) {
        if (line % kBlock == 0)
            blockStart_[line / kBlock] = offset;
        std::size_t length = length_[line];
        if (length == kLong)
            length = (longLine++)->second;
        offset += length + 1;
    }
}

// start must be the offset of line first in the new text. What follows the last newline is a line
// too, even when empty: "a\n" gives lengths 1 and 0.
void TextBuffer::CutLinesFrom(std::size_t first, std::size_t start)
{
    length_.resize(first);
    long_.erase(std::lower_bound(long_.begin(), long_.end(), std::make_pair(first, std::size_t{0})), long_.end());
    const std::size_t lines
        = first
          + static_cast<std::size_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(start), text_.end(), '\n'))
          + 1;
    if (lines > length_.capacity())
        length_.reserve(lines + lines / 16 + 16);
    std::size_t begin = start;
    for (std::size_t i = text_.find('\n', start);; i = text_.find('\n', begin)) {
        const std::size_t length = (i == std::string::npos ? text_.size() : i) - begin;
        // length_.size() is this line's number until the push below, so the long entry is added
        // first.
        if (length >= kLong)
            long_.emplace_back(length_.size(), length);
        length_.push_back(length >= kLong ? kLong : static_cast<std::uint8_t>(length));
        if (i == std::string::npos)
            break;
        begin = i + 1;
    }
    if (length_.capacity() > 2 * length_.size() + 1024)
        length_.shrink_to_fit();
    SumBlocksFrom(first);
}

// Room to grow by a sixteenth, not the string's doubling; a list that
// shrank to less than half gives its room back.
void TextBuffer::Reserve(std::size_t size)
{
    if (size > text_.capacity())
        text_.reserve(size + size / 16 + 64);
}

// Pieces must be in ascending order without overlap, their offsets counted in the old text.
// Several are joined into a new string in one pass, rather than moving the tail for each. Deleting
// both newlines of "a\nb\nc" reports 3 lines removed and 1 added.
TextBuffer::Change TextBuffer::ReplaceSpans(const std::vector<Piece>& pieces)
{
    if (pieces.empty())
        return {};
    if (pieces.size() == 1)
        return Replace(pieces[0].from, pieces[0].to, pieces[0].bytes);
    Change change;
    change.first = LineOf(pieces.front().from);
    const std::size_t start = LineStart(change.first);
    const std::size_t oldLast = LineOf(pieces.back().to);
    std::size_t size = text_.size();
    for (const Piece& p : pieces) {
        size = size - (p.to - p.from) + p.bytes.size();
        wide_ = wide_ - Wide(std::string_view(text_).substr(p.from, p.to - p.from)) + Wide(p.bytes);
        units_ = units_ - Utf16Length(std::string_view(text_).substr(p.from, p.to - p.from)) + Utf16Length(p.bytes);
    }
    std::string out;
    out.reserve(size + size / 16 + 64);
    out.append(text_, 0, pieces.front().from);
    std::size_t newEnd = 0;  // of the last piece, in the new text
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out.append(pieces[i].bytes);
        newEnd = out.size();
        const std::size_t next = i + 1 < pieces.size() ? pieces[i + 1].from : text_.size();
        out.append(text_, pieces[i].to, next - pieces[i].to);
    }
    text_ = std::move(out);
    // start still holds: it is at or before the first piece, where nothing moved.
    CutLinesFrom(change.first, start);
    change.removed = oldLast - change.first + 1;
    change.added = LineOf(newEnd) - change.first + 1;
    return change;
}

std::size_t TextBuffer::PositionOf(std::size_t offset) const
{
    if (wide_ == 0)
        return offset;
    // Counted from the nearer end.
    if (offset > text_.size() / 2)
        return units_ - Utf16Length(std::string_view(text_).substr(offset));
    return Utf16Length(std::string_view(text_).substr(0, offset));
}

std::size_t TextBuffer::OffsetOf(std::size_t position) const
{
    if (wide_ == 0)
        return std::min(position, text_.size());
    std::size_t units = 0, offset = 0;
    while (offset < text_.size()) {
        const std::size_t next = NextChar(offset);
        const std::size_t width = static_cast<unsigned char>(text_[offset]) >= 0xF0 ? 2 : 1;
        // A position inside a surrogate pair stops at its character's start: with a four-byte
        // character first, position 1 gives offset 0. A position past the end gives the text's
        // size.
        if (units + width > position)
            break;
        units += width;
        offset = next;
    }
    return offset;
}

std::size_t TextBuffer::NextChar(std::size_t offset) const
{
    if (offset >= text_.size())
        return text_.size();
    ++offset;
    while (offset < text_.size() && Continues(text_[offset]))
        ++offset;
    return offset;
}

std::size_t TextBuffer::PreviousChar(std::size_t offset) const
{
    if (offset == 0)
        return 0;
    --offset;
    while (offset > 0 && Continues(text_[offset]))
        --offset;
    return offset;
}

std::size_t TextBuffer::MemoryBytes() const
{
    // Counts capacities, since spare room is held too; length_ takes one byte an entry.
    return sizeof *this + text_.capacity() + length_.capacity() + long_.capacity() * sizeof(long_[0])
           + blockStart_.capacity() * sizeof(std::size_t);
}
