// The data list read as weights, one per respondent: how much precision the
// weighting costs (Kish's design effect due to weighting), the effective
// base and the spread of the weights.
#pragma once

#include "numeric/FloatingPoint.h"

#include <string>

namespace stats {

class DataListIndex;

struct WeightsTexts {
    std::string count;  // weights above zero, n
    std::string zero;  // zero weights, left out
    std::string deff;  // n·Σw²/(Σw)², "%.3f"
    std::string effectiveBase;  // (Σw)²/Σw², "%.1f"
    std::string efficiency;  // 100·(Σw)²/(n·Σw²), "%.1f"
    std::string smallest;  // text of the first line holding the smallest weight above zero
    std::string largest;
    std::string ratio;  // largest / smallest, "%.2f"
    std::string note;
};

using WeightsResult = numeric::CheckedTexts<WeightsTexts>;

inline constexpr const char* kNegativeWeightNote = "Weights cannot be negative.";
inline constexpr const char* kNoPositiveWeightNote = "No positive weight in the data list.";

// Over the valid data lines of the index. An empty list shows nothing; a
// list with no weight above zero shows its counts and the note.
WeightsResult ComputeWeights(const DataListIndex& index);

}  // namespace stats
