// The seven z-tests of significance: the normal tail probabilities shared
// by all of them, and one frame that reads a page's input texts, checks
// them, computes z and turns it into the texts the page shows. The normal
// distribution here is the fixed polynomial below, not Boost.Math's: the
// tests offer no confidence levels and use no numeric::CriticalZ.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace significance {

// The four levels of a z score, as fractions.
struct TailProbabilities {
    double twoTailSignificance = 0;
    double twoTailConfidence = 0;
    double oneTailSignificance = 0;
    double oneTailConfidence = 0;
};

// A fixed polynomial approximation of the normal tail, (1 + c1 a + ... +
// c5 a^5)^-8 with a = |z| / sqrt 2. Its figures, not those of an exact
// normal routine, are the ones users compare with earlier results, so the
// terms and their order of addition are kept as they are. Nothing only
// when the eighth power is exactly 0, which a finite z never gives.
std::optional<TailProbabilities> NormalTailProbabilities(double z);

// What a page shows after a change of one of its inputs: first the message
// (when not empty), then its output texts in writing order; no texts means
// that every output stays empty. The texts are the page's further outputs
// (F4 only) followed by z, two-tailed significance, two-tailed confidence,
// one-tailed significance and one-tailed confidence.
struct TestOutcome {
    std::string message;
    std::vector<std::string> texts;
};

// Each takes its page's input texts in reading order (as the fields hold
// them); a wrong number of texts is a programming error (invalid_argument).
TestOutcome ComputeTwoCategoriesTest(std::span<const std::string> inputs);  // F1: p1 %, p2 %, n
TestOutcome ComputeTwoIndependentPercentagesTest(std::span<const std::string> inputs);  // F2: p1 %, p2 %, n1, n2
TestOutcome ComputeProportionVsTheoreticalTest(std::span<const std::string> inputs);  // F3: p %, P %, n
TestOutcome ComputeTwoMatchedPercentagesTest(std::span<const std::string> inputs);  // F4: cells 11, 10, 01, 00
TestOutcome ComputeTwoIndependentAveragesTest(std::span<const std::string> inputs);  // F5: x1, s1, n1, x2, s2, n2
TestOutcome ComputeAverageVsTheoreticalTest(std::span<const std::string> inputs);  // F6: x, m, s, n
TestOutcome ComputeTwoMatchedAveragesTest(std::span<const std::string> inputs);  // F7: x1, s1, x2, s2, r, n

}  // namespace significance
