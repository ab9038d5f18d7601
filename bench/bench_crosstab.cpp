// The crosstab page is recomputed at every keystroke: its largest table
// (26 columns, here 200 rows, 65,000 pair tests, also with a Total row and
// column, and as a weighted table with a design effect, two levels of
// letters and a minimum base) must stay within a few milliseconds, and
// Fisher's exact test within a few at a total of a million.
#include "crosstab/Crosstab.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A tab-separated paste with a header and a label column, counts 0-500;
// with totals, a Total column and a Total row as a tab run prints them
// (with thousands commas), which the page checks and leaves out.
std::string MakeTable(std::size_t rows, std::size_t columns, bool totals = false)
{
    std::mt19937 random(11);
    std::uniform_int_distribution<int> count(0, 500);
    const auto grouped = [](long n) {
        std::string digits = std::to_string(n);
        for (std::size_t at = digits.size(); at > 3; at -= 3)
            digits.insert(at - 3, ",");
        return digits;
    };
    std::string text;
    for (std::size_t j = 0; j < columns; ++j)
        text += "\tGroup " + std::to_string(j + 1);
    text += totals ? "\tTotal\n" : "\n";
    std::vector<long> columnSums(columns, 0);
    for (std::size_t i = 0; i < rows; ++i) {
        text += "Answer " + std::to_string(i + 1);
        long rowSum = 0;
        for (std::size_t j = 0; j < columns; ++j) {
            const int n = count(random);
            rowSum += n;
            columnSums[j] += n;
            text += '\t' + std::to_string(n);
        }
        text += totals ? '\t' + grouped(rowSum) + '\n' : std::string("\n");
    }
    if (totals) {
        text += "Total";
        long all = 0;
        for (long sum : columnSums) {
            text += '\t' + grouped(sum);
            all += sum;
        }
        text += '\t' + grouped(all) + '\n';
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

// The same table as a tab run pastes it: every total checked against its
// rows or columns before it is left out.
void BM_PageWithTotals(benchmark::State& state)
{
    const std::string text = MakeTable(static_cast<std::size_t>(state.range(0)), 26, true);
    const auto correction = static_cast<crosstab::Correction>(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            crosstab::ComputePage(text, numeric::ConfidenceLevel::k95, correction, crosstab::View::ColumnPercent));
}

// A weighted table: every pair test and the chi-square on effective bases
// (the effective table is a second Pearson pass), capitals at 95 % and lower
// case at 90 %, columns below a base of 30 left out.
void BM_PageSurvey(benchmark::State& state)
{
    const std::string text = MakeTable(static_cast<std::size_t>(state.range(0)), 26);
    const auto correction = static_cast<crosstab::Correction>(state.range(1));
    const crosstab::SurveyFields fields{"1.7", "30", crosstab::LowerCase::k90};
    for (auto _ : state)
        benchmark::DoNotOptimize(crosstab::ComputePage(text, numeric::ConfidenceLevel::k95, correction,
                                                       crosstab::View::ColumnPercent, fields));
}

void BM_FisherMillion(benchmark::State& state)
{
    // Balanced margins have the widest spread of tables to sum.
    for (auto _ : state)
        benchmark::DoNotOptimize(crosstab::FisherExactP(250800, 249200, 249200, 250800));
}

}  // namespace

BENCHMARK(BM_Page)->ArgsProduct({{20, 200}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageWithTotals)->ArgsProduct({{20, 200}, {0, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageSurvey)->ArgsProduct({{20, 200}, {0, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FisherMillion)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
