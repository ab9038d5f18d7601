#include "stats/FrequencyChart.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace stats {
namespace {

using Extended = long double;

// 10^e, exact while it is a double (|e| <= 22), as a text of it reads.
double PowerOfTen(int e)
{
    if (e < 0 || e > 22)
        return std::pow(10.0, e);
    double p = 1;
    for (int k = 0; k < e; ++k)
        p *= 10;
    return p;
}

// A bin width m x 10^e with m 1, 2 or 5. An edge k m / 10^-e (e < 0) is
// divided rather than multiplied by a rounded width, so that 0.3 is the
// double the text "0.3" reads as and a value typed on an edge falls in the
// bin that starts there.
struct Step {
    int mantissa = 1;
    int exponent = 0;

    double Edge(double k) const
    {
        if (exponent >= 0)
            return k * (mantissa * PowerOfTen(exponent));
        return (k * mantissa) / PowerOfTen(-exponent);
    }
    double Width() const { return Edge(1); }
    Step Next() const
    {
        switch (mantissa) {
        case 1: return {2, exponent};
        case 2: return {5, exponent};
        default: return {1, exponent + 1};
        }
    }
};

// The smallest step of at least h (h > 0 and finite).
Step StepOfAtLeast(double h)
{
    Step step{1, static_cast<int>(std::floor(std::log10(h))) - 1};
    for (int k = 0; k < 8 && step.Width() < h; ++k)
        step = step.Next();
    return step;
}

// The bins [Edge(first), Edge(first + 1)), ... covering [minimum, maximum]:
// the first edge at or below the minimum, the last at or above the maximum.
// The divisions only guess the edges' numbers; a few steps correct their
// rounding (bounded: far from zero, k and k + 1 may be the same double).
struct BinRange {
    double first = 0;
    double count = 1;
};

BinRange BinsOf(const Step& step, double minimum, double maximum)
{
    const double w = step.Width();
    double low = std::floor(minimum / w) + 0.0;  // + 0.0: no edge "-0"
    for (int k = 0; k < 4 && step.Edge(low) > minimum; ++k)
        low -= 1;
    for (int k = 0; k < 4 && step.Edge(low + 1) <= minimum; ++k)
        low += 1;
    double high = std::ceil(maximum / w);
    for (int k = 0; k < 4 && step.Edge(high) < maximum; ++k)
        high += 1;
    for (int k = 0; k < 4 && high - 1 > low && step.Edge(high - 1) >= maximum; ++k)
        high -= 1;
    return {low, std::max(1.0, high - low)};
}

std::optional<Step> BinStep(std::size_t n, double minimum, double maximum, double interquartileRange)
{
    if (n == 0 || !std::isfinite(minimum) || !std::isfinite(maximum) || maximum < minimum)
        return std::nullopt;
    const double range = maximum - minimum;
    if (!std::isfinite(range))
        return std::nullopt;
    if (range == 0) {
        // One bin, a power of ten wide, that starts at or below the value.
        const double size = std::fabs(minimum);
        return Step{1, size == 0 ? 0 : static_cast<int>(std::floor(std::log10(size)))};
    }
    const double count = static_cast<double>(n);
    double h = range / (std::log2(count) + 1);
    if (interquartileRange > 0 && std::isfinite(interquartileRange))
        h = std::min(h, 2 * interquartileRange / std::cbrt(count));
    if (!(h > 0))
        h = range;
    Step step = StepOfAtLeast(h);
    for (int k = 0; k < 64 && BinsOf(step, minimum, maximum).count > static_cast<double>(kMostHistogramBins); ++k)
        step = step.Next();
    if (!std::isfinite(step.Width()) || !(step.Width() > 0))
        return std::nullopt;
    return step;
}

// As the frequency table computes a percentage; written at one decimal.
double PercentOf(std::size_t part, std::size_t total)
{
    const double share = static_cast<double>(static_cast<Extended>(part) / static_cast<Extended>(total));
    return static_cast<double>(static_cast<Extended>(share) * 100);
}

FrequencyChart::Bar MakeBar(std::string label, double low, double high, std::size_t count, std::size_t total)
{
    const double percent = PercentOf(count, total);
    return {std::move(label), low, high, count, percent, numeric::Format("%.1f", percent)};
}

void FillBars(FrequencyChart& chart, const DataListIndex& index)
{
    struct Group {
        std::string text;
        double value;
        std::size_t count;
    };
    std::vector<Group> groups;
    groups.reserve(index.GroupCount());
    index.ForEachGroup([&groups](const std::string& text, long count) {
        groups.push_back({text, numeric::PrefixToDouble(text), static_cast<std::size_t>(count)});
    });
    // The bars stand on a value axis: natural order sorts "-10" after "-2"
    // by its digits, so then they go by value (ties kept in natural order).
    const auto byValue = [](const Group& x, const Group& y) { return x.value < y.value; };
    if (!std::is_sorted(groups.begin(), groups.end(), byValue))
        std::stable_sort(groups.begin(), groups.end(), byValue);
    for (Group& g : groups)
        chart.bars.push_back(MakeBar(std::move(g.text), g.value, g.value, g.count, chart.total));
}

// Counts by binary search on the sorted values: one per inner edge.
void FillHistogram(FrequencyChart& chart, std::span<const double> sorted, const Step& step, double minimum,
                   double maximum)
{
    const BinRange bins = BinsOf(step, minimum, maximum);
    const auto count = static_cast<std::size_t>(bins.count);
    const int decimals = std::max(0, -step.exponent);
    chart.form = FrequencyChart::Form::Histogram;
    chart.binWidth = step.Width();
    chart.bars.reserve(count);
    auto from = sorted.begin();
    for (std::size_t b = 0; b < count; ++b) {
        const double low = step.Edge(bins.first + static_cast<double>(b));
        const double high = step.Edge(bins.first + static_cast<double>(b + 1));
        const auto to = b + 1 == count
                            ? sorted.end()
                            : std::partition_point(from, sorted.end(), [high](double x) { return x < high; });
        const auto inBin = static_cast<std::size_t>(to - from);
        chart.bars.push_back(
            MakeBar(numeric::FormatFixed(low, decimals) + " to " + numeric::FormatFixed(high, decimals), low, high,
                    inBin, chart.total));
        from = to;
    }
}

void Build(FrequencyChart& chart, const DataListIndex& index, const StatisticsTexts& texts)
{
    const std::size_t n = index.Count();
    const std::vector<double>& values = index.SortedValues();
    if (n == 0 || values.size() != n)
        return;
    const std::span<const double> sorted(values);
    const double minimum = sorted.front(), maximum = sorted.back();
    // A number too long for a double reads as infinite; the statistics
    // report that as the sum's overflow, and so does the chart.
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        throw numeric::FloatingPointError(numeric::kOverflowMessage);
    const double sum = index.ListOrderSum();
    numeric::CheckFloatingPoint();
    const double mean = MeanOfSum(sum, n);
    const double median = MedianOfSorted(sorted);
    const Quartiles quartiles = QuartilesOfSorted(sorted);

    chart.total = n;
    chart.mean = ChartFigure{mean, texts.mean};
    chart.median = ChartFigure{median, texts.median};
    chart.firstQuartile = ChartFigure{quartiles.first, texts.firstQuartile};
    chart.thirdQuartile = ChartFigure{quartiles.third, texts.thirdQuartile};
    chart.minimum = ChartFigure{minimum, texts.minimum};
    chart.maximum = ChartFigure{maximum, texts.maximum};

    if (index.GroupCount() <= kMostChartBars) {
        FillBars(chart, index);
    } else {
        const double iqr = numeric::StoredChecked(static_cast<Extended>(quartiles.third) - quartiles.first);
        const std::optional<Step> step = BinStep(n, minimum, maximum, iqr);
        if (!step)
            throw numeric::FloatingPointError(numeric::kOverflowMessage);
        FillHistogram(chart, sorted, *step, minimum, maximum);
    }
    numeric::CheckFloatingPoint();
}

}  // namespace

FrequencyChart BuildFrequencyChart(const DataListIndex& index, const StatisticsTexts& texts)
{
    FrequencyChart chart;
    const numeric::ComputationFaults faults = numeric::RunChecked([&] { Build(chart, index, texts); });
    if (faults.Failed())
        return {};
    return chart;
}

double HistogramBinWidth(std::size_t n, double minimum, double maximum, double interquartileRange)
{
    const std::optional<Step> step = BinStep(n, minimum, maximum, interquartileRange);
    return step ? step->Width() : 0;
}

}  // namespace stats
