/*
 * Checks the two planner computations, the sample size needed on page 1 and the resulting margin
 * of error on page 2, from text inputs to text output. Tables of Case rows feed one test per page,
 * and Z turns a row's level into the z text the functions take. The shared fixture prepares
 * floating point and gathers reported math errors, while each test opens a FloatingPointScope
 * before computing. Separate tests cover arithmetic that throws FloatingPointError or reaches the
 * math error handler.
 */
#include "samplesize/SampleSize.h"

#include "numeric/FloatingPoint.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

namespace {

using samplesize::ComputeResultingConfidenceInterval;
using samplesize::ComputeSampleSizeNeeded;

// Reads the library's own table, so the expected figures depend on its z texts too. An unlisted
// percent gives an empty text instead of failing here.
const char* Z(int percent)
{
    for (const auto& level : samplesize::kConfidenceLevels)
        if (level.percent == percent)
            return level.zScoreText;
    return "";
}

// Each computation runs as a window handler would: flags clear on entry,
// math errors collected instead of shown.
class SampleSizeFixture {
protected:
    SampleSizeFixture()
    {
        numeric::InitFloatingPoint();
        numeric::SetMathErrorHandler([this](const std::string& message) { mathErrors.push_back(message); });
    }
    // The handler captures this, so it must be removed before the fixture dies; mathErrors is
    // still alive while this body runs.
    ~SampleSizeFixture() { numeric::SetMathErrorHandler(nullptr); }

    std::vector<std::string> mathErrors;
};

struct Case {
    int level;
    const char* first;  // margin of error (page 1) or sample size (page 2)
    const char* population;
    const char* percentage;
    const char* shown;
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.level << "% [" << c.first << "] N=[" << c.population << "] P=[" << c.percentage << "] -> ["
               << c.shown << "]";
}

// The fixture is a plain class, not a testing::Test, so that it can be combined with TestWithParam
// here and with Test below without a second Test base.
class SampleSizeNeeded : public SampleSizeFixture, public testing::TestWithParam<Case> {};

TEST_P(SampleSizeNeeded, ShowsTheSampleSize)
{
    const Case& c = GetParam();
    numeric::FloatingPointScope scope;
    EXPECT_EQ(ComputeSampleSizeNeeded(c.first, c.population, c.percentage, Z(c.level)), c.shown);
    EXPECT_TRUE(mathErrors.empty());
    // Inexact is left out of the mask because ordinary rounding raises it.
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
}

// For 95%, margin 5 and P=50 the formula gives 1.96² × 0.25 / 0.05² = 384.16, shown as 385. A
// population of 1000 divides that by 1 + 383.16 / 1000, giving 277.7, shown as 278.
INSTANTIATE_TEST_SUITE_P(Table, SampleSizeNeeded, testing::Values(
    Case{95, "5", "", "50", "385"},
    Case{95, "5", "1000", "50", "278"},
    Case{95, "5", "100", "50", "80"},
    Case{95, "3", "", "50", "1066"},
    Case{80, "5", "", "50", "165"},
    Case{90, "5", "", "50", "271"},
    Case{99, "5", "", "50", "664"},
    Case{99, "5", "1000", "50", "400"},
    Case{95, "5", "1", "50", "2"},
    // Missing or zero margin of error, zero or unreadable population.
    Case{95, "", "", "50", ""},
    Case{95, "  ", "1000", "50", ""},
    Case{95, "0", "", "50", ""},
    Case{95, "abc", "1000", "50", ""},
    Case{95, "5", "0", "50", ""},
    Case{95, "5", "abc", "50", ""},
    Case{95, "5", "", "", ""},
    Case{95, "5", "", " \t", ""},
    // Percentages are not limited to 0..100.
    Case{95, "5", "", "0", "1"},
    Case{95, "5", "", "100", "1"},
    Case{95, "5", "", "-50", "-1152"},
    Case{95, "5", "", "-0", "1"},
    // The sign of the margin does not matter; texts are read by their prefix.
    Case{95, "-5", "", "50", "385"},
    Case{95, " 5abc", "1000xyz", "50%", "278"},
    Case{95, "5", "   ", "50", "385"},
    Case{95, ".5e1", "1e3", "5e1", "278"},
    // An infinite population is no correction at all.
    Case{95, "5", "1e999", "50", "385"},
    // Beyond the 32-bit range the whole number is printed in full.
    Case{95, "0.001", "1e12", "50", "9512640600"}));

class ResultingConfidenceInterval : public SampleSizeFixture, public testing::TestWithParam<Case> {};

TEST_P(ResultingConfidenceInterval, ShowsTheMarginOfError)
{
    const Case& c = GetParam();
    numeric::FloatingPointScope scope;
    EXPECT_EQ(ComputeResultingConfidenceInterval(c.first, c.population, c.percentage, Z(c.level)), c.shown);
    EXPECT_TRUE(mathErrors.empty());
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
}

// A sample of 400 gives 1.96 × sqrt(0.25 / 400) = 4.90%; a population of 1000 multiplies it by
// sqrt(600 / 999), giving 3.80. A blank population acts as one million here, not as unlimited:
// 999999 shows 0.00 where the uncorrected 0.098 would print as 0.10.
INSTANTIATE_TEST_SUITE_P(Table, ResultingConfidenceInterval, testing::Values(
    Case{95, "400", "", "50", "4.90"},
    Case{95, "400", "1000", "50", "3.80"},
    Case{95, "1000", "", "50", "3.10"},
    Case{80, "400", "", "50", "3.20"},
    Case{90, "400", "", "50", "4.11"},
    Case{99, "400", "", "50", "6.44"},
    Case{95, "999999", "", "50", "0.00"},
    Case{95, "1000000", "", "50", ""},
    Case{95, "1", "2", "50", "98.00"},
    Case{99, "1", "", "50", "128.79"},
    Case{95, "100", "500", "30", "8.04"},
    Case{95, "400", "", "0", "0.00"},
    Case{95, "400", "", "100", "0.00"},
    Case{95, "400", "", "-0", "0.00"},
    // Sample not above 0, population not above 1, sample above population.
    Case{95, "0", "", "50", ""},
    Case{95, "-5", "1000", "50", ""},
    Case{95, "abc", "", "50", ""},
    Case{95, "", "", "50", ""},
    Case{95, "400", "1", "50", ""},
    Case{95, "400", "abc", "50", ""},
    Case{95, "400", "399", "50", ""},
    Case{95, "400", "", "", ""},
    Case{95, " 400 ", "1000abc", "50x", "3.80"}));

class SampleSizeFaults : public SampleSizeFixture, public testing::Test {};

TEST_F(SampleSizeFaults, HugePercentageOverflowsTheSampleSize)
{
    numeric::FloatingPointScope scope;
    try {
        // As a fraction P is 1e154, so P(1-P) is about -1e308; the factor 1.96² / 0.05² = 1536.64
        // takes it past the double range.
        ComputeSampleSizeNeeded("5", "", "1e156", Z(95));
        FAIL() << "no fault";
    } catch (const numeric::FloatingPointError& e) {
        EXPECT_STREQ(e.what(), numeric::kOverflowMessage);
    }
}

TEST_F(SampleSizeFaults, InfiniteValuesThatMeetAreInvalid)
{
    // The unary plus turns each lambda into a function pointer; without it the two closures have
    // different types and cannot share one braced list.
    for (auto compute : {+[] { ComputeResultingConfidenceInterval("400", "1e999", "50", Z(95)); },
                         +[] { ComputeSampleSizeNeeded("5", "", "1e999", Z(95)); }}) {
        // A scope per pass keeps the first computation's flags out of the second.
        numeric::FloatingPointScope scope;
        try {
            compute();
            // Unlike FAIL, this does not return, so the second computation still runs.
            ADD_FAILURE() << "no fault";
        } catch (const numeric::FloatingPointError& e) {
            EXPECT_STREQ(e.what(), numeric::kInvalidOperationMessage);
        }
    }
}

TEST_F(SampleSizeFaults, TinySampleOverflowsTheMarginOfError)
{
    numeric::FloatingPointScope scope;
    // The smallest positive double passes a check for a sample above 0, but 0.25 divided by it is
    // beyond the double range.
    EXPECT_THROW(ComputeResultingConfidenceInterval("5e-324", "", "50", Z(95)), numeric::FloatingPointError);
}

// A percentage outside 0..100 on page 2: the square root's domain error is
// reported once, and the NaN that follows must not be mistaken for an
// invalid operation.
TEST_F(SampleSizeFaults, PercentageOutsideRangeReportsSqrtDomainAndShowsNan)
{
    for (const char* percentage : {"-50", "150", "101", "1e999"}) {
        SCOPED_TRACE(percentage);
        // One fixture serves the whole loop, so errors from the previous percentage must go before
        // the next is counted.
        mathErrors.clear();
        numeric::FloatingPointScope scope;
        EXPECT_EQ(ComputeResultingConfidenceInterval("400", "1000", percentage, Z(95)), "+NAN");
        EXPECT_EQ(mathErrors, std::vector<std::string>{"sqrt: DOMAIN error"});
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
    }
}

}  // namespace
