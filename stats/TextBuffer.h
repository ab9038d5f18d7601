// The data list's text as its widget keeps it: one contiguous buffer of the
// list's bytes (UTF-8, a lone surrogate as the three bytes of its code unit,
// see app/ListText.h) and the offset where each line starts. A change is a
// replacement of a span, which moves the bytes after it once (memmove) and
// shifts the line starts after it; a keystroke in ten million bytes costs a
// few milliseconds, a paste of a million lines one pass to find its breaks.
//
// Lines are cut at '\n' only: a text ending in a line break has one more,
// empty, line (as a text box's blocks). Nothing else breaks a line; the
// widget turns other breaks into '\n' before they come here.
//
// Memory: the bytes of the text and 4 bytes per line, each with room to
// grow by a sixteenth. Offsets are bytes; positions in UTF-16 code units (as Qt
// counts them) are derived: equal to the offsets while the text holds no
// byte above 0x7F, else counted from the start (a pass over the bytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

// The UTF-16 code units of list bytes.
std::size_t Utf16Length(std::string_view bytes);

class TextBuffer {
public:
    std::string_view Text() const { return text_; }
    std::size_t Size() const { return text_.size(); }
    std::size_t Lines() const { return starts_.size(); }
    std::size_t LineStart(std::size_t line) const { return starts_[line]; }
    // The end of the line, before its break.
    std::size_t LineEnd(std::size_t line) const
    {
        return line + 1 < starts_.size() ? starts_[line + 1] - 1 : text_.size();
    }
    std::string_view Line(std::size_t line) const
    {
        return std::string_view(text_).substr(LineStart(line), LineEnd(line) - LineStart(line));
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
    std::size_t Positions() const { return PositionOf(text_.size()); }

    // The offset of the next and the previous character.
    std::size_t NextChar(std::size_t offset) const;
    std::size_t PreviousChar(std::size_t offset) const;

    // The bytes the buffer holds (text with its capacity, line starts).
    std::size_t MemoryBytes() const;

private:
    void Reserve(std::size_t size);

    std::string text_;
    std::vector<std::uint32_t> starts_{0};
    std::size_t wide_ = 0;  // bytes above 0x7F
};

}  // namespace stats
