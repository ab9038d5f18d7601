// Keeping the data list in step with its text box, line by line: which
// lines an edit touched, what the validation makes of them, which spans of
// the text then change and what the line index receives. The window reads
// the lines of its text box and applies the spans; all the rules are here.
// The list keeps one line per line of the text box; a text ending in a line
// break has one more, empty, line in the box, which is no line of the list.
//
// ValidateListText is the same validation done on the whole text at once:
// the reference the line-by-line path must agree with.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stats {

// Line `i` of the text box, as it holds it now.
using BoxLines = std::function<std::string_view(std::size_t)>;

// Which lines a sync reads, from the text box as it is now, the index as
// it was synced last, and the lines an edit left untouched at either end.
struct SyncRange {
    std::size_t boxLines = 0;  // of the text box
    std::size_t lines = 0;  // of the list (the empty last line of the box is none)
    bool trailingEmpty = false;  // the text ends with a line break
    std::size_t indexed = 0;  // lines of the index
    std::size_t first = 0;  // the first changed line
    std::size_t last = 0;  // the end of the changed lines, in the text box
    std::size_t oldLast = 0;  // the same end, in the index
};

// `lastLineEmpty`: the text box's last line holds nothing. `head` and
// `tail`: lines untouched at the start and the end since the last sync;
// `finalLineBreak`: the text ended with a line break at the last sync.
SyncRange ChangedRange(std::size_t boxLines, bool lastLineEmpty, std::size_t indexed, std::size_t head,
                       std::size_t tail, bool finalLineBreak);

// Where the caret is: its line of the text box, and whether it stands at
// the line's start.
struct CaretLine {
    std::size_t line = 0;
    bool atStart = false;
};

// A blank line stays while the caret holds it, so that what is typed there
// next is a value of its own: the caret's own line, or, when the caret
// stands at the start of its line, the line above (a line break typed at a
// line's start leaves the blank line above it). One line at most, never the
// box's last line (whose line break stays instead, see KeepsFinalLineBreak).
bool HoldsBlankLine(const CaretLine& caret, std::size_t line);

// What a sync does.
struct ListSyncPlan {
    // Consecutive lines the validation changes, and the text replacing them.
    struct Run {
        std::size_t firstLine = 0, endLine = 0;  // lines of the text box
        // The span ends at the end of the text rather than at the start of
        // line endLine; it starts at the line break before firstLine rather
        // than at the line.
        bool toEnd = false;
        bool fromBreakBefore = false;
        std::string before, after;  // what the span holds, what it becomes
    };
    std::vector<Run> runs;  // in list order; rewritten from the last
    // Nothing is left of the list: the whole text goes.
    bool emptiesList = false;
    // The validation marked a line.
    bool marked = false;
    // Index lines [first, first + removed) become the text box's lines
    // [first, first + added) as the runs leave them.
    std::size_t first = 0, removed = 0, added = 0;
    // The blank line held for the caret, numbered as the runs leave the box.
    std::optional<std::size_t> heldBlank;
};

// Validates lines [range.first, range.last) of the box exactly as a
// validation of the whole list would (the other lines are validated already
// and stay as they are), but for a blank line the caret holds.
ListSyncPlan PlanListSync(const SyncRange& range, const BoxLines& line, std::string_view marker,
                          std::optional<CaretLine> caret = std::nullopt);

// A blank last line that goes leaves its line break behind, so the caret
// stays on a fresh line while the user types: the list keeps a final line
// break when its text ended with one or its last line (when known) is blank.
bool KeepsFinalLineBreak(bool endsWithBreak, const std::string_view* lastLine);

// The lines joined by line breaks, with one more at the end if asked and
// there is a line.
std::string JoinLines(const std::vector<std::string>& lines, bool finalLineBreak);

// Validates the whole list text in place; true when a line was marked.
// With a caret, a blank line it holds stays (its line, after the
// validation, in `held`).
bool ValidateListText(std::string& text, std::string_view marker, std::optional<CaretLine> caret = std::nullopt,
                      std::optional<std::size_t>* held = nullptr);

// The lengths of the common start and the common end of two texts (list
// bytes), the end not overlapping the start and never cutting a character
// in two: only the span between them differs.
std::pair<std::size_t, std::size_t> CommonEnds(std::string_view before, std::string_view after);

}  // namespace stats
