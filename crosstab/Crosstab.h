// The crosstab page: a table of counts pasted from a spreadsheet (answers
// down, groups across), its columns lettered A to Z, every pair of columns
// tested in every row (pooled two-proportion z test, with Bonferroni or Holm
// per row if chosen), Pearson's chi-square with Cramér's V, expected counts,
// adjusted residuals, and for 2 x 2 tables Yates' correction and Fisher's
// exact test. Weighted tables are tested on effective bases (a design
// effect, or the paste's Effective base row), letters can come at two
// levels (capitals, lower case at a looser one), and columns below a
// minimum base are left untested. Nothing is ever shown as a message: text
// that cannot be read as a table, or a field that cannot be read, leaves
// every output empty, with a note saying why.
// The normal and chi-square distributions are numeric/Intervals.h's.
#pragma once

#include "numeric/ConfidenceLevel.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crosstab {

enum class Correction { None, Bonferroni, Holm };
enum class View { ColumnPercent, Counts, Expected, Residuals };
// The looser level of the lower-case letters, or none. 99 % is never one:
// it is stricter than every level capitals can be at but itself.
enum class LowerCase { None = 0, k80 = 80, k90 = 90, k95 = 95 };

// At most this many columns of counts: one letter each, A to Z.
inline constexpr std::size_t kMaxColumns = 26;

// A row or column the reading set aside before forming the table; the note
// names every one. (An Effective base row is read, not set aside: it gives
// Table::effectiveBases.)
struct SetAside {
    enum class Kind { TotalRow, TotalColumn, BaseRow, UnweightedBaseRow, EffectiveBaseRow };
    Kind kind = Kind::TotalRow;
    // A row's line (from 1, blank lines counted); a column's place in its
    // line (from 1, the label cell included).
    std::size_t place = 0;
    std::string label;  // empty where none
    bool byNumbers = false;  // a total found by its numbers alone
    // A row: its cell in each column of the table; a column: its cell in
    // each row of the table.
    std::vector<double> values;
};

// A pasted table as read: r rows by c columns of counts (row by row), with
// its labels (empty where the paste has none).
struct Table {
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<double> counts;  // rows x columns, row by row
    std::vector<std::string> rowLabels;  // one per row, empty where none
    std::vector<std::string> columnLabels;  // one per column, empty where none
    std::string corner;
    bool whole = true;  // every count (and every base) a whole number
    // Multiple answers: each column's base, from a base row that differs
    // from the column sums; empty when the bases are the column sums.
    std::vector<double> bases;
    std::string basesLabel;
    // Where the rows and columns were in the paste: each row's line, each
    // column's place in its line (as SetAside::place).
    std::vector<std::size_t> rowLines;
    std::vector<std::size_t> columnPlaces;
    bool headerRow = false;
    bool labelColumn = false;
    int decimals = 0;  // the most digits after a point in any count cell read
    std::vector<SetAside> setAside;  // rows top to bottom, then columns left to right
    // The Effective base row's cell in each column (empty cells 0), and its
    // line; empty and 0 without one. Not set aside: it gives the effective
    // bases.
    std::vector<double> effectiveBases;
    std::size_t effectiveBasesLine = 0;

    double Count(std::size_t row, std::size_t column) const { return counts[row * columns + column]; }
    bool MultipleAnswers() const { return !bases.empty(); }
};

// The table, or the note of the first fault found (then no table; an
// Effective base row not above 0 where a column has a base is one). Text
// with no cells gives neither table nor note. remarks: the sentences of
// what was read differently from the text's face (decimals that may be
// thousands, headings by the empty corner, rows and columns left out,
// bases of multiple answers, thousands commas, dashes), in that order,
// joined by one blank.
struct ReadResult {
    std::optional<Table> table;
    std::string note;
    std::string remarks;
};
ReadResult ReadTable(std::string_view text);

// Every cell of a tab-separated text, cut and trimmed as the reading cuts
// it; none for text without a tab (the memo's tab stops are measured on
// them).
std::vector<std::string_view> TabSeparatedCells(std::string_view text);

// The HTML flavour of a spreadsheet's copy as tab-separated text: the first
// <table>, each <tr> a line ended by a line feed, each <td>/<th> a cell
// (colspan and rowspan filled with empty cells). A cell that carries its
// plain value (LibreOffice sdval, Excel x:num, Google Sheets
// data-sheets-value) gives that value written plainly, unless its shown
// text ends with "%"; any other cell its shown text. Empty (so the caller
// inserts the plain text) when the HTML holds no table or its first table
// no cell with a value.
std::optional<std::string> TableTextFromHtml(std::string_view html);

// A text as notes quote it: trimmed, its first 20 characters and "..."
// when longer, in double quotes.
std::string Quoted(std::string_view text);

// A value written plainly: its 15 significant digits, in positional
// notation, without trailing zeros ("1198", "0.00000025", "0.3").
std::string PlainNumber(double value);

// One pair of columns j < k tested in one row.
struct PairTest {
    std::size_t row = 0;
    std::size_t first = 0;  // j
    std::size_t second = 0;  // k
    double z = 0;  // (p_j - p_k) / SE, pooled (on the effective bases where they apply)
    double p = 0;  // two-sided
    double adjusted = 0;  // after the row's correction
};

// The survey conventions as figures. Effective bases apply when the design
// effect is not 1 or the table has an Effective base row: e_j = f_j / d
// (f_j the row's cell) or b_j / d, b_j the column's base.
struct Survey {
    double designEffect = 1;  // above 0
    double minimumBase = 2;  // columns with a smaller base are not tested
    LowerCase lowerCase = LowerCase::None;
};

// Lower case is on when its level is looser than the capitals'.
bool LowerCaseOn(numeric::ConfidenceLevel level, LowerCase lowerCase);

// The figures behind the texts, for the tests and the fuzz target. With
// multiple answers the column totals are the table's bases, and the
// chi-square family (chi-square to the expected counts and residuals) is
// not computed: zero, empty or none. With effective bases the chi-square,
// its p, the residuals and the small expected counts are those of the
// effective table (each column scaled to its effective base: the
// first-order Rao-Scott correction); the expected counts and Cramér's V
// stay those of the table as pasted, and Yates and Fisher are not computed.
struct Analysis {
    std::vector<double> rowTotals;
    std::vector<double> columnTotals;  // the bases of the percentages and pair tests
    double total = 0;
    std::vector<bool> usedRows;  // r_i > 0
    std::vector<bool> usedColumns;  // c_j > 0
    std::vector<bool> testedColumns;  // base at least the minimum base
    // e_j of each column (0 where its base is 0); empty when effective
    // bases do not apply.
    std::vector<double> effectiveBases;
    bool lowerCase = false;  // lower-case letters at the looser level
    std::vector<double> expected;  // rows x columns; 0 outside the used rows and columns
    std::vector<double> residuals;  // adjusted standardized residuals; 0 outside
    double chiSquare = 0;
    int df = 0;
    double p = 0;
    double cramersV = 0;
    std::optional<double> yates;  // 2 x 2 (used rows and columns) only
    std::optional<double> yatesP;
    std::optional<double> fisherP;  // 2 x 2, whole, N <= 1,000,000 only
    std::vector<PairTest> pairs;  // row by row, pairs in order (j, k)
    // rows x columns, each cell's letters in column order: capitals at the
    // level, lower case at the looser level ("bC")
    std::vector<std::string> letters;
    std::size_t smallExpected = 0;  // used cells with an (effective) expected count below 5
    double smallestExpected = 0;
};

// The analysis of a read table; empty when fewer than 2 rows or 2 columns
// have counts above 0. A floating-point fault throws
// numeric::FloatingPointError (ComputePage runs it checked).
std::optional<Analysis> Analyse(const Table& table, numeric::ConfidenceLevel level, Correction correction,
                                const Survey& survey = {});

// Fisher's exact test, two-sided, of the 2 x 2 table a b / c d of whole
// counts: the sum of the probabilities of the tables with the same margins
// at most as probable as the observed one (relative tolerance 1e-7).
double FisherExactP(long long a, long long b, long long c, long long d);

// The row's P values adjusted for the number of tests m made in it: None
// keeps them, Bonferroni min(1, m P), Holm the step-down maximum of
// min(1, (m - g + 1) P(g)) over the ascending P (ties in the given order).
std::vector<double> AdjustP(const std::vector<double>& p, Correction correction);

// How the grid shades a cell: a percentage with letters, a residual marked
// above or below the level's z. The cell's text carries the same.
enum class Shade { None, Letters, Above, Below };

// The results' captions, as their labels show them and the copy names them.
inline constexpr const char* kChiSquareCaption = "Pearson chi-square";
inline constexpr const char* kRaoScottCaption = "Rao-Scott chi-square";
inline constexpr const char* kDfCaption = "df";
inline constexpr const char* kPCaption = "p";
inline constexpr const char* kCramersVCaption = "Cram\xC3\xA9r's V";
inline constexpr const char* kYatesCaption = "Yates' chi-square";
inline constexpr const char* kYatesPCaption = "p (Yates)";
inline constexpr const char* kFisherPCaption = "Fisher's exact p";

// What the page's chart draws: the grid's Column % figures of the used rows
// and columns, whatever view the page shows (no Total column: it is not
// tested). Empty (no rows) while no table is shown.
struct Chart {
    struct Column {
        std::string label;  // the column's heading, empty where none
        std::string letter;  // "A"; "A*" below the minimum base
        std::string base;  // as the grid's Base row writes it ("100", "98.5")
        bool belowMinimumBase = false;  // not tested: drawn dashed
        std::size_t gridColumn = 0;  // its column in Page::grid
    };
    struct Row {
        std::string label;  // the answer
        std::size_t gridRow = 0;  // its row in Page::grid
    };
    std::vector<Column> columns;
    std::vector<Row> rows;
    // rows x columns, row by row: the column %, its text at the grid's one
    // decimal ("45.0"), and its letters as the grid writes them ("bC").
    std::vector<double> percent;
    std::vector<std::string> percentText;
    std::vector<std::string> letters;
    // The Column % view's legend sentence (with the minimum base sentence
    // where one is typed) and the chi-square line ("Pearson chi-square
    // 19.667, df 4, p 0.0006, Cramér's V 0.181"; empty with multiple
    // answers).
    std::string legend;
    std::string chiSquare;

    bool Empty() const { return rows.empty(); }
    std::size_t Cell(std::size_t row, std::size_t column) const { return row * columns.size() + column; }
};

// Everything the page shows. grid: row 0 the header (the corner, one
// heading per column, "Total"), then one row per table row, then "Base"
// (a base below the minimum base marked "*"), then "Effective base" where
// effective bases apply; empty while no table is shown. shades: one per
// grid cell. chiSquareCaption: LblChiSqCT's text, always set ("Rao-Scott
// chi-square" while effective bases apply to a table shown). note: a
// fault (then nothing else is shown), or the reading's remarks, the
// all-zero sentence, the lower-case and the effective-bases sentences.
// copy: the text Copy Table puts on the clipboard (lines ended by a line
// feed; its first line the header; in the Column % and Adjusted residuals
// views each figure in a cell of its own, its letters, mark or "*" in the
// next), empty while no table is shown.
struct Page {
    std::vector<std::vector<std::string>> grid;
    std::vector<std::vector<Shade>> shades;
    std::string chiSquareCaption = kChiSquareCaption;
    std::string chiSquare;
    std::string df;
    std::string p;
    std::string yates;
    std::string yatesP;
    std::string fisherP;
    std::string cramersV;
    std::string note;
    std::string warning;
    std::string legend;
    std::string copy;
    Chart chart;
};

// The survey fields as the page holds them: the Design effect and Minimum
// base texts (empty or blank: 1, and 2 without marks) and the Lower case
// choice. The defaults are the fields at start: the page as without them.
struct SurveyFields {
    std::string_view designEffect;
    std::string_view minimumBase;
    LowerCase lowerCase = LowerCase::None;
};

// The page for a pasted text, the three choices and the survey fields. A
// field that cannot be read is a fault, reported after the text's.
Page ComputePage(std::string_view text, numeric::ConfidenceLevel level, Correction correction, View view,
                 const SurveyFields& fields = {});

}  // namespace crosstab
