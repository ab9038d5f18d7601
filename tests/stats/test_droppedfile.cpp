// Files dropped on the data list: which files are tables, and the values
// they give (one a line, the first column of a table).
#include "stats/DroppedFile.h"

#include <gtest/gtest.h>

namespace {

using stats::DroppedFileLayout;

struct DropCase {
    const char* name;
    const char* fileName;
    std::string text;
    DroppedFileLayout layout;
    std::string values;
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

class DroppedFile : public testing::TestWithParam<DropCase> {};

TEST_P(DroppedFile, GivesItsFirstColumn)
{
    const DropCase& c = GetParam();
    EXPECT_EQ(stats::LayoutOfDroppedFile(c.fileName, c.text), c.layout);
    EXPECT_EQ(stats::ValuesOfDroppedFile(c.fileName, c.text), c.values);
}

using L = DroppedFileLayout;

INSTANTIATE_TEST_SUITE_P(
    Files, DroppedFile,
    testing::Values(
        // Plain lists: the lines as they stand, whatever the line breaks.
        DropCase{"list", "values.txt", "12\n 7 \n-3.5\n", L::Lines, "12\n 7 \n-3.5"},
        DropCase{"crlf_and_cr", "values.txt", "1\r\n2\r3\r\n\r\n", L::Lines, "1\n2\n3"},
        DropCase{"byte_order_mark", "values.txt",
                 "\xEF\xBB\xBF"
                 "5\n6",
                 L::Lines, "5\n6"},
        DropCase{"empty", "values.txt", "", L::Lines, ""},
        DropCase{"only_line_breaks", "values.csv", "\r\n\r\n", L::CommaSeparated, ""},
        // Decimal commas outside a .csv stay whole, so the validation shows them.
        DropCase{"decimal_commas_in_txt", "values.txt", "1,5\n2,25\n", L::Lines, "1,5\n2,25"},
        DropCase{"csv_name_any_case", "Survey.CSV", "a,b\n1,2\n", L::CommaSeparated, "1"},
        // Tables: the first column.
        DropCase{"csv", "survey.csv", "score,age\n12,34\n7.5,19\n-3,\n", L::CommaSeparated, "12\n7.5\n-3"},
        DropCase{"csv_crlf_bom", "survey.csv",
                 "\xEF\xBB\xBF"
                 "12,a\r\n13,b\r\n",
                 L::CommaSeparated, "12\n13"},
        DropCase{"csv_empty_first_fields", "s.csv", ",x\n4,y\n\n5", L::CommaSeparated, "\n4\n\n5"},
        DropCase{"tsv_any_name", "export.txt", "12\t34\n7\t\t9\n\t5\n", L::TabSeparated, "12\n7\n"},
        // Decimal commas are no numbers here, so the header stays (and is marked with them).
        DropCase{"semicolons_with_decimal_commas", "de.csv", "Wert;Alter\n1,5;34\n2,25;19\n", L::SemicolonSeparated,
                 "Wert\n1,5\n2,25"},
        DropCase{"tab_in_first_line_wins_over_csv_name", "x.csv", "1\t2,3\n4\t5,6", L::TabSeparated, "1\n4"},
        // A header row above numbers is left out; anything else stays for the validation to mark.
        DropCase{"tsv_header", "export.txt", "Score\tAge\n12\t34\n", L::TabSeparated, "12"},
        DropCase{"quoted_header", "q.csv", "\"Score, in %\",n\r\n12,3\r\n", L::CommaSeparated, "12"},
        DropCase{"header_above_a_blank_field", "s.csv", "score,age\n ,34\n12,19", L::CommaSeparated, " \n12"},
        DropCase{"text_below_the_first_row", "s.csv", "name,age\nAnn,34\n7,19", L::CommaSeparated, "name\nAnn\n7"},
        DropCase{"header_alone", "s.csv", "score,age\n", L::CommaSeparated, "score"},
        DropCase{"numeric_first_row", "s.csv", "2024,2025\n12,13", L::CommaSeparated, "2024\n12"},
        DropCase{"blank_first_field", "s.csv", " ,x\nscore,y\n4,z", L::CommaSeparated, " \nscore\n4"},
        DropCase{"plain_list_keeps_its_header", "values.txt", "score\n12\n", L::Lines, "score\n12"},
        // Quoting.
        DropCase{"quoted_first_field", "q.csv", "\"12\",b\n\"1,5\",c\n", L::CommaSeparated, "12\n1,5"},
        DropCase{"doubled_quotes", "q.csv", "\"say \"\"hi\"\"\",1\n", L::CommaSeparated, "say \"hi\""},
        DropCase{"line_break_inside_first_field", "q.csv", "\"a\r\nb\",1\nc,3\n", L::CommaSeparated, "a b\nc"},
        DropCase{"line_break_inside_later_field", "q.csv", "1,\"note\nstill note\",x\n2,y\n", L::CommaSeparated,
                 "1\n2"},
        DropCase{"separator_inside_quotes_does_not_decide", "q.csv", "\"a;b\",c\nx,2", L::CommaSeparated, "a;b\nx"},
        DropCase{"blanks_before_quote", "q.csv", "  \"7\" ,x\n", L::CommaSeparated, "7 "},
        DropCase{"quote_inside_unquoted_field", "q.csv", "5\"x,1\ny,2", L::CommaSeparated, "5\"x\ny"},
        DropCase{"quoted_tsv", "e.tsv", "\"a\tb\"\t1\nc\t3\n", L::TabSeparated, "a\tb\nc"},
        // A quote that never closes is an ordinary character, on its line only.
        DropCase{"stray_quote", "q.csv", "1,x\n\"2,y\n3,z\n", L::CommaSeparated, "1\n\"2\n3"},
        DropCase{"stray_quote_splits_earlier_quoted_line_breaks", "q.csv", "\"a\nb\",1\n\"2,y\n3,z", L::CommaSeparated,
                 "\"a\nb\"\n\"2\n3"},
        DropCase{"closing_quote_then_more_text", "q.csv", "\"4,\"5\",x\n", L::CommaSeparated, "4,5\""}),
    [](const testing::TestParamInfo<DropCase>& info) { return info.param.name; });

}  // namespace
