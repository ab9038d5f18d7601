#include "differences/Differences.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Intervals.h"
#include "numeric/Numeric.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace differences {
namespace {

using numeric::ConfidenceLevel;
using numeric::CriticalZ;
using numeric::NormalCdf;
using numeric::NormalQuantile;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The z of the power: 0 at 50 %, where the gap is just significant.
double PowerZ(int powerPercent)
{
    if (powerPercent == 50)
        return 0;
    if (powerPercent <= 0 || powerPercent >= 100)
        return kNaN;
    return NormalQuantile(powerPercent / 100.0);
}

// ---- Reading ----

std::optional<double> Read(const std::string& text)
{
    return numeric::ReadEditNumber(text);
}

// "Empty means 1": only an empty or blank field; other unreadable text is
// invalid (no value).
std::optional<double> ReadEmptyAsOne(const std::string& text)
{
    if (numeric::Trim(text).empty())
        return 1.0;
    return Read(text);
}

bool IsPercent(const std::optional<double>& v)
{
    return v && *v >= 0 && *v <= 100;
}
bool IsPositive(const std::optional<double>& v)
{
    return v && *v > 0;
}
bool IsNonNegative(const std::optional<double>& v)
{
    return v && *v >= 0;
}

// ---- Notes for typed inputs that cannot be used ----

bool IsNumber(const std::optional<double>& v)
{
    return v.has_value();
}
bool IsAtLeastOne(const std::optional<double>& v)
{
    return v && *v >= 1;
}
// An input the chosen design does not read.
bool Unused(const std::optional<double>&)
{
    return true;
}

// A rule a typed input must meet for the page to compute, and the note
// that says so.
struct InputRule {
    std::size_t input;
    bool (*valid)(const std::optional<double>&);
    const char* note;
};

const char* const kDeffNote = "The design effect must be a number above 0.";
const char* const kPercentNote = "Percentages must be numbers from 0 to 100.";
const char* const kBaseNote = "Bases must be numbers above 0.";

// The note of the first typed input that breaks its rule; empty when every
// typed one serves (a blank input is not typed yet and gets none).
std::string TypedInputNote(std::span<const std::string> inputs, std::initializer_list<InputRule> rules)
{
    for (const InputRule& rule : rules)
        if (!numeric::Trim(inputs[rule.input]).empty() && !rule.valid(Read(inputs[rule.input])))
            return rule.note;
    return {};
}

// ---- Formatting ----

// A value that cannot be shown ends its block like a fault: empty outputs.
void RequireFinite(double value)
{
    if (!std::isfinite(value))
        throw numeric::FloatingPointError(numeric::kInvalidOperationMessage);
}

// printf rounding; a rounded zero is shown without its sign.
std::string Fixed(double value, int decimals)
{
    RequireFinite(value);
    return numeric::FormatFixed(value, decimals);
}

double Scale(int decimals)
{
    return std::pow(10.0, decimals);
}

// Rounded up (away from the centre for thresholds above p1, so that a value
// typed at the printed figure is still significant).
double RoundedUp(double value, int decimals)
{
    return std::ceil(value * Scale(decimals)) / Scale(decimals);
}
double RoundedDown(double value, int decimals)
{
    return std::floor(value * Scale(decimals)) / Scale(decimals);
}

std::string Up(double value, int decimals)
{
    RequireFinite(value);
    return Fixed(RoundedUp(value, decimals), decimals);
}

// A base: whole, or with up to two decimals.
std::string Base(double value)
{
    RequireFinite(value);
    return numeric::FormatWholeOrDecimal(value, 2);
}

// The four levels of a z in the order shown: two- and one-tailed
// significance, two- and one-tailed confidence, after z itself.
void WriteZAndLevels(std::vector<std::string>& texts, std::size_t first, double z)
{
    const double oneTail = NormalCdf(-std::fabs(z));
    const double twoTail = 2 * oneTail;
    texts[first] = Fixed(z, 3);
    texts[first + 1] = Fixed(twoTail, 3);
    texts[first + 2] = Fixed(oneTail, 3);
    texts[first + 3] = Fixed(1 - twoTail, 3);
    texts[first + 4] = Fixed(1 - oneTail, 3);
}

// ---- Blocks ----

// A group of a page's outputs computed together: its texts (relative to
// the group's first output) and the page's note when the group sets it.
struct Block {
    std::vector<std::string> texts;
    std::string note;
};

// Runs one group in a floating-point scope of its own; a fault (or a value
// that cannot be shown) leaves the group's outputs and note empty, and
// nothing else of the page.
template <typename Compute>
void RunBlock(PageResult& result, std::size_t first, std::size_t count, Compute compute)
{
    Block block;
    block.texts.assign(count, {});
    const numeric::ComputationFaults faults = numeric::RunChecked([&] {
        compute(block);
        numeric::CheckFloatingPoint();
    });
    if (faults.Failed())
        return;
    for (std::size_t i = 0; i < count; ++i)
        result.texts[first + i] = std::move(block.texts[i]);
    if (!block.note.empty())
        result.note = std::move(block.note);
}

PageResult EmptyResult(std::size_t outputs)
{
    return {std::vector<std::string>(outputs), {}};
}

void CheckInputCount(std::span<const std::string> inputs, std::size_t expected)
{
    if (inputs.size() != expected)
        throw std::invalid_argument("differences page given the wrong number of inputs");
}

// ---- Difference needed ----

// The gaps on either side of p at which the unpooled two-sample z reaches
// Z (A = Z^2), with effective bases n1e, n2e; each side exists only within
// 0-1.
struct Thresholds {
    double up = 0, down = 0;
    bool hasUp = false, hasDown = false;
};

Thresholds ThresholdsAround(double p, double n1e, double n2e, double A)
{
    const double a = 1 + A / n2e;
    const double b = A * (1 - 2 * p) / n2e;
    const double c = A * p * (1 - p) * (1 / n1e + 1 / n2e);
    const double r = std::sqrt(b * b + 4 * a * c);
    // The smaller root without the cancellation of -|b| + r.
    const double smaller = (std::fabs(b) + r) == 0 ? 0 : 2 * c / (std::fabs(b) + r);
    Thresholds t;
    if (b >= 0) {
        t.up = (b + r) / (2 * a);
        t.down = smaller;
    } else {
        t.up = smaller;
        t.down = (-b + r) / (2 * a);
    }
    numeric::CheckFloatingPoint();
    t.hasUp = t.up > 0 && p + t.up <= 1;
    t.hasDown = t.down > 0 && p - t.down >= 0;
    return t;
}

const char* const kNoneAbove = "none up to 100 %";
const char* const kNoneBelow = "none down to 0 %";
const char* const kNoneEither = "none up to 100 % and none down to 0 %";

// The sample sizes n1 (and n2 = k n1 from the unrounded n1) that detect a
// gap `gap` whose variance per unit of n1 is `spread`.
void WriteNeededSizes(Block& block, std::size_t first, double A, double deff, double spread, double gap, double k)
{
    const double n1 = A * deff * spread / (gap * gap);
    const double n2 = k * n1;
    numeric::CheckFloatingPoint();
    block.texts[first] = Up(n1, 0);
    block.texts[first + 1] = Up(n2, 0);
}

// p2 at the thresholds, as printed: rounded away from p1 (so that a value
// typed at the figure is still significant) and kept within 0-100 %.
std::string PercentAtOrAbove(double pct, const Thresholds& t)
{
    return Fixed(std::min(RoundedUp(pct + 100 * t.up, 2), 100.0), 2);
}
std::string PercentAtOrBelow(double pct, const Thresholds& t)
{
    return Fixed(std::max(RoundedDown(pct - 100 * t.down, 2), 0.0), 2);
}

// The percentages half of Difference Needed: inputs p1 %, n1, n2, target
// p2 %, ratio (the page's 1-5), outputs 0-5.
void NeedForPercentages(PageResult& result, std::span<const std::string> inputs, double deff, double A)
{
    const std::optional<double> pct1 = Read(inputs[1]), n1 = Read(inputs[2]), n2 = Read(inputs[3]);
    const std::optional<double> targetP2 = Read(inputs[4]), ratio = ReadEmptyAsOne(inputs[5]);

    if (IsPercent(pct1) && IsPositive(n1) && IsPositive(n2))
        RunBlock(result, 0, 4, [&](Block& block) {
            const double p = *pct1 * 0.01;
            const Thresholds t = ThresholdsAround(p, *n1 / deff, *n2 / deff, A);
            if (t.hasUp) {
                block.texts[0] = PercentAtOrAbove(*pct1, t);
                block.texts[1] = Up(100 * t.up, 2);
            }
            if (t.hasDown) {
                block.texts[2] = PercentAtOrBelow(*pct1, t);
                block.texts[3] = Up(100 * t.down, 2);
            }
            if (!t.hasUp)
                block.note = t.hasDown ? kNoneAbove : kNoneEither;
            else if (!t.hasDown)
                block.note = kNoneBelow;
        });

    if (IsPercent(pct1) && IsPercent(targetP2) && *targetP2 != *pct1 && IsPositive(ratio))
        RunBlock(result, 4, 2, [&](Block& block) {
            const double p1 = *pct1 * 0.01, p2 = *targetP2 * 0.01, k = *ratio;
            const double spread = p1 * (1 - p1) + p2 * (1 - p2) / k;
            if (spread > 0)
                WriteNeededSizes(block, 0, A, deff, spread, p2 - p1, k);
        });
}

// The means half: inputs s1, n1, s2, n2, target difference, ratio (the
// page's 6-11), outputs 6-8.
void NeedForMeans(PageResult& result, std::span<const std::string> inputs, double deff, double Z)
{
    const std::optional<double> s1 = Read(inputs[6]), n1 = Read(inputs[7]);
    const std::optional<double> s2 = Read(inputs[8]), n2 = Read(inputs[9]);
    const std::optional<double> delta = Read(inputs[10]), ratio = ReadEmptyAsOne(inputs[11]);
    const double A = Z * Z;

    if (IsNonNegative(s1) && IsPositive(n1) && IsNonNegative(s2) && IsPositive(n2))
        RunBlock(result, 6, 1, [&](Block& block) {
            const double D = Z * std::sqrt(deff * (*s1 * *s1 / *n1 + *s2 * *s2 / *n2));
            numeric::CheckFloatingPoint();
            if (D > 0)
                block.texts[0] = Up(D, 3);
        });

    if (IsNonNegative(s1) && IsNonNegative(s2) && delta && *delta != 0 && IsPositive(ratio))
        RunBlock(result, 7, 2, [&](Block& block) {
            const double k = *ratio;
            const double spread = *s1 * *s1 + *s2 * *s2 / k;
            if (spread > 0)
                WriteNeededSizes(block, 0, A, deff, spread, *delta, k);
        });
}

}  // namespace

PageResult ComputeDifferenceNeeded(std::span<const std::string> inputs, const Choices& choices)
{
    CheckInputCount(inputs, kDifferenceNeeded.inputs);
    PageResult result = EmptyResult(kDifferenceNeeded.outputs);
    const std::optional<double> deff = ReadEmptyAsOne(inputs[0]);
    if (!IsPositive(deff)) {
        result.note = kDeffNote;
        return result;
    }
    const double Z = CriticalZ(choices.level, choices.tails) + PowerZ(choices.powerPercent);
    if (!std::isfinite(Z))
        return result;
    NeedForPercentages(result, inputs, *deff, Z * Z);
    NeedForMeans(result, inputs, *deff, Z);
    return result;
}

namespace {

const char* const kSubgroupLarger = "The subgroup cannot be larger than the total.";
const char* const kSubgroupEqual = "The subgroup equals the total.";
const char* const kRestOutside = "These percentages imply a rest outside 0-100 %.";
const char* const kInconsistentSDs = "These standard deviations are inconsistent.";

// The notes for a subgroup base that leaves no rest; empty when n < N.
const char* SubgroupBaseNote(double n, double N)
{
    if (n > N)
        return kSubgroupLarger;
    if (n == N)
        return kSubgroupEqual;
    return nullptr;
}

}  // namespace

PageResult ComputeSubgroupPercentages(std::span<const std::string> inputs, const Choices& choices)
{
    CheckInputCount(inputs, kSubgroupPercentages.inputs);
    PageResult result = EmptyResult(kSubgroupPercentages.outputs);
    const std::optional<double> pctSub = Read(inputs[0]), pctTot = Read(inputs[1]);
    const std::optional<double> nSub = Read(inputs[2]), nTot = Read(inputs[3]);
    if (!IsPercent(pctSub) || !IsPercent(pctTot) || !IsPositive(nSub) || !IsPositive(nTot)) {
        result.note = TypedInputNote(inputs, {{0, IsPercent, kPercentNote},
                                              {1, IsPercent, kPercentNote},
                                              {2, IsPositive, kBaseNote},
                                              {3, IsPositive, kBaseNote}});
        return result;
    }
    if (const char* note = SubgroupBaseNote(*nSub, *nTot)) {
        result.note = note;
        return result;
    }
    const double zL = CriticalZ(choices.level);
    RunBlock(result, 0, kSubgroupPercentages.outputs, [&](Block& block) {
        const double p = *pctSub * 0.01, P = *pctTot * 0.01, n = *nSub, N = *nTot;
        const double nr = N - n;
        double pr = (N * P - n * p) / nr;
        numeric::CheckFloatingPoint();
        // Percentages rounded as typed may put the rest a hair outside.
        constexpr double kSlack = 1e-12;
        if (pr < 0 && pr >= -kSlack)
            pr = 0;
        if (pr > 1 && pr <= 1 + kSlack)
            pr = 1;
        if (pr < 0 || pr > 1) {
            block.note = kRestOutside;
            return;
        }
        block.texts[0] = Fixed(100 * pr, 2);
        block.texts[1] = Base(nr);
        const double se = std::sqrt(p * (1 - p) / n + pr * (1 - pr) / nr);
        numeric::CheckFloatingPoint();
        if (se == 0)
            return;
        const double z = (p - pr) / se;
        // The gap to the total is (n_r / N) times the gap to the rest.
        const double margin = zL * se * nr / N;
        numeric::CheckFloatingPoint();
        block.texts[2] = Fixed(100 * (p - P), 2);
        block.texts[3] = Fixed(100 * margin, 2);
        WriteZAndLevels(block.texts, 4, z);
    });
    return result;
}

PageResult ComputeSubgroupMeans(std::span<const std::string> inputs, const Choices& choices)
{
    CheckInputCount(inputs, kSubgroupMeans.inputs);
    PageResult result = EmptyResult(kSubgroupMeans.outputs);
    const std::optional<double> mSub = Read(inputs[0]), mTot = Read(inputs[1]);
    const std::optional<double> sSub = Read(inputs[2]), sTot = Read(inputs[3]);
    const std::optional<double> nSub = Read(inputs[4]), nTot = Read(inputs[5]);
    if (!mSub || !mTot || !IsNonNegative(sSub) || !IsNonNegative(sTot) || !IsPositive(nSub) || !IsPositive(nTot)) {
        const char* const sdNote = "Standard deviations must be numbers of 0 or more.";
        result.note = TypedInputNote(inputs, {{0, IsNumber, "Means must be numbers."},
                                              {1, IsNumber, "Means must be numbers."},
                                              {2, IsNonNegative, sdNote},
                                              {3, IsNonNegative, sdNote},
                                              {4, IsPositive, kBaseNote},
                                              {5, IsPositive, kBaseNote}});
        return result;
    }
    if (const char* note = SubgroupBaseNote(*nSub, *nTot)) {
        result.note = note;
        return result;
    }
    const double zL = CriticalZ(choices.level);
    RunBlock(result, 0, kSubgroupMeans.outputs, [&](Block& block) {
        const double m = *mSub, M = *mTot, s = *sSub, S = *sTot, n = *nSub, N = *nTot;
        const double nr = N - n;
        const double mr = (N * M - n * m) / nr;
        numeric::CheckFloatingPoint();
        if (nr <= 1) {
            block.texts[0] = Fixed(mr, 3);
            block.texts[2] = Base(nr);
            return;
        }
        // The rest's sum of squares from the total's, less the subgroup's
        // and the part the gap between the means accounts for; not from
        // sums of squared values, which would cancel.
        const double gap = m - M;
        const double squares = (N - 1) * S * S - (n - 1) * s * s - (n * N / nr) * gap * gap;
        const double vr = squares / (nr - 1);
        numeric::CheckFloatingPoint();
        if (vr < 0) {
            block.note = kInconsistentSDs;
            return;
        }
        block.texts[0] = Fixed(mr, 3);
        block.texts[1] = Fixed(std::sqrt(vr), 3);
        block.texts[2] = Base(nr);
        const double se = std::sqrt(s * s / n + vr / nr);
        numeric::CheckFloatingPoint();
        if (se == 0)
            return;
        const double z = (m - mr) / se;
        const double margin = zL * se * nr / N;
        numeric::CheckFloatingPoint();
        block.texts[3] = Fixed(gap, 3);
        block.texts[4] = Fixed(margin, 3);
        WriteZAndLevels(block.texts, 5, z);
    });
    return result;
}

namespace {

const char* const kSumAbove100 = "In one sample the two percentages cannot add up to more than 100 %.";
const char* const kOverlapTooLarge = "The overlap cannot be larger than either sample.";
const char* const kCorrelationRange = "The correlation must lie between -1 and 1.";

}  // namespace

PageResult ComputeMarginOfDifference(std::span<const std::string> inputs, const Choices& choices)
{
    CheckInputCount(inputs, kMarginOfDifference.inputs);
    PageResult result = EmptyResult(kMarginOfDifference.outputs);
    const std::optional<double> pct1 = Read(inputs[0]), n1 = Read(inputs[1]);
    const std::optional<double> pct2 = Read(inputs[2]), n2 = Read(inputs[3]);
    const std::optional<double> m = Read(inputs[4]), r = Read(inputs[5]);
    const int samples = choices.samples;
    // The second base, overlap and correlation count only where the
    // design of the samples has them.
    if (!IsPercent(pct1) || !IsPercent(pct2) || !IsPositive(n1) || (samples != kSameSample && !IsPositive(n2))) {
        result.note = TypedInputNote(inputs, {{0, IsPercent, kPercentNote},
                                              {1, IsPositive, kBaseNote},
                                              {2, IsPercent, kPercentNote},
                                              {3, samples == kSameSample ? Unused : IsPositive, kBaseNote}});
        return result;
    }
    if (samples == kSameSample && *pct1 + *pct2 > 100) {
        result.note = kSumAbove100;
        return result;
    }
    if (samples == kOverlapping) {
        if (!m || !r || *m < 0) {
            result.note = TypedInputNote(inputs, {{4, IsNonNegative, "The overlap must be a number of 0 or more."},
                                                  {5, IsNumber, kCorrelationRange}});
            return result;
        }
        if (*m > std::min(*n1, *n2)) {
            result.note = kOverlapTooLarge;
            return result;
        }
        if (*r < -1 || *r > 1) {
            result.note = kCorrelationRange;
            return result;
        }
    }
    const double zL = CriticalZ(choices.level);
    RunBlock(result, 0, kMarginOfDifference.outputs, [&](Block& block) {
        const double p1 = *pct1 * 0.01, p2 = *pct2 * 0.01;
        double V = 0;
        if (samples == kSameSample) {
            V = (p1 + p2 - (p1 - p2) * (p1 - p2)) / *n1;
        } else {
            V = p1 * (1 - p1) / *n1 + p2 * (1 - p2) / *n2;
            if (samples == kOverlapping)
                V -= 2 * *m * *r * std::sqrt(p1 * (1 - p1) * p2 * (1 - p2)) / (*n1 * *n2);
        }
        numeric::CheckFloatingPoint();
        if (!(V > 0))
            return;
        const double se = std::sqrt(V);
        const double d = p1 - p2;
        const double margin = zL * se;
        const double z = d / se;
        numeric::CheckFloatingPoint();
        block.texts[0] = Fixed(100 * d, 2);
        block.texts[1] = Fixed(100 * margin, 2);
        block.texts[2] = Fixed(100 * (d - margin), 2);
        block.texts[3] = Fixed(100 * (d + margin), 2);
        WriteZAndLevels(block.texts, 4, z);
    });
    return result;
}

namespace {

const char* const kSmallBase = "Effective base under 30.";
const char* const kWaldPoor = "Wald not recommended (npq under 5).";
const char* const kWide = "Interval wider than 20 points.";

// The proportion from the percentage, or else from the count: the window
// keeps only one of them; should both come, the percentage counts. None
// when the one that counts is unreadable or out of range.
std::optional<double> ReadProportion(std::span<const std::string> inputs, double n)
{
    if (!numeric::Trim(inputs[0]).empty()) {
        const std::optional<double> pct = Read(inputs[0]);
        if (!IsPercent(pct))
            return std::nullopt;
        return *pct * 0.01;
    }
    const std::optional<double> x = Read(inputs[1]);
    if (!x || *x < 0 || *x > n)
        return std::nullopt;
    return *x / n;
}

// The reliability flags of an interval, separated by spaces.
std::string ReliabilityFlags(double ne, double pq, double exactWidth)
{
    std::string flags;
    auto flag = [&flags](const char* text) {
        if (!flags.empty())
            flags += ' ';
        flags += text;
    };
    if (ne < 30)
        flag(kSmallBase);
    if (ne * pq < 5)
        flag(kWaldPoor);
    if (exactWidth > 0.20)
        flag(kWide);
    return flags;
}

// The three intervals of p with the sample size n and the design effect.
// z is the level's critical value, alpha its two tails.
void WriteIntervals(Block& block, double p, double n, double deff, double z, double alpha)
{
    const double ne = n / deff;
    const double xe = p * ne;
    const double pq = p * (1 - p);
    numeric::CheckFloatingPoint();

    const numeric::WilsonInterval<double> wilson = numeric::Wilson(p, ne, z);
    const double wilsonLo = p == 0 ? 0 : wilson.centre - wilson.half;
    const double wilsonHi = p == 1 ? 1 : wilson.centre + wilson.half;

    // Clopper-Pearson: the beta quantiles of the exact binomial
    // interval, with the effective count allowed to be fractional.
    const double cpLo = p == 0 ? 0 : numeric::InverseBeta(xe, ne - xe + 1, alpha / 2);
    const double cpHi = p == 1 ? 1 : numeric::InverseBeta(xe + 1, ne - xe, 1 - alpha / 2);

    const double waldHalf = z * std::sqrt(pq / ne);
    numeric::CheckFloatingPoint();

    block.texts[0] = Fixed(100 * p, 2);
    block.texts[1] = Fixed(ne, 1);
    block.texts[2] = Fixed(100 * wilsonLo, 2);
    block.texts[3] = Fixed(100 * wilsonHi, 2);
    block.texts[4] = Fixed(100 * cpLo, 2);
    block.texts[5] = Fixed(100 * cpHi, 2);
    block.texts[6] = Fixed(100 * (p - waldHalf), 2);
    block.texts[7] = Fixed(100 * (p + waldHalf), 2);
    block.note = ReliabilityFlags(ne, pq, cpHi - cpLo);
}

}  // namespace

PageResult ComputeIntervalOfPercentage(std::span<const std::string> inputs, const Choices& choices)
{
    CheckInputCount(inputs, kIntervalOfPercentage.inputs);
    PageResult result = EmptyResult(kIntervalOfPercentage.outputs);
    const std::optional<double> n = Read(inputs[2]), deff = ReadEmptyAsOne(inputs[3]);
    if (!n || *n < 1 || !IsPositive(deff)) {
        result.note = TypedInputNote(
            inputs, {{2, IsAtLeastOne, "The sample size must be a number of 1 or more."}, {3, IsPositive, kDeffNote}});
        return result;
    }
    const std::optional<double> p = ReadProportion(inputs, *n);
    if (!p) {
        if (!numeric::Trim(inputs[0]).empty())
            result.note = "The percentage must be a number from 0 to 100.";
        else if (!numeric::Trim(inputs[1]).empty())
            result.note = "The count must be a number from 0 to the sample size.";
        return result;
    }
    const double z = CriticalZ(choices.level);
    const double alpha = numeric::Alpha(choices.level);
    RunBlock(result, 0, kIntervalOfPercentage.outputs,
             [&](Block& block) { WriteIntervals(block, *p, *n, *deff, z, alpha); });
    return result;
}

// The lines under the two-independent-samples tests: 95 %, two-tailed,
// just significant, no design effect.
std::string NeedLineForPercentages(const std::string& p1, const std::string& n1, const std::string& n2)
{
    const std::optional<double> pct = Read(p1), base1 = Read(n1), base2 = Read(n2);
    if (!IsPercent(pct) || !IsPositive(base1) || !IsPositive(base2))
        return {};
    const double Z = CriticalZ(ConfidenceLevel::k95);
    std::string line;
    numeric::RunChecked([&] {
        const Thresholds t = ThresholdsAround(*pct * 0.01, *base1, *base2, Z * Z);
        const std::string head = "Significant at 95 % (two-tailed) if p2 ";
        std::string above, below;
        if (t.hasUp)
            above = PercentAtOrAbove(*pct, t);
        if (t.hasDown)
            below = PercentAtOrBelow(*pct, t);
        if (t.hasUp && t.hasDown)
            line = head + "\u2265 " + above + " % or \u2264 " + below + " %";
        else if (t.hasUp)
            line = head + "\u2265 " + above + " %";
        else if (t.hasDown)
            line = head + "\u2264 " + below + " %";
        else
            line = "Not significant at 95 % (two-tailed) for any p2";
    });
    return line;
}

std::string NeedLineForMeans(const std::string& s1, const std::string& n1, const std::string& s2, const std::string& n2)
{
    const std::optional<double> sd1 = Read(s1), base1 = Read(n1), sd2 = Read(s2), base2 = Read(n2);
    if (!IsNonNegative(sd1) || !IsNonNegative(sd2) || !IsPositive(base1) || !IsPositive(base2))
        return {};
    if (*sd1 == 0 && *sd2 == 0)
        return {};
    std::string line;
    numeric::RunChecked([&] {
        const double D = CriticalZ(ConfidenceLevel::k95) * std::sqrt(*sd1 * *sd1 / *base1 + *sd2 * *sd2 / *base2);
        numeric::CheckFloatingPoint();
        if (D > 0)
            line = "Significant at 95 % (two-tailed) if the difference is at least " + Up(D, 3);
    });
    return line;
}

}  // namespace differences
