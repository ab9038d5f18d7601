// The line-by-line index against the from-scratch computations: after every
// edit of random edit sequences, every text must be the same.
#include "stats/DataListIndex.h"

#include "numeric/FloatingPoint.h"
#include "stats/Frequency.h"
#include "stats/Sorting.h"

#include "../data/IndexLines.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The index and the from-scratch functions must get the same marker, or they would disagree on
// which lines are data.
const char* const kMarker = "* ";

// Validated lines of the kinds a list holds: repeated small integers,
// decimals (some equal in value but not in text), signs and zeros, marked
// lines, values beyond the double range.
std::string RandomLine(std::mt19937& rng, int kind)
{
    const std::vector<std::string>& odd = index_checks::OddLines();
    std::uniform_int_distribution<int> pick(0, 99);
    const int p = pick(rng);
    // About 8 lines in 100 come from the odd ones, whatever the kind, so every sequence mixes them
    // in with ordinary numbers.
    if (p < 8)
        return odd[static_cast<std::size_t>(pick(rng)) % odd.size()];
    // Only ten different texts, 1 to 10, so groups grow and shrink far more often than they appear
    // or vanish.
    if (kind == 0)
        return std::to_string(1 + pick(rng) % 10);
    char buffer[32];
    // The values run from about -43 to 100. A pick of 10 gives (370 - 300) / 7 = 10, written
    // "10.0" for kind 1 and "10.000" for kind 2.
    std::snprintf(buffer, sizeof buffer, "%.*f", kind == 1 ? 1 : 3, (pick(rng) * 37 % 1000 - 300) / 7.0);
    return buffer;
}

using index_checks::Capture;
using index_checks::Outcome;

void ExpectSame(const stats::StatisticsTexts& a, const stats::StatisticsTexts& b)
{
    // Non-fatal checks, so one run names every figure that differs and not just the first.
    EXPECT_EQ(a.numberOfItems, b.numberOfItems);
    EXPECT_EQ(a.sum, b.sum);
    EXPECT_EQ(a.mean, b.mean);
    EXPECT_EQ(a.median, b.median);
    EXPECT_EQ(a.minimum, b.minimum);
    EXPECT_EQ(a.maximum, b.maximum);
    EXPECT_EQ(a.firstQuartile, b.firstQuartile);
    EXPECT_EQ(a.thirdQuartile, b.thirdQuartile);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.numberOfValues, b.numberOfValues);
    EXPECT_EQ(a.standardDeviation, b.standardDeviation);
    EXPECT_EQ(a.standardError, b.standardError);
    EXPECT_EQ(a.skewness, b.skewness);
    EXPECT_EQ(a.kurtosis, b.kurtosis);
    EXPECT_EQ(a.skewnessStdErr, b.skewnessStdErr);
    EXPECT_EQ(a.kurtosisStdErr, b.kurtosisStdErr);
}

void ExpectSameAsFromScratch(const stats::DataListIndex& index, const std::vector<std::string>& lines, int precision)
{
    const auto entries = stats::ReadDataEntries(lines, kMarker);
    // Capture keeps the error together with the texts, so an edit that makes the computation fault
    // must give the same fault on both sides, and the same texts beside it.
    const Outcome full = Capture(
        [&](stats::StatisticsTexts& t) { return stats::ComputeStatisticsFromEntries(entries, precision, '.', t); });
    const Outcome live
        = Capture([&](stats::StatisticsTexts& t) { return index.ComputeStatisticsFromIndex(precision, '.', t); });
    EXPECT_EQ(live.error, full.error);
    ExpectSame(live.texts, full.texts);

    const stats::FrequencyTable table = stats::BuildFrequencyTable(entries);
    // The table counts its Total row and the index counts only the groups, hence the 1. This has
    // to be fatal: the cell checks below take their row numbers from the table. An empty list
    // still has the Total row, so RowCount() - 1 does not wrap.
    ASSERT_EQ(index.GroupCount() + 1, table.RowCount());
    EXPECT_EQ(index.FrequencyReport(), table.report);
    // The cells a view asks for one by one, from both ends.
    for (std::size_t row : {std::size_t{0}, table.RowCount() / 2, table.RowCount() - 1})
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(index.Cell(row, column), table.Cell(row, column)) << row << "," << column;

    // SortedLines may give no list at all, and that outcome is compared here along with the sorted
    // lines.
    EXPECT_EQ(index.SortedLines(true), stats::SortDataList(lines, kMarker, true));
    EXPECT_EQ(index.SortedLines(false), stats::SortDataList(lines, kMarker, false));
}

class DataListIndexTest : public ::testing::TestWithParam<int> {};

TEST_P(DataListIndexTest, RandomEditsGiveTheTextsOfAFullRecompute)
{
    numeric::InitFloatingPoint();
    const int kind = GetParam();
    // A fixed seed for each kind, so a failing step comes back in the next run.
    std::mt19937 rng(1234u + static_cast<unsigned>(kind));
    std::vector<std::string> lines;
    stats::DataListIndex index(kMarker);
    std::uniform_int_distribution<int> pick(0, 99);
    for (int step = 0; step < 400; ++step) {
        const std::size_t size = lines.size();
        // The position runs from 0 to size and never beyond, which keeps size - first below from
        // wrapping. With 9 lines a pick of 99 gives 99 * 10 / 100 = 9, the end of the list; above
        // 99 lines the end itself is no longer reached.
        std::size_t first = size == 0 ? 0 : static_cast<std::size_t>(pick(rng)) * (size + 1) / 100;
        std::size_t removed = 0, added = 0;
        const int what = pick(rng);
        if (what < 30) {  // a keystroke: one line replaced
            // At the end of the list there is no line to replace, so the edit becomes an append.
            removed = first < size ? 1 : 0;
            added = 1;
        } else if (what < 50) {  // a line typed or deleted
            // 30 to 39 deletes a line and 40 to 49 inserts one. A deletion at the end of the list
            // becomes an edit that changes nothing, which the index must also take.
            removed = first < size && what < 40 ? 1 : 0;
            added = what < 40 ? 0 : 1;
        } else if (what < 65) {  // a few lines
            removed = std::min<std::size_t>(size - first, static_cast<std::size_t>(pick(rng) % 4));
            added = static_cast<std::size_t>(pick(rng) % 4);
        } else if (what < 90) {  // a paste over a selection, large enough for the bulk road
            // Up to 198 lines go and 40 to 337 come, with the removal cut to the lines that exist.
            removed = std::min<std::size_t>(size - first, static_cast<std::size_t>(pick(rng) * 2));
            added = 40 + static_cast<std::size_t>(pick(rng) * 3);
        } else if (what < 95) {  // everything replaced
            first = 0;
            removed = size;
            // Between 0 and 396 lines. With 0 the list is emptied, so later steps build the index
            // up again from nothing.
            added = static_cast<std::size_t>(pick(rng) * 4);
        } else {  // the list written sorted, as the sort button does
            const auto sorted = index.SortedLines(what % 2 == 0);
            if (!sorted)
                continue;
            // The index is fed its own sorted output, and the plain list must follow with the same
            // lines, or every later step would compare two different lists.
            index.ReplaceLines(0, size, *sorted);
            lines = *sorted;
            ExpectSameAsFromScratch(index, lines, step % 9);
            continue;
        }
        std::vector<std::string> fresh;
        for (std::size_t k = 0; k < added; ++k)
            fresh.push_back(RandomLine(rng, kind));
        index.ReplaceLines(first, removed, fresh);
        // The same edit on the plain list, which serves as the reference. It relies on first +
        // removed not passing the end, as every branch above ensures.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                    lines.begin() + static_cast<std::ptrdiff_t>(first + removed));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin(), fresh.end());
        ASSERT_EQ(index.LineCount(), lines.size());
        ExpectSameAsFromScratch(index, lines, step % 9);
        // A failed check inside the helper only leaves the helper, so the loop has to stop here;
        // otherwise the later steps would bury the first bad one.
        if (HasFailure())
            FAIL() << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataListIndexTest, ::testing::Values(0, 1, 2));

TEST(DataListIndex, NegativeZeroAndZeroSortTheSameWhateverTheirOrder)
{
    // The median of -0, 0 and 5 is the same whichever zero comes first.
    for (const auto& lines : {std::vector<std::string>{"0", "-0", "5"}, std::vector<std::string>{"-0", "0", "5"}}) {
        stats::DataListIndex index(kMarker);
        index.ReplaceLines(0, 0, lines);
        ExpectSameAsFromScratch(index, lines, 3);
        stats::StatisticsTexts t;
        EXPECT_FALSE(index.ComputeStatisticsFromIndex(3, '.', t).Failed());
        EXPECT_EQ(t.median, "0");
    }
}

// Everything a reader of the index sees.
std::vector<std::string> Seen(const stats::DataListIndex& index)
{
    stats::StatisticsTexts t;
    const bool failed = index.ComputeStatisticsFromIndex(3, '.', t).Failed();
    // Everything goes into one list of texts, so a single comparison of two such lists covers the
    // lines, the report, the figures, the counts and the sorted order.
    std::vector<std::string> seen = index.IndexedLines(0, index.LineCount());
    seen.insert(seen.end(), {index.FrequencyReport(), t.sum, t.mean, t.median, t.kurtosis, failed ? "failed" : "",
                             std::to_string(index.Count()), std::to_string(index.ValueMoments().n)});
    if (const auto sorted = index.SortedLines(true))
        seen.insert(seen.end(), sorted->begin(), sorted->end());
    return seen;
}

TEST(DataListIndex, TransactionRollsBackToTheIndexBeforeAndReappliesAfter)
{
    std::mt19937 rng(11);
    stats::DataListIndex index(kMarker);
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i)
        lines.push_back(RandomLine(rng, i % 2));
    index.ReplaceLines(0, 0, lines);
    const auto before = Seen(index);

    // Edits made through the transaction show in the index at once: LineCount() below already sees
    // the earlier ones. The 3000 lines become 2998, then 999, then 1001, and 1002 after the
    // append.
    auto tx = index.Begin();
    tx.ReplaceLines(10, 5, {"1", "* x", "-0"});
    tx.ReplaceLines(0, 2000, {"4"});
    // A 1 with 400 zeros is beyond the double range, so undoing and redoing must also pass through
    // a value that no double can hold.
    tx.ReplaceLines(900, 0, {"1" + std::string(400, '0'), "2.5"});
    tx.ReplaceLines(index.LineCount(), 3, {"7"});  // beyond the end: appended
    const auto after = Seen(index);
    // Were the two states equal, the rollback checks below would pass without proving anything.
    ASSERT_NE(after, before);

    tx.Rollback();
    EXPECT_EQ(Seen(index), before);
    tx.Reapply();
    EXPECT_EQ(Seen(index), after);
    tx.Rollback();
    EXPECT_EQ(Seen(index), before);
}

TEST(DataListIndex, RowChangesNameTheRowsThatCameAndWent)
{
    stats::DataListIndex index(kMarker);
    auto c = index.ReplaceLines(0, 0, {"10", "2", "9", "2"});
    // For a large change the index may report a reset instead of single rows; a caller must then
    // take all rows as new.
    EXPECT_TRUE(c.reset || c.inserted == (std::vector<std::size_t>{0, 1, 2}));
    // 9 becomes 3: the row of 9 (row 1: 2, 9, 10) goes, 3 comes at row 1.
    c = index.ReplaceLines(2, 1, {"3"});
    EXPECT_FALSE(c.reset);
    // Removed rows are numbered as they stood before the edit and inserted rows as they stand
    // after it: 2, 9, 10 becomes 2, 3, 10, so both lists name row 1.
    EXPECT_EQ(c.removed, std::vector<std::size_t>{1});
    EXPECT_EQ(c.inserted, std::vector<std::size_t>{1});
    // One more 2: no row comes or goes.
    c = index.ReplaceLines(4, 0, {"2"});
    EXPECT_TRUE(c.removed.empty() && c.inserted.empty() && !c.reset);
    // The text 2 now stands on three lines. Row 3 follows the three groups and is the Total row,
    // with all five lines.
    EXPECT_EQ(index.Cell(0, 1), "3");
    EXPECT_EQ(index.Cell(3, 1), "5");
}

}  // namespace

namespace {

// The validation leaves a line as it is exactly when IsValidatedLine says
// so; the window re-validates only the lines where it does not.
TEST(DataListIndex, ValidatedLinesAreThoseTheValidationLeavesAlone)
{
    for (const std::string line : {"5", " 5 ", "-",    ".", "+",   "* x", "*5",  "  *",   "-.5", "1.",  "",
                                   " ", "\t",  "3\t4", "x", "1e3", "1,5", "--2", "1.2.3", "5\t", "\t5", "+-1"}) {
        // The whole list is compared, not only the line, because validation can also drop a line
        // ("") or split it in two ("3\t4").
        std::vector<std::string> lines{line};
        stats::ValidateDataList(lines, kMarker);
        EXPECT_EQ(stats::IsValidatedLine(line, kMarker), lines == std::vector<std::string>{line}) << line;
    }
}

}  // namespace

namespace {

// Long lists: the list-order sum restarts from the segments no edit touched,
// and must still round as one pass from the top does, faults included.
TEST(DataListIndex, SumOfLongListsAfterEditsAnywhere)
{
    numeric::InitFloatingPoint();
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> pick(0, 999);
    std::vector<std::string> lines;
    // Most of these fractions have no exact double, so the rounding of the sum depends on the
    // order of adding. That makes a sum restarted at the wrong place visible.
    for (int i = 0; i < 20000; ++i)
        lines.push_back(pick(rng) < 5 ? "1e" : "0." + std::to_string(1 + pick(rng)));
    stats::DataListIndex index(kMarker);
    index.ReplaceLines(0, 0, lines);
    const std::string huge = "17" + std::string(307, '0');  // 1.7e308: two of them overflow
    int faults = 0;
    for (int step = 0; step < 60; ++step) {
        // Stays below the line count, at most 999 * 20000 / 1000 = 19980, so each edit replaces an
        // existing line and the length never changes.
        const std::size_t at = static_cast<std::size_t>(pick(rng)) * lines.size() / 1000;
        const std::string fresh = step % 10 == 3 ? huge : step % 10 == 7 ? "3" : std::to_string(pick(rng)) + ".7";
        index.ReplaceLines(at, 1, {fresh});
        lines[at] = fresh;
        const auto entries = stats::ReadDataEntries(lines, kMarker);
        const Outcome full = Capture(
            [&](stats::StatisticsTexts& t) { return stats::ComputeStatisticsFromEntries(entries, 3, '.', t); });
        const Outcome live
            = Capture([&](stats::StatisticsTexts& t) { return index.ComputeStatisticsFromIndex(3, '.', t); });
        ASSERT_EQ(live.error, full.error) << step;
        faults += full.error.empty() ? 0 : 1;
        ASSERT_EQ(live.texts.sum, full.texts.sum) << step;
        ASSERT_EQ(live.texts.mean, full.texts.mean) << step;
        if (step % 10 == 3) {
            // Take the huge value out again.
            const auto it = std::find(lines.begin(), lines.end(), huge);
            // One huge value is left in on purpose. The next one, ten steps later, then normally
            // meets it and the sum overflows; taking one out again lets the following steps
            // compute without that overflow.
            if (std::count(lines.begin(), lines.end(), huge) > 1) {
                const std::size_t k = static_cast<std::size_t>(it - lines.begin());
                index.ReplaceLines(k, 1, {"1"});
                lines[k] = "1";
            }
        }
    }
    // Shows that the faulting road was really taken; without it the comparison of errors could
    // pass on empty texts alone.
    EXPECT_GT(faults, 0);
}

}  // namespace
