// The line index against the from-scratch computations over a sequence of
// edits decoded from the input (keystrokes, pastes over selections, whole
// replacements, sorts written back): after every edit the statistics (and
// the fault, if any), the frequency table, its report and both sorts must
// be the texts a full recompute gives, the indexed lines must mirror the
// list, and the rows it says came and went must turn the old row texts
// into the new ones.
#include "Check.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"
#include "stats/DataListIndex.h"
#include "stats/Frequency.h"
#include "stats/FrequencyChart.h"
#include "stats/Sorting.h"

#include "../tests/data/IndexLines.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const char* const kMarker = "* ";

using index_checks::Capture;
using index_checks::Outcome;

std::vector<std::string> Rows(const stats::DataListIndex& index)
{
    std::vector<std::string> rows;
    index.ForEachGroup([&rows](const std::string& text, long) { rows.push_back(text); });
    return rows;
}

// The Chart tab's chart holds every valid value once: bars of the distinct
// values while there are few, else adjoining bins from the least value to
// the greatest; the marks labelled with the statistics' own texts.
void CheckChart(const stats::DataListIndex& index, const Outcome& statistics)
{
    if (!statistics.error.empty() || index.Count() == 0)
        return;
    const stats::FrequencyChart chart = stats::BuildFrequencyChart(index, statistics.texts);
    if (chart.Empty())  // a range beyond a double
        return;
    FUZZ_CHECK(chart.total == index.Count());
    std::size_t counted = 0;
    for (const auto& bar : chart.bars) {
        counted += bar.count;
        FUZZ_CHECK(bar.low <= bar.high && bar.percent >= 0 && bar.percent <= 100);
    }
    FUZZ_CHECK(counted == index.Count());
    if (chart.form == stats::FrequencyChart::Form::Bars) {
        FUZZ_CHECK(chart.bars.size() == index.GroupCount() && chart.bars.size() <= stats::kMostChartBars);
    } else {
        FUZZ_CHECK(index.GroupCount() > stats::kMostChartBars);
        FUZZ_CHECK(!chart.bars.empty() && chart.bars.size() <= stats::kMostHistogramBins && chart.binWidth > 0);
        const std::vector<double>& sorted = index.SortedValues();
        FUZZ_CHECK(chart.bars.front().low <= sorted.front() && sorted.back() <= chart.bars.back().high);
        for (std::size_t i = 1; i < chart.bars.size(); ++i)
            FUZZ_CHECK(chart.bars[i].low == chart.bars[i - 1].high);
    }
    FUZZ_CHECK(chart.mean && chart.mean->text == statistics.texts.mean);
    FUZZ_CHECK(chart.median && chart.median->text == statistics.texts.median);
    FUZZ_CHECK(chart.minimum && chart.minimum->value == index.SortedValues().front());
    FUZZ_CHECK(chart.maximum && chart.maximum->value == index.SortedValues().back());
}

void CheckAgainstFromScratch(const stats::DataListIndex& index, const std::vector<std::string>& lines, int precision)
{
    FUZZ_CHECK(index.LineCount() == lines.size());
    const auto entries = stats::ReadDataEntries(lines, kMarker);
    FUZZ_CHECK(index.Count() == entries.size());
    const Outcome full = Capture(
        [&](stats::StatisticsTexts& t) { return stats::ComputeStatisticsFromEntries(entries, precision, '.', t); });
    const Outcome live
        = Capture([&](stats::StatisticsTexts& t) { return index.ComputeStatisticsFromIndex(precision, '.', t); });
    FUZZ_CHECK(live.error == full.error);
    FUZZ_CHECK(live.texts == full.texts);
    CheckChart(index, live);

    const stats::FrequencyTable table = stats::BuildFrequencyTable(entries);
    FUZZ_CHECK(index.GroupCount() + 1 == table.RowCount());
    FUZZ_CHECK(index.FrequencyReport() == table.report);
    for (std::size_t row : {std::size_t{0}, table.RowCount() / 2, table.RowCount() - 1})
        for (int column = 0; column < 4; ++column)
            FUZZ_CHECK(index.Cell(row, column) == table.Cell(row, column));

    FUZZ_CHECK(index.SortedLines(true) == stats::SortDataList(lines, kMarker, true));
    FUZZ_CHECK(index.SortedLines(false) == stats::SortDataList(lines, kMarker, false));

    const std::vector<std::string> indexed = index.IndexedLines(0, lines.size());
    FUZZ_CHECK(indexed.size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        FUZZ_CHECK(indexed[i]
                   == (stats::IsValidDataLine(lines[i], kMarker) ? std::string(numeric::Trim(lines[i]))
                                                                 : std::string(kMarker)));
}

// The old row texts with the reported rows taken out and put in.
void CheckRowChanges(const std::vector<std::string>& before, const stats::DataListIndex::RowChanges& changes,
                     const std::vector<std::string>& after)
{
    if (changes.reset)
        return;
    std::vector<std::string> rows;
    std::size_t r = 0;
    for (std::size_t k = 0; k < before.size(); ++k) {
        if (r < changes.removed.size() && changes.removed[r] == k) {
            ++r;
            continue;
        }
        rows.push_back(before[k]);
    }
    FUZZ_CHECK(r == changes.removed.size());
    for (std::size_t at : changes.inserted) {
        FUZZ_CHECK(at <= rows.size() && at < after.size());
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), after[at]);
    }
    FUZZ_CHECK(rows == after);
}

std::vector<std::string> NewLines(FuzzedDataProvider& in, std::size_t count)
{
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < count && in.remaining_bytes() > 0; ++k) {
        if (in.ConsumeBool()) {
            // Lines a list holds often; the rest come from the input itself.
            const std::vector<std::string>& odd = index_checks::OddLines();
            lines.push_back(odd[in.ConsumeIntegralInRange<std::size_t>(0, odd.size() - 1)]);
        } else {
            // Whatever was typed, as the validation leaves it.
            std::vector<std::string> typed{in.ConsumeRandomLengthString(24)};
            stats::ValidateDataList(typed, kMarker);
            lines.insert(lines.end(), typed.begin(), typed.end());
        }
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool initialised = (numeric::InitFloatingPoint(), true);
    (void)initialised;
    FuzzedDataProvider in(data, size);
    stats::DataListIndex index(kMarker);
    std::vector<std::string> lines;
    for (int step = 0; step < 48 && in.remaining_bytes() > 0; ++step) {
        const std::vector<std::string> before = Rows(index);
        const int precision = in.ConsumeIntegralInRange(0, 8);
        const std::size_t n = lines.size();
        stats::DataListIndex::RowChanges changes;
        switch (in.ConsumeIntegralInRange(0, 4)) {
        case 0: {  // a sort written back
            const auto sorted = index.SortedLines(in.ConsumeBool());
            if (!sorted)
                continue;
            changes = index.ReplaceLines(0, n, *sorted);
            lines = *sorted;
            break;
        }
        case 1: {  // everything replaced, often enough for the bulk road
            const auto fresh = NewLines(in, in.ConsumeIntegralInRange<std::size_t>(0, 150));
            changes = index.ReplaceLines(0, n, fresh);
            lines = fresh;
            break;
        }
        default: {  // some lines replaced by others
            const std::size_t first = in.ConsumeIntegralInRange<std::size_t>(0, n);
            const std::size_t removed = in.ConsumeIntegralInRange<std::size_t>(0, n - first);
            const auto fresh = NewLines(in, in.ConsumeIntegralInRange<std::size_t>(0, in.ConsumeBool() ? 3 : 80));
            changes = index.ReplaceLines(first, removed, fresh);
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                        lines.begin() + static_cast<std::ptrdiff_t>(first + removed));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin(), fresh.end());
            break;
        }
        }
        CheckRowChanges(before, changes, Rows(index));
        CheckAgainstFromScratch(index, lines, precision);
    }
    return 0;
}
