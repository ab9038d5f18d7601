/*
 * Keeps figures for fixed-size segments of a value list current between edits. MarkChanged must be
 * told of each edit before the next query: it lowers the count of reusable running sums and flags
 * the segments whose figures are stale. ListOrderSum resumes from the last reusable segment end,
 * while ValueMoments and Weights call Refresh, which has Sum redo flagged segments, and then
 * combine the stored figures. These const methods write the mutable caches, so calls on one object
 * must not overlap between threads.
 */
#include "stats/SegmentSums.h"

#include "stats/Statistics.h"

#include <algorithm>
#include <cmath>

namespace stats {
namespace {

constexpr std::size_t kSegment = 4096;

}  // namespace

void SegmentSums::MarkChanged(std::size_t first, std::size_t removed, std::size_t added, std::size_t lines)
{
    // A running sum depends on every line before it, so only segment ends up to the edit survive:
    // first = 10000 gives 10000 / 4096 = 2, which keeps the ends of segments 0 and 1.
    sumsAtEndValid_ = std::min(sumsAtEndValid_, first / kSegment);
    // Lines that kept their places leave their segments' sums alone.
    const std::size_t segments = (lines + kSegment - 1) / kSegment;
    const std::size_t from = std::min(first / kSegment, dirty_.size());
    // With equal counts no later line shifts: one line replaced at 5000 gives from = 1 and to =
    // (5000 + 1 + 4095) / 4096 = 2, so segment 1 alone is marked. Otherwise the marking runs to
    // the end of the list.
    const std::size_t to = removed == added ? (first + removed + kSegment - 1) / kSegment : segments;
    dirty_.resize(segments, 1);
    sums_.resize(segments);
    for (std::size_t s = from; s < std::min(to, segments); ++s)
        dirty_[s] = 1;
}

double SegmentSums::ListOrderSum(const std::vector<double>& values) const
{
    // Restart from the last segment end that no change has touched since;
    // a non-finite running sum there means a fault, which a restart from
    // the top raises again.
    std::size_t s = std::min(sumsAtEndValid_, values.size() / kSegment);
    while (s > 0 && !std::isfinite(sumAtEnd_[s - 1]))
        s = 0;
    double sum = s == 0 ? 0 : sumAtEnd_[s - 1];
    // Full segments alone get a stored end; the remainder, 1808 of 10000 values, is added anew on
    // each call.
    sumAtEnd_.resize(values.size() / kSegment);
    for (; s < sumAtEnd_.size(); ++s) {
        sum = AddInListOrder(sum, values.data() + s * kSegment, kSegment);
        sumAtEnd_[s] = sum;
    }
    sumsAtEndValid_ = sumAtEnd_.size();
    const std::size_t done = sumAtEnd_.size() * kSegment;
    return AddInListOrder(sum, values.data() + done, values.size() - done);
}

void SegmentSums::Sum(const std::vector<double>& values, std::size_t segment) const
{
    using Extended = long double;
    Sums s;
    const std::size_t begin = segment * kSegment, end = std::min(values.size(), begin + kSegment);
    Extended sum = 0, wSum = 0, wSquares = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double v = values[i];
        if (v != v)
            continue;
        ++s.n;
        sum += v;
        if (v > 0) {
            ++s.positive;
            wSum += v;
            wSquares += static_cast<Extended>(v) * v;
        } else if (v == 0) {
            ++s.zero;
        } else {
            ++s.negative;
        }
    }
    s.weightSum = static_cast<double>(wSum);
    s.weightSquares = static_cast<double>(wSquares);
    if (s.n > 0) {
        s.mean = static_cast<double>(sum / s.n);
        Extended deviations = 0;
        // A second pass, because the deviations need the finished mean; they use it as rounded to
        // a double, the value ValueMoments later combines.
        for (std::size_t i = begin; i < end; ++i) {
            const double v = values[i];
            if (v == v)
                deviations += (static_cast<Extended>(v) - s.mean) * (static_cast<Extended>(v) - s.mean);
        }
        s.squaredDeviations = static_cast<double>(deviations);
    }
    sums_[segment] = s;
    dirty_[segment] = 0;
}

void SegmentSums::Refresh(const std::vector<double>& values) const
{
    for (std::size_t segment = 0; segment < sums_.size(); ++segment) {
        const Sums& s = sums_[segment];
        const bool finite = std::isfinite(s.mean) && std::isfinite(s.squaredDeviations) && std::isfinite(s.weightSum)
                            && std::isfinite(s.weightSquares);
        if (dirty_[segment] || !finite)
            Sum(values, segment);
    }
}

Moments SegmentSums::ValueMoments(const std::vector<double>& values) const
{
    // Segments combined by Chan, Golub and LeVeque's pairwise update, so
    // that no sum of squares cancels.
    using Extended = long double;
    Refresh(values);
    Moments m;
    Extended mean = 0, deviations = 0;
    for (const Sums& s : sums_) {
        // Leading segments without a valid value would otherwise make n zero and the division
        // below 0 / 0.
        if (s.n == 0)
            continue;
        const std::size_t n = m.n + s.n;
        const Extended delta = static_cast<Extended>(s.mean) - mean;
        mean += delta * s.n / n;
        // Needs m.n as it was before this segment, so m.n is updated last. For segments {1, 1} and
        // {3, 3}, delta = 2, the mean becomes 1 + 2 * 2 / 4 = 2 and the deviations 4 * (2 * 2 / 4)
        // = 4.
        deviations += s.squaredDeviations + delta * delta * (static_cast<Extended>(m.n) * s.n / n);
        m.n = n;
    }
    m.mean = static_cast<double>(mean);
    m.squaredDeviations = static_cast<double>(deviations);
    return m;
}

WeightSums SegmentSums::Weights(const std::vector<double>& values) const
{
    using Extended = long double;
    Refresh(values);
    WeightSums w;
    Extended sum = 0, squares = 0;
    for (const Sums& s : sums_) {
        w.positive += s.positive;
        w.zero += s.zero;
        w.negative += s.negative;
        sum += s.weightSum;
        squares += s.weightSquares;
    }
    w.sum = static_cast<double>(sum);
    w.sumSquares = static_cast<double>(squares);
    return w;
}

std::size_t SegmentSums::MemoryBytes() const
{
    return sumAtEnd_.capacity() * sizeof(double) + sums_.capacity() * sizeof(Sums) + dirty_.capacity();
}

}  // namespace stats
