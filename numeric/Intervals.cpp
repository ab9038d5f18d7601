#include "numeric/Intervals.h"

#include "numeric/FloatingPoint.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/policies/policy.hpp>
#include <boost/math/special_functions/beta.hpp>

#include <limits>

namespace numeric {
namespace {

// Boost reports an impossible argument or result as NaN (or infinity)
// instead of throwing.
using namespace boost::math::policies;
using QuietPolicy = policy<domain_error<ignore_error>, pole_error<ignore_error>, overflow_error<ignore_error>,
                           underflow_error<ignore_error>, denorm_error<ignore_error>, evaluation_error<ignore_error>,
                           rounding_error<ignore_error>, indeterminate_result_error<ignore_error>>;
using Normal = boost::math::normal_distribution<double, QuietPolicy>;

template <typename Call>
double Quiet(Call call)
{
    return CallKeepingFlags(call).value_or(std::numeric_limits<double>::quiet_NaN());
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

double InverseBeta(double a, double b, double probability)
{
    if (!(a <= kLargestBetaParameter && b <= kLargestBetaParameter))
        return std::numeric_limits<double>::quiet_NaN();
    return Quiet([=] { return boost::math::ibeta_inv(a, b, probability, QuietPolicy()); });
}

}  // namespace numeric
