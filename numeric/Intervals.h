// Survey maths shared by the instruments: the standard normal and
// chi-square distributions (Boost.Math, with the caller's floating-point
// flags kept and its errors as NaN) and the Wilson interval of a proportion.
#pragma once

#include <cmath>
#include <vector>

namespace numeric {

// The standard normal distribution. A routine's own flags are put back (see
// CallKeepingFlags); an impossible argument or result gives NaN (or an
// infinity), never an exception.
double NormalCdf(double x);
double NormalQuantile(double probability);
// The z with the given upper tail, without the cancellation of 1 - tail.
double NormalUpperQuantile(double tail);

// The two-sided P of each z, 2 Phi(-|z|), at double precision and in one
// call (a crosstab row of 26 columns makes 325 tests); NaN where Boost
// gives none.
std::vector<double> TwoSidedNormalP(const std::vector<double>& z);

// The upper tail P(X > x) of the chi-square distribution with df degrees of
// freedom; NaN for an impossible argument (df <= 0, x < 0, NaN) or when
// Boost gives no finite value.
double ChiSquareUpper(double df, double x);

// The inverse of the regularised incomplete beta function; NaN when there
// is none, and for parameters beyond kLargestBetaParameter.
double InverseBeta(double a, double b, double probability);
// Beyond this, counts are no longer whole in a double, and Boost's
// iteration can take minutes for some parameters near the double range.
inline constexpr double kLargestBetaParameter = 1e15;

// Wilson (1927): the score test's interval of a proportion p from n trials
// at the critical z, inverted, as centre - half .. centre + half. The
// intermediates are formed in the caller's arithmetic type.
template <typename Real>
struct WilsonInterval {
    Real centre;
    Real half;
};

template <typename Real>
WilsonInterval<Real> Wilson(Real p, Real n, Real z)
{
    const Real zz = z * z;
    const Real shrink = 1 + zz / n;
    return {(p + zz / (2 * n)) / shrink, z / shrink * std::sqrt(p * (1 - p) / n + zz / (4 * n * n))};
}

}  // namespace numeric
