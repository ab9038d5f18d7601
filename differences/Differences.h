// Differences and intervals: the gap two bases need to be significant and
// the bases a target gap needs, a subgroup tested against the rest of its
// total, the margin of error of a difference of two percentages, and the
// interval of one percentage. Every page takes its input texts as typed and
// its radio choices and returns the texts of its outputs and its note; an
// empty text is an empty output. Nothing is ever shown as a message: input
// that is missing, out of range or that faults leaves its outputs empty.
// The normal distribution is Boost.Math's (numeric/Intervals.h), and a
// level's critical z is numeric::CriticalZ.
#pragma once

#include "numeric/ConfidenceLevel.h"

#include <span>
#include <string>
#include <vector>

namespace differences {

// The checked radio of each group a page has (unused members are ignored).
struct Choices {
    numeric::ConfidenceLevel level = numeric::ConfidenceLevel::k95;
    numeric::Tails tails = numeric::Tails::Two;
    int powerPercent = 50;  // 50 (just significant), 80 or 90
    int samples = 0;  // kIndependent, kSameSample or kOverlapping
};
inline constexpr int kIndependent = 0;
inline constexpr int kSameSample = 1;
inline constexpr int kOverlapping = 2;

// One text per output of the page, in the order of the page's outputs below.
struct PageResult {
    std::vector<std::string> texts;
    std::string note;
};

// A page: its computation and how many input texts it takes and output
// texts it gives (an input count other than its own is a programming error).
struct Page {
    PageResult (*compute)(std::span<const std::string> inputs, const Choices& choices);
    std::size_t inputs;
    std::size_t outputs;
};

// Difference Needed.
// Inputs: deff, p1 %, n1, n2, target p2 %, ratio n2:n1 (percentages), s1,
// n1, s2, n2, target difference, ratio n2:n1 (means).
// Outputs: p2 at or above, its points, p2 at or below, its points, needed n1,
// needed n2 (percentages); difference at least, needed n1, needed n2 (means).
// Note: the sides that do not exist within 0-100 %.
PageResult ComputeDifferenceNeeded(std::span<const std::string> inputs, const Choices& choices);
inline constexpr Page kDifferenceNeeded{ComputeDifferenceNeeded, 12, 9};

// Subgroup vs. Total, percentages.
// Inputs: subgroup %, total %, subgroup n, total n.
// Outputs: rest %, rest n, subgroup - total (points), its margin, z and the
// four levels (two- and one-tailed significance, two- and one-tailed
// confidence).
PageResult ComputeSubgroupPercentages(std::span<const std::string> inputs, const Choices& choices);
inline constexpr Page kSubgroupPercentages{ComputeSubgroupPercentages, 4, 9};

// Subgroup vs. Total, means.
// Inputs: subgroup mean, total mean, subgroup SD, total SD, subgroup n, total n.
// Outputs: rest mean, rest SD, rest n, subgroup - total, its margin, z and
// the four levels.
PageResult ComputeSubgroupMeans(std::span<const std::string> inputs, const Choices& choices);
inline constexpr Page kSubgroupMeans{ComputeSubgroupMeans, 6, 10};

// Margin of Error of a Difference.
// Inputs: p1 %, n1, p2 %, n2, overlap m, correlation r.
// Outputs: p1 - p2, margin, interval from, to (points), z and the four levels.
PageResult ComputeMarginOfDifference(std::span<const std::string> inputs, const Choices& choices);
inline constexpr Page kMarginOfDifference{ComputeMarginOfDifference, 6, 9};

// Interval of a Percentage.
// Inputs: percentage %, or count, sample size n, deff.
// Outputs: estimate %, effective base, Wilson lower, upper, Clopper-Pearson
// lower, upper, Wald lower, upper (all %). Note: the reliability flags.
PageResult ComputeIntervalOfPercentage(std::span<const std::string> inputs, const Choices& choices);
inline constexpr Page kIntervalOfPercentage{ComputeIntervalOfPercentage, 4, 8};

// The line under the two-independent-samples tests: which p2 (which
// difference of means) is significant at 95 %, two-tailed, with these bases.
// Empty while an input is missing or out of range.
std::string NeedLineForPercentages(const std::string& p1, const std::string& n1, const std::string& n2);
std::string NeedLineForMeans(const std::string& s1, const std::string& n1, const std::string& s2,
                             const std::string& n2);

}  // namespace differences
