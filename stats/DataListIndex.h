// The data list's computations kept up to date line by line, so that one
// edited line in a list of a million costs a few passes over flat arrays
// instead of a new parse, sort, grouping and natural sort of everything.
//
// It mirrors the validated lines of the list: per line its value (in list
// order, for the sum and the extremes) and its frequency group; the values
// sorted; the groups by text, hashed and kept in natural order. Every text
// it gives is the one the from-scratch computations (ComputeStatisticsFromEntries,
// BuildFrequencyTable, SortDataList) give for the same lines.
//
// For the weights and scale pages it also keeps, per block of lines, the
// counts of values above, at and below zero, Σw and Σw² of the values above
// zero, and the count, mean and sum of squared deviations of all values.
// An edit marks the blocks it touched; a block is summed again when asked
// for, so a keystroke costs one block, and the totals are combined over
// the blocks. The figures depend only on the lines, never on the edits
// that led to them. Counts of values in a range come from the sorted
// values by binary search.
#pragma once

#include "stats/Frequency.h"
#include "stats/Statistics.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

class DataListIndex {
public:
    // How the frequency table's value rows moved in one update.
    struct RowChanges {
        // Too many to list: take the table as new.
        bool reset = false;
        // Rows that went, numbered as before the update, ascending.
        std::vector<std::size_t> removed;
        // Rows that came, numbered as after the update, ascending.
        std::vector<std::size_t> inserted;
    };

    explicit DataListIndex(std::string marker = std::string(kInvalidMarker));

    std::size_t LineCount() const { return group_.size(); }
    // The valid data lines.
    std::size_t Count() const { return count_; }

    // Lines [first, first + removed) are replaced by `added`, which must be
    // validated lines (as the validation leaves them). The lines may also
    // come one by one (`count` of them, line k from `line(k)`), read where
    // they are kept, so a paste of millions makes no string of each.
    using LineSource = std::function<std::string_view(std::size_t)>;
    RowChanges ReplaceLines(std::size_t first, std::size_t removed, const std::vector<std::string>& added);
    RowChanges ReplaceLines(std::size_t first, std::size_t removed, std::size_t count, const LineSource& line);

    // Replacements of lines that can be taken back: each ReplaceLines made
    // through it records the lines as the computations saw them before
    // (IndexedLines). Rollback takes them back, newest first, leaving every
    // figure as it was before the first; Reapply makes them again.
    class Transaction {
    public:
        RowChanges ReplaceLines(std::size_t first, std::size_t removed, const std::vector<std::string>& added);
        RowChanges ReplaceLines(std::size_t first, std::size_t removed, std::size_t count, const LineSource& line);
        void Rollback();
        void Reapply();

    private:
        friend class DataListIndex;
        explicit Transaction(DataListIndex& index) : index_(&index) {}
        // Replaces lines [first, first + count) by `lines`, keeping the
        // ones it replaced: the same step then undoes itself.
        struct Step {
            std::size_t first = 0, count = 0;
            std::vector<std::string> lines;
        };
        void Swap(Step& step);

        DataListIndex* index_;
        std::vector<Step> steps_;
        bool rolledBack_ = false;
    };
    Transaction Begin() { return Transaction(*this); }

    // Lines [first, first + count) as far as the computations see them:
    // a valid line's trimmed text, the marker for any other line. Handing
    // them back to ReplaceLines restores the computations' state.
    std::vector<std::string> IndexedLines(std::size_t first, std::size_t count) const;

    // The sixteen statistics of the valid data lines (as ComputeStatisticsFromEntries).
    [[nodiscard]] numeric::ComputationFaults ComputeStatisticsFromIndex(int precision, char decimalSeparator,
                                                                        StatisticsTexts& out) const;

    // The frequency table: value rows 0 .. GroupCount() - 1, then Total.
    std::size_t GroupCount() const { return liveGroups_; }
    std::string Cell(std::size_t row, int column) const;
    std::string FrequencyReport() const;
    // The same rows as a table of their own (without its report).
    FrequencyTable FrequencyTableCopy() const;
    // Every value row's text and count, in order.
    template <typename F>
    void ForEachGroup(F visit) const
    {
        for (const auto& block : blocks_)
            for (std::uint32_t id : block)
                visit(groups_[id].text, static_cast<long>(groups_[id].count));
    }

    // Totals over the valid data lines, combined from the blocks (see top).
    // Sums are taken in extended precision and stored as doubles; faults
    // are left in the status flags (a block whose sums are not finite is
    // summed again, so that a check in a new scope sees its fault).
    struct Moments {
        std::size_t n = 0;
        double mean = 0;
        double squaredDeviations = 0;  // Σ(x - mean)²
    };
    struct WeightSums {
        std::size_t positive = 0, zero = 0, negative = 0;
        double sum = 0;  // Σw over w > 0
        double sumSquares = 0;  // Σw² over w > 0
    };
    Moments ValueMoments() const;
    WeightSums Weights() const;
    // The valid values v with lo <= v <= hi.
    std::size_t CountBetween(double lo, double hi) const;
    // The sorted values (Count() of them), ascending.
    const std::vector<double>& SortedValues() const { return sorted_; }
    // The trimmed text of the first line in list order holding the value.
    std::string_view FirstLineHolding(double value) const;

    // The lines a sort writes; nothing when no valid data line.
    std::optional<std::vector<std::string>> SortedLines(bool ascending) const;

    // The bytes this index holds (arrays, groups, their texts, the order).
    std::size_t MemoryBytes() const;

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::uint32_t kInList = 0x80000000u;

    struct Group {
        std::string text;
        std::uint32_t count = 0;
        // Low 31 bits: hash of the text; top bit: in the natural order.
        std::uint32_t hashAndFlag = 0;
    };

    bool Less(std::uint32_t a, std::uint32_t b) const;
    std::uint32_t HashOf(std::string_view text) const;
    std::uint32_t FindGroup(std::string_view text, std::uint32_t hash) const;
    void InsertSlot(std::uint32_t id);
    void EraseSlot(std::uint32_t id);
    void Rehash(std::size_t slots);
    std::uint32_t NewGroup(std::string_view text, std::uint32_t hash);
    void FreeGroup(std::uint32_t id);

    // Natural order, in blocks: (block, offset) of a group in the list.
    std::pair<std::size_t, std::size_t> Locate(std::uint32_t id) const;
    void InsertOrdered(std::uint32_t id);
    void EraseOrdered(std::uint32_t id);
    void RebuildOrder(const std::vector<std::uint32_t>& born);
    void EnsurePrefix() const;
    std::size_t RankOf(std::uint32_t id) const;
    std::pair<std::size_t, std::size_t> BlockOfRow(std::size_t row) const;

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
    void MarkSumBlocks(std::size_t first, std::size_t removed, std::size_t added);
    void UpdateSortedValues(std::vector<double>& oldValues, std::vector<double>& newValues);
    RowChanges UpdateGroupOrder(const std::vector<std::uint32_t>& emptied, const std::vector<std::uint32_t>& born,
                                bool small);
    void TrimCapacities();

    double ListOrderSum() const;
    void ReplaceSortedValue(double removed, double added);
    void RemoveSortedValues(std::vector<double>& removed);
    void AddSortedValues(std::vector<double>& added);

    std::string marker_;
    std::vector<double> value_;  // per line; NaN when not a valid data line
    std::vector<std::uint32_t> group_;  // per line; kNone likewise
    std::size_t count_ = 0;
    std::vector<double> sorted_;  // the values, by ValueBefore
    // The running sum in list order at the end of each block of lines, for
    // the leading blocks no change has touched since it was computed.
    mutable std::vector<double> sumAtBlockEnd_;
    mutable std::size_t sumBlocksValid_ = 0;

    struct BlockSums {
        std::uint32_t n = 0, positive = 0, zero = 0, negative = 0;
        double mean = 0, squaredDeviations = 0, weightSum = 0, weightSquares = 0;
    };
    // Block b covers lines [b·kSumBlock, (b + 1)·kSumBlock); dirty blocks
    // are summed again when asked for.
    void SumBlock(std::size_t b) const;
    void RefreshBlocks() const;
    mutable std::vector<BlockSums> blockSums_;
    mutable std::vector<std::uint8_t> blockDirty_;

    // A deque: a new group never moves the others, so the first new value
    // after a paste of millions costs no copy of every group, and growing
    // never holds two copies at once.
    std::deque<Group> groups_;
    std::vector<std::uint32_t> freeGroups_;
    std::size_t liveGroups_ = 0;
    std::vector<std::uint32_t> slots_;  // open addressing, linear probing

    std::vector<std::vector<std::uint32_t>> blocks_;
    mutable bool prefixValid_ = false;
    // The counts of each block's groups, kept with every change, so that
    // the prefixes below cost a pass over the blocks, not the groups.
    std::vector<long> blockCount_;
    void SumBlockCounts(std::size_t from, std::size_t to);
    mutable std::vector<std::size_t> blockRow_;  // first row of each block, then the row count
    mutable std::vector<long> blockCumulative_;  // counts before each block
};

}  // namespace stats
