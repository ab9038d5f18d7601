/*
 * Edits one text while keeping its line tables and counters in step with it. Both edit paths read
 * what they need from the old text and tables, then change the bytes, then mend the line lengths
 * and the long-line table, and last the block starts, which are summed from those two. Replace
 * patches a single span in place, while ReplaceSpans builds a new text for several and cuts the
 * lines again from the first one touched. The lookups read the tables without checking them, so an
 * edit must leave them all in agreement.
 */
#include "datalist/TextBuffer.h"

#include <algorithm>

namespace {

// True for a UTF-8 continuation byte (bits 10xxxxxx), which is never the start of a character.
bool Continues(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t Wide(std::string_view bytes)
{
    return static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7F; }));
}

}  // namespace

// Each byte adds its share on its own, so the lengths of two adjoining spans sum to that of the
// whole wherever the cut falls; the edits rely on this to adjust m_units.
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
    const std::uint8_t length = m_length[line];
    if (length != kLong)
        return length;
    // The pair (line, 0) sorts just before the line's own entry, so the search lands on it. Every
    // kLong mark in m_length must have its entry in m_long, as the result is read unchecked.
    return std::lower_bound(m_long.begin(), m_long.end(), std::make_pair(line, std::size_t{0}))->second;
}

std::size_t TextBuffer::LineStart(std::size_t line) const
{
    std::size_t offset = m_blockStart[line / kBlock];
    for (std::size_t j = line / kBlock * kBlock; j < line; ++j)
        offset += LineLength(j) + 1;
    return offset;
}

std::size_t TextBuffer::LineOf(std::size_t offset) const
{
    // The first block start beyond the offset is one block too far. Block 0 starts at 0, so there
    // is always a block to step back to.
    const auto block = static_cast<std::size_t>(std::upper_bound(m_blockStart.begin(), m_blockStart.end(), offset)
                                                - m_blockStart.begin())
                       - 1;
    std::size_t line = block * kBlock, start = m_blockStart[block];
    while (line + 1 < m_length.size()) {
        const std::size_t next = start + LineLength(line) + 1;
        if (next > offset)
            break;
        start = next;
        ++line;
    }
    return line;
}

TextBuffer::Change TextBuffer::Replace(std::size_t from, std::size_t to, std::string_view bytes)
{
    Change change;
    change.first = LineOf(from);
    const std::size_t last = LineOf(to);
    change.removed = last - change.first + 1;
    // What stays of the first line before the span and of the last line after it. Both are
    // measured here because the tables still describe the old text.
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
            // Lengths up to 254 fit the byte; 255 is itself the mark, so a line of exactly 255
            // bytes goes to the long-line table too.
            small[k] = length >= kLong ? kLong : static_cast<std::uint8_t>(length);
            if (length >= kLong)
                fresh.emplace_back(change.first + k, length);
            ++k;
        };
        for (std::size_t i = bytes.find('\n'); i != std::string_view::npos; i = bytes.find('\n', i + 1)) {
            put(i - begin + (k == 0 ? headLength : 0));
            begin = i + 1;
        }
        // The last new line takes the tail, and also the head when no break was inserted.
        // Replacing bytes 1 to 4 of "ab\ncd" by "x\ny" has head 1 and tail 1, and gives "ax\nyd"
        // with lengths 2 and 2.
        put(bytes.size() - begin + (k == 0 ? headLength : 0) + tailLength);
    }

    // Both counters need the bytes about to go, so they are adjusted before the text is replaced.
    m_wide = m_wide - Wide(std::string_view(m_text).substr(from, to - from)) + Wide(bytes);
    m_units = m_units - Utf16Length(std::string_view(m_text).substr(from, to - from)) + Utf16Length(bytes);
    // This may move the text to new storage, so `bytes` must not be a view into this buffer.
    Reserve(m_text.size() - (to - from) + bytes.size());
    m_text.replace(from, to - from, bytes);
    if (m_text.capacity() > 2 * m_text.size() + 4096)
        m_text.shrink_to_fit();

    // Long lines after the change move with it; those of the change go.
    const auto lo = std::lower_bound(m_long.begin(), m_long.end(), std::make_pair(change.first, std::size_t{0}));
    auto hi = std::lower_bound(lo, m_long.end(), std::make_pair(last + 1, std::size_t{0}));
    for (auto it = hi; it != m_long.end(); ++it)
        it->first = it->first + change.added - change.removed;
    // The new entries go where the old ones were, which keeps the table sorted by line for the
    // binary searches.
    m_long.insert(m_long.erase(lo, hi), fresh.begin(), fresh.end());

    const std::size_t lines = m_length.size() - change.removed + change.added;
    if (lines > m_length.capacity())
        m_length.reserve(lines + lines / 16 + 16);
    const auto at = m_length.begin() + static_cast<std::ptrdiff_t>(change.first);
    m_length.insert(m_length.erase(at, at + static_cast<std::ptrdiff_t>(change.removed)), small.begin(), small.end());
    if (m_length.capacity() > 2 * m_length.size() + 1024)
        m_length.shrink_to_fit();

    if (change.added == change.removed && change.first / kBlock == last / kBlock) {
        // The same lines in the same block: the later blocks move only.
        for (std::size_t b = change.first / kBlock + 1; b < m_blockStart.size(); ++b)
            m_blockStart[b] = m_blockStart[b] + bytes.size() - (to - from);
    } else {
        SumBlocksFrom(change.first);
    }
    return change;
}

// Needs m_length and m_long already up to date. The start of the block holding `first` is kept as
// it is, since it depends only on lines before the change.
void TextBuffer::SumBlocksFrom(std::size_t first)
{
    // Rounded up, so a partly filled block counts: 130 lines make 3 blocks.
    const std::size_t blocks = (m_length.size() + kBlock - 1) / kBlock;
    if (blocks > m_blockStart.capacity())
        m_blockStart.reserve(blocks + blocks / 16 + 4);
    m_blockStart.resize(blocks);
    if (m_blockStart.capacity() > 2 * m_blockStart.size() + 256)
        m_blockStart.shrink_to_fit();
    const std::size_t line0 = first / kBlock * kBlock;
    std::size_t offset = m_blockStart[first / kBlock];
    // Walks along with the lines, one entry for each kLong mark, which spares a search per long
    // line.
    auto longLine = std::lower_bound(m_long.begin(), m_long.end(), std::make_pair(line0, std::size_t{0}));
    for (std::size_t line = line0; line < m_length.size(); ++line) {
        if (line % kBlock == 0)
            m_blockStart[line / kBlock] = offset;
        std::size_t length = m_length[line];
        if (length == kLong)
            length = (longLine++)->second;
        offset += length + 1;
    }
}

// `start` must be the byte where line `first` begins in the text as it is now; the lines before it
// keep their entries.
void TextBuffer::CutLinesFrom(std::size_t first, std::size_t start)
{
    m_length.resize(first);
    m_long.erase(std::lower_bound(m_long.begin(), m_long.end(), std::make_pair(first, std::size_t{0})), m_long.end());
    // The breaks are counted first so that the array is reserved once, with a sixteenth to spare,
    // and does not double as it grows.
    const std::size_t lines = first
                              + static_cast<std::size_t>(
                                  std::count(m_text.begin() + static_cast<std::ptrdiff_t>(start), m_text.end(), '\n'))
                              + 1;
    if (lines > m_length.capacity())
        m_length.reserve(lines + lines / 16 + 16);
    std::size_t begin = start;
    for (std::size_t i = m_text.find('\n', start);; i = m_text.find('\n', begin)) {
        const std::size_t length = (i == std::string::npos ? m_text.size() : i) - begin;
        if (length >= kLong)
            m_long.emplace_back(m_length.size(), length);
        m_length.push_back(length >= kLong ? kLong : static_cast<std::uint8_t>(length));
        // The line without a break after it is the last one, and is recorded even when empty, so
        // there is always at least one line.
        if (i == std::string::npos)
            break;
        begin = i + 1;
    }
    if (m_length.capacity() > 2 * m_length.size() + 1024)
        m_length.shrink_to_fit();
    SumBlocksFrom(first);
}

// Room to grow by a sixteenth, not the string's doubling; a list that
// shrank to less than half gives its room back.
void TextBuffer::Reserve(std::size_t size)
{
    if (size > m_text.capacity())
        m_text.reserve(size + size / 16 + 64);
}

TextBuffer::Change TextBuffer::ReplaceSpans(const std::vector<Piece>& pieces)
{
    if (pieces.empty())
        return {};
    if (pieces.size() == 1)
        return Replace(pieces[0].from, pieces[0].to, pieces[0].bytes);
    Change change;
    change.first = LineOf(pieces.front().from);
    const std::size_t start = LineStart(change.first);
    // Looked up before the text changes, as the old line numbers are gone once the lines are cut
    // again.
    const std::size_t oldLast = LineOf(pieces.back().to);
    std::size_t size = m_text.size();
    for (const Piece& p : pieces) {
        size = size - (p.to - p.from) + p.bytes.size();
        m_wide = m_wide - Wide(std::string_view(m_text).substr(p.from, p.to - p.from)) + Wide(p.bytes);
        m_units = m_units - Utf16Length(std::string_view(m_text).substr(p.from, p.to - p.from)) + Utf16Length(p.bytes);
    }
    std::string out;
    out.reserve(size + size / 16 + 64);
    out.append(m_text, 0, pieces.front().from);
    std::size_t newEnd = 0;  // of the last piece, in the new text
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out.append(pieces[i].bytes);
        newEnd = out.size();
        // The untouched text up to the next piece is copied as it is. Pieces out of order or
        // overlapping would make this length wrap around.
        const std::size_t next = i + 1 < pieces.size() ? pieces[i + 1].from : m_text.size();
        out.append(m_text, pieces[i].to, next - pieces[i].to);
    }
    m_text = std::move(out);
    // `start` still holds in the new text, because nothing before the first piece has changed.
    CutLinesFrom(change.first, start);
    change.removed = oldLast - change.first + 1;
    // Read from the new tables, so it must follow the cut. The change covers one stretch from the
    // first piece to the last, including untouched lines between them.
    change.added = LineOf(newEnd) - change.first + 1;
    return change;
}

std::size_t TextBuffer::PositionOf(std::size_t offset) const
{
    // With no byte above 0x7F every character is one byte and one unit.
    if (m_wide == 0)
        return offset;
    // Counted from the nearer end.
    if (offset > m_text.size() / 2)
        return m_units - Utf16Length(std::string_view(m_text).substr(offset));
    return Utf16Length(std::string_view(m_text).substr(0, offset));
}

// Walks from the front of the text. In "a", a four-byte character and "b", position 2 falls inside
// the surrogate pair and gives offset 1, while position 3 gives offset 5; a position past the end
// gives the size.
std::size_t TextBuffer::OffsetOf(std::size_t position) const
{
    if (m_wide == 0)
        return std::min(position, m_text.size());
    std::size_t units = 0, offset = 0;
    while (offset < m_text.size()) {
        const std::size_t next = NextChar(offset);
        const std::size_t width = static_cast<unsigned char>(m_text[offset]) >= 0xF0 ? 2 : 1;
        if (units + width > position)
            break;
        units += width;
        offset = next;
    }
    return offset;
}

// Steps over one code point, with a lone surrogate's three bytes taken as one character; at the
// end it stays there.
std::size_t TextBuffer::NextChar(std::size_t offset) const
{
    if (offset >= m_text.size())
        return m_text.size();
    ++offset;
    while (offset < m_text.size() && Continues(m_text[offset]))
        ++offset;
    return offset;
}

// Backs up over continuation bytes to the lead byte, and stays at 0 from the start of the text.
std::size_t TextBuffer::PreviousChar(std::size_t offset) const
{
    if (offset == 0)
        return 0;
    --offset;
    while (offset > 0 && Continues(m_text[offset]))
        --offset;
    return offset;
}

std::size_t TextBuffer::MemoryBytes() const
{
    // Capacities are counted, not sizes, so the spare room shows. The sizeof does not evaluate
    // m_long[0], which makes it valid for an empty table.
    return sizeof *this + m_text.capacity() + m_length.capacity() + m_long.capacity() * sizeof(m_long[0])
           + m_blockStart.capacity() * sizeof(std::size_t);
}
