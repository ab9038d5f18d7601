/*
 * Turns raw lines into validated ones, and validated ones into numbers. SplitLines cuts a text
 * into lines, ValidateDataList rewrites such a list by sending each line through ValidateLine, and
 * ReadDataEntries parses what IsValidDataLine lets through. IsValidatedLine restates
 * ValidateLine's rules as a test that rewrites nothing, so the two have to change together.
 */
#include "stats/DataList.h"

#include "numeric/Numeric.h"

namespace stats {

bool IsValidDataLine(std::string_view line, std::string_view marker)
{
    const std::string_view t = numeric::Trim(line);
    return !t.empty() && (marker.empty() || t.front() != marker.front());
}

std::vector<std::string> SplitTabbedLine(std::string_view text)
{
    std::vector<std::string> fields;
    if (text.find('\t') == std::string_view::npos)
        return fields;
    std::size_t start = 0;
    // With no further tab, tab becomes text.size() and start moves past it, which ends the loop.
    // In "a\t\tb" the stretches are 0-1, 2-2 and 3-4, and the empty middle one is dropped.
    while (start <= text.size()) {
        std::size_t tab = text.find('\t', start);
        if (tab == std::string_view::npos)
            tab = text.size();
        if (tab > start)
            fields.emplace_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    return fields;
}

namespace {

bool IsLoneSignOrPoint(std::string_view t)
{
    return t == "." || t == "-" || t == "+";
}

// Applies the validation rules to one line (already free of tabs, or not)
// and appends what remains of it to `out`.
void ValidateLine(std::string&& line, std::string_view marker, std::vector<std::string>& out, bool& marked)
{
    const std::string_view t = numeric::Trim(line);
    if (t.empty())
        return;
    // This test comes before the tab split, so a marked line holding tabs stays one line, and
    // before the number test, so a second run adds no second marker.
    if (!marker.empty() && t.front() == marker.front()) {
        out.push_back(std::move(line));
        return;
    }
    if (IsLoneSignOrPoint(t)) {
        out.push_back(std::move(line));
        return;
    }
    // The fields hold no tabs, so the recursion goes one level deep. With the marker "* ",
    // "1\tabc\t2" becomes "1", "* abc" and "2".
    if (t.find('\t') != std::string_view::npos) {
        // Each field is examined as a line of its own, in order.
        for (std::string& field : SplitTabbedLine(t))
            ValidateLine(std::move(field), marker, out, marked);
        return;
    }
    if (numeric::IsNumericText(t)) {
        // The line moves out with its blanks; t points into it and must not be read after this.
        out.push_back(std::move(line));
        return;
    }
    // The mark keeps every character of the trimmed text.
    std::string rewritten;
    rewritten.reserve(marker.size() + t.size());
    rewritten.append(marker);
    rewritten.append(t);
    out.push_back(std::move(rewritten));
    marked = true;
}

}  // namespace

bool IsValidatedLine(std::string_view line, std::string_view marker)
{
    const std::string_view t = numeric::Trim(line);
    if (t.empty())
        return false;
    if (!marker.empty() && t.front() == marker.front())
        return true;
    if (IsLoneSignOrPoint(t))
        return true;
    return t.find('\t') == std::string_view::npos && numeric::IsNumericText(t);
}

bool ValidateDataList(std::vector<std::string>& lines, std::string_view marker)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    bool marked = false;
    for (std::string& line : lines)
        ValidateLine(std::move(line), marker, out, marked);
    lines = std::move(out);
    return marked;
}

std::vector<DataEntry> ReadDataEntries(const std::vector<std::string>& lines, std::string_view marker)
{
    std::vector<DataEntry> entries;
    entries.reserve(lines.size());
    for (const std::string& line : lines) {
        if (!IsValidDataLine(line, marker))
            continue;
        const std::string_view t = numeric::Trim(line);
        entries.push_back({std::string(t), numeric::PrefixToDouble(t)});
    }
    return entries;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\n\nb\n" gives "a", "" and "b": an empty line inside counts, but after the last break
    // start equals text.size() and the loop ends.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace stats
