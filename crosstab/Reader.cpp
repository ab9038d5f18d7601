// Reading a pasted table: cells, the optional header row and label column,
// and the counts, with a note for the first thing that cannot be read.
#include "crosstab/Crosstab.h"

#include "numeric/Numeric.h"

#include <cmath>
#include <string>
#include <utility>

namespace crosstab {
namespace {

// Counts above this are refused: beyond it a double no longer holds every
// whole number, so totals would drift.
constexpr double kLargestCount = 1e15;
// Quoted cell texts are cut to this many characters in notes.
constexpr std::size_t kQuotedCharacters = 20;

struct Line {
    std::size_t number = 0;  // from 1, blank lines counted
    std::vector<std::string_view> cells;  // trimmed
};

bool IsBlank(unsigned char c)
{
    return c <= 32;
}

bool AllEmpty(const std::vector<std::string_view>& cells)
{
    for (std::string_view cell : cells)
        if (!cell.empty())
            return false;
    return true;
}

// Tab-separated text keeps its empty cells (a pivot table's empty places);
// text without a tab is cut at runs of blanks, as a table typed by hand is.
std::vector<Line> CutCells(std::string_view text)
{
    const bool tabs = text.find('\t') != std::string_view::npos;
    std::vector<Line> lines;
    std::size_t number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        Line cut{number, {}};
        if (tabs) {
            std::size_t from = 0;
            while (true) {
                const std::size_t tab = line.find('\t', from);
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
                if (i > from)
                    cut.cells.push_back(line.substr(from, i - from));
            }
        }
        if (!AllEmpty(cut.cells))
            lines.push_back(std::move(cut));
    }
    return lines;
}

bool IsText(std::string_view cell)
{
    return !cell.empty() && !numeric::IsNumericText(cell);
}

// The first characters of a cell for a note; never cut inside a UTF-8
// character (a continuation byte belongs to the character before it).
std::string Quoted(std::string_view cell)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        if ((static_cast<unsigned char>(cell[i]) & 0xC0) == 0x80)
            continue;
        if (characters == kQuotedCharacters)
            return "\"" + std::string(cell.substr(0, i)) + "...\"";
        ++characters;
    }
    return "\"" + std::string(cell) + "\"";
}

std::string CellNote(const Line& line, std::size_t cell, const char* what)
{
    return "Row " + std::to_string(line.number) + ", column " + std::to_string(cell + 1) + ": "
           + Quoted(line.cells[cell]) + what;
}

}  // namespace

ReadResult ReadTable(std::string_view text)
{
    ReadResult result;
    std::vector<Line> lines = CutCells(text);
    if (lines.empty())
        return result;

    // A header pasted without its empty top-left cell, as a blank-separated
    // table must be: one cell short, with text in it.
    if (lines.size() >= 2) {
        const std::size_t k = lines[1].cells.size();
        bool same = true;
        for (std::size_t l = 2; l < lines.size() && same; ++l)
            same = lines[l].cells.size() == k;
        if (same && lines[0].cells.size() + 1 == k) {
            bool text0 = false;
            for (std::string_view cell : lines[0].cells)
                text0 = text0 || IsText(cell);
            if (text0)
                lines[0].cells.insert(lines[0].cells.begin(), std::string_view());
        }
    }

    const std::size_t width = lines[0].cells.size();
    for (const Line& line : lines) {
        if (line.cells.size() != width) {
            const std::size_t k = line.cells.size();
            result.note = "Row " + std::to_string(line.number) + " has " + std::to_string(k)
                          + (k == 1 ? " cell" : " cells") + "; row " + std::to_string(lines[0].number) + " has "
                          + std::to_string(width) + ".";
            return result;
        }
    }

    bool header = false;
    for (std::size_t j = 1; j < width; ++j)
        header = header || IsText(lines[0].cells[j]);
    const std::size_t firstBody = header ? 1 : 0;

    bool anyText = false;
    bool allEmpty = true;
    for (std::size_t l = firstBody; l < lines.size(); ++l) {
        anyText = anyText || IsText(lines[l].cells[0]);
        allEmpty = allEmpty && lines[l].cells[0].empty();
    }
    const bool labelColumn = anyText || allEmpty;
    const std::size_t skip = labelColumn ? 1 : 0;

    const std::size_t r = lines.size() - firstBody;
    const std::size_t c = width - skip;
    if (r < 2 || c < 2) {
        result.note = "The table needs at least 2 rows and 2 columns of counts.";
        return result;
    }
    if (c > kMaxColumns) {
        result.note = "The table has " + std::to_string(c) + " columns of counts; at most 26 (A to Z) can be lettered.";
        return result;
    }

    Table table;
    table.rows = r;
    table.columns = c;
    table.counts.reserve(r * c);
    for (std::size_t l = firstBody; l < lines.size(); ++l) {
        const Line& line = lines[l];
        for (std::size_t j = skip; j < width; ++j) {
            const std::string_view cell = line.cells[j];
            double value = 0;
            if (!cell.empty()) {
                if (!numeric::IsNumericText(cell)) {
                    const bool percentage
                        = cell.back() == '%' && numeric::IsNumericText(numeric::Trim(cell.substr(0, cell.size() - 1)));
                    result.note
                        = CellNote(line, j, percentage ? " is a percentage; paste counts." : " is not a number.");
                    return result;
                }
                value = numeric::PrefixToDouble(cell);
                if (value < 0) {
                    result.note = CellNote(line, j, " is negative; counts cannot be below 0.");
                    return result;
                }
                if (!(value <= kLargestCount)) {
                    result.note = CellNote(line, j, " is too large.");
                    return result;
                }
                if (value == 0)
                    value = 0;  // "-0" is a plain 0
            }
            table.whole = table.whole && value == std::trunc(value);
            table.counts.push_back(value);
        }
    }

    table.rowLabels.reserve(r);
    for (std::size_t l = firstBody; l < lines.size(); ++l)
        table.rowLabels.emplace_back(labelColumn ? lines[l].cells[0] : std::string_view());
    table.columnLabels.reserve(c);
    for (std::size_t j = skip; j < width; ++j)
        table.columnLabels.emplace_back(header ? lines[0].cells[j] : std::string_view());
    if (header && labelColumn)
        table.corner = std::string(lines[0].cells[0]);
    result.table = std::move(table);
    return result;
}

}  // namespace crosstab
