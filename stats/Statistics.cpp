#include "stats/Statistics.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <functional>
#include <span>

namespace stats {
namespace {

using Extended = long double;

using numeric::StoredChecked;

std::string Fix(double x, int precision)
{
    return numeric::Format("%.*lf", precision, x);
}

// The sums of the deviations from the mean over the values: of their
// squares (from the extended deviation) and of their third and fourth
// powers (from the deviation rounded to a double). Each partial sum is
// rounded to a double; faults are left in the status flags.
struct DeviationSums {
    double squares = 0, cubes = 0, fourths = 0;
};

template <bool kSquares, bool kHigherPowers>
void AddDeviations(const double* a, std::size_t n, double mean, DeviationSums& sums)
{
    for (std::size_t i = 0; i < n; ++i) {
        const Extended e = static_cast<Extended>(a[i]) - mean;
        if constexpr (kSquares)
            sums.squares = static_cast<double>(sums.squares + e * e);
        if constexpr (kHigherPowers) {
            const double d = static_cast<double>(e);
            const Extended dd = static_cast<Extended>(d) * d;
            sums.cubes = static_cast<double>(sums.cubes + dd * d);
            sums.fourths = static_cast<double>(sums.fourths + dd * dd);
        }
    }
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

double MidpointChecked(double x, double y)
{
    return StoredChecked((static_cast<Extended>(x) + y) * 0.5L);
}

}  // namespace

double MeanOfSum(double sum, std::size_t n)
{
    return StoredChecked(sum / static_cast<Extended>(n));
}

double MedianOfSorted(std::span<const double> a)
{
    const std::size_t n = a.size();
    return n % 2 == 1 ? a[n / 2] : MidpointChecked(a[n / 2], a[n / 2 - 1]);
}

Quartiles QuartilesOfSorted(std::span<const double> a)
{
    const std::size_t n = a.size();
    if ((n - 1) % 4 == 0)
        return {a[(n - 1) / 4], a[3 * ((n - 1) / 4)]};
    // For two or three values the usual pair would start before a[0];
    // mirroring the third quartile's rule, the first two values are
    // averaged instead.
    const std::size_t k = n / 4 == 0 ? 1 : n / 4;
    const double first = MidpointChecked(a[k - 1], a[k]);
    const std::size_t j = static_cast<std::size_t>(static_cast<double>(static_cast<Extended>(n) * 0.75L));
    return {first, MidpointChecked(a[j - 1], a[j])};
}

namespace {

// The sum runs in list order. A value too long for a double reads as
// infinite without a fault of its own; the sum reports it. Returns the mean.
double WriteSumAndMean(std::size_t n, const std::function<double()>& listOrderSum, int precision, char decimalSeparator,
                       StatisticsTexts& out)
{
    const double sum = listOrderSum();
    if (std::isinf(sum))
        throw numeric::FloatingPointError(numeric::kOverflowMessage);
    out.sum = numeric::FormatGeneral(sum, decimalSeparator);

    const double mean = MeanOfSum(sum, n);
    out.mean = Fix(mean, precision);
    numeric::TrimTrailingZeros(out.mean);
    return mean;
}

void WriteMedian(std::span<const double> a, StatisticsTexts& out)
{
    const double median = MedianOfSorted(a);
    // A whole median prints with "%.0lf", so a -0 keeps its sign.
    out.median
        = numeric::IsWholeNumber(median) ? numeric::Format("%.0lf", median) : numeric::FormatWholeOrDecimal(median, 6);
}

void WriteQuartiles(std::span<const double> a, StatisticsTexts& out)
{
    const Quartiles q = QuartilesOfSorted(a);
    out.firstQuartile = numeric::FormatWholeOrDecimal(q.first, 6);
    out.thirdQuartile = numeric::FormatWholeOrDecimal(q.third, 6);
}

// The mode and the number of distinct values, from the runs of equal
// values. A mode needs one run strictly longer than every other run.
void WriteModeAndDistinctValues(std::span<const double> a, int precision, StatisticsTexts& out)
{
    const std::size_t n = a.size();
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
    out.mode = tied < best ? numeric::FormatWholeOrDecimal(mode, precision) : "None";
    out.numberOfValues = numeric::Format("%ld", static_cast<long>(distinct));
}

// The three sums over the sorted values in one pass. Should it raise a
// fault (or be skipped, for a single value) they are left at zero and
// false is returned: the steps then take them again one loop at a time, so
// that the fault ends the steps where a loop of its own would.
bool SumDeviationsInOnePass(std::span<const double> a, double mean, DeviationSums& sums)
{
    if (a.size() <= 1)
        return false;
    AddDeviations<true, true>(a.data(), a.size(), mean, sums);
    if (std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) == 0)
        return true;
    std::feclearexcept(FE_ALL_EXCEPT);
    sums = {};
    return false;
}

// Returns the standard deviation; 0 (shown as "None") for a single value.
double WriteStandardDeviation(std::span<const double> a, double mean, bool summed, DeviationSums& sums, int precision,
                              StatisticsTexts& out)
{
    const std::size_t n = a.size();
    if (n <= 1) {
        out.standardDeviation = "None";
        out.standardError = "None";
        return 0;
    }
    // One check after each loop: the flags are sticky and overflow is
    // checked before an invalid operation, as a check per step would.
    if (!summed) {
        AddDeviations<true, false>(a.data(), n, mean, sums);
        numeric::CheckFloatingPoint();
    }
    const Extended N = static_cast<Extended>(n);
    const double variance = StoredChecked(sums.squares / (N - 1));
    const double sd = StoredChecked(std::sqrt(static_cast<Extended>(variance)));
    const double se = StoredChecked(sd / std::sqrt(N));
    out.standardDeviation = Fix(sd, precision);
    out.standardError = Fix(se, precision);
    return sd;
}

void WriteSkewnessAndKurtosis(std::span<const double> a, double mean, double sd, bool summed, DeviationSums& sums,
                              int precision, StatisticsTexts& out)
{
    const std::size_t n = a.size();
    if (!summed) {
        AddDeviations<false, true>(a.data(), n, mean, sums);
        numeric::CheckFloatingPoint();
    }
    const Extended N = static_cast<Extended>(n);
    const double m3 = sums.cubes, m4 = sums.fourths;
    double skewness = 0;
    if (n >= 3 && sd != 0) {
        const Extended s = sd;
        skewness = StoredChecked(m3 / (s * s * s));
        skewness = StoredChecked(N / ((N - 1) * (N - 2)) * skewness);
    }
    double kurtosis = 0;
    if (n >= 4 && sd != 0) {
        const Extended s = sd;
        kurtosis = StoredChecked(m4 / (s * s * s * s));
        kurtosis = StoredChecked(((N + 1) * N) / ((N - 1) * (N - 2) * (N - 3)) * kurtosis);
        kurtosis = StoredChecked(kurtosis - ((N - 1) * (N - 1) * 3) / ((N - 2) * (N - 3)));
    }
    out.skewness = Fix(skewness, precision);
    out.kurtosis = Fix(kurtosis, precision);
}

// The standard errors of skewness and kurtosis depend on the count alone.
void WriteStandardErrorsOfShape(std::size_t n, int precision, StatisticsTexts& out)
{
    const Extended N = static_cast<Extended>(n);
    double ses = 0;
    bool sesOk = true;
    const double dSes = StoredChecked((N - 2) * (N + 1) * (N + 3));
    if (dSes != 0) {
        double q = StoredChecked((6 * N * (N - 1)) / dSes);
        sesOk = RootGuard(q);
        ses = StoredChecked(std::sqrt(static_cast<Extended>(q)));
    }
    out.skewnessStdErr = sesOk ? Fix(ses, precision) : "internal error";

    double sek = 0;
    bool sekOk = true;
    const double dSek = StoredChecked((N - 3) * (N + 5));
    if (dSek != 0) {
        const Extended s = ses;
        double q = StoredChecked(((N * N - 1) * 4 * (s * s)) / dSek);
        sekOk = RootGuard(q);
        sek = StoredChecked(std::sqrt(static_cast<Extended>(q)));
    }
    out.kurtosisStdErr = sekOk ? Fix(sek, precision) : "internal error";
}

// The steps in order; a fault at a stored quantity throws and so leaves
// the later texts empty.
void ComputeSteps(std::size_t n, const std::function<double()>& listOrderSum, const double* sorted,
                  std::string_view minimumText, std::string_view maximumText, int precision, char decimalSeparator,
                  StatisticsTexts& out)
{
    out.numberOfItems = numeric::Format("%ld", static_cast<long>(n));
    if (n == 0)
        return;
    const std::span<const double> a(sorted, n);
    const double mean = WriteSumAndMean(n, listOrderSum, precision, decimalSeparator, out);
    WriteMedian(a, out);
    out.minimum = minimumText;
    out.maximum = maximumText;
    WriteQuartiles(a, out);
    WriteModeAndDistinctValues(a, precision, out);

    DeviationSums sums;
    const bool summed = SumDeviationsInOnePass(a, mean, sums);
    const double sd = WriteStandardDeviation(a, mean, summed, sums, precision, out);
    WriteSkewnessAndKurtosis(a, mean, sd, summed, sums, precision, out);
    WriteStandardErrorsOfShape(n, precision, out);
}

}  // namespace

numeric::ComputationFaults ComputeStatisticsFromSortedValues(std::size_t n, const std::function<double()>& listOrderSum,
                                                             const double* sorted, std::string_view minimumText,
                                                             std::string_view maximumText, int precision,
                                                             char decimalSeparator, StatisticsTexts& out)
{
    return numeric::RunChecked(
        [&] { ComputeSteps(n, listOrderSum, sorted, minimumText, maximumText, precision, decimalSeparator, out); });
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
