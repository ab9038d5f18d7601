/*
 * Turns the valid lines of a list into sorted, uniformly written numbers. SortDataList parses each
 * valid line once, sorts the values together with their typed texts, and has FormatSortedValue
 * write the finite ones.
 */
#include "stats/Sorting.h"

#include "numeric/Numeric.h"
#include "stats/DataList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace stats {

std::string FormatSortedValue(double value)
{
    if (numeric::IsWholeNumber(value))
        return numeric::FormatWholeOrDecimal(value, 0);
    // Must come before the fixed notation, where the missing point would get ".0" appended to an
    // infinity's text.
    if (!std::isfinite(value))
        return numeric::Format("%lf", value);
    // The shortest fixed notation that reads back exactly; the smallest
    // subnormal needs about 1080 characters.
    char buffer[1200];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // Reached by whole values outside the integer form's range: 3000000000 becomes "3000000000.0".
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::optional<std::vector<std::string>> SortDataList(const std::vector<std::string>& lines, std::string_view marker,
                                                     bool ascending)
{
    struct Value {
        double value;
        std::string_view text;
    };
    // The texts are views into lines, which therefore must stay unchanged until the result is
    // built.
    std::vector<Value> values;
    for (const std::string& line : lines)
        if (IsValidDataLine(line, marker)) {
            const std::string_view t = numeric::Trim(line);
            values.push_back({numeric::PrefixToDouble(t), t});
        }
    if (values.empty())
        return std::nullopt;
    // Stable in both directions, so equal values keep their list order; this shows for infinite
    // ones, whose typed texts can differ.
    if (ascending)
        std::stable_sort(values.begin(), values.end(),
                         [](const Value& x, const Value& y) { return x.value < y.value; });
    else
        std::stable_sort(values.begin(), values.end(),
                         [](const Value& x, const Value& y) { return x.value > y.value; });
    std::vector<std::string> sorted;
    sorted.reserve(values.size());
    for (const Value& v : values)
        sorted.push_back(std::isfinite(v.value) ? FormatSortedValue(v.value) : std::string(v.text));
    return sorted;
}

}  // namespace stats
