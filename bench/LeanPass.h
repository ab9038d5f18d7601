// The reference pass of the list benchmarks: what any careful C++ program
// must at least do once with a pasted list (split, validate, convert, sort,
// moments, hash grouping, natural sort of the distinct texts, report).
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace bench {

// Orders texts so that runs of digits compare as whole numbers and other characters one by one:
// "a9" comes before "a10". Both indexes move on together while the texts agree, and the first
// difference decides.
inline bool NaturalLess(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie])))
                ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je])))
                ++je;
            // A longer run counts as the larger number, so nothing is converted and long runs
            // cannot overflow.
            if (ie - i != je - j)
                return ie - i < je - j;
            // With equal lengths, character order is also numeric order.
            const int c = a.compare(i, ie - i, b, j, je - j);
            if (c != 0)
                return c < 0;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One text has run out, so the one with nothing left comes first. Equal texts give false, as
    // std::sort requires.
    return a.size() - i < b.size() - j;
}

// Milliseconds the reference pass takes over the text.
inline double LeanPassMs(const QString& text)
{
    QElapsedTimer t;
    // Started before the conversion, so making the UTF-8 copy is part of the time.
    t.start();
    const std::string s = text.toStdString();
    std::vector<double> values;
    std::unordered_map<std::string, long> groups;
    double sum = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t end = s.find('\n', pos);
        // The last line may lack a newline; `pos` then passes the end of the text and the loop
        // stops.
        if (end == std::string::npos)
            end = s.size();
        size_t fpos = pos;
        while (fpos < end) {
            // Only within the line: a search to the end of the text would
            // make the pass quadratic.
            const void* tab = std::memchr(s.data() + fpos, '\t', end - fpos);
            size_t fend = tab ? static_cast<size_t>(static_cast<const char*>(tab) - s.data()) : end;
            size_t b = fpos, e = fend;
            // The cast keeps UTF-8 bytes above 127 from turning negative and being trimmed as
            // blanks. A carriage return before the newline is trimmed too.
            while (b < e && static_cast<unsigned char>(s[b]) <= 32)
                ++b;
            while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
                --e;
            if (b < e) {
                double v = 0;
                const auto r = std::from_chars(s.data() + b, s.data() + e, v);
                // The number must fill the whole field: "12x" parses as 12 but stops at the x, so
                // it is left out.
                if (r.ec == std::errc() && r.ptr == s.data() + e) {
                    values.push_back(v);
                    sum += v;
                    // Grouping goes by text, not value, so "1" and "1.0" are two groups.
                    ++groups[s.substr(b, e - b)];
                }
            }
            fpos = fend + 1;
        }
        pos = end + 1;
    }
    std::sort(values.begin(), values.end());
    long double m2 = 0, m3 = 0, m4 = 0;
    // An empty list would otherwise divide by zero.
    const double mean = values.empty() ? 0 : sum / static_cast<double>(values.size());
    for (double v : values) {
        const long double d = v - mean;
        // For 1, 2 and 6 the mean is 3 and the deviations -2, -1 and 3, giving sums of 14, 18 and
        // 98.
        m2 += d * d;
        m3 += d * d * d;
        m4 += d * d * d * d;
    }
    std::vector<std::string> keys;
    keys.reserve(groups.size());
    for (auto& g : groups)
        keys.push_back(g.first);
    // The hash map has no useful order, so its keys are copied out and sorted.
    std::sort(keys.begin(), keys.end(), NaturalLess);
    std::string report;
    for (auto& k : keys)
        report += k + '\t' + std::to_string(groups[k]) + '\n';
    // The volatile write uses the results, so the compiler cannot drop the work being timed.
    volatile double sink = static_cast<double>(m2 + m3 + m4) + static_cast<double>(report.size());
    (void)sink;
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

}  // namespace bench
