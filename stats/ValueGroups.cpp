/*
 * Stores texts under small ids and looks them up by hash. Add fills a freed or new entry of
 * groups_ before it enters the id in slots_, and Free clears the slot before the entry, because a
 * slot's home position is computed from the hash kept in the group. A count of kNone marks a freed
 * entry. Copy and Keep pass large buffers through kept_, which they change although they are
 * const.
 */
#include "stats/ValueGroups.h"

#include <algorithm>
#include <iterator>

#include <functional>

namespace stats {

std::uint32_t ValueGroups::HashOf(std::string_view text) const
{
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text)) & ~kInOrder;
}

std::uint32_t ValueGroups::Find(std::string_view text, std::uint32_t hash) const
{
    if (slots_.empty())
        return kNone;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t id = slots_[i];
        if (id == kNone)
            return kNone;
        const Group& g = groups_[id];
        if ((g.hashAndFlag & ~kInOrder) == hash && g.text == text)
            return id;
    }
}

void ValueGroups::Rehash(std::size_t size)
{
    slots_.assign(size, kNone);
    const std::size_t mask = size - 1;
    for (std::uint32_t id = 0; id < groups_.size(); ++id) {
        if (groups_[id].count == kNone)
            continue;
        std::size_t i = Home(id, mask);
        while (slots_[i] != kNone)
            i = (i + 1) & mask;
        slots_[i] = id;
    }
}

void ValueGroups::InsertSlot(std::uint32_t id)
{
    if ((live_ + 1) * 4 > slots_.size() * 3) {
        std::size_t size = 16;
        while (size < (live_ + 1) * 2)
            size *= 2;
        Rehash(size);
    }
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(id, mask);
    while (slots_[i] != kNone)
        i = (i + 1) & mask;
    slots_[i] = id;
}

void ValueGroups::EraseSlot(std::uint32_t id)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(id, mask);
    // Stops only at the id itself, so the id must be in the table and its hash still in the group.
    while (slots_[i] != id)
        i = (i + 1) & mask;
    // Backward shift: later entries of the probe run move into the gap.
    for (std::size_t j = (i + 1) & mask; slots_[j] != kNone; j = (j + 1) & mask) {
        const std::size_t home = Home(slots_[j], mask);
        // An entry may fill the gap at i unless its home lies after i and up to j, counted round
        // the table, since a probe from that home would meet the gap first and stop. With the gap
        // at 3 and an entry at 5, home 3 moves and home 4 stays. The second form covers runs that
        // wrapped past the end.
        const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (movable) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = kNone;
}

std::uint32_t ValueGroups::Add(std::string_view text, std::uint32_t hash)
{
    std::uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(groups_.size());
        groups_.emplace_back();
    }
    Group& g = groups_[id];
    g.text = Copy(text);
    g.count = 0;
    g.hashAndFlag = hash;
    InsertSlot(id);
    ++live_;
    return id;
}

void ValueGroups::Free(std::uint32_t id)
{
    EraseSlot(id);
    Group& g = groups_[id];
    Keep(std::move(g.text));
    // Keep leaves a short text where it was; the swap releases its memory too.
    std::string().swap(g.text);
    g.count = kNone;
    g.hashAndFlag = 0;
    free_.push_back(id);
    --live_;
}

std::string ValueGroups::Copy(std::string_view text) const
{
    std::string copy;
    if (text.size() >= kLongText) {
        // The smallest that holds it (they are kept largest first).
        const auto fits = std::find_if(kept_.rbegin(), kept_.rend(),
                                       [&](const std::string& k) { return k.capacity() >= text.size(); });
        if (fits != kept_.rend()) {
            copy = std::move(*fits);
            // base() of a reverse iterator points one past its element, hence the step by next.
            // With capacities 200000, 100000 and 70000 kept, a text of 80000 takes the buffer of
            // 100000.
            kept_.erase(std::next(fits).base());
        } else {
            // Room for the line to grow as it is typed on.
            copy.reserve(text.size() + text.size() / 16);
        }
    }
    copy.assign(text);
    return copy;
}

void ValueGroups::Keep(std::string&& text) const
{
    if (text.capacity() < kLongText)
        return;
    text.clear();
    kept_.push_back(std::move(text));
    // The largest stay.
    std::sort(kept_.begin(), kept_.end(),
              [](const std::string& a, const std::string& b) { return a.capacity() > b.capacity(); });
    if (kept_.size() > kKept)
        kept_.resize(kKept);
}

void ValueGroups::TrimCapacities()
{
    groups_.shrink_to_fit();
    if (free_.capacity() > free_.size() + free_.size() / 4 + 64)
        free_.shrink_to_fit();
}

std::size_t ValueGroups::MemoryBytes() const
{
    // The deque's blocks of 512 bytes and its map of them.
    const std::size_t dequeBlocks = (groups_.size() * sizeof(Group) + 511) / 512 + 1;
    std::size_t bytes = dequeBlocks * (512 + sizeof(void*)) + free_.capacity() * sizeof(std::uint32_t);
    // Texts of up to 15 bytes are taken to sit inside the string object; longer ones add their
    // capacity and the terminating null.
    for (const Group& g : groups_)
        if (g.text.capacity() > 15)
            bytes += g.text.capacity() + 1;
    for (const std::string& k : kept_)
        bytes += k.capacity() + 1;
    return bytes + slots_.capacity() * sizeof(std::uint32_t);
}

}  // namespace stats
