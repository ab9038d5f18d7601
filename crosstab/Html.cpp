// The HTML flavour of a spreadsheet's copy: the sheets write each cell as
// it is shown ("1.198" in a German sheet, "1,198" in an English one) but
// carry its plain value beside it, which reads the same in every locale.
#include "crosstab/Crosstab.h"

#include "numeric/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace crosstab {
namespace {

// HTML allows no more; anything beyond is a broken document.
constexpr long kLargestColspan = 1000;
constexpr long kLargestRowspan = 65534;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix)
{
    if (text.size() - at < prefix.size())
        return false;
    for (std::size_t k = 0; k < prefix.size(); ++k)
        if (Lower(text[at + k]) != prefix[k])
            return false;
    return true;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The entities a sheet writes; any other stays as written.
std::string Decoded(std::string_view text)
{
    static const std::pair<std::string_view, std::string_view> kNamed[]
        = {{"amp;", "&"}, {"lt;", "<"}, {"gt;", ">"}, {"quot;", "\""}, {"apos;", "'"}, {"nbsp;", "\xC2\xA0"}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        bool done = false;
        for (const auto& [name, value] : kNamed)
            if (text.compare(i + 1, name.size(), name) == 0) {
                out += value;
                i += name.size();
                done = true;
                break;
            }
        if (done)
            continue;
        if (i + 2 < text.size() && text[i + 1] == '#') {
            const bool hex = text[i + 2] == 'x' || text[i + 2] == 'X';
            std::size_t k = i + (hex ? 3 : 2);
            std::uint32_t code = 0;
            std::size_t digits = 0;
            for (; k < text.size() && digits < 8; ++k, ++digits) {
                const char c = Lower(text[k]);
                const int d = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
                if (d < 0)
                    break;
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
            }
            if (digits > 0 && k < text.size() && text[k] == ';') {
                AppendUtf8(out, code);
                i = k;
                continue;
            }
        }
        out += '&';
    }
    return out;
}

// Every run of blanks, tabs, line breaks and no-break spaces as one blank,
// trimmed.
std::string Collapsed(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool nbsp = text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0';
        if (IsSpace(text[i]) || nbsp) {
            i += nbsp ? 1 : 0;
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += text[i];
    }
    return out;
}

// A plain decimal number, as the sheets write their values ("1198",
// "0.62962962962963", "1.5E-07").
std::optional<double> NumberValue(std::string_view text)
{
    text = numeric::Trim(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    std::size_t digits = 0;
    for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i)
        digits += text[i] != '.' ? 1u : 0u;
    if (digits == 0 || std::count(text.begin(), text.end(), '.') > 1)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '-' || text[k] == '+'))
            ++k;
        const std::size_t from = k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9')
            ++k;
        if (k == from)
            return std::nullopt;
        i = k;
    }
    if (i != text.size())
        return std::nullopt;
    const double value = numeric::PrefixToDouble(text);
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// ---- Google Sheets' data-sheets-value: a JSON object, a number when its
// key "1" is 3, the value at key "3" ----

class Json {
public:
    explicit Json(std::string_view text) : t_(text) {}

    std::optional<double> SheetsNumber()
    {
        Space();
        if (!Take('{'))
            return std::nullopt;
        std::optional<double> type, value;
        Space();
        if (Take('}'))
            return std::nullopt;
        while (true) {
            Space();
            std::string key;
            if (!String(&key))
                return std::nullopt;
            Space();
            if (!Take(':'))
                return std::nullopt;
            Space();
            std::optional<double> number;
            if (!Value(&number))
                return std::nullopt;
            if (key == "1")
                type = number;
            else if (key == "3")
                value = number;
            Space();
            if (Take('}'))
                break;
            if (!Take(','))
                return std::nullopt;
        }
        return type && *type == 3 ? value : std::nullopt;
    }

private:
    void Space()
    {
        while (at_ < t_.size() && IsSpace(t_[at_]))
            ++at_;
    }
    bool Take(char c)
    {
        if (at_ < t_.size() && t_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool String(std::string* out)
    {
        if (!Take('"'))
            return false;
        while (at_ < t_.size() && t_[at_] != '"') {
            if (t_[at_] == '\\')
                ++at_;
            if (at_ < t_.size() && out)
                *out += t_[at_];
            ++at_;
        }
        return Take('"');
    }
    // Any value, skipped; a number's value kept. Nesting is bounded by the
    // text's length, walked without recursion.
    bool Value(std::optional<double>* number)
    {
        if (at_ < t_.size() && t_[at_] == '"')
            return String(nullptr);
        if (at_ < t_.size() && (t_[at_] == '{' || t_[at_] == '[')) {
            std::size_t depth = 0;
            while (at_ < t_.size()) {
                const char c = t_[at_];
                if (c == '"') {
                    if (!String(nullptr))
                        return false;
                    continue;
                }
                ++at_;
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return true;
            }
            return false;
        }
        const std::size_t from = at_;
        while (at_ < t_.size() && t_[at_] != ',' && t_[at_] != '}' && !IsSpace(t_[at_]))
            ++at_;
        if (at_ == from)
            return false;
        *number = NumberValue(t_.substr(from, at_ - from));
        return true;
    }

    std::string_view t_;
    std::size_t at_ = 0;
};

// ---- The table ----

struct Attribute {
    std::string name;  // lower case
    std::optional<std::string> value;  // decoded; none without "="
};

struct Tag {
    std::string name;  // lower case, "/" first for an end tag
    std::vector<Attribute> attributes;
    std::size_t end = 0;  // just after its ">"
};

// The tag at text[at] == '<'.
Tag ReadTag(std::string_view text, std::size_t at)
{
    Tag tag;
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        tag.name += '/';
        ++i;
    }
    while (i < text.size() && !IsSpace(text[i]) && text[i] != '>' && text[i] != '/')
        tag.name += Lower(text[i++]);
    while (i < text.size() && text[i] != '>') {
        if (IsSpace(text[i]) || text[i] == '/') {
            ++i;
            continue;
        }
        Attribute attribute;
        while (i < text.size() && !IsSpace(text[i]) && text[i] != '>' && text[i] != '=' && text[i] != '/')
            attribute.name += Lower(text[i++]);
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i < text.size() && text[i] == '=') {
            ++i;
            while (i < text.size() && IsSpace(text[i]))
                ++i;
            std::size_t from = i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i];
                from = ++i;
                while (i < text.size() && text[i] != quote)
                    ++i;
                attribute.value = Decoded(text.substr(from, i - from));
                if (i < text.size())
                    ++i;
            } else {
                while (i < text.size() && !IsSpace(text[i]) && text[i] != '>')
                    ++i;
                attribute.value = Decoded(text.substr(from, i - from));
            }
        }
        if (attribute.name.empty() && i < text.size() && text[i] != '>')
            ++i;  // a stray character
        tag.attributes.push_back(std::move(attribute));
    }
    tag.end = std::min(i + 1, text.size());
    return tag;
}

const std::optional<std::string>* Find(const Tag& tag, std::string_view name)
{
    for (const Attribute& a : tag.attributes)
        if (a.name == name)
            return &a.value;
    return nullptr;
}

long Span(const Tag& tag, std::string_view name, long largest)
{
    const std::optional<std::string>* value = Find(tag, name);
    if (!value || !*value)
        return 1;
    long n = 0;
    for (char c : numeric::Trim(**value)) {
        if (c < '0' || c > '9')
            break;
        n = std::min(largest, n * 10 + (c - '0'));
    }
    return std::clamp(n, 1L, largest);
}

// The plain value a cell carries, if any.
std::optional<double> CellValue(const Tag& tag)
{
    if (const auto* v = Find(tag, "sdval"); v && *v)
        if (std::optional<double> value = NumberValue(**v))
            return value;
    if (const auto* v = Find(tag, "x:num"); v && *v)
        if (std::optional<double> value = NumberValue(**v))
            return value;
    if (const auto* v = Find(tag, "data-sheets-value"); v && *v)
        return Json(**v).SheetsNumber();
    return std::nullopt;
}

class TableWriter {
public:
    void StartLine()
    {
        EndLine();
        inLine_ = true;
        place_ = 0;
    }
    void StartCell(const Tag& tag)
    {
        EndCell();
        if (!inLine_)
            StartLine();
        cell_ = tag;
        shown_.clear();
        inCell_ = true;
    }
    void Text(std::string_view text)
    {
        if (inCell_)
            shown_ += text;
    }
    void EndCell()
    {
        if (!inCell_)
            return;
        inCell_ = false;
        const std::string shown = Collapsed(Decoded(shown_));
        const std::optional<double> value = CellValue(cell_);
        valued_ = valued_ || value.has_value();
        const bool percentage = !shown.empty() && shown.back() == '%';
        SkipSpanned();
        const long columns = Span(cell_, "colspan", kLargestColspan);
        const long rows = Span(cell_, "rowspan", kLargestRowspan);
        for (long k = 0; k < columns; ++k) {
            Put(k == 0 ? (value && !percentage ? PlainNumber(*value) : shown) : std::string());
            if (rows > 1) {
                if (spanned_.size() < place_)
                    spanned_.resize(place_, 0);
                spanned_[place_ - 1] = static_cast<std::size_t>(rows - 1);
            }
        }
    }
    void EndLine()
    {
        EndCell();
        if (!inLine_)
            return;
        // Cells of earlier lines still spanning down, up to the last one.
        std::size_t last = 0;
        for (std::size_t k = place_; k < spanned_.size(); ++k)
            if (spanned_[k] > 0)
                last = k + 1;
        while (place_ < last) {
            if (spanned_[place_] > 0)
                --spanned_[place_];
            Put({});
        }
        out_ += '\n';
        inLine_ = false;
    }
    bool Valued() const { return valued_; }
    std::string Take() { return std::move(out_); }

private:
    void SkipSpanned()
    {
        while (place_ < spanned_.size() && spanned_[place_] > 0) {
            --spanned_[place_];
            Put({});
        }
    }
    void Put(const std::string& text)
    {
        if (place_ > 0)
            out_ += '\t';
        out_ += text;
        ++place_;
    }

    std::string out_;
    bool inLine_ = false, inCell_ = false, valued_ = false;
    Tag cell_;
    std::string shown_;
    std::size_t place_ = 0;  // cells of the line so far
    std::vector<std::size_t> spanned_;  // per place: lines a rowspan still covers
};

}  // namespace

std::optional<std::string> TableTextFromHtml(std::string_view html)
{
    std::size_t at = 0;
    while (true) {
        at = html.find('<', at);
        if (at == std::string_view::npos)
            return std::nullopt;
        if (StartsWithNoCase(html, at + 1, "table")
            && (at + 6 == html.size() || IsSpace(html[at + 6]) || html[at + 6] == '>' || html[at + 6] == '/'))
            break;
        ++at;
    }
    at = ReadTag(html, at).end;

    TableWriter writer;
    std::size_t depth = 1;  // tables within a cell are part of its text
    while (at < html.size()) {
        const std::size_t open = html.find('<', at);
        writer.Text(html.substr(at, open == std::string_view::npos ? std::string_view::npos : open - at));
        if (open == std::string_view::npos)
            break;
        if (html.compare(open, 4, "<!--") == 0) {
            const std::size_t close = html.find("-->", open + 4);
            at = close == std::string_view::npos ? html.size() : close + 3;
            continue;
        }
        const Tag tag = ReadTag(html, open);
        at = tag.end;
        if (tag.name == "table") {
            ++depth;
        } else if (tag.name == "/table") {
            if (--depth == 0)
                break;
        } else if (tag.name == "br") {
            writer.Text(" ");
        } else if (depth == 1) {
            if (tag.name == "tr")
                writer.StartLine();
            else if (tag.name == "td" || tag.name == "th")
                writer.StartCell(tag);
            else if (tag.name == "/td" || tag.name == "/th")
                writer.EndCell();
            else if (tag.name == "/tr")
                writer.EndLine();
        }
    }
    writer.EndLine();
    if (!writer.Valued())
        return std::nullopt;
    return writer.Take();
}

}  // namespace crosstab
