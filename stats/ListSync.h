// Keeping the data list in step with its text box, line by line: which
// lines an edit touched, what the validation makes of them, which spans of
// the text then change and what the line index receives. The window reads
// the blocks of its text box and applies the spans with a text cursor; all
// the rules are here. The list keeps one line per block; a text ending in a
// line break has one more, empty, block.
//
// ValidateListText is the same validation done on the whole text at once:
// the reference the line-by-line path must agree with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stats {

// The lines of some blocks of the text box. A block is one line, unless it
// holds inner breaks (line or paragraph separators, which the text box's
// plain text reads as line breaks): then it is its pieces. Non-breaking
// spaces read as spaces.
class ListBlocks {
public:
    // A block's text as the text box holds it (UTF-8).
    void AddBlock(std::string_view text);
    // Blocks read through the plain text, one per line of `text` (which then
    // holds neither inner breaks nor non-breaking spaces).
    void AddPlainLines(std::string_view text);

    std::size_t Blocks() const { return starts_.empty() ? lines_.size() : starts_.size() - 1; }
    // The block's lines are Lines()[Start(block) .. End(block)).
    std::size_t Start(std::size_t block) const { return starts_.empty() ? block : starts_[block]; }
    std::size_t End(std::size_t block) const { return starts_.empty() ? block + 1 : starts_[block + 1]; }
    std::vector<std::string>& Lines() { return lines_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    // The text a rewrite finds in the block: its line, or with inner breaks
    // the block's text with them kept (so that the rewrite replaces them).
    std::string_view Text(std::size_t block) const;

private:
    void AddLine(std::string line);

    std::vector<std::string> lines_;
    // Where each block's lines start (and the end); empty while every block
    // is one line.
    std::vector<std::size_t> starts_;
    std::vector<std::pair<std::size_t, std::string>> innerBreaks_;  // block, text
};

// Which lines a sync reads, from the text box as it is now, the index as
// it was synced last, and the blocks an edit left untouched at either end.
struct SyncRange {
    std::size_t blocks = 0;  // of the text box
    std::size_t lines = 0;  // of the list (the empty last block is no line)
    bool trailingEmpty = false;  // the text ends with a line break
    std::size_t indexed = 0;  // lines of the index
    std::size_t first = 0;  // the first changed line
    std::size_t last = 0;  // the end of the changed lines, in the text box
    std::size_t oldLast = 0;  // the same end, in the index
};

// `lastBlockEmpty`: the text box's last block holds nothing. `head` and
// `tail`: blocks untouched at the start and the end since the last sync;
// `finalLineBreak`: the text ended with a line break at the last sync.
SyncRange ChangedRange(std::size_t blocks, bool lastBlockEmpty, std::size_t indexed, std::size_t head, std::size_t tail,
                       bool finalLineBreak);

// What a sync does.
struct ListSyncPlan {
    // Consecutive blocks the validation changes, and the text replacing them.
    struct Run {
        std::size_t firstBlock = 0, endBlock = 0;  // blocks of the text box
        // The span ends at the end of the text rather than at the start of
        // block endBlock; it starts at the line break before firstBlock
        // rather than at the block.
        bool toEnd = false;
        bool fromBreakBefore = false;
        std::string before, after;  // what the span holds, what it becomes
    };
    std::vector<Run> runs;  // in list order; rewritten from the last
    // Nothing is left of the list: the whole text goes.
    bool emptiesList = false;
    // The validation marked a line.
    bool marked = false;
    // Index lines [first, first + removed) become `added`.
    std::size_t first = 0, removed = 0;
    std::vector<std::string> added;
};

// Validates the lines of the changed blocks exactly as a validation of the
// whole list would (the other lines are validated already and stay as they
// are). `blocks` holds blocks [range.first, range.last); its lines are
// moved into the plan.
ListSyncPlan PlanListSync(const SyncRange& range, ListBlocks& blocks, std::string_view marker);

// A blank last line that goes leaves its line break behind, so the caret
// stays on a fresh line while the user types: the list keeps a final line
// break when its text ended with one or its last line (when known) is blank.
bool KeepsFinalLineBreak(bool endsWithBreak, const std::string* lastLine);

// The lines joined by line breaks, with one more at the end if asked and
// there is a line.
std::string JoinLines(const std::vector<std::string>& lines, bool finalLineBreak);

// Validates the whole list text in place; true when a line was marked.
bool ValidateListText(std::string& text, std::string_view marker);

// The lengths of the common start and the common end of two texts, the end
// not overlapping the start: only the span between them differs.
std::pair<std::size_t, std::size_t> CommonEnds(std::u16string_view before, std::u16string_view after);
// The same for list bytes, never cutting a character in two.
std::pair<std::size_t, std::size_t> CommonEnds(std::string_view before, std::string_view after);

}  // namespace stats
