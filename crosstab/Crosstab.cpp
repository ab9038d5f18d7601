/*
 * Turns the pasted text of a table of counts into a finished page: grid, test results, notes,
 * legend, chart figures and a tab-separated copy. ComputePage runs Fill under numeric::RunChecked;
 * Fill reads the table and the survey fields, lets Analyse do the statistics and then writes the
 * texts. The Analysis is the shared state, and its order of filling matters: Margins sets the
 * totals and used flags that the later steps read, and the effective bases and the lower-case flag
 * must stand before the tests. An empty effectiveBases means throughout that the bases themselves
 * apply.
 */
#include "crosstab/Crosstab.h"

#include "numeric/FloatingPoint.h"
#include "numeric/Intervals.h"
#include "numeric/Numeric.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace crosstab {
namespace {

using numeric::CheckFloatingPoint;
using numeric::ConfidenceLevel;

// Stands for "no value". Comparisons with it are false, so a threshold of NaN marks no cell.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Fisher's sum is exact, so it is offered only where it stays quick.
constexpr double kLargestFisherTotal = 1e6;
// Compared strictly: an expected count of exactly 5 is not small. Warning spells the 5 out in its
// text, so the two must change together.
constexpr double kSmallExpected = 5;

// Holds for columns 0 to 25, A to Z; the next character after Z is no letter.
char Letter(std::size_t column)
{
    return static_cast<char>('A' + column);
}

// Fill gives this note on two paths, with a faulty survey field and without, so the wording is
// kept in one place.
constexpr const char* kFewerThanTwo = "Fewer than 2 rows or 2 columns have counts above 0.";

// The margins and the used rows and columns; false when fewer than 2 rows
// or 2 columns are used.
bool Margins(const Table& table, Analysis& a);
// Defined below Analyse, where the unnamed namespace is opened again; the declarations let the
// code above and Analyse itself call them.
std::size_t Count(const std::vector<bool>& flags);
void AnalyseIndependence(const Table& table, Analysis& a);

// None shares the 95 % branch just to give the switch a result. TestPairs asks for the level when
// a.lowerCase holds, and LowerCaseOn is false for None.
numeric::ConfidenceLevel LevelOf(LowerCase lowerCase)
{
    switch (lowerCase) {
    case LowerCase::k80: return ConfidenceLevel::k80;
    case LowerCase::k90: return ConfidenceLevel::k90;
    case LowerCase::None:
    case LowerCase::k95: break;
    }
    return ConfidenceLevel::k95;
}

// ---- Pair tests ----

// The z of the pooled two-proportion test of columns j < k in row i, if the
// test is made: not when both proportions are 0 % or both 100 %, nor
// without spread (the bases are at least the minimum, checked by the
// caller). A count within rounding above its base (multiple answers) is not
// tested. The proportions and the pooled one come from the (weighted)
// counts, the variance from the sizes: the effective bases where they
// apply, else the bases themselves.
bool PairZ(const Table& table, const Analysis& a, const std::vector<double>& sizes, std::size_t i, std::size_t j,
           std::size_t k, double& z)
{
    const double nj = table.Count(i, j), nk = table.Count(i, k);
    const double cj = a.columnTotals[j], ck = a.columnTotals[k];
    // Both proportions at 0 % or both at 100 % leave nothing to compare, and the pooled proportion
    // of 0 or 1 would make the standard error 0.
    if ((nj == 0 && nk == 0) || (nj == cj && nk == ck))
        return false;
    // Example: 30 of 100 against 45 of 100 pools to 75 / 200 = 0.375; the standard error is
    // sqrt(0.375 * 0.625 * 0.02) = 0.0685 and z = -0.15 / 0.0685 = -2.19. The negative sign says
    // that column k is the higher one.
    const double pooled = (nj + nk) / (cj + ck);
    // Written as a negated range so that a NaN is refused as well.
    if (!(pooled > 0 && pooled < 1))
        return false;
    // Smaller sizes widen the error and leave the proportions alone: with effective bases of 50
    // and 50 in place of 100 and 100, the z of -2.19 becomes -1.55.
    const double se = std::sqrt(pooled * (1 - pooled) * (1 / sizes[j] + 1 / sizes[k]));
    if (!(se > 0))
        return false;
    z = (nj / cj - nk / ck) / se;
    return true;
}

// Two-sided P = 2 Phi(-|z|) of the tests [first, end) of a.pairs, in one
// library call (a table of 26 columns makes 325 tests a row). Tests
// without a P are dropped.
void PairP(Analysis& a, std::size_t first)
{
    std::vector<double> z;
    z.reserve(a.pairs.size() - first);
    for (std::size_t t = first; t < a.pairs.size(); ++t)
        z.push_back(a.pairs[t].z);
    const std::vector<double> p = numeric::TwoSidedNormalP(z);
    // Compacts in place: kept never runs ahead of t, so no entry is overwritten before it is read.
    // The P values are indexed by the old position t - first, which the moves do not disturb.
    std::size_t kept = first;
    for (std::size_t t = first; t < a.pairs.size(); ++t) {
        // The negated range also catches a NaN. A test dropped here no longer counts in the row's
        // correction.
        if (!(p[t - first] >= 0 && p[t - first] <= 1))
            continue;
        a.pairs[kept] = a.pairs[t];
        a.pairs[kept++].p = p[t - first];
    }
    a.pairs.resize(kept);
}

void TestPairs(const Table& table, ConfidenceLevel level, Correction correction, const Survey& survey, Analysis& a)
{
    const std::size_t r = table.rows, c = table.columns;
    // Fixed constants, so that 95 % compares with exactly 0.05. Holm's
    // adjusted P hold at any level, so both levels compare with the same P.
    const double alpha = numeric::Alpha(level);
    // With 0 no P can lie below the looser level, so lower-case letters stay away without a
    // further check.
    const double looser = a.lowerCase ? numeric::Alpha(LevelOf(survey.lowerCase)) : 0;
    const std::vector<double>& sizes = a.effectiveBases.empty() ? a.columnTotals : a.effectiveBases;
    std::vector<std::size_t> testable;
    a.testedColumns.assign(c, false);
    // The minimum is held against the column's own base, not its effective base, and a base equal
    // to the minimum is tested. Since testable is filled in ascending order, the first column of a
    // pair is the one further left.
    for (std::size_t j = 0; j < c; ++j)
        if (a.columnTotals[j] >= survey.minimumBase) {
            testable.push_back(j);
            a.testedColumns[j] = true;
        }
    // One mask for each cell, where bit k stands for column k; a 32-bit mask therefore limits the
    // table to 32 columns, and the letters limit it further.
    std::vector<std::uint32_t> capitals(r * c, 0), lower(r * c, 0);
    std::vector<double> rowP;
    const std::size_t columns = testable.size();
    // Room for the largest possible number of tests: 4 testable columns in 3 rows make 3 * 6 = 18.
    // Pairs that PairZ refuses leave some of it unused.
    a.pairs.reserve(r * (columns * (columns > 0 ? columns - 1 : 0) / 2));
    for (std::size_t i = 0; i < r; ++i) {
        // The row's tests are the entries from here to the end of a.pairs; PairP and the loops
        // below rely on no other row being appended in between.
        const std::size_t first = a.pairs.size();
        for (std::size_t x = 0; x < columns; ++x)
            for (std::size_t y = x + 1; y < columns; ++y) {
                double z = 0;
                // P and adjusted P start at 0 and are filled in below, once the whole row is
                // known, because the correction depends on the number of tests.
                if (PairZ(table, a, sizes, i, testable[x], testable[y], z))
                    a.pairs.push_back({i, testable[x], testable[y], z, 0, 0});
            }
        CheckFloatingPoint();
        PairP(a, first);
        rowP.clear();
        for (std::size_t t = first; t < a.pairs.size(); ++t)
            rowP.push_back(a.pairs[t].p);
        // AdjustP answers in the order it was given, so adjusted[t - first] belongs to a.pairs[t].
        const std::vector<double> adjusted = AdjustP(rowP, correction);
        for (std::size_t t = first; t < a.pairs.size(); ++t) {
            PairTest& test = a.pairs[t];
            test.adjusted = adjusted[t - first];
            // Chosen before it is known whether the test marks anything; a P that reaches neither
            // level is skipped on the next lines.
            std::vector<std::uint32_t>& marks = test.adjusted < alpha ? capitals : lower;
            if (!(test.adjusted < alpha || test.adjusted < looser))
                continue;
            // The higher proportion's cell names the other column.
            if (test.z > 0)
                marks[i * c + test.first] |= 1u << test.second;
            else
                marks[i * c + test.second] |= 1u << test.first;
        }
    }
    a.letters.assign(r * c, {});
    // Going through k in ascending order sorts the letters by column, capitals and lower case
    // mixed: "Ac" is higher than A at the main level and than C at the looser one. A pair marks
    // one mask at most, so no column is named twice in a cell.
    for (std::size_t cell = 0; cell < r * c; ++cell)
        for (std::size_t k = 0; k < c; ++k) {
            if (capitals[cell] & (1u << k))
                a.letters[cell] += Letter(k);
            else if (lower[cell] & (1u << k))
                a.letters[cell] += static_cast<char>('a' + k);
        }
}

// ---- The page's texts ----

std::string CountText(double count, bool whole)
{
    // A table of whole counts shows 12, one with weighted counts 12.50.
    return numeric::FormatFixed(count, whole ? 0 : 2);
}

// A P that is not finite gives an empty text, which Fill takes as a reason to leave its line out
// of the copy. Exactly 0.0001 is printed as a figure, anything smaller as "<0.0001".
std::string PText(double p)
{
    if (!std::isfinite(p))
        return {};
    return p < 0.0001 ? "<0.0001" : numeric::FormatFixed(p, 4);
}

// The letter is shown even beside a label, as in "Men (A)", because the cells refer to columns by
// letter.
std::string ColumnHeading(const Table& table, std::size_t j)
{
    const std::string& label = table.columnLabels[j];
    return label.empty() ? std::string(1, Letter(j)) : label + " (" + Letter(j) + ")";
}

std::string RowHeading(const Table& table, std::size_t i)
{
    const std::string& label = table.rowLabels[i];
    return label.empty() ? "Row " + std::to_string(i + 1) : label;
}

std::string LevelText(ConfidenceLevel level)
{
    return std::to_string(numeric::Percent(level)) + " %";
}

// Uses the enumerator's own value as the percentage, as LowerCaseOn does, so a new enumerator must
// carry its percentage as its value. Callers rule None out first.
std::string LevelText(LowerCase lowerCase)
{
    return std::to_string(static_cast<int>(lowerCase)) + " %";
}

// What the legend says of the choices beyond the level and the correction.
struct LegendOptions {
    bool singleAnswers = true;
    bool effective = false;
    LowerCase lowerCase = LowerCase::None;  // None while lower case is off
};

// An empty result means that the view has no legend. The refusal for multiple answers comes first,
// because the two views it names then show "-" in place of figures.
std::string ViewLegend(ConfidenceLevel level, Correction correction, View view, const LegendOptions& o)
{
    if (!o.singleAnswers && (view == View::Expected || view == View::Residuals))
        return "Expected counts and residuals need single answers: bases equal to the column sums.";
    switch (view) {
    case View::ColumnPercent: {
        const char* adjust = correction == Correction::Bonferroni ? "Bonferroni correction per row"
                             : correction == Correction::Holm     ? "Holm correction per row"
                                                                  : "no correction";
        return std::string("Letters: the % is significantly higher than in the column named (two-proportion z test, "
                           "pooled variance")
               + (o.effective ? " on effective bases" : "") + ", " + LevelText(level) + " level"
               + (o.lowerCase != LowerCase::None ? ", lower case " + LevelText(o.lowerCase) : std::string()) + ", "
               + adjust + ").";
    }
    case View::Counts: return {};
    case View::Expected:
        // The escaped bytes are the multiplication sign in UTF-8. The space after them ends the
        // hexadecimal escape; a letter from a to f placed there directly would be read as part of
        // it.
        return "Expected count = row total \xC3\x97 column total / N: the count if rows and columns were independent.";
    case View::Residuals: {
        // The same critical value that FillGrid hands to Cell, so the legend names the threshold
        // in use: at 95 % it reads 1.960.
        const double z = numeric::CriticalZ(level);
        if (!std::isfinite(z))
            return {};
        const std::string zText = numeric::FormatFixed(z, 3);
        return "+ / -: adjusted residual above " + zText + " / below -" + zText + " (" + LevelText(level) + " level"
               + (o.effective ? ", effective bases" : "") + "): more / fewer than expected.";
    }
    }
    return {};
}

// A cell's figure and what the grid writes after it (letters, a residual's
// mark); the copy puts the two in cells of their own.
struct CellParts {
    // The tag and the shade have defaults, so a cell returned as {"-"} is plain and carries no
    // mark.
    std::string figure;
    std::string tag = {};
    Shade shade = Shade::None;
};

// A cell's column % (its base with multiple answers), and as the grid writes it.
double ColumnPercent(const Table& table, const Analysis& a, std::size_t i, std::size_t j)
{
    // The column's total must not be 0: Cell checks it beforehand and FillChart passes used
    // columns only.
    return 100 * (table.Count(i, j) / a.columnTotals[j]);
}

std::string ColumnPercentText(double percent)
{
    return numeric::FormatFixed(percent, 1);
}

CellParts Cell(const Table& table, const Analysis& a, std::size_t i, std::size_t j, View view, double zLevel)
{
    const std::size_t cell = i * table.columns + j;
    // With multiple answers the expected counts and residuals are not computed at all, so this
    // flag also keeps the code below from indexing them.
    const bool used = a.usedRows[i] && a.usedColumns[j] && !table.MultipleAnswers();
    switch (view) {
    case View::ColumnPercent: {
        // A column without a base would divide 0 by 0.
        if (a.columnTotals[j] == 0)
            return {"-"};
        const std::string& letters = a.letters[cell];
        return {ColumnPercentText(ColumnPercent(table, a, i, j)), letters,
                letters.empty() ? Shade::None : Shade::Letters};
    }
    case View::Counts: return {CountText(table.Count(i, j), table.whole)};
    case View::Expected: return {used ? numeric::FormatFixed(a.expected[cell], 2) : "-"};
    case View::Residuals: {
        if (!used)
            return {"-"};
        // Both comparisons are strict, so a residual equal to the critical value stays unmarked.
        // At 95 % a residual of 2.31 gives the figure "2.31" and the tag "+".
        const double asr = a.residuals[cell];
        if (asr > zLevel)
            return {numeric::FormatFixed(asr, 2), "+", Shade::Above};
        if (asr < -zLevel)
            return {numeric::FormatFixed(asr, 2), "-", Shade::Below};
        return {numeric::FormatFixed(asr, 2)};
    }
    }
    return {};
}

// The expected counts of a row add up to its row total, so the Expected view shows the same total
// as Counts. Residuals have no meaningful sum, and their total stays empty.
std::string TotalText(const Table& table, const Analysis& a, std::size_t i, View view)
{
    switch (view) {
    case View::ColumnPercent: return numeric::FormatFixed(100 * (a.rowTotals[i] / a.total), 1);
    case View::Counts:
    case View::Expected: return CountText(a.rowTotals[i], table.whole);
    case View::Residuals: return {};
    }
    return {};
}

// Lists the rows first and then the columns, under the headings the grid gives them, so an
// unlabelled row appears as "Row 3" and an unlabelled column by its letter.
std::string AllZeroNote(const Table& table, const Analysis& a)
{
    std::string names;
    auto add = [&names](const char* kind, const std::string& heading) {
        names += names.empty() ? "" : ", ";
        names += kind;
        names += " \"" + heading + "\"";
    };
    for (std::size_t i = 0; i < table.rows; ++i)
        if (!a.usedRows[i])
            add("row", RowHeading(table, i));
    for (std::size_t j = 0; j < table.columns; ++j)
        if (!a.usedColumns[j])
            add("column", ColumnHeading(table, j));
    return names.empty() ? std::string() : "All counts 0, left out of the statistics: " + names + ".";
}

// The share is taken of the used cells: 2 small cells in a 2 by 3 table give 33.3 %. With
// effective bases the counts meant are those of the scaled table, hence the other wording.
std::string Warning(const Analysis& a, std::size_t usedCells)
{
    const std::size_t k = a.smallExpected;
    if (k == 0)
        return {};
    const std::string share = numeric::FormatFixed(100.0 * static_cast<double>(k) / static_cast<double>(usedCells), 1);
    const std::string smallest = numeric::FormatFixed(a.smallestExpected, 2);
    const char* count = a.effectiveBases.empty() ? "expected count" : "effective expected count";
    if (k == 1)
        return "1 cell (" + share + " %) has an " + count + " below 5; the smallest is " + smallest + ".";
    return std::to_string(k) + " cells (" + share + " %) have an " + count + " below 5; the smallest is " + smallest
           + ".";
}

// Empty cells keep their tab, so the cells after them stay in their columns.
void AppendLine(std::string& copy, const std::vector<std::string>& cells)
{
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k > 0)
            copy += '\t';
        copy += cells[k];
    }
    copy += '\n';
}

// The grid, its shading and the copy's table lines. In the views with
// letters or marks the copy gives each figure a cell of its own and its
// letters or mark the next, so that a spreadsheet reads every figure as a
// number.
void FillGrid(Page& page, const Table& table, const Analysis& a, ConfidenceLevel level, View view,
              const std::vector<bool>& marked)
{
    const std::size_t r = table.rows, c = table.columns;
    // The NaN is a placeholder for the views in which Cell does not look at the threshold.
    const double zLevel = view == View::Residuals ? numeric::CriticalZ(level) : kNaN;
    const bool split = view == View::ColumnPercent || view == View::Residuals;
    const std::string tagHeading = view == View::ColumnPercent ? " sig." : " +/-";

    std::vector<std::string> row, copied;
    std::vector<Shade> shades;
    // endRow moves row and shades away, so each row must begin here: clear and assign bring the
    // moved-from vectors back to a known state. A row holds c + 2 cells: heading, columns and
    // total.
    const auto startRow = [&](std::string heading) {
        row.clear();
        row.reserve(c + 2);
        copied.clear();
        copied.reserve(2 * c + 2);
        shades.assign(c + 2, Shade::None);
        row.push_back(heading);
        copied.push_back(std::move(heading));
    };
    // Adds one cell to the grid row and one or two to the copied row. With withTag the tag gets
    // its own copied cell even when it is empty; otherwise the later figures would slide under the
    // wrong headings. "45.2" with the tag "A" is "45.2 A" in the grid and two cells in the copy.
    const auto add = [&](std::string text, std::string tag, Shade shade, bool withTag, const char* gap = " ") {
        row.push_back(tag.empty() ? text : text + gap + tag);
        shades[row.size() - 1] = shade;
        if (!withTag) {
            copied.push_back(row.back());
            return;
        }
        copied.push_back(std::move(text));
        copied.push_back(std::move(tag));
    };
    const auto endRow = [&] {
        page.grid.push_back(std::move(row));
        page.shades.push_back(std::move(shades));
        AppendLine(page.copy, copied);
    };

    page.grid.reserve(r + 2);
    page.shades.reserve(r + 2);
    startRow(table.corner);
    for (std::size_t j = 0; j < c; ++j) {
        row.push_back(ColumnHeading(table, j));
        copied.push_back(row.back());
        // The heading of the extra cell that add writes for each column of a split view, such as
        // "A sig." or "A +/-". The Total column has no tag and hence no such heading.
        if (split)
            copied.push_back(std::string(1, Letter(j)) + tagHeading);
    }
    add("Total", {}, Shade::None, false);
    endRow();
    for (std::size_t i = 0; i < r; ++i) {
        startRow(RowHeading(table, i));
        for (std::size_t j = 0; j < c; ++j) {
            CellParts parts = Cell(table, a, i, j, view, zLevel);
            add(std::move(parts.figure), std::move(parts.tag), parts.shade, split);
        }
        add(TotalText(table, a, i, view), {}, Shade::None, false);
        endRow();
    }
    // A base too small to test carries its mark right after it ("25*").
    startRow("Base");
    for (std::size_t j = 0; j < c; ++j)
        add(CountText(a.columnTotals[j], table.whole), marked[j] ? "*" : "", Shade::None, split, "");
    add(CountText(a.total, table.whole), {}, Shade::None, false);
    endRow();
    if (a.effectiveBases.empty())
        return;
    startRow("Effective base");
    // Adds up the unrounded values, so the total may differ in its last digit from the sum of the
    // figures shown.
    double shown = 0;
    for (std::size_t j = 0; j < c; ++j) {
        const bool based = a.columnTotals[j] > 0;
        add(based ? numeric::FormatFixed(a.effectiveBases[j], 1) : "-", {}, Shade::None, split);
        shown += based ? a.effectiveBases[j] : 0;
    }
    add(numeric::FormatFixed(shown, 1), {}, Shade::None, false);
    endRow();
}

std::string JoinSentences(const std::string& first, const std::string& second)
{
    return first.empty() || second.empty() ? first + second : first + " " + second;
}

// The chart's figures: the Column % view's, over the used rows and columns,
// each in the grid's place (row 0 and column 0 hold the headings).
void FillChart(Chart& chart, const Table& table, const Analysis& a, const std::vector<bool>& marked)
{
    // Unused columns are skipped, but the others keep their letter: if B is empty, the chart shows
    // A and C. The letters in the cells therefore still point to the right columns.
    for (std::size_t j = 0; j < table.columns; ++j) {
        if (!a.usedColumns[j])
            continue;
        chart.columns.push_back({table.columnLabels[j], std::string(1, Letter(j)) + (marked[j] ? "*" : ""),
                                 CountText(a.columnTotals[j], table.whole), marked[j], j + 1});
    }
    for (std::size_t i = 0; i < table.rows; ++i)
        if (a.usedRows[i])
            chart.rows.push_back({table.rowLabels[i], i + 1});
    const std::size_t cells = chart.rows.size() * chart.columns.size();
    chart.percent.reserve(cells);
    chart.percentText.reserve(cells);
    chart.letters.reserve(cells);
    // Row by row: the figure of chart row x and chart column y stands at x * columns.size() + y in
    // all three vectors.
    for (const Chart::Row& row : chart.rows)
        for (const Chart::Column& column : chart.columns) {
            const std::size_t i = row.gridRow - 1, j = column.gridColumn - 1;
            const double percent = ColumnPercent(table, a, i, j);
            chart.percent.push_back(percent);
            chart.percentText.push_back(ColumnPercentText(percent));
            chart.letters.push_back(a.letters[i * table.columns + j]);
        }
}

// Reads the finished texts, so Fill must have set the caption and the four results before it calls
// this.
std::string ChiSquareLine(const Page& page)
{
    return page.chiSquareCaption + " " + page.chiSquare + ", " + kDfCaption + " " + page.df + ", " + kPCaption + " "
           + page.p + ", " + kCramersVCaption + " " + page.cramersV;
}

// The survey fields read, or the first one's fault.
struct FieldsRead {
    Survey survey;
    bool minimumBaseTyped = false;
    std::string minimumBaseText;  // trimmed, as the legend names it
    std::string fault;
};

// A blank field keeps the default of Survey. Reading stops at the first fault, so a wrong design
// effect is reported before a wrong minimum base.
FieldsRead ReadFields(const SurveyFields& fields)
{
    FieldsRead read;
    read.survey.lowerCase = fields.lowerCase;
    if (const std::string_view text = numeric::Trim(fields.designEffect); !text.empty()) {
        const std::optional<double> d = numeric::ReadEditNumber(text);
        // A NaN already fails the comparison with 0; infinity passes it and needs the check of its
        // own.
        if (!(d && *d > 0 && std::isfinite(*d))) {
            read.fault = "Design effect: " + Quoted(text) + " is not a number above 0.";
            return read;
        }
        read.survey.designEffect = *d;
    }
    if (const std::string_view text = numeric::Trim(fields.minimumBase); !text.empty()) {
        const std::optional<double> m = numeric::ReadEditNumber(text);
        if (!(m && *m >= 2 && std::isfinite(*m))) {
            read.fault = "Minimum base: " + Quoted(text) + " is not a number of at least 2.";
            return read;
        }
        read.survey.minimumBase = *m;
        // Tells a typed minimum from the default one: the stars and their legend sentence appear
        // for a typed minimum only.
        read.minimumBaseTyped = true;
        read.minimumBaseText = std::string(text);
    }
    return read;
}

// Explains what the user might otherwise miss: a chosen lower-case level that is not in force, and
// results that changed or vanished because of effective bases. Yates and Fisher are mentioned just
// for a table with 2 used rows and 2 used columns, the one shape that would have shown them.
std::string SurveySentences(ConfidenceLevel level, const Survey& survey, const Analysis& a, bool single)
{
    std::string sentences;
    if (survey.lowerCase != LowerCase::None && !a.lowerCase)
        sentences = "Lower case off: " + LevelText(survey.lowerCase) + " is not looser than " + LevelText(level) + ".";
    if (a.effectiveBases.empty())
        return sentences;
    std::string effective = single ? "Effective bases: chi-square and residuals adjusted (Rao-Scott)."
                                   : "Effective bases: pair tests adjusted.";
    if (single && Count(a.usedRows) == 2 && Count(a.usedColumns) == 2)
        effective += " Yates and Fisher not shown.";
    return JoinSentences(sentences, effective);
}

void Fill(Page& page, std::string_view text, ConfidenceLevel level, Correction correction, View view,
          const SurveyFields& fields)
{
    const ReadResult read = ReadTable(text);
    if (!read.table) {
        page.note = read.note;
        return;
    }
    const Table& table = *read.table;
    // The text's faults come before the fields'.
    const FieldsRead survey = ReadFields(fields);
    // Margins runs here into a scratch Analysis to learn whether the table has enough used rows
    // and columns; if not, that is reported in place of the field's fault.
    if (!survey.fault.empty()) {
        Analysis margins;
        page.note = Margins(table, margins) ? survey.fault : kFewerThanTwo;
        return;
    }
    const std::optional<Analysis> analysis = Analyse(table, level, correction, survey.survey);
    if (!analysis) {
        page.note = kFewerThanTwo;
        return;
    }
    const Analysis& a = *analysis;
    const bool single = !table.MultipleAnswers();
    const bool effective = !a.effectiveBases.empty();
    std::vector<bool> marked(table.columns, false);
    // A column with no base gets no star, although it is not tested either. With a typed minimum
    // of 30, a base of 25 is marked and one of 30 is not.
    for (std::size_t j = 0; j < table.columns; ++j)
        marked[j] = survey.minimumBaseTyped && a.columnTotals[j] > 0 && !a.testedColumns[j];

    std::size_t size = 256 + read.remarks.size();
    for (const std::string& label : table.rowLabels)
        size += label.size() + 16 * (table.columns + 1);
    page.copy.reserve(size);
    FillGrid(page, table, a, level, view, marked);

    // Must come before ChiSquareLine and the list of results, which both read the caption.
    if (effective)
        page.chiSquareCaption = kRaoScottCaption;
    // With multiple answers these texts stay empty, and the loop over the results leaves their
    // lines out of the copy.
    if (single) {
        page.chiSquare = numeric::FormatFixed(a.chiSquare, 3);
        page.df = std::to_string(a.df);
        page.p = PText(a.p);
        page.cramersV = numeric::FormatFixed(a.cramersV, 3);
        if (a.yates) {
            page.yates = numeric::FormatFixed(*a.yates, 3);
            page.yatesP = PText(*a.yatesP);
        }
        if (a.fisherP)
            page.fisherP = PText(*a.fisherP);
        page.warning = Warning(a, Count(a.usedRows) * Count(a.usedColumns));
    }
    page.note = JoinSentences(JoinSentences(read.remarks, AllZeroNote(table, a)),
                              SurveySentences(level, survey.survey, a, single));
    // The lower-case level is passed on when it is in force; otherwise the legend would announce
    // letters that no cell can have.
    const LegendOptions legendOptions{single, effective, a.lowerCase ? survey.survey.lowerCase : LowerCase::None};
    const std::string baseSentence
        = survey.minimumBaseTyped ? "* Base below " + survey.minimumBaseText + ": not tested." : std::string();
    page.legend = JoinSentences(ViewLegend(level, correction, view, legendOptions), baseSentence);

    // The chart draws the Column % figures whatever the grid shows, so its
    // caption is that view's legend.
    FillChart(page.chart, table, a, marked);
    page.chart.legend = JoinSentences(ViewLegend(level, correction, View::ColumnPercent, legendOptions), baseSentence);
    if (single)
        page.chart.chiSquare = ChiSquareLine(page);

    page.copy += '\n';
    // Holds pointers into page, the caption's characters included, so neither the caption nor the
    // results may be changed before the loop below has ended.
    const std::pair<const char*, const std::string*> results[] = {
        {page.chiSquareCaption.c_str(), &page.chiSquare},
        {kDfCaption, &page.df},
        {kPCaption, &page.p},
        {kCramersVCaption, &page.cramersV},
        {kYatesCaption, &page.yates},
        {kYatesPCaption, &page.yatesP},
        {kFisherPCaption, &page.fisherP},
    };
    for (const auto& [caption, value] : results)
        if (!value->empty())
            AppendLine(page.copy, {caption, *value});
    for (const std::string* line : {&page.note, &page.warning, &page.legend})
        if (!line->empty())
            page.copy += *line + '\n';
}

}  // namespace

// The level must be strictly looser: 90 is on beside 95, while 95 beside 95 is off, since each P
// below it would already have earned a capital.
bool LowerCaseOn(ConfidenceLevel level, LowerCase lowerCase)
{
    return lowerCase != LowerCase::None && static_cast<int>(lowerCase) < numeric::Percent(level);
}

// Gives nothing when fewer than 2 rows or 2 columns are used; the later steps rely on that,
// dividing by the smaller of the two numbers less 1.
std::optional<Analysis> Analyse(const Table& table, ConfidenceLevel level, Correction correction, const Survey& survey)
{
    const std::size_t c = table.columns;
    Analysis a;
    if (!Margins(table, a))
        return std::nullopt;
    // Effective bases: each column's weighted base shrunk to the sample
    // size it is worth, from the tab run's row or one design effect.
    if (survey.designEffect != 1 || !table.effectiveBases.empty()) {
        // The design effect also divides effective bases that came with the table. A base of 200
        // with a design effect of 1.6 is worth 125. Columns without a base keep 0.
        a.effectiveBases.assign(c, 0);
        for (std::size_t j = 0; j < c; ++j)
            if (a.columnTotals[j] > 0)
                a.effectiveBases[j] = (table.effectiveBases.empty() ? a.columnTotals[j] : table.effectiveBases[j])
                                      / survey.designEffect;
        CheckFloatingPoint();
    }
    a.lowerCase = LowerCaseOn(level, survey.lowerCase);
    // A respondent of multiple answers sits in several cells: the cells are
    // no partition of N, which Pearson's statistic needs. The pair tests
    // stay valid (each cell a proportion of its own column's respondents).
    if (!table.MultipleAnswers())
        AnalyseIndependence(table, a);
    TestPairs(table, level, correction, survey, a);
    CheckFloatingPoint();
    return a;
}

namespace {

// The row totals are sums of counts in either case, whereas with multiple answers the column
// totals are the bases given and N is their sum. A column is then used when its base is above 0,
// even if its counts are all 0.
bool Margins(const Table& table, Analysis& a)
{
    const std::size_t r = table.rows, c = table.columns;
    a.rowTotals.assign(r, 0);
    a.columnTotals.assign(c, 0);
    for (std::size_t i = 0; i < r; ++i)
        for (std::size_t j = 0; j < c; ++j) {
            a.rowTotals[i] += table.Count(i, j);
            a.columnTotals[j] += table.Count(i, j);
        }
    if (table.MultipleAnswers()) {
        a.columnTotals = table.bases;
        for (std::size_t j = 0; j < c; ++j)
            a.total += a.columnTotals[j];
    } else {
        for (std::size_t i = 0; i < r; ++i)
            a.total += a.rowTotals[i];
    }
    CheckFloatingPoint();
    a.usedRows.resize(r);
    a.usedColumns.resize(c);
    for (std::size_t i = 0; i < r; ++i)
        a.usedRows[i] = a.rowTotals[i] > 0;
    for (std::size_t j = 0; j < c; ++j)
        a.usedColumns[j] = a.columnTotals[j] > 0;
    return Count(a.usedRows) >= 2 && Count(a.usedColumns) >= 2;
}

std::size_t Count(const std::vector<bool>& flags)
{
    return static_cast<std::size_t>(std::count(flags.begin(), flags.end(), true));
}

// Pearson's statistic, the expected counts and the adjusted residuals of
// the used cells of the table with each column's counts scaled (none: as
// pasted). The margins are the scaled table's own, summed in index order.
struct Pearson {
    double chiSquare = 0;
    std::vector<double> expected;
    std::vector<double> residuals;
    std::size_t small = 0;
    // Starts at infinity so that the first used cell replaces it.
    double smallest = std::numeric_limits<double>::infinity();
};

// Works out the statistic on the pasted counts when scale is empty, else on counts multiplied
// column by column. Entries of unused rows and columns stay 0 in the results, so the cell index i
// * c + j holds for the full table.
Pearson PearsonOf(const Table& table, const Analysis& a, const std::vector<double>& scale)
{
    const std::size_t r = table.rows, c = table.columns;
    const auto value = [&](std::size_t i, std::size_t j) {
        return scale.empty() ? table.Count(i, j) : table.Count(i, j) * scale[j];
    };
    std::vector<double> rows = a.rowTotals, columns = a.columnTotals;
    double n = a.total;
    // Scaling changes the row totals and N too, so the margins of the Analysis no longer fit and
    // are summed afresh from the scaled counts.
    if (!scale.empty()) {
        rows.assign(r, 0);
        columns.assign(c, 0);
        n = 0;
        for (std::size_t i = 0; i < r; ++i)
            for (std::size_t j = 0; j < c; ++j)
                if (a.usedColumns[j]) {
                    rows[i] += value(i, j);
                    columns[j] += value(i, j);
                }
        for (std::size_t i = 0; i < r; ++i)
            n += rows[i];
        CheckFloatingPoint();
    }
    Pearson x;
    x.expected.assign(r * c, 0);
    x.residuals.assign(r * c, 0);
    for (std::size_t i = 0; i < r; ++i) {
        if (!a.usedRows[i])
            continue;
        for (std::size_t j = 0; j < c; ++j) {
            if (!a.usedColumns[j])
                continue;
            const std::size_t cell = i * c + j;
            // Example: 30 and 45 over 70 and 55 have row totals 75 and 125, columns of 100 and N =
            // 200. The first cell expects 75 * 100 / 200 = 37.5, so d = -7.5 adds 1.5 to
            // chi-square, which ends at 4.8.
            const double e = rows[i] * columns[j] / n;
            const double d = value(i, j) - e;
            x.chiSquare += d * d / e;
            // In the same example -7.5 / sqrt(37.5 * 0.625 * 0.5) = -2.19. The two factors shrink
            // the variance for the fixed margins; one row or column holding the whole of N would
            // make a factor 0, which the demand for two used ones prevents.
            x.residuals[cell] = d / std::sqrt(e * (1 - rows[i] / n) * (1 - columns[j] / n));
            x.expected[cell] = e;
            if (e < kSmallExpected)
                ++x.small;
            x.smallest = std::min(x.smallest, e);
        }
        CheckFloatingPoint();
    }
    return x;
}

void AnalyseIndependence(const Table& table, Analysis& a)
{
    const std::size_t r = table.rows, c = table.columns;
    const std::size_t usedRows = Count(a.usedRows), usedColumns = Count(a.usedColumns);
    const double n = a.total;

    // The table as pasted gives the expected counts and Cramér's V (an
    // effect size, not a test); the effective table, where effective bases
    // apply, the test: the first-order Rao-Scott correction.
    Pearson pasted = PearsonOf(table, a, {});
    // Example: a chi-square of 4.8 with N = 200 in a 2 by 2 table gives sqrt(4.8 / 200) = 0.155.
    // Margins has ensured that the smaller number of used rows or columns is at least 2, so the
    // divisor is not 0.
    a.cramersV = std::sqrt(pasted.chiSquare / (n * static_cast<double>(std::min(usedRows, usedColumns) - 1)));
    // Taken out before pasted as a whole may be moved into tested further down.
    a.expected = std::move(pasted.expected);
    // Unused rows and columns do not count: 4 rows, one of them empty, by 3 columns give (3 - 1) *
    // (3 - 1) = 4.
    a.df = static_cast<int>((usedRows - 1) * (usedColumns - 1));
    Pearson tested;
    if (a.effectiveBases.empty()) {
        tested = std::move(pasted);
    } else {
        std::vector<double> scale(c, 0);
        // A base of 200 worth 125 scales the column's counts by 0.625, which keeps its
        // percentages. Unused columns get 0, which avoids dividing by their total.
        for (std::size_t j = 0; j < c; ++j)
            scale[j] = a.usedColumns[j] ? a.effectiveBases[j] / a.columnTotals[j] : 0;
        tested = PearsonOf(table, a, scale);
    }
    a.chiSquare = tested.chiSquare;
    a.residuals = std::move(tested.residuals);
    // Taken from the tested table, while a.expected comes from the pasted one. With effective
    // bases the warning may therefore count cells whose expected count in the grid is 5 or more.
    a.smallExpected = tested.small;
    a.smallestExpected = tested.smallest;
    a.p = numeric::ChiSquareUpper(a.df, a.chiSquare);
    CheckFloatingPoint();

    // Yates and Fisher assume whole counts from a simple random sample.
    if (usedRows == 2 && usedColumns == 2 && a.effectiveBases.empty()) {
        // Exactly four cells pass the two flags, in row order, so used[0] and used[3] form one
        // diagonal and used[1] and used[2] the other.
        double used[4];
        std::size_t k = 0;
        for (std::size_t i = 0; i < r; ++i)
            for (std::size_t j = 0; j < c; ++j)
                if (a.usedRows[i] && a.usedColumns[j])
                    used[k++] = table.Count(i, j);
        const double r1 = used[0] + used[1], r2 = used[2] + used[3];
        const double c1 = used[0] + used[2], c2 = used[1] + used[3];
        // Held at 0, because a negative remainder would become a positive statistic when squared.
        // For 30, 45, 70 and 55 the difference is 1500, less 100 leaves 1400, and Yates'
        // chi-square is 200 * 1400 * 1400 / 93750000 = 4.18.
        const double reduced = std::max(0.0, std::fabs(used[0] * used[3] - used[1] * used[2]) - n / 2);
        a.yates = n * reduced * reduced / (r1 * r2 * c1 * c2);
        CheckFloatingPoint();
        a.yatesP = numeric::ChiSquareUpper(1, *a.yates);
        // Whole counts make the conversion to integers below exact.
        if (table.whole && n <= kLargestFisherTotal) {
            const double p = FisherExactP(static_cast<long long>(used[0]), static_cast<long long>(used[1]),
                                          static_cast<long long>(used[2]), static_cast<long long>(used[3]));
            CheckFloatingPoint();
            if (std::isfinite(p))
                a.fisherP = p;
        }
    }
}

}  // namespace

// Two-sided P: the share of all tables with the same margins that are no more probable than the
// one observed. For 3, 1, 1, 3 the weights relative to the mode are 1/36, 4/9, 1, 4/9, 1/36; the
// tail without the mode is 0.944 of 1.944, so P = 0.486. Four zeros give 1, and a negative count
// gives NaN.
double FisherExactP(long long a, long long b, long long c, long long d)
{
    if (a < 0 || b < 0 || c < 0 || d < 0)
        return kNaN;
    const long long r1 = a + b, r2 = c + d, c1 = a + c, n = r1 + r2;
    // The first cell can run from lo to hi without making any cell of the table negative; with all
    // margins 4 that is 0 to 4.
    const long long lo = std::max(0LL, c1 - r2), hi = std::min(r1, c1);
    // The weights P(x) / P(mode), walked from the mode outwards by the ratio
    // of neighbouring terms; in extended precision, so that they underflow
    // only far beyond the 1e-300 of the largest that may be dropped.
    const long double rl = static_cast<long double>(r1), r2l = static_cast<long double>(r2),
                      cl = static_cast<long double>(c1);
    // The most probable value of the first cell: with margins of 4 and n = 8 it is 25 / 10, cut to
    // 2. The clamp keeps it within the range that the walks below need.
    const auto mode
        = std::clamp(static_cast<long long>((rl + 1) * (cl + 1) / (static_cast<long double>(n) + 2)), lo, hi);
    // The weight of x + 1 from that of x. Its divisor is positive from lo upwards; at hi the
    // product would become 0, so the walks stop there.
    auto up = [&](long long x, long double w) {
        const long double xl = static_cast<long double>(x);
        return w * ((rl - xl) * (cl - xl)) / ((xl + 1) * (r2l - cl + xl + 1));
    };
    auto down = [&](long long x, long double w) {
        const long double xl = static_cast<long double>(x);
        return w * (xl * (r2l - cl + xl)) / ((rl - xl + 1) * (cl - xl + 1));
    };

    // The weight of the observed table, reached from the mode in the same steps as the sums below;
    // one of these two loops does nothing.
    long double observed = 1;
    for (long long x = mode; x < a; ++x)
        observed = up(x, observed);
    for (long long x = mode; x > a; --x)
        observed = down(x, observed);
    // R's fisher.test tolerance: tables tied in exact arithmetic all count.
    const long double bound = observed * (1 + 1e-7L);

    // The mode is counted here, once, and each walk starts beside it from a weight of 1. No
    // factorials are needed, since dividing by total turns the relative weights into
    // probabilities.
    long double total = 1, tail = 1 <= bound ? 1 : 0;
    long double w = 1;
    // Weights fall with the distance from the mode, so once one is below LDBL_MIN the rest are
    // smaller still and the walk can end.
    for (long long x = mode; x < hi && w >= LDBL_MIN; ++x) {
        w = up(x, w);
        total += w;
        tail += w <= bound ? w : 0;
    }
    w = 1;
    for (long long x = mode; x > lo && w >= LDBL_MIN; --x) {
        w = down(x, w);
        total += w;
        tail += w <= bound ? w : 0;
    }
    return static_cast<double>(std::min(1.0L, tail / total));
}

// Returns the adjusted values in the order of p; an empty p gives an empty result. The number of
// tests is the size of p, so the caller passes exactly one family.
std::vector<double> AdjustP(const std::vector<double>& p, Correction correction)
{
    const std::size_t m = p.size();
    const double md = static_cast<double>(m);
    std::vector<double> adjusted(p);
    switch (correction) {
    case Correction::None: break;
    case Correction::Bonferroni:
        // Capped at 1: with 10 tests a P of 0.3 becomes 1, not 3.
        for (double& q : adjusted)
            q = std::min(1.0, md * q);
        break;
    case Correction::Holm: {
        // Ascending, ties in the given order: sorted by (P, place); a NaN
        // goes last, so that the order stays strict.
        std::vector<std::pair<double, std::size_t>> order(m);
        for (std::size_t k = 0; k < m; ++k)
            order[k] = {std::isnan(p[k]) ? std::numeric_limits<double>::infinity() : p[k], k};
        std::sort(order.begin(), order.end());
        // Carries the largest value so far, so that a larger P cannot end up with a smaller
        // adjusted one. For 0.01, 0.04 and 0.03 the products in ascending order are 0.03, 0.06 and
        // 0.04; the last is raised to 0.06, and the result is 0.03, 0.06, 0.06.
        double running = 0;
        for (std::size_t h = 0; h < m; ++h) {
            const std::size_t k = order[h].second;
            running = std::max(running, std::min(1.0, static_cast<double>(m - h) * p[k]));
            adjusted[k] = running;
        }
        break;
    }
    }
    return adjusted;
}

// The entry point for a page: it returns one in every case that ends normally, and input it cannot
// use is explained in page.note.
Page ComputePage(std::string_view text, ConfidenceLevel level, Correction correction, View view,
                 const SurveyFields& fields)
{
    Page page;
    const numeric::ComputationFaults faults = numeric::RunChecked([&] {
        Fill(page, text, level, correction, view, fields);
        CheckFloatingPoint();
    });
    // Not a fault of the text the user could fix, but said as such rather
    // than shown as figures that cannot be trusted.
    if (faults.Failed()) {
        // Fill may have been stopped halfway, so the whole page is replaced and no partial grid or
        // copy remains beside the note.
        page = Page{};
        page.note = "The table could not be computed: " + faults.fault + ".";
    }
    return page;
}

}  // namespace crosstab
