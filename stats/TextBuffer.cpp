/*
 * Edits the text and its line starts together and converts between byte offsets, lines and UTF-16
 * positions. An edit finds the lines it touches while the old text still stands, then changes
 * text_, starts_ and wide_ so that the three agree again when it returns. The Change it gives back
 * counts lines, not breaks, so an edit within one line reports one removed and one added.
 * PositionOf and OffsetOf walk the characters only when wide_ is not 0.
 */
#include "stats/TextBuffer.h"

#include <algorithm>

namespace stats {
namespace {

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

std::size_t TextBuffer::LineOf(std::size_t offset) const
{
    const auto at = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(at - starts_.begin()) - 1;
}

// The span must lie within the text, and `bytes` must not view text_ itself, as Reserve may move
// that buffer first. Replacing "b\nc" in "ab\ncd\nef" by "X\nY\nZ" turns the starts 0, 3, 6 into
// 0, 3, 5, 8: the old 3 goes, 3 and 5 come in, and 6 moves by 2.
TextBuffer::Change TextBuffer::Replace(std::size_t from, std::size_t to, std::string_view bytes)
{
    const std::string_view old = std::string_view(text_).substr(from, to - from);
    Change change;
    change.first = LineOf(from);
    change.removed = static_cast<std::size_t>(std::count(old.begin(), old.end(), '\n')) + 1;
    std::vector<std::uint32_t> fresh;
    for (std::size_t i = bytes.find('\n'); i != std::string_view::npos; i = bytes.find('\n', i + 1))
        fresh.push_back(static_cast<std::uint32_t>(from + i + 1));
    change.added = fresh.size() + 1;
    wide_ = wide_ - Wide(old) + Wide(bytes);
    Reserve(text_.size() - (to - from) + bytes.size());
    text_.replace(from, to - from, bytes);
    if (text_.capacity() > 2 * text_.size() + 4096)
        text_.shrink_to_fit();

    // The starts of the lines the span held give way to the new ones; those
    // after it move by the change of length.
    const std::size_t lines = starts_.size() - (change.removed - 1) + fresh.size();
    if (lines > starts_.capacity())
        starts_.reserve(lines + lines / 16 + 16);
    const auto at = starts_.begin() + static_cast<std::ptrdiff_t>(change.first + 1);
    const auto removedEnd = at + static_cast<std::ptrdiff_t>(change.removed - 1);
    const auto kept = starts_.erase(at, removedEnd);
    const auto shifted = starts_.insert(kept, fresh.begin(), fresh.end()) + static_cast<std::ptrdiff_t>(fresh.size());
    const std::uint32_t added = static_cast<std::uint32_t>(bytes.size()), taken = static_cast<std::uint32_t>(to - from);
    // Unsigned arithmetic wraps, so the sum is also right when the text gets shorter.
    for (auto it = shifted; it != starts_.end(); ++it)
        *it = *it + added - taken;
    if (starts_.capacity() > 2 * starts_.size() + 1024)
        starts_.shrink_to_fit();
    return change;
}

// Room to grow by a sixteenth, not the string's doubling; a list that
// shrank to less than half gives its room back.
void TextBuffer::Reserve(std::size_t size)
{
    if (size > text_.capacity())
        text_.reserve(size + size / 16 + 64);
}

TextBuffer::Change TextBuffer::ReplaceSpans(const std::vector<Piece>& pieces)
{
    if (pieces.empty())
        return {};
    if (pieces.size() == 1)
        return Replace(pieces[0].from, pieces[0].to, pieces[0].bytes);
    Change change;
    change.first = LineOf(pieces.front().from);
    // Taken before starts_ is cut back, while it still describes the old text.
    const std::size_t oldLast = LineOf(pieces.back().to);
    std::size_t size = text_.size();
    for (const Piece& p : pieces) {
        size = size - (p.to - p.from) + p.bytes.size();
        // The offsets of the pieces refer to the old text, so this must come before `out` replaces
        // it.
        wide_ = wide_ - Wide(std::string_view(text_).substr(p.from, p.to - p.from)) + Wide(p.bytes);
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
    // The lines from the first piece on are found again.
    starts_.resize(change.first + 1);
    // The start of the first changed line still holds, as no byte before the first piece moved;
    // later breaks are searched for from there.
    for (std::size_t i = text_.find('\n', starts_.back()); i != std::string::npos; i = text_.find('\n', i + 1))
        starts_.push_back(static_cast<std::uint32_t>(i + 1));
    change.removed = oldLast - change.first + 1;
    change.added = LineOf(newEnd) - change.first + 1;
    return change;
}

std::size_t TextBuffer::PositionOf(std::size_t offset) const
{
    return wide_ == 0 ? offset : Utf16Length(std::string_view(text_).substr(0, offset));
}

std::size_t TextBuffer::OffsetOf(std::size_t position) const
{
    if (wide_ == 0)
        return std::min(position, text_.size());
    std::size_t units = 0, offset = 0;
    while (offset < text_.size()) {
        const std::size_t next = NextChar(offset);
        const std::size_t width = static_cast<unsigned char>(text_[offset]) >= 0xF0 ? 2 : 1;
        // A position inside a surrogate pair gives the start of its character: with a four-byte
        // character after "a", positions 1 and 2 both give offset 1.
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
    return sizeof *this + text_.capacity() + starts_.capacity() * sizeof(std::uint32_t);
}

}  // namespace stats
