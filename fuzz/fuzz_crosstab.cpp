// The crosstab page on any pasted text and choices: no crash, no sanitizer
// report, no flag left raised for the caller. The page shows nothing (text
// without cells), a note alone, or a full table: a grid of r + 2 rows of
// c + 2 cells (and its shades), chi-square, df, p and V exactly for single
// answers, Yates exactly for 2 x 2 tables of used rows and columns, Fisher
// exactly for those of whole counts up to a million. Letters only in used
// rows and columns; an adjusted P never below its P; Holm's letters among
// those without correction, Bonferroni's among Holm's; the same text gives
// the same page. Every line and cell of the paste is a heading, a count of
// the table, or in a row or column set aside and named in the note; a
// total (or a base row left out) adds up over the table. With the first
// byte's bit 6 the text is read as a spreadsheet's HTML first: its table's
// text, lines ended by a line feed, is what the page computes. With its
// bit 7 the next byte chooses the survey fields (lower case, a design
// effect, a minimum base, faulty ones included): a design effect of 1 is
// the empty field; a larger design effect never adds a letter (a capital
// may turn lower case); lower case never changes the capitals; a cell
// never holds a column's letter in both cases; a column below the minimum
// base gets no letters and gives none, and only it is marked "*".
#include "Check.h"

#include "crosstab/Crosstab.h"
#include "numeric/FloatingPoint.h"

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The fields the survey byte chooses from: bits 0-1 lower case, 2-4 the
// design effect, 5-7 the minimum base; the last two of each are faults.
constexpr crosstab::LowerCase kLowerCases[]
    = {crosstab::LowerCase::None, crosstab::LowerCase::k80, crosstab::LowerCase::k90, crosstab::LowerCase::k95};
constexpr const char* kDesignEffects[] = {"", "1", "0.5", "1.5", "2", "4", "0", "abc"};
constexpr double kDesignEffectValues[] = {1, 1, 0.5, 1.5, 2, 4};
constexpr const char* kMinimumBases[] = {"", "2", "3", "10", "30", "250.5", "1", "x"};
constexpr double kMinimumBaseValues[] = {2, 2, 3, 10, 30, 250.5};

bool Empty(const crosstab::Page& page)
{
    return page.grid.empty() && page.shades.empty() && page.chiSquare.empty() && page.df.empty() && page.p.empty()
           && page.yates.empty() && page.yatesP.empty() && page.fisherP.empty() && page.cramersV.empty()
           && page.warning.empty() && page.legend.empty() && page.copy.empty();
}

bool Same(const crosstab::Page& a, const crosstab::Page& b)
{
    return a.grid == b.grid && a.shades == b.shades && a.chiSquareCaption == b.chiSquareCaption
           && a.chiSquare == b.chiSquare && a.df == b.df && a.p == b.p && a.yates == b.yates && a.yatesP == b.yatesP
           && a.fisherP == b.fisherP && a.cramersV == b.cramersV && a.note == b.note && a.warning == b.warning
           && a.legend == b.legend && a.copy == b.copy;
}

// Every letter of `letters` is in `of`, a lower-case one perhaps as its
// capital: `of` comes from tests at least as strong.
bool Among(const std::string& letters, const std::string& of)
{
    for (char ch : letters)
        if (of.find(ch) == std::string::npos
            && !(std::islower(static_cast<unsigned char>(ch))
                 && of.find(static_cast<char>(std::toupper(static_cast<unsigned char>(ch)))) != std::string::npos))
            return false;
    return true;
}

std::string Capitals(const std::string& letters)
{
    std::string capitals;
    for (char ch : letters)
        if (std::isupper(static_cast<unsigned char>(ch)))
            capitals += ch;
    return capitals;
}

bool HasLetterOf(const std::string& letters, std::size_t column)
{
    return letters.find(static_cast<char>('A' + column)) != std::string::npos
           || letters.find(static_cast<char>('a' + column)) != std::string::npos;
}

// Lines with a visible character, and the cells of the last one, counted
// without the reader's code.
struct Shape {
    std::size_t lines = 0;
    std::size_t lastCells = 0;
};

Shape ShapeOf(std::string_view text)
{
    const bool tabs = text.find('\t') != std::string_view::npos;
    Shape shape;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (std::none_of(line.begin(), line.end(), [](char ch) { return static_cast<unsigned char>(ch) > 32; }))
            continue;
        ++shape.lines;
        if (tabs) {
            shape.lastCells = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
        } else {
            shape.lastCells = 0;
            bool inCell = false;
            for (char ch : line) {
                const bool visible = static_cast<unsigned char>(ch) > 32;
                shape.lastCells += visible && !inCell ? 1u : 0u;
                inCell = visible;
            }
        }
    }
    return shape;
}

// How the note names a row or column set aside.
std::string Named(const crosstab::SetAside& s)
{
    using Kind = crosstab::SetAside::Kind;
    const char* kind = s.kind == Kind::TotalRow            ? "total row"
                       : s.kind == Kind::TotalColumn       ? "total column"
                       : s.kind == Kind::BaseRow           ? "base row"
                       : s.kind == Kind::UnweightedBaseRow ? "unweighted base row"
                                                           : "effective base row";
    if (s.label.empty())
        return std::string(kind) + (s.kind == Kind::TotalColumn ? " (column " : " (line ") + std::to_string(s.place)
               + ")";
    return std::string(kind) + " \"" + s.label + "\"";
}

// A total row or column, or a base row left out, adds up over the table:
// within half a unit of the last decimal per figure summed.
void CheckAddsUp(const crosstab::Table& t, const crosstab::SetAside& s)
{
    using Kind = crosstab::SetAside::Kind;
    if (s.kind == Kind::UnweightedBaseRow || s.kind == Kind::EffectiveBaseRow)
        return;
    const bool row = s.kind != Kind::TotalColumn;
    const std::size_t along = row ? t.columns : t.rows, summed = row ? t.rows : t.columns;
    FUZZ_CHECK(s.values.size() == along);
    const double unit = std::pow(10.0, -std::min(t.decimals, 300));
    for (std::size_t k = 0; k < along; ++k) {
        double sum = 0;
        for (std::size_t m = 0; m < summed; ++m)
            sum += row ? t.Count(m, k) : t.Count(k, m);
        const double tolerance = 0.5 * static_cast<double>(summed + 1) * unit + 1e-9 * std::max(1.0, std::fabs(sum));
        FUZZ_CHECK(std::fabs(s.values[k] - sum) <= tolerance);
    }
}

std::size_t Used(const std::vector<bool>& used)
{
    std::size_t n = 0;
    for (bool u : used)
        n += u ? 1u : 0u;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const numeric::ConfidenceLevel level = numeric::kConfidenceLevels[data[0] & 3u];
    const auto view = static_cast<crosstab::View>((data[0] >> 2) & 3u);
    const auto correction = static_cast<crosstab::Correction>(((data[0] >> 4) & 3u) % 3u);
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    crosstab::SurveyFields fields;
    std::size_t designEffect = 0, minimumBase = 0;
    if (data[0] & 0x80u) {
        if (size < 2)
            return 0;
        fields.lowerCase = kLowerCases[data[1] & 3u];
        designEffect = (data[1] >> 2) & 7u;
        minimumBase = (data[1] >> 5) & 7u;
        fields.designEffect = kDesignEffects[designEffect];
        fields.minimumBase = kMinimumBases[minimumBase];
        text.remove_prefix(1);
    }
    const bool fieldsRead = designEffect < 6 && minimumBase < 6;
    crosstab::Survey survey;
    if (fieldsRead)
        survey = {kDesignEffectValues[designEffect], kMinimumBaseValues[minimumBase], fields.lowerCase};
    std::optional<std::string> fromHtml;
    if (data[0] & 0x40u) {
        fromHtml = crosstab::TableTextFromHtml(text);
        if (!fromHtml)
            return 0;
        FUZZ_CHECK(!fromHtml->empty() && fromHtml->back() == '\n');
        FUZZ_CHECK(fromHtml->find('\r') == std::string::npos);
        text = *fromHtml;
    }

    std::feclearexcept(FE_ALL_EXCEPT);
    const crosstab::Page page = crosstab::ComputePage(text, level, correction, view, fields);
    FUZZ_CHECK(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) == 0);
    FUZZ_CHECK(Same(page, crosstab::ComputePage(text, level, correction, view, fields)));
    if (designEffect <= 1) {
        crosstab::SurveyFields other = fields;
        other.designEffect = designEffect == 0 ? "1" : "";
        FUZZ_CHECK(Same(page, crosstab::ComputePage(text, level, correction, view, other)));
    }

    if (page.grid.empty()) {
        FUZZ_CHECK(Empty(page) && page.chart.Empty());
        // A note alone, or nothing at all for text without cells.
        const crosstab::ReadResult read = crosstab::ReadTable(text);
        FUZZ_CHECK(!page.note.empty() || (!read.table && read.note.empty()));
        return 0;
    }

    FUZZ_CHECK(fieldsRead);
    const crosstab::ReadResult read = crosstab::ReadTable(text);
    FUZZ_CHECK(read.table && read.note.empty());
    const crosstab::Table& table = *read.table;
    const std::size_t r = table.rows, c = table.columns;
    FUZZ_CHECK(r >= 2 && c >= 2 && c <= crosstab::kMaxColumns && table.counts.size() == r * c);
    const bool effective = survey.designEffect != 1 || !table.effectiveBases.empty();
    FUZZ_CHECK(table.effectiveBases.empty() || table.effectiveBases.size() == c);
    const std::size_t gridRows = r + 2 + (effective ? 1u : 0u);
    FUZZ_CHECK(page.grid.size() == gridRows && page.shades.size() == gridRows);
    for (std::size_t i = 0; i < gridRows; ++i)
        FUZZ_CHECK(page.grid[i].size() == c + 2 && page.shades[i].size() == c + 2);
    FUZZ_CHECK((page.chiSquareCaption == crosstab::kRaoScottCaption) == effective);
    const bool single = !table.MultipleAnswers();
    FUZZ_CHECK(single || table.bases.size() == c);
    FUZZ_CHECK(!page.chiSquare.empty() == single && !page.df.empty() == single && !page.p.empty() == single
               && !page.cramersV.empty() == single);

    // Nothing is lost silently: every line and cell is accounted for, and
    // what is set aside adds up and is named.
    std::size_t rowsAside = 0, columnsAside = 0;
    for (const crosstab::SetAside& s : table.setAside) {
        (s.kind == crosstab::SetAside::Kind::TotalColumn ? columnsAside : rowsAside) += 1;
        CheckAddsUp(table, s);
        FUZZ_CHECK(page.note.find(Named(s)) != std::string::npos);
    }
    const Shape shape = ShapeOf(text);
    FUZZ_CHECK(shape.lines
               == (table.headerRow ? 1u : 0u) + r + rowsAside + (single ? 0u : 1u)
                      + (table.effectiveBases.empty() ? 0u : 1u));
    FUZZ_CHECK(shape.lastCells == (table.labelColumn ? 1u : 0u) + c + columnsAside);
    FUZZ_CHECK(!page.copy.empty() && page.copy.back() == '\n');
    FUZZ_CHECK(page.legend.empty() == (view == crosstab::View::Counts && minimumBase == 0));

    std::optional<crosstab::Analysis> none, bonferroni, holm, larger, capitalsOnly;
    crosstab::Survey largerSurvey = survey, capitalsSurvey = survey;
    largerSurvey.designEffect *= 3;
    capitalsSurvey.lowerCase = crosstab::LowerCase::None;
    const numeric::ComputationFaults faults = numeric::RunChecked([&] {
        none = crosstab::Analyse(table, level, crosstab::Correction::None, survey);
        bonferroni = crosstab::Analyse(table, level, crosstab::Correction::Bonferroni, survey);
        holm = crosstab::Analyse(table, level, crosstab::Correction::Holm, survey);
        capitalsOnly = crosstab::Analyse(table, level, correction, capitalsSurvey);
    });
    FUZZ_CHECK(!faults.Failed() && none && bonferroni && holm && capitalsOnly);
    // Smaller effective bases may meet the limits of floating point where
    // the page did not; then there is nothing to compare.
    if (numeric::RunChecked([&] { larger = crosstab::Analyse(table, level, correction, largerSurvey); }).Failed())
        larger = capitalsOnly;
    FUZZ_CHECK(larger);

    const bool twoByTwo = single && !effective && Used(none->usedRows) == 2 && Used(none->usedColumns) == 2;
    FUZZ_CHECK(page.yates.empty() != twoByTwo && page.yatesP.empty() != twoByTwo);
    FUZZ_CHECK(page.fisherP.empty() != (twoByTwo && table.whole && none->total <= 1e6));

    for (const crosstab::Analysis* a : {&*none, &*bonferroni, &*holm, &*capitalsOnly}) {
        FUZZ_CHECK(a->letters.size() == r * c && a->testedColumns.size() == c);
        FUZZ_CHECK(a->effectiveBases.empty() != effective);
        for (const crosstab::PairTest& t : a->pairs)
            FUZZ_CHECK(t.adjusted >= t.p && t.adjusted <= 1 && t.p >= 0 && a->testedColumns[t.first]
                       && a->testedColumns[t.second]);
        for (std::size_t i = 0; i < r; ++i)
            for (std::size_t j = 0; j < c; ++j) {
                const std::string& letters = a->letters[i * c + j];
                if (!a->usedRows[i] || !a->usedColumns[j] || !a->testedColumns[j])
                    FUZZ_CHECK(letters.empty());
                for (std::size_t k = 0; k < c; ++k) {
                    FUZZ_CHECK(!(letters.find(static_cast<char>('A' + k)) != std::string::npos
                                 && letters.find(static_cast<char>('a' + k)) != std::string::npos));
                    FUZZ_CHECK(a->testedColumns[k] || !HasLetterOf(letters, k));
                }
            }
        for (std::size_t j = 0; j < c; ++j) {
            FUZZ_CHECK(a->testedColumns[j] == (a->columnTotals[j] >= survey.minimumBase));
            if (effective && a->columnTotals[j] > 0)
                FUZZ_CHECK(a->effectiveBases[j] > 0);
        }
    }
    for (std::size_t cell = 0; cell < r * c; ++cell) {
        FUZZ_CHECK(Among(holm->letters[cell], none->letters[cell]));
        FUZZ_CHECK(Among(bonferroni->letters[cell], holm->letters[cell]));
        // A larger design effect: no new letter, no new capital.
        const crosstab::Analysis& chosen = correction == crosstab::Correction::None   ? *none
                                           : correction == crosstab::Correction::Holm ? *holm
                                                                                      : *bonferroni;
        FUZZ_CHECK(Among(larger->letters[cell], chosen.letters[cell]));
        FUZZ_CHECK(Among(Capitals(larger->letters[cell]), Capitals(chosen.letters[cell])));
        // Lower case only adds letters at the looser level.
        FUZZ_CHECK(Capitals(chosen.letters[cell]) == capitalsOnly->letters[cell]);
        if (!crosstab::LowerCaseOn(level, fields.lowerCase))
            FUZZ_CHECK(chosen.letters[cell] == capitalsOnly->letters[cell]);
    }
    // The Base row marks the columns too small to test, and only those.
    for (std::size_t j = 0; j < c; ++j) {
        const std::string& base = page.grid[r + 1][j + 1];
        const bool marked = minimumBase != 0 && none->columnTotals[j] > 0 && !none->testedColumns[j];
        FUZZ_CHECK(!base.empty() && (base.back() == '*') == marked);
    }
    // The chart draws the used rows and columns of the grid, their Column %
    // as its cells write it, whatever the view.
    const crosstab::Chart& chart = page.chart;
    FUZZ_CHECK(!chart.Empty() && !chart.columns.empty());
    const std::size_t cells = chart.rows.size() * chart.columns.size();
    FUZZ_CHECK(chart.percent.size() == cells && chart.percentText.size() == cells && chart.letters.size() == cells);
    FUZZ_CHECK(chart.chiSquare.empty() == !single);
    for (std::size_t i = 0; i < chart.rows.size(); ++i)
        FUZZ_CHECK(chart.rows[i].gridRow >= 1 && chart.rows[i].gridRow <= r
                   && (i == 0 || chart.rows[i - 1].gridRow < chart.rows[i].gridRow));
    for (std::size_t j = 0; j < chart.columns.size(); ++j) {
        const crosstab::Chart::Column& column = chart.columns[j];
        FUZZ_CHECK(column.gridColumn >= 1 && column.gridColumn <= c
                   && (j == 0 || chart.columns[j - 1].gridColumn < column.gridColumn));
        double sum = 0;
        for (std::size_t i = 0; i < chart.rows.size(); ++i) {
            const double percent = chart.percent[chart.Cell(i, j)];
            // A base may lie a rounding unit below a count of multiple
            // answers: only single answers are held to 100.
            FUZZ_CHECK(std::isfinite(percent) && percent >= 0 && (!single || percent <= 100 * (1 + 1e-12)));
            sum += percent;
            if (view == crosstab::View::ColumnPercent) {
                const std::string& letters = chart.letters[chart.Cell(i, j)];
                FUZZ_CHECK(page.grid[chart.rows[i].gridRow][column.gridColumn]
                           == chart.percentText[chart.Cell(i, j)] + (letters.empty() ? "" : " " + letters));
            }
        }
        // Single answers fill their column; multiple answers may exceed it.
        FUZZ_CHECK(!single || std::abs(sum - 100) <= 1e-9 * 100);
    }

    // The grid shows the chosen correction's letters after the percentage.
    const crosstab::Analysis& shown = correction == crosstab::Correction::None   ? *none
                                      : correction == crosstab::Correction::Holm ? *holm
                                                                                 : *bonferroni;
    if (view == crosstab::View::ColumnPercent)
        for (std::size_t i = 0; i < r; ++i)
            for (std::size_t j = 0; j < c; ++j) {
                const std::string& cell = page.grid[i + 1][j + 1];
                const std::string& letters = shown.letters[i * c + j];
                FUZZ_CHECK(letters.empty()
                               ? cell.find(' ') == std::string::npos
                               : cell.size() > letters.size()
                                     && cell.compare(cell.size() - letters.size() - 1, std::string::npos, " " + letters)
                                            == 0);
            }
    return 0;
}
