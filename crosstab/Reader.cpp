// Reading a pasted table, step by step: the cells, the empty corner, the
// headings, the counts as spreadsheets write them, the total and base rows
// and total columns set aside, and the table that is left. The first thing
// that cannot be read safely is a note and no table; whatever is read
// differently from the text's face is said in the remarks.
#include "crosstab/Crosstab.h"

#include "numeric/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace crosstab {
namespace {

// Counts above this are refused: beyond it a double no longer holds every
// whole number, so totals would drift.
constexpr double kLargestCount = 1e15;
// A total found by its numbers alone must add up exactly, but for the
// rounding of the sums themselves.
constexpr double kExactSum = 1e-9;

// The cells are views into the text being read, not copies, so that text has to outlive every
// Line. The number is kept because blank lines are dropped later, and the notes must still point
// at the right line of the paste.
struct Line {
    std::size_t number = 0;  // from 1, blank lines counted
    std::vector<std::string_view> cells;  // trimmed
};

// Takes an unsigned char so that UTF-8 bytes from 0x80 up are not taken for blanks; with a signed
// char they would be negative and pass the test. Control characters count as blanks too, so the
// carriage return of a Windows line end disappears when a line is cut at blanks.
bool IsBlank(unsigned char c)
{
    return c <= 32;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// True for a line with no cells at all as well, which is how CutCells drops blank lines in text
// without tabs.
bool AllEmpty(const std::vector<std::string_view>& cells)
{
    for (std::string_view cell : cells)
        if (!cell.empty())
            return false;
    return true;
}

// Empty parts are skipped together with their separator, so Remarks can add a sentence that may be
// empty without testing it first.
std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string joined;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        if (!joined.empty())
            joined += separator;
        joined += part;
    }
    return joined;
}

// ---- Step 1: cells ----

// Tab-separated text keeps its empty cells (a pivot table's empty places);
// text without a tab is cut at runs of blanks, as a table typed by hand is.
std::vector<Line> CutCells(std::string_view text)
{
    // A single tab anywhere decides for the whole text: the lines are then cut at tabs, even a
    // line that has none itself and so becomes one cell.
    const bool tabs = text.find('\t') != std::string_view::npos;
    std::vector<Line> lines;
    std::size_t number = 0;
    std::size_t start = 0;
    // The comparison is "<=" so that a last line without a newline is still read. For "a\nb" the
    // starts are 0 and 2, then 4, which is past the size of 3 and ends the loop. A text that ends
    // in a newline gives one more empty line here, which is dropped below.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before the line can be dropped, so that numbers follow the pasted text and not
        // the lines kept.
        ++number;
        Line cut{number, {}};
        if (tabs) {
            std::size_t from = 0;
            while (true) {
                const std::size_t tab = line.find('\t', from);
                // Without a further tab the length is npos, which takes the rest of the line. Each
                // tab thus ends one cell and starts another: "a\t\tb" gives three cells with the
                // middle one empty, and "a\t" gives two.
                cut.cells.push_back(numeric::Trim(line.substr(from, tab == std::string_view::npos ? tab : tab - from)));
                if (tab == std::string_view::npos)
                    break;
                from = tab + 1;
            }
        } else {
            std::size_t i = 0;
            while (i < line.size()) {
                while (i < line.size() && IsBlank(static_cast<unsigned char>(line[i])))
                    ++i;
                const std::size_t from = i;
                while (i < line.size() && !IsBlank(static_cast<unsigned char>(line[i])))
                    ++i;
                // Blanks at the end of a line leave the second loop nothing to take, so no empty
                // cell is added for them.
                if (i > from)
                    cut.cells.push_back(line.substr(from, i - from));
            }
        }
        // A line of nothing but tabs is dropped like a blank one; kept, it would count as a row of
        // zeros.
        if (!AllEmpty(cut.cells))
            lines.push_back(std::move(cut));
    }
    return lines;
}

// ---- Step 4: count texts ----

enum class CountKind { Plain, Grouped, Dash };

// What one count cell says: its value, how it was written, and the number of decimals shown. The
// decimals are those of the text, so "12.50" has 2 although its value needs only 1; the rounding
// tolerance is built on them.
struct CountText {
    double value = 0;
    CountKind kind = CountKind::Plain;
    int decimals = 0;
};

// "1,234", "12,345", "1,234,567.5": commas grouping thousands, never a
// decimal comma ("1,23", "0,123", "1,2345" are not).
bool IsCommaGrouped(std::string_view t)
{
    // A plus sign is allowed but a minus is not, so "-1,234" is no grouped number.
    std::size_t i = 0;
    if (i < t.size() && t[i] == '+')
        ++i;
    // The first digit must be 1 to 9, which refuses "0,123": that is more likely a decimal comma
    // than a group of thousands.
    if (i >= t.size() || t[i] < '1' || t[i] > '9')
        return false;
    const std::size_t lead = i;
    while (i < t.size() && IsDigit(t[i]))
        ++i;
    if (i - lead > 3)
        return false;
    std::size_t groups = 0;
    while (i < t.size() && t[i] == ',') {
        // The third digit after the comma must still lie inside the text. In "1,23" the comma is
        // at 1 and the size is 4, so 1 + 3 reaches the end and the text is refused.
        if (i + 3 >= t.size() || !IsDigit(t[i + 1]) || !IsDigit(t[i + 2]) || !IsDigit(t[i + 3]))
            return false;
        i += 4;
        ++groups;
    }
    // Without a comma the text is not grouped, whatever its digits; plain numbers are left to
    // IsNumericText.
    if (groups == 0)
        return false;
    if (i == t.size())
        return true;
    // A fourth digit after a comma ends up here: in "1,2345" the group ends before the 5, which is
    // not a point, so the text is refused.
    if (t[i] != '.')
        return false;
    const std::size_t point = ++i;
    while (i < t.size() && IsDigit(t[i]))
        ++i;
    // At least one digit must follow the point and nothing may follow the digits, so "1,234." is
    // refused.
    return i > point && i == t.size();
}

bool IsDash(std::string_view t)
{
    // The hyphen, then the en dash and the em dash as UTF-8 bytes.
    return t == "-" || t == "\xE2\x80\x93" || t == "\xE2\x80\x94";
}

int DecimalsOf(std::string_view t)
{
    const std::size_t point = t.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(t.size() - point - 1);
}

// Tries the plain number first, then commas, then a dash. The commas are taken out before
// conversion, while the decimals are counted on the cell as written; that gives the same number,
// since IsCommaGrouped allows no comma after the point. Anything else gives nullopt, for which
// ReadCounts words the note.
std::optional<CountText> ReadCountText(std::string_view cell)
{
    if (numeric::IsNumericText(cell))
        return CountText{numeric::PrefixToDouble(cell), CountKind::Plain, DecimalsOf(cell)};
    if (IsCommaGrouped(cell)) {
        std::string plain;
        for (char ch : cell)
            if (ch != ',')
                plain += ch;
        return CountText{numeric::PrefixToDouble(plain), CountKind::Grouped, DecimalsOf(cell)};
    }
    if (IsDash(cell))
        return CountText{0, CountKind::Dash, 0};
    return std::nullopt;
}

// The same three tests as ReadCountText, without the conversion. The two must stay in step:
// FindHeadings decides with this one which cells are headings, and ReadCounts then has to be able
// to read the rest.
bool IsCount(std::string_view cell)
{
    return numeric::IsNumericText(cell) || IsCommaGrouped(cell) || IsDash(cell);
}

// Empty cells and count-like cells are both not text, so a heading such as "2019" or "-" does not
// prove a header row by itself.
bool IsText(std::string_view cell)
{
    return !cell.empty() && !IsCount(cell);
}

// Points and commas together, or two points, in an otherwise numeric text:
// a sheet's thousands points or decimal comma, which cannot be read safely.
bool HasThousandsPoints(std::string_view t)
{
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    std::size_t points = 0, commas = 0, digits = 0;
    for (; i < t.size(); ++i) {
        if (t[i] == '.')
            ++points;
        else if (t[i] == ',')
            ++commas;
        else if (IsDigit(t[i]))
            ++digits;
        else
            return false;
    }
    // "1.234.567" has two points and "1.234,5" one of each, so both are caught. "1,23" has no
    // point and is not, so it gets the plain note that it is not a number.
    return digits > 0 && (points >= 2 || (points >= 1 && commas >= 1));
}

// "1.198", "12.500": read as decimals, but perhaps a thousands point.
bool LooksLikeThousandsPoint(std::string_view t)
{
    const std::size_t point = t.find('.');
    // One to three digits, the point, then exactly three digits. "1.198" has its point at 1 and a
    // size of 5, which is 1 + 4. "0.125" is left out by its leading 0, since no thousands group
    // starts that way.
    if (point == std::string_view::npos || point < 1 || point > 3 || t.size() != point + 4 || t[0] < '1' || t[0] > '9')
        return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (i != point && !IsDigit(t[i]))
            return false;
    return true;
}

// ---- Notes ----

std::string CellNote(const Line& line, std::size_t cell, const char* what)
{
    // The cell index counts from 0 and the column in the note from 1. The index must be within the
    // line.
    return "Row " + std::to_string(line.number) + ", column " + std::to_string(cell + 1) + ": "
           + Quoted(line.cells[cell]) + what;
}

// ---- Steps 2 and 3: the empty corner, ragged rows ----

// A header pasted without its empty top-left cell (as a blank-separated
// table must be, and as R prints one): one cell short, whatever it holds.
void PutBackCorner(std::vector<Line>& lines)
{
    if (lines.size() < 2)
        return;
    // The second line sets the width, and each later line must agree with it before the first is
    // touched; otherwise the header would be padded to match a table that is itself uneven. With
    // "A B" above "x 1 2", k is 3 and the header has 2 cells, so an empty corner goes in front.
    const std::size_t k = lines[1].cells.size();
    for (std::size_t l = 2; l < lines.size(); ++l)
        if (lines[l].cells.size() != k)
            return;
    if (lines[0].cells.size() + 1 == k)
        lines[0].cells.insert(lines[0].cells.begin(), std::string_view());
}

// Gives the first line whose width differs from the first line's, or an empty text when all agree.
// The code after this step indexes cells by column without checking, so it depends on every line
// having the same width. There must be at least one line.
std::string RaggedNote(const std::vector<Line>& lines)
{
    const std::size_t width = lines[0].cells.size();
    for (const Line& line : lines) {
        if (line.cells.size() != width) {
            const std::size_t k = line.cells.size();
            return "Row " + std::to_string(line.number) + " has " + std::to_string(k) + (k == 1 ? " cell" : " cells")
                   + "; row " + std::to_string(lines[0].number) + " has " + std::to_string(width) + ".";
        }
    }
    return {};
}

// ---- Steps 5 to 7: the header row and the label column ----

struct Headings {
    bool header = false;
    bool labels = false;
    std::string remark;  // when the empty corner decided otherwise than the cells would
};

Headings FindHeadings(const std::vector<Line>& lines)
{
    Headings h;
    // The corner cell is passed over: text there alone does not make a header row, as it can just
    // as well be the first row's label.
    for (std::size_t j = 1; j < lines[0].cells.size(); ++j)
        h.header = h.header || IsText(lines[0].cells[j]);
    bool anyText = false;
    bool allEmpty = true;
    // Starts below the header row if there is one, so that the corner does not count as a label.
    for (std::size_t l = h.header ? 1 : 0; l < lines.size(); ++l) {
        anyText = anyText || IsText(lines[l].cells[0]);
        allEmpty = allEmpty && lines[l].cells[0].empty();
    }
    // A first column that is empty all the way down is taken as a label column too; otherwise it
    // would be read as a column of zeros.
    h.labels = anyText || allEmpty;

    // An empty top-left cell above labels makes a header row and a label
    // column of whatever they hold (codes 1..8, years, scale points).
    bool labelled = false;
    for (std::size_t l = 1; l < lines.size(); ++l)
        labelled = labelled || !lines[l].cells[0].empty();
    // With an empty corner above the codes 1 to 8 and the years 2019 and 2020 as headings, no cell
    // is text, so both flags are still false here; this rule sets them. A corner put back by
    // PutBackCorner counts as empty in the same way.
    if (lines.size() >= 2 && lines[0].cells[0].empty() && labelled) {
        if (!h.header && !h.labels)
            h.remark = "First row and first column read as headings (the top-left cell is empty).";
        else if (!h.header)
            h.remark = "First row read as headings (the top-left cell is empty).";
        else if (!h.labels)
            h.remark = "First column read as labels (the top-left cell is empty).";
        // Set only after the remark is chosen, since the remark tells which of the two the cells
        // alone had not shown.
        h.header = h.labels = true;
    }
    return h;
}

// ---- Step 9: the counts ----

struct Body {
    // Pointers into the vector of lines that ReadTable holds, so that vector must not grow or
    // shrink while a Body is in use. The header row is not among them.
    std::vector<const Line*> lines;
    std::size_t skip = 0;  // 1 with a label column
    // Columns of counts, without the label column but with total columns still in.
    std::size_t columns = 0;
    std::vector<double> values;  // lines x columns
    // The most decimals shown in a count cell, in rows and columns later set aside as well.
    int decimals = 0;
    bool whole = true;
    // For the remarks, in reading order.
    std::string firstGrouped;
    double firstGroupedValue = 0;
    std::size_t dashes = 0;
    std::string firstDash;
    std::size_t thousandsPoints = 0;
    std::string firstThousandsPoint;
    bool otherPoints = false;

    // Row and column here count from 0 within the counts, so the header row and label column are
    // not included. Valid only after ReadCounts has filled the values.
    double Value(std::size_t row, std::size_t column) const { return values[row * columns + column]; }
    // The cell as it was written, for notes that quote it.
    std::string_view Text(std::size_t row, std::size_t column) const { return lines[row]->cells[column + skip]; }
    std::string_view Label(std::size_t row) const { return skip ? lines[row]->cells[0] : std::string_view(); }
    // The column as a user counts it in the pasted text, from 1: with a label column, count column
    // 0 is in place 2. Place minus 1 is therefore the index of the cell within its line.
    std::size_t Place(std::size_t column) const { return column + skip + 1; }
};

// Reads the cells in order and stops at the first fault, returning its note; empty means all were
// read. Every cell adds exactly one value, an empty one included, because Value finds its figure
// by position alone.
std::string ReadCounts(Body& body)
{
    body.values.reserve(body.lines.size() * body.columns);
    for (const Line* line : body.lines) {
        for (std::size_t j = body.skip; j < line->cells.size(); ++j) {
            const std::string_view cell = line->cells[j];
            // An empty cell stays 0. Unlike a dash, it is not mentioned in the remarks.
            double value = 0;
            if (!cell.empty()) {
                const std::optional<CountText> count = ReadCountText(cell);
                if (!count) {
                    if (HasThousandsPoints(cell))
                        return CellNote(*line, j, " is not a number (thousands points or a decimal comma?).");
                    // The sign is taken off and the rest trimmed, so "45 %" is recognised as well
                    // as "45%". The cell is not empty here, so back() has a character to read.
                    const bool percentage
                        = cell.back() == '%' && IsCount(numeric::Trim(cell.substr(0, cell.size() - 1)));
                    return CellNote(*line, j, percentage ? " is a percentage; paste counts." : " is not a number.");
                }
                value = count->value;
                if (value < 0)
                    return CellNote(*line, j, " is negative; counts cannot be below 0.");
                // Written as a negated comparison so that a value that is not a number is refused
                // as well, because each comparison with it is false.
                if (!(value <= kLargestCount))
                    return CellNote(*line, j, " is too large.");
                // Minus zero compares equal to 0 and so passed the test for negatives; assigning 0
                // removes its sign.
                if (value == 0)
                    value = 0;  // "-0" is a plain 0
                body.decimals = std::max(body.decimals, count->decimals);
                if (count->kind == CountKind::Grouped && body.firstGrouped.empty()) {
                    body.firstGrouped = std::string(cell);
                    body.firstGroupedValue = value;
                }
                if (count->kind == CountKind::Dash && body.dashes++ == 0)
                    body.firstDash = std::string(cell);
                // Points that might separate thousands are counted apart from the others. One cell
                // such as "12.5" shows that the table does use decimals, and Remarks then leaves
                // out its warning about "1.198".
                if (LooksLikeThousandsPoint(cell)) {
                    if (body.thousandsPoints++ == 0)
                        body.firstThousandsPoint = std::string(cell);
                } else if (cell.find('.') != std::string_view::npos) {
                    body.otherPoints = true;
                }
            }
            // Once one value has a fraction this stays false.
            body.whole = body.whole && value == std::trunc(value);
            body.values.push_back(value);
        }
    }
    return {};
}

// ---- Step 10: special rows and columns ----

enum class Word { None, Total, Base, UnweightedBase, EffectiveBase };

// Trimmed, runs of blanks as one, case folded. The folding covers every
// character whose Unicode case folding gives a letter of the words below:
// ASCII and Latin-1 capitals, the long s and the Kelvin sign.
std::string Folded(std::string_view label)
{
    // Blanks are only noted when met and written before the next character, so that none ends up
    // at the start or the end: "  Grand   TOTAL " becomes "grand total".
    std::string folded;
    bool blank = false;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const auto c = static_cast<unsigned char>(label[i]);
        const auto next = i + 1 < label.size() ? static_cast<unsigned char>(label[i + 1]) : 0;
        // The no-break space is two bytes in UTF-8, C2 A0, so it needs one extra step of the
        // index.
        if (IsBlank(c) || (c == 0xC2 && next == 0xA0)) {
            i += c == 0xC2 ? 1 : 0;
            blank = true;
            continue;
        }
        if (blank && !folded.empty())
            folded += ' ';
        blank = false;
        if (c >= 'A' && c <= 'Z') {
            folded += static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) {
            // In UTF-8 the Latin-1 capitals are C3 80 to C3 9E, and each small letter lies 0x20
            // above its capital: C3 89 becomes C3 A9. C3 97 is left out because it is the
            // multiplication sign, not a letter.
            folded += label[i];
            folded += static_cast<char>(next + 0x20);
            ++i;
        } else if (c == 0xC5 && next == 0xBF) {
            folded += 's';
            ++i;
        } else if (c == 0xE2 && next == 0x84 && i + 2 < label.size()
                   && static_cast<unsigned char>(label[i + 2]) == 0xAA) {
            folded += 'k';
            i += 2;
        } else {
            folded += label[i];
        }
    }
    return folded;
}

// English, German, French, Spanish (UTF-8; octal escapes, so that no letter
// after one is read as a hex digit).
const std::vector<std::pair<Word, std::vector<std::string_view>>> kWords{
    {Word::Total,
     {"total", "totals", "total result", "grand total", "sum", "all", "gesamt", "gesamtergebnis", "summe", "insgesamt",
      "total g\303\251n\303\251ral", "total general", "somme", "suma"}},
    {Word::Base,
     {"base", "bases", "weighted base", "base (weighted)", "n", "basis", "gewichtete basis",
      "base pond\303\251r\303\251e", "base ponderada"}},
    {Word::UnweightedBase,
     {"unweighted base", "base (unweighted)", "unweighted", "ungewichtete basis", "base non pond\303\251r\303\251e",
      "base no ponderada"}},
    {Word::EffectiveBase,
     {"effective base", "effective bases", "eff. base", "effective sample size", "effective n", "effektive basis",
      "base effective", "base efectiva"}},
};

// A label matches a word when it is the word, or starts with it and a
// colon ("Base: all respondents", "Total:").
Word Match(std::string_view label)
{
    // Empty labels stop here, which is what a table without a header row or label column gives
    // throughout.
    if (label.empty())
        return Word::None;
    // The label is folded but the words are not, so a word added to the list must already be in
    // small letters with single spaces. "Base: all adults" folds to "base: all adults" and matches
    // "base" by the colon after it; "Base size" matches nothing.
    const std::string f = Folded(label);
    for (const auto& [word, list] : kWords)
        for (std::string_view w : list)
            if (f == w || (f.size() > w.size() && f.compare(0, w.size(), w) == 0 && f[w.size()] == ':'))
                return word;
    return Word::None;
}

bool IsBaseWord(Word w)
{
    return w == Word::Base || w == Word::UnweightedBase || w == Word::EffectiveBase;
}

// Called for base rows only; total rows are given their kind directly.
SetAside::Kind KindOf(Word w)
{
    switch (w) {
    case Word::Base: return SetAside::Kind::BaseRow;
    case Word::UnweightedBase: return SetAside::Kind::UnweightedBaseRow;
    case Word::EffectiveBase: return SetAside::Kind::EffectiveBaseRow;
    default: return SetAside::Kind::TotalRow;
    }
}

// The rows and columns that are categories, what was set aside, and the
// bases of multiple answers.
struct Sorted {
    // Rows index body.lines and columns index the count columns, both from 0; they are not places
    // in the pasted text.
    std::vector<std::size_t> rows;
    std::vector<std::size_t> columns;
    std::vector<SetAside> setAside;
    std::optional<std::size_t> baseRow;  // a base row that differs from the column sums
    std::optional<std::size_t> effectiveBaseRow;
};

// Sorts the rows and columns of one table, once: Sort moves the collected results out at the end.
// The body is held by reference and must outlive the object, and its counts must already be read,
// as the unit of rounding is taken from their decimals when the object is made. The steps pass
// their findings on through the members below, so their order in Sort matters.
class SpecialRows {
public:
    // With 2 decimals the unit is 0.01. The exponent is held at 300 because 10 to a much larger
    // negative power would underflow to 0.
    SpecialRows(const Body& body, std::vector<std::string_view> columnLabels)
        : body_(body), unit_(std::pow(10.0, -std::min(body.decimals, 300))), columnLabels_(std::move(columnLabels))
    {
    }

    // The fault, or empty with `sorted` filled.
    std::string Sort(Sorted& sorted);

private:
    std::string SetAsideBaseRows();
    std::string CheckNothingInside(const std::vector<std::size_t>& totals) const;
    std::string CheckTotalRow(std::size_t row, const std::vector<std::size_t>& rows);
    void FindUnlabelledTotalRow(std::vector<std::size_t>& rows);
    std::string FindTotalColumns(const std::vector<std::size_t>& rows, std::vector<std::size_t>& columns);
    std::string ReadBaseRow(const std::vector<std::size_t>& rows, const std::vector<std::size_t>& columns);
    std::string CheckEffectiveBases(const std::vector<std::size_t>& rows,
                                    const std::vector<std::size_t>& columns) const;

    // Each of the summed figures and the total may be off by half a unit of
    // the last decimal shown (rounded weighted counts).
    double Tolerance(std::size_t summed) const { return 0.5 * static_cast<double>(summed + 1) * unit_; }
    std::string CountText(double value) const { return numeric::FormatFixed(value, body_.whole ? 0 : 2); }
    std::size_t LineOf(std::size_t row) const { return body_.lines[row]->number; }
    std::string_view ColumnLabel(std::size_t column) const { return columnLabels_[column]; }
    // The values stay empty here, since the columns that remain are not known until the total
    // columns are found; Sort fills them in.
    void SetRowAside(SetAside::Kind kind, std::size_t row, bool byNumbers = false)
    {
        rowsAside_.push_back({SetAside{kind, LineOf(row), std::string(body_.Label(row)), byNumbers, {}}, row});
    }

    const Body& body_;
    const double unit_;  // one unit of the last decimal of any count cell
    const std::vector<std::string_view> columnLabels_;
    std::size_t top_ = 0, bottom_ = 0;  // the rows left between the base rows at the ends
    // The row index is kept beside the SetAside because that holds only the line number, from
    // which the counts cannot be looked up.
    std::vector<std::pair<SetAside, std::size_t>> rowsAside_;  // and the row each is
    std::vector<SetAside> columnsAside_;
    std::optional<std::size_t> baseRow_;
    std::optional<std::size_t> effectiveBaseRow_;
    // Set by ReadBaseRow; true only when there is a base row, which lets later steps use baseRow_
    // without testing it.
    bool basesDiffer_ = false;
};

// Base rows are set aside from the top, then from the bottom.
std::string SpecialRows::SetAsideBaseRows()
{
    top_ = 0;
    bottom_ = body_.lines.size();
    // Stops at the first row that is not a base, so a total row may stand inside the base rows but
    // not outside them.
    while (top_ < bottom_ && IsBaseWord(Match(body_.Label(top_)))) {
        SetRowAside(KindOf(Match(body_.Label(top_))), top_);
        ++top_;
    }
    // The bound is top_, not 0: if all rows are bases the first loop has taken them, and none is
    // set aside twice.
    while (bottom_ > top_ && IsBaseWord(Match(body_.Label(bottom_ - 1)))) {
        SetRowAside(KindOf(Match(body_.Label(bottom_ - 1))), bottom_ - 1);
        --bottom_;
    }
    std::vector<std::pair<std::size_t, SetAside::Kind>> byLine;
    for (const auto& [s, row] : rowsAside_)
        byLine.emplace_back(s.place, s.kind);
    // Rows from the bottom were collected last line first. Sorting by line makes the note name the
    // upper row first.
    std::sort(byLine.begin(), byLine.end());
    for (std::size_t x = 0; x < byLine.size(); ++x)
        for (std::size_t y = 0; y < x; ++y)
            if (byLine[y].second == byLine[x].second) {
                const char* kind = byLine[x].second == SetAside::Kind::BaseRow             ? "base rows"
                                   : byLine[x].second == SetAside::Kind::UnweightedBaseRow ? "unweighted base rows"
                                                                                           : "effective base rows";
                return "Rows " + std::to_string(byLine[y].first) + " and " + std::to_string(byLine[x].first)
                       + " are both " + kind + ".";
            }
    // One index per kind is enough, because two rows of the same kind have been refused above. An
    // unweighted base is only listed as set aside and not used further.
    for (const auto& [s, row] : rowsAside_) {
        if (s.kind == SetAside::Kind::BaseRow)
            baseRow_ = row;
        if (s.kind == SetAside::Kind::EffectiveBaseRow)
            effectiveBaseRow_ = row;
    }
    return {};
}

// Totals and bases belong at the ends; anywhere else they would be read as
// categories.
std::string SpecialRows::CheckNothingInside(const std::vector<std::size_t>& totals) const
{
    // Looks between the base rows, leaving out the totals already accepted at the ends. A base
    // label found here is refused too.
    for (std::size_t row = top_; row < bottom_; ++row)
        if (std::find(totals.begin(), totals.end(), row) == totals.end() && Match(body_.Label(row)) != Word::None)
            return "Row " + std::to_string(LineOf(row)) + ": " + Quoted(body_.Label(row))
                   + " can only be the first or last row.";
    // The first and last columns are skipped, as a total may stand there. Among the columns only
    // total words are looked for; a column labelled as a base stays a category.
    for (std::size_t j = 1; j + 1 < body_.columns; ++j)
        if (Match(ColumnLabel(j)) == Word::Total)
            return "Column " + std::to_string(body_.Place(j)) + ": " + Quoted(ColumnLabel(j))
                   + " can only be the first or last column.";
    return {};
}

// A labelled total row is left out only when it adds up in every column,
// within the rounding of the figures shown.
std::string SpecialRows::CheckTotalRow(std::size_t row, const std::vector<std::size_t>& rows)
{
    // For three whole-number rows the tolerance is 0.5 * (3 + 1) * 1 = 2: with rows adding up to
    // 60, a total of 62 is accepted and 63 is refused. With one decimal it would be 0.2.
    const double tolerance = Tolerance(rows.size());
    // Total columns are checked along with the others, since they have not been sorted out yet at
    // this point.
    for (std::size_t j = 0; j < body_.columns; ++j) {
        double sum = 0;
        for (std::size_t i : rows)
            sum += body_.Value(i, j);
        if (!(std::fabs(body_.Value(row, j) - sum) <= tolerance))
            return "Row " + std::to_string(LineOf(row)) + " " + Quoted(body_.Label(row))
                   + " is not the sum of the rows: column " + std::to_string(body_.Place(j)) + " has "
                   + CountText(body_.Value(row, j)) + ", the rows add up to " + CountText(sum)
                   + ". A base is labelled \"Base\".";
    }
    SetRowAside(SetAside::Kind::TotalRow, row);
    return {};
}

// Numbers alone never rely on the rounding tolerance, which would take a
// category holding about half of every column for a total.
bool IsSumOfOthers(const std::vector<double>& candidate, const std::vector<double>& others)
{
    bool allZero = true;
    for (std::size_t k = 0; k < candidate.size(); ++k) {
        // A row or column of zeros among zeros is the sum of the others, but says nothing about
        // being a total; it stays a category.
        allZero = allZero && candidate[k] == 0;
        // The margin is relative for sums above 1 and absolute below, so that large sums may carry
        // their own rounding error.
        if (!(std::fabs(candidate[k] - others[k]) <= kExactSum * std::max(1.0, std::fabs(others[k]))))
            return false;
    }
    return !allZero;
}

void SpecialRows::FindUnlabelledTotalRow(std::vector<std::size_t>& rows)
{
    // With two rows, equal ones would each be the sum of the other. From three on, at least two
    // rows remain after one is taken out.
    if (rows.size() < 3)
        return;
    // The last row is tried before the first, as the two can both fit: in 5, 0, 5 either end is
    // the sum of the rest, and the last is taken.
    for (const std::size_t at : {rows.size() - 1, std::size_t{0}}) {
        const std::size_t row = rows[at];
        std::vector<double> candidate(body_.columns), others(body_.columns, 0);
        for (std::size_t j = 0; j < body_.columns; ++j) {
            candidate[j] = body_.Value(row, j);
            for (std::size_t i : rows)
                if (i != row)
                    others[j] += body_.Value(i, j);
        }
        if (IsSumOfOthers(candidate, others)) {
            SetRowAside(SetAside::Kind::TotalRow, row, true);
            // The row list changes while its indices are being tried, so the function returns at
            // once; at most one row is taken by its numbers.
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
            return;
        }
    }
}

std::string SpecialRows::FindTotalColumns(const std::vector<std::size_t>& rows, std::vector<std::size_t>& columns)
{
    const std::size_t c = body_.columns;
    std::vector<std::size_t> totals;
    if (Match(ColumnLabel(0)) == Word::Total)
        totals.push_back(0);
    // The test for more than one column keeps a single column from being entered twice.
    if (c > 1 && Match(ColumnLabel(c - 1)) == Word::Total)
        totals.push_back(c - 1);
    std::vector<std::size_t> others;
    for (std::size_t j = 0; j < c; ++j)
        if (std::find(totals.begin(), totals.end(), j) == totals.end())
            others.push_back(j);

    // Collected over the category rows only, so that the values of a total column line up with the
    // rows of the finished table.
    const auto values = [&](std::size_t column) {
        std::vector<double> v;
        for (std::size_t i : rows)
            v.push_back(body_.Value(i, column));
        return v;
    };
    const auto setAside = [&](std::size_t column, bool byNumbers) {
        columnsAside_.push_back({SetAside::Kind::TotalColumn, body_.Place(column), std::string(ColumnLabel(column)),
                                 byNumbers, values(column)});
    };

    const double tolerance = Tolerance(others.size());
    // With a total at both ends, each is compared with the same remaining columns, never with the
    // other total.
    for (std::size_t total : totals) {
        for (std::size_t i : rows) {
            double sum = 0;
            for (std::size_t j : others)
                sum += body_.Value(i, j);
            if (!(std::fabs(body_.Value(i, total) - sum) <= tolerance))
                return "Column " + std::to_string(body_.Place(total)) + " " + Quoted(ColumnLabel(total))
                       + " is not the sum of the columns: row " + std::to_string(LineOf(i)) + " has "
                       + CountText(body_.Value(i, total)) + ", the columns add up to " + CountText(sum) + ".";
        }
        setAside(total, false);
    }
    // The numbers are consulted only when no column is labelled as a total, and with the same
    // minimum of three as for rows.
    if (totals.empty() && c >= 3) {
        for (const std::size_t total : {c - 1, std::size_t{0}}) {
            std::vector<double> sums(rows.size(), 0);
            for (std::size_t k = 0; k < rows.size(); ++k)
                for (std::size_t j = 0; j < c; ++j)
                    if (j != total)
                        sums[k] += body_.Value(rows[k], j);
            if (IsSumOfOthers(values(total), sums)) {
                totals.push_back(total);
                setAside(total, true);
                break;
            }
        }
    }
    // Rebuilt rather than taken from the list above, which still contains a total found by its
    // numbers.
    columns.clear();
    for (std::size_t j = 0; j < c; ++j)
        if (std::find(totals.begin(), totals.end(), j) == totals.end())
            columns.push_back(j);
    return {};
}

// A base row equal to the column sums is left out (single answers); one
// that differs gives the bases of multiple answers; one below its own
// counts is impossible, whatever the question.
std::string SpecialRows::ReadBaseRow(const std::vector<std::size_t>& rows, const std::vector<std::size_t>& columns)
{
    if (!baseRow_)
        return {};
    const std::size_t base = *baseRow_;
    // No category can have more answers than its base, even when several answers are allowed. One
    // unit is allowed for rounding: with whole counts and a base of 50, a count of 51 passes and
    // 52 is refused.
    for (std::size_t i : rows)
        for (std::size_t j : columns)
            if (body_.Value(i, j) > body_.Value(base, j) + unit_)
                return "Row " + std::to_string(LineOf(base)) + ", column " + std::to_string(body_.Place(j)) + ": base "
                       + Quoted(body_.Text(base, j)) + " is below the count " + CountText(body_.Value(i, j))
                       + " in row " + std::to_string(LineOf(i)) + ".";
    const double tolerance = Tolerance(rows.size());
    // One column that differs is enough for the whole row. Counts of 60 and 70 over a base of 100
    // add up to 130, far beyond the tolerance of 1.5, so the answers are taken as multiple.
    for (std::size_t j : columns) {
        double sum = 0;
        for (std::size_t i : rows)
            sum += body_.Value(i, j);
        basesDiffer_ = basesDiffer_ || !(std::fabs(body_.Value(base, j) - sum) <= tolerance);
    }
    return {};
}

// An effective base divides a variance: every column with a base needs one
// above 0.
std::string SpecialRows::CheckEffectiveBases(const std::vector<std::size_t>& rows,
                                             const std::vector<std::size_t>& columns) const
{
    if (!effectiveBaseRow_)
        return {};
    const std::size_t row = *effectiveBaseRow_;
    for (std::size_t j : columns) {
        double base = 0;
        // Uses the same base as the finished table will: the base row where it differs, otherwise
        // the column sum. That is why ReadBaseRow must have run before.
        if (basesDiffer_)
            base = body_.Value(*baseRow_, j);
        else
            for (std::size_t i : rows)
                base += body_.Value(i, j);
        // A column whose base is 0 may have an empty or zero effective base.
        if (base > 0 && !(body_.Value(row, j) > 0))
            return "Row " + std::to_string(LineOf(row)) + ", column " + std::to_string(body_.Place(j))
                   + ": effective base " + Quoted(body_.Text(row, j)) + " must be above 0.";
    }
    return {};
}

// The order is fixed by what each step needs: bases are taken off first so that totals can be
// found at the ends of what is left; total rows go before total columns, so that columns are added
// up over categories only; the base row is compared last, with the rows and columns that remain.
// The first fault ends it and leaves `sorted` unfilled.
std::string SpecialRows::Sort(Sorted& sorted)
{
    if (std::string fault = SetAsideBaseRows(); !fault.empty())
        return fault;
    std::vector<std::size_t> totals;
    if (top_ < bottom_ && Match(body_.Label(top_)) == Word::Total)
        totals.push_back(top_);
    // Needs at least two rows between the bases, so that a single total row is not entered as both
    // first and last.
    if (bottom_ > top_ + 1 && Match(body_.Label(bottom_ - 1)) == Word::Total)
        totals.push_back(bottom_ - 1);
    if (std::string fault = CheckNothingInside(totals); !fault.empty())
        return fault;
    std::vector<std::size_t> rows;
    for (std::size_t i = top_; i < bottom_; ++i)
        if (std::find(totals.begin(), totals.end(), i) == totals.end())
            rows.push_back(i);
    for (std::size_t total : totals)
        if (std::string fault = CheckTotalRow(total, rows); !fault.empty())
            return fault;
    // A labelled total has already been found and checked otherwise, and a second one is not
    // searched for by numbers.
    if (totals.empty())
        FindUnlabelledTotalRow(rows);
    std::vector<std::size_t> columns;
    if (std::string fault = FindTotalColumns(rows, columns); !fault.empty())
        return fault;
    if (std::string fault = ReadBaseRow(rows, columns); !fault.empty())
        return fault;
    if (std::string fault = CheckEffectiveBases(rows, columns); !fault.empty())
        return fault;

    // Rows top to bottom, then columns left to right; a set-aside row's
    // cells in the table's columns are known only now.
    std::sort(rowsAside_.begin(), rowsAside_.end(),
              [](const auto& x, const auto& y) { return x.first.place < y.first.place; });
    for (auto& [s, row] : rowsAside_) {
        // These rows are not left out but used, so they go into their own fields below instead of
        // the list. An effective base row that does not exist compares unequal to each row.
        if ((basesDiffer_ && row == *baseRow_) || row == effectiveBaseRow_)
            continue;
        for (std::size_t j : columns)
            s.values.push_back(body_.Value(row, j));
        sorted.setAside.push_back(std::move(s));
    }
    std::sort(columnsAside_.begin(), columnsAside_.end(),
              [](const SetAside& x, const SetAside& y) { return x.place < y.place; });
    for (SetAside& s : columnsAside_)
        sorted.setAside.push_back(std::move(s));
    sorted.rows = std::move(rows);
    sorted.columns = std::move(columns);
    // Passed on only when it differs, so a filled base row in Sorted means multiple answers; one
    // equal to the sums is in the list of what was set aside.
    if (basesDiffer_)
        sorted.baseRow = baseRow_;
    sorted.effectiveBaseRow = effectiveBaseRow_;
    return {};
}

// ---- The remarks ----

std::string LeftOutSentence(const std::vector<SetAside>& setAside)
{
    std::vector<std::string> items;
    for (const SetAside& s : setAside) {
        const bool row = s.kind != SetAside::Kind::TotalColumn;
        std::string item;
        switch (s.kind) {
        case SetAside::Kind::TotalRow: item = "total row"; break;
        case SetAside::Kind::TotalColumn: item = "total column"; break;
        case SetAside::Kind::BaseRow: item = "base row"; break;
        case SetAside::Kind::UnweightedBaseRow: item = "unweighted base row"; break;
        case SetAside::Kind::EffectiveBaseRow: break;  // never set aside: it gives the effective bases
        }
        // Without a label the place identifies the row or column, as in "total column (column 5)".
        if (s.label.empty())
            item += (row ? " (line " : " (column ") + std::to_string(s.place) + ")";
        else
            item += " \"" + s.label + "\"" + (s.byNumbers ? " (the sum of the others)" : "");
        // A base row reaches this list only when ReadBaseRow found it equal to the sums; one that
        // differs was held back by Sort.
        if (s.kind == SetAside::Kind::BaseRow)
            item += " (equal to the column sums)";
        items.push_back(std::move(item));
    }
    return items.empty() ? std::string() : "Left out: " + Join(items, ", ") + ".";
}

std::string Remarks(const Body& body, const Headings& headings, const Table& table)
{
    std::vector<std::string> sentences;
    // Only when no cell has another kind of decimals. "1.198" among whole counts is suspicious,
    // while beside "12.5" it is probably a decimal.
    if (body.thousandsPoints > 0 && !body.otherPoints) {
        const std::size_t more = body.thousandsPoints - 1;
        sentences.push_back("\"" + body.firstThousandsPoint + "\""
                            + (more > 0 ? " (and " + std::to_string(more) + " more)" : std::string())
                            + " read as decimals among whole counts: if the point separates thousands, remove it.");
    }
    // This sentence and the next may be empty; Join then skips them.
    sentences.push_back(headings.remark);
    sentences.push_back(LeftOutSentence(table.setAside));
    if (table.MultipleAnswers())
        sentences.push_back("Bases from row \"" + table.basesLabel
                            + "\" differ from the column sums (multiple answers, or not every answer pasted): column % "
                              "and pair tests use them; no chi-square, V, expected counts or residuals.");
    if (!body.firstGrouped.empty())
        sentences.push_back("Commas read as thousands separators (\"" + body.firstGrouped
                            + "\" = " + PlainNumber(body.firstGroupedValue) + ").");
    // Counts the dashes in all count cells, those in rows and columns left out included.
    if (body.dashes > 0)
        sentences.push_back("\"" + body.firstDash + "\" read as 0 (" + std::to_string(body.dashes)
                            + (body.dashes == 1 ? " cell)." : " cells)."));
    return Join(sentences, " ");
}

// ---- Steps 11 and 12: the table ----

Table FormTable(const std::vector<Line>& lines, const Headings& headings, const Body& body, Sorted sorted)
{
    Table table;
    table.rows = sorted.rows.size();
    table.columns = sorted.columns.size();
    table.headerRow = headings.header;
    table.labelColumn = headings.labels;
    table.decimals = body.decimals;
    table.counts.reserve(table.rows * table.columns);
    for (std::size_t i : sorted.rows) {
        for (std::size_t j : sorted.columns) {
            const double value = body.Value(i, j);
            // Worked out again from the cells that are kept instead of taken from the body, so
            // that fractions in a row left out, such as an effective base, do not make whole
            // counts look weighted.
            table.whole = table.whole && value == std::trunc(value);
            table.counts.push_back(value);
        }
        table.rowLabels.emplace_back(body.Label(i));
        table.rowLines.push_back(body.lines[i]->number);
    }
    for (std::size_t j : sorted.columns) {
        // Place counts from 1 in the pasted line, so 1 less is the index of the heading above the
        // count column, with the label column allowed for.
        table.columnLabels.emplace_back(headings.header ? lines[0].cells[body.Place(j) - 1] : std::string_view());
        table.columnPlaces.push_back(body.Place(j));
    }
    // Without both a header row and a label column the first cell is a heading, a label or a
    // count, and not a corner.
    if (headings.header && headings.labels)
        table.corner = std::string(lines[0].cells[0]);
    if (sorted.baseRow) {
        // Taken over the same columns in the same order as the counts, so that each base belongs
        // to the column at its index.
        for (std::size_t j : sorted.columns) {
            const double base = body.Value(*sorted.baseRow, j);
            table.whole = table.whole && base == std::trunc(base);
            table.bases.push_back(base);
        }
        table.basesLabel = std::string(body.Label(*sorted.baseRow));
    }
    if (sorted.effectiveBaseRow) {
        for (std::size_t j : sorted.columns)
            table.effectiveBases.push_back(body.Value(*sorted.effectiveBaseRow, j));
        table.effectiveBasesLine = body.lines[*sorted.effectiveBaseRow]->number;
    }
    table.setAside = std::move(sorted.setAside);
    return table;
}

}  // namespace

// Empty or blank text gives neither a note nor a table. Otherwise the result has a note and no
// table, or a table with its remarks. The note of each step is tested before the next one runs,
// because the later steps rely on what the earlier ones have checked.
ReadResult ReadTable(std::string_view text)
{
    ReadResult result;
    std::vector<Line> lines = CutCells(text);
    if (lines.empty())
        return result;
    // Must come before the check for ragged rows, which would refuse a header that lacks only its
    // corner.
    PutBackCorner(lines);
    result.note = RaggedNote(lines);
    if (!result.note.empty())
        return result;
    const Headings headings = FindHeadings(lines);

    Body body;
    body.skip = headings.labels ? 1 : 0;
    body.columns = lines[0].cells.size() - body.skip;
    // From here on the lines must stay as they are, since the body points into them.
    for (std::size_t l = headings.header ? 1 : 0; l < lines.size(); ++l)
        body.lines.push_back(&lines[l]);
    const char* size = "The table needs at least 2 rows and 2 columns of counts.";
    // Tested once before the counts are read and again after sorting: a table of two rows of which
    // one is a labelled total passes here but has only one category left.
    if (body.lines.size() < 2 || body.columns < 2) {
        result.note = size;
        return result;
    }
    result.note = ReadCounts(body);
    if (!result.note.empty())
        return result;

    std::vector<std::string_view> columnLabels;
    for (std::size_t j = 0; j < body.columns; ++j)
        columnLabels.push_back(headings.header ? lines[0].cells[body.Place(j) - 1] : std::string_view());
    SpecialRows special(body, std::move(columnLabels));
    Sorted sorted;
    result.note = special.Sort(sorted);
    if (!result.note.empty())
        return result;

    if (sorted.rows.size() < 2 || sorted.columns.size() < 2) {
        result.note = size;
        return result;
    }
    if (sorted.columns.size() > kMaxColumns) {
        result.note = "The table has " + std::to_string(sorted.columns.size())
                      + " columns of counts; at most 26 (A to Z) can be lettered.";
        return result;
    }
    // Moves out of `sorted`, so its sizes are tested before this. The remarks come after, as they
    // read the finished table.
    Table table = FormTable(lines, headings, body, std::move(sorted));
    result.remarks = Remarks(body, headings, table);
    result.table = std::move(table);
    return result;
}

// Gives the cells of all lines in one flat list, line after line, with blank lines dropped and
// empty cells kept. Text without a tab gives no cells, although CutCells could cut it at blanks.
// The views point into the given text, so they remain valid after the lines are gone, for as long
// as the text does.
std::vector<std::string_view> TabSeparatedCells(std::string_view text)
{
    std::vector<std::string_view> cells;
    if (text.find('\t') == std::string_view::npos)
        return cells;
    for (const Line& line : CutCells(text))
        cells.insert(cells.end(), line.cells.begin(), line.cells.end());
    return cells;
}

// Never cut inside a UTF-8 character (a continuation byte belongs to the
// character before it).
std::string Quoted(std::string_view text)
{
    constexpr std::size_t kQuotedCharacters = 20;
    const std::string_view t = numeric::Trim(text);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Continuation bytes are passed over, so the limit counts characters and not bytes: twenty
        // two-byte letters take 40 bytes and are still quoted whole.
        if ((static_cast<unsigned char>(t[i]) & 0xC0) == 0x80)
            continue;
        // Reached at the first byte of the 21st character, so the cut falls exactly between two
        // characters, and a text of just 20 gets no dots.
        if (characters == kQuotedCharacters)
            return "\"" + std::string(t.substr(0, i)) + "...\"";
        ++characters;
    }
    return "\"" + std::string(t) + "\"";
}

std::string PlainNumber(double value)
{
    // Infinity and not-a-number print without an exponent, which the steps below look for.
    if (!std::isfinite(value))
        return numeric::FormatGeneral(value);
    // Also catches minus zero, which would otherwise run through the digits below.
    if (value == 0)
        return "0";
    // 15 significant digits and the exponent, then the point put in place.
    char buffer[64];
    // One digit before the point and 14 after make the 15. For example, 1234567.5 prints as
    // 1.23456750000000e+06.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const std::string_view s(buffer);
    const std::size_t e = s.find('e');
    std::string digits(1, s[0]);
    // Leaves out the point at index 1, so that the digits stand in one run: 123456750000000 in the
    // example, with exponent 6.
    digits += s.substr(2, e - 2);
    const int exponent = std::stoi(std::string(s.substr(e + 1)));
    // Zeros at the end carry no value here, but the first digit is kept in any case. The example
    // is left with 12345675.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string text;
    if (exponent < 0) {
        // For 0.05 the digits are 5 and the exponent is -2, so one zero goes between the point and
        // the 5.
        text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        // The number of digits before the point is the exponent plus 1. For 1200 that is 4, and
        // the digits 12 are filled up with two zeros; for 1234567.5 it is 7, and the point goes
        // before the last 5.
        if (digits.size() <= whole)
            text = digits + std::string(whole - digits.size(), '0');
        else
            text = digits.substr(0, whole) + "." + digits.substr(whole);
    }
    // The digits were made from the absolute value, so the sign is put back here.
    return (value < 0 ? "-" : "") + text;
}

}  // namespace crosstab
