#include "stats/Statistics.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cfenv>
#include <cstdint>
#include <functional>

namespace stats {
namespace {

using Extended = long double;

// Rounds an extended intermediate to the stored double and checks it.
double Store(Extended x)
{
    const double stored = static_cast<double>(x);
    numeric::CheckFloatingPoint();
    return stored;
}

// True when x is a whole number within the signed 32-bit range.
bool IsWhole(double x)
{
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return false;
    return static_cast<double>(static_cast<std::int32_t>(x)) == x;
}

std::string Fix(double x, int precision)
{
    return numeric::Format("%.*lf", precision, x);
}

std::string FixTrim(double x, int precision)
{
    std::string text = Fix(x, precision);
    numeric::TrimTrailingZeros(text);
    return text;
}

std::string SixTrim(double x)
{
    std::string text = numeric::Format("%lf", x);
    numeric::TrimTrailingZeros(text);
    return text;
}

std::string WholeOr(double x, std::string (*other)(double, int), int precision)
{
    if (IsWhole(x))
        return numeric::Format("%ld", static_cast<long>(static_cast<std::int32_t>(x)));
    return other(x, precision);
}

std::string WholeOrSixTrim(double x)
{
    return WholeOr(x, [](double v, int) { return SixTrim(v); }, 0);
}

// Negative zero and tiny negative rounding residues are rooted as positive;
// anything clearly negative (or not a number) fails the guard.
bool RootGuard(double& q)
{
    if (q == 0) {
        q = 0.0;
        return true;
    }
    if (q < 0 && q > -0.001) {
        q = -q;
        return true;
    }
    if (q > 0)
        return true;
    q = 0.001;
    return false;
}

}  // namespace

void SortValues(std::vector<double>& values, bool ascending)
{
    if (ascending)
        std::sort(values.begin(), values.end(), ValueBefore);
    else
        std::sort(values.begin(), values.end(), [](double x, double y) { return ValueBefore(y, x); });
}

double AddInListOrder(double start, const double* values, std::size_t count)
{
    // The flags are sticky and an overflowed sum stays non-finite, so one
    // check after the loop reports what a check per step would.
    double sum = start;
    for (std::size_t i = 0; i < count; ++i) {
        const double v = values[i];
        if (v == v)
            sum = static_cast<double>(static_cast<Extended>(sum) + v);
    }
    return sum;
}

numeric::ComputationFaults ComputeStatisticsFromEntries(const std::vector<DataEntry>& entries, int precision,
                                                        char decimalSeparator, StatisticsTexts& out)
{
    const std::size_t n = entries.size();
    std::vector<double> a;
    a.reserve(n);
    for (const DataEntry& e : entries)
        a.push_back(e.value);
    const auto sum = [&a] {
        const double s = AddInListOrder(0, a.data(), a.size());
        numeric::CheckFloatingPoint();
        return s;
    };
    if (n == 0)
        return ComputeStatisticsFromSortedValues(0, sum, nullptr, {}, {}, precision, decimalSeparator, out);
    // The first line holding an extreme value gives its text, as typed.
    const DataEntry* minimum = &entries.front();
    const DataEntry* maximum = &entries.front();
    for (std::size_t i = 1; i < n; ++i) {
        const DataEntry& e = entries[i];
        if (e.value < minimum->value)
            minimum = &e;
        if (e.value > maximum->value)
            maximum = &e;
    }
    std::vector<double> sorted = a;
    SortValues(sorted, true);
    return ComputeStatisticsFromSortedValues(n, sum, sorted.data(), minimum->text, maximum->text, precision,
                                             decimalSeparator, out);
}

namespace {

// The steps in order; a fault at a stored quantity throws and so leaves
// the later texts empty.
void ComputeSteps(std::size_t n, const std::function<double()>& listOrderSum, const double* a,
                  std::string_view minimumText, std::string_view maximumText, int precision,
                  char decimalSeparator, StatisticsTexts& out)
{
    out.numberOfItems = numeric::Format("%ld", static_cast<long>(n));
    if (n == 0)
        return;
    const Extended N = static_cast<Extended>(n);

    // The sum runs in list order. A value too long for a double reads as
    // infinite without a fault of its own; the sum reports it.
    const double sum = listOrderSum();
    if (std::isinf(sum))
        throw numeric::FloatingPointError(numeric::kOverflowMessage);
    out.sum = numeric::FormatGeneral(sum, decimalSeparator);

    const double mean = Store(sum / N);
    out.mean = FixTrim(mean, precision);

    const double median = n % 2 == 1 ? a[n / 2]
                                     : Store((static_cast<Extended>(a[n / 2]) + a[n / 2 - 1]) * 0.5L);
    out.median = IsWhole(median) ? numeric::Format("%.0lf", median) : SixTrim(median);

    out.minimum = minimumText;
    out.maximum = maximumText;

    double q1 = 0, q3 = 0;
    if ((n - 1) % 4 == 0) {
        q1 = a[(n - 1) / 4];
        q3 = a[3 * ((n - 1) / 4)];
    } else {
        // For two or three values the usual pair would start before a[0];
        // mirroring the third quartile's rule, the first two values are
        // averaged instead.
        const std::size_t k = n / 4 == 0 ? 1 : n / 4;
        q1 = Store((static_cast<Extended>(a[k - 1]) + a[k]) * 0.5L);
        const std::size_t j = static_cast<std::size_t>(static_cast<double>(N * 0.75L));
        q3 = Store((static_cast<Extended>(a[j - 1]) + a[j]) * 0.5L);
    }
    out.firstQuartile = WholeOrSixTrim(q1);
    out.thirdQuartile = WholeOrSixTrim(q3);

    // A mode needs one run strictly longer than every other run.
    std::size_t best = 0, tied = 0, run = 1, distinct = 0;
    double mode = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 1 < n && a[i] == a[i + 1]) {
            ++run;
            continue;
        }
        ++distinct;
        if (run > best && run > tied) {
            mode = a[i];
            best = run;
        } else if (run == best) {
            tied = best;
        }
        run = 1;
    }
    out.mode = tied < best ? WholeOr(mode, FixTrim, precision) : "None";
    out.numberOfValues = numeric::Format("%ld", static_cast<long>(distinct));

    // The three sums over the sorted values in one pass. Should it raise a
    // fault they are taken again one loop at a time, so that the fault ends
    // the steps where a loop of its own would.
    double ss = 0, m3 = 0, m4 = 0;
    bool summed = false;
    if (n > 1) {
        for (std::size_t i = 0; i < n; ++i) {
            const Extended e = static_cast<Extended>(a[i]) - mean;
            ss = static_cast<double>(ss + e * e);
            const double d = static_cast<double>(e);
            const Extended dd = static_cast<Extended>(d) * d;
            m3 = static_cast<double>(m3 + dd * d);
            m4 = static_cast<double>(m4 + dd * dd);
        }
        summed = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) == 0;
        if (!summed) {
            std::feclearexcept(FE_ALL_EXCEPT);
            ss = m3 = m4 = 0;
        }
    }

    double sd = 0;
    if (n <= 1) {
        out.standardDeviation = "None";
        out.standardError = "None";
    } else {
        // One check after each loop: the flags are sticky and overflow is
        // checked before an invalid operation, as a check per step would.
        if (!summed) {
            for (std::size_t i = 0; i < n; ++i) {
                const Extended d = static_cast<Extended>(a[i]) - mean;
                ss = static_cast<double>(ss + d * d);
            }
            numeric::CheckFloatingPoint();
        }
        const double variance = Store(ss / (N - 1));
        sd = Store(std::sqrt(static_cast<Extended>(variance)));
        const double se = Store(sd / std::sqrt(N));
        out.standardDeviation = Fix(sd, precision);
        out.standardError = Fix(se, precision);
    }

    if (!summed) {
        for (std::size_t i = 0; i < n; ++i) {
            const double d = static_cast<double>(static_cast<Extended>(a[i]) - mean);
            const Extended dd = static_cast<Extended>(d) * d;
            m3 = static_cast<double>(m3 + dd * d);
            m4 = static_cast<double>(m4 + dd * dd);
        }
        numeric::CheckFloatingPoint();
    }
    double skewness = 0;
    if (n >= 3 && sd != 0) {
        const Extended s = sd;
        skewness = Store(m3 / (s * s * s));
        skewness = Store(N / ((N - 1) * (N - 2)) * skewness);
    }
    double kurtosis = 0;
    if (n >= 4 && sd != 0) {
        const Extended s = sd;
        kurtosis = Store(m4 / (s * s * s * s));
        kurtosis = Store(((N + 1) * N) / ((N - 1) * (N - 2) * (N - 3)) * kurtosis);
        kurtosis = Store(kurtosis - ((N - 1) * (N - 1) * 3) / ((N - 2) * (N - 3)));
    }
    out.skewness = Fix(skewness, precision);
    out.kurtosis = Fix(kurtosis, precision);

    double ses = 0;
    bool sesOk = true;
    const double dSes = Store((N - 2) * (N + 1) * (N + 3));
    if (dSes != 0) {
        double q = Store((6 * N * (N - 1)) / dSes);
        sesOk = RootGuard(q);
        ses = Store(std::sqrt(static_cast<Extended>(q)));
    }
    out.skewnessStdErr = sesOk ? Fix(ses, precision) : "internal error";

    double sek = 0;
    bool sekOk = true;
    const double dSek = Store((N - 3) * (N + 5));
    if (dSek != 0) {
        const Extended s = ses;
        double q = Store(((N * N - 1) * 4 * (s * s)) / dSek);
        sekOk = RootGuard(q);
        sek = Store(std::sqrt(static_cast<Extended>(q)));
    }
    out.kurtosisStdErr = sekOk ? Fix(sek, precision) : "internal error";
}

}  // namespace

numeric::ComputationFaults ComputeStatisticsFromSortedValues(std::size_t n, const std::function<double()>& listOrderSum,
                                                             const double* sorted, std::string_view minimumText,
                                                             std::string_view maximumText, int precision,
                                                             char decimalSeparator, StatisticsTexts& out)
{
    return numeric::RunChecked([&] {
        ComputeSteps(n, listOrderSum, sorted, minimumText, maximumText, precision, decimalSeparator, out);
    });
}

std::string BuildStatisticsReport(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string report;
    for (const auto& [caption, text] : rows) {
        report += caption;
        report += '\t';
        report += text;
        report += '\n';
    }
    return report;
}

}  // namespace stats
