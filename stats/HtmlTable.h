// The clipboard reports as an HTML table, offered beside their plain text so
// that a spreadsheet pastes cells rather than one column of lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stats {

// One table row per line of the tab-separated report, one cell per field;
// with headerRow the first line's cells are header cells. Cells are
// trimmed of blanks and HTML-escaped; a cell whose text is a number also
// carries its value (sdval, x:num) so that spreadsheets read it as a
// number whatever their locale, and a number format with the decimals the
// text shows (sdnum; mso-number-format through the cell's class d0, d1, ...
// in the document's style sheet). A final line feed ends the last row, it
// does not start an empty one. The result is a small UTF-8 HTML document.
std::string ReportAsHtmlTable(std::string_view report, bool headerRow);

// One line of a page's copied results: a field's caption and its text, or
// a text without a caption (a choice named by its own button, a note).
struct LabelledText {
    std::string label;
    std::string text;
};

// A page's inputs and results as a tab-separated report, for
// ReportAsHtmlTable with a header row: the page's title on the first line,
// then "label<TAB>text" per row (the text alone where there is no label).
// Rows whose text is empty or blank are left out; labels and texts are
// trimmed, and a tab or line break inside one becomes a blank, so each stays
// one cell.
std::string PageReport(std::string_view title, const std::vector<LabelledText>& rows);

// "&", "<", ">" and '"' as character references.
std::string EscapeHtml(std::string_view text);

}  // namespace stats
