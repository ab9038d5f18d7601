// The frequency table: natural order, grouping by text, the percentage
// texts and the report.
#include "stats/Frequency.h"
#include "stats/NaturalOrder.h"

#include "../data/CountingText.h"

#include <gtest/gtest.h>

namespace {

std::vector<stats::DataEntry> Entries(const std::vector<std::string>& texts)
{
    // The texts go through the real reader, so the table gets them trimmed and without blank or
    // marked lines.
    return stats::ReadDataEntries(texts, "* ");
}

// One of the two digit-run rules, from the texts' first characters on.
int CompareDigitRuns(const char* a, const char* b, bool asFractions)
{
    std::size_t length = 0;
    // The comparison starts at the first character of both texts. It also hands back a run length,
    // which these checks do not need.
    return stats::natural::CompareDigitRuns(stats::natural::CText{a}, 0, stats::natural::CText{b}, 0, asFractions,
                                            length);
}

std::vector<std::string> Order(const std::vector<std::string>& texts)
{
    std::vector<std::string> values;
    // The entries hold one element per distinct text; the Total row is not among them, though
    // RowCount() counts it.
    for (const auto& entry : stats::BuildFrequencyTable(Entries(texts)).entries)
        values.push_back(entry.text);
    return values;
}

std::vector<std::string> Row(const stats::FrequencyTable& table, std::size_t row)
{
    // The columns are the value, its count, its percentage and the cumulative percentage, all as
    // texts.
    return {table.Cell(row, 0), table.Cell(row, 1), table.Cell(row, 2), table.Cell(row, 3)};
}

using Texts = std::vector<std::string>;

TEST(NaturalOrder, ComparesDigitRunsByTheirRule)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Signs compare as characters and digits by size, so "-1" comes before "-10" and "+4" before
    // "-4". A run after the point is compared as a whole number unless it starts with 0: 5 is
    // below 25, so "1.5" precedes "1.25", yet "1.05" precedes "1.1". Blanks at the ends do not
    // count, and capitals come before small letters.
    for (const Case& c : std::initializer_list<Case>{{"9", "10", -1},
                                                     {"100", "10", +1},
                                                     {"2", "2", 0},
                                                     {"-1", "0", -1},
                                                     {"-1", "-10", -1},
                                                     {"-0.5", "-1", -1},
                                                     {"+4", "-4", -1},
                                                     {"1.5", "1.25", -1},
                                                     {"1.05", "1.1", -1},
                                                     {"007", "07", -1},
                                                     {"07", "7", -1},
                                                     {"2", "2.", -1},
                                                     {" 12", "12 ", 0},
                                                     {"a", "B", +1}}) {
        EXPECT_EQ(stats::CompareNaturalOrder(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the texts must flip the sign, or a sort using this comparison would have no
        // consistent order.
        EXPECT_EQ(stats::CompareNaturalOrder(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
    // As whole numbers the longer run wins, so 12 is above 9, and equal lengths are decided by the
    // first different digit. As fractions the digits are compared from the left, so 05 is below 1,
    // and a run that continues is above its own beginning.
    EXPECT_EQ(CompareDigitRuns("12x", "9", false), +1);
    EXPECT_EQ(CompareDigitRuns("19", "21", false), -1);
    EXPECT_EQ(CompareDigitRuns("05", "1", true), -1);
    EXPECT_EQ(CompareDigitRuns("05", "0", true), +1);
}

// A pasted line of digits meets its own copy in the frequency table's sort:
// the comparison must read each character a bounded number of times, not
// the rest of a run again after every digit of it.
TEST(NaturalOrder, ReadsEachCharacterABoundedNumberOfTimes)
{
    const std::string run(20000, '7'), zeros = "0" + std::string(20000, '5');
    struct Case {
        std::string a;
        std::string b;
        int expected;
    };
    // 200 runs of 100 digits, divided in turn by a point and by a blank with an x. The two texts
    // differ only in their last character, so the comparison has to go through all the runs.
    const std::string many = [] {
        std::string s;
        for (int k = 0; k < 200; ++k)
            s += std::string(100, static_cast<char>('1' + k % 9)) + (k % 2 ? " x" : ".");
        return s;
    }();
    for (const Case& c : std::initializer_list<Case>{{run + "a", run + "b", -1},
                                                     {run, run, 0},
                                                     {" " + run + " 9", run + "  10", -1},
                                                     {zeros + "x", zeros + "w", +1},
                                                     {many + "2", many + "1", +1}}) {
        // Both texts add to the same counter. For the first case the limit is 2 * (20001 + 20001 +
        // 2) = 80008 reads, while reading the rest of the run again after each digit would take
        // about 200 million.
        std::size_t reads = 0;
        const int r = stats::natural::Compare(CountingText{&c.a, &reads}, CountingText{&c.b, &reads});
        EXPECT_EQ(r, c.expected) << c.a.substr(0, 20);
        // The counted comparison must agree with the one on plain strings, so that the read limit
        // is not met by a different order.
        EXPECT_EQ(r, stats::CompareNaturalOrder(c.a.c_str(), c.b.c_str()));
        EXPECT_LE(reads, 2 * (c.a.size() + c.b.size() + 2)) << c.a.substr(0, 20);
    }
}

TEST(FrequencyTable, RowsInNaturalOrder)
{
    EXPECT_EQ(Order({"10", "9", "100", "2"}), (std::vector<std::string>{"2", "9", "10", "100"}));
    // The minus sign sorts before the digits, so negative numbers come first, but among themselves
    // by their digits: -10 stands after -2. This is not the order of the values.
    EXPECT_EQ(Order({"-1", "-10", "-2", "0", "1", "-0.5"}),
              (std::vector<std::string>{"-0.5", "-1", "-2", "-10", "0", "1"}));
    EXPECT_EQ(Order({"1.5", "1.25", "1.125", "1.05", "1.1"}),
              (std::vector<std::string>{"1.05", "1.1", "1.5", "1.25", "1.125"}));
    EXPECT_EQ(Order({"7", "07", "007", "+4", "-4", "3"}),
              (std::vector<std::string>{"+4", "-4", "007", "07", "3", "7"}));
    // Long texts (a spreadsheet's full precision) sort by the same rule.
    EXPECT_EQ(Order({"123456789012345678901234.25", "3", "123456789012345678901234.5", "99999999999999999999999",
                     "1.2345678901234567890123"}),
              (std::vector<std::string>{"1.2345678901234567890123", "3", "99999999999999999999999",
                                        "123456789012345678901234.5", "123456789012345678901234.25"}));
}

TEST(FrequencyTable, GroupsByTextAndFormatsPercentages)
{
    // Grouping goes by text and not by value, so "5" and "5.0" get a row each. Percentages are
    // padded with blanks to six characters, the width of "100.00".
    const auto table = stats::BuildFrequencyTable(Entries({"5", "7", "5", "5.0"}));
    ASSERT_EQ(table.RowCount(), 4u);
    EXPECT_EQ(Row(table, 0), (Texts{"5", "2", " 50.00", " 50.00"}));
    EXPECT_EQ(Row(table, 1), (Texts{"5.0", "1", " 25.00", " 75.00"}));
    EXPECT_EQ(Row(table, 2), (Texts{"7", "1", " 25.00", "100.00"}));
    EXPECT_EQ(Row(table, 3), (Texts{"Total", "4", "100.00", "100.00"}));

    const auto eighth = stats::BuildFrequencyTable(Entries({"1", "2", "2", "2", "2", "2", "2", "2"}));
    EXPECT_EQ(eighth.Cell(0, 2), " 12.50");
    const auto twentieth = stats::BuildFrequencyTable(
        Entries({"1", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2", "2"}));
    EXPECT_EQ(twentieth.Cell(0, 2), "  5.00");
}

TEST(FrequencyTable, ReportByteForByte)
{
    EXPECT_EQ(stats::BuildFrequencyTable(Entries({"5", "7", "5"})).report,
              "Value\tFrequency\tPercent\tCumulative Percent\n"
              "5\t2\t 66.67\t 66.67\n"
              "7\t1\t 33.33\t100.00\n"
              "Total\t3\t100.00\t100.00\n");
    // The cumulative column is not a sum of the printed percentages: 33.33 + 33.33 would give
    // 66.66, but two of three values must read 66.67.
    EXPECT_EQ(stats::BuildFrequencyTable(Entries({"3", "1", "2"})).report,
              "Value\tFrequency\tPercent\tCumulative Percent\n"
              "1\t1\t 33.33\t 33.33\n"
              "2\t1\t 33.33\t 66.67\n"
              "3\t1\t 33.33\t100.00\n"
              "Total\t3\t100.00\t100.00\n");
    // Without values the Total row still reads 100.00, so no division by the count of 0 may show
    // up in the report.
    EXPECT_EQ(stats::BuildFrequencyTable({}).report,
              "Value\tFrequency\tPercent\tCumulative Percent\nTotal\t0\t100.00\t100.00\n");
}

}  // namespace
