// The statistics chain on long pasted lists (spreadsheet columns): every
// step must stay within n log n of the list's length, and an edited line
// must cost far less than recomputing everything (figures:
// docs/PERFORMANCE.md).
#include "stats/DataList.h"
#include "stats/DataListIndex.h"
#include "stats/Frequency.h"
#include "stats/FrequencyChart.h"
#include "stats/Sorting.h"
#include "stats/Statistics.h"

#include "numeric/FloatingPoint.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

// Values with two decimals, many repeated, one in a thousand not a number.
std::vector<std::string> MakeLines(std::size_t n);

// Mostly distinct decimals (four places, as a spreadsheet column of
// measurements), or survey answers 1 to 10.
std::vector<std::string> MakeKind(std::size_t n, bool survey)
{
    std::mt19937 random(7);
    std::normal_distribution<double> continuous(50, 15);
    std::uniform_int_distribution<int> answer(1, 10);
    std::vector<std::string> lines;
    lines.reserve(n);
    char buffer[32];
    for (std::size_t i = 0; i < n; ++i) {
        if (survey) {
            lines.push_back(std::to_string(answer(random)));
        } else {
            std::snprintf(buffer, sizeof buffer, "%.4f", continuous(random));
            lines.push_back(buffer);
        }
    }
    return lines;
}

// The index's memory per line for both kinds.
void BM_IndexMemory(benchmark::State& state)
{
    const auto lines = MakeKind(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        stats::DataListIndex index("* ");
        index.ReplaceLines(0, 0, lines);
        bytes = index.MemoryBytes();
    }
    state.counters["bytes_per_line"] = static_cast<double>(bytes) / static_cast<double>(lines.size());
}

std::vector<std::string> MakeLines(std::size_t n)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> cents(0, 999999);
    std::vector<std::string> lines;
    lines.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const int c = cents(random);
        lines.push_back(i % 1000 == 999 ? "n/a" : std::to_string(c / 100) + "." + std::to_string(c % 100));
    }
    return lines;
}

void BM_Validate(benchmark::State& state)
{
    const auto lines = MakeLines(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto copy = lines;
        benchmark::DoNotOptimize(stats::ValidateDataList(copy, "* "));
    }
    state.SetComplexityN(state.range(0));
}

void BM_Statistics(benchmark::State& state)
{
    auto lines = MakeLines(static_cast<std::size_t>(state.range(0)));
    stats::ValidateDataList(lines, "* ");
    const auto entries = stats::ReadDataEntries(lines, "* ");
    numeric::InitFloatingPoint();
    for (auto _ : state) {
        stats::StatisticsTexts out;
        benchmark::DoNotOptimize(stats::ComputeStatisticsFromEntries(entries, 3, '.', out));
        benchmark::DoNotOptimize(out);
    }
    state.SetComplexityN(state.range(0));
}

void BM_Frequency(benchmark::State& state)
{
    auto lines = MakeLines(static_cast<std::size_t>(state.range(0)));
    stats::ValidateDataList(lines, "* ");
    const auto entries = stats::ReadDataEntries(lines, "* ");
    for (auto _ : state)
        benchmark::DoNotOptimize(stats::BuildFrequencyTable(entries));
    state.SetComplexityN(state.range(0));
}

void BM_Sort(benchmark::State& state)
{
    const auto lines = MakeLines(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(stats::SortDataList(lines, "* ", true));
    state.SetComplexityN(state.range(0));
}

// Everything one change shows, from scratch: the statistics and the
// frequency table with its report.
void BM_FullRecompute(benchmark::State& state)
{
    auto lines = MakeLines(static_cast<std::size_t>(state.range(0)));
    stats::ValidateDataList(lines, "* ");
    numeric::InitFloatingPoint();
    for (auto _ : state) {
        const auto entries = stats::ReadDataEntries(lines, "* ");
        stats::StatisticsTexts out;
        benchmark::DoNotOptimize(stats::ComputeStatisticsFromEntries(entries, 3, '.', out));
        benchmark::DoNotOptimize(stats::BuildFrequencyTable(entries));
    }
    state.SetComplexityN(state.range(0));
}

// The line index made from the whole list (a paste into the empty list).
void BM_IndexBuild(benchmark::State& state)
{
    auto lines = MakeLines(static_cast<std::size_t>(state.range(0)));
    stats::ValidateDataList(lines, "* ");
    std::size_t bytes = 0;
    for (auto _ : state) {
        stats::DataListIndex index("* ");
        benchmark::DoNotOptimize(index.ReplaceLines(0, 0, lines));
        bytes = index.MemoryBytes();
    }
    state.counters["bytes_per_line"] = static_cast<double>(bytes) / static_cast<double>(lines.size());
    state.SetComplexityN(state.range(0));
}

// One line of the middle edited (alternately to a new value and back): the
// index updated, the statistics computed, a screenful of grid cells made.
void BM_IndexKeystroke(benchmark::State& state)
{
    auto lines = state.range(1) == 0 ? MakeLines(static_cast<std::size_t>(state.range(0)))
                                     : MakeKind(static_cast<std::size_t>(state.range(0)), state.range(1) == 1);
    stats::ValidateDataList(lines, "* ");
    stats::DataListIndex index("* ");
    index.ReplaceLines(0, 0, lines);
    numeric::InitFloatingPoint();
    const std::size_t middle = lines.size() / 2;
    bool edited = false;
    for (auto _ : state) {
        index.ReplaceLines(middle, 1, {edited ? lines[middle] : lines[middle] + "7"});
        edited = !edited;
        stats::StatisticsTexts out;
        benchmark::DoNotOptimize(index.ComputeStatisticsFromIndex(3, '.', out));
        for (std::size_t row = 0; row < 18; ++row)
            for (int column = 0; column < 4; ++column)
                benchmark::DoNotOptimize(index.Cell(row, column));
    }
    state.SetComplexityN(state.range(0));
}

// Two texts that are one long equal run of digits (a pasted line of
// digits against its own copy, as the frequency table's sort meets it),
// differing only in the last character.
void BM_NaturalOrderLongRun(benchmark::State& state)
{
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const std::string a = std::string(n, '7') + "a", b = std::string(n, '7') + "b";
    for (auto _ : state)
        benchmark::DoNotOptimize(stats::CompareNaturalOrder(a.c_str(), b.c_str()));
    state.SetComplexityN(state.range(0));
}

// The Chart tab's model once the statistics are shown (their list-order
// sum kept): a few binary searches for a histogram, the groups for bars.
void BM_FrequencyChart(benchmark::State& state)
{
    stats::DataListIndex index("* ");
    index.ReplaceLines(0, 0, MakeKind(static_cast<std::size_t>(state.range(0)), state.range(1) != 0));
    stats::StatisticsTexts texts;
    if (index.ComputeStatisticsFromIndex(3, '.', texts).Failed())
        state.SkipWithError("statistics failed");
    std::size_t bars = 0;
    for (auto _ : state) {
        const stats::FrequencyChart chart = stats::BuildFrequencyChart(index, texts);
        bars = chart.bars.size();
        benchmark::DoNotOptimize(chart.bars.data());
    }
    state.counters["bars"] = static_cast<double>(bars);
}

BENCHMARK(BM_FullRecompute)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_IndexBuild)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
// Second argument: 0 two-decimal values, 1 survey answers, 2 four-decimal values.
BENCHMARK(BM_IndexKeystroke)->ArgsProduct({{10000, 100000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexMemory)->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Validate)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Statistics)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Frequency)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Sort)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FrequencyChart)->ArgsProduct({{100000, 1000000, 10000000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NaturalOrderLongRun)->Arg(10000)->Arg(40000)->Arg(100000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
