#include "stats/HtmlTable.h"

#include "numeric/Numeric.h"

#include <vector>

namespace stats {

std::string EscapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// Trimmed, with tabs and line breaks as blanks: one cell.
void AppendCellText(std::string& report, std::string_view text)
{
    for (const char c : numeric::Trim(text))
        report += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
}

}  // namespace

std::string PageReport(std::string_view title, const std::vector<LabelledText>& rows)
{
    std::string report;
    AppendCellText(report, title);
    report += '\n';
    for (const LabelledText& row : rows) {
        if (numeric::Trim(row.text).empty())
            continue;
        if (!numeric::Trim(row.label).empty()) {
            AppendCellText(report, row.label);
            report += '\t';
        }
        AppendCellText(report, row.text);
        report += '\n';
    }
    return report;
}

namespace {

// A double holds no more; a longer typed value keeps the spreadsheet's
// general format.
constexpr std::size_t kMostDecimals = 15;

// The decimals a numeric text shows: the digits after its point.
std::size_t DecimalsOf(std::string_view number)
{
    const std::size_t point = number.find('.');
    return point == std::string_view::npos ? 0 : number.size() - point - 1;
}

// The number format that shows exactly these decimals ("0", "0.00", ...).
std::string FormatCode(std::size_t decimals)
{
    return decimals == 0 ? std::string("0") : "0." + std::string(decimals, '0');
}

void AppendCell(std::string& html, std::string_view field, bool header, std::vector<bool>& decimalsUsed)
{
    const std::string_view text = numeric::Trim(field);
    const std::string escaped = EscapeHtml(text);
    if (header) {
        html += "<th>";
        html += escaped;
        html += "</th>";
        return;
    }
    if (numeric::IsNumericText(text)) {
        // The value in the C locale's notation, without a plus sign: read
        // by the spreadsheet as given, not through its own locale. Its
        // format shows the decimals the text shows: LibreOffice reads it
        // from sdnum (written in en-US, turned into the user's language),
        // Excel from the class's mso-number-format.
        const std::string_view value = text.front() == '+' ? text.substr(1) : text;
        const std::size_t decimals = DecimalsOf(value);
        if (decimals > kMostDecimals) {
            html += "<td align=\"right\" sdval=\"";
            html += value;
            html += "\" sdnum=\"1033;\" x:num=\"";
        } else {
            if (decimals >= decimalsUsed.size())
                decimalsUsed.resize(decimals + 1);
            decimalsUsed[decimals] = true;
            html += "<td class=\"d";
            html += std::to_string(decimals);
            html += "\" align=\"right\" sdval=\"";
            html += value;
            html += "\" sdnum=\"1033;0;";
            html += FormatCode(decimals);
            html += "\" x:num=\"";
        }
        html += value;
        html += "\">";
    } else {
        html += "<td>";
    }
    html += escaped;
    html += "</td>";
}

// Excel's own way of giving a cell's format: a class per format, its code
// with the point escaped as Excel writes it.
std::string StyleSheet(const std::vector<bool>& decimalsUsed)
{
    std::string css;
    for (std::size_t d = 0; d < decimalsUsed.size(); ++d) {
        if (!decimalsUsed[d])
            continue;
        std::string code = FormatCode(d);
        if (d > 0)
            code.insert(1, 1, '\\');
        css += "td.d" + std::to_string(d) + " {mso-number-format:\"" + code + "\";}\n";
    }
    return css.empty() ? css : "<style>\n" + css + "</style>";
}

}  // namespace

std::string ReportAsHtmlTable(std::string_view report, bool headerRow)
{
    std::string rows;
    rows.reserve(report.size() * 3 + 64);
    std::vector<bool> decimalsUsed;
    bool first = true;
    while (!report.empty()) {
        const std::size_t end = report.find('\n');
        std::string_view line = report.substr(0, end);
        report = end == std::string_view::npos ? std::string_view() : report.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        rows += "<tr>";
        for (;;) {
            const std::size_t tab = line.find('\t');
            AppendCell(rows, line.substr(0, tab), headerRow && first, decimalsUsed);
            if (tab == std::string_view::npos)
                break;
            line.remove_prefix(tab + 1);
        }
        rows += "</tr>\n";
        first = false;
    }
    std::string html = "<html><head><meta charset=\"utf-8\">";
    html += StyleSheet(decimalsUsed);
    html += "</head><body><table>\n";
    html += rows;
    html += "</table></body></html>\n";
    return html;
}

}  // namespace stats
