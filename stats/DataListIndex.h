// The data list's computations kept up to date line by line, so that one
// edited line in a list of a million costs a few passes over flat arrays
// instead of a new parse, sort, grouping and natural sort of everything.
//
// It mirrors the validated lines of the list: per line its value (in list
// order) and its group (ValueGroups: the distinct texts with their counts),
// and from them the groups in natural order (GroupOrder: the frequency
// table's rows), the values sorted (SortedValues) and the sums per segment
// of lines (SegmentSums: the statistics' sum, the weights and scale pages'
// moments). Every text it gives is the one the from-scratch computations
// (ComputeStatisticsFromEntries, BuildFrequencyTable, SortDataList) give for
// the same lines. Replacements can be taken back (IndexTransaction).
#pragma once

#include "stats/Frequency.h"
#include "stats/GroupOrder.h"
#include "stats/IndexTransaction.h"
#include "stats/SegmentSums.h"
#include "stats/SortedValues.h"
#include "stats/Statistics.h"
#include "stats/ValueGroups.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

class DataListIndex {
public:
    using RowChanges = stats::RowChanges;
    using LineSource = stats::LineSource;
    using Transaction = IndexTransaction;
    using Moments = stats::Moments;
    using WeightSums = stats::WeightSums;

    explicit DataListIndex(std::string marker = std::string(kInvalidMarker));

    std::size_t LineCount() const { return group_.size(); }
    // The valid data lines.
    std::size_t Count() const { return count_; }

    // Lines [first, first + removed) are replaced by `added`, which must be
    // validated lines (as the validation leaves them). The lines may also
    // come one by one (`count` of them, line k from `line(k)`), read where
    // they are kept, so a paste of millions makes no string of each.
    RowChanges ReplaceLines(std::size_t first, std::size_t removed, const std::vector<std::string>& added);
    RowChanges ReplaceLines(std::size_t first, std::size_t removed, std::size_t count, const LineSource& line);
    Transaction Begin() { return Transaction(*this); }

    // Lines [first, first + count) as far as the computations see them:
    // a valid line's trimmed text, the marker for any other line. Handing
    // them back to ReplaceLines restores the computations' state.
    std::vector<std::string> IndexedLines(std::size_t first, std::size_t count) const;
    // Lines taken that way, handed back when done with: the buffers of long
    // ones are used again (ValueGroups).
    void Keep(std::vector<std::string>&& lines) const;

    // The sixteen statistics of the valid data lines (as ComputeStatisticsFromEntries).
    [[nodiscard]] numeric::ComputationFaults ComputeStatisticsFromIndex(int precision, char decimalSeparator,
                                                                        StatisticsTexts& out) const;

    // The frequency table: value rows 0 .. GroupCount() - 1, then Total.
    std::size_t GroupCount() const { return groups_.Live(); }
    std::string Cell(std::size_t row, int column) const;
    std::string FrequencyReport() const;
    // The same rows as a table of their own (without its report).
    FrequencyTable FrequencyTableCopy() const;
    // Every value row's text and count, in order.
    template <typename F>
    void ForEachGroup(F visit) const
    {
        order_.ForEach([&](std::uint32_t id) { visit(groups_.Text(id), static_cast<long>(groups_.Count(id))); });
    }

    // Totals over the valid data lines (SegmentSums).
    Moments ValueMoments() const { return sums_.ValueMoments(value_); }
    WeightSums Weights() const { return sums_.Weights(value_); }
    // The sum of the valid values in list order, as the statistics add it
    // (AddInListOrder); faults are left in the status flags.
    double ListOrderSum() const { return sums_.ListOrderSum(value_); }
    // The valid values v with lo <= v <= hi.
    std::size_t CountBetween(double lo, double hi) const { return sorted_.CountBetween(lo, hi); }
    // The sorted values (Count() of them), ascending.
    const std::vector<double>& SortedValues() const { return sorted_.Values(); }
    // The trimmed text of the first line in list order holding the value.
    std::string_view FirstLineHolding(double value) const;

    // The lines a sort writes; nothing when no valid data line.
    std::optional<std::vector<std::string>> SortedLines(bool ascending) const;

    // The bytes this index holds (arrays, groups, their texts, the order).
    std::size_t MemoryBytes() const;

private:
    static constexpr std::uint32_t kNone = ValueGroups::kNone;

    // The steps of ReplaceLines, in order.
    struct LineUpdate {
        std::vector<double> oldValues, newValues;  // of the valid lines taken out and put in
        std::vector<std::uint32_t> emptied;  // groups whose count fell to zero
        std::vector<std::uint32_t> born;  // groups the new lines made
        std::vector<double> values;  // per new line, as value_
        std::vector<std::uint32_t> groups;  // per new line, as group_
    };
    void TakeOutLines(std::size_t first, std::size_t removed, bool whole, LineUpdate& update);
    void ReadNewLines(std::size_t count, const LineSource& line, LineUpdate& update);
    void SpliceListOrder(std::size_t first, std::size_t removed, bool whole, LineUpdate& update);
    RowChanges UpdateGroupOrder(const std::vector<std::uint32_t>& emptied, const std::vector<std::uint32_t>& born,
                                bool small);
    void TrimCapacities();

    std::string marker_;
    std::vector<double> value_;  // per line; NaN when not a valid data line
    std::vector<std::uint32_t> group_;  // per line; kNone likewise
    std::size_t count_ = 0;
    ValueGroups groups_;
    GroupOrder order_;
    stats::SortedValues sorted_;
    SegmentSums sums_;
};

}  // namespace stats
