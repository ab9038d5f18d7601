// Number reading and formatting: the input read as a field's text, and its
// first eight bytes taken as a double to format.
//  - A text has a value exactly when its trimmed form is a numeric text,
//    and the value is the prefix conversion of it.
//  - A finite value written by the sort's rule reads back to the same
//    double; the general format reads back within its 15 digits; the
//    whole-or-decimal format within half a unit of its last decimal.
//  - Cutting trailing zeros keeps the value and is done after one pass.
#include "Check.h"

#include "numeric/Numeric.h"
#include "stats/Sorting.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

int SignificantDigits(std::string_view text)
{
    const std::size_t e = text.find('E');
    const std::string_view mantissa = text.substr(0, e);
    int digits = 0;
    bool leading = true;
    for (char c : mantissa) {
        if (c < '0' || c > '9')
            continue;
        if (leading && c == '0')
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

void CheckFormats(double v)
{
    const std::string general = numeric::FormatGeneral(v);
    if (!std::isfinite(v)) {
        FUZZ_CHECK(general == "INF" || general == "-INF" || general == "NAN" || general == "-NAN");
        return;
    }
    FUZZ_CHECK(SignificantDigits(general) <= 15);
    // Read in extended precision: 15 digits of the largest doubles round
    // beyond the double range.
    const long double back = numeric::PrefixToLongDouble(general);
    FUZZ_CHECK(std::fabs(back - v) <= std::fabs(v) * 1e-14L + 1e-300L);
    std::string comma = general;
    for (char& c : comma)
        if (c == '.')
            c = ',';
    FUZZ_CHECK(numeric::FormatGeneral(v, ',') == comma);

    const std::string sorted = stats::FormatSortedValue(v);
    FUZZ_CHECK(numeric::IsNumericText(sorted));
    FUZZ_CHECK(numeric::PrefixToDouble(sorted) == v);

    for (int decimals = 0; decimals <= 10; decimals += 3) {
        const std::string s = numeric::FormatWholeOrDecimal(v, decimals);
        FUZZ_CHECK(numeric::IsNumericText(s));
        const double r = numeric::PrefixToDouble(s);
        FUZZ_CHECK(std::fabs(r - v) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(v) * 1e-15);
    }

    std::string fixed = numeric::Format("%.6f", v);
    const double before = numeric::PrefixToDouble(fixed);
    numeric::TrimTrailingZeros(fixed);
    FUZZ_CHECK(numeric::PrefixToDouble(fixed) == before);
    std::string twice = fixed;
    numeric::TrimTrailingZeros(twice);
    FUZZ_CHECK(twice == fixed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> value = numeric::ReadEditNumber(text);
    const std::string_view trimmed = numeric::Trim(text);
    FUZZ_CHECK(value.has_value() == (!trimmed.empty() && numeric::IsNumericText(trimmed)));
    if (value) {
        FUZZ_CHECK(*value == numeric::PrefixToDouble(trimmed));
        FUZZ_CHECK(numeric::PrefixToLongDouble(trimmed) >= 0 || trimmed.front() == '-');
        CheckFormats(*value);
    }
    if (size >= 8) {
        double bits;
        std::memcpy(&bits, data, sizeof bits);
        CheckFormats(bits);
    }
    return 0;
}
