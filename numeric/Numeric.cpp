/*
 * Reads numbers from text and writes them as text, independently of the user's locale. The readers
 * give an infinity at once for an overlong whole part; otherwise they cut out the leading decimal
 * number and let the C library convert it. Finite values are written through one printf wrapper,
 * which switches the thread to the C locale for the call, and the formatters then trim or
 * rearrange its digits. Field input passes a stricter check first, so an exponent or trailing
 * letters reject a text there, while the prefix readers accept both.
 */
#include "numeric/Numeric.h"

#include <cfenv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <limits>
#include <locale.h>

namespace numeric {
namespace {

locale_t CLocale()
{
    // Created on first use and kept for the life of the program, so callers must not free it.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The leading decimal number of the text (white space skipped), in the
// form strtod accepts but without its hexadecimal, "inf" and "nan" forms.
std::string DecimalPrefix(std::string_view text)
{
    // " -3.5kg" gives "-3.5", "0x1F" gives "0", and a text without a leading number gives an empty
    // string.
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < n && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return {};
    // The exponent is taken only when a digit follows it: "12e+" gives "12", "12e+3" is kept
    // whole.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return std::string(text.substr(start, i - start));
}

// The infinity of the sign when the leading number has more whole digits
// (leading zeros aside) than the type's largest finite value and no
// exponent: the conversion would read every digit (fifty million on a
// pasted line) to give the same.
template <typename T>
std::optional<T> Overflowed(std::string_view text)
{
    // For a double this is 309, so 310 digits after the leading zeros mean at least 1e309, beyond
    // the largest finite value.
    constexpr std::size_t kMostDigits = std::numeric_limits<T>::max_exponent10 + 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    const bool negative = i < n && text[i] == '-';
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < n && text[i] == '0')
        ++i;
    const std::size_t first = i;
    // Stops one digit past the limit, so an ordinary number costs no more than a short scan.
    while (i < n && i - first <= kMostDigits && IsDigit(text[i]))
        ++i;
    if (i - first <= kMostDigits)
        return std::nullopt;
    while (i < n && IsDigit(text[i]))
        ++i;
    if (i < n && text[i] == '.')
        for (++i; i < n && IsDigit(text[i]);)
            ++i;
    // A negative exponent could bring the value back into range, so any real exponent leaves the
    // decision to the full conversion. An "e" without digits is not part of the number and changes
    // nothing.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t j = i + 1 < n && (text[i + 1] == '+' || text[i + 1] == '-') ? i + 2 : i + 1;
        if (j < n && IsDigit(text[j]))
            return std::nullopt;
    }
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
}

// Conversion never counts as a floating-point fault: keep the caller's flags.
template <typename T, typename Convert>
T ConvertPrefix(std::string_view text, Convert convert)
{
    // Comes before the prefix is cut out, which would copy the overlong digits.
    if (const std::optional<T> infinite = Overflowed<T>(text))
        return *infinite;
    const std::string prefix = DecimalPrefix(text);
    if (prefix.empty())
        return 0;
    std::fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    const T value = convert(prefix.c_str(), nullptr, CLocale());
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    return value;
}

// glibc writes "inf"/"nan"; the program has always shown "+INF", "-INF",
// "+NAN" and "-NAN".
void UpperCaseNonFinite(std::string& s)
{
    // Runs on the finished text, so a padded " inf" becomes "+INF" at the same width, "inf" grows
    // by one character and "-inf" keeps its sign.
    for (const char* word : {"inf", "nan"}) {
        std::size_t pos = 0;
        while ((pos = s.find(word, pos)) != std::string::npos) {
            for (std::size_t k = 0; k < 3; ++k)
                s[pos + k] = static_cast<char>(s[pos + k] - 'a' + 'A');
            if (pos == 0 || s[pos - 1] != '-') {
                if (pos > 0 && s[pos - 1] == ' ')
                    s[pos - 1] = '+';
                else
                    s.insert(pos, 1, '+');
            }
            pos += 3;
        }
    }
}

}  // namespace

// Drops control characters as well as blanks. The cast keeps bytes above 127 from counting as
// negative and being cut. The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return text.substr(b, e - b);
}

// Accepts "5." and ".5" but not "", "-", "." or "1e5": one optional sign, at most one point and at
// least one digit.
bool IsNumericText(std::string_view text)
{
    std::size_t start = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        start = 1;
    int points = 0;
    bool digit = false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] == '.')
            ++points;
        else if (IsDigit(text[i]))
            digit = true;
        else
            return false;
    }
    return points < 2 && digit;
}

// A numeric text too large for a double still has a value here, an infinity.
std::optional<double> ReadEditNumber(std::string_view text)
{
    const std::string_view t = Trim(text);
    if (t.empty() || !IsNumericText(t))
        return std::nullopt;
    return PrefixToDouble(t);
}

double PrefixToDouble(std::string_view text)
{
    return ConvertPrefix<double>(text, strtod_l);
}

long double PrefixToLongDouble(std::string_view text)
{
    return ConvertPrefix<long double>(text, strtold_l);
}

// One decimal stays: "2.500" becomes "2.5" and "2.000" becomes "2.0". Without a point the zeros
// belong to the whole number, so "100" is left alone.
void TrimTrailingZeros(std::string& text)
{
    if (text.find('.') == std::string::npos)
        return;
    while (text.size() >= 3 && text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
}

std::string Format(const char* format, ...)
{
    // Affects the calling thread only, and must be undone before returning.
    const locale_t previous = uselocale(CLocale());
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass for a longer text needs its own copy.
    va_copy(copy, args);
    char buffer[128];
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::string result;
    if (needed >= 0 && static_cast<std::size_t>(needed) < sizeof buffer) {
        result.assign(buffer, static_cast<std::size_t>(needed));
    } else if (needed >= 0) {
        // Room for the terminating zero that vsnprintf writes, cut off again afterwards.
        result.resize(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(result.data(), result.size(), format, copy);
        result.resize(static_cast<std::size_t>(needed));
    }
    va_end(copy);
    va_end(args);
    uselocale(previous);
    UpperCaseNonFinite(result);
    return result;
}

bool IsWholeNumber(double value)
{
    // The range test is false for NaN, so the truncation is always defined.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return false;
    // Fractions just outside the 32-bit range, such as -2147483648.5, pass the range test but fail
    // here, as truncation changes them.
    return static_cast<double>(static_cast<std::int32_t>(value)) == value;
}

std::string FormatWholeOrDecimal(double value, int decimals)
{
    if (IsWholeNumber(value))
        return Format("%ld", static_cast<long>(static_cast<std::int32_t>(value)));
    std::string text = Format("%.*lf", decimals, value);
    TrimTrailingZeros(text);
    return text;
}

std::string FormatFixed(double value, int decimals)
{
    std::string text = Format("%.*f", decimals, value);
    // A small negative value may round to zero: -0.004 with two decimals gives "-0.00", shown as
    // "0.00". Any other digit or letter keeps the sign.
    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string FormatGeneral(double value, char decimalSeparator)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    if (value == 0)
        return "0";
    // d.dddddddddddddde+XX: 15 significant digits and the exponent after rounding.
    const std::string sci = Format("%.14e", std::fabs(value));
    std::string digits = sci.substr(0, 1) + sci.substr(2, 14);
    // Read after rounding, so a value just under 1e15 that rounds up to it takes the exponent form
    // "1E15".
    const int exponent = std::atoi(sci.c_str() + sci.find('e') + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent >= -4 && exponent < 15) {
        // 0.00123 has the digits 123 and exponent -3, so two zeros go between the separator and
        // the digits.
        if (exponent < 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
            // 1500 has the digits 15 and exponent 3, so four whole digits are due and two zeros
            // fill up; 1234.5 has digits left over, which follow the separator.
            if (digits.size() <= intDigits) {
                out += digits;
                out.append(intDigits - digits.size(), '0');
            } else {
                out += digits.substr(0, intDigits);
                out += decimalSeparator;
                out += digits.substr(intDigits);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += decimalSeparator;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

char LocaleDecimalSeparator()
{
    // An empty name selects the locale set in the environment; if that cannot be loaded, the point
    // is used.
    const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    // A multi-byte separator (rare) falls back to its first byte if ASCII.
    const char sep = (radix && radix[0] && static_cast<unsigned char>(radix[0]) < 128) ? radix[0] : '.';
    // The separator is copied out first, because radix may point into the locale freed here.
    freelocale(user);
    return sep;
}

}  // namespace numeric
