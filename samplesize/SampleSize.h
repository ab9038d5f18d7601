// The two planning questions of a survey for a proportion, answered with the
// normal approximation and the finite population correction:
//  - how many respondents a margin of error needs (page 1), and
//  - what margin of error a number of respondents yields (page 2).
// Inputs are the fields' texts as typed; the result is the text to show,
// empty when an input is missing or out of range, with what the window
// reports besides (math-library errors, a floating-point fault).
// The z is the one typed or the level's fixed text below; the fieldwork's
// negative binomial is Boost.Math's.
#pragma once

#include "numeric/ConfidenceLevel.h"
#include "numeric/FloatingPoint.h"

#include <string>
#include <string_view>

namespace samplesize {

// The z-score text a level's radio button puts into its page's z-score
// field: fixed texts the user sees and may edit, not the quantile rounded.
const char* ZScoreText(numeric::ConfidenceLevel level);

// An empty population means this many people (treated as "infinite").
inline constexpr std::string_view kDefaultPopulation = "999999";

// The text to show, and the faults met while computing it. A fault leaves
// the text empty.
struct Result {
    std::string text;
    numeric::ComputationFaults faults;
};

// The sample size n needed for the margin of error d (in percent) at the
// z-score z, for the expected percentage P in a population of N:
//   s = z^2 p (1 - p) / d^2,  m = s / (1 + (s - 1) / N),  n = trunc(m + 1).
// Numbers are read with the prefix conversion (12abc reads as 12). A
// percentage outside 0..100 or a population below 1 gives no size at all
// (the formula would turn it into a negative or meaningless one).
// A step that overflows or is invalid is the result's fault.
// With a design effect (an empty or blank deff is none; otherwise it must
// read, as an edit's number, above zero) s := s * deff before the finite
// population correction.
Result ComputeSampleSizeNeeded(std::string_view confidenceInterval, std::string_view population,
                               std::string_view percentage, std::string_view zScore, std::string_view deff = {});

// The margin of error (in percent, "%.2f") that n respondents yield:
//   d = z sqrt(p (1 - p) / n) sqrt((N - n) / (N - 1)).
// A percentage outside 0..100 reports the square root's domain error
// as a math error and yields "+NAN".
// A step that overflows or is invalid is the result's fault.
// With a design effect (empty: none; else read above zero) the root's
// argument becomes deff (1 - p) p / n, widening d by sqrt(deff).
Result ComputeResultingConfidenceInterval(std::string_view sampleSize, std::string_view population,
                                          std::string_view percentage, std::string_view zScore,
                                          std::string_view deff = {});

// The contacts fieldwork needs for the sample size shown: incidence I,
// response rate R (completes per eligible contact) and other yield Y, in
// percent, each above 0 and at most 100 (an empty other yield is 100).
//   q = c / (I R Y),  contacts needed = ceil(q) (q within 1e-9 q of a whole
//   number is that number); for 95 % assurance c plus the 95 % quantile of
//   the failures before the c-th success at yield y = I R Y (negative
//   binomial, rounded up): the fewest contacts giving c completes with
//   probability at least 95 %.
// Both texts are empty while an input is missing or invalid, or q > 1e15.
struct FieldworkResult {
    std::string contactsNeeded;
    std::string contacts95;
    numeric::ComputationFaults faults;
};
FieldworkResult ComputeFieldwork(std::string_view sampleSize, std::string_view incidence, std::string_view responseRate,
                                 std::string_view otherYield);

}  // namespace samplesize
