// The frequency table: one row per distinct value text, in natural order,
// with its count, its percentage and the cumulative percentage, followed
// by the Total row; and the same table as a tab-separated report.
#pragma once

#include "stats/DataList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

// Natural order of two texts: blanks are skipped, digit runs compare as
// numbers (right-aligned) unless either starts with "0" (then left-aligned,
// digit by digit). Characters compare as signed bytes. Result -1, 0 or +1.
int CompareNaturalOrder(const char* a, const char* b);

struct FrequencyEntry {
    std::string text;
    long count = 0;
    // The counts of this entry and all before it (set once sorted).
    long cumulative = 0;
};

// The stable natural order of `count` texts (text(k) views the k-th, a
// whole std::string, so read as a C string as CompareNaturalOrder reads
// it): their indices, sorted.
std::vector<std::uint32_t> NaturalOrderOf(std::size_t count, const std::function<std::string_view(std::size_t)>& text);

// Sorts entries first..last (inclusive) by natural order of their texts.
void SortFrequencyEntries(std::vector<FrequencyEntry>& entries, std::size_t first, std::size_t last);

// The table's rows: the distinct values in natural order, then the Total
// row. Cell texts are made when asked for, so a view formats only the
// cells it shows; the report holds every row.
struct FrequencyTable {
    std::vector<FrequencyEntry> entries;
    long total = 0;
    std::string report;

    std::size_t RowCount() const { return entries.size() + 1; }
    // Columns: value, frequency, percent, cumulative percent.
    std::string Cell(std::size_t row, int column) const;
};

// One cell of a value row (or of the Total row): the text, the count, the
// percentage of the total and the cumulative percentage.
std::string FrequencyCell(std::string_view text, long count, long cumulative, long total, int column, bool totalRow);

// Groups the entries by their text (the same text counts once, whatever
// its value), sorts the groups and formats the table and its report.
FrequencyTable BuildFrequencyTable(const std::vector<DataEntry>& entries);

}  // namespace stats
