#include "stats/HtmlTable.h"

#include "numeric/Numeric.h"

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

void AppendCell(std::string& html, std::string_view field, bool header)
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
        // by the spreadsheet as given, not through its own locale.
        const std::string_view value = text.front() == '+' ? text.substr(1) : text;
        html += "<td align=\"right\" sdval=\"";
        html += value;
        html += "\" sdnum=\"1033;\" x:num=\"";
        html += value;
        html += "\">";
    } else {
        html += "<td>";
    }
    html += escaped;
    html += "</td>";
}

}  // namespace

std::string ReportAsHtmlTable(std::string_view report, bool headerRow)
{
    std::string html;
    html.reserve(report.size() * 2 + 160);
    html += "<html><head><meta charset=\"utf-8\"></head><body><table>\n";
    bool first = true;
    while (!report.empty()) {
        const std::size_t end = report.find('\n');
        std::string_view line = report.substr(0, end);
        report = end == std::string_view::npos ? std::string_view() : report.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        html += "<tr>";
        for (;;) {
            const std::size_t tab = line.find('\t');
            AppendCell(html, line.substr(0, tab), headerRow && first);
            if (tab == std::string_view::npos)
                break;
            line.remove_prefix(tab + 1);
        }
        html += "</tr>\n";
        first = false;
    }
    html += "</table></body></html>\n";
    return html;
}

}  // namespace stats
