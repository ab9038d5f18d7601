/*
 * Keeps parsed values, groups of equal texts, their order, the sorted values and the segment sums
 * in step with a list of lines, and answers statistics, frequency and sorting requests from them.
 * All changes go through ReplaceLines, which takes the old lines out, reads the new ones, splices
 * the per-line arrays and then brings the derived structures up to date, in that order. value_ and
 * group_ run parallel, one element per line, and count_ is the number of lines that have a group.
 * Small updates adjust the group order entry by entry, while larger ones rebuild it and tell the
 * caller so through RowChanges.
 */
#include "stats/DataListIndex.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"
#include "stats/Frequency.h"
#include "stats/Sorting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace stats {
namespace {

// Updates touching more lines than this are applied in bulk.
constexpr std::size_t kSmallUpdate = 64;
// Stands for lines without a value. It equals nothing, itself included, so searches of value_ with
// == pass over such lines.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The value of a valid data line's trimmed text, exactly as the prefix
// conversion gives it; the common plain decimal takes the fast road (a
// text longer than any double's digits goes straight to the conversion,
// which knows an overflow without reading them all).
double ValueOf(std::string_view t)
{
    constexpr std::size_t kFastRoad = 1024;
    std::string_view digits = t;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    // std::from_chars takes no leading plus, hence the cut above, but the numeric test still sees
    // t with its sign, so "+-5" is not judged as "-5". The result counts only when the whole text
    // was read without error; an exponent, which the fixed format leaves unread, or a value out of
    // range goes to PrefixToDouble.
    if (!digits.empty() && digits.size() <= kFastRoad && digits.front() != '+' && numeric::IsNumericText(t)) {
        double v = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::fixed);
        if (r.ec == std::errc() && r.ptr == digits.data() + digits.size())
            return v;
    }
    return numeric::PrefixToDouble(t);
}

}  // namespace

DataListIndex::DataListIndex(std::string marker) : marker_(std::move(marker))
{
}

DataListIndex::RowChanges DataListIndex::ReplaceLines(std::size_t first, std::size_t removed,
                                                      const std::vector<std::string>& added)
{
    return ReplaceLines(first, removed, added.size(), [&added](std::size_t k) { return std::string_view(added[k]); });
}

DataListIndex::RowChanges DataListIndex::ReplaceLines(std::size_t first, std::size_t removed, std::size_t count,
                                                      const LineSource& line)
{
    // A range reaching past the end is cut: with 10 lines, first 8 and removed 5 leave removed at
    // 2, and a first beyond the end appends.
    removed = std::min(removed, LineCount() - std::min(first, LineCount()));
    first = std::min(first, LineCount());
    const bool small = removed + count <= kSmallUpdate;
    const bool whole = first == 0 && removed == LineCount();

    LineUpdate update;
    // The groups whose counts a small update changes: their chunks' counts
    // are summed again (a large one sums every chunk).
    std::vector<std::uint32_t> touched;
    // The old groups are copied now because the splice overwrites or erases these elements of
    // group_.
    if (small)
        touched.assign(group_.begin() + static_cast<std::ptrdiff_t>(first),
                       group_.begin() + static_cast<std::ptrdiff_t>(first + removed));
    TakeOutLines(first, removed, whole, update);
    ReadNewLines(count, line, update);
    // This has to precede the splice, which may move update.groups away when the whole list is
    // replaced.
    if (small)
        touched.insert(touched.end(), update.groups.begin(), update.groups.end());
    SpliceListOrder(first, removed, whole, update);
    // Runs after the splice, so value_.size() is already the new line count.
    sums_.MarkChanged(first, removed, count, value_.size());
    // TakeOutLines collects no old values when everything goes, so the sorted values are emptied
    // here and Update only has new ones to add.
    if (whole)
        sorted_.Clear();
    sorted_.Update(update.oldValues, update.newValues);
    RowChanges changes = UpdateGroupOrder(update.emptied, update.born, small);
    if (changes.reset) {
        order_.RecountAll(groups_);
    } else {
        // Lines without a value put kNone into touched, and groups that just lost their last line
        // are no longer in the order; both are passed over.
        for (std::uint32_t g : touched)
            if (g != kNone && groups_.InOrder(g))
                order_.RecountChunkOf(groups_, g);
    }
    order_.Invalidate();
    if (!small)
        TrimCapacities();
    return changes;
}

void DataListIndex::TakeOutLines(std::size_t first, std::size_t removed, bool whole, LineUpdate& update)
{
    for (std::size_t i = first; i < first + removed; ++i) {
        const std::uint32_t g = group_[i];
        if (g == kNone)
            continue;
        if (!whole)
            update.oldValues.push_back(value_[i]);
        --count_;
        // An emptied group is only noted, not freed, because a new line with the same text may
        // take it up again in ReadNewLines.
        if (groups_.RemoveLine(g) == 0)
            update.emptied.push_back(g);
    }
}

void DataListIndex::ReadNewLines(std::size_t count, const LineSource& line, LineUpdate& update)
{
    update.values.resize(count);
    update.groups.resize(count);
    update.newValues.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view t = numeric::Trim(line(k));
        // An empty marker recognises no marked lines; then only blank lines go without a value.
        if (t.empty() || (!marker_.empty() && t.front() == marker_.front())) {
            update.values[k] = kNaN;
            update.groups[k] = kNone;
            continue;
        }
        const double v = ValueOf(t);
        const std::uint32_t hash = groups_.HashOf(t);
        // One hash serves both the search and the adding. Of two new lines "7" without an existing
        // group, the first makes the group and enters it in born, and the second finds it, so born
        // names each new group once.
        std::uint32_t g = groups_.Find(t, hash);
        if (g == kNone) {
            g = groups_.Add(t, hash);
            update.born.push_back(g);
        }
        groups_.AddLine(g);
        ++count_;
        update.values[k] = v;
        update.groups[k] = g;
        update.newValues.push_back(v);
    }
}

void DataListIndex::SpliceListOrder(std::size_t first, std::size_t removed, bool whole, LineUpdate& update)
{
    const std::vector<double>& values = update.values;
    const std::vector<std::uint32_t>& groups = update.groups;
    // As many lines in as out, the usual case of an edited line, overwrites in place and shifts
    // nothing behind it.
    if (removed == values.size()) {
        std::copy(values.begin(), values.end(), value_.begin() + static_cast<std::ptrdiff_t>(first));
        std::copy(groups.begin(), groups.end(), group_.begin() + static_cast<std::ptrdiff_t>(first));
    } else if (whole) {
        value_ = std::move(update.values);
        group_ = std::move(update.groups);
    } else {
        const auto at = static_cast<std::ptrdiff_t>(first);
        const auto end = static_cast<std::ptrdiff_t>(first + removed);
        value_.erase(value_.begin() + at, value_.begin() + end);
        value_.insert(value_.begin() + at, values.begin(), values.end());
        group_.erase(group_.begin() + at, group_.begin() + end);
        group_.insert(group_.begin() + at, groups.begin(), groups.end());
    }
}

// Groups left with no line go; new groups take their places in order.
DataListIndex::RowChanges DataListIndex::UpdateGroupOrder(const std::vector<std::uint32_t>& emptied,
                                                          const std::vector<std::uint32_t>& born, bool small)
{
    std::vector<std::uint32_t> dead;
    // The count is asked again since new lines may have refilled the group. Replacing the only "5"
    // by "5" takes its count from 1 to 0 and back to 1: the group is neither dead nor born, and
    // its row stays.
    for (std::uint32_t g : emptied)
        if (groups_.Count(g) == 0 && groups_.InOrder(g))
            dead.push_back(g);
    std::sort(dead.begin(), dead.end());
    dead.erase(std::unique(dead.begin(), dead.end()), dead.end());
    order_.Invalidate();
    RowChanges changes;
    if (small && dead.size() + born.size() <= kSmallUpdate) {
        // Ranks to remove are taken before anything is erased, so they refer to the old rows: of
        // A, B, C, D, losing B and D gives 1 and 3, not 1 and 2. The inserted ranks are taken
        // after all insertions and refer to the new rows.
        for (std::uint32_t g : dead)
            changes.removed.push_back(order_.RankOf(groups_, g));
        std::sort(changes.removed.begin(), changes.removed.end());
        // Erase works from the group's id and groups_, so the group is freed only once it has left
        // the order.
        for (std::uint32_t g : dead) {
            order_.Erase(groups_, g);
            groups_.Free(g);
        }
        for (std::uint32_t g : born)
            order_.Insert(groups_, g);
        for (std::uint32_t g : born)
            changes.inserted.push_back(order_.RankOf(groups_, g));
        std::sort(changes.inserted.begin(), changes.inserted.end());
    } else {
        // A reset leaves removed and inserted empty, so the caller has to take all rows as
        // changed.
        changes.reset = true;
        for (std::uint32_t g : dead)
            groups_.SetInOrder(g, false);
        order_.Rebuild(groups_, born);
        for (std::uint32_t g : dead)
            groups_.Free(g);
    }
    return changes;
}

// Long lists keep no more room than they use.
void DataListIndex::TrimCapacities()
{
    const auto trim = [](auto& v) {
        // A quarter more than the size plus 64 elements is tolerated: 1000 elements may keep room
        // for 1314. Without that slack, lists would be reallocated for little gain.
        if (v.capacity() > v.size() + v.size() / 4 + 64)
            v.shrink_to_fit();
    };
    trim(value_);
    trim(group_);
    sorted_.TrimCapacity();
    groups_.TrimCapacities();
}

std::size_t DataListIndex::MemoryBytes() const
{
    std::size_t bytes = sizeof *this + marker_.capacity();
    bytes += value_.capacity() * sizeof(double) + group_.capacity() * sizeof(std::uint32_t);
    return bytes + sorted_.MemoryBytes() + groups_.MemoryBytes() + order_.MemoryBytes() + sums_.MemoryBytes();
}

std::string_view DataListIndex::FirstLineHolding(double value) const
{
    // A pass over the list from the front, so the earliest line wins among texts of equal value,
    // such as "1.0" before "1". A value no line holds gives an empty view.
    for (std::size_t i = 0; i < value_.size(); ++i)
        if (value_[i] == value)
            return groups_.Text(group_[i]);
    return {};
}

FrequencyTable DataListIndex::FrequencyTableCopy() const
{
    FrequencyTable table;
    table.total = static_cast<long>(Count());
    table.entries.reserve(GroupCount());
    long cumulative = 0;
    // The cumulative count runs along in row order: counts 2, 3 and 1 give 2, 5 and 6.
    ForEachGroup([&](const std::string& text, long count) {
        cumulative += count;
        table.entries.push_back({text, count, cumulative});
    });
    return table;
}

void DataListIndex::Keep(std::vector<std::string>&& lines) const
{
    for (std::string& line : lines)
        groups_.Keep(std::move(line));
}

std::vector<std::string> DataListIndex::IndexedLines(std::size_t first, std::size_t count) const
{
    std::vector<std::string> lines;
    lines.reserve(count);
    // A line without a value comes back as the bare marker, which ReadNewLines again reads as
    // marked, or as blank if the marker is empty. The range is cut at the end of the list.
    for (std::size_t i = first; i < first + count && i < group_.size(); ++i)
        if (group_[i] == kNone)
            lines.push_back(marker_);
        else
            lines.push_back(groups_.Copy(groups_.Text(group_[i])));
    return lines;
}

numeric::ComputationFaults DataListIndex::ComputeStatisticsFromIndex(int precision, char decimalSeparator,
                                                                     StatisticsTexts& out) const
{
    const std::size_t n = count_;
    // The sum is handed over as a function, and the check follows the addition at once because
    // ListOrderSum leaves its faults in the status flags.
    const auto sum = [this] {
        const double s = ListOrderSum();
        numeric::CheckFloatingPoint();
        return s;
    };
    const std::vector<double>& sorted = sorted_.Values();
    // Without values there is no front or back to read below.
    if (n == 0)
        return ComputeStatisticsFromSortedValues(0, sum, nullptr, {}, {}, precision, decimalSeparator, out);
    return ComputeStatisticsFromSortedValues(n, sum, sorted.data(), FirstLineHolding(sorted.front()),
                                             FirstLineHolding(sorted.back()), precision, decimalSeparator, out);
}

std::string DataListIndex::Cell(std::size_t row, int column) const
{
    const long total = static_cast<long>(count_);
    // Any row past the groups shows the totals, not just the one directly after them.
    if (row >= groups_.Live())
        return FrequencyCell("Total", total, total, total, column, true);
    const auto [id, cumulative] = order_.Row(groups_, row);
    return FrequencyCell(groups_.Text(id), static_cast<long>(groups_.Count(id)), cumulative, total, column, false);
}

std::string DataListIndex::FrequencyReport() const
{
    std::string report = "Value\tFrequency\tPercent\tCumulative Percent\n";
    const long total = static_cast<long>(count_);
    long cumulative = 0;
    const auto row = [&report](std::string_view text, long count, long cum, long tot, bool isTotal) {
        for (int column = 0; column < 4; ++column) {
            if (column > 0)
                report += '\t';
            report += FrequencyCell(text, count, cum, tot, column, isTotal);
        }
        report += '\n';
    };
    ForEachGroup([&](const std::string& text, long count) {
        cumulative += count;
        row(text, count, cumulative, total, false);
    });
    row("Total", total, total, total, true);
    return report;
}

std::optional<std::vector<std::string>> DataListIndex::SortedLines(bool ascending) const
{
    if (count_ == 0)
        return std::nullopt;
    std::vector<std::string> lines;
    lines.reserve(count_);
    const std::vector<double>& sorted = sorted_.Values();
    const std::size_t n = sorted.size();
    // k counts lines written and i is the matching place in the ascending values. Descending over
    // 1, 2, 2, 3 starts at i = 3, then finds a run of two at i = 2 and ends at i = 0. The run is
    // skipped as a whole, so its text is formatted once.
    for (std::size_t k = 0; k < n;) {
        // A run of equal values: one text, or for infinite values the texts
        // as typed, in list order (the sort is stable).
        const std::size_t i = ascending ? k : n - 1 - k;
        const double v = sorted[i];
        std::size_t run = 1;
        while (k + run < n && sorted[ascending ? k + run : n - 1 - k - run] == v)
            ++run;
        if (std::isfinite(v)) {
            const std::string text = FormatSortedValue(v);
            lines.insert(lines.end(), run, text);
        } else {
            // This goes through the whole list, but at most once for each sign of infinity, as all
            // equal values form one run.
            for (std::size_t j = 0; j < value_.size(); ++j)
                if (value_[j] == v)
                    lines.push_back(groups_.Text(group_[j]));
        }
        k += run;
    }
    return lines;
}

}  // namespace stats
