// The crosstab page on any pasted text and choices: no crash, no sanitizer
// report, no flag left raised for the caller. The page shows nothing (text
// without cells), a note alone, or a full table: a grid of r + 2 rows of
// c + 2 cells, chi-square, df, p and V, Yates exactly for 2 x 2 tables of
// used rows and columns, Fisher exactly for those of whole counts up to a
// million. Letters only in used rows and columns; an adjusted P never below
// its P; Holm's letters among those without correction, Bonferroni's among
// Holm's; the same text gives the same page.
#include "Check.h"

#include "crosstab/Crosstab.h"
#include "numeric/FloatingPoint.h"

#include <cfenv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool Empty(const crosstab::Page& page)
{
    return page.grid.empty() && page.chiSquare.empty() && page.df.empty() && page.p.empty() && page.yates.empty()
           && page.yatesP.empty() && page.fisherP.empty() && page.cramersV.empty() && page.warning.empty()
           && page.legend.empty() && page.copy.empty();
}

bool Same(const crosstab::Page& a, const crosstab::Page& b)
{
    return a.grid == b.grid && a.chiSquare == b.chiSquare && a.df == b.df && a.p == b.p && a.yates == b.yates
           && a.yatesP == b.yatesP && a.fisherP == b.fisherP && a.cramersV == b.cramersV && a.note == b.note
           && a.warning == b.warning && a.legend == b.legend && a.copy == b.copy;
}

bool Among(const std::string& letters, const std::string& of)
{
    return letters.find_first_not_of(of) == std::string::npos;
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
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::feclearexcept(FE_ALL_EXCEPT);
    const crosstab::Page page = crosstab::ComputePage(text, level, correction, view);
    FUZZ_CHECK(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID) == 0);
    FUZZ_CHECK(Same(page, crosstab::ComputePage(text, level, correction, view)));

    if (page.grid.empty()) {
        FUZZ_CHECK(Empty(page));
        // A note alone, or nothing at all for text without cells.
        const crosstab::ReadResult read = crosstab::ReadTable(text);
        FUZZ_CHECK(!page.note.empty() || (!read.table && read.note.empty()));
        return 0;
    }

    const crosstab::ReadResult read = crosstab::ReadTable(text);
    FUZZ_CHECK(read.table && read.note.empty());
    const crosstab::Table& table = *read.table;
    const std::size_t r = table.rows, c = table.columns;
    FUZZ_CHECK(r >= 2 && c >= 2 && c <= crosstab::kMaxColumns && table.counts.size() == r * c);
    FUZZ_CHECK(page.grid.size() == r + 2);
    for (const std::vector<std::string>& row : page.grid)
        FUZZ_CHECK(row.size() == c + 2);
    FUZZ_CHECK(!page.chiSquare.empty() && !page.df.empty() && !page.p.empty() && !page.cramersV.empty());
    FUZZ_CHECK(!page.copy.empty() && page.copy.back() == '\n');
    FUZZ_CHECK(page.legend.empty() == (view == crosstab::View::Counts));

    std::optional<crosstab::Analysis> none, bonferroni, holm;
    const numeric::ComputationFaults faults = numeric::RunChecked([&] {
        none = crosstab::Analyse(table, level, crosstab::Correction::None);
        bonferroni = crosstab::Analyse(table, level, crosstab::Correction::Bonferroni);
        holm = crosstab::Analyse(table, level, crosstab::Correction::Holm);
    });
    FUZZ_CHECK(!faults.Failed() && none && bonferroni && holm);

    const bool twoByTwo = Used(none->usedRows) == 2 && Used(none->usedColumns) == 2;
    FUZZ_CHECK(page.yates.empty() != twoByTwo && page.yatesP.empty() != twoByTwo);
    FUZZ_CHECK(page.fisherP.empty() != (twoByTwo && table.whole && none->total <= 1e6));

    for (const crosstab::Analysis* a : {&*none, &*bonferroni, &*holm}) {
        FUZZ_CHECK(a->letters.size() == r * c);
        for (const crosstab::PairTest& t : a->pairs)
            FUZZ_CHECK(t.adjusted >= t.p && t.adjusted <= 1 && t.p >= 0);
        for (std::size_t i = 0; i < r; ++i)
            for (std::size_t j = 0; j < c; ++j)
                if (!a->usedRows[i] || !a->usedColumns[j])
                    FUZZ_CHECK(a->letters[i * c + j].empty());
    }
    for (std::size_t cell = 0; cell < r * c; ++cell) {
        FUZZ_CHECK(Among(holm->letters[cell], none->letters[cell]));
        FUZZ_CHECK(Among(bonferroni->letters[cell], holm->letters[cell]));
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
