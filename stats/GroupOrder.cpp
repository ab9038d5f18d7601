/*
 * Keeps group ids sorted by their texts in a list of chunks, and answers which row a group is on
 * and which group is on a row. Insert, Erase and the lookups by id go through Locate, a binary
 * search over the chunks and then inside one. chunks_ and chunkCount_ run in parallel and must
 * change together, and no chunk may stay empty. The sums before each chunk are built by
 * EnsurePrefix on the first read after a change; recounting alone does not mark them stale, so
 * Invalidate must be called before rows are read again.
 */
#include "stats/GroupOrder.h"

#include "stats/Frequency.h"

#include <algorithm>
#include <string_view>

namespace stats {
namespace {

// Groups per chunk: a chunk splits at twice this.
constexpr std::size_t kChunk = 512;

bool Less(const ValueGroups& groups, std::uint32_t a, std::uint32_t b)
{
    // Locating a group meets the group itself: comparing a text with itself
    // would read all of it (fifty million digits on one pasted line).
    if (a == b)
        return false;
    return CompareNaturalOrder(groups.Text(a).c_str(), groups.Text(b).c_str()) < 0;
}

}  // namespace

// Gives the first place whose text is not before the group's. For a text after all others the
// chunk index is chunks_.size(), which only Insert handles; the other callers index with it
// directly and so need a group that is in the order.
std::pair<std::size_t, std::size_t> GroupOrder::Locate(const ValueGroups& groups, std::uint32_t id) const
{
    // The first chunk whose last text is not before this one.
    std::size_t lo = 0, hi = chunks_.size();
    // With chunks ending in "9", "20" and "35", the text "12" is not after "20" but is after "9",
    // so the search ends on the second chunk.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (Less(groups, chunks_[mid].back(), id))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == chunks_.size())
        return {lo, 0};
    const auto& chunk = chunks_[lo];
    const auto it = std::lower_bound(chunk.begin(), chunk.end(), id,
                                     [&groups](std::uint32_t x, std::uint32_t y) { return Less(groups, x, y); });
    return {lo, static_cast<std::size_t>(it - chunk.begin())};
}

void GroupOrder::Insert(ValueGroups& groups, std::uint32_t id)
{
    prefixValid_ = false;
    groups.SetInOrder(id, true);
    if (chunks_.empty()) {
        chunks_.push_back({id});
        chunkCount_.assign(1, groups.Count(id));
        return;
    }
    auto [c, offset] = Locate(groups, id);
    // The text goes after all others, so it is appended to the last chunk.
    if (c == chunks_.size()) {
        c = chunks_.size() - 1;
        offset = chunks_[c].size();
    }
    auto& chunk = chunks_[c];
    chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(offset), id);
    chunkCount_[c] += groups.Count(id);
    // At 1024 ids the first 512 stay and the rest become the next chunk. The new count starts as a
    // placeholder, and both halves are recounted because the old sum covered them together.
    if (chunk.size() >= 2 * kChunk) {
        std::vector<std::uint32_t> upper(chunk.begin() + kChunk, chunk.end());
        chunk.resize(kChunk);
        chunk.shrink_to_fit();
        chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(upper));
        chunkCount_.insert(chunkCount_.begin() + static_cast<std::ptrdiff_t>(c) + 1, 0);
        RecountChunks(groups, c, c + 2);
    }
}

void GroupOrder::Erase(ValueGroups& groups, std::uint32_t id)
{
    prefixValid_ = false;
    groups.SetInOrder(id, false);
    const auto [c, offset] = Locate(groups, id);
    auto& chunk = chunks_[c];
    chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(offset));
    chunkCount_[c] -= groups.Count(id);
    // Locate reads the last id of a chunk, so an empty one has to go, along with its count.
    if (chunk.empty()) {
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
        chunkCount_.erase(chunkCount_.begin() + static_cast<std::ptrdiff_t>(c));
    }
}

// Does many changes in one linear merge instead of an Insert or Erase for each. Groups whose mark
// was cleared beforehand drop out here, without being searched for.
void GroupOrder::Rebuild(ValueGroups& groups, const std::vector<std::uint32_t>& born)
{
    prefixValid_ = false;
    std::vector<std::uint32_t> kept;
    kept.reserve(groups.Live());
    for (const auto& chunk : chunks_)
        for (std::uint32_t id : chunk)
            if (groups.InOrder(id))
                kept.push_back(id);
    // Sorted by their texts where they are, without a copy of each.
    const std::vector<std::uint32_t> order = NaturalOrderOf(
        born.size(), [&groups, &born](std::size_t k) { return std::string_view(groups.Text(born[k])); });
    std::vector<std::uint32_t> fresh(born.size());
    // The order holds positions in born, not ids: born {7, 3} with texts "b" and "a" gives order
    // {1, 0} and so fresh {3, 7}.
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint32_t id = born[order[i]];
        groups.SetInOrder(id, true);
        fresh[i] = id;
    }
    std::vector<std::uint32_t> all(kept.size() + fresh.size());
    std::merge(kept.begin(), kept.end(), fresh.begin(), fresh.end(), all.begin(),
               [&groups](std::uint32_t x, std::uint32_t y) { return Less(groups, x, y); });
    chunks_.clear();
    // Chunks start half full, leaving room for inserts before a split: 1300 ids make chunks of
    // 512, 512 and 276.
    for (std::size_t i = 0; i < all.size(); i += kChunk)
        chunks_.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(i),
                             all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), i + kChunk)));
    chunkCount_.assign(chunks_.size(), 0);
    RecountChunks(groups, 0, chunks_.size());
}

void GroupOrder::RecountChunks(const ValueGroups& groups, std::size_t from, std::size_t to)
{
    for (std::size_t c = from; c < to; ++c) {
        long count = 0;
        for (std::uint32_t id : chunks_[c])
            count += groups.Count(id);
        chunkCount_[c] = count;
    }
}

void GroupOrder::RecountChunkOf(const ValueGroups& groups, std::uint32_t id)
{
    const std::size_t c = Locate(groups, id).first;
    RecountChunks(groups, c, c + 1);
}

void GroupOrder::EnsurePrefix() const
{
    if (prefixValid_)
        return;
    // One more element than chunks holds the totals. Chunks of 512, 512 and 276 ids give first
    // rows 0, 512, 1024 and the end 1300.
    chunkRow_.resize(chunks_.size() + 1);
    chunkCumulative_.resize(chunks_.size() + 1);
    std::size_t row = 0;
    long cumulative = 0;
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        chunkRow_[c] = row;
        chunkCumulative_[c] = cumulative;
        row += chunks_[c].size();
        cumulative += chunkCount_[c];
    }
    chunkRow_[chunks_.size()] = row;
    chunkCumulative_[chunks_.size()] = cumulative;
    prefixValid_ = true;
}

std::size_t GroupOrder::RankOf(const ValueGroups& groups, std::uint32_t id) const
{
    EnsurePrefix();
    const auto [c, offset] = Locate(groups, id);
    return chunkRow_[c] + offset;
}

std::pair<std::uint32_t, long> GroupOrder::Row(const ValueGroups& groups, std::size_t row) const
{
    EnsurePrefix();
    // The closing total is left out of the search. With first rows 0, 512 and 1024, row 600 stops
    // at 1024, so it is in chunk 1 at offset 88. The row must be below the row count.
    const auto it = std::upper_bound(chunkRow_.begin(), chunkRow_.end() - 1, row);
    const std::size_t c = static_cast<std::size_t>(it - chunkRow_.begin()) - 1;
    const std::size_t offset = row - chunkRow_[c];
    const auto& chunk = chunks_[c];
    long cumulative = chunkCumulative_[c];
    // Only the counts inside this chunk are added, up to and including the row itself.
    for (std::size_t k = 0; k <= offset; ++k)
        cumulative += groups.Count(chunk[k]);
    return {chunk[offset], cumulative};
}

std::size_t GroupOrder::MemoryBytes() const
{
    // Capacities are counted rather than sizes, since spare room is held too.
    std::size_t bytes = chunks_.capacity() * sizeof(chunks_[0]);
    for (const auto& chunk : chunks_)
        bytes += chunk.capacity() * sizeof(std::uint32_t);
    bytes += chunkRow_.capacity() * sizeof(std::size_t) + chunkCumulative_.capacity() * sizeof(long);
    return bytes + chunkCount_.capacity() * sizeof(long);
}

}  // namespace stats
