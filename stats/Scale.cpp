/*
 * Turns the indexed values and the typed inputs into the texts of a rating scale's results. Mean
 * and deviation come first, then the shares of the top and bottom boxes, their net, and the net's
 * change against another wave. Each stage needs what the one before it found, so a stage that
 * cannot go on returns and leaves the later texts unwritten, with a note where the input is at
 * fault. Figures are worked out in extended precision and pass through StoredChecked when stored
 * as doubles.
 */
#include "stats/Scale.h"

#include "numeric/Intervals.h"
#include "numeric/Numeric.h"
#include "stats/DataListIndex.h"

#include <algorithm>
#include <cmath>

namespace stats {
namespace {

using Extended = long double;
using numeric::StoredChecked;

std::string Percent(double fraction)
{
    return numeric::FormatFixed(StoredChecked(static_cast<Extended>(fraction) * 100.0L), 2);
}

// The number of values in the box, each value counted once.
std::size_t CountIn(const DataListIndex& index, std::vector<BoxItem> items)
{
    // Sorted by their low ends, overlapping items follow one another and merge into one run, so no
    // value is counted twice: 1-3, 2-5 and 7 are counted as 1-5 and 7.
    std::sort(items.begin(), items.end(), [](const BoxItem& a, const BoxItem& b) { return a.low < b.low; });
    std::size_t count = 0;
    for (std::size_t i = 0; i < items.size();) {
        BoxItem run = items[i];
        std::size_t j = i + 1;
        while (j < items.size() && items[j].low <= run.high) {
            run.high = std::max(run.high, items[j].high);
            ++j;
        }
        count += index.CountBetween(run.low, run.high);
        i = j;
    }
    return count;
}

bool Overlap(const std::vector<BoxItem>& a, const std::vector<BoxItem>& b)
{
    // Ends belong to their ranges, so 1-3 and 3-5 overlap at 3. A blank box has no items and
    // overlaps nothing.
    for (const BoxItem& x : a)
        for (const BoxItem& y : b)
            if (std::max(x.low, y.low) <= std::min(x.high, y.high))
                return true;
    return false;
}

bool WholeZeroToTen(const DataListIndex& index)
{
    // If the counts at the eleven whole numbers add up to the total, no other value exists; a
    // single 6.5 would leave the sum one short.
    std::size_t whole = 0;
    for (int v = 0; v <= 10; ++v)
        whole += index.CountBetween(v, v);
    return whole == index.Count();
}

std::optional<double> ReadPercent(std::string_view text)
{
    const auto value = numeric::ReadEditNumber(text);
    // Written as a negated range test so that a NaN is refused as well. A typed 45 comes back as
    // the share 0.45.
    if (!value || !(*value >= 0 && *value <= 100))
        return std::nullopt;
    return StoredChecked(static_cast<Extended>(*value) * 0.01L);
}

// The two-sided critical z of the level; none where the quantile fails.
std::optional<double> LevelZ(numeric::ConfidenceLevel level)
{
    if (const double critical = numeric::CriticalZ(level); !std::isnan(critical))
        return critical;
    return std::nullopt;
}

void WriteMeanAndDeviation(const DataListIndex& index, std::optional<double> z, ScaleTexts& out)
{
    const std::size_t count = index.Count();
    const Extended n = static_cast<Extended>(count);
    const DataListIndex::Moments moments = index.ValueMoments();
    numeric::CheckFloatingPoint();
    out.mean = numeric::FormatFixed(moments.mean, 3);
    // The variance divides by n - 1, so a single value gets a mean but no deviation. For 2, 4 and
    // 6 the squared deviations sum to 8, the variance is 4 and the deviation 2.
    if (count >= 2) {
        const double variance = StoredChecked(moments.squaredDeviations / (n - 1));
        const double sd = StoredChecked(std::sqrt(static_cast<Extended>(variance)));
        out.standardDeviation = numeric::FormatFixed(sd, 3);
        if (z)
            out.meanMargin = numeric::FormatFixed(StoredChecked(*z * sd / std::sqrt(n)), 3);
    }
}

// The shares of the values in the top and bottom boxes (0 for a blank box).
struct BoxShares {
    bool hasTop = false, hasBottom = false;
    double top = 0, bottom = 0;
};

// None, with the note that says why, when the boxes cannot be used.
std::optional<BoxShares> ReadBoxShares(const DataListIndex& index, const ScaleInputs& in, ScaleTexts& out)
{
    const auto top = ParseBox(in.top);
    const auto bottom = ParseBox(in.bottom);
    if (!top || !bottom) {
        out.note = kUnreadableBoxNote;
        return std::nullopt;
    }
    // The net's variance formula needs boxes that share no value, so overlapping ones stop here.
    if (Overlap(*top, *bottom)) {
        out.note = kOverlappingBoxesNote;
        return std::nullopt;
    }
    const Extended n = static_cast<Extended>(index.Count());
    BoxShares shares;
    shares.hasTop = !top->empty();
    shares.hasBottom = !bottom->empty();
    // The flag keeps a blank box apart from a box that was typed but matches no value; both have
    // share 0, but the blank one gets no percentage.
    shares.top = shares.hasTop ? StoredChecked(CountIn(index, *top) / n) : 0;
    shares.bottom = shares.hasBottom ? StoredChecked(CountIn(index, *bottom) / n) : 0;
    return shares;
}

// The box percentages, the top box's with its Wilson interval.
void WriteBoxShares(const BoxShares& shares, Extended n, std::optional<double> z, ScaleTexts& out)
{
    const double t = shares.top;
    if (shares.hasTop) {
        out.topPercent = Percent(t);
        if (z) {
            const numeric::WilsonInterval<Extended> wilson = numeric::Wilson<Extended>(t, n, *z);
            const double centre = StoredChecked(wilson.centre);
            const double half = StoredChecked(wilson.half);
            // At a share of 0 the Wilson centre equals its half width, and at 1 the two add up to
            // 1. Setting these bounds outright keeps rounding from moving them past the ends.
            out.topLow = Percent(t == 0 ? 0.0 : StoredChecked(static_cast<Extended>(centre) - half));
            out.topHigh = Percent(t == 1 ? 1.0 : StoredChecked(static_cast<Extended>(centre) + half));
        }
    }
    if (shares.hasBottom)
        out.bottomPercent = Percent(shares.bottom);
}

// The net (top - bottom) and the variance of its estimate.
struct Net {
    double net = 0, variance = 0;
};

Net WriteNet(const BoxShares& shares, Extended n, std::optional<double> z, bool nps, ScaleTexts& out)
{
    const double t = shares.top, b = shares.bottom;
    const double net = StoredChecked(static_cast<Extended>(t) - b);
    // Score a top value +1, a bottom one -1 and the rest 0: the mean is the net and the mean
    // square is t + b. With shares 0.6 and 0.2 and n = 100, the net is 0.4, the variance (0.8 -
    // 0.16) / 100 = 0.0064 and the standard error 0.08.
    const double netVariance = StoredChecked((static_cast<Extended>(t) + b - static_cast<Extended>(net) * net) / n);
    const double netSE = StoredChecked(std::sqrt(static_cast<Extended>(std::max(netVariance, 0.0))));
    out.net = Percent(net);
    if (z)
        out.netMargin = Percent(StoredChecked(*z * static_cast<Extended>(netSE)));
    if (nps) {
        out.nps = out.net;
        out.npsMargin = out.netMargin;
    }
    return {net, netVariance};
}

// The change of the net against the other wave, when that wave is typed.
void WriteChangeAgainstWave(const ScaleInputs& in, const Net& net, std::optional<double> z, ScaleTexts& out)
{
    const auto waveTop = ReadPercent(in.waveTop);
    const auto waveBottom = ReadPercent(in.waveBottom);
    const auto waveBase = numeric::ReadEditNumber(in.waveBase);
    // All three fields are needed. The base is tested as not above 0, which also turns away a NaN.
    if (!waveTop || !waveBottom || !waveBase || !(*waveBase > 0)) {
        // Blank fields are not typed yet; a typed one that cannot serve says so.
        if ((!waveTop && !numeric::Trim(in.waveTop).empty()) || (!waveBottom && !numeric::Trim(in.waveBottom).empty()))
            out.note = kWavePercentNote;
        else if (!numeric::Trim(in.waveBase).empty() && !(waveBase && *waveBase > 0))
            out.note = kWaveBaseNote;
        return;
    }
    // Two separate boxes of one wave cannot hold more than all its values, so 60 and 50 percent
    // are refused.
    if (static_cast<Extended>(*waveTop) + *waveBottom > 1.0L) {
        out.note = kWaveOver100Note;
        return;
    }
    const double waveNet = StoredChecked(static_cast<Extended>(*waveTop) - *waveBottom);
    const double waveVariance = StoredChecked(
        (static_cast<Extended>(*waveTop) + *waveBottom - static_cast<Extended>(waveNet) * waveNet) / *waveBase);
    // The waves count as independent samples, so their variances add. A net of 0.4 with variance
    // 0.0064 against a wave of 50 and 20 percent on base 100 (net 0.3, variance 0.0061) gives an
    // error of about 0.112, a change of 0.1 and a z of about 0.894.
    const double se = StoredChecked(std::sqrt(static_cast<Extended>(net.variance) + std::max(waveVariance, 0.0)));
    // Without any spread in either wave, the z below would divide by zero.
    if (!(se > 0))
        return;
    const double change = StoredChecked(static_cast<Extended>(net.net) - waveNet);
    const double waveZ = StoredChecked(static_cast<Extended>(change) / se);
    out.change = Percent(change);
    if (z)
        out.changeMargin = Percent(StoredChecked(*z * static_cast<Extended>(se)));
    out.waveZ = numeric::FormatFixed(waveZ, 3);
    // Taking the lower tail at minus the absolute z gives the same result for a rise and a fall;
    // doubling it makes the test two-sided, so a z of 1.96 gives about 0.050.
    const double tail = numeric::NormalCdf(-std::fabs(waveZ));
    if (!std::isnan(tail))
        out.waveSignificance = numeric::FormatFixed(StoredChecked(2.0L * tail), 3);
}

void Scale(const DataListIndex& index, const ScaleInputs& in, ScaleTexts& out)
{
    const std::size_t count = index.Count();
    if (count == 0)
        return;
    // Tested before any figure is written, so values that do not fit leave the note by itself.
    if (in.nps && !WholeZeroToTen(index)) {
        out.note = kNpsValuesNote;
        return;
    }
    const std::optional<double> z = LevelZ(in.level);
    const Extended n = static_cast<Extended>(count);
    out.n = numeric::Format("%ld", static_cast<long>(count));
    WriteMeanAndDeviation(index, z, out);

    const std::optional<BoxShares> shares = ReadBoxShares(index, in, out);
    if (!shares)
        return;
    WriteBoxShares(*shares, n, z, out);
    // A net needs both boxes; with one blank, the percentages already written stand alone.
    if (!shares->hasTop || !shares->hasBottom)
        return;
    const Net net = WriteNet(*shares, n, z, in.nps, out);
    WriteChangeAgainstWave(in, net, z, out);
}

}  // namespace

// A blank text gives an empty list, while an unreadable one gives no list at all; callers must
// keep the two apart.
std::optional<std::vector<BoxItem>> ParseBox(std::string_view text)
{
    std::vector<BoxItem> items;
    const std::string_view all = numeric::Trim(text);
    if (all.empty())
        return items;
    const auto number = [](std::string_view t) -> std::optional<double> {
        t = numeric::Trim(t);
        if (!numeric::IsNumericText(t))
            return std::nullopt;
        return numeric::PrefixToDouble(t);
    };
    std::size_t from = 0;
    while (true) {
        const std::size_t comma = all.find(',', from);
        const std::string_view item
            = numeric::Trim(all.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        // An empty item, as in "1,,2" or after a final comma, makes the whole box unreadable.
        if (item.empty())
            return std::nullopt;
        // The search starts at the second character so that a leading minus stays a sign: "-2--1"
        // splits at the second dash into -2 and -1.
        const std::size_t dash = item.find('-', 1);
        if (dash == std::string_view::npos) {
            const auto v = number(item);
            if (!v)
                return std::nullopt;
            items.push_back({*v, *v});
        } else {
            const auto a = number(item.substr(0, dash));
            const auto b = number(item.substr(dash + 1));
            // A range typed backwards, such as 5-3, is refused rather than swapped, so low <= high
            // holds for the ranges returned.
            if (!a || !b || !(*a <= *b))
                return std::nullopt;
            items.push_back({*a, *b});
        }
        if (comma == std::string_view::npos)
            break;
        from = comma + 1;
    }
    return items;
}

ScaleResult ComputeScale(const DataListIndex& index, const ScaleInputs& inputs)
{
    return numeric::RunCheckedTexts<ScaleTexts>([&](ScaleTexts& out) { Scale(index, inputs, out); });
}

}  // namespace stats
