#include "stats/Weights.h"

#include "numeric/Numeric.h"
#include "stats/DataListIndex.h"

#include <algorithm>

namespace stats {
namespace {

using Extended = long double;

double Stored(Extended x)
{
    volatile double stored = static_cast<double>(x);
    numeric::CheckFloatingPoint();
    return stored;
}

std::string Fixed(const char* format, double x)
{
    // A value printed as "-0.0..." loses its sign.
    std::string text = numeric::Format(format, x);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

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
    const double sumSquared = Stored(static_cast<Extended>(w.sum) * w.sum);
    const double deff = Stored(n * w.sumSquares / sumSquared);
    const double effectiveBase = Stored(static_cast<Extended>(sumSquared) / w.sumSquares);
    const double efficiency = Stored(100.0L * sumSquared / (n * w.sumSquares));

    const std::vector<double>& sorted = index.SortedValues();
    const double smallest = *std::partition_point(sorted.begin(), sorted.end(), [](double x) { return x <= 0; });
    const double largest = sorted.back();
    const double ratio = Stored(static_cast<Extended>(largest) / smallest);

    out.deff = Fixed("%.3f", deff);
    out.effectiveBase = Fixed("%.1f", effectiveBase);
    out.efficiency = Fixed("%.1f", efficiency);
    out.smallest = index.FirstLineHolding(smallest);
    out.largest = index.FirstLineHolding(largest);
    out.ratio = Fixed("%.2f", ratio);
}

}  // namespace

WeightsResult ComputeWeights(const DataListIndex& index)
{
    WeightsResult result;
    result.faults = numeric::RunChecked([&] { Weights(index, result.texts); });
    if (result.faults.Failed())
        result.texts = {};
    return result;
}

}  // namespace stats
