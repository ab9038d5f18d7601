// The clipboard reports' HTML table: rows and cells from the tab-separated
// text, escaping, numbers carried as values, and the two real reports.
#include "stats/Frequency.h"
#include "stats/HtmlTable.h"
#include "stats/Statistics.h"

#include <gtest/gtest.h>

namespace {

// Comparisons start at the body, so what stands before it, which varies with the number formats
// used, stays out of the row cases and is checked in StyleSheetHasAClassPerFormatUsed.
constexpr const char* kHead = "<body><table>\n";
constexpr const char* kFoot = "</table></body></html>\n";

// The rows must bring their own line feed after each closing tr tag; with an empty string the
// result is a table without rows, as the "Empty" case expects.
std::string Document(const std::string& rows)
{
    return kHead + rows + kFoot;
}

// What follows the head: the table.
std::string Body(const std::string& html)
{
    // Without a body tag the whole text comes back, so the comparison fails and prints what was
    // really produced.
    const std::size_t at = html.find("<body>");
    return at == std::string::npos ? html : html.substr(at);
}

// A number cell: its value, its format's decimals and the text shown.
std::string Number(const std::string& value, int decimals, const std::string& shown)
{
    // Zero decimals need a code without a point: 0 gives "0", while 2 gives "0.00".
    const std::string code = decimals == 0 ? "0" : "0." + std::string(decimals, '0');
    // The value is written twice, in sdval and in x:num, and both must agree. It is separate from
    // the shown text because the two can differ: "+3" is shown as typed but carries the value "3".
    return "<td class=\"d" + std::to_string(decimals) + "\" align=\"right\" sdval=\"" + value + "\" sdnum=\"1033;0;"
           + code + "\" x:num=\"" + value + "\">" + shown + "</td>";
}

struct HtmlCase {
    const char* name;
    const char* report;
    // When true, the cells of the first line become th and the later lines keep td, as in the
    // HeaderRow case.
    bool header;
    std::string rows;
};

class HtmlTableTest : public testing::TestWithParam<HtmlCase> {};

TEST_P(HtmlTableTest, RowsAndCells)
{
    EXPECT_EQ(Body(stats::ReportAsHtmlTable(GetParam().report, GetParam().header)), Document(GetParam().rows));
}

// A field counts as a number once its outer blanks are gone, so "  33.33" gives a number cell with
// two decimals. A sign and a missing digit before or after the point are accepted: ".5" has one
// decimal, "5." none. "1.2.3", "1e5", "+NAN" and "1,5" stay text. Eight decimals still get a class
// of their own, sixteen do not. The lambda's names become test names, so they must be unique and
// hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Reports, HtmlTableTest,
    testing::Values(HtmlCase{"Empty", "", false, ""},
                    HtmlCase{"OneLineWithoutLineFeed", "Mean:\t1.5", false,
                             "<tr><td>Mean:</td>" + Number("1.5", 1, "1.5") + "</tr>\n"},
                    HtmlCase{"FinalLineFeedEndsTheRow", "Mean:\t1.5\n", false,
                             "<tr><td>Mean:</td>" + Number("1.5", 1, "1.5") + "</tr>\n"},
                    HtmlCase{"EmptyFieldStaysACell", "Mean:\t\nMode:\tNone\n", false,
                             "<tr><td>Mean:</td><td></td></tr>\n<tr><td>Mode:</td><td>None</td></tr>\n"},
                    HtmlCase{"EscapedAndTrimmed", "a<b> & \"c\"\t  33.33\n", false,
                             "<tr><td>a&lt;b&gt; &amp; &quot;c&quot;</td>" + Number("33.33", 2, "33.33") + "</tr>\n"},
                    HtmlCase{"SignsAndPoints", "-2\t+3\t.5\t1.2.3\t1e5\t+NAN\n", false,
                             "<tr>" + Number("-2", 0, "-2") + Number("3", 0, "+3") + Number(".5", 1, ".5")
                                 + "<td>1.2.3</td><td>1e5</td><td>+NAN</td></tr>\n"},
                    HtmlCase{"DecimalsAsShown", "0\t-.5\t5.\t20.00\t-2.000\t0.12345678\n", false,
                             "<tr>" + Number("0", 0, "0") + Number("-.5", 1, "-.5") + Number("5.", 0, "5.")
                                 + Number("20.00", 2, "20.00") + Number("-2.000", 3, "-2.000")
                                 + Number("0.12345678", 8, "0.12345678") + "</tr>\n"},
                    // Past what a double holds, the spreadsheet's general format.
                    HtmlCase{"TooManyDecimals", "0.1234567890123456\n", false,
                             "<tr><td align=\"right\" sdval=\"0.1234567890123456\" sdnum=\"1033;\" "
                             "x:num=\"0.1234567890123456\">0.1234567890123456</td></tr>\n"},
                    HtmlCase{"CommaDecimalStaysText", "Sum:\t1,5\n", false, "<tr><td>Sum:</td><td>1,5</td></tr>\n"},
                    HtmlCase{"HeaderRow", "Value\tFrequency\n7\t2\n", true,
                             "<tr><th>Value</th><th>Frequency</th></tr>\n<tr>" + Number("7", 0, "7")
                                 + Number("2", 0, "2") + "</tr>\n"},
                    HtmlCase{"CarriageReturnDropped", "x\ty\r\n", false, "<tr><td>x</td><td>y</td></tr>\n"},
                    HtmlCase{"Utf8Untouched", "\xc3\xa9t\xc3\xa9\t1\n", false,
                             "<tr><td>\xc3\xa9t\xc3\xa9</td>" + Number("1", 0, "1") + "</tr>\n"}),
    [](const testing::TestParamInfo<HtmlCase>& info) { return std::string(info.param.name); });

// Excel reads a cell's format from its class: one rule for each count of
// decimals in the table, none when there is no number.
TEST(HtmlTable, StyleSheetHasAClassPerFormatUsed)
{
    // The counterpart of Body: it keeps what stands before the body tag.
    const auto head = [](const std::string& html) { return html.substr(0, html.find("<body>")); };
    // The five fields hold four numbers in two formats: 2.000 and 3.250 share d3, 1 and 7 share
    // d0. The rules come in ascending order of decimals, although 2.000 is met first, and the
    // point in the format is escaped with a backslash.
    EXPECT_EQ(head(stats::ReportAsHtmlTable("a\t2.000\n1\t3.250\n7\n", false)),
              "<html><head><meta charset=\"utf-8\"><style>\n"
              "td.d0 {mso-number-format:\"0\";}\n"
              "td.d3 {mso-number-format:\"0\\.000\";}\n"
              "</style></head>");
    // Without a number the style element itself is left out, not just its rules.
    EXPECT_EQ(head(stats::ReportAsHtmlTable("Mode:\tNone\n", false)), "<html><head><meta charset=\"utf-8\"></head>");
}

TEST(HtmlTable, StatisticsReportGivesOneRowPerField)
{
    // The empty mean still writes its caption and tab, so its row must keep a second, empty cell.
    const std::string report = stats::BuildStatisticsReport({{"Sum:", "12"}, {"Mode:", "None"}, {"Mean:", ""}});
    EXPECT_EQ(Body(stats::ReportAsHtmlTable(report, false)), Document("<tr><td>Sum:</td>" + Number("12", 0, "12")
                                                                      + "</tr>\n<tr><td>Mode:</td><td>None</td></tr>\n"
                                                                        "<tr><td>Mean:</td><td></td></tr>\n"));
}

TEST(HtmlTable, FrequencyReportKeepsItsColumnsAndPadsNoCell)
{
    const stats::FrequencyTable table = stats::BuildFrequencyTable({{"2", 2}, {"1", 1}, {"2", 2}, {"x<y", 0}});
    const std::string html = stats::ReportAsHtmlTable(table.report, true);
    EXPECT_NE(html.find("<tr><th>Value</th><th>Frequency</th><th>Percent</th><th>Cumulative Percent</th></tr>\n"),
              std::string::npos)
        << html;
    // One row per line of the report, the header included.
    std::size_t rows = 0;
    // Counting the bare tag works because a "<" inside a cell is escaped and cannot look like a
    // row. Searching on from at + 1 steps past the match just found.
    for (std::size_t at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at + 1))
        ++rows;
    // Counting line feeds equals counting lines only while the report ends with one; a last line
    // without it would still give a row and break the equality.
    std::size_t lines = 0;
    for (const char c : table.report)
        lines += c == '\n';
    EXPECT_EQ(rows, lines);
    // The report's padded percentages arrive as bare numbers.
    EXPECT_EQ(html.find("> "), std::string::npos) << html;
    // One blank after a quote is normal between attributes, so two are searched for: they would
    // show padding carried into an attribute value.
    EXPECT_EQ(html.find("\"  "), std::string::npos) << html;
}

// A page's copied results: the title, then a row per field that shows a
// text, in the order given.
struct PageCase {
    const char* name;
    const char* title;
    // Pairs of label and text. Either may be empty: an empty text drops the row, an empty label
    // leaves the text alone on its line without a tab.
    std::vector<stats::LabelledText> rows;
    const char* report;
};

class PageReportTest : public testing::TestWithParam<PageCase> {};

TEST_P(PageReportTest, RowsWithTextsOnly)
{
    EXPECT_EQ(stats::PageReport(GetParam().title, GetParam().rows), GetParam().report);
}

// A text of blanks counts as empty, so NothingShown leaves just the title line. In EachTextOneCell
// a tab or line break inside a text becomes a blank and the ends are trimmed: " Mean\t(1-5) "
// turns into "Mean (1-5)". Otherwise the tab would open another cell and the line break another
// row.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageReportTest,
    testing::Values(PageCase{"NothingShown", "Two categories", {{"p1", ""}, {"z", " "}}, "Two categories\n"},
                    PageCase{"EmptyResultsLeftOut",
                             "Interval",
                             {{"Percentage (p)", "20"}, {"Wilson (1927)", ""}, {"Effective base", "100.0"}},
                             "Interval\nPercentage (p)\t20\nEffective base\t100.0\n"},
                    PageCase{"UncaptionedTextsStandAlone",
                             "Difference needed",
                             {{"Confidence level", "95%"}, {"", "Two-tailed"}, {"", "Enter the bases."}},
                             "Difference needed\nConfidence level\t95%\nTwo-tailed\nEnter the bases.\n"},
                    PageCase{"EachTextOneCell",
                             " Scale\t",
                             {{" Mean\t(1-5) ", " 3.50\r\n"}, {"Note", "two\nlines"}},
                             "Scale\nMean (1-5)\t3.50\nNote\ttwo lines\n"}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// Through the HTML table: the title a header cell, each number with the
// decimals the page showed.
TEST(HtmlTable, PageReportKeepsTheShownDecimals)
{
    // "1.960" must reach its cell with three decimals and "20.00" with two; going through a number
    // on the way would lose the trailing zeros.
    const std::string report
        = stats::PageReport("Sample", {{"Z-score (z)", "1.960"}, {"Sample size needed (n)", "20.00"}});
    EXPECT_EQ(Body(stats::ReportAsHtmlTable(report, true)),
              Document("<tr><th>Sample</th></tr>\n<tr><td>Z-score (z)</td>" + Number("1.960", 3, "1.960")
                       + "</tr>\n<tr><td>Sample size needed (n)</td>" + Number("20.00", 2, "20.00") + "</tr>\n"));
}

}  // namespace
