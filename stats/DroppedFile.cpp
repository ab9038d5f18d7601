#include "stats/DroppedFile.h"

#include "numeric/Numeric.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace stats {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text with its byte-order mark dropped and every line break as "\n".
std::string Normalised(std::string_view text)
{
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        }
    }
    return out;
}

bool HasCsvName(std::string_view name)
{
    constexpr std::string_view ext = ".csv";
    if (name.size() < ext.size())
        return false;
    return std::equal(ext.begin(), ext.end(), name.end() - ext.size(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The first line that holds more than blanks, with quoted stretches blanked
// out so that separators inside quotes do not count.
std::string FirstLineOutsideQuotes(std::string_view text)
{
    std::string line;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == '\n' && !quoted) {
            if (line.find_first_not_of(' ') != std::string::npos)
                return line;
            line.clear();
            continue;
        }
        line += quoted ? ' ' : c;
    }
    return line;
}

char SeparatorOf(DroppedFileLayout layout)
{
    switch (layout) {
    case DroppedFileLayout::TabSeparated: return '\t';
    case DroppedFileLayout::CommaSeparated: return ',';
    case DroppedFileLayout::SemicolonSeparated: return ';';
    case DroppedFileLayout::Lines: break;
    }
    return '\n';
}

// Where a quoted field opening at `open` (a quote) closes: the position after
// its closing quote, or npos when `limit` comes first. Appends its value
// (doubled quotes as one, line breaks as blanks).
std::size_t ReadQuoted(std::string_view text, std::size_t open, std::size_t limit, std::string& value)
{
    for (std::size_t k = open + 1; k < limit; ++k) {
        if (text[k] == '"') {
            if (k + 1 < limit && text[k + 1] == '"') {
                value += '"';
                ++k;
                continue;
            }
            return k + 1;
        }
        value += text[k] == '\n' ? ' ' : text[k];
    }
    return std::string_view::npos;
}

// One field from `start` up to the separator or the end of the line (or of
// `limit`); quoted when it opens with a quote that closes before `limit`.
// Returns where the field ends, or npos when its quote does not close.
std::size_t ReadField(std::string_view text, std::size_t start, std::size_t limit, char separator, std::string& value)
{
    value.clear();
    std::size_t k = start;
    while (k < limit && text[k] == ' ')
        ++k;
    if (k < limit && text[k] == '"') {
        k = ReadQuoted(text, k, limit, value);
        if (k == std::string_view::npos)
            return k;
    } else {
        k = start;
    }
    // After a closing quote anything up to the separator is kept as it stands.
    const std::size_t from = k;
    while (k < limit && text[k] != separator && text[k] != '\n')
        ++k;
    value.append(text.substr(from, k - from));
    return k;
}

// Records may span lines inside quotes. False when the text ends inside a
// quoted field.
bool ReadFirstColumn(std::string_view text, char separator, std::vector<std::string>& values)
{
    std::string value;
    bool firstField = true;
    std::size_t i = 0;
    while (i < text.size()) {
        i = ReadField(text, i, text.size(), separator, value);
        if (i == std::string_view::npos)
            return false;
        if (firstField)
            values.push_back(value);
        firstField = i < text.size() && text[i] == '\n';
        if (i < text.size())
            ++i;
    }
    return true;
}

// Every line is one record; a quote that does not close on its line is an
// ordinary character.
void ReadFirstColumnByLines(std::string_view text, char separator, std::vector<std::string>& values)
{
    std::string value;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find('\n', i);
        if (end == std::string_view::npos)
            end = text.size();
        if (ReadField(text, i, end, separator, value) == std::string_view::npos) {
            const std::size_t stop = std::min(text.find(separator, i), end);
            value.assign(text.substr(i, stop - i));
        }
        values.push_back(value);
        i = end + 1;
    }
}

bool IsNumber(std::string_view value)
{
    return numeric::IsNumericText(numeric::Trim(value));
}

// A header names the column: not a number and not blank, above a number.
bool StartsWithHeader(const std::vector<std::string>& values)
{
    if (values.empty() || numeric::Trim(values.front()).empty() || IsNumber(values.front()))
        return false;
    const auto next = std::find_if(values.begin() + 1, values.end(),
                                   [](const std::string& v) { return !numeric::Trim(v).empty(); });
    return next != values.end() && IsNumber(*next);
}

}  // namespace

DroppedFileLayout LayoutOfDroppedFile(std::string_view fileName, std::string_view text)
{
    const std::string first = FirstLineOutsideQuotes(Normalised(text.substr(0, 1 << 16)));
    if (first.find('\t') != std::string::npos)
        return DroppedFileLayout::TabSeparated;
    if (!HasCsvName(fileName))
        return DroppedFileLayout::Lines;
    if (first.find(';') != std::string::npos)
        return DroppedFileLayout::SemicolonSeparated;
    return DroppedFileLayout::CommaSeparated;
}

std::string ValuesOfDroppedFile(std::string_view fileName, std::string_view text)
{
    const std::string normalised = Normalised(text);
    std::string_view body = normalised;
    while (!body.empty() && body.back() == '\n')
        body.remove_suffix(1);
    const DroppedFileLayout layout = LayoutOfDroppedFile(fileName, text);
    if (layout == DroppedFileLayout::Lines)
        return std::string(body);

    const char separator = SeparatorOf(layout);
    std::vector<std::string> values;
    if (!ReadFirstColumn(body, separator, values)) {
        values.clear();
        ReadFirstColumnByLines(body, separator, values);
    }
    const std::size_t first = StartsWithHeader(values) ? 1 : 0;
    std::string out;
    for (std::size_t v = first; v < values.size(); ++v) {
        if (v > first)
            out += '\n';
        out += values[v];
    }
    return out;
}

}  // namespace stats
