// Number rules: trimming, which texts are numbers, conversion and printing.
// The whole suite also runs under a comma-decimal locale (see CMake), where
// every fixed format must still write "." and only the general format of
// the statistics sum follows the user's separator.
#include "numeric/ConfidenceLevel.h"
#include "numeric/FloatingPoint.h"
#include "numeric/Intervals.h"
#include "numeric/Numeric.h"

#include <gtest/gtest.h>

#include <locale.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Like the program, adopt the user's locale before anything runs.
const bool kUserLocale = (std::setlocale(LC_ALL, ""), true);

using numeric::ReadEditNumber;

// The value is compared only where ok is true; rows for rejected texts carry a 0 that nothing
// looks at.
struct ReadCase {
    const char* text;
    bool ok;
    double value;
};

class ReadEditNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadEditNumberTest, ReadsOnlyNumericTexts)
{
    const ReadCase& c = GetParam();
    const auto value = ReadEditNumber(c.text);
    // This has to be the stopping ASSERT: if a text that should read as a number gives no value,
    // the test ends here instead of dereferencing an empty optional below.
    ASSERT_EQ(value.has_value(), c.ok) << '"' << c.text << '"';
    if (c.ok) {
        EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
    }
}

// Blanks, tabs and line ends around the number are dropped, then the rest must be an optional
// single sign and digits with at most one point. At least one digit is needed on either side of
// the point, so "+.5" and "5." pass while "." and "-." do not. Exponents, hex, group blanks and
// commas reject the whole text rather than ending the number early.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadEditNumberTest,
    ::testing::Values(ReadCase{"", false, 0}, ReadCase{"   ", false, 0}, ReadCase{" 12 ", true, 12},
                      ReadCase{"7\r\n", true, 7}, ReadCase{"\t7", true, 7}, ReadCase{"-3.5", true, -3.5},
                      ReadCase{"+.5", true, 0.5}, ReadCase{"5.", true, 5}, ReadCase{"007", true, 7},
                      ReadCase{".", false, 0}, ReadCase{"-", false, 0}, ReadCase{"+", false, 0},
                      ReadCase{"-.", false, 0}, ReadCase{"1.2.3", false, 0}, ReadCase{"1,5", false, 0},
                      ReadCase{"1e5", false, 0}, ReadCase{"1 000", false, 0}, ReadCase{"--5", false, 0},
                      ReadCase{"+-5", false, 0}, ReadCase{"5-", false, 0}, ReadCase{"$5", false, 0},
                      ReadCase{"\xC2\xBD", false, 0}, ReadCase{"0x10", false, 0}, ReadCase{"inf", false, 0},
                      ReadCase{"nan", false, 0}));

TEST(ReadEditNumber, MinusZeroKeepsItsSign)
{
    const auto value = ReadEditNumber("-0");
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 0.0);
    // The comparison above holds for both zeros, since -0.0 == 0.0, so only the sign bit shows
    // that the minus was kept.
    EXPECT_TRUE(std::signbit(*value));
}

// Size is no reason to reject: 400 nines are far above the largest double, about 1.8e308, yet the
// text is numeric, so the result holds a value and that value is infinity.
TEST(ReadEditNumber, FourHundredDigitsReadAsInfinity)
{
    const auto value = ReadEditNumber(std::string(400, '9'));
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, std::numeric_limits<double>::infinity());
}

// Unlike ReadEditNumber, which accepts " 12 ", this check strips nothing itself, so a single
// leading blank is enough to fail it.
TEST(IsNumericText, CallersTrimFirst)
{
    EXPECT_FALSE(numeric::IsNumericText(" 5"));
    EXPECT_FALSE(numeric::IsNumericText(""));
    EXPECT_TRUE(numeric::IsNumericText("5"));
}

TEST(Trim, RemovesControlCharactersAndBlanksAtBothEndsOnly)
{
    // Character codes up to 32 are stripped from the ends, which covers \x01 and \x1f as well as
    // blanks; the blank between a and b stays.
    EXPECT_EQ(numeric::Trim(" \t\r\n a b \x01\x1f "), "a b");
    EXPECT_EQ(numeric::Trim("\x7f"), "\x7f");  // code 127 is above 32
    EXPECT_EQ(numeric::Trim("   "), "");
    // Both bytes have the high bit set and are negative where char is signed. Codes must be
    // compared as unsigned, or these bytes would count as below 32 and be stripped.
    EXPECT_EQ(numeric::Trim("\xC3\xA9"), "\xC3\xA9");
}

// There is no ok flag because the prefix conversion cannot fail: a text that does not begin with a
// number gives 0.
struct PrefixCase {
    const char* text;
    double value;
};

class PrefixConversionTest : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(PrefixConversionTest, ReadsTheLeadingNumber)
{
    EXPECT_EQ(numeric::PrefixToDouble(GetParam().text), GetParam().value) << GetParam().text;
}

// The longest leading number counts and the rest is ignored. An exponent belongs to it only if it
// has digits, so "1e" and "1e+" read as 1, while "  -2.5e3x" reads as -2500. Hex, "inf" and "nan",
// which the standard strtod would accept, are not recognised here: "0x1A" stops after its 0. Too
// large gives a signed infinity, too small gives 0.
INSTANTIATE_TEST_SUITE_P(Table, PrefixConversionTest,
                         ::testing::Values(PrefixCase{"12abc", 12}, PrefixCase{"abc", 0},
                                           PrefixCase{"  -2.5e3x", -2500}, PrefixCase{"1e", 1}, PrefixCase{"1e+", 1},
                                           PrefixCase{".5", 0.5}, PrefixCase{"-", 0}, PrefixCase{"1,5", 1},
                                           PrefixCase{"0x1A", 0}, PrefixCase{"inf", 0}, PrefixCase{"nan", 0},
                                           PrefixCase{"1e999", std::numeric_limits<double>::infinity()},
                                           PrefixCase{"-1e999", -std::numeric_limits<double>::infinity()},
                                           PrefixCase{"1e-999", 0}));

TEST(PrefixConversion, RaisesNoFloatingPointFault)
{
    // Flags left by earlier code would make the check below throw, so they are cleared to leave
    // only what the conversion itself raises.
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(numeric::PrefixToDouble("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_NO_THROW(numeric::CheckFloatingPoint());
}

// Numbers with more whole digits than a double's largest value overflow
// without being read whole; every other long digit run, and every number
// with an exponent, converts exactly as the standard conversion does.
TEST(PrefixConversion, LongDigitRunsAsTheStandardConversion)
{
    const std::string nines308(308, '9'), zeros(309, '0');
    // The texts sit on both sides of the overflow limit. A 1 with 308 zeros is 1e308 and still
    // fits, while 309 zeros make 1e309, which does not. Leading zeros must not count as whole
    // digits: 5000 of them before a 7 still give 7. An exponent can bring a long run back into
    // range, as 1e309 with e-400 is 1e-91, but a bare "e" changes nothing. The last two texts are
    // long enough to exceed an 80-bit long double too.
    const std::vector<std::string> texts{"1" + std::string(308, '0'),
                                         "1" + zeros,
                                         nines308,
                                         nines308 + "9",
                                         "-" + nines308 + "99",
                                         std::string(5000, '0') + "7",
                                         "1" + zeros + "e-400",
                                         "1" + zeros + ".5",
                                         "1" + zeros + "e",
                                         " +" + zeros + "12",
                                         std::string(5000, '1'),
                                         "1" + std::string(4933, '0')};
    // The reference conversions get an explicit C locale, so they expect a point even when the
    // suite runs under a comma-decimal locale.
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    for (const std::string& text : texts) {
        // Exact equality is intended, and it also works for infinities. The message shows only the
        // first 20 characters because some texts are thousands long.
        EXPECT_EQ(numeric::PrefixToDouble(text), strtod_l(text.c_str(), nullptr, c)) << text.substr(0, 20);
        EXPECT_EQ(numeric::PrefixToLongDouble(text), strtold_l(text.c_str(), nullptr, c)) << text.substr(0, 20);
    }
    // The locale object belongs to this test. The loop uses EXPECT and not ASSERT, so a mismatch
    // cannot return early and skip this release.
    freelocale(c);
}

TEST(PrefixConversion, LongDoubleKeepsSixtyFourBits)
{
    EXPECT_EQ(numeric::PrefixToLongDouble("0.1"), 0.1L);
    // 0.1 has no exact binary form, so rounding it to a double and widening gives a different
    // value from 0.1L. A long double conversion that went through double would fail the line
    // above.
    EXPECT_NE(static_cast<long double>(numeric::PrefixToDouble("0.1")), 0.1L);
}

// Zeros are removed only after a decimal point, and one decimal always remains: "3.000000" becomes
// "3.0", while "100" and the empty text are left as they are.
TEST(TrimTrailingZeros, KeepsOneDecimal)
{
    for (const auto& [in, out] : std::initializer_list<std::pair<const char*, const char*>>{{"2.500000", "2.5"},
                                                                                            {"3.000000", "3.0"},
                                                                                            {"10.10", "10.1"},
                                                                                            {"0.0", "0.0"},
                                                                                            {"10.0", "10.0"},
                                                                                            {"100", "100"},
                                                                                            {"2500", "2500"},
                                                                                            {"1.500", "1.5"},
                                                                                            {"-0.500", "-0.5"},
                                                                                            {"2.0", "2.0"},
                                                                                            {"", ""}}) {
        std::string text = in;
        numeric::TrimTrailingZeros(text);
        EXPECT_EQ(text, out) << in;
    }
}

TEST(Format, WritesAPointWhateverTheLocale)
{
    EXPECT_EQ(numeric::Format("%.3f", -1.96), "-1.960");
    EXPECT_EQ(numeric::Format("%6.2f", 5.0), "  5.00");
    EXPECT_EQ(numeric::Format("%.1f%%", 50.0), "50.0%");
    EXPECT_EQ(numeric::Format("%.*lf", 4, 2.5), "2.5000");
    EXPECT_EQ(numeric::Format("%lf", 0.1), "0.100000");
    // The lowest 32-bit value is written as a subtraction because 2147483648 on its own does not
    // fit a 32-bit long.
    EXPECT_EQ(numeric::Format("%ld", -2147483647L - 1), "-2147483648");
    EXPECT_EQ(numeric::Format("%.*Lf", 10, 1.0L / 3), "0.3333333333");
    // 1e300 has 301 whole digits, so the result must not be cut to a short fixed buffer.
    EXPECT_EQ(numeric::Format("%.0f", 1e300).size(), 301u);
}

// The sign is written even for plus infinity and NaN. The precision has no effect on such values,
// but the width still pads: four characters in "%6.2f" get two blanks in front.
TEST(Format, NonFiniteValuesPrintInCapitals)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(numeric::Format("%.2f", inf), "+INF");
    EXPECT_EQ(numeric::Format("%.2f", -inf), "-INF");
    EXPECT_EQ(numeric::Format("%.0f", std::numeric_limits<double>::quiet_NaN()), "+NAN");
    EXPECT_EQ(numeric::Format("%6.2f", std::numeric_limits<double>::quiet_NaN()), "  +NAN");
}

// A whole value that fits a signed 32-bit integer prints without a point; anything else prints
// with the given decimals and loses its trailing zeros down to one. So 2.0004 at three decimals
// goes through "2.000" to "2.0", which still shows that it is not whole, and 2147483648, one past
// the range, ends in ".0". With 0 decimals there is no point, so the zeros of 1e10 are kept.
TEST(WholeNumberDisplay, IntegersInTheSigned32BitRangeOnly)
{
    EXPECT_EQ(numeric::FormatWholeOrDecimal(5.0, 3), "5");
    EXPECT_EQ(numeric::FormatWholeOrDecimal(-0.0, 3), "0");
    EXPECT_EQ(numeric::FormatWholeOrDecimal(2.5, 3), "2.5");
    EXPECT_EQ(numeric::FormatWholeOrDecimal(2.0004, 3), "2.0");
    EXPECT_EQ(numeric::FormatWholeOrDecimal(2147483647.0, 3), "2147483647");
    EXPECT_EQ(numeric::FormatWholeOrDecimal(-2147483648.0, 3), "-2147483648");
    EXPECT_EQ(numeric::FormatWholeOrDecimal(2147483648.0, 3), "2147483648.0");
    EXPECT_EQ(numeric::FormatWholeOrDecimal(1e10, 0), "10000000000");
}

struct GeneralCase {
    double value;
    const char* text;
};

class GeneralFormatTest : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralFormatTest, FifteenSignificantDigits)
{
    EXPECT_EQ(numeric::FormatGeneral(GetParam().value, '.'), GetParam().text);
}

// The choice between plain and exponent form depends on the value after rounding to 15 digits:
// 999999999999999.9 rounds up to 1E15, while 123456789012345 has exactly 15 digits and stays
// plain. At the small end 0.0001 is plain and 0.00001 becomes 1E-5. Exponents carry no plus sign
// or padding zeros, and plus infinity has no sign here, unlike in Format.
INSTANTIATE_TEST_SUITE_P(Table, GeneralFormatTest,
                         ::testing::Values(GeneralCase{1.0 / 3, "0.333333333333333"},
                                           GeneralCase{2.0 / 3, "0.666666666666667"}, GeneralCase{1e15, "1E15"},
                                           GeneralCase{0.00001, "1E-5"}, GeneralCase{12, "12"}, GeneralCase{0.5, "0.5"},
                                           GeneralCase{1234.5, "1234.5"}, GeneralCase{0.0001, "0.0001"},
                                           GeneralCase{-2.25, "-2.25"}, GeneralCase{0, "0"},
                                           GeneralCase{1234567890123456.0, "1.23456789012346E15"},
                                           GeneralCase{2.5e-7, "2.5E-7"}, GeneralCase{999999999999999.9, "1E15"},
                                           GeneralCase{-1e-20, "-1E-20"},
                                           GeneralCase{123456789012345.0, "123456789012345"},
                                           GeneralCase{std::numeric_limits<double>::infinity(), "INF"},
                                           GeneralCase{-std::numeric_limits<double>::infinity(), "-INF"},
                                           GeneralCase{std::numeric_limits<double>::quiet_NaN(), "NAN"}));

TEST(GeneralFormat, UsesTheGivenSeparator)
{
    EXPECT_EQ(numeric::FormatGeneral(1234.5, ','), "1234,5");
    EXPECT_EQ(numeric::FormatGeneral(2.5e-7, ','), "2,5E-7");
}

TEST(GeneralFormat, LocaleSeparatorFollowsTheEnvironment)
{
    const char* all = std::getenv("LC_ALL");
    // The null test comes first because LC_ALL may be unset. Searching backwards from position 0
    // is a prefix test, so a name with an encoding suffix after de_DE also expects the comma.
    const char expected = (all && std::string(all).rfind("de_DE", 0) == 0) ? ',' : '.';
    EXPECT_EQ(numeric::LocaleDecimalSeparator(), expected);
}

TEST(FloatingPointFaults, FlagsBecomeTheFaultMessages)
{
    // Volatile operands keep the compiler from working out the results in advance, in which case
    // no flag would be raised at run time.
    volatile double big = 1e308, zero = 0.0, one = 1.0;
    struct Fault {
        double (*make)(double, double, double);
        const char* message;
    };
    const Fault faults[] = {
        {[](double b, double, double) { return b * 10; }, "Floating point overflow"},
        {[](double, double z, double o) { return o / z; }, "Floating point division by zero"},
        {[](double, double z, double) { return z / z; }, "Invalid floating point operation"},
    };
    for (const Fault& f : faults) {
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile double r = f.make(big, zero, one);
        (void)r;
        try {
            numeric::CheckFloatingPoint();
            ADD_FAILURE() << "no fault for " << f.message;
        } catch (const numeric::FloatingPointError& e) {
            EXPECT_STREQ(e.what(), f.message);
        }
        // The check that threw must also have cleared the flags, or the same fault would be
        // reported again by the next computation.
        EXPECT_NO_THROW(numeric::CheckFloatingPoint()) << "flags are cleared after a fault";
    }
}

TEST(MathErrors, NegativeSquareRootIsReportedAndGivesAQuietNaN)
{
    // Math errors are collected only while a scope is alive; without one they are dropped and
    // there would be nothing to take at the end.
    numeric::FloatingPointScope scope;
    const double r = numeric::CheckedSqrt(-4);
    EXPECT_TRUE(std::isnan(r));
    // The NaN is produced without leaving the invalid flag raised, so a negative root is a
    // reported math error and not a floating point fault.
    EXPECT_NO_THROW(numeric::CheckFloatingPoint());
    EXPECT_EQ(numeric::CheckedSqrt(4), 2);
    EXPECT_EQ(numeric::CheckedSqrt(-0.0), 0);
    // Exactly one message is expected from three calls: neither 4 nor -0.0 counts as negative.
    EXPECT_EQ(scope.TakeMathErrors(), std::vector<std::string>{"sqrt: DOMAIN error"});
}

// Whatever ran before a computation (the window system's painting, a modal
// box) raised flags: the computation sees none of them, and its own faults
// and math errors come back as data while the caller's flags stay raised.
TEST(FloatingPointScope, ComputationSeesOnlyItsOwnFaultsAndKeepsTheCallers)
{
    struct Case {
        const char* name;
        // A plain function pointer accepts only lambdas without captures, which is why the
        // operands below are static.
        void (*compute)();
        const char* fault;
        std::vector<std::string> mathErrors;
    };
    static volatile double big = 1e308, zero = 0.0;
    const Case cases[] = {
        {"sound", [] { numeric::CheckFloatingPoint(); }, "", {}},
        {"overflow",
         [] {
             volatile double r = big * big;
             (void)r;
             numeric::CheckFloatingPoint();
         },
         numeric::kOverflowMessage,
         {}},
        {"math error, then a fault",
         [] {
             // The error recorded here must survive the exception thrown a few lines later, so the
             // result carries both the message and the fault.
             numeric::CheckedSqrt(-1);
             volatile double r = zero / zero;
             (void)r;
             numeric::CheckFloatingPoint();
         },
         numeric::kInvalidOperationMessage,
         {"sqrt: DOMAIN error"}},
        {"nested scopes keep their own errors",
         [] {
             {
                 // The inner scope takes its sqrt error and its overflow with it when it ends. The
                 // check after the block therefore finds no flag, and only the later root of -3
                 // reaches the outer list.
                 numeric::FloatingPointScope inner;
                 numeric::CheckedSqrt(-2);
                 volatile double r = big * big;
                 (void)r;
             }
             numeric::CheckFloatingPoint();
             numeric::CheckedSqrt(-3);
         },
         "",
         {"sqrt: DOMAIN error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no flags, with one and with two. A raised flag that leaked into
        // the computation would make even the "sound" case fail.
        for (int before : {0, FE_INVALID, FE_OVERFLOW | FE_DIVBYZERO}) {
            std::feclearexcept(FE_ALL_EXCEPT);
            if (before)
                std::feraiseexcept(before);
            const numeric::ComputationFaults faults = numeric::RunChecked(c.compute);
            EXPECT_EQ(faults.fault, c.fault);
            // Only a fault counts as failure: the nested case returns a math error but no fault,
            // and Failed() is false for it.
            EXPECT_EQ(faults.Failed(), *c.fault != 0);
            EXPECT_EQ(faults.mathErrors, c.mathErrors);
            // Equality checks both directions: the caller's flags are still raised and none from
            // the computation were added. Inexact is left out of the mask because ordinary
            // arithmetic raises it.
            EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), before);
        }
    }
    // The last round leaves overflow and division by zero raised, which would otherwise carry over
    // into later tests.
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(MathErrors, OutsideAnyComputationAreIgnored)
{
    EXPECT_TRUE(std::isnan(numeric::CheckedSqrt(-1)));
    // The error from the line above must not turn up in the next computation's list.
    EXPECT_TRUE(numeric::RunChecked([] {}).mathErrors.empty());
}

}  // namespace

// Every level's critical z, one and two tails, against the normal table.
struct CriticalZCase {
    numeric::ConfidenceLevel level;
    double oneTail, twoTails;
};

class CriticalZ : public testing::TestWithParam<CriticalZCase> {};

TEST_P(CriticalZ, MatchesTheNormalTable)
{
    const CriticalZCase& c = GetParam();
    EXPECT_NEAR(numeric::CriticalZ(c.level, numeric::Tails::One), c.oneTail, 5e-7);
    EXPECT_NEAR(numeric::CriticalZ(c.level, numeric::Tails::Two), c.twoTails, 5e-7);
    // Leaving out the tails argument means two tails.
    EXPECT_EQ(numeric::CriticalZ(c.level), numeric::CriticalZ(c.level, numeric::Tails::Two));
}

INSTANTIATE_TEST_SUITE_P(Levels, CriticalZ,
                         testing::Values(CriticalZCase{numeric::ConfidenceLevel::k80, 0.8416212, 1.2815516},
                                         CriticalZCase{numeric::ConfidenceLevel::k90, 1.2815516, 1.6448536},
                                         CriticalZCase{numeric::ConfidenceLevel::k95, 1.6448536, 1.9599640},
                                         CriticalZCase{numeric::ConfidenceLevel::k99, 2.3263479, 2.5758293}));

// The chi-square upper tail: closed forms for 1, 2 and 4 degrees of freedom
// (erfc(sqrt(x / 2)), e^(-x/2), e^(-x/2) (1 + x/2)) and the table's
// critical values.
struct ChiSquareCase {
    double df, x, p;
};

class ChiSquareUpper : public testing::TestWithParam<ChiSquareCase> {};

TEST_P(ChiSquareUpper, MatchesKnownValues)
{
    const ChiSquareCase& c = GetParam();
    // The tolerance is relative because p runs from 1 down to about 8e-22 for x = 92.205; a fixed
    // tolerance would accept 0 for such a tail.
    EXPECT_NEAR(numeric::ChiSquareUpper(c.df, c.x), c.p, c.p * 1e-6) << "df " << c.df << " x " << c.x;
}

INSTANTIATE_TEST_SUITE_P(Table, ChiSquareUpper,
                         testing::Values(ChiSquareCase{1, 4.8, std::erfc(std::sqrt(2.4))},
                                         ChiSquareCase{1, 92.205, std::erfc(std::sqrt(92.205 / 2))},
                                         ChiSquareCase{2, 10, std::exp(-5.0)},
                                         ChiSquareCase{4, 19.667, std::exp(-19.667 / 2) * (1 + 19.667 / 2)},
                                         ChiSquareCase{1, 3.841459, 0.05}, ChiSquareCase{1, 6.634897, 0.01},
                                         ChiSquareCase{10, 18.307038, 0.05}, ChiSquareCase{3, 0, 1}));

TEST(ChiSquareUpper, ImpossibleArgumentsGiveNaNAndTheCallersFlagsStay)
{
    // Zero and negative degrees of freedom, a negative x and a NaN x each give NaN rather than an
    // exception.
    for (const auto& [df, x] : {std::pair{0.0, 1.0}, {-1.0, 1.0}, {1.0, -1.0}, {1.0, std::nan("")}})
        EXPECT_TRUE(std::isnan(numeric::ChiSquareUpper(df, x))) << df << " " << x;
    std::feclearexcept(FE_ALL_EXCEPT);
    // One harmless flag is raised beforehand, so the final comparison shows both that it survives
    // and that the underflow of the tiny tail adds nothing.
    std::feraiseexcept(FE_INEXACT);
    EXPECT_EQ(numeric::ChiSquareUpper(1, 1e6), 0);  // far below the double range
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
}

TEST(TwoSidedNormalP, BothTailsOfEachZ)
{
    const std::vector<double> p = numeric::TwoSidedNormalP({1.959964, -1.959964, 2.575829, 0, std::nan("")});
    // Results come back one per z in input order; the test stops here on a wrong size, before
    // indexing past the end.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_NEAR(p[0], 0.05, 1e-7);
    // Only the distance from 0 matters, so opposite signs give exactly the same p. At z = 0 the
    // two tails together cover everything, which gives 1.
    EXPECT_EQ(p[1], p[0]);
    EXPECT_NEAR(p[2], 0.01, 1e-8);
    EXPECT_EQ(p[3], 1);
    EXPECT_TRUE(std::isnan(p[4]));
}
