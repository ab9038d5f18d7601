// The sync plan of the data list: an edit of a validated list, planned line
// by line and applied as the window applies it, must leave the text and the
// line index exactly as the validation of the whole text does.
#include "stats/DataListIndex.h"
#include "stats/ListSync.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The index, the whole-text validation and the planner must all get this same marker, or their
// results could not be compared.
const std::string kMarker = "* ";
// Starts with one block, so an empty text has one empty line and "1\n" has two, "1" and "". This
// is how line numbers are counted for the edited text.
std::vector<std::string> Blocks(const std::string& text)
{
    std::vector<std::string> blocks(1);
    for (char c : text) {
        if (c == '\n')
            blocks.emplace_back();
        else
            blocks.back() += c;
    }
    return blocks;
}

std::size_t BlockAt(const std::string& text, std::size_t position)
{
    std::size_t block = 0;
    for (std::size_t i = 0; i < position && i < text.size(); ++i)
        block += text[i] == '\n' ? 1 : 0;
    return block;
}

struct Edit {
    const char* name;
    // Goes into the index as it stands, so a list that validation would change makes the case
    // start from a wrong state.
    std::string list;  // validated
    // Byte offset and byte count in the list. The position may equal the list's size but not
    // exceed it, or the replace throws.
    std::size_t position, removed;
    std::string inserted;
    std::string expected;  // the list after the sync
    // Checked against the plan and against the validation of the whole text, which must agree on
    // whether a line was marked.
    bool marked;
    // Number of separate replacements planned. Zero means the text box already holds the right
    // text after the edit, or the list is simply emptied.
    std::size_t runs;
    // Where the caret is after the edit (line, at its start), when a blank
    // line it holds stays; the list then differs from the whole text's
    // validation by that line.
    std::optional<stats::CaretLine> caret = std::nullopt;
};

class ListSyncTest : public ::testing::TestWithParam<Edit> {};

TEST_P(ListSyncTest, EditSyncsAsTheWholeListValidates)
{
    const Edit& e = GetParam();
    stats::DataListIndex index(kMarker);
    index.ReplaceLines(0, 0, stats::SplitLines(e.list));
    // Taken from the list before the edit, because the range is worked out against the old line
    // count.
    const bool finalLineBreak = !e.list.empty() && e.list.back() == '\n';

    // The edit, and what the text box reports of it.
    std::string text = e.list;
    text.replace(e.position, e.removed, e.inserted);
    const std::vector<std::string> lines = Blocks(text);
    // Head counts the lines before the edit, tail those after the line where the inserted text
    // ends. For "tabbed row split" the edited text is "1\n4\t5\n3": three lines, head 1, and tail
    // 3 - 1 - 1 = 1, which leaves the middle line as changed.
    const std::size_t head = BlockAt(text, e.position);
    const std::size_t tail = lines.size() - BlockAt(text, e.position + e.inserted.size()) - 1;
    // Validated on a copy, as the edited text itself is still needed for the planned runs.
    std::string whole = text;
    const bool wholeMarked = stats::ValidateListText(whole, kMarker);

    const stats::SyncRange range
        = stats::ChangedRange(lines.size(), lines.back().empty(), index.LineCount(), head, tail, finalLineBreak);
    // Counts the planner's reads. Together with the bounds checked in the callback this keeps the
    // work tied to the size of the edit and not to the length of the list.
    std::size_t reads = 0;
    const stats::ListSyncPlan plan = stats::PlanListSync(
        range,
        [&](std::size_t k) {
            EXPECT_GE(k, range.first);
            EXPECT_LT(k, range.last);
            ++reads;
            return std::string_view(lines[k]);
        },
        kMarker, e.caret);
    // One read per line of the range, plus at most two more.
    EXPECT_LE(reads, range.last - range.first + 2);
    EXPECT_EQ(plan.marked, e.marked);
    EXPECT_EQ(plan.marked, wholeMarked);
    EXPECT_EQ(plan.runs.size(), e.runs);

    // The runs applied from the last, each where it says it is.
    std::vector<std::size_t> starts{0};
    // Offsets of the line starts in the edited text before any run is applied; the runs name their
    // lines by these numbers.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            starts.push_back(i + 1);
    // An emptied list is cleared directly, without looking at the runs.
    if (plan.emptiesList) {
        text.clear();
    } else {
        // Going backwards keeps the offsets in starts valid: a replacement shifts just the text
        // behind it, which has been dealt with already.
        for (auto run = plan.runs.rbegin(); run != plan.runs.rend(); ++run) {
            const std::size_t from = starts[run->firstLine] - (run->fromBreakBefore ? 1 : 0);
            // The end is exclusive, so the run takes the break that closes the line before
            // endLine. Behind the last line there is no further start, hence toEnd.
            const std::size_t to = run->toEnd ? text.size() : starts[run->endLine];
            EXPECT_EQ(text.substr(from, to - from), run->before);
            text.replace(from, to - from, run->after);
        }
    }
    EXPECT_EQ(text, e.expected);
    if (plan.heldBlank) {
        // But for the held line, the whole text's validation.
        std::vector<std::string> held = stats::SplitLines(text);
        ASSERT_LT(*plan.heldBlank, held.size());
        EXPECT_TRUE(held[*plan.heldBlank].find_first_not_of(" \t") == std::string::npos);
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(*plan.heldBlank));
        EXPECT_EQ(stats::JoinLines(held, !text.empty() && text.back() == '\n'), whole);
    } else {
        EXPECT_EQ(text, whole);
    }

    const std::vector<std::string> after = stats::SplitLines(text);
    // Lines before plan.first are unchanged, so the same number fits the old index and the synced
    // text. The removed lines are old ones, the added lines are read from the synced text.
    index.ReplaceLines(plan.first, plan.removed, plan.emptiesList ? 0 : plan.added,
                       [&](std::size_t k) { return std::string_view(after[plan.first + k]); });
    stats::DataListIndex fresh(kMarker);
    fresh.ReplaceLines(0, 0, after);
    // Comparing the full index also shows a shift in lines the edit never touched.
    EXPECT_EQ(index.IndexedLines(0, index.LineCount()), fresh.IndexedLines(0, fresh.LineCount()));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ListSyncTest,
    ::testing::Values(
        Edit{"digit typed", "1\n2\n3", 3, 0, "5", "1\n25\n3", false, 0},
        Edit{"letter typed", "1\n2\n3", 0, 0, "x", "* x1\n2\n3", true, 1},
        Edit{"line break at the end kept", "1\n2", 3, 0, "\n", "1\n2\n", false, 0},
        Edit{"blank line inside goes", "1\n2", 1, 0, "\n", "1\n2", false, 1},
        Edit{"blank last line leaves its break", "1\n2", 3, 0, "\n ", "1\n2\n", false, 1},
        Edit{"blank after a final break", "1\n2\n", 4, 0, " ", "1\n2\n", false, 1},
        Edit{"final break deleted", "1\n2\n", 3, 1, "", "1\n2", false, 0},
        Edit{"letter after a final break", "1\n2\n", 4, 0, "a", "1\n2\n* a", true, 1},
        Edit{"tabbed row split", "1\n2\n3", 2, 1, "4\t5", "1\n4\n5\n3", false, 1},
        Edit{"everything deleted", "1\n2\n3", 0, 5, "", "", false, 0},
        Edit{"only line emptied", "5", 0, 1, "", "", false, 0},
        Edit{"middle line blanked", "1\n2\n3", 2, 1, "  ", "1\n3", false, 1},
        Edit{"last line blanked", "1\n2\n3", 4, 1, " ", "1\n2\n", false, 1},
        Edit{"mark taken off", "1\n* 5\n3", 2, 2, "", "1\n5\n3", false, 0},
        Edit{"paste of mixed lines", "1\n2", 1, 0, "\nx\n\n7\t\ty", "1\n* x\n7\n* y\n2", true, 1},
        Edit{"two runs in one paste", "1", 0, 1, "a\n2\nb", "* a\n2\n* b", true, 2},
        Edit{"emptied but the marker", "* a", 0, 3, "", "", false, 0},
        // A blank line the caret holds stays (and only that one).
        Edit{"line break in the middle held", "12\n345", 2, 0, "\n", "12\n\n345", false, 0, stats::CaretLine{1, true}},
        Edit{"line break at a line's start held above", "12\n345", 3, 0, "\n", "12\n\n345", false, 0,
             stats::CaretLine{2, true}},
        Edit{"blanks typed on a held line kept", "12\n345", 2, 0, "\n  ", "12\n  \n345", false, 0,
             stats::CaretLine{1, false}},
        Edit{"held line is the caret's, not the one above", "12\n345", 2, 0, "\n\n", "12\n\n345", false, 1,
             stats::CaretLine{2, true}},
        Edit{"blank line away from the caret goes", "1\n2\n3", 1, 0, "\n", "1\n2\n3", false, 1,
             stats::CaretLine{2, false}},
        Edit{"blank last line: its break stays instead", "1\n2", 3, 0, "\n ", "1\n2\n", false, 1,
             stats::CaretLine{2, false}},
        Edit{"line break in the empty list held", "", 0, 0, "\n", "\n", false, 0, stats::CaretLine{1, true}}),
    [](const ::testing::TestParamInfo<Edit>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ListSync, CommonEndsHoldWholeCharacters)
{
    using Ends = std::pair<std::size_t, std::size_t>;
    // The pair is the length of the common start, then of the common end. The start is served
    // first and the end takes from what is left, so the two never overlap: equal texts give 3 and
    // 0, not 3 and 3.
    EXPECT_EQ(stats::CommonEnds("abc", "abc"), (Ends{3, 0}));
    EXPECT_EQ(stats::CommonEnds("aa", "aaa"), (Ends{2, 0}));
    EXPECT_EQ(stats::CommonEnds("1\n\n2", "1\n2"), (Ends{2, 1}));
    EXPECT_EQ(stats::CommonEnds("x1", "* x1"), (Ends{0, 2}));
    // Both letters begin with the byte C3, but a common start of two bytes would cut a character
    // in half, so it falls back to 1. The literals are split because a "b" directly after the
    // escape would be read as a hex digit.
    EXPECT_EQ(stats::CommonEnds("a\xC3\xA4"
                                "b",
                                "a\xC3\xB6"
                                "b"),
              (Ends{1, 1}));
    // First and last byte agree, yet neither is a whole character, so nothing is common.
    EXPECT_EQ(stats::CommonEnds("\xE2\x82\xAC", "\xE2\x80\xAC"), (Ends{0, 0}));
    EXPECT_EQ(stats::CommonEnds("5\xC3\xA4", "* 5\xC3\xA4"), (Ends{0, 3}));
}

}  // namespace
