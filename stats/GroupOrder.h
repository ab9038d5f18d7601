// The groups (ValueGroups) in natural order, the frequency table's value
// rows: ids in chunks of a few hundred, so that a group coming or going
// moves one chunk, not the whole order. Each chunk's count of lines is kept
// with every change; the rows and counts before each chunk are summed on
// demand, so that a row's place and its cumulative count cost a pass over
// the chunks, not the groups.
#pragma once

#include "stats/ValueGroups.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace stats {

class GroupOrder {
public:
    // A group's place in order; the group is marked as in the order.
    void Insert(ValueGroups& groups, std::uint32_t id);
    // Only a group of no lines leaves (the chunk's count stays right).
    void Erase(ValueGroups& groups, std::uint32_t id);
    // The groups still marked in order keep their places; `born` are
    // sorted among themselves, marked and merged in.
    void Rebuild(ValueGroups& groups, const std::vector<std::uint32_t>& born);
    // After lines of the group came or went: its chunk's count.
    void RecountChunkOf(const ValueGroups& groups, std::uint32_t id);
    void RecountAll(const ValueGroups& groups) { RecountChunks(groups, 0, chunks_.size()); }
    // The counts changed: the sums before each chunk are summed again.
    void Invalidate() { prefixValid_ = false; }

    // A group's row, from 0.
    std::size_t RankOf(const ValueGroups& groups, std::uint32_t id) const;
    // The group on a row, and the lines of the rows up to it, inclusive.
    std::pair<std::uint32_t, long> Row(const ValueGroups& groups, std::size_t row) const;
    template <typename F>
    void ForEach(F visit) const
    {
        for (const auto& chunk : chunks_)
            for (std::uint32_t id : chunk)
                visit(id);
    }

    // The bytes held besides the object itself.
    std::size_t MemoryBytes() const;

private:
    // (chunk, offset) of a group in order; the end of the order for one
    // after every group.
    std::pair<std::size_t, std::size_t> Locate(const ValueGroups& groups, std::uint32_t id) const;
    void RecountChunks(const ValueGroups& groups, std::size_t from, std::size_t to);
    void EnsurePrefix() const;

    std::vector<std::vector<std::uint32_t>> chunks_;
    std::vector<long> chunkCount_;
    mutable bool prefixValid_ = false;
    mutable std::vector<std::size_t> chunkRow_;  // first row of each chunk, then the row count
    mutable std::vector<long> chunkCumulative_;  // counts before each chunk
};

}  // namespace stats
