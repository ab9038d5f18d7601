#include "samplesize/SampleSize.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"

#include <boost/math/distributions/negative_binomial.hpp>

#include <cmath>
#include <cstdint>
#include <optional>

namespace samplesize {

const char* ZScoreText(numeric::ConfidenceLevel level)
{
    switch (level) {
    case numeric::ConfidenceLevel::k80: return "1.2816";
    case numeric::ConfidenceLevel::k90: return "1.645";
    case numeric::ConfidenceLevel::k95: return "1.96";
    case numeric::ConfidenceLevel::k99: return "2.5758";
    }
    return "1.96";
}

namespace {

// Products and quotients are formed in long double; each named value is
// then rounded to double (and checked after).
using numeric::Stored;

// The prefix conversion of a percentage, as a fraction.
double ReadFraction(std::string_view text)
{
    return Stored(static_cast<long double>(numeric::PrefixToDouble(text)) * 0.01L);
}

double ReadPopulation(std::string_view text)
{
    const std::string_view trimmed = numeric::Trim(text);
    return numeric::PrefixToDouble(trimmed.empty() ? kDefaultPopulation : trimmed);
}

// The whole number shown for the sample size; one beyond the 32-bit range
// (only with huge populations and tiny margins) is printed in full.
std::string FormatWhole(long double whole)
{
    if (whole >= INT32_MIN && whole <= INT32_MAX)
        return numeric::Format("%ld", static_cast<long>(whole));
    return numeric::Format("%.0Lf", whole);
}

// Runs a page's computation in a floating-point scope of its own.
template <typename Compute>
Result Checked(Compute compute)
{
    Result result;
    result.faults = numeric::RunChecked([&] { result.text = compute(); });
    if (result.faults.Failed())
        result.text.clear();
    return result;
}

// The design effect: 1 when empty or blank, nothing when it does not read
// or is not above zero.
std::optional<double> ReadDeff(std::string_view text)
{
    if (numeric::Trim(text).empty())
        return 1.0;
    const auto deff = numeric::ReadEditNumber(text);
    if (!deff || !(*deff > 0))
        return std::nullopt;
    return *deff;
}

std::string SampleSizeNeeded(std::string_view confidenceInterval, std::string_view population,
                             std::string_view percentage, std::string_view zScore, std::string_view deffText)
{
    const auto deff = ReadDeff(deffText);
    if (!deff)
        return {};
    if (numeric::Trim(confidenceInterval).empty())
        return {};
    const double d = ReadFraction(confidenceInterval);
    const double N = ReadPopulation(population);
    if (numeric::Trim(percentage).empty())
        return {};
    const double p = ReadFraction(percentage);
    const double z = numeric::PrefixToDouble(zScore);
    if (d == 0 || !(N >= 1) || !(p >= 0 && p <= 1))
        return {};

    // Sample size for an unlimited population.
    double s = Stored(static_cast<long double>(z) * z * p * (1.0L - p));
    s = Stored(s / (static_cast<long double>(d) * d));
    numeric::CheckFloatingPoint();
    if (*deff != 1.0) {
        s = Stored(static_cast<long double>(s) * *deff);
        numeric::CheckFloatingPoint();
    }

    // Finite population correction: m = s / (1 + (s - 1) / N).
    const double c = Stored((1.0L / N) * (s - 1.0L) + 1.0L);
    numeric::CheckFloatingPoint();
    if (c == 0)
        return {};
    const double m = Stored(static_cast<long double>(s) / c);
    numeric::CheckFloatingPoint();

    // Not a ceiling: a whole m shows as m + 1.
    return FormatWhole(std::trunc(static_cast<long double>(m) + 1.0L));
}

std::string ResultingConfidenceInterval(std::string_view sampleSize, std::string_view population,
                                        std::string_view percentage, std::string_view zScore, std::string_view deffText)
{
    const auto deff = ReadDeff(deffText);
    if (!deff)
        return {};
    if (numeric::Trim(sampleSize).empty())
        return {};
    const double n = numeric::PrefixToDouble(sampleSize);
    const double N = ReadPopulation(population);
    if (numeric::Trim(percentage).empty())
        return {};
    const double p = ReadFraction(percentage);
    const double z = numeric::PrefixToDouble(zScore);
    if (!(n > 0 && N > 1 && n <= N))
        return {};

    // A percentage outside 0..100 makes this argument negative: the square
    // root reports its domain error and the result goes on as NaN. Nothing
    // below compares that NaN, so no invalid-operation flag is raised.
    const double e = numeric::CheckedSqrt(*deff == 1.0 ? Stored((1.0L - p) * p / n)
                                                       : Stored(static_cast<long double>(*deff) * (1.0L - p) * p / n));
    numeric::CheckFloatingPoint();
    const double f
        = numeric::CheckedSqrt(Stored((static_cast<long double>(N) - n) / (static_cast<long double>(N) - 1.0L)));
    numeric::CheckFloatingPoint();
    const double d = Stored(static_cast<long double>(z) * e * f);
    numeric::CheckFloatingPoint();

    // + 0.0 shows a percentage of "-0" as 0.00 rather than -0.00.
    const double percent = Stored(static_cast<long double>(d) * 100.0L) + 0.0;
    numeric::CheckFloatingPoint();
    // An input too long for a double reads as infinite without a fault of
    // its own; the margin it gives is the overflow.
    if (std::isinf(percent))
        throw numeric::FloatingPointError(numeric::kOverflowMessage);
    return numeric::Format("%.2f", percent);
}

}  // namespace

Result ComputeSampleSizeNeeded(std::string_view confidenceInterval, std::string_view population,
                               std::string_view percentage, std::string_view zScore, std::string_view deff)
{
    return Checked([&] { return SampleSizeNeeded(confidenceInterval, population, percentage, zScore, deff); });
}

Result ComputeResultingConfidenceInterval(std::string_view sampleSize, std::string_view population,
                                          std::string_view percentage, std::string_view zScore, std::string_view deff)
{
    return Checked([&] { return ResultingConfidenceInterval(sampleSize, population, percentage, zScore, deff); });
}

namespace {

// A percentage of the fieldwork group as a fraction: readable, above 0 and
// at most 100; an empty field is `empty` when given.
std::optional<double> ReadYield(std::string_view text, std::optional<double> empty = std::nullopt)
{
    if (numeric::Trim(text).empty())
        return empty;
    const auto value = numeric::ReadEditNumber(text);
    if (!value || !(*value > 0 && *value <= 100))
        return std::nullopt;
    return *value;
}

void Fieldwork(std::string_view sampleSize, std::string_view incidence, std::string_view responseRate,
               std::string_view otherYield, FieldworkResult& out)
{
    const auto c = numeric::ReadEditNumber(sampleSize);
    const auto I = ReadYield(incidence), R = ReadYield(responseRate), Y = ReadYield(otherYield, 100.0);
    if (!c || !(*c >= 1) || !I || !R || !Y)
        return;
    const double yield = Stored(static_cast<long double>(*I) * *R * *Y);
    numeric::CheckFloatingPoint();
    const double q = Stored(static_cast<long double>(*c) * 1e6L / yield);
    numeric::CheckFloatingPoint();
    if (q > 1e15)
        return;
    // A quotient a rounding away from a whole number is that number.
    const double nearest = std::nearbyint(q);
    const double needed = std::fabs(q - nearest) <= 1e-9 * q ? nearest : std::ceil(q);
    out.contactsNeeded = numeric::Format("%.0f", needed);

    const double y = Stored(static_cast<long double>(yield) / 1e6L);
    numeric::CheckFloatingPoint();
    if (y == 1) {
        out.contacts95 = numeric::Format("%.0f", *c);
        return;
    }
    // The library's own flags stay its own; its errors leave the field empty.
    using namespace boost::math::policies;
    using Policy = policy<discrete_quantile<integer_round_up>>;
    const std::optional<double> failures = numeric::CallKeepingFlags([&] {
        return boost::math::quantile(boost::math::negative_binomial_distribution<double, Policy>(*c, y), 0.95);
    });
    if (!failures)
        return;
    const double contacts = Stored(static_cast<long double>(*c) + *failures);
    numeric::CheckFloatingPoint();
    out.contacts95 = numeric::Format("%.0f", contacts);
}

}  // namespace

FieldworkResult ComputeFieldwork(std::string_view sampleSize, std::string_view incidence, std::string_view responseRate,
                                 std::string_view otherYield)
{
    FieldworkResult result;
    result.faults = numeric::RunChecked([&] { Fieldwork(sampleSize, incidence, responseRate, otherYield, result); });
    if (result.faults.Failed()) {
        result.contactsNeeded.clear();
        result.contacts95.clear();
    }
    return result;
}

}  // namespace samplesize
