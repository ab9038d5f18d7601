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
FrequencyChart BuildFrequencyChart(const DataListIndex& index, const StatisticsTexts& texts);

// The histogram's bin width for n values over [minimum, maximum] with the
// given interquartile range: the smaller of Sturges' and Freedman-Diaconis'
// widths (Freedman-Diaconis' left out when the range is 0), rounded up to
// 1, 2 or 5 times a power of ten, then widened the same way until at most
// kMostHistogramBins bins cover the range.
double HistogramBinWidth(std::size_t n, double minimum, double maximum, double interquartileRange);

}  // namespace stats
