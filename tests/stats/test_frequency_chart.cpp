// The Chart tab's model: bars of the frequency table's values or a
// histogram, and the marks from the statistics' own figures.
#include "stats/FrequencyChart.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using stats::FrequencyChart;

stats::DataListIndex Index(const std::vector<std::string>& lines)
{
    // Built with the default marker. Replacing no lines at position 0 of an empty index inserts
    // the whole list.
    stats::DataListIndex index;
    index.ReplaceLines(0, 0, lines);
    return index;
}

stats::StatisticsTexts TextsOf(const stats::DataListIndex& index)
{
    // The floating-point setup has to come before the statistics are computed. The precision of 3
    // is the one ExpectMarksOfTheStatistics formats the mean with, so the two must change
    // together.
    numeric::InitFloatingPoint();
    stats::StatisticsTexts texts;
    EXPECT_FALSE(index.ComputeStatisticsFromIndex(3, '.', texts).Failed());
    return texts;
}

FrequencyChart ChartOf(const std::vector<std::string>& lines)
{
    // The index and the texts must come from the same lines. The index ends with this function
    // while the tests go on reading the chart, so the chart must not point into it.
    const stats::DataListIndex index = Index(lines);
    return stats::BuildFrequencyChart(index, TextsOf(index));
}

std::vector<std::string> Labels(const FrequencyChart& chart)
{
    // Collected into a list of their own, like the counts and percentages below, so that a failed
    // check prints the whole row of bars.
    std::vector<std::string> labels;
    for (const FrequencyChart::Bar& bar : chart.bars)
        labels.push_back(bar.label);
    return labels;
}

std::vector<std::size_t> Counts(const FrequencyChart& chart)
{
    std::vector<std::size_t> counts;
    for (const FrequencyChart::Bar& bar : chart.bars)
        counts.push_back(bar.count);
    return counts;
}

std::vector<std::string> PercentTexts(const FrequencyChart& chart)
{
    std::vector<std::string> texts;
    for (const FrequencyChart::Bar& bar : chart.bars)
        texts.push_back(bar.percentText);
    return texts;
}

// ---- Bars: one per distinct value text ----

struct BarsCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within the suite.
    std::string id;
    std::vector<std::string> lines;
    std::vector<std::string> labels;
    std::vector<std::size_t> counts;
    std::vector<std::string> percents;
};

class Bars : public testing::TestWithParam<BarsCase> {};

TEST_P(Bars, StandOnTheValueAxisInOrder)
{
    const BarsCase& e = GetParam();
    const FrequencyChart chart = ChartOf(e.lines);
    EXPECT_EQ(chart.form, FrequencyChart::Form::Bars);
    // Holds only because each line of these cases is a valid number; a blank or marked line in a
    // case would not be counted.
    EXPECT_EQ(chart.total, e.lines.size());
    EXPECT_EQ(Labels(chart), e.labels);
    EXPECT_EQ(Counts(chart), e.counts);
    EXPECT_EQ(PercentTexts(chart), e.percents);
    for (const FrequencyChart::Bar& bar : chart.bars) {
        // Here a bar stands at a single value, so both of its ends are that value and the bin
        // width further down is 0.
        EXPECT_EQ(bar.low, numeric::PrefixToDouble(bar.label));
        EXPECT_EQ(bar.high, bar.low);
        // The percentage itself is not rounded; only its text is cut to one decimal. One of three
        // values is 33.333... here and "33.3" in the text.
        EXPECT_NEAR(bar.percent, 100.0 * static_cast<double>(bar.count) / static_cast<double>(chart.total), 1e-12);
    }
    EXPECT_EQ(chart.binWidth, 0);
}

std::string CaseName(const testing::TestParamInfo<BarsCase>& info)
{
    return info.param.id;
}

// The form depends on the number of distinct texts: fifteen still give bars, while the sixteen
// texts of the RangeZero case below give a histogram although they share one value. The bars are
// ordered by value, and the frequency table's order decides only between equal values.
INSTANTIATE_TEST_SUITE_P(FrequencyChart, Bars,
                         testing::Values(
                             // Natural order: 10 after 3, as the frequency table lists them.
                             BarsCase{"NaturalOrder",
                                      {"3", "1", "2", "2", "10"},
                                      {"1", "2", "3", "10"},
                                      {1, 2, 1, 1},
                                      {"20.0", "40.0", "20.0", "20.0"}},
                             BarsCase{"OneDecimal", {"2", "1", "2"}, {"1", "2"}, {1, 2}, {"33.3", "66.7"}},
                             // Natural order puts -2 before -10 by its digits: by value instead.
                             BarsCase{"Negatives",
                                      {"-2", "5", "-10", "-2", "0"},
                                      {"-10", "-2", "0", "5"},
                                      {1, 2, 1, 1},
                                      {"20.0", "40.0", "20.0", "20.0"}},
                             // Texts of one value keep the frequency table's order among them.
                             BarsCase{"EqualValuesInNaturalOrder",
                                      {"1.0", "-3", "1", "-1", "01"},
                                      {"-3", "-1", "01", "1", "1.0"},
                                      {1, 1, 1, 1, 1},
                                      {"20.0", "20.0", "20.0", "20.0", "20.0"}},
                             BarsCase{"OneValue", {"7.5", "7.5", "7.5"}, {"7.5"}, {3}, {"100.0"}},
                             // Fifteen distinct values are still bars.
                             BarsCase{"Fifteen",
                                      {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"},
                                      {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"},
                                      std::vector<std::size_t>(15, 1),
                                      std::vector<std::string>(15, "6.7")}),
                         CaseName);

// ---- Histogram ----

std::vector<std::string> Range(int count, int divisor, int repeat = 1)
{
    // The numbers 0 to count - 1, each divided by the divisor, and the whole series repeated.
    // Range(101, 100, 3) gives 0.00 to 1.00 in steps of 0.01 three times over, always with two
    // decimals.
    std::vector<std::string> lines;
    for (int r = 0; r < repeat; ++r)
        for (int k = 0; k < count; ++k)
            lines.push_back(divisor == 1 ? std::to_string(k) : numeric::FormatFixed(k / double(divisor), 2));
    return lines;
}

struct HistogramCase {
    std::string id;
    std::vector<std::string> lines;
    double width;
    std::vector<std::string> labels;
    std::vector<std::size_t> counts;
};

class Histogram : public testing::TestWithParam<HistogramCase> {};

TEST_P(Histogram, BinsEveryValueOnce)
{
    const HistogramCase& e = GetParam();
    const FrequencyChart chart = ChartOf(e.lines);
    // Fatal, because the checks below read the first and last bar and the minimum and maximum
    // marks, which need a chart with values.
    ASSERT_EQ(chart.form, FrequencyChart::Form::Histogram);
    // Compared exactly: the width must be the very double that the literal gives, not one a
    // rounding step away.
    EXPECT_EQ(chart.binWidth, e.width);
    EXPECT_EQ(Labels(chart), e.labels);
    EXPECT_EQ(Counts(chart), e.counts);
    std::size_t sum = 0;
    for (std::size_t b = 0; b < chart.bars.size(); ++b) {
        const FrequencyChart::Bar& bar = chart.bars[b];
        sum += bar.count;
        EXPECT_NEAR(bar.high - bar.low, e.width, e.width * 1e-12);
        if (b > 0) {
            // Neighbouring bins share exactly the same edge, so no value can fall into a gap or
            // into two bins. The widths above are allowed a tiny difference, since the edges
            // themselves are rounded.
            EXPECT_EQ(bar.low, chart.bars[b - 1].high);
        }
    }
    EXPECT_EQ(sum, e.lines.size());
    EXPECT_LE(chart.bars.front().low, chart.minimum->value);
    EXPECT_GE(chart.bars.back().high, chart.maximum->value);
    EXPECT_LE(chart.bars.size(), stats::kMostHistogramBins);
}

std::string HistogramName(const testing::TestParamInfo<HistogramCase>& info)
{
    return info.param.id;
}

std::vector<std::string> Sixteen(std::string head)
{
    // Each text is the one before with one more zero: "1", "1.0", "1.00" and so on. The texts
    // differ while the value stays the same, which works only for a head without a point.
    std::vector<std::string> lines{head};
    for (int k = 1; k < 16; ++k)
        lines.push_back(lines.back() + (k == 1 ? ".0" : "0"));
    return lines;
}

// A bin takes its lower edge and leaves its upper edge to the next bin; only the last bin takes
// both. In DecimalEdges each value occurs 100 times: 0.00 to 0.04 are five values and make 500,
// while 0.95 to 1.00 are six and make 600. In Negatives the first edge is the multiple of 20 below
// -23, which is -40.
INSTANTIATE_TEST_SUITE_P(
    FrequencyChart, Histogram,
    testing::Values(
        // 0 to 100: Sturges 13.06 below Freedman-Diaconis 21.47, up to 20;
        // the maximum on the last edge is in the last bin.
        HistogramCase{"MaximumOnTheLastEdge",
                      Range(101, 1),
                      20,
                      {"0 to 20", "20 to 40", "40 to 60", "60 to 80", "80 to 100"},
                      {20, 20, 20, 20, 21}},
        // Freedman-Diaconis 0.046 up to 0.05; a value typed on an edge
        // (0.15, which 3 x 0.05 overshoots) starts its bin.
        HistogramCase{
            "DecimalEdges",
            Range(101, 100, 100),
            0.05,
            {"0.00 to 0.05", "0.05 to 0.10", "0.10 to 0.15", "0.15 to 0.20", "0.20 to 0.25",
             "0.25 to 0.30", "0.30 to 0.35", "0.35 to 0.40", "0.40 to 0.45", "0.45 to 0.50",
             "0.50 to 0.55", "0.55 to 0.60", "0.60 to 0.65", "0.65 to 0.70", "0.70 to 0.75",
             "0.75 to 0.80", "0.80 to 0.85", "0.85 to 0.90", "0.90 to 0.95", "0.95 to 1.00"},
            {500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 600}},
        // Edges at multiples of the width, below zero too (Sturges 90 / 5).
        HistogramCase{"Negatives",
                      {"-23", "-17", "-11", "-5", "1", "7", "13", "19", "25", "31", "37", "43", "49", "55", "61", "67"},
                      20,
                      {"-40 to -20", "-20 to 0", "0 to 20", "20 to 40", "40 to 60", "60 to 80"},
                      {1, 3, 4, 3, 3, 2}},
        // Sixteen texts of one value: one bin, no division by the range.
        HistogramCase{"RangeZero", Sixteen("1"), 1, {"1 to 2"}, {16}}),
    HistogramName);

struct WidthCase {
    std::size_t n;
    // The width is the expected result; 0 means that no histogram can be drawn.
    double minimum, maximum, iqr, width;
};

TEST(FrequencyChart, HistogramBinWidthTakesTheSmallerRuleRoundedUp)
{
    // Sturges divides the range by log2(n) + 1, Freedman-Diaconis divides twice the interquartile
    // range by the cube root of n. The smaller width goes up to the next 1, 2 or 5 times a power
    // of ten: for 101 values, 100 / 7.66 = 13.06 is below 100 / 4.66 = 21.47 and becomes 20. It is
    // widened further while the bins, counted from edge to edge, would be more than 100.
    const WidthCase cases[] = {
        {101, 0, 100, 50, 20},  // Sturges 13.06, Freedman-Diaconis 21.47
        {1000, 0, 1, 0.5, 0.1},  // Sturges 0.0912
        {10100, 0, 1, 0.5, 0.05},  // Freedman-Diaconis 0.046
        {100, 0, 10, 0, 2},  // IQR 0: Sturges 1.308 alone
        {1000000, 0, 1000, 1, 10},  // Freedman-Diaconis 0.02 gives 50,000 bins: widened to 100
        {1000000, 0.5, 1000.5, 1, 20},  // 10 would need 101 bins (0 to 1010)
        {5, 3, 3, 0, 1},  // range 0: one bin a power of ten wide
        {5, 0.3, 0.3, 0, 0.1},
        {5, 250, 250, 0, 100},
        {5, 0, 0, 0, 1},
        {0, 0, 1, 0, 0},  // nothing to bin
        {10, 0, HUGE_VAL, 1, 0},
        {10, -1e308, 1e308, 1, 0},  // the range overflows
    };
    for (const WidthCase& c : cases)
        EXPECT_EQ(stats::HistogramBinWidth(c.n, c.minimum, c.maximum, c.iqr), c.width)
            << c.n << " [" << c.minimum << ", " << c.maximum << "] IQR " << c.iqr;
}

// ---- Marks: the statistics' own figures ----

// Formatted as the statistics format them, the values give their texts.
void ExpectMarksOfTheStatistics(const std::vector<std::string>& lines)
{
    const stats::DataListIndex index = Index(lines);
    const stats::StatisticsTexts texts = TextsOf(index);
    const FrequencyChart chart = stats::BuildFrequencyChart(index, texts);
    // The marks are optional and are dereferenced from here on, so a missing one has to end the
    // check.
    ASSERT_TRUE(chart.mean && chart.median && chart.firstQuartile && chart.thirdQuartile && chart.minimum
                && chart.maximum);
    // The mean is formatted with the precision given in TextsOf. The median and the quartiles
    // below use 6 instead, whatever that precision is.
    std::string mean = numeric::Format("%.3lf", chart.mean->value);
    numeric::TrimTrailingZeros(mean);
    EXPECT_EQ(mean, texts.mean);
    EXPECT_EQ(numeric::FormatWholeOrDecimal(chart.median->value, 6), texts.median);
    EXPECT_EQ(numeric::FormatWholeOrDecimal(chart.firstQuartile->value, 6), texts.firstQuartile);
    EXPECT_EQ(numeric::FormatWholeOrDecimal(chart.thirdQuartile->value, 6), texts.thirdQuartile);
    EXPECT_EQ(chart.minimum->value, index.SortedValues().front());
    EXPECT_EQ(chart.maximum->value, index.SortedValues().back());
    // The texts must be the statistics' own, carried over unchanged and not formatted again from
    // the values.
    EXPECT_EQ((std::vector<std::string>{chart.mean->text, chart.median->text, chart.firstQuartile->text,
                                        chart.thirdQuartile->text, chart.minimum->text, chart.maximum->text}),
              (std::vector<std::string>{texts.mean, texts.median, texts.firstQuartile, texts.thirdQuartile,
                                        texts.minimum, texts.maximum}));
}

TEST(FrequencyChart, MarksAreTheStatisticsFigures)
{
    const stats::DataListIndex index = Index({"1", "2", "3", "4", "10"});
    const FrequencyChart chart = stats::BuildFrequencyChart(index, TextsOf(index));
    ASSERT_TRUE(chart.mean && chart.firstQuartile && chart.thirdQuartile);
    // The sum is 20 over five values, so the mean is 4 and lies above the median of 3, pulled up
    // by the 10. The quartiles are the second and the fourth value.
    EXPECT_EQ(chart.mean->value, 4);
    EXPECT_EQ(chart.median->value, 3);
    EXPECT_EQ(chart.firstQuartile->value, 2);
    EXPECT_EQ(chart.thirdQuartile->value, 4);
    EXPECT_EQ(chart.minimum->value, 1);
    EXPECT_EQ(chart.maximum->value, 10);

    // Counts 1 to 4 (each quartile rule), a histogram's list, and random
    // lists of decimals.
    for (const auto& lines : std::vector<std::vector<std::string>>{
             {"5"}, {"1", "2"}, {"0.5", "-3", "2"}, {"1", "2", "3", "4"}, Range(101, 1), Range(101, 100, 3)})
        ExpectMarksOfTheStatistics(lines);
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> lines(1 + rng() % 40);
        // Values from -10.000 to 10.000 in steps of 0.001. The remainder is turned into an int
        // before 10000 is taken off, because the generator's numbers are unsigned and would wrap
        // below zero.
        for (std::string& line : lines)
            line = numeric::FormatFixed(static_cast<double>(static_cast<int>(rng() % 20001) - 10000) / 1000, 3);
        ExpectMarksOfTheStatistics(lines);
    }
}

TEST(FrequencyChart, IsEmptyWithoutValuesOrOnAFault)
{
    // A list of marked lines counts as having no values, just like an empty one. ChartOf also
    // checks that the statistics do not report a failure for either.
    for (const auto& lines : std::vector<std::vector<std::string>>{{}, {"* abc", "* -"}}) {
        const FrequencyChart chart = ChartOf(lines);
        EXPECT_TRUE(chart.Empty());
        EXPECT_EQ(chart.total, 0u);
        EXPECT_FALSE(chart.mean || chart.median || chart.firstQuartile || chart.thirdQuartile || chart.minimum
                     || chart.maximum);
    }
    // A number too long for a double: the statistics' sum overflows, and
    // the chart has nothing to stand on. The caller's flags stay as they were.
    const stats::DataListIndex index = Index({"1", "1" + std::string(400, '0')});
    // Cleared only after the index is built, so that flags raised while reading the long number
    // are not blamed on the chart.
    std::feclearexcept(FE_ALL_EXCEPT);
    // Empty texts are passed because TextsOf would fail its own check on this list.
    const FrequencyChart chart = stats::BuildFrequencyChart(index, {});
    // The inexact flag is left out, since ordinary rounding raises it; overflow, invalid operation
    // or division by zero must not be left behind for the caller.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
    EXPECT_TRUE(chart.Empty());
    EXPECT_FALSE(chart.mean);
}

}  // namespace
