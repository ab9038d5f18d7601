/*
 * Feeds pasted table texts to crosstab::ComputePage and compares the texts of the page that comes
 * back: grid, results, note, warning, legend, copy, shades and chart. Most cases are rows of data
 * in parameterised suites, where a struct holds the input with every text expected and one TEST_P
 * body compares them. Other tests go below the page to ReadTable, Analyse, AdjustP, FisherExactP
 * and TableTextFromHtml, and check figures that rounding to page text would hide. Fisher's test
 * and Holm's correction are also checked against separate calculations written out here. The tests
 * can run in any order, as the one thing they share that changes is a cache of binomials, which
 * only grows.
 */
#include "crosstab/Crosstab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using crosstab::Correction;
using crosstab::View;
using numeric::ConfidenceLevel;
using Grid = std::vector<std::vector<std::string>>;

// Lines as pasted, each ended by a line feed.
std::string Paste(std::initializer_list<const char*> lines)
{
    // An empty string in the list becomes a blank line, and blank lines matter: the page numbers
    // rows as pasted, so with Paste({"a\tb\tc", "", "x\t1\t2", "y\t3"}) the short line is reported
    // as row 4. The list holds bare pointers, so a std::string passed through c_str() must live
    // until the call returns.
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\n";
    return text;
}

// The view comes before the correction and the level here because it is what the tests vary most;
// ComputePage takes them in another order. No survey options are passed, so the page is the one
// ComputePage gives on its own defaults, and StartValuesChangeNothing uses that as its yardstick.
crosstab::Page Compute(const std::string& text, View view = View::ColumnPercent,
                       Correction correction = Correction::None, ConfidenceLevel level = ConfidenceLevel::k95)
{
    return crosstab::ComputePage(text, level, correction, view);
}

// The first n lines of a text, each with its line feed.
std::string FirstLines(const std::string& text, std::size_t n)
{
    // This is the offset just past the last line feed found. For "a\nb\nc\n" and n = 2 it goes 0,
    // 2, 4, and the result is "a\nb\n". When the text has fewer lines it becomes npos, the loop
    // stops, and substr then returns the whole text, so a copy that is too short shows up as a
    // difference in the comparison and not as an exception.
    std::size_t end = 0;
    for (std::size_t k = 0; k < n && end != std::string::npos; ++k) {
        end = text.find('\n', end);
        end = end == std::string::npos ? end : end + 1;
    }
    return text.substr(0, end);
}

// Reads a text that must have no fault and hands back its table for the tests that call Analyse.
// The note checked here is the reader's own: it must be empty even for kMultipleAnswersPaste,
// although the page built from that text does carry a note.
crosstab::Table Read(const std::string& text)
{
    const crosstab::ReadResult read = crosstab::ReadTable(text);
    // These are EXPECTs because a fatal assertion cannot be used in a function that returns a
    // value. After a failure value_or supplies an empty table, so the calling test goes on to its
    // own assertions and does not read an empty optional.
    EXPECT_EQ(read.note, "");
    EXPECT_TRUE(read.table.has_value());
    return read.table.value_or(crosstab::Table{});
}

// A case's id as a test name: letters and digits, the rest '_'.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    // GoogleTest accepts only ASCII letters, digits and underscores in a parameter's name, and
    // each name must be unique within its instantiation. Two ids that differ only in punctuation
    // would therefore collide. The cast is needed because isalnum is undefined for a negative
    // char, which a byte of an accented letter can be.
    std::string name;
    for (char ch : info.param.id)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// The basic 2 x 2 table, with bases of 100. The Agree pair has pooled share 75 / 200 = 0.375, so z
// = (0.45 - 0.30) / sqrt(0.375 * 0.625 * 2 / 100) = 2.191. That is above 1.960 and below 2.576,
// which is why its letters and marks appear at 95 % and are gone at 99 %.
const std::string kT1 = Paste({"\tMen\tWomen", "Agree\t45\t30", "Disagree\t55\t70"});
const std::string kT2
    = Paste({"\tNorth\tCentre\tSouth", "Satisfied\t60\t45\t30", "Neutral\t25\t30\t35", "Dissatisfied\t15\t25\t35"});

// The legend is compared as a whole sentence, so a change of wording in the page must be made here
// too. It holds only for 95 %, plain bases, no lower case and no correction; cases with other
// settings spell out their own.
const std::string kLettersLegend95
    = "Letters: the % is significantly higher than in the column named (two-proportion z "
      "test, pooled variance, 95 % level, no correction).";

// ---- The worked examples: everything the page shows ----

struct Example {
    // Becomes the test's name through CaseName, so it must stay unique in its list.
    std::string id;
    std::string text;
    View view;
    Correction correction;
    ConfidenceLevel level;
    // The complete grid as shown: a heading row, the answer rows and the Base row, each with its
    // label first and its Total last. Letters and marks are part of the cell's text, as in "45.0
    // B", so a wrong test result fails here as well as a wrong percentage.
    Grid grid;
    // Pearson chi-square, df, p, V, Yates, p (Yates), Fisher
    std::vector<std::string> results;
    // An empty string is an expectation too: the page must then show no such text.
    std::string note, warning, legend;
};

// The fixture has no state; it only ties the parameter type to the test body. Two lists are
// instantiated on it, the worked examples and the pasted tables further down, and both run through
// the same body.
class WorkedExamples : public testing::TestWithParam<Example> {};

// Calls ComputePage directly because the example carries all its arguments. The checks are
// EXPECTs, so one run reports each text that differs and not just the first.
TEST_P(WorkedExamples, ShowEveryText)
{
    const Example& e = GetParam();
    const crosstab::Page page = crosstab::ComputePage(e.text, e.level, e.correction, e.view);
    EXPECT_EQ(page.grid, e.grid);
    // The seven result fields are packed in the order in which the expected lists are written. An
    // entry out of place in such a list would be compared with the wrong statistic.
    EXPECT_EQ((std::vector<std::string>{page.chiSquare, page.df, page.p, page.cramersV, page.yates, page.yatesP,
                                        page.fisherP}),
              e.results);
    EXPECT_EQ(page.note, e.note);
    EXPECT_EQ(page.warning, e.warning);
    EXPECT_EQ(page.legend, e.legend);
}

// For T1 chi-square is the square of the pair's z, 2.191 squared = 4.800, and V = sqrt(4.8 / 200)
// = 0.155. Yates takes N / 2 off the difference of the cross products: 45 * 70 - 30 * 55 = 1500
// becomes 1400, and 200 * 1400 * 1400 / (100 * 100 * 75 * 125) = 4.181. The view, the level and
// the correction leave these figures alone, so many cases share them.
const std::vector<std::string> kT1Results{"4.800", "1", "0.0285", "0.155", "4.181", "0.0409", "0.0405"};
const std::vector<std::string> kT2Results{"19.667", "4", "0.0006", "0.181", "", "", ""};
const std::vector<std::string> kT2Header{"", "North (A)", "Centre (B)", "South (C)", "Total"};
const std::vector<std::string> kT2Base{"Base", "100", "100", "100", "300"};
// Stops in the middle of the sentence on purpose: the Bonferroni and Holm cases each append their
// own ending.
const std::string kT2AdjustedLegend
    = "Letters: the % is significantly higher than in the column named (two-proportion z "
      "test, pooled variance, 95 % level, ";

// Two cases also show which settings have no effect. The Counts case runs at 80 % and has an empty
// legend, and the 99 % residuals run under Holm without the legend saying so. Between the T2 cases
// only the correction changes: the 45.0 against 30.0 pair has P 0.0285 and gets its C uncorrected,
// but 0.0854 under Bonferroni and 0.0569 under Holm both exceed 0.05, so the letter goes.
INSTANTIATE_TEST_SUITE_P(
    Crosstab, WorkedExamples,
    testing::Values(
        Example{"T1_ColumnPercent",
                kT1,
                View::ColumnPercent,
                Correction::None,
                ConfidenceLevel::k95,
                {{"", "Men (A)", "Women (B)", "Total"},
                 {"Agree", "45.0 B", "30.0", "37.5"},
                 {"Disagree", "55.0", "70.0 A", "62.5"},
                 {"Base", "100", "100", "200"}},
                kT1Results,
                "",
                "",
                kLettersLegend95},
        Example{"T1_Residuals",
                kT1,
                View::Residuals,
                Correction::None,
                ConfidenceLevel::k95,
                {{"", "Men (A)", "Women (B)", "Total"},
                 {"Agree", "2.19 +", "-2.19 -", ""},
                 {"Disagree", "-2.19 -", "2.19 +", ""},
                 {"Base", "100", "100", "200"}},
                kT1Results,
                "",
                "",
                "+ / -: adjusted residual above 1.960 / below -1.960 (95 % level): more / fewer than expected."},
        // 2.19 lies between the 95 % and the 99 % z: no marks at 99 %.
        Example{"T1_Residuals99",
                kT1,
                View::Residuals,
                Correction::Holm,
                ConfidenceLevel::k99,
                {{"", "Men (A)", "Women (B)", "Total"},
                 {"Agree", "2.19", "-2.19", ""},
                 {"Disagree", "-2.19", "2.19", ""},
                 {"Base", "100", "100", "200"}},
                kT1Results,
                "",
                "",
                "+ / -: adjusted residual above 2.576 / below -2.576 (99 % level): more / fewer than expected."},
        Example{"T1_Counts",
                kT1,
                View::Counts,
                Correction::None,
                ConfidenceLevel::k80,
                {{"", "Men (A)", "Women (B)", "Total"},
                 {"Agree", "45", "30", "75"},
                 {"Disagree", "55", "70", "125"},
                 {"Base", "100", "100", "200"}},
                kT1Results,
                "",
                "",
                ""},
        Example{
            "T1_Expected",
            kT1,
            View::Expected,
            Correction::None,
            ConfidenceLevel::k95,
            {{"", "Men (A)", "Women (B)", "Total"},
             {"Agree", "37.50", "37.50", "75"},
             {"Disagree", "62.50", "62.50", "125"},
             {"Base", "100", "100", "200"}},
            kT1Results,
            "",
            "",
            "Expected count = row total \xC3\x97 column total / N: the count if rows and columns were independent."},
        Example{"T2_None",
                kT2,
                View::ColumnPercent,
                Correction::None,
                ConfidenceLevel::k95,
                {kT2Header,
                 {"Satisfied", "60.0 BC", "45.0 C", "30.0", "45.0"},
                 {"Neutral", "25.0", "30.0", "35.0", "30.0"},
                 {"Dissatisfied", "15.0", "25.0", "35.0 A", "25.0"},
                 kT2Base},
                kT2Results,
                "",
                "",
                kLettersLegend95},
        Example{"T2_Bonferroni",
                kT2,
                View::ColumnPercent,
                Correction::Bonferroni,
                ConfidenceLevel::k95,
                {kT2Header,
                 {"Satisfied", "60.0 C", "45.0", "30.0", "45.0"},
                 {"Neutral", "25.0", "30.0", "35.0", "30.0"},
                 {"Dissatisfied", "15.0", "25.0", "35.0 A", "25.0"},
                 kT2Base},
                kT2Results,
                "",
                "",
                kT2AdjustedLegend + "Bonferroni correction per row)."},
        Example{"T2_Holm",
                kT2,
                View::ColumnPercent,
                Correction::Holm,
                ConfidenceLevel::k95,
                {kT2Header,
                 {"Satisfied", "60.0 C", "45.0", "30.0", "45.0"},
                 {"Neutral", "25.0", "30.0", "35.0", "30.0"},
                 {"Dissatisfied", "15.0", "25.0", "35.0 A", "25.0"},
                 kT2Base},
                kT2Results,
                "",
                "",
                kT2AdjustedLegend + "Holm correction per row)."}),
    CaseName<Example>);

// ---- Tables as tab runs and sheets paste them ----

const std::string kUcbTotals = "Left out: total row \"Total\", total column \"Total\".";
// Two routes must end in this grid: the paste with comma thousands and the sheet's HTML copy,
// whose shown text has points. The percentages come from the full counts, for example 1198 / 2691
// = 44.5 and 557 / 1835 = 30.4, so a thousands mark read wrongly in either route changes them at
// once.
const Grid kUcbGrid{{"", "Male (A)", "Female (B)", "Total"},
                    {"Admitted", "44.5 B", "30.4", "38.8"},
                    {"Rejected", "55.5", "69.6 A", "61.2"},
                    {"Base", "2691", "1835", "4526"}};
// P values too small for four decimals are written "<0.0001", never "0.0000".
const std::vector<std::string> kUcbResults{"92.205", "1", "<0.0001", "0.143", "91.610", "<0.0001", "<0.0001"};
const std::string kMultipleAnswers
    = "Left out: total column \"Total\". Bases from row \"Base: all respondents\" differ from the column sums "
      "(multiple answers, or not every answer pasted): column % and pair tests use them; no chi-square, V, expected "
      "counts or residuals.";
// Respondents could give several answers, so the column sums exceed the bases: North has 75 + 60 +
// 60 = 195 answers from 150 people, South 165 from 150. The total column stands first and the base
// row stands above the answers, which also checks that both are recognised in those places.
const std::string kMultipleAnswersPaste = Paste({"\tTotal\tNorth\tSouth", "Base: all respondents\t300\t150\t150",
                                                 "Price\t120\t75\t45", "Quality\t150\t60\t90", "Service\t90\t60\t30"});
// Seven empty strings, one for each result field, for tables that have no chi-square.
const std::vector<std::string> kNoResults(7);

// These pastes differ from T1 in what has to be recognised before anything is counted. In
// TotalsByTheirNumbers there are no labels at all: 45 + 30 = 75 and 45 + 55 = 100 give the totals
// away, and the note names them by line and column instead. In PointThousandsWithoutTotals 1.198 +
// 1.493 gives a base of 2.69 beside 557 + 1.278 = 558.28; no total contradicts that, so the table
// is computed and the note carries the doubt. Fisher is empty there because the counts are not
// whole.
INSTANTIATE_TEST_SUITE_P(
    Pasted, WorkedExamples,
    testing::Values(
        // Totals used to be read as a category: df 4, p 0.3084, V 0.055.
        Example{"PivotTableWithTotals",
                Paste({"\tMen\tWomen\tTotal Result", "Agree\t45\t30\t75", "Disagree\t55\t70\t125",
                       "Total Result\t100\t100\t200"}),
                View::ColumnPercent,
                Correction::None,
                ConfidenceLevel::k95,
                {{"", "Men (A)", "Women (B)", "Total"},
                 {"Agree", "45.0 B", "30.0", "37.5"},
                 {"Disagree", "55.0", "70.0 A", "62.5"},
                 {"Base", "100", "100", "200"}},
                kT1Results,
                "Left out: total row \"Total Result\", total column \"Total Result\".",
                "",
                kLettersLegend95},
        Example{"TotalsByTheirNumbers",
                Paste({"45\t30\t75", "55\t70\t125", "100\t100\t200"}),
                View::ColumnPercent,
                Correction::None,
                ConfidenceLevel::k95,
                {{"", "A", "B", "Total"},
                 {"Row 1", "45.0 B", "30.0", "37.5"},
                 {"Row 2", "55.0", "70.0 A", "62.5"},
                 {"Base", "100", "100", "200"}},
                kT1Results,
                "Left out: total row (line 3), total column (column 3).",
                "",
                kLettersLegend95},
        // "1,198" used to be refused.
        Example{"CommaThousands",
                Paste({"\tMale\tFemale\tTotal", "Admitted\t1,198\t557\t1,755", "Rejected\t1,493\t1,278\t2,771",
                       "Total\t2,691\t1,835\t4,526"}),
                View::ColumnPercent, Correction::None, ConfidenceLevel::k95, kUcbGrid, kUcbResults,
                kUcbTotals + " Commas read as thousands separators (\"1,198\" = 1198).", "", kLettersLegend95},
        // Read as written, but said: the point may separate thousands.
        Example{"PointThousandsWithoutTotals",
                Paste({"\tMale\tFemale", "Admitted\t1.198\t557", "Rejected\t1.493\t1.278"}),
                View::ColumnPercent,
                Correction::None,
                ConfidenceLevel::k95,
                {{"", "Male (A)", "Female (B)", "Total"},
                 {"Admitted", "44.5", "99.8 A", "99.5"},
                 {"Rejected", "55.5 B", "0.2", "0.5"},
                 {"Base", "2.69", "558.28", "560.97"}},
                {"166.333", "1", "<0.0001", "0.545", "72.916", "<0.0001", ""},
                "\"1.198\" (and 2 more) read as decimals among whole counts: if the point separates thousands, "
                "remove it.",
                "3 cells (75.0 %) have an expected count below 5; the smallest is 0.01.",
                kLettersLegend95},
        // Price: z = (0.5 - 0.3) / sqrt(0.4 * 0.6 * 2 / 150) = 3.536 on the bases.
        Example{"MultipleAnswers",
                kMultipleAnswersPaste,
                View::ColumnPercent,
                Correction::None,
                ConfidenceLevel::k95,
                {{"", "North (A)", "South (B)", "Total"},
                 {"Price", "50.0 B", "30.0", "40.0"},
                 {"Quality", "40.0", "60.0 A", "50.0"},
                 {"Service", "40.0 B", "20.0", "30.0"},
                 {"Base", "150", "150", "300"}},
                kNoResults,
                kMultipleAnswers,
                "",
                kLettersLegend95},
        Example{"MultipleAnswersResiduals",
                kMultipleAnswersPaste,
                View::Residuals,
                Correction::None,
                ConfidenceLevel::k95,
                {{"", "North (A)", "South (B)", "Total"},
                 {"Price", "-", "-", ""},
                 {"Quality", "-", "-", ""},
                 {"Service", "-", "-", ""},
                 {"Base", "150", "150", "300"}},
                kNoResults,
                kMultipleAnswers,
                "",
                "Expected counts and residuals need single answers: bases equal to the column sums."},
        // "-" used to be refused.
        Example{"Dashes",
                Paste({"\tWeb\tPhone\tStore", "Brand A\t20\t15\t-", "Brand B\t30\t-\t20", "Brand C\t10\t20\t30"}),
                View::ColumnPercent,
                Correction::None,
                ConfidenceLevel::k95,
                {{"", "Web (A)", "Phone (B)", "Store (C)", "Total"},
                 {"Brand A", "33.3 C", "42.9 C", "0.0", "24.1"},
                 {"Brand B", "50.0 B", "0.0", "40.0 B", "34.5"},
                 {"Brand C", "16.7", "57.1 A", "60.0 A", "41.4"},
                 {"Base", "60", "35", "50", "145"}},
                {"51.099", "4", "<0.0001", "0.420", "", "", ""},
                "\"-\" read as 0 (2 cells).",
                "",
                kLettersLegend95},
        // Used to be read as a 4 x 4 table of counts.
        Example{"CodesAsHeadings",
                Paste({"\t1\t2\t3", "1\t50\t19\t26", "2\t16\t40\t34", "3\t12\t35\t65"}),
                View::ColumnPercent,
                Correction::None,
                ConfidenceLevel::k95,
                {{"", "1 (A)", "2 (B)", "3 (C)", "Total"},
                 {"1", "64.1 BC", "20.2", "20.8", "32.0"},
                 {"2", "20.5", "42.6 AC", "27.2", "30.3"},
                 {"3", "15.4", "37.2 A", "52.0 AB", "37.7"},
                 {"Base", "78", "94", "125", "297"}},
                {"58.719", "4", "<0.0001", "0.314", "", "", ""},
                "First row and first column read as headings (the top-left cell is empty).",
                "",
                kLettersLegend95}),
    CaseName<Example>);

// Checks on the analysis itself what the MultipleAnswers page can show only as letters: that the
// tests run on the pasted bases, and that nothing is computed which needs each respondent to be in
// one row.
TEST(Crosstab, MultipleAnswersAreTestedOnTheirBases)
{
    const crosstab::Table table = Read(kMultipleAnswersPaste);
    // Only the two tested columns have a base here; the 300 of the leading Total column has been
    // dropped.
    EXPECT_EQ(table.bases, (std::vector<double>{150, 150}));
    const auto a = crosstab::Analyse(table, ConfidenceLevel::k95, Correction::None);
    // Analyse returns something that can be empty, so this check must come before the
    // pointer-style access below, and the check for pairs before pairs[0].
    ASSERT_TRUE(a);
    ASSERT_FALSE(a->pairs.empty());
    // The first pair is Price, North against South. The tolerance is small enough to tell the two
    // possible divisors apart: on the column sums 195 and 165 the same counts would give z = 2.244
    // and not 3.536.
    EXPECT_NEAR(a->pairs[0].z, 3.536, 5e-4);
    EXPECT_TRUE(a->expected.empty());
}

// A spreadsheet reads the copy's figures as numbers: letters and marks go
// in cells of their own.
TEST(Crosstab, CopiesTheGridTheResultsAndTheLegend)
{
    // Base and Total have no marks, yet the Base row gets an empty cell under each "sig." column;
    // without it the second base would slide under the first column's letters. The empty string in
    // the list is the blank line that separates the grid from the results.
    EXPECT_EQ(Compute(kT1).copy,
              Paste({"\tMen (A)\tA sig.\tWomen (B)\tB sig.\tTotal", "Agree\t45.0\tB\t30.0\t\t37.5",
                     "Disagree\t55.0\t\t70.0\tA\t62.5", "Base\t100\t\t100\t\t200", "", "Pearson chi-square\t4.800",
                     "df\t1", "p\t0.0285", "Cram\xC3\xA9r's V\t0.155", "Yates' chi-square\t4.181", "p (Yates)\t0.0409",
                     "Fisher's exact p\t0.0405", kLettersLegend95.c_str()}));
    // Four lines are the whole grid: the heading, two answers and the base. The Total cell is
    // empty in this view, so the answer lines end in a tab, which keeps the number of cells equal
    // in all the lines.
    EXPECT_EQ(FirstLines(Compute(kT1, View::Residuals).copy, 4),
              Paste({"\tMen (A)\tA +/-\tWomen (B)\tB +/-\tTotal", "Agree\t2.19\t+\t-2.19\t-\t",
                     "Disagree\t-2.19\t-\t2.19\t+\t", "Base\t100\t\t100\t\t200"}));
    // An unused column's "-" has an empty letter cell beside it.
    EXPECT_EQ(
        FirstLines(Compute(Paste({"\tMen\tNone\tWomen", "Agree\t45\t0\t30", "Disagree\t55\t0\t70"})).copy, 2),
        Paste({"\tMen (A)\tA sig.\tNone (B)\tB sig.\tWomen (C)\tC sig.\tTotal", "Agree\t45.0\tC\t-\t\t30.0\t\t37.5"}));
    // Empty results are left out; the notes follow the results.
    const std::string withZeroRow = Paste({"\tA\tB\tC", "x\t10\t20\t30", "y\t0\t0\t0", "z\t30\t20\t10"});
    // The Counts view has no marks, so no extra columns appear. Row y is still copied but leaves
    // the statistics, so df is (2 - 1) * (3 - 1) = 2. All expected counts of the other two rows
    // are 20, which gives chi-square 4 * 100 / 20 = 20.000 and V = sqrt(20 / 120) = 0.408.
    EXPECT_EQ(Compute(withZeroRow, View::Counts).copy,
              Paste({"\tA (A)\tB (B)\tC (C)\tTotal", "x\t10\t20\t30\t60", "y\t0\t0\t0\t0", "z\t30\t20\t10\t60",
                     "Base\t40\t40\t40\t120", "", "Pearson chi-square\t20.000", "df\t2", "p\t<0.0001",
                     "Cram\xC3\xA9r's V\t0.408", "All counts 0, left out of the statistics: row \"y\"."}));
}

// The grid shades what its text marks: letters, residuals beyond the level.
TEST(Crosstab, ShadesTheCellsWithLettersOrMarks)
{
    using crosstab::Shade;
    // A one-letter name keeps the expected grids below readable as pictures of the page.
    constexpr Shade o = Shade::None;
    // The shades have the shape of the text grid, with heading row, label column, Total and Base
    // included, so one pair of indexes serves both. Position [1][1] is the first answer in the
    // first column, the cell that shows "45.0 B".
    EXPECT_EQ(Compute(kT1).shades,
              (std::vector<std::vector<Shade>>{
                  {o, o, o, o}, {o, Shade::Letters, o, o}, {o, o, Shade::Letters, o}, {o, o, o, o}}));
    EXPECT_EQ(Compute(kT1, View::Residuals).shades,
              (std::vector<std::vector<Shade>>{
                  {o, o, o, o}, {o, Shade::Above, Shade::Below, o}, {o, Shade::Below, Shade::Above, o}, {o, o, o, o}}));
    EXPECT_EQ(Compute(kT1, View::Counts).shades, std::vector<std::vector<Shade>>(4, std::vector<Shade>(4, o)));
}

// The memo's tab stops are measured on the cells as the page reads them.
TEST(Crosstab, TabSeparatedCellsAreTheCellsRead)
{
    // Blanks and the carriage return around a cell are removed and the blank line gives no cell,
    // but the empty corner before the first tab is kept as a cell.
    EXPECT_EQ(crosstab::TabSeparatedCells("\tMen \n\nAgree\t 45\r\n"),
              (std::vector<std::string_view>{"", "Men", "Agree", "45"}));
    // A table typed with blanks has no tabs to measure, so the answer is an empty list.
    EXPECT_TRUE(crosstab::TabSeparatedCells("Men Women\nAgree 45 30\n").empty());
}

// The pair tests behind T2's letters: z, P and the adjusted P values.
TEST(Crosstab, PairTestsOfT2MatchTheirWorkedFigures)
{
    const crosstab::Table table = Read(kT2);
    // Rows and columns count from 0 in the order of the table, so {0, 1, 2} is Satisfied, Centre
    // against South.
    struct Expect {
        std::size_t row, first, second;
        double z, p, bonferroni, holm;
    };
    // Four of the nine pairs are worked out. In row 0 Bonferroni multiplies each P by 3. Holm
    // multiplies the smallest by 3 and the next by 2, 0.0285 * 2 = 0.0569; the largest, 0.0337 *
    // 1, would then fall below its predecessor and is raised to 0.0569 as well. A negative z means
    // that the first column of the pair has the lower percentage, here 15 against 35.
    const Expect expected[] = {
        {0, 0, 1, 2.124, 0.0337, 0.1010, 0.0569},
        {0, 0, 2, 4.264, 0.0000201, 0.0000602, 0.0000602},
        {0, 1, 2, 2.191, 0.0285, 0.0854, 0.0569},
        {2, 0, 2, -3.266, 0.00109, 0.00327, 0.00327},
    };
    const auto none = crosstab::Analyse(table, ConfidenceLevel::k95, Correction::None);
    const auto bonferroni = crosstab::Analyse(table, ConfidenceLevel::k95, Correction::Bonferroni);
    const auto holm = crosstab::Analyse(table, ConfidenceLevel::k95, Correction::Holm);
    ASSERT_TRUE(none && bonferroni && holm);
    ASSERT_EQ(none->pairs.size(), 9u);  // three pairs in each of three rows
    for (const Expect& x : expected) {
        SCOPED_TRACE(testing::Message() << "row " << x.row << " pair " << x.first << x.second);
        // The pairs are listed row by row, and within a row as 0-1, 0-2, 1-2. Row 2 with pair 0-2
        // is therefore at 2 * 3 + (2 - 1) = 7, and pair 1-2 is at offset 2. This holds only
        // because none of T2's columns or pairs is left out of testing; the three assertions that
        // follow stop the test if the order ever differs.
        const std::size_t t = x.row * 3 + (x.first == 0 ? x.second - 1 : 2);
        const crosstab::PairTest& test = none->pairs[t];
        ASSERT_EQ(test.row, x.row);
        ASSERT_EQ(test.first, x.first);
        ASSERT_EQ(test.second, x.second);
        EXPECT_NEAR(test.z, x.z, 5e-4);
        // The tolerance is a share of the expected P, because the values run from 0.0337 down to
        // 0.0000201 and one absolute limit would be either too strict for the first or meaningless
        // for the last.
        EXPECT_NEAR(test.p, x.p, x.p * 2e-3);
        // Without a correction the adjusted P is the P itself, so exact equality is right here.
        EXPECT_EQ(test.adjusted, test.p);
        EXPECT_NEAR(bonferroni->pairs[t].adjusted, x.bonferroni, x.bonferroni * 2e-3);
        EXPECT_NEAR(holm->pairs[t].adjusted, x.holm, x.holm * 2e-3);
    }
}

// ---- Survey conventions: effective bases, two levels, a minimum base ----

struct Survey {
    // The survey fields as a user types them, as texts, so that blanks, words and bad numbers can
    // be tried. The default values let a case name only what it needs: {} is a page with untouched
    // fields and {"2"} is a design effect alone. crosstab::Survey, which some tests pass to
    // Analyse, is a different type that holds numbers.
    std::string designEffect = {};
    std::string minimumBase = {};
    crosstab::LowerCase lowerCase = crosstab::LowerCase::None;
};

// The counterpart of Compute for pages with survey fields. With a Survey left at its defaults it
// must give the same page as Compute, which StartValuesChangeNothing checks.
crosstab::Page ComputeSurvey(const std::string& text, const Survey& survey, View view = View::ColumnPercent,
                             Correction correction = Correction::None, ConfidenceLevel level = ConfidenceLevel::k95)
{
    return crosstab::ComputePage(text, level, correction, view,
                                 {survey.designEffect, survey.minimumBase, survey.lowerCase});
}

// An Example with two additions: the fields typed beside the table, and the caption of the
// chi-square line, which changes once effective bases are in use.
struct SurveyExample {
    std::string id;
    std::string text;
    Survey survey;
    View view;
    Correction correction;
    ConfidenceLevel level;
    Grid grid;
    std::string caption;
    // chi-square, df, p, V, Yates, p (Yates), Fisher
    std::vector<std::string> results;
    std::string note, warning, legend;
};

class SurveyExamples : public testing::TestWithParam<SurveyExample> {};

// Also compares the caption, since a Rao-Scott figure under Pearson's name would mislead although
// each number is right.
TEST_P(SurveyExamples, ShowEveryText)
{
    const SurveyExample& e = GetParam();
    const crosstab::Page page = ComputeSurvey(e.text, e.survey, e.view, e.correction, e.level);
    EXPECT_EQ(page.grid, e.grid);
    EXPECT_EQ(page.chiSquareCaption, e.caption);
    EXPECT_EQ((std::vector<std::string>{page.chiSquare, page.df, page.p, page.cramersV, page.yates, page.yatesP,
                                        page.fisherP}),
              e.results);
    EXPECT_EQ(page.note, e.note);
    EXPECT_EQ(page.warning, e.warning);
    EXPECT_EQ(page.legend, e.legend);
}

// T2 with a different loss of precision in each column: 100 people count as 62.5, 80 and 50, which
// are design effects of 1.6, 1.25 and 2. No single design effect could give the same page. It is
// built from kT2 and so must be defined after it, as objects at namespace scope in one file are
// initialised in the order of their definitions.
const std::string kT2Effective = kT2 + "Effective base\t62.5\t80\t50\n";
const std::string kEffectiveNote = "Effective bases: chi-square and residuals adjusted (Rao-Scott).";
const std::string kEffectiveLegend95
    = "Letters: the % is significantly higher than in the column named (two-proportion z test, pooled variance on "
      "effective bases, 95 % level, no correction).";
const std::string kResidualsLegend95
    = "+ / -: adjusted residual above 1.960 / below -1.960 (95 % level): more / fewer than expected.";
// T1 exactly as it looks without survey fields. It is the expected grid where a field is filled in
// but must have no effect: a design effect of 1, and a lower-case level that is not looser than
// the main one.
const Grid kT1Percent{{"", "Men (A)", "Women (B)", "Total"},
                      {"Agree", "45.0 B", "30.0", "37.5"},
                      {"Disagree", "55.0", "70.0 A", "62.5"},
                      {"Base", "100", "100", "200"}};
// The first column's base of 25 lies just below the usual limit of 30, while the others have 200.
// Its 60.0 against 40.0 is not significant even when tested, z = 1.91, so only the letters that
// involve the third column change when the minimum base is set.
const std::string kAgeGroups = Paste({"\tUnder 25\t25-44\t45+", "Yes\t15\t80\t40", "No\t10\t120\t160"});
const std::vector<std::string> kAgeResults{"28.225", "2", "<0.0001", "0.258", "", "", ""};
const std::vector<std::string> kAgeHeader{"", "Under 25 (A)", "25-44 (B)", "45+ (C)", "Total"};
// The multiple answers with an Effective base row at the bottom: on 30
// each, no pair differs any more (Price z 1.581, Service 1.690).
const std::string kMultipleAnswersEffective = kMultipleAnswersPaste + "Effective base\t60\t30\t30\n";

INSTANTIATE_TEST_SUITE_P(
    Survey, SurveyExamples,
    testing::Values(
        // The pair z 2.191 / sqrt 2 = 1.549, P 0.1213: the letters go.
        SurveyExample{"DesignEffect2",
                      kT1,
                      {"2"},
                      View::ColumnPercent,
                      Correction::None,
                      ConfidenceLevel::k95,
                      {{"", "Men (A)", "Women (B)", "Total"},
                       {"Agree", "45.0", "30.0", "37.5"},
                       {"Disagree", "55.0", "70.0", "62.5"},
                       {"Base", "100", "100", "200"},
                       {"Effective base", "50.0", "50.0", "100.0"}},
                      crosstab::kRaoScottCaption,
                      {"2.400", "1", "0.1213", "0.155", "", "", ""},
                      kEffectiveNote + " Yates and Fisher not shown.",
                      "",
                      kEffectiveLegend95},
        SurveyExample{"DesignEffect2Residuals",
                      kT1,
                      {"2"},
                      View::Residuals,
                      Correction::None,
                      ConfidenceLevel::k95,
                      {{"", "Men (A)", "Women (B)", "Total"},
                       {"Agree", "1.55", "-1.55", ""},
                       {"Disagree", "-1.55", "1.55", ""},
                       {"Base", "100", "100", "200"},
                       {"Effective base", "50.0", "50.0", "100.0"}},
                      crosstab::kRaoScottCaption,
                      {"2.400", "1", "0.1213", "0.155", "", "", ""},
                      kEffectiveNote + " Yates and Fisher not shown.",
                      "",
                      "+ / -: adjusted residual above 1.960 / below -1.960 (95 % level, effective bases): more / "
                      "fewer than expected."},
        // The Expected view keeps the table's own units.
        SurveyExample{"DesignEffect2Expected",
                      kT1,
                      {"2"},
                      View::Expected,
                      Correction::None,
                      ConfidenceLevel::k95,
                      {{"", "Men (A)", "Women (B)", "Total"},
                       {"Agree", "37.50", "37.50", "75"},
                       {"Disagree", "62.50", "62.50", "125"},
                       {"Base", "100", "100", "200"},
                       {"Effective base", "50.0", "50.0", "100.0"}},
                      crosstab::kRaoScottCaption,
                      {"2.400", "1", "0.1213", "0.155", "", "", ""},
                      kEffectiveNote + " Yates and Fisher not shown.",
                      "",
                      "Expected count = row total \xC3\x97 column total / N: the count if rows and columns were "
                      "independent."},
        // A-B z 1.779 and B-C z 1.719 lose T2's B and C; A-C z 3.178 keeps C.
        SurveyExample{"EffectiveBaseRow",
                      kT2Effective,
                      {},
                      View::ColumnPercent,
                      Correction::None,
                      ConfidenceLevel::k95,
                      {kT2Header,
                       {"Satisfied", "60.0 C", "45.0", "30.0", "45.0"},
                       {"Neutral", "25.0", "30.0", "35.0", "30.0"},
                       {"Dissatisfied", "15.0", "25.0", "35.0 A", "25.0"},
                       kT2Base,
                       {"Effective base", "62.5", "80.0", "50.0", "192.5"}},
                      crosstab::kRaoScottCaption,
                      {"10.994", "4", "0.0266", "0.181", "", "", ""},
                      kEffectiveNote,
                      "",
                      kEffectiveLegend95},
        SurveyExample{"EffectiveBaseRowResiduals",
                      kT2Effective,
                      {},
                      View::Residuals,
                      Correction::None,
                      ConfidenceLevel::k95,
                      {kT2Header,
                       {"Satisfied", "2.71 +", "-0.23", "-2.63 -", ""},
                       {"Neutral", "-0.98", "0.08", "0.96", ""},
                       {"Dissatisfied", "-2.10 -", "0.18", "2.04 +", ""},
                       kT2Base,
                       {"Effective base", "62.5", "80.0", "50.0", "192.5"}},
                      crosstab::kRaoScottCaption,
                      {"10.994", "4", "0.0266", "0.181", "", "", ""},
                      kEffectiveNote,
                      "",
                      "+ / -: adjusted residual above 1.960 / below -1.960 (95 % level, effective bases): more / "
                      "fewer than expected."},
        // A design effect divides the row's effective bases too.
        SurveyExample{"EffectiveBaseRowAndDesignEffect",
                      kT2 + "Effective base\t60\t80\t50\n",
                      {"2"},
                      View::Counts,
                      Correction::None,
                      ConfidenceLevel::k95,
                      {kT2Header,
                       {"Satisfied", "60", "45", "30", "135"},
                       {"Neutral", "25", "30", "35", "90"},
                       {"Dissatisfied", "15", "25", "35", "75"},
                       kT2Base,
                       {"Effective base", "30.0", "40.0", "25.0", "95.0"}},
                      crosstab::kRaoScottCaption,
                      {"5.386", "4", "0.2499", "0.181", "", "", ""},
                      kEffectiveNote,
                      "",
                      ""},
        // Pair tests on the effective bases; no chi-square to adjust.
        SurveyExample{"MultipleAnswersWithEffectiveBases",
                      kMultipleAnswersEffective,
                      {},
                      View::ColumnPercent,
                      Correction::None,
                      ConfidenceLevel::k95,
                      {{"", "North (A)", "South (B)", "Total"},
                       {"Price", "50.0", "30.0", "40.0"},
                       {"Quality", "40.0", "60.0", "50.0"},
                       {"Service", "40.0", "20.0", "30.0"},
                       {"Base", "150", "150", "300"},
                       {"Effective base", "30.0", "30.0", "60.0"}},
                      crosstab::kRaoScottCaption,
                      kNoResults,
                      kMultipleAnswers + " Effective bases: pair tests adjusted.",
                      "",
                      kEffectiveLegend95},
        // Design effect "1" is the empty field: Pearson, Yates and Fisher.
        SurveyExample{"DesignEffectOne",
                      kT1,
                      {" 1.0 "},
                      View::ColumnPercent,
                      Correction::None,
                      ConfidenceLevel::k95,
                      kT1Percent,
                      crosstab::kChiSquareCaption,
                      kT1Results,
                      "",
                      "",
                      kLettersLegend95},
        // B-C adjusted 0.0854 < 0.10 gives lower case; A-B's 0.1010 nothing.
        SurveyExample{"Bonferroni95LowerCase90",
                      kT2,
                      {"", "", crosstab::LowerCase::k90},
                      View::ColumnPercent,
                      Correction::Bonferroni,
                      ConfidenceLevel::k95,
                      {kT2Header,
                       {"Satisfied", "60.0 C", "45.0 c", "30.0", "45.0"},
                       {"Neutral", "25.0", "30.0", "35.0", "30.0"},
                       {"Dissatisfied", "15.0", "25.0", "35.0 A", "25.0"},
                       kT2Base},
                      crosstab::kChiSquareCaption,
                      kT2Results,
                      "",
                      "",
                      "Letters: the % is significantly higher than in the column named (two-proportion z test, pooled "
                      "variance, 95 % level, lower case 90 %, Bonferroni correction per row)."},
        // Letters in column order whatever their case.
        SurveyExample{"At99LowerCase95",
                      kT2,
                      {"", "", crosstab::LowerCase::k95},
                      View::ColumnPercent,
                      Correction::None,
                      ConfidenceLevel::k99,
                      {kT2Header,
                       {"Satisfied", "60.0 bC", "45.0 c", "30.0", "45.0"},
                       {"Neutral", "25.0", "30.0", "35.0", "30.0"},
                       {"Dissatisfied", "15.0", "25.0", "35.0 A", "25.0"},
                       kT2Base},
                      crosstab::kChiSquareCaption,
                      kT2Results,
                      "",
                      "",
                      "Letters: the % is significantly higher than in the column named (two-proportion z test, pooled "
                      "variance, 99 % level, lower case 95 %, no correction)."},
        // Not looser: capitals only, as without lower case, and said.
        SurveyExample{"At90LowerCase95IsOff",
                      kT2,
                      {"", "", crosstab::LowerCase::k95},
                      View::ColumnPercent,
                      Correction::None,
                      ConfidenceLevel::k90,
                      {kT2Header,
                       {"Satisfied", "60.0 BC", "45.0 C", "30.0", "45.0"},
                       {"Neutral", "25.0", "30.0", "35.0", "30.0"},
                       {"Dissatisfied", "15.0", "25.0 A", "35.0 A", "25.0"},
                       kT2Base},
                      crosstab::kChiSquareCaption,
                      kT2Results,
                      "Lower case off: 95 % is not looser than 90 %.",
                      "",
                      "Letters: the % is significantly higher than in the column named (two-proportion z test, pooled "
                      "variance, 90 % level, no correction)."},
        SurveyExample{"LowerCaseAtTheLevelIsOff",
                      kT1,
                      {"", "", crosstab::LowerCase::k95},
                      View::ColumnPercent,
                      Correction::None,
                      ConfidenceLevel::k95,
                      kT1Percent,
                      crosstab::kChiSquareCaption,
                      kT1Results,
                      "Lower case off: 95 % is not looser than 95 %.",
                      "",
                      kLettersLegend95},
        // Residual marks stay at the chosen level: 2.19 is unmarked at 99 %
        // whatever the lower case.
        SurveyExample{"ResidualsKeepOneLevel",
                      kT1,
                      {"", "", crosstab::LowerCase::k80},
                      View::Residuals,
                      Correction::None,
                      ConfidenceLevel::k99,
                      {{"", "Men (A)", "Women (B)", "Total"},
                       {"Agree", "2.19", "-2.19", ""},
                       {"Disagree", "-2.19", "2.19", ""},
                       {"Base", "100", "100", "200"}},
                      crosstab::kChiSquareCaption,
                      kT1Results,
                      "",
                      "",
                      "+ / -: adjusted residual above 2.576 / below -2.576 (99 % level): more / fewer than expected."},
        // Under 25 (base 25) is neither tested nor a letter to others.
        SurveyExample{"MinimumBase30",
                      kAgeGroups,
                      {"", "30"},
                      View::ColumnPercent,
                      Correction::None,
                      ConfidenceLevel::k95,
                      {kAgeHeader,
                       {"Yes", "60.0", "40.0 C", "20.0", "31.8"},
                       {"No", "40.0", "60.0", "80.0 B", "68.2"},
                       {"Base", "25*", "200", "200", "425"}},
                      crosstab::kChiSquareCaption,
                      kAgeResults,
                      "",
                      "",
                      kLettersLegend95 + " * Base below 30: not tested."},
        SurveyExample{"MinimumBaseEmpty",
                      kAgeGroups,
                      {},
                      View::ColumnPercent,
                      Correction::None,
                      ConfidenceLevel::k95,
                      {kAgeHeader,
                       {"Yes", "60.0 C", "40.0 C", "20.0", "31.8"},
                       {"No", "40.0", "60.0", "80.0 AB", "68.2"},
                       {"Base", "25", "200", "200", "425"}},
                      crosstab::kChiSquareCaption,
                      kAgeResults,
                      "",
                      "",
                      kLettersLegend95},
        // Every view explains the mark, the Counts view with that alone.
        SurveyExample{"MinimumBaseCounts",
                      kAgeGroups,
                      {"", " 30 "},
                      View::Counts,
                      Correction::None,
                      ConfidenceLevel::k95,
                      {kAgeHeader,
                       {"Yes", "15", "80", "40", "135"},
                       {"No", "10", "120", "160", "290"},
                       {"Base", "25*", "200", "200", "425"}},
                      crosstab::kChiSquareCaption,
                      kAgeResults,
                      "",
                      "",
                      "* Base below 30: not tested."},
        // Every option at once: the longest legend, both sentences.
        SurveyExample{"EveryOption",
                      kT2Effective,
                      {"1.5", "100", crosstab::LowerCase::k80},
                      View::ColumnPercent,
                      Correction::Holm,
                      ConfidenceLevel::k90,
                      {kT2Header,
                       {"Satisfied", "60.0 C", "45.0", "30.0", "45.0"},
                       {"Neutral", "25.0", "30.0", "35.0", "30.0"},
                       {"Dissatisfied", "15.0", "25.0", "35.0 a", "25.0"},
                       kT2Base,
                       {"Effective base", "41.7", "53.3", "33.3", "128.3"}},
                      crosstab::kRaoScottCaption,
                      {"7.329", "4", "0.1195", "0.181", "", "", ""},
                      kEffectiveNote,
                      "",
                      "Letters: the % is significantly higher than in the column named (two-proportion z test, pooled "
                      "variance on effective bases, 90 % level, lower case 80 %, Holm correction per row). * Base "
                      "below 100: not tested."}),
    CaseName<SurveyExample>);

// The pair tests behind the survey examples, as R gives them: z on the
// effective bases, P = 2 * pnorm(-|z|).
TEST(Survey, PairTestsOnEffectiveBasesMatchTheirWorkedFigures)
{
    // A case names its table as well as its pair, since several tables are tested in one loop. A
    // design effect of 1 leaves the bases of the text as they are.
    struct Expect {
        std::string id;
        std::string text;
        double designEffect;
        std::size_t row, first, second;
        double z, p;
    };
    // The effective bases enter only the variance; the pooled share still comes from the ordinary
    // counts. For North against Centre that share is 105 / 200 = 0.525, so z = 0.15 / sqrt(0.525 *
    // 0.475 * (1 / 62.5 + 1 / 80)) = 1.779. Weighting the share by the effective bases as well
    // would give 1.778, which is outside the tolerance used below.
    const Expect expected[] = {
        {"T1, design effect 2", kT1, 2, 0, 0, 1, 1.549, 0.1213},
        {"T2, Effective base row", kT2Effective, 1, 0, 0, 1, 1.779, 0.0752},
        {"T2, Effective base row", kT2Effective, 1, 0, 0, 2, 3.178, 0.00148},
        {"T2, Effective base row", kT2Effective, 1, 0, 1, 2, 1.719, 0.0857},
        {"Multiple answers on effective bases of 30", kMultipleAnswersEffective, 1, 0, 0, 1, 1.581, 0.1138},
        {"Multiple answers on effective bases of 30", kMultipleAnswersEffective, 1, 2, 0, 1, 1.690, 0.0910},
    };
    for (const Expect& x : expected) {
        SCOPED_TRACE(x.id);
        const auto a = crosstab::Analyse(Read(x.text), ConfidenceLevel::k95, Correction::None, {x.designEffect});
        ASSERT_TRUE(a);
        // The pair is looked up by its row and columns, because the tables have two or three
        // columns and so a different number of pairs per row, and a fixed index would not fit them
        // all.
        const auto test = std::find_if(a->pairs.begin(), a->pairs.end(), [&x](const crosstab::PairTest& t) {
            return t.row == x.row && t.first == x.first && t.second == x.second;
        });
        // Stops before the iterator is read if the pair was not tested at all.
        ASSERT_NE(test, a->pairs.end());
        EXPECT_NEAR(test->z, x.z, 5e-4);
        EXPECT_NEAR(test->p, x.p, x.p * 2e-3);
    }
}

// One design effect is the first-order Rao-Scott correction: chi-square
// and residuals divided by d and its root, the pair z by the root; V and
// the expected counts stay.
TEST(Survey, OneDesignEffectDividesTheStatistics)
{
    // The four tables cover a 2 x 2, a 3 x 3, a table that already has an effective base row, and
    // unequal bases. For the third, the plain result is itself adjusted, and the design effect has
    // to divide once more on top of that.
    for (const std::string& text : {kT1, kT2, kT2Effective, kAgeGroups}) {
        const crosstab::Table table = Read(text);
        const auto plain = crosstab::Analyse(table, ConfidenceLevel::k95, Correction::None);
        const auto weighted = crosstab::Analyse(table, ConfidenceLevel::k95, Correction::None, {2.5});
        ASSERT_TRUE(plain && weighted);
        // The tolerance is relative to chi-square, as the division may be carried out at a
        // different point of the calculation and round differently in the last digits.
        EXPECT_NEAR(weighted->chiSquare, plain->chiSquare / 2.5, 1e-12 * plain->chiSquare);
        // V and the expected counts are compared for exact equality: they must not depend on the
        // design effect at all, not merely come out close.
        EXPECT_EQ(weighted->cramersV, plain->cramersV);
        EXPECT_EQ(weighted->expected, plain->expected);
        for (std::size_t cell = 0; cell < plain->residuals.size(); ++cell)
            EXPECT_NEAR(weighted->residuals[cell], plain->residuals[cell] / std::sqrt(2.5), 1e-12);
        // The design effect weakens the tests but removes none, so both runs list the same pairs
        // in the same order and can be compared index by index. The size must be checked first, as
        // the loop runs over the plain list.
        ASSERT_EQ(weighted->pairs.size(), plain->pairs.size());
        for (std::size_t t = 0; t < plain->pairs.size(); ++t)
            EXPECT_NEAR(weighted->pairs[t].z, plain->pairs[t].z / std::sqrt(2.5), 1e-12);
        // Neither Yates nor Fisher is given once the bases are adjusted. T1 is the table that
        // proves it, as it is the only 2 x 2 here and has both in its plain result.
        EXPECT_FALSE(weighted->yates || weighted->fisherP);
    }
}

// Columns below the minimum base are left out of m: in the age groups' rows only B-C
// is tested, so Bonferroni keeps its P.
TEST(Survey, ColumnsBelowTheMinimumBaseAreNotCounted)
{
    // The type with numbers, as Analyse takes it, and not the struct of typed texts above.
    crosstab::Survey survey;
    survey.minimumBase = 30;
    const auto a = crosstab::Analyse(Read(kAgeGroups), ConfidenceLevel::k95, Correction::Bonferroni, survey);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->testedColumns, (std::vector<bool>{false, true, true}));
    // One pair in each of the two rows. With m = 1 Bonferroni multiplies by 1, hence the exact
    // equality below; had the untested column been counted, m would be 3 and the adjusted P three
    // times as large.
    ASSERT_EQ(a->pairs.size(), 2u);
    for (const crosstab::PairTest& t : a->pairs) {
        EXPECT_EQ(t.first, 1u);
        EXPECT_EQ(t.second, 2u);
        EXPECT_EQ(t.adjusted, t.p);
    }
    // At exactly the minimum a column is tested.
    survey.minimumBase = 25;
    EXPECT_EQ(crosstab::Analyse(Read(kAgeGroups), ConfidenceLevel::k95, Correction::None, survey)->testedColumns,
              (std::vector<bool>{true, true, true}));
}

// The copy keeps every figure a number: letters of both cases, the base's
// "*" and the effective bases in cells of their own.
TEST(Survey, CopiesTheNewRowsAndTheLettersCase)
{
    // Seven lines reach past the grid: four rows, the effective base row, the blank line and the
    // first result with its new caption. At z 1.55 no residual is marked any more, yet the columns
    // for marks stay, with empty cells.
    EXPECT_EQ(
        FirstLines(ComputeSurvey(kT1, {"2"}, View::Residuals).copy, 7),
        Paste({"\tMen (A)\tA +/-\tWomen (B)\tB +/-\tTotal", "Agree\t1.55\t\t-1.55\t\t", "Disagree\t-1.55\t\t1.55\t\t",
               "Base\t100\t\t100\t\t200", "Effective base\t50.0\t\t50.0\t\t100.0", "", "Rao-Scott chi-square\t2.400"}));
    EXPECT_EQ(FirstLines(ComputeSurvey(kT2, {"", "", crosstab::LowerCase::k95}, View::ColumnPercent, Correction::None,
                                       ConfidenceLevel::k99)
                             .copy,
                         2),
              Paste({"\tNorth (A)\tA sig.\tCentre (B)\tB sig.\tSouth (C)\tC sig.\tTotal",
                     "Satisfied\t60.0\tbC\t45.0\tc\t30.0\t\t45.0"}));
    const crosstab::Page marked = ComputeSurvey(kAgeGroups, {"", "30"});
    // Cuts out the fourth line alone: the first four lines less the length of the first three.
    EXPECT_EQ(FirstLines(marked.copy, 4).substr(FirstLines(marked.copy, 3).size()),
              Paste({"Base\t25\t*\t200\t\t200\t\t425"}));
    EXPECT_NE(marked.copy.find("no correction). * Base below 30: not tested.\n"), std::string::npos);
    // The views without a cell for marks copy the grid as shown.
    EXPECT_EQ(FirstLines(ComputeSurvey(kAgeGroups, {"2", "30"}, View::Counts).copy, 5),
              Paste({"\tUnder 25 (A)\t25-44 (B)\t45+ (C)\tTotal", "Yes\t15\t80\t40\t135", "No\t10\t120\t160\t290",
                     "Base\t25*\t200\t200\t425", "Effective base\t12.5\t100.0\t100.0\t212.5"}));
    // Neither new row is shaded.
    const crosstab::Page page = ComputeSurvey(kT2Effective, {"", "101"});
    // Heading, three answers, Base and Effective base make six rows. The minimum of 101 is above
    // all three bases of 100, so each base is below the limit and the Base row is checked for
    // shading when it has the most reason to be shaded.
    ASSERT_EQ(page.shades.size(), 6u);
    for (std::size_t row : {4u, 5u})
        EXPECT_EQ(page.shades[row], std::vector<crosstab::Shade>(5, crosstab::Shade::None));
}

// The fields at their start values, and a design effect of 1, change
// nothing at all.
TEST(Survey, StartValuesChangeNothing)
{
    // Each table is tried in the two views whose texts depend on the tests. Blanks and both
    // spellings of 1 must count as an empty field. The copy is compared along with the grid
    // because it also contains the results, the note and the legend.
    for (const std::string& text : {kT1, kT2, kMultipleAnswersPaste, kAgeGroups}) {
        for (View view : {View::ColumnPercent, View::Residuals}) {
            const crosstab::Page before = Compute(text, view, Correction::Holm);
            for (const char* designEffect : {"", "  ", "1", "1.000"}) {
                const crosstab::Page page = ComputeSurvey(text, {designEffect}, view, Correction::Holm);
                EXPECT_EQ(page.grid, before.grid);
                EXPECT_EQ(page.copy, before.copy);
                EXPECT_EQ(page.chiSquareCaption, crosstab::kChiSquareCaption);
            }
        }
    }
}

// A case with fields typed beside a table and the message expected from them. By default it is a
// fault that empties the page; a case that only has something worth saying sets the flag to false
// and may add a warning.
struct SurveyNote {
    std::string id;
    std::string text;
    Survey survey;
    std::string note;
    bool fault = true;  // then nothing else is shown
    std::string warning = {};
};

class SurveyNotes : public testing::TestWithParam<SurveyNote> {};

TEST_P(SurveyNotes, SayWhatIsWrongOrNotable)
{
    const SurveyNote& c = GetParam();
    const crosstab::Page page = ComputeSurvey(c.text, c.survey);
    EXPECT_EQ(page.note, c.note);
    EXPECT_EQ(page.warning, c.warning);
    // Holds in both directions: a fault must empty the grid, and a mere remark must leave it
    // standing.
    EXPECT_EQ(page.grid.empty(), c.fault);
    if (c.fault) {
        EXPECT_EQ(page.chiSquare + page.df + page.p + page.cramersV + page.legend + page.copy, "");
        // With nothing to show the caption falls back to the plain one.
        EXPECT_EQ(page.chiSquareCaption, crosstab::kChiSquareCaption);
    }
}

// The field is quoted without the blanks around it: " 0 " is reported as "0".
const std::string kDeffFault = "Design effect: \"0\" is not a number above 0.";

// The cases fix the order of the messages: faults of the text first, then the design effect, then
// the minimum base. Small expected counts are judged after the adjustment. With a design effect of
// 20, T1's 37.5 becomes 1.88 and 62.5 becomes 3.13, so all four cells fall below 5. In the last
// case 12 * 12 / 72 = 2 becomes 1.33, while 10 / 1.5 = 6.67 stays above the limit and only one
// cell is counted.
INSTANTIATE_TEST_SUITE_P(
    Survey, SurveyNotes,
    testing::Values(
        SurveyNote{"DesignEffectZero", kT1, {" 0 "}, kDeffFault},
        SurveyNote{"DesignEffectNegative", kT1, {"-1"}, "Design effect: \"-1\" is not a number above 0."},
        SurveyNote{"DesignEffectText", kT1, {"abc"}, "Design effect: \"abc\" is not a number above 0."},
        SurveyNote{"DesignEffectDecimalComma", kT1, {"1,5"}, "Design effect: \"1,5\" is not a number above 0."},
        SurveyNote{"DesignEffectQuotedAsCells",
                   kT1,
                   {"1.5 is what the weights said"},
                   "Design effect: \"1.5 is what the weig...\" is not a number above 0."},
        // Below 1 is allowed (a design more efficient than a simple sample).
        SurveyNote{"DesignEffectBelowOne", kT1, {"0.5"}, kEffectiveNote + " Yates and Fisher not shown.", false},
        SurveyNote{"MinimumBaseOne", kT1, {"", "1"}, "Minimum base: \"1\" is not a number of at least 2."},
        SurveyNote{"MinimumBaseText", kT1, {"", "n=30"}, "Minimum base: \"n=30\" is not a number of at least 2."},
        SurveyNote{"DesignEffectBeforeMinimumBase", kT1, {"0", "1"}, kDeffFault},
        // The text's faults come first; an empty memo shows nothing.
        SurveyNote{"TextFaultFirst",
                   Paste({"1 2", "3 -4"}),
                   {"0", "1"},
                   "Row 2, column 2: \"-4\" is negative; counts cannot be below 0."},
        SurveyNote{"FewerThanTwoUsedFirst",
                   Paste({"\tA\tB\tC", "x\t1\t0\t2", "y\t0\t0\t0"}),
                   {"0"},
                   "Fewer than 2 rows or 2 columns have counts above 0."},
        SurveyNote{"EmptyMemo", " \n\t\n", {"0", "1", crosstab::LowerCase::k95}, ""},
        // An effective base is read with the text, before the fields.
        SurveyNote{"EffectiveBaseEmpty",
                   kT1 + "Effective base\t50\t\n",
                   {"0"},
                   "Row 4, column 3: effective base \"\" must be above 0."},
        SurveyNote{"EffectiveBaseZero",
                   Paste({"\tMen\tWomen", "Effective base\t-\t50", "Agree\t45\t30", "Disagree\t55\t70"}),
                   {},
                   "Row 2, column 2: effective base \"-\" must be above 0."},
        SurveyNote{"TwoEffectiveBaseRows",
                   Paste({"\tMen\tWomen", "Eff. base\t50\t50", "Agree\t45\t30", "Disagree\t55\t70",
                          "Effective sample size\t50\t50"}),
                   {},
                   "Rows 2 and 5 are both effective base rows."},
        // A column without counts needs no effective base; the all-zero
        // sentence names it, and the minimum base does not mark it.
        SurveyNote{
            "EmptyColumnWithoutEffectiveBase",
            Paste({"\tMen\tNone\tWomen", "Agree\t45\t0\t30", "Disagree\t55\t0\t70", "Effective base\t50\t0\t50"}),
            {"", "30"},
            "All counts 0, left out of the statistics: column \"None (B)\". " + kEffectiveNote
                + " Yates and Fisher not shown.",
            false},
        // The lower-case sentence comes before the effective bases'.
        SurveyNote{"BothSentences",
                   kT2Effective,
                   {"", "", crosstab::LowerCase::k95},
                   "Lower case off: 95 % is not looser than 95 %. " + kEffectiveNote,
                   false},
        SurveyNote{"EffectiveExpectedCounts",
                   kT1,
                   {"20"},
                   kEffectiveNote + " Yates and Fisher not shown.",
                   false,
                   "4 cells (100.0 %) have an effective expected count below 5; the smallest is 1.88."},
        SurveyNote{"OneEffectiveExpectedCount",
                   Paste({"2 10", "10 50"}),
                   {"1.5"},
                   kEffectiveNote + " Yates and Fisher not shown.",
                   false,
                   "1 cell (25.0 %) has an effective expected count below 5; the smallest is 1.33."}),
    CaseName<SurveyNote>);

// ---- Notes ----

struct NoteCase {
    // Used for faults and for remarks alike; the test body decides from the expected texts which
    // of the two a case is.
    std::string id;
    std::string text;
    std::string note;
    std::string warning = {};  // with a table shown
};

class Notes : public testing::TestWithParam<NoteCase> {};

TEST_P(Notes, SayWhatIsWrongOrNotable)
{
    const NoteCase& c = GetParam();
    const crosstab::Page page = Compute(c.text);
    EXPECT_EQ(page.note, c.note);
    EXPECT_EQ(page.warning, c.warning);
    // A case counts as a fault when it expects no warning and its note does not begin with "All
    // counts 0"; rfind with position 0 is a test for the beginning only. A new case whose note is
    // another remark on a valid table, such as a total left out, would be taken for a fault here.
    // Such cases belong in the Reading suite.
    const bool fault = c.warning.empty() && c.note.rfind("All counts 0", 0) != 0;
    if (fault) {
        // Nothing else is shown.
        EXPECT_TRUE(page.grid.empty());
        EXPECT_EQ(page.chiSquare + page.df + page.p + page.cramersV + page.yates + page.yatesP + page.fisherP, "");
        EXPECT_EQ(page.legend + page.copy, "");
    } else {
        EXPECT_FALSE(page.grid.empty());
        // The note and the warning must stand next to each other in the copy, one per line and in
        // this order. With an empty note the line feed is dropped as well, so that no blank line
        // is expected before the warning.
        EXPECT_NE(page.copy.find(c.note + (c.note.empty() ? "" : "\n") + c.warning), std::string::npos);
    }
}

// In PointThousandsWithTotals column 2 still adds up when read as decimals, 1.198 + 1.493 = 2.691,
// so the fault is found only in column 3, where 557 + 1.278 = 558.28 stands against 1.835. In
// SmallExpectedCounts the expected counts are 0.75, 2.25, 3.25 and 9.75, so three of four cells
// are below 5. BothNotes adds an empty column to the same table and still says 75.0 %, because the
// share is taken over the used cells only.
INSTANTIATE_TEST_SUITE_P(
    Crosstab, Notes,
    testing::Values(
        NoteCase{"Ragged", Paste({"a\tb\tc", "", "x\t1\t2", "y\t3"}), "Row 4 has 2 cells; row 1 has 3."},
        NoteCase{"RaggedOneCell", Paste({"", "1 2", "3 4", "5"}), "Row 4 has 1 cell; row 2 has 2."},
        NoteCase{"OneRow", Paste({"\tA\tB", "x\t1\t2"}), "The table needs at least 2 rows and 2 columns of counts."},
        NoteCase{"OneColumn", Paste({"x 1", "y 2", "z 3"}), "The table needs at least 2 rows and 2 columns of counts."},
        NoteCase{"TwentySevenColumns",
                 Paste({"1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
                        "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"}),
                 "The table has 27 columns of counts; at most 26 (A to Z) can be lettered."},
        // Blank lines count: the fault is on line 4, in the third cell.
        NoteCase{"NotANumber", Paste({"\tA\tB", "x\t1\t2", "", "y\t3\t1,5"}),
                 "Row 4, column 3: \"1,5\" is not a number."},
        NoteCase{"Exponent", Paste({"1 2", "3 1e3"}), "Row 2, column 2: \"1e3\" is not a number."},
        NoteCase{"Percentage", Paste({"\tA\tB", "x\t12 %\t2", "y\t3\t4"}),
                 "Row 2, column 2: \"12 %\" is a percentage; paste counts."},
        NoteCase{"PercentSignAlone", Paste({"\tA\tB", "x\t%\t2", "y\t3\t4"}),
                 "Row 2, column 2: \"%\" is not a number."},
        NoteCase{"Negative", Paste({"1 2", "3 -4"}), "Row 2, column 2: \"-4\" is negative; counts cannot be below 0."},
        NoteCase{"TooLarge", Paste({"1 1000000000000001", "3 4"}),
                 "Row 1, column 2: \"1000000000000001\" is too large."},
        NoteCase{"FirstFaultOnly", Paste({"\tA\tB", "x\t-1\tz", "y\tq\t4"}),
                 "Row 2, column 2: \"-1\" is negative; counts cannot be below 0."},
        // Cut after 20 characters, never inside one (the last is two bytes).
        NoteCase{"LongTextCut", Paste({"\tA\tB", "x\tabcdefghijklmnopqrs\xC3\xA9xyz\t1", "y\t3\t4"}),
                 "Row 2, column 2: \"abcdefghijklmnopqrs\xC3\xA9...\" is not a number."},
        NoteCase{"TwentyCharactersKept",
                 Paste({"\tA\tB", "x\t1\t2",
                        "y\t3\t\xC3\xA9"
                        "bcdefghijklmnopqrst"}),
                 "Row 3, column 3: \"\xC3\xA9"
                 "bcdefghijklmnopqrst\" is not a number."},
        // A de-DE sheet's "1.198" read as a decimal: the total no longer adds up.
        NoteCase{"PointThousandsWithTotals",
                 Paste({"\tMale\tFemale\tTotal", "Admitted\t1.198\t557\t1.755", "Rejected\t1.493\t1.278\t2.771",
                        "Total\t2.691\t1.835\t4.526"}),
                 "Row 4 \"Total\" is not the sum of the rows: column 3 has 1.83, the rows add up to 558.28. A base is "
                 "labelled \"Base\"."},
        NoteCase{"TotalRowNotTheSum",
                 Paste({"\tMen\tWomen\tTotal", "Agree\t45\t30\t75", "Disagree\t55\t70\t120", "Total\t100\t100\t200"}),
                 "Row 4 \"Total\" is not the sum of the rows: column 4 has 200, the rows add up to 195. A base is "
                 "labelled \"Base\"."},
        NoteCase{"TotalColumnNotTheSum", Paste({"\tMen\tWomen\tTotal", "Agree\t45\t30\t75", "Disagree\t55\t70\t130"}),
                 "Column 4 \"Total\" is not the sum of the columns: row 3 has 130, the columns add up to 125."},
        NoteCase{"TotalRowInside", Paste({"\tA\tB", "x\t1\t2", "Total\t3\t4", "y\t2\t2"}),
                 "Row 3: \"Total\" can only be the first or last row."},
        NoteCase{"TotalColumnInside", Paste({"\tMen\tTotal\tWomen", "Agree\t45\t75\t30", "Disagree\t55\t125\t70"}),
                 "Column 3: \"Total\" can only be the first or last column."},
        NoteCase{"TwoBaseRows", Paste({"\tMen\tWomen", "Base\t100\t100", "Agree\t45\t30", "N\t55\t70"}),
                 "Rows 2 and 4 are both base rows."},
        // Whatever the question, no base is below one of its own counts.
        NoteCase{"BaseBelowACount", Paste({"\tMen\tWomen", "Base\t100\t", "Agree\t45\t30", "Disagree\t55\t70"}),
                 "Row 2, column 3: base \"\" is below the count 30 in row 3."},
        NoteCase{"DecimalComma", Paste({"\tA\tB", "x\t1.234,5\t2", "y\t3\t4"}),
                 "Row 2, column 2: \"1.234,5\" is not a number (thousands points or a decimal comma?)."},
        NoteCase{"TwoPoints", Paste({"\tA\tB", "x\t1\t2", "y\t3\t1.234.567"}),
                 "Row 3, column 3: \"1.234.567\" is not a number (thousands points or a decimal comma?)."},
        NoteCase{"FewerThanTwoUsed", Paste({"\tA\tB\tC", "x\t1\t0\t2", "y\t0\t0\t0"}),
                 "Fewer than 2 rows or 2 columns have counts above 0."},
        NoteCase{"AllZeroRowsAndColumns",
                 Paste({"\tMen\t\tWomen", "Agree\t45\t0\t30", "\t0\t0\t0", "Disagree\t55\t0\t70"}),
                 "All counts 0, left out of the statistics: row \"Row 2\", column \"B\"."},
        // Labels are quoted whole, however long.
        NoteCase{"AllZeroLongLabel",
                 Paste({"\tMen\tNo answer given by the respondent\tWomen", "Agree\t45\t0\t30", "Disagree\t55\t0\t70"}),
                 "All counts 0, left out of the statistics: column \"No answer given by the respondent (B)\"."},
        NoteCase{"SmallExpectedCounts", Paste({"1 2", "3 10"}), "",
                 "3 cells (75.0 %) have an expected count below 5; the smallest is 0.75."},
        NoteCase{"OneSmallExpectedCount", Paste({"2 10", "10 50"}), "",
                 "1 cell (25.0 %) has an expected count below 5; the smallest is 2.00."},
        NoteCase{"BothNotes", Paste({"1 0 2", "3 0 10"}), "All counts 0, left out of the statistics: column \"B\".",
                 "3 cells (75.0 %) have an expected count below 5; the smallest is 0.75."}),
    CaseName<NoteCase>);

// An empty memo is a starting point and not a fault, so even the note must be empty, and the
// reader returns no table. Blanks, tabs and line ends of both kinds count as nothing.
TEST(Crosstab, TextWithoutCellsShowsNothing)
{
    for (const char* text : {"", "\n\n", " \t \n\t\r\n", "   "}) {
        const crosstab::Page page = Compute(text);
        EXPECT_TRUE(page.grid.empty());
        EXPECT_EQ(page.note + page.chiSquare + page.legend + page.copy, "") << text;
        EXPECT_FALSE(crosstab::ReadTable(text).table.has_value());
    }
}

// A floating-point fault empties the page and says which; the caller's
// flags are untouched.
TEST(Crosstab, FloatingPointFaultEmptiesThePage)
{
    // The tiny row vanishes beside the large one: 1 - r/N is 0.
    const std::string text = Paste({"1000000000000000 1000000000000000", "0.01 0.01"});
    // The flags are cleared first so that the check after the call sees only what Compute has left
    // behind. Doubles near 2e15 are 0.25 apart, so adding the small row's 0.02 to the large row's
    // 2e15 changes nothing: r / N is exactly 1 and 1 - r / N exactly 0.
    std::feclearexcept(FE_ALL_EXCEPT);
    const crosstab::Page page = Compute(text);
    // The inexact flag is left out of the check because ordinary rounding sets it in almost any
    // calculation.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT), 0);
    EXPECT_EQ(page.note, "The table could not be computed: Invalid floating point operation.");
    EXPECT_TRUE(page.grid.empty());
    EXPECT_EQ(page.chiSquare + page.p + page.warning + page.legend + page.copy, "");
}

// ---- Reading ----

struct ReadCase {
    // One way of writing a table and what the reader must make of it. An empty note, the default,
    // means that the text was read without a remark.
    std::string id;
    std::string text;
    Grid counts;  // the grid in the Counts view
    std::string note = {};
};

class Reading : public testing::TestWithParam<ReadCase> {};

TEST_P(Reading, GivesTheGridAndSaysWhatItReadDifferently)
{
    // The Counts view prints the numbers as they were read, so a wrong split, label or decimal
    // shows up directly in the grid and no statistics get in the way.
    const crosstab::Page page = Compute(GetParam().text, View::Counts);
    EXPECT_EQ(page.grid, GetParam().counts);
    EXPECT_EQ(page.note, GetParam().note);
}

// The different spellings of T1 must all end in this one grid: tabs, blanks, Windows line ends,
// signs, leading zeros and trailing points.
const Grid kT1Counts{{"", "Men (A)", "Women (B)", "Total"},
                     {"Agree", "45", "30", "75"},
                     {"Disagree", "55", "70", "125"},
                     {"Base", "100", "100", "200"}};

// In BlanksWithoutCorner the header has one cell fewer than the lines below it, which is how the
// lacking corner is noticed. NumbersOnlyFirstRow keeps 2023 and 2024 as counts, so they enter the
// totals, 2023 + 2024 = 4047. In Decimals one figure with a fraction is enough to give the whole
// grid two places, 30 becoming "30.00".
INSTANTIATE_TEST_SUITE_P(
    Crosstab, Reading,
    testing::Values(ReadCase{"Tabs", kT1, kT1Counts},
                    // A header typed with blanks lacks the corner: it is put back.
                    ReadCase{"BlanksWithoutCorner", "Men Women\nAgree 45 30\n  Disagree   55 70  \n", kT1Counts},
                    ReadCase{"WindowsLineEnds", "\tMen\tWomen\r\nAgree\t45\t30\r\nDisagree\t55\t70\r\n", kT1Counts},
                    ReadCase{"SignsAndPoints", Paste({"\tMen\tWomen", "Agree\t+45\t30.", "Disagree\t055\t70.0"}),
                             kT1Counts},
                    ReadCase{"NoHeaderNoLabels",
                             Paste({"45 30", "55 70"}),
                             {{"", "A", "B", "Total"},
                              {"Row 1", "45", "30", "75"},
                              {"Row 2", "55", "70", "125"},
                              {"Base", "100", "100", "200"}}},
                    // Years are counts too; a header needs text after its first cell.
                    ReadCase{"NumbersOnlyFirstRow",
                             Paste({"2023 2024", "45 30", "55 70"}),
                             {{"", "A", "B", "Total"},
                              {"Row 1", "2023", "2024", "4047"},
                              {"Row 2", "45", "30", "75"},
                              {"Row 3", "55", "70", "125"},
                              {"Base", "2123", "2124", "4247"}}},
                    ReadCase{"HeaderWithoutLabelColumn",
                             Paste({"Men Women", "45 30", "55 70"}),
                             {{"", "Men (A)", "Women (B)", "Total"},
                              {"Row 1", "45", "30", "75"},
                              {"Row 2", "55", "70", "125"},
                              {"Base", "100", "100", "200"}}},
                    // An empty label column is still one; empty headings get letters,
                    // empty tab cells count 0, "-0" is 0.
                    ReadCase{"EmptyCells",
                             Paste({"Group\tMen\t", "\t45\t", "\t-0\t70", "", "\t\t\t"}),
                             {{"Group", "Men (A)", "B", "Total"},
                              {"Row 1", "45", "0", "45"},
                              {"Row 2", "0", "70", "70"},
                              {"Base", "45", "70", "115"}}},
                    // One text label makes the first cells labels, numbers included.
                    ReadCase{"NumericLabelsBesideText",
                             Paste({"x 1 2", "1 3 4", "2 5 6"}),
                             {{"", "A", "B", "Total"},
                              {"x", "1", "2", "3"},
                              {"1", "3", "4", "7"},
                              {"2", "5", "6", "11"},
                              {"Base", "9", "12", "21"}}},
                    ReadCase{"Decimals",
                             Paste({"\tMen\tWomen", "Agree\t45.5\t30", "Disagree\t55\t70.25"}),
                             {{"", "Men (A)", "Women (B)", "Total"},
                              {"Agree", "45.50", "30.00", "75.50"},
                              {"Disagree", "55.00", "70.25", "125.25"},
                              {"Base", "100.50", "100.25", "200.75"}}}),
    CaseName<ReadCase>);

// The grid of the smallest lettered table, whose headings happen to be the letters themselves,
// hence "A (A)".
const Grid kABCounts{
    {"", "A (A)", "B (B)", "Total"}, {"x", "1", "2", "3"}, {"y", "3", "4", "7"}, {"Base", "4", "6", "10"}};

INSTANTIATE_TEST_SUITE_P(
    Special, Reading,
    testing::Values(
        // Tab output: the base on top, the total at the bottom, both the sums.
        ReadCase{"BaseAndTotalRows",
                 Paste({"\tMen\tWomen", "Base\t100\t100", "Agree\t45\t30", "Disagree\t55\t70", "TOTAL\t100\t100"}),
                 kT1Counts, "Left out: base row \"Base\" (equal to the column sums), total row \"TOTAL\"."},
        // "Totally agree" is an answer; "Total:" a total.
        ReadCase{
            "TotalWordsWhole",
            Paste({"\tMen\tWomen", "Agree\t45\t30", "Totally agree\t10\t10", "Disagree\t55\t70", "Total:\t110\t110"}),
            {{"", "Men (A)", "Women (B)", "Total"},
             {"Agree", "45", "30", "75"},
             {"Totally agree", "10", "10", "20"},
             {"Disagree", "55", "70", "125"},
             {"Base", "110", "110", "220"}},
            "Left out: total row \"Total:\"."},
        // German and French, in capitals with accents.
        ReadCase{"OtherLanguages",
                 Paste({"\tMen\tWomen\tTOTAL G\303\211N\303\211RAL", "BASE POND\303\211R\303\211E\t100\t100\t200",
                        "Agree\t45\t30\t75", "Disagree\t55\t70\t125", "Gesamtergebnis\t100\t100\t200"}),
                 kT1Counts,
                 "Left out: base row \"BASE POND\303\211R\303\211E\" (equal to the column sums), total row "
                 "\"Gesamtergebnis\", total column \"TOTAL G\303\211N\303\211RAL\"."},
        // Rounded weighted counts: within half a unit of the last decimal
        // for each figure summed and the total.
        ReadCase{"RoundedTotalRow",
                 Paste({"\tA\tB", "x\t10.4\t20.3", "y\t5.3\t4.6", "Total\t15.8\t24.9"}),
                 {{"", "A (A)", "B (B)", "Total"},
                  {"x", "10.40", "20.30", "30.70"},
                  {"y", "5.30", "4.60", "9.90"},
                  {"Base", "15.70", "24.90", "40.60"}},
                 "Left out: total row \"Total\"."},
        ReadCase{"UnweightedBaseBesideWeightedCounts",
                 Paste({"\tMen\tWomen", "Agree\t45.4\t30.2", "Disagree\t55.3\t69.6", "Unweighted base\t90\t110"}),
                 {{"", "Men (A)", "Women (B)", "Total"},
                  {"Agree", "45.40", "30.20", "75.60"},
                  {"Disagree", "55.30", "69.60", "124.90"},
                  {"Base", "100.70", "99.80", "200.50"}},
                 "Left out: unweighted base row \"Unweighted base\"."},
        ReadCase{"SumOfTheOthersWithALabel", Paste({"\tA\tB", "x\t1\t2", "y\t3\t4", "All respondents\t4\t6"}),
                 kABCounts, "Left out: total row \"All respondents\" (the sum of the others)."},
        ReadCase{
            "FirstRowByTheCorner",
            Paste({"\t1\t2", "x\t1\t2", "y\t3\t4"}),
            {{"", "1 (A)", "2 (B)", "Total"}, {"x", "1", "2", "3"}, {"y", "3", "4", "7"}, {"Base", "4", "6", "10"}},
            "First row read as headings (the top-left cell is empty)."},
        // The corner put back in front of a header typed with blanks.
        ReadCase{"FirstColumnByTheCorner",
                 Paste({"Men Women", "1 45 30", "2 55 70"}),
                 {{"", "Men (A)", "Women (B)", "Total"},
                  {"1", "45", "30", "75"},
                  {"2", "55", "70", "125"},
                  {"Base", "100", "100", "200"}},
                 "First column read as labels (the top-left cell is empty)."},
        // Blank labels under an empty corner are as they always were.
        ReadCase{"BlankLabelsUnderTheCorner",
                 Paste({"\tA\tB", "\t1\t2", "\t3\t4"}),
                 {{"", "A (A)", "B (B)", "Total"},
                  {"Row 1", "1", "2", "3"},
                  {"Row 2", "3", "4", "7"},
                  {"Base", "4", "6", "10"}}},
        ReadCase{"CommasWithDecimals",
                 Paste({"\tA\tB", "x\t1,234,567.5\t2", "y\t3\t4"}),
                 {{"", "A (A)", "B (B)", "Total"},
                  {"x", "1234567.50", "2.00", "1234569.50"},
                  {"y", "3.00", "4.00", "7.00"},
                  {"Base", "1234570.50", "6.00", "1234576.50"}},
                 "Commas read as thousands separators (\"1,234,567.5\" = 1234567.5)."},
        ReadCase{"EnDash",
                 Paste({"\tA\tB", "x\t\xE2\x80\x93\t2", "y\t3\t4"}),
                 {{"", "A (A)", "B (B)", "Total"}, {"x", "0", "2", "2"}, {"y", "3", "4", "7"}, {"Base", "3", "6", "9"}},
                 "\"\xE2\x80\x93\" read as 0 (1 cell)."},
        // Another decimal beside "1.198": a table of decimals, nothing to say.
        ReadCase{"DecimalsAmongDecimals",
                 Paste({"\tA\tB", "x\t1.198\t2.5", "y\t3\t4"}),
                 {{"", "A (A)", "B (B)", "Total"},
                  {"x", "1.20", "2.50", "3.70"},
                  {"y", "3.00", "4.00", "7.00"},
                  {"Base", "4.20", "6.50", "10.70"}}}),
    CaseName<ReadCase>);

TEST(Crosstab, TwentySixGroupsWithTheirTotalColumn)
{
    // Builds 26 columns of counts and a total column, 27 in all, one more than can be lettered.
    // The table must be accepted, so the total has to be removed before the limit is applied. The
    // total of row 1 is 1 + 2 + ... + 26 = 351, and row 2 is twice that.
    std::string text;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        text += std::string("\t") + letter;
    text += "\tTotal\n";
    for (int row = 1; row <= 2; ++row) {
        text += "r" + std::to_string(row);
        for (int j = 1; j <= 26; ++j)
            text += "\t" + std::to_string(row * j);
        text += "\t" + std::to_string(row * 351) + "\n";
    }
    const crosstab::Page page = Compute(text);
    ASSERT_EQ(page.grid.size(), 4u);
    // Index 0 of each grid row is the label, so the 26th group is at 26 and the page's own Total
    // at 27.
    EXPECT_EQ(page.grid[0][26], "Z (Z)");
    EXPECT_EQ(page.grid[0][27], "Total");
    EXPECT_EQ(page.note, "Left out: total column \"Total\".");
}

TEST(Crosstab, ReadsLabelsAndCounts)
{
    const crosstab::Table t = Read(Paste({"Answer\tMen\tWomen", "Agree\t45\t30", "\t55\t70"}));
    EXPECT_EQ(t.rows, 2u);
    EXPECT_EQ(t.columns, 2u);
    // Counts lie row after row in one vector: the cell in row i and column j is at i * columns +
    // j, which puts 55 at 1 * 2 + 0 = 2.
    EXPECT_EQ(t.counts, (std::vector<double>{45, 30, 55, 70}));
    EXPECT_EQ(t.rowLabels, (std::vector<std::string>{"Agree", ""}));
    EXPECT_EQ(t.columnLabels, (std::vector<std::string>{"Men", "Women"}));
    EXPECT_EQ(t.corner, "Answer");
    EXPECT_TRUE(t.whole);
    // A single fraction is enough to make the whole table count as not whole.
    EXPECT_FALSE(Read(Paste({"1 2.5", "3 4"})).whole);
    // An equality check could not find this, as -0.0 equals 0.0; only the sign bit shows whether
    // the minus was kept.
    EXPECT_FALSE(std::signbit(Read(Paste({"-0 2", "3 4"})).counts[0]));
}

// ---- The HTML flavour of a spreadsheet's copy ----

struct HtmlCase {
    // A copied fragment of HTML and the tab-separated text expected from it, in the form that the
    // page reads.
    std::string id;
    std::string html;
    std::optional<std::string> text;  // none: the caller inserts the plain text
};

class Html : public testing::TestWithParam<HtmlCase> {};

TEST_P(Html, GivesTheCellsValuesAsTabSeparatedText)
{
    // Both sides are optionals: a case with no text expects the absence of a result, which is
    // different from an empty text.
    EXPECT_EQ(crosstab::TableTextFromHtml(GetParam().html), GetParam().text);
}

// A de-DE Calc sheet's copy: thousands points in the shown text, the value
// beside it.
const std::string kCalcHtml
    = "<html><body><table cellspacing=\"0\" border=\"0\"><colgroup width=\"85\"></colgroup>\n"
      "<tr><td height=\"17\" align=\"left\"><br></td><td align=\"left\">Male</td><td align=\"left\">Female</td>"
      "<td align=\"left\">Total</td></tr>\n"
      "<tr><td align=\"left\">Admitted</td>"
      "<td align=\"right\" sdval=\"1198\" sdnum=\"1031;1031;#.##0\">1.198</td>"
      "<td align=\"right\" sdval=\"557\" sdnum=\"1031;1031;#.##0\">557</td>"
      "<td align=\"right\" sdval=\"1755\" sdnum=\"1031;1031;#.##0\">1.755</td></tr>\n"
      "<tr><td align=\"left\">Rejected</td><td sdval=\"1493\" sdnum=\"1031;1031;#.##0\">1.493</td>"
      "<td sdval=\"1278\" sdnum=\"1031;1031;#.##0\">1.278</td><td sdval=\"2771\" "
      "sdnum=\"1031;1031;#.##0\">2.771</td></tr>\n"
      "<tr><td align=\"left\">Total</td><td sdval=\"2691\" sdnum=\"1031;1031;#.##0\">2.691</td>"
      "<td sdval=\"1835\" sdnum=\"1031;1031;#.##0\">1.835</td><td sdval=\"4526\" "
      "sdnum=\"1031;1031;#.##0\">4.526</td></tr>\n"
      "</table></body></html>";

// Where a cell carries its value in an attribute, that value wins over the shown text, which
// follows the sheet's language. Percentages are the exception: 63% stays as shown, although its
// value is 0.63, because as a bare 0.63 it would pass for a count. Spans become empty cells, so
// the columns below still line up. In NoValues a table is present but no cell carries a value, and
// the result is none, as it is without a table.
INSTANTIATE_TEST_SUITE_P(
    Crosstab, Html,
    testing::Values(
        HtmlCase{"CalcGerman", kCalcHtml,
                 Paste({"\tMale\tFemale\tTotal", "Admitted\t1198\t557\t1755", "Rejected\t1493\t1278\t2771",
                        "Total\t2691\t1835\t4526"})},
        // A percentage keeps its shown text, so the page refuses it.
        HtmlCase{"CalcPercent",
                 "<table><tr><td>x</td><td sdval=\"0.62962962962963\" sdnum=\"1031;0;0%\">63%</td>"
                 "<td sdval=\"3\">3</td></tr></table>",
                 Paste({"x\t63%\t3"})},
        // Unquoted attributes; x:num without a value keeps the shown text.
        HtmlCase{"Excel",
                 "<table border=0 x:str><tr height=20><td class=xl65>Agree</td><td class=xl66 "
                 "x:num=\"1198\">1,198</td><td x:num>557</td><td class=xl67 x:num=\"0.63\">63%</td></tr></table>",
                 Paste({"Agree\t1198\t557\t63%"})},
        HtmlCase{"GoogleSheets",
                 "<google-sheets-html-origin><table><tbody><tr><td "
                 "data-sheets-value=\"{&quot;1&quot;:2,&quot;2&quot;:&quot;Men&quot;}\">Men</td><td "
                 "data-sheets-value=\"{&quot;1&quot;:3,&quot;3&quot;:1198}\" "
                 "data-sheets-numberformat=\"{&quot;1&quot;:2,&quot;2&quot;:&quot;#,##0&quot;,&quot;3&quot;:1}\">1,198"
                 "</td></tr></tbody></table>",
                 Paste({"Men\t1198"})},
        // A merged banner heading reads as a heading line over empty cells.
        HtmlCase{"Spans",
                 "<table><thead><tr><th rowspan=\"2\">Answer</th><th colspan=\"2\">Region</th></tr>"
                 "<tr><th>North</th><th>South</th></tr></thead>"
                 "<tbody><tr><td>Yes</td><td sdval=\"5\">5</td><td sdval=\"7\">7</td></tr></tbody></table>",
                 Paste({"Answer\tRegion\t", "\tNorth\tSouth", "Yes\t5\t7"})},
        HtmlCase{"ShownText",
                 "<table><tr><td>Brand&nbsp;&amp;\n  Co<br>Ltd &#233;&#xE9; <b>x</b></td><td x:num=\"1\">1</td></tr>"
                 "</table>",
                 Paste({"Brand & Co Ltd \xC3\xA9\xC3\xA9 x\t1"})},
        // Fifteen digits, in positional notation, without trailing zeros.
        HtmlCase{"ValuesWrittenPlainly",
                 "<table><tr><td sdval=\"1E+15\">x</td><td sdval=\"2.5E-07\">x</td><td sdval=\"118.645\">x</td>"
                 "<td x:num=\"0.30000000000000004\">x</td><td sdval=\"-0\">x</td></tr></table>",
                 Paste({"1000000000000000\t0.00000025\t118.645\t0.3\t0"})},
        HtmlCase{"NoTable", "<p>45 30</p>", std::nullopt},
        HtmlCase{"NoValues", "<table><tr><td>45</td><td>30</td></tr></table>", std::nullopt}),
    CaseName<HtmlCase>);

// The sheet's copy gives the same page as the plain table.
TEST(Html, CalcCopyGivesThePlainTablesPage)
{
    // Runs the two steps one after the other, conversion and then reading. The shown text alone
    // would fail: 1.198 read as a decimal does not fit the total row, as the
    // PointThousandsWithTotals case shows.
    const std::optional<std::string> text = crosstab::TableTextFromHtml(kCalcHtml);
    ASSERT_TRUE(text);
    const crosstab::Page page = Compute(*text);
    EXPECT_EQ(page.grid, kUcbGrid);
    EXPECT_EQ(page.note, kUcbTotals);
}

// ---- Rows and columns without counts, small bases, decimals ----

TEST(Crosstab, AllZeroColumnStaysInTheGridAndLeavesTheStatistics)
{
    const std::string withZero = Paste({"\tMen\tNone\tWomen", "Agree\t45\t0\t30", "Disagree\t55\t0\t70"});
    const crosstab::Page percent = Compute(withZero);
    // The empty column keeps its place and its letter B, so Women is still C and the letter beside
    // 45.0 refers to it. Dashes stand where a percentage would need a division by a base of 0.
    EXPECT_EQ(percent.grid[1], (std::vector<std::string>{"Agree", "45.0 C", "-", "30.0", "37.5"}));
    EXPECT_EQ(percent.grid[3], (std::vector<std::string>{"Base", "100", "0", "100", "200"}));
    EXPECT_EQ(percent.note, "All counts 0, left out of the statistics: column \"None (B)\".");
    EXPECT_EQ(Compute(withZero, View::Expected).grid[1],
              (std::vector<std::string>{"Agree", "37.50", "-", "37.50", "75"}));
    EXPECT_EQ(Compute(withZero, View::Residuals).grid[2],
              (std::vector<std::string>{"Disagree", "-2.19 -", "-", "2.19 +", ""}));
    // A 2 x 3 with an empty column is a 2 x 2: Yates and Fisher as for T1.
    const crosstab::Page t1 = Compute(kT1);
    // Each result is compared with the page of T1, so the empty column must not count towards df
    // or towards the size of the table that Yates and Fisher depend on.
    EXPECT_EQ(percent.chiSquare, t1.chiSquare);
    EXPECT_EQ(percent.df, "1");
    EXPECT_EQ(percent.yates, t1.yates);
    EXPECT_EQ(percent.yatesP, t1.yatesP);
    EXPECT_EQ(percent.fisherP, t1.fisherP);
    EXPECT_EQ(percent.cramersV, t1.cramersV);
}

TEST(Crosstab, SmallBasesAndEmptyProportionsAreNotTested)
{
    // Column D has a base of 1: percentages, no letters, no tests. In row y,
    // B and C are both 0 %: not tested, so m = 2 there.
    const std::string text = Paste({"\tA\tB\tC\tD", "x\t90\t10\t50\t1", "y\t10\t0\t0\t0", "w\t0\t90\t50\t0"});
    // The bases are 100, 100, 100 and 1. Column D shows 100.0 in row x without giving or receiving
    // a letter, yet its single answer still counts in the Total column: 151 / 301 = 50.2.
    const crosstab::Page page = Compute(text, View::ColumnPercent, Correction::Bonferroni);
    EXPECT_EQ(page.grid[1], (std::vector<std::string>{"x", "90.0 BC", "10.0", "50.0 B", "100.0", "50.2"}));
    EXPECT_EQ(page.grid[2], (std::vector<std::string>{"y", "10.0 BC", "0.0", "0.0", "0.0", "3.3"}));
    EXPECT_EQ(page.grid[3], (std::vector<std::string>{"w", "0.0", "90.0 AC", "50.0 A", "0.0", "46.5"}));
    const auto a = crosstab::Analyse(Read(text), ConfidenceLevel::k95, Correction::Bonferroni);
    ASSERT_TRUE(a);
    // Rows x and w have the three pairs of A, B and C, and row y has only A-B and A-C: 3 + 2 + 3 =
    // 8.
    ASSERT_EQ(a->pairs.size(), 8u);
    for (const crosstab::PairTest& t : a->pairs) {
        // The first column of a pair is the one further left, so D, the last column, could only
        // appear as the second.
        EXPECT_NE(t.second, 3u);
        if (t.row == 1) {
            EXPECT_EQ(t.first, 0u);
            // Doubling a floating-point number is exact, so equality can be demanded. If the
            // untested pair B-C were counted, the factor would be 3.
            EXPECT_EQ(t.adjusted, 2 * t.p);
        }
    }
}

TEST(Crosstab, BothHundredPercentIsNotTested)
{
    // Columns A and B hold everything in row x: no test there.
    const auto a = crosstab::Analyse(Read(Paste({"x 5 7 1", "y 0 0 4"})), ConfidenceLevel::k95, Correction::Holm);
    // When both columns are at 100 % the pooled share is 1 and the variance 1 * (1 - 1) = 0, so z
    // would be 0 / 0. The same holds in row y, where both are at 0 %.
    ASSERT_TRUE(a);
    for (const crosstab::PairTest& t : a->pairs)
        EXPECT_FALSE(t.row == 0 && t.first == 0 && t.second == 1);
    EXPECT_EQ(a->pairs.size(), 4u);  // x: A-C, B-C; y: A-C, B-C
}

TEST(Crosstab, DecimalsPrintTwoPlacesAndHideFisher)
{
    const crosstab::Page page = Compute(Paste({"\tMen\tWomen", "Agree\t45.5\t30", "Disagree\t55\t70"}), View::Expected);
    // The expected count is 75.5 * 100.5 / 200.5 = 37.84; a single half in the table is enough to
    // print the bases with two places as well.
    EXPECT_EQ(page.grid[1], (std::vector<std::string>{"Agree", "37.84", "37.66", "75.50"}));
    EXPECT_EQ(page.grid[3], (std::vector<std::string>{"Base", "100.50", "100.00", "200.50"}));
    // Yates' formula works with fractions and stays, whereas Fisher's test counts whole tables and
    // must be left out.
    EXPECT_NE(page.yates, "");
    EXPECT_NE(page.yatesP, "");
    EXPECT_EQ(page.fisherP, "");
}

TEST(Crosstab, FisherOnlyUpToAMillion)
{
    // The limit itself is included: a total of 1,000,000 is still computed and 1,000,001 is not.
    // The balanced table is the most probable one with its margins, so all the others count and P
    // is 1. In the second table the cross products differ by 250,000, less than N / 2, so Yates'
    // correction takes the whole difference away and its P is 1 as well.
    const crosstab::Page atLimit = Compute(Paste({"250000 250000", "250000 250000"}));
    EXPECT_EQ(atLimit.fisherP, "1.0000");
    const crosstab::Page beyond = Compute(Paste({"250000 250000", "250000 250001"}));
    EXPECT_EQ(beyond.fisherP, "");
    EXPECT_EQ(beyond.yatesP, "1.0000");
}

// ---- Fisher's exact test ----

std::uint64_t Binomial(std::uint64_t n, std::uint64_t k)
{
    // Pascal's triangle, kept between calls and extended only as far as the largest n asked for.
    // Each row is built from the one before it, so rows must be added in order. The largest total
    // used here is 4 * 15 = 60, and the largest binomial of 60 is about 1.2e17, which fits in 64
    // bits; much larger tables would overflow silently.
    static std::vector<std::vector<std::uint64_t>> pascal;
    while (pascal.size() <= n) {
        const std::size_t m = pascal.size();
        std::vector<std::uint64_t> row(m + 1, 1);
        for (std::size_t j = 1; j < m; ++j)
            row[j] = pascal[m - 1][j - 1] + pascal[m - 1][j];
        pascal.push_back(std::move(row));
    }
    // A k above n means an impossible selection and has weight 0.
    return k > n ? 0 : pascal[n][k];
}

// The definition itself: every table with the observed margins, weighted
// by exact binomials, summed where at most as probable as the observed one.
double BruteForceFisher(long long a, long long b, long long c, long long d)
{
    // With the margins fixed, the table is settled by its top-left count x: the other cells are r1
    // - x, c1 - x and r2 - c1 + x. The number of ways to obtain it is C(r1, x) * C(r2, c1 - x).
    // For 3, 0, 0, 3 the weights are 1, 9, 9, 1 out of C(6, 3) = 20, and P is (1 + 1) / 20 = 0.1.
    const long long r1 = a + b, r2 = c + d, c1 = a + c;
    auto weight = [&](long long x) {
        return Binomial(static_cast<std::uint64_t>(r1), static_cast<std::uint64_t>(x))
               * Binomial(static_cast<std::uint64_t>(r2), static_cast<std::uint64_t>(c1 - x));
    };
    // The slack of one part in ten million counts tables as equally probable when they differ by
    // less than that. LogGammaFisher uses the same slack, so both references draw the line in the
    // same place.
    const long double observed = static_cast<long double>(weight(a)) * (1 + 1e-7L);
    long double sum = 0;
    // These are the values of x for which no cell is negative: x may not exceed r1 or c1, and c1 -
    // x may not exceed r2.
    for (long long x = std::max(0LL, c1 - r2); x <= std::min(r1, c1); ++x)
        if (static_cast<long double>(weight(x)) <= observed)
            sum += static_cast<long double>(weight(x));
    // The divisor C(N, c1) is the sum of all the weights, so no separate total is needed. An empty
    // table gives 1 / 1 = 1.
    return static_cast<double>(std::min(
        1.0L,
        sum / static_cast<long double>(Binomial(static_cast<std::uint64_t>(r1 + r2), static_cast<std::uint64_t>(c1)))));
}

TEST(Fisher, MatchesTheDefinitionOnSmallTables)
{
    // All 8 * 8 * 8 * 8 = 4096 tables with counts up to 7, which include empty rows, empty columns
    // and the table of zeros.
    for (long long a = 0; a <= 7; ++a)
        for (long long b = 0; b <= 7; ++b)
            for (long long c = 0; c <= 7; ++c)
                for (long long d = 0; d <= 7; ++d) {
                    const double expected = BruteForceFisher(a, b, c, d);
                    EXPECT_NEAR(crosstab::FisherExactP(a, b, c, d), expected, expected * 1e-12)
                        << a << " " << b << " " << c << " " << d;
                }
    // The fixed seed repeats the same tables on every run, so a failure can be reproduced; another
    // standard library may turn the same random numbers into other counts. Up to 15 per cell is
    // still within what Binomial can hold.
    std::mt19937 random(3);
    std::uniform_int_distribution<long long> count(0, 15);
    for (int k = 0; k < 2000; ++k) {
        const long long a = count(random), b = count(random), c = count(random), d = count(random);
        const double expected = BruteForceFisher(a, b, c, d);
        EXPECT_NEAR(crosstab::FisherExactP(a, b, c, d), expected, expected * 1e-12)
            << a << " " << b << " " << c << " " << d;
    }
}

// Log-gamma in extended precision, over the support within 60 standard
// deviations of the mean and the observed table (the rest is below e^-1800
// of the largest term).
double LogGammaFisher(long long a, long long b, long long c, long long d)
{
    // A reference for tables whose binomials do not fit in an integer. It uses the same margins as
    // BruteForceFisher but works with logarithms of the weights.
    const long long r1 = a + b, r2 = c + d, c1 = a + c, n = r1 + r2;
    auto logFactorial = [](long long k) { return std::lgamma(static_cast<long double>(k) + 1); };
    // The factorials of the margins are left out, since they are the same for each x and cancel
    // when weights are divided by one another.
    auto logWeight = [&](long long x) {
        return -logFactorial(x) - logFactorial(r1 - x) - logFactorial(c1 - x) - logFactorial(r2 - c1 + x);
    };
    const long double mean = static_cast<long double>(r1) * static_cast<long double>(c1) / static_cast<long double>(n);
    // The spread of the top-left count under fixed margins. It divides by n - 1, so the total must
    // be at least 2.
    const long double sd = std::sqrt(mean * static_cast<long double>(r2) * static_cast<long double>(n - c1)
                                     / (static_cast<long double>(n) * static_cast<long double>(n - 1)));
    // The range is widened to include the observed table and then cut to the possible values. For
    // 250800, 249200, 249200, 250800 the mean is 250000 and the deviation 250, so x runs from
    // 235000 to 265000, about 30,000 terms instead of 500,000. For 3, 499997, 20, 499980 the
    // window is wider than the support, and x runs from 0 to 23.
    const long long from = std::max({0LL, c1 - r2, std::min(a, static_cast<long long>(mean - 60 * sd))});
    const long long to = std::min({r1, c1, std::max(a, static_cast<long long>(mean + 60 * sd))});
    const long double observed = logWeight(a);
    long double sum = 0, total = 0;
    for (long long x = from; x <= to; ++x) {
        // The observed weight is subtracted before the exponential is taken. The weights
        // themselves would be far too small for a long double, whereas the observed table becomes
        // exactly 1 and the others are ratios to it.
        const long double w = std::exp(logWeight(x) - observed);
        total += w;
        if (w <= 1 + 1e-7L)
            sum += w;
    }
    // Only part of the weights' factor was computed, so the probability comes from dividing by the
    // sum over the same range.
    return static_cast<double>(sum / total);
}

TEST(Fisher, MatchesLogGammaOnAMillion)
{
    struct Table {
        long long a, b, c, d;
    };
    // Each table adds up to 1,000,000, the largest total for which the page shows Fisher's P: one
    // with all cells large, one with two tiny cells and one with uneven columns. The tolerance is
    // wider than for small tables, because differences of very large log-gamma values lose digits.
    for (const Table t :
         {Table{250800, 249200, 249200, 250800}, Table{3, 499997, 20, 499980}, Table{100000, 400000, 99000, 401000}}) {
        const double expected = LogGammaFisher(t.a, t.b, t.c, t.d);
        EXPECT_NEAR(crosstab::FisherExactP(t.a, t.b, t.c, t.d), expected, expected * 1e-9) << t.a;
    }
}

// ---- Corrections ----

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // The fatal check leaves only this helper and not the calling test, but it keeps the loop from
    // reading beyond a list that is too short. The values are products, so they are compared to
    // within a few units in the last place.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_DOUBLE_EQ(actual[k], expected[k]) << "at " << k;
}

// Holm's procedure as the textbook states it: reject in ascending order
// while P(g) <= alpha / (m - g + 1).
std::vector<bool> HolmRejects(const std::vector<double>& p, double alpha)
{
    // Indexes are sorted and not the P values, so that the decisions can be returned in the order
    // of the input.
    std::vector<std::size_t> order(p.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&p](std::size_t x, std::size_t y) { return p[x] < p[y]; });
    std::vector<bool> rejected(p.size(), false);
    // g counts from 0, so size - g is the m - g + 1 of the textbook. With P 0.01, 0.04, 0.03,
    // 0.005 at 0.05: 0.005 <= 0.0125 and 0.01 <= 0.0167 are rejected, then 0.03 > 0.025 ends the
    // procedure. 0.04 is therefore kept although it is below its own limit of 0.05; without the
    // break it would be rejected.
    for (std::size_t g = 0; g < order.size(); ++g) {
        if (!(p[order[g]] <= alpha / static_cast<double>(p.size() - g)))
            break;
        rejected[order[g]] = true;
    }
    return rejected;
}

TEST(Corrections, HolmRejectsWhatTheStepDownRejects)
{
    // The lists include ties, a single test, and a P that passes its own limit only after an
    // earlier one has failed.
    const std::vector<std::vector<double>> lists{
        {0.01, 0.04, 0.03, 0.005},
        {0.0337, 0.0000201, 0.0285},
        {0.2, 0.001, 0.001, 0.3, 0.011, 0.049, 0.012},
        {0.5},
        {0.0001, 0.0002, 0.0003, 0.9, 0.0004, 0.04, 0.009, 0.0101, 0.03, 0.07},
    };
    for (const std::vector<double>& p : lists) {
        // An adjusted P must be at most alpha exactly when the procedure rejects at that alpha. In
        // the first list the adjusted values are 0.03, 0.06, 0.06 and 0.02, so alpha 0.02 lies
        // right on the edge, and the comparison has to include equality on both sides.
        const std::vector<double> adjusted = crosstab::AdjustP(p, Correction::Holm);
        ASSERT_EQ(adjusted.size(), p.size());
        for (double alpha : {0.01, 0.02, 0.05, 0.10, 0.20}) {
            const std::vector<bool> expected = HolmRejects(p, alpha);
            for (std::size_t k = 0; k < p.size(); ++k)
                EXPECT_EQ(adjusted[k] <= alpha, expected[k]) << "P " << p[k] << " alpha " << alpha;
        }
    }
    // Ties keep their order; a later P never gets a smaller adjusted P.
    ExpectValues(crosstab::AdjustP({0.02, 0.01, 0.02}, Correction::Holm), {0.04, 0.03, 0.04});
    ExpectValues(crosstab::AdjustP({0.4, 0.3}, Correction::Holm), {0.6, 0.6});
    ExpectValues(crosstab::AdjustP({0.3, 0.01, 0.02, 0.5}, Correction::Holm), {0.6, 0.04, 0.06, 0.6});
    EXPECT_TRUE(crosstab::AdjustP({}, Correction::Holm).empty());
}

TEST(Corrections, BonferroniMultipliesByTheTestsAndNoneKeeps)
{
    // Four tests, so each P is multiplied by 4; 0.5 * 4 = 2 is cut to 1, since a P cannot be
    // larger.
    ExpectValues(crosstab::AdjustP({0.01, 0.2, 0.5, 0.2}, Correction::Bonferroni), {0.04, 0.8, 1.0, 0.8});
    EXPECT_EQ(crosstab::AdjustP({0.01, 0.2, 0.5}, Correction::None), (std::vector<double>{0.01, 0.2, 0.5}));
}

// ---- The chart: the Column % figures of the used rows and columns ----

struct ChartColumn {
    // A chart column in a form that a case can write as a plain list and compare with ==. The
    // letter carries a "*" when the column is below the minimum base, while the base is the bare
    // number. The grid column counts the label column as 0, so the first column of counts is 1.
    std::string label, letter, base;
    bool belowMinimumBase;
    std::size_t gridColumn;
};

struct ChartCase {
    std::string id;
    std::string text;
    Survey survey;
    std::vector<ChartColumn> columns;
    std::vector<std::pair<std::string, std::size_t>> rows;  // label, grid row
    // One entry for each figure, row after row, so with two columns the first two entries belong
    // to the first row.
    std::vector<std::string> percentText, letters;
    std::string legend, chiSquare;
};

// Copies the chart's columns into the struct that the cases are written in.
std::vector<ChartColumn> ColumnsOf(const crosstab::Chart& chart)
{
    std::vector<ChartColumn> columns;
    for (const crosstab::Chart::Column& c : chart.columns)
        columns.push_back({c.label, c.letter, c.base, c.belowMinimumBase, c.gridColumn});
    return columns;
}

std::vector<std::pair<std::string, std::size_t>> RowsOf(const crosstab::Chart& chart)
{
    std::vector<std::pair<std::string, std::size_t>> rows;
    for (const crosstab::Chart::Row& r : chart.rows)
        rows.emplace_back(r.label, r.gridRow);
    return rows;
}

// GoogleTest compares the two vectors with ==, which needs this operator for their elements. A
// field added to ChartColumn must be added to both ties, or differences in it would pass
// unnoticed.
bool operator==(const ChartColumn& x, const ChartColumn& y)
{
    return std::tie(x.label, x.letter, x.base, x.belowMinimumBase, x.gridColumn)
           == std::tie(y.label, y.letter, y.base, y.belowMinimumBase, y.gridColumn);
}

// Each figure stands where the Column % grid shows it: its percentage and
// letters are that cell's text, its column's letter and base that heading
// and Base cell, and its value the one the text rounds.
void ExpectChartOnGrid(const crosstab::Chart& chart, const Grid& grid)
{
    // The sizes are checked first, because everything below indexes these vectors by cell.
    ASSERT_EQ(chart.percent.size(), chart.rows.size() * chart.columns.size());
    ASSERT_EQ(chart.percentText.size(), chart.percent.size());
    ASSERT_EQ(chart.letters.size(), chart.percent.size());
    // The row is found by its label and not as the last one, since an Effective base row can
    // follow it.
    const auto base = std::find_if(grid.begin(), grid.end(), [](const auto& row) { return row.front() == "Base"; });
    ASSERT_NE(base, grid.end());
    for (std::size_t j = 0; j < chart.columns.size(); ++j) {
        const crosstab::Chart::Column& c = chart.columns[j];
        const std::string& heading = grid.front().at(c.gridColumn);  // "Men (A)", or "A"
        // In "Men (A)" the letter is the last character but one, and in a bare "A" the last. Only
        // the front of the chart's letter is compared, because it may be "A*".
        EXPECT_EQ(heading.back() == ')' ? heading[heading.size() - 2] : heading.back(), c.letter.front());
        // The grid writes the star directly behind the base, while the chart keeps the two apart.
        EXPECT_EQ(base->at(c.gridColumn), c.base + (c.belowMinimumBase ? "*" : ""));
        for (std::size_t i = 0; i < chart.rows.size(); ++i) {
            const std::size_t cell = chart.Cell(i, j);
            const std::string& letters = chart.letters[cell];
            EXPECT_EQ(grid.at(chart.rows[i].gridRow).at(c.gridColumn),
                      chart.percentText[cell] + (letters.empty() ? "" : " " + letters));
            // The value is the unrounded percentage, so it may differ from its one-decimal text by
            // half a tenth; the extra 1e-9 allows for halves that binary numbers cannot hold
            // exactly.
            EXPECT_NEAR(chart.percent[cell], std::stod(chart.percentText[cell]), 0.05 + 1e-9);
        }
    }
}

class Charts : public testing::TestWithParam<ChartCase> {};

// First compares the chart with the figures written in the case, and then with the grid of the
// same page, so the two cannot drift apart even if a case is changed.
TEST_P(Charts, DrawTheColumnPercentFigures)
{
    const ChartCase& e = GetParam();
    const crosstab::Page page = ComputeSurvey(e.text, e.survey);
    const crosstab::Chart& chart = page.chart;
    EXPECT_EQ(ColumnsOf(chart), e.columns);
    EXPECT_EQ(RowsOf(chart), e.rows);
    EXPECT_EQ(chart.percentText, e.percentText);
    EXPECT_EQ(chart.letters, e.letters);
    EXPECT_EQ(chart.legend, e.legend);
    EXPECT_EQ(chart.chiSquare, e.chiSquare);
    ExpectChartOnGrid(chart, page.grid);
}

// Begins with a blank because it is appended to the letters' legend.
const std::string kBaseBelow30 = " * Base below 30: not tested.";

// In AllZeroRowAndColumn the column C follows A directly in the chart but keeps its letter and
// grid column 3, as the row z keeps grid row 3. The letters in the figures therefore still name
// the right headings: 30 / 40 = 75.0 beside 5 / 25 = 20.0 gets a C.
INSTANTIATE_TEST_SUITE_P(
    Crosstab, Charts,
    testing::Values(
        ChartCase{"T1",
                  kT1,
                  {},
                  {{"Men", "A", "100", false, 1}, {"Women", "B", "100", false, 2}},
                  {{"Agree", 1}, {"Disagree", 2}},
                  {"45.0", "30.0", "55.0", "70.0"},
                  {"B", "", "", "A"},
                  kLettersLegend95,
                  "Pearson chi-square 4.800, df 1, p 0.0285, Cram\xC3\xA9r's V 0.155"},
        ChartCase{"T2",
                  kT2,
                  {},
                  {{"North", "A", "100", false, 1}, {"Centre", "B", "100", false, 2}, {"South", "C", "100", false, 3}},
                  {{"Satisfied", 1}, {"Neutral", 2}, {"Dissatisfied", 3}},
                  {"60.0", "45.0", "30.0", "25.0", "30.0", "35.0", "15.0", "25.0", "35.0"},
                  {"BC", "C", "", "", "", "", "", "", "A"},
                  kLettersLegend95,
                  "Pearson chi-square 19.667, df 4, p 0.0006, Cram\xC3\xA9r's V 0.181"},
        // The all-zero row and column are left out; the others keep their
        // places in the grid.
        ChartCase{"AllZeroRowAndColumn",
                  Paste({"\tA\tB\tC", "x\t10\t0\t20", "y\t0\t0\t0", "z\t30\t0\t5"}),
                  {},
                  {{"A", "A", "40", false, 1}, {"C", "C", "25", false, 3}},
                  {{"x", 1}, {"z", 3}},
                  {"25.0", "80.0", "75.0", "20.0"},
                  {"", "A", "C", ""},
                  kLettersLegend95,
                  "Pearson chi-square 18.726, df 1, p <0.0001, Cram\xC3\xA9r's V 0.537"},
        // S4: the young column is below the typed minimum base.
        ChartCase{"MinimumBase",
                  kAgeGroups,
                  {"", "30"},
                  {{"Under 25", "A*", "25", true, 1}, {"25-44", "B", "200", false, 2}, {"45+", "C", "200", false, 3}},
                  {{"Yes", 1}, {"No", 2}},
                  {"60.0", "40.0", "20.0", "40.0", "60.0", "80.0"},
                  {"", "C", "", "", "", "B"},
                  kLettersLegend95 + kBaseBelow30,
                  "Pearson chi-square 28.225, df 2, p <0.0001, Cram\xC3\xA9r's V 0.258"},
        // Percentages on the bases; no chi-square to write.
        ChartCase{"MultipleAnswers",
                  kMultipleAnswersPaste,
                  {},
                  {{"North", "A", "150", false, 1}, {"South", "B", "150", false, 2}},
                  {{"Price", 1}, {"Quality", 2}, {"Service", 3}},
                  {"50.0", "30.0", "40.0", "60.0", "40.0", "20.0"},
                  {"B", "", "", "A", "B", ""},
                  kLettersLegend95,
                  ""},
        // Rao-Scott's caption, and the effective bases in the legend.
        ChartCase{"EffectiveBases",
                  kT1,
                  {"2"},
                  {{"Men", "A", "100", false, 1}, {"Women", "B", "100", false, 2}},
                  {{"Agree", 1}, {"Disagree", 2}},
                  {"45.0", "30.0", "55.0", "70.0"},
                  {"", "", "", ""},
                  "Letters: the % is significantly higher than in the column named (two-proportion z test, pooled "
                  "variance on effective bases, 95 % level, no correction).",
                  "Rao-Scott chi-square 2.400, df 1, p 0.1213, Cram\xC3\xA9r's V 0.155"},
        ChartCase{"AccentedLabels",
                  Paste({"\t\xC3\x84rzte\tCaf\xC3\xA9", "J\xC3\xA4\t10\t20", "N\xC3\xA9\t30\t20"}),
                  {},
                  {{"\xC3\x84rzte", "A", "40", false, 1}, {"Caf\xC3\xA9", "B", "40", false, 2}},
                  {{"J\xC3\xA4", 1}, {"N\xC3\xA9", 2}},
                  {"25.0", "50.0", "75.0", "50.0"},
                  {"", "A", "B", ""},
                  kLettersLegend95,
                  "Pearson chi-square 5.333, df 1, p 0.0209, Cram\xC3\xA9r's V 0.258"},
        // Headings the grid makes up ("A", "Row 1") are no labels.
        ChartCase{"WithoutHeadings",
                  Paste({"10\t20", "30\t20"}),
                  {},
                  {{"", "A", "40", false, 1}, {"", "B", "40", false, 2}},
                  {{"", 1}, {"", 2}},
                  {"25.0", "50.0", "75.0", "50.0"},
                  {"", "A", "B", ""},
                  kLettersLegend95,
                  "Pearson chi-square 5.333, df 1, p 0.0209, Cram\xC3\xA9r's V 0.258"}),
    CaseName<ChartCase>);

TEST(Charts, AreTheSameWhateverTheViewShows)
{
    for (const std::string& text : {kT2, kAgeGroups, kMultipleAnswersPaste}) {
        // All three fields are set, so the chart has marks, adjusted tests and both cases of
        // letters to lose if it were built from the shown view.
        const Survey survey{"1.5", "30", crosstab::LowerCase::k80};
        const crosstab::Chart columnPercent = ComputeSurvey(text, survey).chart;
        // Without this check the comparisons below could pass on two empty charts.
        ASSERT_FALSE(columnPercent.Empty());
        for (View view : {View::Counts, View::Expected, View::Residuals}) {
            const crosstab::Chart chart = ComputeSurvey(text, survey, view).chart;
            EXPECT_EQ(ColumnsOf(chart), ColumnsOf(columnPercent));
            EXPECT_EQ(RowsOf(chart), RowsOf(columnPercent));
            EXPECT_EQ(chart.percent, columnPercent.percent);
            EXPECT_EQ(chart.percentText, columnPercent.percentText);
            EXPECT_EQ(chart.letters, columnPercent.letters);
            EXPECT_EQ(chart.legend, columnPercent.legend);
            EXPECT_EQ(chart.chiSquare, columnPercent.chiSquare);
        }
    }
}

TEST(Charts, LetterTwentySixColumnsToZ)
{
    std::string text;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        text += std::string("\t") + letter;
    text += "\n";
    for (int row = 1; row <= 2; ++row) {
        text += "r" + std::to_string(row);
        // Row 1 rises from 1 to 26 and row 2 falls from 26 to 1, so each column has the base 27.
        // The shares range from 1 / 27 to 26 / 27, which gives the outer columns long rows of
        // letters to compare with the grid.
        for (int j = 1; j <= 26; ++j)
            text += "\t" + std::to_string(row == 1 ? j : 27 - j);
        text += "\n";
    }
    const crosstab::Page page = Compute(text);
    ASSERT_EQ(page.chart.columns.size(), 26u);
    for (std::size_t j = 0; j < 26; ++j) {
        EXPECT_EQ(page.chart.columns[j].letter, std::string(1, static_cast<char>('A' + j)));
        EXPECT_EQ(page.chart.columns[j].gridColumn, j + 1);
    }
    ExpectChartOnGrid(page.chart, page.grid);
}

// With a fault nothing is drawn, as nothing is shown.
TEST(Charts, AreEmptyWithoutATable)
{
    const Survey badMinimum{"", "1"};
    // Three ways to have no result: no text, a table whose calculation fails, and a table that
    // reads well but has only one column with counts.
    for (const std::string& text : {std::string(), Paste({"1000000000000000 1000000000000000", "0.01 0.01"}),
                                    Paste({"\tA\tB", "x\t1\t0", "y\t2\t0"})}) {
        EXPECT_TRUE(Compute(text).chart.Empty()) << text;
        EXPECT_EQ(Compute(text).chart.legend, "");
    }
    // Here the table itself is good and only the typed field is at fault; that too must leave the
    // chart without columns, legend or chi-square line.
    const crosstab::Chart chart = ComputeSurvey(kT1, badMinimum).chart;
    EXPECT_TRUE(chart.Empty());
    EXPECT_TRUE(chart.columns.empty());
    EXPECT_EQ(chart.legend + chart.chiSquare, "");
}

}  // namespace
