// The sync plan of the data list: an edit of a validated list, planned line
// by line and applied as the window applies it, must leave the text and the
// line index exactly as the validation of the whole text does.
#include "stats/DataListIndex.h"
#include "stats/ListSync.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kMarker = "* ";
const std::string kNbsp = "\xC2\xA0";
const std::string kLineSeparator = "\xE2\x80\xA8";

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The text as the text box's plain text reads it.
std::string Plain(const std::string& text)
{
    return ReplaceAll(ReplaceAll(text, kNbsp, " "), kLineSeparator, "\n");
}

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
    std::string list;  // validated
    std::size_t position, removed;
    std::string inserted;
    std::string expected;  // the list after the sync
    bool marked;
    std::size_t runs;
};

class ListSyncTest : public ::testing::TestWithParam<Edit> {};

TEST_P(ListSyncTest, EditSyncsAsTheWholeListValidates)
{
    const Edit& e = GetParam();
    stats::DataListIndex index(kMarker);
    index.ReplaceLines(0, 0, stats::SplitLines(e.list));
    const bool finalLineBreak = !e.list.empty() && e.list.back() == '\n';

    // The edit, and what the text box reports of it.
    std::string text = e.list;
    text.replace(e.position, e.removed, e.inserted);
    const std::vector<std::string> blocks = Blocks(text);
    const std::size_t head = BlockAt(text, e.position);
    const std::size_t tail = blocks.size() - BlockAt(text, e.position + e.inserted.size()) - 1;
    std::string whole = Plain(text);
    const bool wholeMarked = stats::ValidateListText(whole, kMarker);

    const stats::SyncRange range
        = stats::ChangedRange(blocks.size(), blocks.back().empty(), index.LineCount(), head, tail, finalLineBreak);
    stats::ListBlocks read;
    for (std::size_t b = range.first; b < range.last; ++b)
        read.AddBlock(blocks[b]);
    const stats::ListSyncPlan plan = stats::PlanListSync(range, read, kMarker);
    EXPECT_EQ(plan.marked, e.marked);
    EXPECT_EQ(plan.marked, wholeMarked);
    EXPECT_EQ(plan.runs.size(), e.runs);

    // The runs applied from the last, each where it says it is.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            starts.push_back(i + 1);
    if (plan.emptiesList) {
        text.clear();
    } else {
        for (auto run = plan.runs.rbegin(); run != plan.runs.rend(); ++run) {
            const std::size_t from = starts[run->firstBlock] - (run->fromBreakBefore ? 1 : 0);
            const std::size_t to = run->toEnd ? text.size() : starts[run->endBlock];
            EXPECT_EQ(ReplaceAll(text.substr(from, to - from), kNbsp, " "), run->before);
            text.replace(from, to - from, run->after);
        }
    }
    EXPECT_EQ(Plain(text), e.expected);
    EXPECT_EQ(Plain(text), whole);

    index.ReplaceLines(plan.first, plan.removed, plan.added);
    stats::DataListIndex fresh(kMarker);
    fresh.ReplaceLines(0, 0, stats::SplitLines(whole));
    EXPECT_EQ(index.IndexedLines(0, index.LineCount()), fresh.IndexedLines(0, fresh.LineCount()));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ListSyncTest,
    ::testing::Values(Edit{"digit typed", "1\n2\n3", 3, 0, "5", "1\n25\n3", false, 0},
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
                      Edit{"non-breaking space kept", "1\n2", 1, 0, kNbsp, "1 \n2", false, 0},
                      Edit{"line separator splits", "1\n2", 1, 0, kLineSeparator + "9", "1\n9\n2", false, 1},
                      Edit{"emptied but the marker", "* a", 0, 3, "", "", false, 0}),
    [](const ::testing::TestParamInfo<Edit>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ListSync, CommonEndsDoNotOverlap)
{
    EXPECT_EQ(stats::CommonEnds(u"abc", u"abc"), (std::pair<std::size_t, std::size_t>{3, 0}));
    EXPECT_EQ(stats::CommonEnds(u"aa", u"aaa"), (std::pair<std::size_t, std::size_t>{2, 0}));
    EXPECT_EQ(stats::CommonEnds(u"x1", u"* x1"), (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(stats::CommonEnds(u"1\n\n2", u"1\n2"), (std::pair<std::size_t, std::size_t>{2, 1}));
    // Bytes: the differing span holds whole characters.
    using Ends = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(stats::CommonEnds(std::string_view("x1"), std::string_view("* x1")), (Ends{0, 2}));
    EXPECT_EQ(stats::CommonEnds(std::string_view("a\xC3\xA4"
                                                 "b"),
                                std::string_view("a\xC3\xB6"
                                                 "b")),
              (Ends{1, 1}));
    EXPECT_EQ(stats::CommonEnds(std::string_view("\xE2\x82\xAC"), std::string_view("\xE2\x80\xAC")), (Ends{0, 0}));
    EXPECT_EQ(stats::CommonEnds(std::string_view("5\xC3\xA4"), std::string_view("* 5\xC3\xA4")), (Ends{0, 3}));
}

}  // namespace
