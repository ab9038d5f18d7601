#include "numeric/Intervals.h"

#include "numeric/FloatingPoint.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/beta.hpp>

#include <limits>

namespace numeric {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Boost reports an impossible argument or result as NaN (or infinity)
// instead of throwing. The one declaration of it: every Boost call of the
// instruments goes through this file.
using namespace boost::math::policies;
using QuietPolicy = policy<domain_error<ignore_error>, pole_error<ignore_error>, overflow_error<ignore_error>,
                           underflow_error<ignore_error>, denorm_error<ignore_error>, evaluation_error<ignore_error>,
                           rounding_error<ignore_error>, indeterminate_result_error<ignore_error>>;
// The same at double precision: the default promotion to long double costs
// several times as much for no digit a page shows.
using DoublePolicy = normalise<QuietPolicy, promote_double<false>>::type;
using Normal = boost::math::normal_distribution<double, QuietPolicy>;

template <typename Call>
double Quiet(Call call)
{
    return CallKeepingFlags(call).value_or(kNaN);
}

}  // namespace

double NormalCdf(double x)
{
    return Quiet([x] { return boost::math::cdf(Normal(), x); });
}

double NormalQuantile(double probability)
{
    return Quiet([probability] { return boost::math::quantile(Normal(), probability); });
}

double NormalUpperQuantile(double tail)
{
    return Quiet([tail] { return boost::math::quantile(boost::math::complement(Normal(), tail)); });
}

std::vector<double> TwoSidedNormalP(const std::vector<double>& z)
{
    using DoubleNormal = boost::math::normal_distribution<double, DoublePolicy>;
    std::vector<double> p(z.size(), kNaN);
    CallKeepingFlags([&z, &p] {
        for (std::size_t k = 0; k < z.size(); ++k)
            p[k] = 2 * boost::math::cdf(DoubleNormal(), -std::fabs(z[k]));
        return 0.0;
    });
    for (double& q : p)
        if (!(q >= 0 && q <= 1))
            q = kNaN;
    return p;
}

double ChiSquareUpper(double df, double x)
{
    if (!(df > 0 && x >= 0))
        return kNaN;
    const double p = Quiet([df, x] {
        return boost::math::cdf(
            boost::math::complement(boost::math::chi_squared_distribution<double, QuietPolicy>(df), x));
    });
    return std::isfinite(p) ? p : kNaN;
}

double InverseBeta(double a, double b, double probability)
{
    if (!(a <= kLargestBetaParameter && b <= kLargestBetaParameter))
        return std::numeric_limits<double>::quiet_NaN();
    return Quiet([=] { return boost::math::ibeta_inv(a, b, probability, QuietPolicy()); });
}

}  // namespace numeric
