/*
 * Derives a level's percentage, its alpha and its critical z, each from the one before: 95 gives
 * 0.05, hence an upper tail of 0.025 for two tails.
 */
#include "numeric/ConfidenceLevel.h"

#include "numeric/Intervals.h"

namespace numeric {

int Percent(ConfidenceLevel level)
{
    switch (level) {
    case ConfidenceLevel::k80: return 80;
    case ConfidenceLevel::k90: return 90;
    case ConfidenceLevel::k95: return 95;
    case ConfidenceLevel::k99: return 99;
    }
    // Reached only by a value outside the enumeration.
    return 95;
}

double Alpha(ConfidenceLevel level)
{
    return (100 - Percent(level)) / 100.0;
}

double CriticalZ(ConfidenceLevel level, Tails tails)
{
    const double alpha = Alpha(level);
    return NormalUpperQuantile(tails == Tails::Two ? alpha / 2 : alpha);
}

}  // namespace numeric
