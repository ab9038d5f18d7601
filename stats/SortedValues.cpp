/*
 * Maintains a sorted array under edits, choosing the cheapest way by the size of the change.
 * Update sends a one-for-one edit to Replace and anything else through Remove and then Add, which
 * work in place for small batches and in a single sweep for large ones. All searches and sorts
 * that change the array use ValueBefore, and mixing in another order would make the binary
 * searches miss.
 */
#include "stats/SortedValues.h"

#include "stats/Statistics.h"

#include <algorithm>

namespace stats {
namespace {

// Updates of more values than this sort and merge.
constexpr std::size_t kSmallUpdate = 64;

// Equality as the sort order sees it, so -0 and +0 differ although == holds. NaN must stay out: it
// would count as the same as every value.
bool SameValue(double x, double y)
{
    return !ValueBefore(x, y) && !ValueBefore(y, x);
}

}  // namespace

void SortedValues::Update(std::vector<double>& removed, std::vector<double>& added)
{
    if (removed.size() == 1 && added.size() == 1) {
        Replace(removed.front(), added.front());
    } else {
        Remove(removed);
        Add(added);
    }
}

void SortedValues::Replace(double removed, double added)
{
    // One shift of the values between the two places instead of two.
    auto from = std::lower_bound(sorted_.begin(), sorted_.end(), removed, ValueBefore);
    // When the old value is absent there is no gap to reuse, so the new one is simply inserted.
    if (from == sorted_.end() || !SameValue(*from, removed)) {
        sorted_.insert(std::upper_bound(sorted_.begin(), sorted_.end(), added, ValueBefore), added);
        return;
    }
    auto to = std::upper_bound(sorted_.begin(), sorted_.end(), added, ValueBefore);
    // In {1, 2, 3, 5}, replacing 2 by 4 gives from = 1 and to = 3: the 3 moves down and 4 lands at
    // index 2. If the new place is not after the old one, the values between move up instead.
    if (to > from) {
        std::move(from + 1, to, from);
        *(to - 1) = added;
    } else {
        std::move_backward(to, from, from + 1);
        *to = added;
    }
}

void SortedValues::Remove(std::vector<double>& removed)
{
    if (removed.empty())
        return;
    // Equal sizes are taken to mean that everything goes, without comparing values.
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
        // Steps over removed values that are not in the array, which would otherwise block all
        // later matches. Each match uses up one entry, so removing a single 2 from {2, 2} leaves
        // one.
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

void SortedValues::Add(std::vector<double>& added)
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

// Both bounds are inclusive: {1, 2, 2, 5} with 2 to 3 gives 3 - 1 = 2. If lo exceeds hi, the
// second search stops at once and the count is 0.
std::size_t SortedValues::CountBetween(double lo, double hi) const
{
    // Sorted by ValueBefore is sorted by < as well.
    const auto from = std::partition_point(sorted_.begin(), sorted_.end(), [lo](double x) { return x < lo; });
    const auto to = std::partition_point(from, sorted_.end(), [hi](double x) { return x <= hi; });
    return static_cast<std::size_t>(to - from);
}

void SortedValues::TrimCapacity()
{
    // Some slack stays so that the next insertions need not reallocate: 1000 values may hold
    // capacity for 1314.
    if (sorted_.capacity() > sorted_.size() + sorted_.size() / 4 + 64)
        sorted_.shrink_to_fit();
}

}  // namespace stats
