/*
 * Turns the weight sums of the index into display texts. The early returns decide what is shown:
 * nothing for an empty list, only a note when a weight is negative, the two counts and a note when
 * none is above zero.
 */
#include "stats/Weights.h"

#include "numeric/Numeric.h"
#include "stats/DataListIndex.h"

#include <algorithm>

namespace stats {
namespace {

using Extended = long double;
using numeric::StoredChecked;

void Weights(const DataListIndex& index, WeightsTexts& out)
{
    const DataListIndex::WeightSums w = index.Weights();
    numeric::CheckFloatingPoint();
    if (w.positive + w.zero + w.negative == 0)
        return;
    if (w.negative > 0) {
        out.note = kNegativeWeightNote;
        return;
    }
    out.count = numeric::Format("%ld", static_cast<long>(w.positive));
    out.zero = numeric::Format("%ld", static_cast<long>(w.zero));
    if (w.positive == 0) {
        out.note = kNoPositiveWeightNote;
        return;
    }
    const Extended n = static_cast<Extended>(w.positive);
    const double sumSquared = StoredChecked(static_cast<Extended>(w.sum) * w.sum);
    // Weights 1, 1 and 2 have the sum 4 and the sum of squares 6: deff is 3 * 6 / 16 = 1.125, the
    // effective base 16 / 6 or 2.7, the efficiency 1600 / 18 or 88.9.
    const double deff = StoredChecked(n * w.sumSquares / sumSquared);
    const double effectiveBase = StoredChecked(static_cast<Extended>(sumSquared) / w.sumSquares);
    const double efficiency = StoredChecked(100.0L * sumSquared / (n * w.sumSquares));

    const std::vector<double>& sorted = index.SortedValues();
    // Relies on ascending order to find the first value above zero; w.positive is not 0 here, so
    // there is one to dereference.
    const double smallest = *std::partition_point(sorted.begin(), sorted.end(), [](double x) { return x <= 0; });
    const double largest = sorted.back();
    const double ratio = StoredChecked(static_cast<Extended>(largest) / smallest);

    out.deff = numeric::FormatFixed(deff, 3);
    out.effectiveBase = numeric::FormatFixed(effectiveBase, 1);
    out.efficiency = numeric::FormatFixed(efficiency, 1);
    out.smallest = index.FirstLineHolding(smallest);
    out.largest = index.FirstLineHolding(largest);
    out.ratio = numeric::FormatFixed(ratio, 2);
}

}  // namespace

WeightsResult ComputeWeights(const DataListIndex& index)
{
    return numeric::RunCheckedTexts<WeightsTexts>([&](WeightsTexts& out) { Weights(index, out); });
}

}  // namespace stats
