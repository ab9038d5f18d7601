// Sorting the data list: the valid data lines are replaced by their values
// in numeric order, each written in a normalised form; marked lines go.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stats {

// The normalised form of a value: whole numbers in the signed 32-bit range
// as plain integers; any other finite value in fixed notation with as few
// decimals as read back to exactly the same double (at least one).
std::string FormatSortedValue(double value);

// The sorted lines; nothing when the list holds no valid data line.
// A value that cannot be written in fixed notation (infinite) keeps the
// text it was typed as.
std::optional<std::vector<std::string>> SortDataList(const std::vector<std::string>& lines, std::string_view marker,
                                                     bool ascending);

}  // namespace stats
