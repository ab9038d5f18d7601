// Validation of the data list: which lines stay, go, split or get marked,
// and which lines the computations read.
#include "stats/DataList.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// One list before and after validation. The flag marked is the expected return value and tells
// only whether a line got the marker: blank_lines_go and tabs_split change the list and still
// expect false.
struct ValidationCase {
    const char* name;
    Lines input;
    Lines output;
    bool marked;
};

class Validation : public testing::TestWithParam<ValidationCase> {};

TEST_P(Validation, RewritesTheList)
{
    const ValidationCase& c = GetParam();
    // ValidateDataList rewrites the list it is given, so it gets a copy and the shared case data
    // stays as it was.
    Lines lines = c.input;
    EXPECT_EQ(stats::ValidateDataList(lines, "* "), c.marked);
    EXPECT_EQ(lines, c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Validation,
    testing::Values(ValidationCase{"numbers_stay_as_typed",
                                   {"12", "  7  ", "-3.5", "+.5", "5.", "007", "-0"},
                                   {"12", "  7  ", "-3.5", "+.5", "5.", "007", "-0"},
                                   false},
                    ValidationCase{"blank_lines_go", {"", "1", "   ", "\t", "2", " \r"}, {"1", "2"}, false},
                    ValidationCase{"non_numbers_marked",
                                   {"abc", " 1,5 ", "1e3", "$5", "--2", "1.2.3", "5"},
                                   {"* abc", "* 1,5", "* 1e3", "* $5", "* --2", "* 1.2.3", "5"},
                                   true},
                    ValidationCase{"lone_sign_or_point_stays", {"-", "+", "."}, {"-", "+", "."}, false},
                    ValidationCase{
                        "marked_lines_left_alone", {"*5", "* abc", "  *x\t9"}, {"*5", "* abc", "  *x\t9"}, false},
                    ValidationCase{"tabs_split", {"3\t4\t\t5"}, {"3", "4", "5"}, false},
                    ValidationCase{"tab_fields_keep_blanks", {"1 \t 2"}, {"1 ", " 2"}, false},
                    ValidationCase{"tab_fields_validated", {"3\tx\t*y\t \t-"}, {"3", "* x", "*y", "-"}, true},
                    ValidationCase{"tabs_at_ends", {" \t3\t\t8\t "}, {"3", "8"}, false},
                    ValidationCase{"surrounding_tabs_are_trimmed", {"\t8\t"}, {"\t8\t"}, false},
                    // The mark keeps every character of the line's own text.
                    ValidationCase{"mark_keeps_unicode", {" Größe 5€ "}, {"* Größe 5€"}, true}),
    [](const testing::TestParamInfo<ValidationCase>& info) { return info.param.name; });

TEST(DataList, SplitTabbedLine)
{
    // Runs of tabs leave no empty fields, and blanks next to a tab stay in their field. A line
    // without a tab gives an empty list, not a list holding the line.
    EXPECT_EQ(stats::SplitTabbedLine("3\t4\t\t5"), (Lines{"3", "4", "5"}));
    EXPECT_EQ(stats::SplitTabbedLine("1 \t 2"), (Lines{"1 ", " 2"}));
    EXPECT_EQ(stats::SplitTabbedLine("\t"), Lines{});
    EXPECT_EQ(stats::SplitTabbedLine("no tab"), Lines{});
}

TEST(DataList, LinesEndWithoutAFurtherEmptyLine)
{
    // A line break ends a line and does not start another one: "12\n" is one line, "\n" is one
    // empty line, and the empty text has no line at all.
    EXPECT_EQ(stats::SplitLines(""), Lines{});
    EXPECT_EQ(stats::SplitLines("12\n"), Lines{"12"});
    EXPECT_EQ(stats::SplitLines("12\n\n7"), (Lines{"12", "", "7"}));
    EXPECT_EQ(stats::SplitLines("\n"), Lines{""});
}

TEST(DataList, EntriesAreTheValidLinesWithTheirValues)
{
    // Seven lines give four entries. The two marked lines and the empty one are skipped, while a
    // lone sign or point counts as an entry, "-" with the value 0. The text is stored without its
    // surrounding blanks.
    const auto entries = stats::ReadDataEntries({" 10 ", "* abc", "*5", "-", "", "2.5", "."}, "* ");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, "10");
    EXPECT_EQ(entries[0].value, 10);
    EXPECT_EQ(entries[1].text, "-");
    EXPECT_EQ(entries[1].value, 0);
    EXPECT_EQ(entries[2].value, 2.5);
    EXPECT_EQ(entries[3].text, ".");
}

}  // namespace
