// The data list's distinct valid texts, each a group with its count of
// lines, found by text through a hash table (open addressing, linear
// probing). A group keeps its id while it lives; freed ids are used again.
// Each group also carries whether it stands in the natural order
// (GroupOrder), which holds only ids.
//
// The buffers of a few long texts that went (a freed group's, a copy taken
// for a transaction) are kept for the next long text: a line of fifty
// million digits edited key after key then costs copies into memory
// already mapped, not fresh pages for every copy.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

class ValueGroups {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::uint32_t HashOf(std::string_view text) const;
    // The group of that text and hash, or kNone.
    std::uint32_t Find(std::string_view text, std::uint32_t hash) const;
    // A new group of no lines.
    std::uint32_t Add(std::string_view text, std::uint32_t hash);
    void Free(std::uint32_t id);

    const std::string& Text(std::uint32_t id) const { return groups_[id].text; }
    std::uint32_t Count(std::uint32_t id) const { return groups_[id].count; }
    void AddLine(std::uint32_t id) { ++groups_[id].count; }
    // The lines left in the group.
    std::uint32_t RemoveLine(std::uint32_t id) { return --groups_[id].count; }
    bool InOrder(std::uint32_t id) const { return (groups_[id].hashAndFlag & kInOrder) != 0; }
    void SetInOrder(std::uint32_t id, bool in)
    {
        groups_[id].hashAndFlag = in ? groups_[id].hashAndFlag | kInOrder : groups_[id].hashAndFlag & ~kInOrder;
    }
    // The groups alive.
    std::size_t Live() const { return live_; }

    // A copy of a text, in a kept buffer when it is long; and a text's
    // buffer handed back for that.
    std::string Copy(std::string_view text) const;
    void Keep(std::string&& text) const;

    void TrimCapacities();
    // The bytes held besides the object itself.
    std::size_t MemoryBytes() const;

private:
    static constexpr std::uint32_t kInOrder = 0x80000000u;

    struct Group {
        std::string text;
        std::uint32_t count = 0;
        // Low 31 bits: hash of the text; top bit: in the natural order.
        std::uint32_t hashAndFlag = 0;
    };

    // Texts at least this long keep their buffers, at most kKept of them.
    static constexpr std::size_t kLongText = 1 << 16;
    static constexpr std::size_t kKept = 4;
    mutable std::vector<std::string> kept_;

    std::size_t Home(std::uint32_t id, std::size_t mask) const { return (groups_[id].hashAndFlag & ~kInOrder) & mask; }
    void InsertSlot(std::uint32_t id);
    void EraseSlot(std::uint32_t id);
    void Rehash(std::size_t slots);

    // A deque: a new group never moves the others, so the first new value
    // after a paste of millions costs no copy of every group, and growing
    // never holds two copies at once.
    std::deque<Group> groups_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
    std::vector<std::uint32_t> slots_;
};

}  // namespace stats
