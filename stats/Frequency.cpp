/*
 * Counts equal texts, sorts the groups in natural order and writes them out with their
 * percentages. BuildFrequencyTable gathers the groups, has SortFrequencyEntries order them, and
 * only then runs the cumulative counts, which depend on that order. The sort works on indices:
 * NaturalOrderOf returns a permutation and the entries are moved once by it. The cells of a view
 * and those of the report both come from FrequencyCell, so they read alike.
 */
#include "stats/Frequency.h"

#include "numeric/Numeric.h"
#include "stats/NaturalOrder.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace stats {
namespace {

// The share is rounded to double before it is multiplied by 100, and the product is rounded again;
// merging the two steps could change a last digit. 1 of 8 gives 0.125, then 12.50 padded to six
// characters. The total must not be 0.
std::string Percent(long part, long total)
{
    using Extended = long double;
    const double share = static_cast<double>(static_cast<Extended>(part) / static_cast<Extended>(total));
    const double percent = static_cast<double>(static_cast<Extended>(share) * 100);
    return numeric::Format("%6.2f", percent);
}

}  // namespace

int CompareNaturalOrder(const char* a, const char* b)
{
    return natural::Compare(natural::CText{a}, natural::CText{b});
}

std::vector<std::uint32_t> NaturalOrderOf(std::size_t count, const std::function<std::string_view(std::size_t)>& text)
{
    // A bottom-up merge sort of small keys: n log n comparisons, and it
    // never reads outside the range whatever the comparison answers; ties
    // keep their order. A key carries a short text itself, so comparisons
    // run through memory in order instead of chasing every text.
    struct Key {
        // The last byte tells where the text is: 0 for a text of at most 23 bytes held here, which
        // it also terminates, 1 for one to fetch through the index.
        char text[24];
        std::uint32_t index;
    };
    std::vector<Key> keys(count), buffer(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view t = text(k);
        Key& key = keys[k];
        key.index = static_cast<std::uint32_t>(k);
        // Longer texts (or ones holding a zero byte) are read where they are.
        const bool inline_ = t.size() < sizeof key.text && t.find('\0') == std::string_view::npos;
        std::memset(key.text, 0, sizeof key.text);
        if (inline_)
            std::memcpy(key.text, t.data(), t.size());
        else
            key.text[sizeof key.text - 1] = 1;
    }
    const auto textOf
        = [&text](const Key& k) { return k.text[sizeof k.text - 1] == 0 ? k.text : text(k.index).data(); };
    const auto before = [&textOf](const Key& x, const Key& y) { return CompareNaturalOrder(textOf(x), textOf(y)) < 0; };
    // Sorted runs of this width are merged in pairs: five keys take passes of width 1, 2 and 4,
    // and the lone fifth key is just copied until the last pass.
    for (std::size_t width = 1; width < count; width *= 2) {
        for (std::size_t lo = 0; lo < count; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, count), hi = std::min(lo + 2 * width, count);
            std::size_t i = lo, j = mid, k = lo;
            // The right run gives its key only when that is strictly before the left one, which
            // keeps equal texts in their order.
            while (i < mid && j < hi)
                buffer[k++] = before(keys[j], keys[i]) ? keys[j++] : keys[i++];
            while (i < mid)
                buffer[k++] = keys[i++];
            while (j < hi)
                buffer[k++] = keys[j++];
        }
        // Each pass leaves its result in keys, so the sorted keys are there whatever the number of
        // passes.
        keys.swap(buffer);
    }
    buffer = {};
    std::vector<std::uint32_t> order(count);
    for (std::size_t k = 0; k < count; ++k)
        order[k] = keys[k].index;
    return order;
}

void SortFrequencyEntries(std::vector<FrequencyEntry>& entries, std::size_t first, std::size_t last)
{
    if (first >= last || last >= entries.size())
        return;
    const std::vector<std::uint32_t> order = NaturalOrderOf(
        last - first + 1, [&entries, first](std::size_t k) { return std::string_view(entries[first + k].text); });
    // Moving starts only once the order is complete, since the callback above views the texts in
    // place.
    std::vector<FrequencyEntry> sorted;
    sorted.reserve(order.size());
    for (std::uint32_t k : order)
        sorted.push_back(std::move(entries[first + k]));
    std::move(sorted.begin(), sorted.end(), entries.begin() + static_cast<std::ptrdiff_t>(first));
}

FrequencyTable BuildFrequencyTable(const std::vector<DataEntry>& entries)
{
    std::vector<FrequencyEntry> groups;
    groups.reserve(entries.size() / 4 + 16);
    {
        // The keys view the texts in entries, not those in groups, whose strings may move as that
        // vector grows.
        std::unordered_map<std::string_view, std::size_t> index;
        index.reserve(entries.size());
        for (const DataEntry& e : entries) {
            const auto [it, inserted] = index.try_emplace(e.text, groups.size());
            if (inserted)
                groups.push_back({e.text, 1, 0});
            else
                ++groups[it->second].count;
        }
    }
    if (!groups.empty())
        SortFrequencyEntries(groups, 0, groups.size() - 1);

    FrequencyTable table;
    table.total = static_cast<long>(entries.size());
    long cumulative = 0;
    std::size_t reportSize = 64;
    for (FrequencyEntry& g : groups) {
        cumulative += g.count;
        g.cumulative = cumulative;
        reportSize += g.text.size() + 32;
    }
    table.entries = std::move(groups);

    std::string& report = table.report;
    report.reserve(reportSize);
    report = "Value\tFrequency\tPercent\tCumulative Percent\n";
    // The entries and the total must be in the table by now, as Cell reads them; the last row is
    // the Total row.
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        for (int column = 0; column < 4; ++column) {
            if (column > 0)
                report += '\t';
            report += table.Cell(row, column);
        }
        report += '\n';
    }
    return table;
}

std::string FrequencyCell(std::string_view text, long count, long cumulative, long total, int column, bool totalRow)
{
    // An empty list still has this row, and the fixed texts spare it a division by 0.
    if (totalRow) {
        // Its percentages are fixed texts.
        switch (column) {
        case 0: return "Total";
        case 1: return numeric::Format("%ld", total);
        default: return "100.00";
        }
    }
    switch (column) {
    case 0: return std::string(text);
    case 1: return numeric::Format("%ld", count);
    case 2: return Percent(count, total);
    default: return Percent(cumulative, total);
    }
}

std::string FrequencyTable::Cell(std::size_t row, int column) const
{
    if (row >= entries.size())
        return FrequencyCell("Total", total, total, total, column, true);
    const FrequencyEntry& e = entries[row];
    return FrequencyCell(e.text, e.count, e.cumulative, total, column, false);
}
}  // namespace stats
