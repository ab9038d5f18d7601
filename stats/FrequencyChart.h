// What the Chart tab draws of the data list: the frequency table's values as
// bars, or a histogram of the values when there are many, with the mean,
// median and quartiles the statistics tab shows. Read from the index the
// statistics already keep (counts per distinct value, sorted values), never
// from a copy of the list, so that a chart of ten million values costs a few
// binary searches.
#pragma once

#include "stats/DataListIndex.h"
#include "stats/Statistics.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace stats {

// A bar form while there are at most this many distinct values.
inline constexpr std::size_t kMostChartBars = 15;
inline constexpr std::size_t kMostHistogramBins = 100;

// A place on the value axis and its label as the statistics tab shows it.
struct ChartFigure {
    double value = 0;
    std::string text;
};

struct FrequencyChart {
    enum class Form { Bars, Histogram };
    Form form = Form::Bars;
    std::size_t total = 0;  // the valid values
    struct Bar {
        std::string label;  // the value's text; a bin's range ("10 to 20")
        double low = 0, high = 0;  // a bar: its value twice; a bin: its edges
        std::size_t count = 0;
        double percent = 0;  // of total
        std::string percentText;  // one decimal, as the frequency table
    };
    std::vector<Bar> bars;
    double binWidth = 0;  // histograms only
    // From the statistics' own figures; none without a value.
    std::optional<ChartFigure> mean, median, firstQuartile, thirdQuartile, minimum, maximum;

    bool Empty() const { return bars.empty(); }
};

// The chart of the indexed list; texts: the statistics tab's texts of the
// same list (the marks' labels).
// Bars (at most kMostChartBars distinct value texts): the frequency table's
// natural order, or ascending by value (ties in natural order) where that
// order is not ascending (negative numbers), so that the value axis is
// monotone. Histogram: edges at multiples of the bin width from the first
// at or below the minimum to the first at or above the maximum; bins are
// half-open [low, high), the last one closed, so it also holds a maximum on
// its upper edge; labels "10 to 20" at the width's decimals. The marks'
// values come by the statistics' own rules. Empty (no bars, no marks)
// without a valid value or on a floating-point fault (a value too long for
// a double included, as the statistics' sum reports it).
FrequencyChart BuildFrequencyChart(const DataListIndex& index, const StatisticsTexts& texts);

// The histogram's bin width for n values over [minimum, maximum] with the
// given interquartile range: the smaller of Sturges' and Freedman-Diaconis'
// widths (Freedman-Diaconis' left out when the range is 0), rounded up to
// 1, 2 or 5 times a power of ten, then widened the same way until at most
// kMostHistogramBins bins cover the range. A range of 0 gives one bin a
// power of ten wide (1 for the value 0); no value, or a minimum or maximum
// that is not finite, gives 0.
double HistogramBinWidth(std::size_t n, double minimum, double maximum, double interquartileRange);

}  // namespace stats
