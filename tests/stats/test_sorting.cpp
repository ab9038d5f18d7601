// Sorting the data list: order, direction, dropped marked lines, and values
// written back without losing any digit.
#include "stats/Sorting.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(SortDataList, OrdersValidLinesAndDropsMarkedOnes)
{
    // Dereferencing needs a result, which exists when at least one valid line is left.
    EXPECT_EQ(*stats::SortDataList({"3", "1", "2"}, "* ", true), (Lines{"1", "2", "3"}));
    EXPECT_EQ(*stats::SortDataList({"3", "1", "2"}, "* ", false), (Lines{"3", "2", "1"}));
    EXPECT_EQ(*stats::SortDataList({"5", "* abc", "2"}, "* ", true), (Lines{"2", "5"}));
    // Values are written anew from the number, not copied as typed: "2.50" loses its zero and
    // "007" becomes "7".
    EXPECT_EQ(*stats::SortDataList({"2.50", "007", "-1.0"}, "* ", true), (Lines{"-1", "2.5", "7"}));
    // A lone minus is a valid line with the value 0 and comes back as "0".
    EXPECT_EQ(*stats::SortDataList({"4", "-", "2"}, "* ", true), (Lines{"0", "2", "4"}));
    // A line marked by the user with a blank before the marker is dropped too.
    EXPECT_EQ(*stats::SortDataList({" *5", "9", "+4", " 3 "}, "* ", true), (Lines{"3", "4", "9"}));
    // Nothing left to sort gives no value, not an empty list. "*5" counts as marked even without
    // the blank of the marker.
    EXPECT_FALSE(stats::SortDataList({"* abc", "*5"}, "* ", true).has_value());
    EXPECT_FALSE(stats::SortDataList({}, "* ", true).has_value());
}

// Reading back is compared for exact equality, down to 5e-324, the smallest positive double.
TEST(SortDataList, WritesValuesThatReadBackExactly)
{
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers that fit 32 signed bits are written bare, larger ones with ".0": -2147483648
    // still fits, 2147483648 does not. Negative zero loses its sign, and small values are written
    // out without an exponent.
    for (const Case& c : std::initializer_list<Case>{{7, "7"},
                                                     {-12, "-12"},
                                                     {0, "0"},
                                                     {-0.0, "0"},
                                                     {2.5, "2.5"},
                                                     {0.1234567, "0.1234567"},
                                                     {0.0000001, "0.0000001"},
                                                     {12345678901.0, "12345678901.0"},
                                                     {3000000000.0, "3000000000.0"},
                                                     {-2147483648.0, "-2147483648"},
                                                     {2147483648.0, "2147483648.0"},
                                                     {0.1, "0.1"},
                                                     {1e-20, "0.00000000000000000001"},
                                                     {123456.789012345, "123456.789012345"}})
        EXPECT_EQ(stats::FormatSortedValue(c.value), c.text) << c.text;
    // Long decimals round-trip.
    for (double v : {0.1 + 0.2, 1.0 / 3, 299.85000000000001, 1e22 + 1, 5e-324})
        EXPECT_EQ(std::strtod(stats::FormatSortedValue(v).c_str(), nullptr), v);
}

}  // namespace
