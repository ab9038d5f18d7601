// The calculator engine driven key by key: sequences of keys and what the
// display shows after them.
#include "calculator/Calculator.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <sstream>
#include <string>

using calculator::Engine;
using calculator::FormatDisplayValue;

namespace {

// Keys separated by blanks: a run of digits and points is typed character
// by character; the other tokens name keys ("sqrt", "+-", "C", "BS" for
// Backspace, "M+", "M-", "MC", "MR", "paste:<text>").
void Press(Engine& e, const std::string& keys)
{
    std::istringstream in(keys);
    std::string k;
    while (in >> k) {
        // Whole tokens are compared, so "+-" is not taken for "+", and an operator must stand
        // apart from the digits: "5-" would fail the check below.
        if (k == "+")
            e.Add();
        else if (k == "-")
            e.Subtract();
        else if (k == "*")
            e.Multiply();
        else if (k == "/")
            e.Divide();
        else if (k == "=")
            e.Equals();
        else if (k == "sqrt")
            e.SquareRoot();
        else if (k == "+-")
            e.ChangeSign();
        else if (k == "C")
            e.Clear();
        else if (k == "BS")
            e.DeleteLastDisplayCharacter();
        else if (k == "M+")
            e.MemoryAdd();
        else if (k == "M-")
            e.MemorySubtract();
        else if (k == "MC")
            e.MemoryClear();
        else if (k == "MR")
            e.MemoryRecall();
        else if (k.rfind("paste:", 0) == 0)
            e.Paste(k.substr(6));
        else
            for (char c : k) {
                // A failed ASSERT_TRUE leaves only Press; the calling test goes on with the keys
                // pressed so far.
                ASSERT_TRUE((c >= '0' && c <= '9') || c == '.') << "unknown key " << k;
                e.EnterDisplayCharacter(c);
            }
    }
}

// A fresh calculator as the window starts it, counting its beeps.
struct Calculator {
    Engine engine;
    int beeps = 0;
    // The callback captures this, so a Calculator must stay where it was built: a copy's engine
    // would count its beeps in the original. It is set before InitCalculator so that a beep raised
    // there counts too.
    Calculator()
    {
        engine.OnBeep = [this] { ++beeps; };
        engine.InitCalculator();
    }
};

struct Case {
    const char* keys;
    const char* display;
    // Cases that leave this out expect silence, since the count is compared each time.
    int beeps = 0;
};

class KeySequence : public testing::TestWithParam<Case> {};

TEST_P(KeySequence, ShowsDisplay)
{
    Calculator c;
    Press(c.engine, GetParam().keys);
    EXPECT_EQ(c.engine.Display(), GetParam().display) << "keys: " << GetParam().keys;
    EXPECT_EQ(c.beeps, GetParam().beeps) << "keys: " << GetParam().keys;
}

// An entry holds 20 characters, the point included: nineteen digits and a point fill it, and the 5
// after them is refused with a beep, as is a second point. Backspace on a single digit gives "0",
// but after a sign change it leaves a lone "-" that can be typed on.
INSTANTIATE_TEST_SUITE_P(Entry, KeySequence,
                         testing::Values(Case{"", "0"}, Case{"0 0", "0"}, Case{"007", "7"}, Case{".", "0."},
                                         Case{". 5", "0.5"}, Case{"1.5.", "1.5", 1},
                                         Case{"12345678901234567890", "12345678901234567890"},
                                         Case{"123456789012345678901", "12345678901234567890", 1},
                                         Case{"1234567890123456789.5", "1234567890123456789.", 1},
                                         Case{"12 +- 3", "-123"}, Case{"0 +-", "0"}, Case{"123 BS", "12"},
                                         Case{"5 BS", "0"}, Case{"5 +- BS", "-"}, Case{"5 +- BS 3", "-3"},
                                         Case{"5 +- BS BS", "0"}));

// Operators act from left to right without precedence, so 2 + 3 * 4 gives 20, and an operator
// straight after another replaces it. Results are rounded to ten decimals, then cut to 20
// characters: 123456789012.123456789 ends in 4567, not 4568. The next step computes with the
// rounded value: 1.4142135624 squared is about 2.000000000076 and shows as 2.0000000001.
INSTANTIATE_TEST_SUITE_P(Arithmetic, KeySequence,
                         testing::Values(Case{"12 + 3 =", "15"}, Case{"2 + 3 * 4 =", "20"}, Case{"2 + - 3 =", "-1"},
                                         Case{"2 + 3 = 4 =", "4"}, Case{"2 + 3 = * 4 =", "20"},
                                         Case{"1 / 3 =", "0.3333333333"}, Case{"2 / 3 =", "0.6666666667"},
                                         Case{"1 / 3 = * 3 =", "0.9999999999"}, Case{"0.1 + 0.2 =", "0.3"},
                                         Case{"1 - 1.00000000001 =", "0"}, Case{"5 . =", "5."}, Case{"5 + =", "10"},
                                         Case{"123456789 * 123456789 =", "15241578750190521"},
                                         Case{"1234567890 * 1234567890.5 =", "1524157875636336045"},
                                         Case{"123456789012 + 0.123456789 =", "123456789012.1234567"},
                                         Case{"2 sqrt", "1.4142135624"}, Case{"9 sqrt", "3"}, Case{"0 sqrt", "0"},
                                         Case{"2 sqrt * 2 sqrt =", "2.0000000001"}));

// After equals the operator stays pending with the second operand kept.
// A repeated "-" or "/" takes the kept operand from the value on display.
INSTANTIATE_TEST_SUITE_P(RepeatedEquals, KeySequence,
                         testing::Values(Case{"2 + 3 =", "5"}, Case{"2 + 3 = =", "8"}, Case{"2 + 3 = = =", "11"},
                                         Case{"2 * 3 = =", "18"}, Case{"10 - 2 = =", "6"}, Case{"100 / 2 = =", "25"},
                                         Case{"10 - 2 = sqrt =", "0.8284271247"}, Case{"10 - 2 = 7 =", "7"},
                                         Case{"10 - 2 = + 1 =", "9"}, Case{"10 - 2 = C 7 =", "7"}));

// The minus counts towards the 20 characters: -10000000000000000000 has 21 and is an error,
// -1000000000000000000 just fits. Digits, the point and Backspace do nothing in the error state
// and do not beep. Keys that work on the kept value still do: the sign key turns -4 into "4", and
// the root of 1e20 is 10000000000.
INSTANTIATE_TEST_SUITE_P(Errors, KeySequence,
                         testing::Values(Case{"7 / 0 =", "ERROR"}, Case{"0 / 0 =", "ERROR"},
                                         Case{"7 / 0 = 5 .", "ERROR"}, Case{"7 / 0 = BS", "ERROR"},
                                         Case{"7 / 0 = C", "0"}, Case{"7 / 0 = C 5", "5"}, Case{"4 +- sqrt", "ERROR"},
                                         Case{"4 +- sqrt +-", "4"}, Case{"123456789 * 1000000000000 =", "ERROR"},
                                         Case{"10000000000 * 10000000000 =", "ERROR"},
                                         Case{"10000000000 * 10000000000 = sqrt", "10000000000"},
                                         Case{"99999999999999999999 + 1 =", "ERROR"},
                                         Case{"9999999999999999999 +- - 1 =", "ERROR"},
                                         Case{"999999999999999999 +- - 1 =", "-1000000000000000000"}));

// The 2 after M+ starts a new number, while a digit after MR is appended to the recalled one,
// giving "52". Recall also ends the error state.
INSTANTIATE_TEST_SUITE_P(Memory, KeySequence,
                         testing::Values(Case{"5 M+ 2 M- MR", "3"}, Case{"5 M+ C MR", "5"}, Case{"5 M+ 1 MR 2", "52"},
                                         Case{"5 M+ 7 / 0 = MR", "5"}, Case{"MR", "0"}));

// An accepted text is shown as it stands, "007" included; a refused one beeps and leaves the
// display. Either way the next digit starts a new entry, so 5 after the refused paste gives "5",
// not "45". An operator right after a paste replaces the pending one: 5 + paste:3 * 2 gives 3 * 2
// = 6. Malformed numbers count by their readable beginning, 1.2.3 as 1.2 and a lone "-" as 0.
// After equals a paste keeps the pending subtraction, 20 - 2 = 18, where typed digits drop it.
INSTANTIATE_TEST_SUITE_P(Paste, KeySequence,
                         testing::Values(Case{"paste:-3.5", "-3.5"}, Case{"paste:007", "007"},
                                         Case{"4 paste:12a", "4", 1}, Case{"4 paste:1e5", "4", 1},
                                         Case{"4 paste:123456789012345678901", "4", 1},
                                         Case{"4 paste:123456789012345678901 5", "5", 1}, Case{"5 + paste:3 =", "8"},
                                         Case{"5 + paste:3 * 2 =", "6"}, Case{"paste:3 4", "4"},
                                         Case{"paste:1.2.3 + 1 =", "2.2"}, Case{"paste:5- + 1 =", "6"},
                                         Case{"paste:- + 1 =", "1"}, Case{"7 / 0 = paste:2", "2"},
                                         Case{"10 - 2 = paste:20 =", "18"}));

// The point typed after 5 is only in the display text; pasting nothing writes the value back
// without it. Paste is called directly because Press drops its result.
TEST(Engine, PasteOfEmptyTextReshowsTheValue)
{
    Calculator c;
    Press(c.engine, "5 .");
    EXPECT_TRUE(c.engine.Paste(""));
    EXPECT_EQ(c.engine.Display(), "5");
    EXPECT_TRUE(c.engine.StartNewEntry);
}

// The indicator depends on the value held: 5 - 5 turns it off just as MC does, while C leaves the
// memory alone.
TEST(Engine, MemoryIndicatorFollowsTheMemory)
{
    Calculator c;
    EXPECT_FALSE(c.engine.MemoryInUse());
    Press(c.engine, "5 M+");
    EXPECT_TRUE(c.engine.MemoryInUse());
    Press(c.engine, "C");
    EXPECT_TRUE(c.engine.MemoryInUse());
    Press(c.engine, "5 M-");
    EXPECT_FALSE(c.engine.MemoryInUse());
    Press(c.engine, "2 M+ MC");
    EXPECT_FALSE(c.engine.MemoryInUse());
}

// The shown value, not the exact one, carries on: 1 / 3 goes on as
// 0.3333333333 and an over-long result stays in the register.
TEST(Engine, ValueIsReadBackFromTheDisplay)
{
    Calculator c;
    Press(c.engine, "1 / 3 =");
    // The comparison is exact on purpose: a third in full precision would differ from the ten
    // digits shown.
    EXPECT_EQ(c.engine.DisplayValue, 0.3333333333L);
    Press(c.engine, "C 10000000000 * 10000000000 =");
    EXPECT_EQ(c.engine.DisplayValue, 1e20L);
}

// Squaring an over-long result again and again leaves the 80-bit range:
// the display shows "ERROR", the register keeps the last finite value, and
// no floating-point flag is left raised for the caller.
TEST(Engine, OverflowOfTheExtendedRangeShowsErrorWithoutRaisingFlags)
{
    Calculator c;
    Press(c.engine, "10000000000 * 10000000000 =");
    // The flags are sticky, so those raised earlier are cleared here and the check at the end
    // covers only the steps below.
    std::feclearexcept(FE_ALL_EXCEPT);
    calculator::Extended last = 0;
    // Each "* =" multiplies the value by itself: 1e20 becomes 1e40, 1e80 and so on up to 1e2560 in
    // the seventh pass. The eighth would need 1e5120, above the extended maximum of about 1e4932,
    // so the value stays and the loop breaks before its limit of 12.
    for (int i = 0; i < 12; ++i) {
        last = c.engine.DisplayValue;
        Press(c.engine, "* =");
        if (c.engine.DisplayValue == last)
            break;
    }
    EXPECT_EQ(c.engine.Display(), "ERROR");
    EXPECT_TRUE(std::isfinite(c.engine.DisplayValue));
    EXPECT_GT(c.engine.DisplayValue, 1e2000L);
    Press(c.engine, "M+ M+");
    EXPECT_EQ(c.engine.Display(), "ERROR");
    EXPECT_TRUE(std::isfinite(c.engine.MemoryValue));
    Press(c.engine, "/ 0 =");
    // FE_INEXACT is left out, as ordinary rounding raises it.
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
}

// C and a second InitCalculator reset the display and the entry but not the operand that repeated
// equals uses.
TEST(Engine, RepeatOperandSurvivesClearAndRestart)
{
    Calculator c;
    Press(c.engine, "2 + 3 = C");
    EXPECT_EQ(c.engine.RepeatOperand, 3);
    c.engine.InitCalculator();
    EXPECT_EQ(c.engine.RepeatOperand, 3);
    EXPECT_EQ(c.engine.Display(), "0");
    EXPECT_TRUE(c.engine.StartNewEntry);
}

struct Formatted {
    long double value;
    const char* text;
};

class Format : public testing::TestWithParam<Formatted> {};

TEST_P(Format, CutsToTwentyCharacters)
{
    EXPECT_EQ(FormatDisplayValue(GetParam().value), GetParam().text);
}

// The cut to 20 characters must leave the whole integer part and, if there is a fraction, a
// decimal too. 1234567890123456789.5 would end in its point, so it is an error;
// -12345678901234567.75 keeps one decimal, cut to .7 and not rounded to .8. A negative value that
// rounds to zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    DisplayValue, Format,
    testing::Values(Formatted{0.0L, "0"}, Formatted{-0.0L, "0"}, Formatted{-0.00000000004L, "0"},
                    Formatted{2.5L, "2.5"}, Formatted{5.0L, "5"}, Formatted{-7.25L, "-7.25"},
                    Formatted{1.0L / 3, "0.3333333333"}, Formatted{1234567890123456789.0L, "1234567890123456789"},
                    Formatted{1234567890123456789.5L, "ERROR"}, Formatted{-123456789012345678.5L, "ERROR"},
                    Formatted{-12345678901234567.5L, "-12345678901234567.5"},
                    Formatted{-12345678901234567.75L, "-12345678901234567.7"}, Formatted{1e19L, "10000000000000000000"},
                    Formatted{1e20L, "ERROR"}, Formatted{-9999999999999999999.0L, "-9999999999999999999"},
                    Formatted{-1e19L, "ERROR"}, Formatted{1e4000L, "ERROR"},
                    Formatted{std::numeric_limits<long double>::infinity(), "ERROR"},
                    Formatted{std::numeric_limits<long double>::quiet_NaN(), "ERROR"}));

struct Typed {
    const char16_t* keys;
    const char* display;
};

class Keyboard : public testing::TestWithParam<Typed> {};

TEST_P(Keyboard, CharactersDriveTheKeys)
{
    Calculator c;
    // Ignored characters must return None as well.
    for (const char16_t* k = GetParam().keys; *k; ++k)
        EXPECT_EQ(c.engine.KeyPress(*k), calculator::KeyRequest::None);
    EXPECT_EQ(c.engine.Display(), GetParam().display);
}

// Carriage return acts as equals, a blank changes the sign and r takes the root. Constants come in
// at display precision and replace the entry, yet can be typed on: 1p2 drops the 1 and puts a 2
// behind the ten decimals of pi. k, M, g and T enter 1024 to the first, second, third and fourth
// power. The last case holds characters without a key, which leave the 5 as it is.
INSTANTIATE_TEST_SUITE_P(KeyTable, Keyboard,
                         testing::Values(Typed{u"12+3=", "15"}, Typed{u"12+3\r", "15"}, Typed{u"6x7=", "42"},
                                         Typed{u"6X7=", "42"}, Typed{u"6*7=", "42"}, Typed{u"9-12=", "-3"},
                                         Typed{u"9/2=", "4.5"}, Typed{u"1.5", "1.5"}, Typed{u"123\b", "12"},
                                         Typed{u"12 ", "-12"}, Typed{u"16r", "4"}, Typed{u"16R", "4"},
                                         Typed{u"5c", "0"}, Typed{u"5C", "0"}, Typed{u"p", "3.1415926536"},
                                         Typed{u"P", "3.1415926536"}, Typed{u"E", "2.7182818285"},
                                         Typed{u"e", "2.7182818285"}, Typed{u"p*2=", "6.2831853072"},
                                         Typed{u"k", "1024"}, Typed{u"M", "1048576"}, Typed{u"g", "1073741824"},
                                         Typed{u"T", "1099511627776"}, Typed{u"1+T=", "1099511627777"},
                                         Typed{u"1p2", "3.14159265362"}, Typed{u"5a\t%,\u00e9", "5"}));

TEST(Engine, CopyAndPasteCharactersAreLeftToTheWindow)
{
    Calculator c;
    Press(c.engine, "42");
    // 3 and 22 are the control characters of Ctrl+C and Ctrl+V; the engine answers with a request
    // and leaves the display alone.
    EXPECT_EQ(c.engine.KeyPress(3), calculator::KeyRequest::Copy);
    EXPECT_EQ(c.engine.KeyPress(22), calculator::KeyRequest::Paste);
    EXPECT_EQ(c.engine.Display(), "42");
}

}  // namespace
