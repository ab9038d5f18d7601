// Sums over the data list's values (one per line, NaN for a line that is
// not a valid data line) kept per segment of a few thousand lines, so that
// a keystroke sums one segment again instead of the whole list:
// - the running sum in list order at the end of each segment, for the
//   leading segments no change has touched since it was taken (the
//   statistics' sum, which must add in list order);
// - per segment, the counts of values above, at and below zero, Σw and Σw²
//   of those above zero, and the count, mean and sum of squared deviations
//   of all (the weights and scale pages), combined over the segments when
//   asked for.
// An edit marks the segments it touched; a marked segment is summed again
// when asked for. The figures depend only on the values, never on the
// edits that led to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stats {

// Count, mean and Σ(x - mean)² of the valid values.
struct Moments {
    std::size_t n = 0;
    double mean = 0;
    double squaredDeviations = 0;
};

// The valid values as weights: counts by sign, Σw and Σw² over w > 0.
struct WeightSums {
    std::size_t positive = 0, zero = 0, negative = 0;
    double sum = 0;
    double sumSquares = 0;
};

class SegmentSums {
public:
    // Lines [first, first + removed) were replaced by `added` lines, and
    // the list now has `lines`.
    void MarkChanged(std::size_t first, std::size_t removed, std::size_t added, std::size_t lines);

    // The sum in list order, as AddInListOrder over all the values.
    double ListOrderSum(const std::vector<double>& values) const;
    // Sums are taken in extended precision and stored as doubles; faults
    // are left in the status flags (a segment whose sums are not finite is
    // summed again, so that a check in a new scope sees its fault).
    Moments ValueMoments(const std::vector<double>& values) const;
    WeightSums Weights(const std::vector<double>& values) const;

    // The bytes held besides the object itself.
    std::size_t MemoryBytes() const;

private:
    struct Sums {
        std::uint32_t n = 0, positive = 0, zero = 0, negative = 0;
        double mean = 0, squaredDeviations = 0, weightSum = 0, weightSquares = 0;
    };
    // Segment s covers lines [s·kSegment, (s + 1)·kSegment).
    void Sum(const std::vector<double>& values, std::size_t s) const;
    void Refresh(const std::vector<double>& values) const;

    mutable std::vector<double> sumAtEnd_;
    mutable std::size_t sumsAtEndValid_ = 0;
    mutable std::vector<Sums> sums_;
    mutable std::vector<std::uint8_t> dirty_;
};

}  // namespace stats
