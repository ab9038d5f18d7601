#include "significance/Significance.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"

#include <cmath>
#include <stdexcept>

namespace significance {

std::optional<TailProbabilities> NormalTailProbabilities(double z)
{
    const double a = std::fabs(z) / std::sqrt(2.0);
    const double t1 = 0.14112821 * a;
    const double t2 = std::pow(a, 2.0) * 0.08864027;
    const double t3 = std::pow(a, 3.0) * 0.02743349;
    const double t4 = std::pow(a, 4.0) * (-0.00039446);
    const double t5 = std::pow(a, 5.0) * 0.00328975;
    const double s = t1 + t2 + t3 + t4 + t5 + 1;
    const double e = std::pow(s, 8.0);
    if (e == 0)
        return std::nullopt;
    const double erfApprox = 1 - 1 / e;
    const double cdf = (erfApprox + 1) * 0.5;
    TailProbabilities levels;
    levels.twoTailSignificance = (1 - cdf) * 2;
    levels.twoTailConfidence = 1 - levels.twoTailSignificance;
    levels.oneTailSignificance = levels.twoTailSignificance * 0.5;
    levels.oneTailConfidence = 1 - levels.oneTailSignificance;
    return levels;
}

namespace {

const char* const kPercent1TooLarge = "The value for Percent #1 cannot exceed 100.";
const char* const kPercent2TooLarge = "The value for Percent #2 cannot exceed 100.";

// What a page's formula makes of its inputs: z, or a stop (with the message
// the user must see, if any). `derived` are the page's further outputs.
struct Statistic {
    std::optional<double> z;
    std::string message;
    std::vector<std::string> derived;
};

Statistic Stop()
{
    return {};
}
Statistic StopWithMessage(const char* message)
{
    return {std::nullopt, message, {}};
}
Statistic ZScore(double z)
{
    return {z, {}, {}};
}

using Formula = Statistic (*)(std::span<const double> v);

// The message for the first of two percentages above 100; none when
// neither is.
const char* PercentAbove100(double pct1, double pct2)
{
    if (pct1 > 100)
        return kPercent1TooLarge;
    if (pct2 > 100)
        return kPercent2TooLarge;
    return nullptr;
}

// z of a difference with the variance of its estimate; a negative or zero
// variance stops.
Statistic ZOfDifference(double d, double var)
{
    if (var < 0)
        return Stop();
    const double se = std::sqrt(var);
    if (se == 0)
        return Stop();
    return ZScore(d / se);
}

// The frame every page runs: read every input (stop at the first that is
// not a number), apply the page's formula, convert z into the four levels
// and print them.
TestOutcome RunTest(std::span<const std::string> inputs, std::size_t inputCount, Formula formula)
{
    if (inputs.size() != inputCount)
        throw std::invalid_argument("significance test given the wrong number of inputs");
    // The verdict comes from the values, not the flags; the scope only keeps
    // what this arithmetic raises from reaching the caller.
    const numeric::FloatingPointScope scope;
    std::vector<double> values;
    values.reserve(inputCount);
    for (const std::string& text : inputs) {
        const std::optional<double> value = numeric::ReadEditNumber(text);
        if (!value)
            return {};
        values.push_back(*value);
    }
    Statistic statistic = formula(values);
    if (!statistic.z)
        return {std::move(statistic.message), {}};
    const double z = *statistic.z;
    const std::optional<TailProbabilities> levels = NormalTailProbabilities(z);
    if (!levels)
        return {};
    // Inputs beyond the range of a double (hundreds of digits) or a z so
    // large that the polynomial overflows leave z or a level infinite or
    // undefined; such a result is not shown at all.
    const double shown[] = {z, levels->twoTailSignificance, levels->twoTailConfidence, levels->oneTailSignificance,
                            levels->oneTailConfidence};
    for (double value : shown)
        if (!std::isfinite(value))
            return {};
    TestOutcome outcome;
    outcome.texts = std::move(statistic.derived);
    for (double value : shown)
        outcome.texts.push_back(numeric::Format("%.3f", value));
    return outcome;
}

// F1: the proportions of two categories of one sample are correlated, hence
// the covariance term 2 p1 p2.
Statistic TwoCategories(std::span<const double> v)
{
    const double pct1 = v[0], pct2 = v[1], n = v[2];
    if (const char* message = PercentAbove100(pct1, pct2))
        return StopWithMessage(message);
    const double p1 = pct1 * 0.01;
    const double p2 = pct2 * 0.01;
    if (!(n > 0) || p1 < 0 || p2 < 0)
        return Stop();
    const double d = p1 - p2;
    const double f = (1 - p1) * p1 + (1 - p2) * p2 + 2 * p1 * p2;
    return ZOfDifference(d, f / n);
}

// F2: unpooled variances of two independent samples.
Statistic TwoIndependentPercentages(std::span<const double> v)
{
    const double pct1 = v[0], pct2 = v[1], n1 = v[2], n2 = v[3];
    if (const char* message = PercentAbove100(pct1, pct2))
        return StopWithMessage(message);
    const double p1 = pct1 * 0.01;
    const double p2 = pct2 * 0.01;
    if (!(n1 > 0) || !(n2 > 0))
        return Stop();
    const double d = p1 - p2;
    const double var1 = (1 - p1) * p1 / n1;
    const double var2 = (1 - p2) * p2 / n2;
    return ZOfDifference(d, var1 + var2);
}

// F3: the standard error comes from the theoretical proportion alone.
Statistic ProportionVsTheoretical(std::span<const double> v)
{
    const double p = v[0] * 0.01;
    const double P = v[1] * 0.01;
    const double n = v[2];
    if (!(n > 0) || p < 0 || P < 0)
        return Stop();
    const double d = p - P;
    const double var = (1 - P) * P / n;
    return ZOfDifference(d, var);
}

// F4: the 2 x 2 table of matched codes (a = both 1, b = only Sample 2 coded
// 1, c = only Sample 1 coded 1, d = both 0) gives p1, p2 and the covariance.
Statistic TwoMatchedPercentages(std::span<const double> v)
{
    const double a = v[0], b = v[1], c = v[2], d = v[3];
    if (!(a > 0) || !(b > 0) || !(c > 0) || !(d > 0))
        return Stop();
    const double n = a + b + c + d;
    if (n == 0 || !std::isfinite(n))
        return Stop();
    const double p1 = (a + c) / n;
    const double p2 = (a + b) / n;
    const double var1 = ((1 - p1) / n) * p1;
    const double var2 = ((1 - p2) / n) * p2;
    const double cov = a / n - p1 * p2;
    const double vd = (var1 + var2) - 2 * cov / n;
    if (var1 * var2 < 0)
        return Stop();
    const double sd = std::sqrt(var1 * var2);
    if (sd * n == 0)
        return Stop();
    const double r = cov / (sd * n);
    if (vd < 0 || std::sqrt(vd) == 0)
        return Stop();
    Statistic statistic = ZScore((p1 - p2) / std::sqrt(vd));
    statistic.derived = {numeric::Format("%.1f%%", p1 * 100), numeric::Format("%.1f%%", p2 * 100),
                         numeric::Format("%.0f", n), numeric::Format("%.3f", r)};
    return statistic;
}

// F5: two means of independent samples.
Statistic TwoIndependentAverages(std::span<const double> v)
{
    const double x1 = v[0], s1 = v[1], n1 = v[2], x2 = v[3], s2 = v[4], n2 = v[5];
    if (!(n1 > 0) || !(n2 > 0))
        return Stop();
    const double d = x1 - x2;
    const double var = s1 * s1 / n1 + s2 * s2 / n2;
    return ZOfDifference(d, var);
}

// F6: an observed mean against a theoretical one; a negative s turns the
// sign of z only.
Statistic AverageVsTheoretical(std::span<const double> v)
{
    const double x = v[0], m = v[1], s = v[2], n = v[3];
    if (!(n > 0))
        return Stop();
    const double d = x - m;
    const double rootN = std::sqrt(n);
    if (rootN == 0)
        return Stop();
    const double se = s / rootN;
    if (se == 0)
        return Stop();
    return ZScore(d / se);
}

// F7: two means of matched samples, correlated by r (no range test on r:
// a value that makes the variance negative just shows nothing).
Statistic TwoMatchedAverages(std::span<const double> v)
{
    const double x1 = v[0], s1 = v[1], x2 = v[2], s2 = v[3], r = v[4], n = v[5];
    if (!(n > 0))
        return Stop();
    const double d = x1 - x2;
    const double var = ((s1 * s1 + s2 * s2) - 2 * r * s1 * s2) / n;
    return ZOfDifference(d, var);
}

}  // namespace

TestOutcome ComputeTwoCategoriesTest(std::span<const std::string> inputs)
{
    return RunTest(inputs, 3, TwoCategories);
}

TestOutcome ComputeTwoIndependentPercentagesTest(std::span<const std::string> inputs)
{
    return RunTest(inputs, 4, TwoIndependentPercentages);
}

TestOutcome ComputeProportionVsTheoreticalTest(std::span<const std::string> inputs)
{
    return RunTest(inputs, 3, ProportionVsTheoretical);
}

TestOutcome ComputeTwoMatchedPercentagesTest(std::span<const std::string> inputs)
{
    return RunTest(inputs, 4, TwoMatchedPercentages);
}

TestOutcome ComputeTwoIndependentAveragesTest(std::span<const std::string> inputs)
{
    return RunTest(inputs, 6, TwoIndependentAverages);
}

TestOutcome ComputeAverageVsTheoreticalTest(std::span<const std::string> inputs)
{
    return RunTest(inputs, 4, AverageVsTheoretical);
}

TestOutcome ComputeTwoMatchedAveragesTest(std::span<const std::string> inputs)
{
    return RunTest(inputs, 6, TwoMatchedAverages);
}

}  // namespace significance
