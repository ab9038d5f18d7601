// The sixteen descriptive statistics of the valid data lines, as the texts
// the statistics page shows.
#pragma once

#include "numeric/FloatingPoint.h"
#include "stats/DataList.h"

#include <array>
#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

struct StatisticsTexts {
    std::string numberOfItems;
    std::string sum;
    std::string mean;
    std::string median;
    std::string minimum;
    std::string maximum;
    std::string firstQuartile;
    std::string thirdQuartile;
    std::string mode;
    std::string numberOfValues;
    std::string standardDeviation;
    std::string standardError;
    std::string skewness;
    std::string kurtosis;
    std::string skewnessStdErr;
    std::string kurtosisStdErr;

    bool operator==(const StatisticsTexts&) const = default;
};

// Sorts values in place, ascending or descending. A negative zero sorts
// before a positive one, so equal inputs always give the same array.
void SortValues(std::vector<double>& values, bool ascending);

// The order SortValues gives ascending: by value, -0 before +0.
inline bool ValueBefore(double x, double y)
{
    return x < y || (x == y && std::signbit(x) && !std::signbit(y));
}

// The mean, median and quartiles as the statistics compute them: the mean
// from the sum in list order, the others from the n >= 1 values sorted by
// SortValues. Run in a floating-point scope (numeric::RunChecked): a fault
// at a stored quantity throws numeric::FloatingPointError.
double MeanOfSum(double sum, std::size_t n);
double MedianOfSorted(std::span<const double> sorted);
struct Quartiles {
    double first = 0;
    double third = 0;
};
Quartiles QuartilesOfSorted(std::span<const double> sorted);

// Fills `out` step by step from the entries (valid data lines in list
// order). Intermediates are carried in 80-bit extended precision and each
// named quantity is rounded to a double when stored; a floating-point fault
// at a stored quantity stops the computation (in a floating-point scope of
// its own) and is returned, leaving the texts of the steps before it in
// `out`. `precision` is the number of decimals
// of the fixed outputs (0 to 8); `decimalSeparator` is used by the sum.
// With no entries only the count is written.
[[nodiscard]] numeric::ComputationFaults ComputeStatisticsFromEntries(const std::vector<DataEntry>& entries,
                                                                      int precision, char decimalSeparator,
                                                                      StatisticsTexts& out);

// The same computation from data already prepared: n values, their sum in
// list order (computed and checked when the steps reach it, so that a fault
// there leaves only the count on show), the values sorted by SortValues,
// and the texts of the first lines holding the minimum and the maximum.
[[nodiscard]] numeric::ComputationFaults
ComputeStatisticsFromSortedValues(std::size_t n, const std::function<double()>& listOrderSum, const double* sorted,
                                  std::string_view minimumText, std::string_view maximumText, int precision,
                                  char decimalSeparator, StatisticsTexts& out);

// The running sum of values in list order, as the statistics add them
// (extended intermediate, each partial sum rounded to a double); NaN
// entries are skipped. Faults are left in the status flags.
double AddInListOrder(double start, const double* values, std::size_t count);

// The statistics report: one line per (caption, text) pair, each made of
// the caption, a tab, the text and a line feed.
std::string BuildStatisticsReport(const std::vector<std::pair<std::string, std::string>>& rows);

}  // namespace stats
