// The statistics chain on long pasted lists (spreadsheet columns): every
// step must stay within n log n of the list's length.
//
// Measured 2026-12-15 (RelWithDebInfo, 2 shared cores; about 630000
// distinct values among a million lines):
//   1000000 lines: validate 202 ms, statistics 157 ms, frequency 1430 ms,
//   sort 310 ms; each scales as N or N log N between 10^4 and 10^6.
#include "stats/DataList.h"
#include "stats/Frequency.h"
#include "stats/Sorting.h"
#include "stats/Statistics.h"

#include "numeric/FloatingPoint.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Values with two decimals, many repeated, one in a thousand not a number.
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
        stats::ComputeStatistics(entries, 3, '.', out);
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

BENCHMARK(BM_Validate)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Statistics)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Frequency)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_Sort)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
