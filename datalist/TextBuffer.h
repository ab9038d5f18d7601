// The data list's text as its widget keeps it: one contiguous buffer of the
// list's bytes (UTF-8, a lone surrogate as the three bytes of its code unit,
// see datalist/ListText.h) and the length of each line. A change is a
// replacement of a span, which moves the bytes after it once (memmove); a
// keystroke in ten million bytes costs well under a millisecond, a paste
// of a million lines one pass to find its breaks.
//
// Lines are cut at '\n' only: a text ending in a line break has one more,
// empty, line (as a text box's blocks). Nothing else breaks a line; the
// widget turns other breaks into '\n' before they come here.
//
// Where a line starts: each line's length in one byte (lines of 255 bytes
// or more in a short side table), and the start of every 64th line; a
// start is the block's plus at most 63 lengths. A change sums the blocks
// after it again (a pass over one byte a line).
//
// Memory: the bytes of the text, about 1.1 bytes per line, 16 per long
// line, each array with room to grow by a sixteenth. Offsets are bytes;
// positions in UTF-16 code units (as Qt counts them) are derived: equal to
// the offsets while the text holds no byte above 0x7F, else counted from
// the nearer end of the text (a pass over the bytes; the widget keeps to
// offsets itself).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The UTF-16 code units of list bytes.
std::size_t Utf16Length(std::string_view bytes);

class TextBuffer {
public:
    std::string_view Text() const { return m_text; }
    std::size_t Size() const { return m_text.size(); }
    std::size_t Lines() const { return m_length.size(); }
    std::size_t LineStart(std::size_t line) const;
    // The end of the line, before its break.
    std::size_t LineEnd(std::size_t line) const { return LineStart(line) + LineLength(line); }
    std::size_t LineLength(std::size_t line) const;
    std::string_view Line(std::size_t line) const
    {
        return std::string_view(m_text).substr(LineStart(line), LineLength(line));
    }
    // The line holding the byte at `offset` (the last line for the end).
    std::size_t LineOf(std::size_t offset) const;

    // Lines [first, first + removed) became lines [first, first + added).
    struct Change {
        std::size_t first = 0, removed = 0, added = 0;
    };
    // Replaces bytes [from, to) by `bytes`.
    Change Replace(std::size_t from, std::size_t to, std::string_view bytes);
    // Replaces several spans, in ascending order and apart, at once: one
    // pass over the text from the first on, however many there are.
    struct Piece {
        std::size_t from = 0, to = 0;
        std::string_view bytes;
    };
    Change ReplaceSpans(const std::vector<Piece>& pieces);

    // The UTF-16 position of a byte offset, and the byte offset of a UTF-16
    // position (at the start of the character holding it).
    std::size_t PositionOf(std::size_t offset) const;
    std::size_t OffsetOf(std::size_t position) const;
    std::size_t Positions() const { return m_units; }

    // The offset of the next and the previous character.
    std::size_t NextChar(std::size_t offset) const;
    std::size_t PreviousChar(std::size_t offset) const;

    // The bytes the buffer holds (text with its capacity, line starts).
    std::size_t MemoryBytes() const;

private:
    static constexpr std::size_t kBlock = 64;
    static constexpr std::uint8_t kLong = 255;

    void Reserve(std::size_t size);
    // Lines from `first` on are cut afresh from the text.
    void CutLinesFrom(std::size_t first, std::size_t start);
    // The block starts from the block of line `first` on.
    void SumBlocksFrom(std::size_t first);

    std::string m_text;
    std::vector<std::uint8_t> m_length{0};  // kLong: in m_long
    std::vector<std::pair<std::size_t, std::size_t>> m_long;  // line, length; by line
    std::vector<std::size_t> m_blockStart{0};
    std::size_t m_wide = 0;  // bytes above 0x7F
    std::size_t m_units = 0;  // UTF-16 units of the text
};
