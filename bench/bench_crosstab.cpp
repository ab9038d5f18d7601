// The crosstab page is recomputed at every keystroke: its largest table
// (26 columns, here 200 rows, 65,000 pair tests) must stay within a few
// milliseconds, and Fisher's exact test within a few at a total of a million.
#include "crosstab/Crosstab.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// A tab-separated paste with a header and a label column, counts 0-500.
std::string MakeTable(std::size_t rows, std::size_t columns)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> count(0, 500);
    std::string text;
    for (std::size_t j = 0; j < columns; ++j)
        text += "\tGroup " + std::to_string(j + 1);
    text += '\n';
    for (std::size_t i = 0; i < rows; ++i) {
        text += "Answer " + std::to_string(i + 1);
        for (std::size_t j = 0; j < columns; ++j)
            text += '\t' + std::to_string(count(random));
        text += '\n';
    }
    return text;
}

void BM_Page(benchmark::State& state)
{
    const std::string text = MakeTable(static_cast<std::size_t>(state.range(0)), 26);
    const auto correction = static_cast<crosstab::Correction>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            crosstab::ComputePage(text, numeric::ConfidenceLevel::k95, correction, crosstab::View::ColumnPercent));
}

void BM_FisherMillion(benchmark::State& state)
{
    // Balanced margins have the widest spread of tables to sum.
    for (auto _ : state)
        benchmark::DoNotOptimize(crosstab::FisherExactP(250800, 249200, 249200, 250800));
}

}  // namespace

BENCHMARK(BM_Page)->ArgsProduct({{20, 200}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisherMillion)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
