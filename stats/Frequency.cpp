#include "stats/Frequency.h"

#include "numeric/Numeric.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace stats {
namespace {

bool IsDigit(signed char c) { return c >= '0' && c <= '9'; }
bool IsBlank(signed char c) { return (c >= 9 && c <= 13) || c == 32; }
signed char At(const char* s, std::size_t i) { return static_cast<signed char>(s[i]); }

signed char Upper(signed char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<signed char>(c - 'a' + 'A') : c;
}

std::string Percent(long part, long total)
{
    using Extended = long double;
    const double share = static_cast<double>(static_cast<Extended>(part) / static_cast<Extended>(total));
    const double percent = static_cast<double>(static_cast<Extended>(share) * 100);
    return numeric::Format("%6.2f", percent);
}

}  // namespace

int CompareDigitRunsAsIntegers(const char* a, const char* b)
{
    int bias = 0;
    for (std::size_t k = 0;; ++k) {
        const signed char x = At(a, k), y = At(b, k);
        const bool dx = IsDigit(x), dy = IsDigit(y);
        if (!dx && !dy)
            return bias;
        if (!dx)
            return -1;
        if (!dy)
            return +1;
        if (x < y && bias == 0)
            bias = -1;
        else if (x > y && bias == 0)
            bias = +1;
    }
}

int CompareDigitRunsAsFractions(const char* a, const char* b)
{
    for (std::size_t k = 0;; ++k) {
        const signed char x = At(a, k), y = At(b, k);
        const bool dx = IsDigit(x), dy = IsDigit(y);
        if (!dx && !dy)
            return 0;
        if (!dx)
            return -1;
        if (!dy)
            return +1;
        if (x < y)
            return -1;
        if (x > y)
            return +1;
    }
}

int CompareNaturalOrder(const char* a, const char* b, bool ignoreCase)
{
    std::size_t ai = 0, bi = 0;
    for (;;) {
        signed char ca = At(a, ai), cb = At(b, bi);
        while (IsBlank(ca))
            ca = At(a, ++ai);
        while (IsBlank(cb))
            cb = At(b, ++bi);
        if (IsDigit(ca) && IsDigit(cb)) {
            const int r = (ca == '0' || cb == '0') ? CompareDigitRunsAsFractions(a + ai, b + bi)
                                                   : CompareDigitRunsAsIntegers(a + ai, b + bi);
            if (r != 0)
                return r;
        }
        if (ca == 0 && cb == 0)
            return 0;
        if (ignoreCase) {
            ca = Upper(ca);
            cb = Upper(cb);
        }
        if (ca < cb)
            return -1;
        if (ca > cb)
            return +1;
        ++ai;
        ++bi;
    }
}

void SortFrequencyEntries(std::vector<FrequencyEntry>& entries, std::size_t first, std::size_t last)
{
    if (first >= last || last >= entries.size())
        return;
    // A bottom-up merge sort of positions: n log n comparisons, no string
    // moved until the end, and it never reads outside the range whatever
    // the comparison answers. Ties keep their order.
    const std::size_t m = last - first + 1;
    std::vector<std::size_t> order(m), buffer(m);
    for (std::size_t k = 0; k < m; ++k)
        order[k] = first + k;
    const auto before = [&entries](std::size_t x, std::size_t y) {
        return CompareNaturalOrder(entries[x].text.c_str(), entries[y].text.c_str(), false) < 0;
    };
    for (std::size_t width = 1; width < m; width *= 2) {
        for (std::size_t lo = 0; lo < m; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, m), hi = std::min(lo + 2 * width, m);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = before(order[j], order[i]) ? order[j++] : order[i++];
            while (i < mid)
                buffer[k++] = order[i++];
            while (j < hi)
                buffer[k++] = order[j++];
        }
        order.swap(buffer);
    }
    std::vector<FrequencyEntry> sorted;
    sorted.reserve(m);
    for (std::size_t k : order)
        sorted.push_back(std::move(entries[k]));
    std::move(sorted.begin(), sorted.end(), entries.begin() + static_cast<std::ptrdiff_t>(first));
}

FrequencyTable BuildFrequencyTable(const std::vector<DataEntry>& entries)
{
    std::vector<FrequencyEntry> groups;
    {
        std::unordered_map<std::string_view, std::size_t> index;
        index.reserve(entries.size());
        for (const DataEntry& e : entries) {
            const auto [it, inserted] = index.try_emplace(e.text, groups.size());
            if (inserted)
                groups.push_back({e.text, 1});
            else
                ++groups[it->second].count;
        }
    }
    if (!groups.empty())
        SortFrequencyEntries(groups, 0, groups.size() - 1);

    const long total = static_cast<long>(entries.size());
    FrequencyTable table;
    table.rows.reserve(groups.size() + 1);
    std::size_t reportSize = 64;
    for (const FrequencyEntry& g : groups)
        reportSize += g.text.size() + 32;
    table.report.reserve(reportSize);
    table.report = "Value\tFrequency\tPercent\tCumulative Percent\n";
    long cumulative = 0;
    for (FrequencyEntry& g : groups) {
        FrequencyRow row;
        row.frequency = numeric::Format("%ld", g.count);
        row.percent = Percent(g.count, total);
        cumulative += g.count;
        row.cumulative = Percent(cumulative, total);
        row.value = std::move(g.text);
        table.report += row.value;
        table.report += '\t';
        table.report += row.frequency;
        table.report += '\t';
        table.report += row.percent;
        table.report += '\t';
        table.report += row.cumulative;
        table.report += '\n';
        table.rows.push_back(std::move(row));
    }
    const std::string sum = numeric::Format("%ld", cumulative);
    table.rows.push_back({"Total", sum, "100.00", "100.00"});
    table.report += "Total\t" + sum + "\t100.00\t100.00\n";
    return table;
}

}  // namespace stats
