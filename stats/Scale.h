// A rating scale in the data list: top and bottom box shares with margins,
// the net (top - bottom), the mean, the NPS, and the change of the net
// against another wave. The normal distribution is Boost.Math's
// (numeric/Intervals.h), and a level's critical z is numeric::CriticalZ.
#pragma once

#include "numeric/ConfidenceLevel.h"
#include "numeric/FloatingPoint.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

class DataListIndex;

// A box as typed: comma-separated items, each a value ("5") or a range
// ("4-5", split at the first "-" after the item's first character, so
// "-3--1" works). Empty optional when unreadable; no items when blank.
struct BoxItem {
    double low, high;
};
std::optional<std::vector<BoxItem>> ParseBox(std::string_view text);

// What the NPS check box puts into the two box fields.
inline constexpr const char* kNpsTopBox = "9-10";
inline constexpr const char* kNpsBottomBox = "0-6";

struct ScaleInputs {
    std::string_view top = {}, bottom = {};
    bool nps = false;
    numeric::ConfidenceLevel level = numeric::ConfidenceLevel::k95;
    // The other wave: top and bottom percentages and its base.
    std::string_view waveTop = {}, waveBottom = {}, waveBase = {};
};

struct ScaleTexts {
    std::string n;
    std::string topPercent, topLow, topHigh;  // Wilson interval
    std::string bottomPercent;
    std::string net, netMargin;  // points
    std::string mean, meanMargin, standardDeviation;
    std::string nps, npsMargin;
    std::string change, changeMargin, waveZ, waveSignificance;
    std::string note;
};

using ScaleResult = numeric::CheckedTexts<ScaleTexts>;

inline constexpr const char* kUnreadableBoxNote = "Type the boxes as 4-5 or 9,10.";
inline constexpr const char* kOverlappingBoxesNote = "The top and bottom boxes overlap.";
inline constexpr const char* kNpsValuesNote = "NPS needs whole values from 0 to 10.";
inline constexpr const char* kWaveOver100Note = "The other wave's top and bottom add up to more than 100 %.";
inline constexpr const char* kWavePercentNote = "The other wave's top and bottom must be numbers from 0 to 100.";
inline constexpr const char* kWaveBaseNote = "The other wave's base must be a number above 0.";

ScaleResult ComputeScale(const DataListIndex& index, const ScaleInputs& inputs);

}  // namespace stats
