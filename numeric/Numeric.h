// Numeric text conventions shared by every instrument: trimming, the check
// of numeric texts, conversion and printf-style formatting. Everything here
// is independent of the process locale ("." is always the decimal point),
// except FormatGeneral, which is given the separator to use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace numeric {

// The text without leading and trailing characters whose code is 32 or less.
std::string_view Trim(std::string_view text);

// Optional single leading sign, then ASCII digits with at most one point,
// and at least one digit. No exponent, no blanks, no separators.
bool IsNumericText(std::string_view text);

// Trim, IsNumericText, then the prefix conversion. Empty optional when the
// text is empty, blank or not numeric.
std::optional<double> ReadEditNumber(std::string_view text);

// The standard decimal conversion of the text's leading part (white space,
// sign, digits, point, exponent) in the C locale. 0 when no number leads;
// +-infinity when the magnitude overflows a double; 0 on total underflow.
double PrefixToDouble(std::string_view text);
long double PrefixToLongDouble(std::string_view text);

// Cuts superfluous trailing zeros after a point, keeping one decimal digit.
void TrimTrailingZeros(std::string& text);

// printf-style formatting in the C locale (decimal point always ".").
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The whole-number rule: a value whose truncation to a signed 32-bit
// integer reads back equal (so -0 too) is a whole number and prints as that
// integer ("%ld").
bool IsWholeNumber(double value);

// A whole number as that integer; any other value with "%.*lf" at the given
// decimals, trailing zeros trimmed.
std::string FormatWholeOrDecimal(double value, int decimals);

// printf's "%.*f" in the C locale; a value that rounds to zero is shown
// without its sign ("0.00", never "-0.00").
std::string FormatFixed(double value, int decimals);

// Up to 15 significant digits; fixed notation for 1e-4 <= |v| < 1e15, else
// scientific ("1E15", "2.5E-7"); "INF", "-INF", "NAN".
std::string FormatGeneral(double value, char decimalSeparator = '.');

// The decimal separator of the user's locale (LC_NUMERIC as set in the
// environment), for FormatGeneral.
char LocaleDecimalSeparator();

}  // namespace numeric
