// The confidence levels the pages offer and their critical z, from the
// normal quantile of Boost.Math (numeric/Intervals.h). One rule for every
// library that offers levels; the seven z-tests keep their own polynomial.
#pragma once

#include <array>

namespace numeric {

enum class ConfidenceLevel { k80, k90, k95, k99 };
inline constexpr std::array<ConfidenceLevel, 4> kConfidenceLevels{ConfidenceLevel::k80, ConfidenceLevel::k90,
                                                                  ConfidenceLevel::k95, ConfidenceLevel::k99};

// Where a page reads one or two tails of a level.
enum class Tails { One = 1, Two = 2 };

int Percent(ConfidenceLevel level);
// The chance the level leaves out, both tails together: (100 - percent) / 100.
double Alpha(ConfidenceLevel level);
// The z whose upper tail is alpha / 2 (two tails) or alpha (one tail),
// taken from the tail itself so that 1 - tail loses nothing.
double CriticalZ(ConfidenceLevel level, Tails tails = Tails::Two);

}  // namespace numeric
