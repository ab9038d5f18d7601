#include "stats/DataListIndex.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Numeric.h"
#include "stats/Frequency.h"
#include "stats/Sorting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace stats {
namespace {

constexpr std::size_t kBlock = 512;
// Lines per block of the list-order sum.
constexpr std::size_t kSumBlock = 4096;
// Updates touching more lines than this are applied in bulk.
constexpr std::size_t kSmallUpdate = 64;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The value of a valid data line's trimmed text, exactly as the prefix
// conversion gives it; the common plain decimal takes the fast road.
double ValueOf(std::string_view t)
{
    std::string_view digits = t;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    if (!digits.empty() && digits.front() != '+' && numeric::IsNumericText(t)) {
        double v = 0;
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::fixed);
        if (r.ec == std::errc() && r.ptr == digits.data() + digits.size())
            return v;
    }
    return numeric::PrefixToDouble(t);
}

bool SameValue(double x, double y)
{
    return !ValueBefore(x, y) && !ValueBefore(y, x);
}

}  // namespace

DataListIndex::DataListIndex(std::string marker) : marker_(std::move(marker))
{
}

bool DataListIndex::Less(std::uint32_t a, std::uint32_t b) const
{
    return CompareNaturalOrder(groups_[a].text.c_str(), groups_[b].text.c_str()) < 0;
}

std::uint32_t DataListIndex::HashOf(std::string_view text) const
{
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text)) & ~kInList;
}

std::uint32_t DataListIndex::FindGroup(std::string_view text, std::uint32_t hash) const
{
    if (slots_.empty())
        return kNone;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t id = slots_[i];
        if (id == kNone)
            return kNone;
        const Group& g = groups_[id];
        if ((g.hashAndFlag & ~kInList) == hash && g.text == text)
            return id;
    }
}

void DataListIndex::Rehash(std::size_t size)
{
    slots_.assign(size, kNone);
    const std::size_t mask = size - 1;
    for (std::uint32_t id = 0; id < groups_.size(); ++id) {
        if (groups_[id].count == kNone)
            continue;
        std::size_t i = (groups_[id].hashAndFlag & ~kInList) & mask;
        while (slots_[i] != kNone)
            i = (i + 1) & mask;
        slots_[i] = id;
    }
}

void DataListIndex::InsertSlot(std::uint32_t id)
{
    if ((liveGroups_ + 1) * 4 > slots_.size() * 3) {
        std::size_t size = 16;
        while (size < (liveGroups_ + 1) * 2)
            size *= 2;
        Rehash(size);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = (groups_[id].hashAndFlag & ~kInList) & mask;
    while (slots_[i] != kNone)
        i = (i + 1) & mask;
    slots_[i] = id;
}

void DataListIndex::EraseSlot(std::uint32_t id)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = (groups_[id].hashAndFlag & ~kInList) & mask;
    while (slots_[i] != id)
        i = (i + 1) & mask;
    // Backward shift: later entries of the probe run move into the gap.
    for (std::size_t j = (i + 1) & mask; slots_[j] != kNone; j = (j + 1) & mask) {
        const std::size_t home = (groups_[slots_[j]].hashAndFlag & ~kInList) & mask;
        const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (movable) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = kNone;
}

std::uint32_t DataListIndex::NewGroup(std::string_view text, std::uint32_t hash)
{
    std::uint32_t id;
    if (!freeGroups_.empty()) {
        id = freeGroups_.back();
        freeGroups_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(groups_.size());
        groups_.emplace_back();
    }
    Group& g = groups_[id];
    g.text.assign(text);
    g.count = 0;
    g.hashAndFlag = hash;
    InsertSlot(id);
    ++liveGroups_;
    return id;
}

void DataListIndex::FreeGroup(std::uint32_t id)
{
    EraseSlot(id);
    Group& g = groups_[id];
    std::string().swap(g.text);
    g.count = kNone;
    g.hashAndFlag = 0;
    freeGroups_.push_back(id);
    --liveGroups_;
}

std::pair<std::size_t, std::size_t> DataListIndex::Locate(std::uint32_t id) const
{
    // The first block whose last text is not before this one.
    std::size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (Less(blocks_[mid].back(), id))
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == blocks_.size())
        return {lo, 0};
    const auto& block = blocks_[lo];
    const auto it = std::lower_bound(block.begin(), block.end(), id,
                                     [this](std::uint32_t x, std::uint32_t y) { return Less(x, y); });
    return {lo, static_cast<std::size_t>(it - block.begin())};
}

void DataListIndex::InsertOrdered(std::uint32_t id)
{
    prefixValid_ = false;
    groups_[id].hashAndFlag |= kInList;
    if (blocks_.empty()) {
        blocks_.push_back({id});
        blockCount_.assign(1, groups_[id].count);
        return;
    }
    auto [b, offset] = Locate(id);
    if (b == blocks_.size()) {
        b = blocks_.size() - 1;
        offset = blocks_[b].size();
    }
    auto& block = blocks_[b];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(offset), id);
    blockCount_[b] += groups_[id].count;
    if (block.size() >= 2 * kBlock) {
        std::vector<std::uint32_t> upper(block.begin() + kBlock, block.end());
        block.resize(kBlock);
        block.shrink_to_fit();
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
        blockCount_.insert(blockCount_.begin() + static_cast<std::ptrdiff_t>(b) + 1, 0);
        SumBlockCounts(b, b + 2);
    }
}

void DataListIndex::EraseOrdered(std::uint32_t id)
{
    prefixValid_ = false;
    groups_[id].hashAndFlag &= ~kInList;
    const auto [b, offset] = Locate(id);
    auto& block = blocks_[b];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(offset));
    blockCount_[b] -= groups_[id].count;
    if (block.empty()) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
        blockCount_.erase(blockCount_.begin() + static_cast<std::ptrdiff_t>(b));
    }
}

void DataListIndex::RebuildOrder(const std::vector<std::uint32_t>& born)
{
    prefixValid_ = false;
    // The groups still in the list keep their order; the new ones are
    // sorted among themselves and merged in.
    std::vector<std::uint32_t> kept;
    kept.reserve(liveGroups_);
    for (const auto& block : blocks_)
        for (std::uint32_t id : block)
            if (groups_[id].hashAndFlag & kInList)
                kept.push_back(id);
    // Sorted by their texts where they are, without a copy of each.
    const std::vector<std::uint32_t> order
        = NaturalOrderOf(born.size(), [this, &born](std::size_t k) { return std::string_view(groups_[born[k]].text); });
    std::vector<std::uint32_t> fresh(born.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint32_t id = born[order[i]];
        groups_[id].hashAndFlag |= kInList;
        fresh[i] = id;
    }
    std::vector<std::uint32_t> all(kept.size() + fresh.size());
    std::merge(kept.begin(), kept.end(), fresh.begin(), fresh.end(), all.begin(),
               [this](std::uint32_t x, std::uint32_t y) { return Less(x, y); });
    blocks_.clear();
    for (std::size_t i = 0; i < all.size(); i += kBlock)
        blocks_.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(i),
                             all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), i + kBlock)));
    blockCount_.assign(blocks_.size(), 0);
    SumBlockCounts(0, blocks_.size());
}

void DataListIndex::SumBlockCounts(std::size_t from, std::size_t to)
{
    for (std::size_t b = from; b < to; ++b) {
        long count = 0;
        for (std::uint32_t id : blocks_[b])
            count += groups_[id].count;
        blockCount_[b] = count;
    }
}

void DataListIndex::EnsurePrefix() const
{
    if (prefixValid_)
        return;
    blockRow_.resize(blocks_.size() + 1);
    blockCumulative_.resize(blocks_.size() + 1);
    std::size_t row = 0;
    long cumulative = 0;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        blockRow_[b] = row;
        blockCumulative_[b] = cumulative;
        row += blocks_[b].size();
        cumulative += blockCount_[b];
    }
    blockRow_[blocks_.size()] = row;
    blockCumulative_[blocks_.size()] = cumulative;
    prefixValid_ = true;
}

std::size_t DataListIndex::RankOf(std::uint32_t id) const
{
    EnsurePrefix();
    const auto [b, offset] = Locate(id);
    return blockRow_[b] + offset;
}

std::pair<std::size_t, std::size_t> DataListIndex::BlockOfRow(std::size_t row) const
{
    EnsurePrefix();
    const auto it = std::upper_bound(blockRow_.begin(), blockRow_.end() - 1, row);
    const std::size_t b = static_cast<std::size_t>(it - blockRow_.begin()) - 1;
    return {b, row - blockRow_[b]};
}

void DataListIndex::ReplaceSortedValue(double removed, double added)
{
    // One shift of the values between the two places instead of two.
    auto from = std::lower_bound(sorted_.begin(), sorted_.end(), removed, ValueBefore);
    if (from == sorted_.end() || !SameValue(*from, removed)) {
        sorted_.insert(std::upper_bound(sorted_.begin(), sorted_.end(), added, ValueBefore), added);
        return;
    }
    auto to = std::upper_bound(sorted_.begin(), sorted_.end(), added, ValueBefore);
    if (to > from) {
        std::move(from + 1, to, from);
        *(to - 1) = added;
    } else {
        std::move_backward(to, from, from + 1);
        *to = added;
    }
}

double DataListIndex::ListOrderSum() const
{
    // Restart from the last block end that no change has touched since;
    // a non-finite running sum there means a fault, which a restart from
    // the top raises again.
    std::size_t block = std::min(sumBlocksValid_, value_.size() / kSumBlock);
    while (block > 0 && !std::isfinite(sumAtBlockEnd_[block - 1]))
        block = 0;
    double sum = block == 0 ? 0 : sumAtBlockEnd_[block - 1];
    sumAtBlockEnd_.resize(value_.size() / kSumBlock);
    for (; block < sumAtBlockEnd_.size(); ++block) {
        sum = AddInListOrder(sum, value_.data() + block * kSumBlock, kSumBlock);
        sumAtBlockEnd_[block] = sum;
    }
    sumBlocksValid_ = sumAtBlockEnd_.size();
    const std::size_t done = sumAtBlockEnd_.size() * kSumBlock;
    return AddInListOrder(sum, value_.data() + done, value_.size() - done);
}

void DataListIndex::RemoveSortedValues(std::vector<double>& removed)
{
    if (removed.empty())
        return;
    if (removed.size() == sorted_.size()) {
        sorted_.clear();
        return;
    }
    if (removed.size() <= kSmallUpdate) {
        for (double v : removed) {
            const auto it = std::lower_bound(sorted_.begin(), sorted_.end(), v, ValueBefore);
            if (it != sorted_.end() && SameValue(*it, v))
                sorted_.erase(it);
        }
        return;
    }
    std::sort(removed.begin(), removed.end(), ValueBefore);
    std::size_t out = 0, r = 0;
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
        while (r < removed.size() && ValueBefore(removed[r], sorted_[i]))
            ++r;
        if (r < removed.size() && SameValue(removed[r], sorted_[i])) {
            ++r;
            continue;
        }
        sorted_[out++] = sorted_[i];
    }
    sorted_.resize(out);
}

void DataListIndex::AddSortedValues(std::vector<double>& added)
{
    if (added.empty())
        return;
    if (added.size() <= kSmallUpdate) {
        for (double v : added)
            sorted_.insert(std::upper_bound(sorted_.begin(), sorted_.end(), v, ValueBefore), v);
        return;
    }
    std::sort(added.begin(), added.end(), ValueBefore);
    if (sorted_.empty()) {
        sorted_ = std::move(added);
        sorted_.shrink_to_fit();
        return;
    }
    std::vector<double> merged(sorted_.size() + added.size());
    std::merge(sorted_.begin(), sorted_.end(), added.begin(), added.end(), merged.begin(), ValueBefore);
    sorted_ = std::move(merged);
}

DataListIndex::RowChanges DataListIndex::ReplaceLines(std::size_t first, std::size_t removed,
                                                      const std::vector<std::string>& added)
{
    return ReplaceLines(first, removed, added.size(), [&added](std::size_t k) { return std::string_view(added[k]); });
}

DataListIndex::RowChanges DataListIndex::ReplaceLines(std::size_t first, std::size_t removed, std::size_t count,
                                                      const LineSource& line)
{
    removed = std::min(removed, LineCount() - std::min(first, LineCount()));
    first = std::min(first, LineCount());
    const bool small = removed + count <= kSmallUpdate;
    const bool whole = first == 0 && removed == LineCount();

    LineUpdate update;
    // The groups whose counts a small update changes: their blocks' counts
    // are summed again (a large one sums every block).
    std::vector<std::uint32_t> touched;
    if (small)
        touched.assign(group_.begin() + static_cast<std::ptrdiff_t>(first),
                       group_.begin() + static_cast<std::ptrdiff_t>(first + removed));
    TakeOutLines(first, removed, whole, update);
    ReadNewLines(count, line, update);
    if (small)
        touched.insert(touched.end(), update.groups.begin(), update.groups.end());
    SpliceListOrder(first, removed, whole, update);
    MarkSumBlocks(first, removed, count);
    if (whole)
        sorted_.clear();
    UpdateSortedValues(update.oldValues, update.newValues);
    RowChanges changes = UpdateGroupOrder(update.emptied, update.born, small);
    if (changes.reset) {
        SumBlockCounts(0, blocks_.size());
    } else {
        for (std::uint32_t g : touched)
            if (g != kNone && (groups_[g].hashAndFlag & kInList)) {
                const std::size_t b = Locate(g).first;
                SumBlockCounts(b, b + 1);
            }
    }
    prefixValid_ = false;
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
        --groups_[g].count;
        --count_;
        if (groups_[g].count == 0)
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
        if (t.empty() || (!marker_.empty() && t.front() == marker_.front())) {
            update.values[k] = kNaN;
            update.groups[k] = kNone;
            continue;
        }
        const double v = ValueOf(t);
        const std::uint32_t hash = HashOf(t);
        std::uint32_t g = FindGroup(t, hash);
        if (g == kNone) {
            g = NewGroup(t, hash);
            update.born.push_back(g);
        }
        ++groups_[g].count;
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

void DataListIndex::MarkSumBlocks(std::size_t first, std::size_t removed, std::size_t added)
{
    sumBlocksValid_ = std::min(sumBlocksValid_, first / kSumBlock);
    // Lines that kept their places leave their blocks' sums alone.
    const std::size_t blocks = (value_.size() + kSumBlock - 1) / kSumBlock;
    const std::size_t from = std::min(first / kSumBlock, blockDirty_.size());
    const std::size_t to = removed == added ? (first + removed + kSumBlock - 1) / kSumBlock : blocks;
    blockDirty_.resize(blocks, 1);
    blockSums_.resize(blocks);
    for (std::size_t b = from; b < std::min(to, blocks); ++b)
        blockDirty_[b] = 1;
}

void DataListIndex::UpdateSortedValues(std::vector<double>& oldValues, std::vector<double>& newValues)
{
    if (oldValues.size() == 1 && newValues.size() == 1) {
        ReplaceSortedValue(oldValues.front(), newValues.front());
    } else {
        RemoveSortedValues(oldValues);
        AddSortedValues(newValues);
    }
}

// Groups left with no line go; new groups take their places in order.
DataListIndex::RowChanges DataListIndex::UpdateGroupOrder(const std::vector<std::uint32_t>& emptied,
                                                          const std::vector<std::uint32_t>& born, bool small)
{
    std::vector<std::uint32_t> dead;
    for (std::uint32_t g : emptied)
        if (groups_[g].count == 0 && (groups_[g].hashAndFlag & kInList))
            dead.push_back(g);
    std::sort(dead.begin(), dead.end());
    dead.erase(std::unique(dead.begin(), dead.end()), dead.end());
    prefixValid_ = false;
    RowChanges changes;
    if (small && dead.size() + born.size() <= kSmallUpdate) {
        for (std::uint32_t g : dead)
            changes.removed.push_back(RankOf(g));
        std::sort(changes.removed.begin(), changes.removed.end());
        for (std::uint32_t g : dead) {
            EraseOrdered(g);
            FreeGroup(g);
        }
        for (std::uint32_t g : born)
            InsertOrdered(g);
        for (std::uint32_t g : born)
            changes.inserted.push_back(RankOf(g));
        std::sort(changes.inserted.begin(), changes.inserted.end());
    } else {
        changes.reset = true;
        for (std::uint32_t g : dead)
            groups_[g].hashAndFlag &= ~kInList;
        RebuildOrder(born);
        for (std::uint32_t g : dead)
            FreeGroup(g);
    }
    return changes;
}

// Long lists keep no more room than they use.
void DataListIndex::TrimCapacities()
{
    const auto trim = [](auto& v) {
        if (v.capacity() > v.size() + v.size() / 4 + 64)
            v.shrink_to_fit();
    };
    trim(value_);
    trim(group_);
    trim(sorted_);
    groups_.shrink_to_fit();
    trim(freeGroups_);
}

std::size_t DataListIndex::MemoryBytes() const
{
    std::size_t bytes = sizeof *this + marker_.capacity();
    bytes += value_.capacity() * sizeof(double) + group_.capacity() * sizeof(std::uint32_t);
    bytes += sorted_.capacity() * sizeof(double);
    // The deque's blocks of 512 bytes and its map of them.
    const std::size_t groupBlocks = (groups_.size() * sizeof(Group) + 511) / 512 + 1;
    bytes += groupBlocks * (512 + sizeof(void*)) + freeGroups_.capacity() * sizeof(std::uint32_t);
    for (const Group& g : groups_)
        if (g.text.capacity() > 15)
            bytes += g.text.capacity() + 1;
    bytes += slots_.capacity() * sizeof(std::uint32_t);
    bytes += blocks_.capacity() * sizeof(blocks_[0]);
    for (const auto& block : blocks_)
        bytes += block.capacity() * sizeof(std::uint32_t);
    bytes += blockRow_.capacity() * sizeof(std::size_t) + blockCumulative_.capacity() * sizeof(long);
    bytes += blockCount_.capacity() * sizeof(long);
    bytes += sumAtBlockEnd_.capacity() * sizeof(double);
    bytes += blockSums_.capacity() * sizeof(BlockSums) + blockDirty_.capacity();
    return bytes;
}

void DataListIndex::SumBlock(std::size_t b) const
{
    using Extended = long double;
    BlockSums s;
    const std::size_t begin = b * kSumBlock, end = std::min(value_.size(), begin + kSumBlock);
    Extended sum = 0, wSum = 0, wSquares = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double v = value_[i];
        if (v != v)
            continue;
        ++s.n;
        sum += v;
        if (v > 0) {
            ++s.positive;
            wSum += v;
            wSquares += static_cast<Extended>(v) * v;
        } else if (v == 0) {
            ++s.zero;
        } else {
            ++s.negative;
        }
    }
    s.weightSum = static_cast<double>(wSum);
    s.weightSquares = static_cast<double>(wSquares);
    if (s.n > 0) {
        s.mean = static_cast<double>(sum / s.n);
        Extended deviations = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const double v = value_[i];
            if (v == v)
                deviations += (static_cast<Extended>(v) - s.mean) * (static_cast<Extended>(v) - s.mean);
        }
        s.squaredDeviations = static_cast<double>(deviations);
    }
    blockSums_[b] = s;
    blockDirty_[b] = 0;
}

void DataListIndex::RefreshBlocks() const
{
    for (std::size_t b = 0; b < blockSums_.size(); ++b) {
        const BlockSums& s = blockSums_[b];
        const bool finite = std::isfinite(s.mean) && std::isfinite(s.squaredDeviations) && std::isfinite(s.weightSum)
                            && std::isfinite(s.weightSquares);
        if (blockDirty_[b] || !finite)
            SumBlock(b);
    }
}

DataListIndex::Moments DataListIndex::ValueMoments() const
{
    // Blocks combined by Chan, Golub and LeVeque's pairwise update, so
    // that no sum of squares cancels.
    using Extended = long double;
    RefreshBlocks();
    Moments m;
    Extended mean = 0, deviations = 0;
    for (const BlockSums& s : blockSums_) {
        if (s.n == 0)
            continue;
        const std::size_t n = m.n + s.n;
        const Extended delta = static_cast<Extended>(s.mean) - mean;
        mean += delta * s.n / n;
        deviations += s.squaredDeviations + delta * delta * (static_cast<Extended>(m.n) * s.n / n);
        m.n = n;
    }
    m.mean = static_cast<double>(mean);
    m.squaredDeviations = static_cast<double>(deviations);
    return m;
}

DataListIndex::WeightSums DataListIndex::Weights() const
{
    using Extended = long double;
    RefreshBlocks();
    WeightSums w;
    Extended sum = 0, squares = 0;
    for (const BlockSums& s : blockSums_) {
        w.positive += s.positive;
        w.zero += s.zero;
        w.negative += s.negative;
        sum += s.weightSum;
        squares += s.weightSquares;
    }
    w.sum = static_cast<double>(sum);
    w.sumSquares = static_cast<double>(squares);
    return w;
}

std::size_t DataListIndex::CountBetween(double lo, double hi) const
{
    // Sorted by ValueBefore is sorted by < as well.
    const auto from = std::partition_point(sorted_.begin(), sorted_.end(), [lo](double x) { return x < lo; });
    const auto to = std::partition_point(from, sorted_.end(), [hi](double x) { return x <= hi; });
    return static_cast<std::size_t>(to - from);
}

std::string_view DataListIndex::FirstLineHolding(double value) const
{
    for (std::size_t i = 0; i < value_.size(); ++i)
        if (value_[i] == value)
            return groups_[group_[i]].text;
    return {};
}

DataListIndex::RowChanges DataListIndex::Transaction::ReplaceLines(std::size_t first, std::size_t removed,
                                                                   const std::vector<std::string>& added)
{
    return ReplaceLines(first, removed, added.size(), [&added](std::size_t k) { return std::string_view(added[k]); });
}

DataListIndex::RowChanges DataListIndex::Transaction::ReplaceLines(std::size_t first, std::size_t removed,
                                                                   std::size_t count, const LineSource& line)
{
    first = std::min(first, index_->LineCount());
    removed = std::min(removed, index_->LineCount() - first);
    steps_.push_back({first, count, index_->IndexedLines(first, removed)});
    rolledBack_ = false;
    return index_->ReplaceLines(first, removed, count, line);
}

void DataListIndex::Transaction::Swap(Step& step)
{
    std::vector<std::string> replaced = index_->IndexedLines(step.first, step.count);
    index_->ReplaceLines(step.first, step.count, step.lines);
    step.count = step.lines.size();
    step.lines = std::move(replaced);
}

void DataListIndex::Transaction::Rollback()
{
    if (rolledBack_)
        return;
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
        Swap(*step);
    rolledBack_ = true;
}

void DataListIndex::Transaction::Reapply()
{
    if (!rolledBack_)
        return;
    for (Step& step : steps_)
        Swap(step);
    rolledBack_ = false;
}

FrequencyTable DataListIndex::FrequencyTableCopy() const
{
    FrequencyTable table;
    table.total = static_cast<long>(Count());
    table.entries.reserve(GroupCount());
    long cumulative = 0;
    ForEachGroup([&](const std::string& text, long count) {
        cumulative += count;
        table.entries.push_back({text, count, cumulative});
    });
    return table;
}

std::vector<std::string> DataListIndex::IndexedLines(std::size_t first, std::size_t count) const
{
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = first; i < first + count && i < group_.size(); ++i)
        lines.push_back(group_[i] == kNone ? marker_ : groups_[group_[i]].text);
    return lines;
}

numeric::ComputationFaults DataListIndex::ComputeStatisticsFromIndex(int precision, char decimalSeparator,
                                                                     StatisticsTexts& out) const
{
    const std::size_t n = count_;
    const auto sum = [this] {
        const double s = ListOrderSum();
        numeric::CheckFloatingPoint();
        return s;
    };
    if (n == 0)
        return ComputeStatisticsFromSortedValues(0, sum, nullptr, {}, {}, precision, decimalSeparator, out);
    return ComputeStatisticsFromSortedValues(n, sum, sorted_.data(), FirstLineHolding(sorted_.front()),
                                             FirstLineHolding(sorted_.back()), precision, decimalSeparator, out);
}

std::string DataListIndex::Cell(std::size_t row, int column) const
{
    const long total = static_cast<long>(count_);
    if (row >= liveGroups_)
        return FrequencyCell("Total", total, total, total, column, true);
    const auto [b, offset] = BlockOfRow(row);
    const auto& block = blocks_[b];
    long cumulative = blockCumulative_[b];
    for (std::size_t k = 0; k <= offset; ++k)
        cumulative += groups_[block[k]].count;
    const Group& g = groups_[block[offset]];
    return FrequencyCell(g.text, static_cast<long>(g.count), cumulative, total, column, false);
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
    for (const auto& block : blocks_)
        for (std::uint32_t id : block) {
            const Group& g = groups_[id];
            cumulative += g.count;
            row(g.text, static_cast<long>(g.count), cumulative, total, false);
        }
    row("Total", total, total, total, true);
    return report;
}

std::optional<std::vector<std::string>> DataListIndex::SortedLines(bool ascending) const
{
    if (count_ == 0)
        return std::nullopt;
    std::vector<std::string> lines;
    lines.reserve(count_);
    const std::size_t n = sorted_.size();
    for (std::size_t k = 0; k < n;) {
        // A run of equal values: one text, or for infinite values the texts
        // as typed, in list order (the sort is stable).
        const std::size_t i = ascending ? k : n - 1 - k;
        const double v = sorted_[i];
        std::size_t run = 1;
        while (k + run < n && sorted_[ascending ? k + run : n - 1 - k - run] == v)
            ++run;
        if (std::isfinite(v)) {
            const std::string text = FormatSortedValue(v);
            lines.insert(lines.end(), run, text);
        } else {
            for (std::size_t j = 0; j < value_.size(); ++j)
                if (value_[j] == v)
                    lines.push_back(groups_[group_[j]].text);
        }
        k += run;
    }
    return lines;
}

}  // namespace stats
