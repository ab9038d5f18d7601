// The valid values of the data list, kept sorted (by ValueBefore, so by <
// as well) through every edit: one value replaced shifts the values between
// its two places, a few are inserted or erased one by one, many are sorted
// and merged.
#pragma once

#include <cstddef>
#include <vector>

namespace stats {

class SortedValues {
public:
    // The values `removed` go and `added` come (both are reordered).
    void Update(std::vector<double>& removed, std::vector<double>& added);
    void Clear() { sorted_.clear(); }
    const std::vector<double>& Values() const { return sorted_; }
    // The values v with lo <= v <= hi.
    std::size_t CountBetween(double lo, double hi) const;

    void TrimCapacity();
    // The bytes held besides the object itself.
    std::size_t MemoryBytes() const { return sorted_.capacity() * sizeof(double); }

private:
    void Replace(double removed, double added);
    void Remove(std::vector<double>& removed);
    void Add(std::vector<double>& added);

    std::vector<double> sorted_;
};

}  // namespace stats
