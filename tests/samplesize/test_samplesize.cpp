#include "samplesize/SampleSize.h"

#include "numeric/FloatingPoint.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <functional>
#include <string>
#include <vector>

namespace {

using samplesize::ComputeResultingConfidenceInterval;
using samplesize::ComputeSampleSizeNeeded;

const char* Z(int percent)
{
    for (numeric::ConfidenceLevel level : numeric::kConfidenceLevels)
        if (numeric::Percent(level) == percent)
            return samplesize::ZScoreText(level);
    return "";
}

class SampleSizeFixture {
protected:
    SampleSizeFixture() { numeric::InitFloatingPoint(); }
};

// A computation reports only its own faults and leaves the caller's
// status flags exactly as they were, raised ones included.
void ExpectCallerFlagsKept(const std::function<void()>& compute)
{
    for (int before : {0, FE_INVALID | FE_OVERFLOW}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        if (before)
            std::feraiseexcept(before);
        compute();
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), before);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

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

using Page
    = samplesize::Result (*)(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view);

// The page shows the case's text, with no fault and no math error.
void ExpectShown(Page page, const Case& c)
{
    ExpectCallerFlagsKept([&] {
        const auto result = page(c.first, c.population, c.percentage, Z(c.level), {});
        EXPECT_EQ(result.text, c.shown);
        EXPECT_TRUE(result.faults.mathErrors.empty());
        EXPECT_EQ(result.faults.fault, "");
    });
}

class SampleSizeNeeded : public SampleSizeFixture, public testing::TestWithParam<Case> {};

TEST_P(SampleSizeNeeded, ShowsTheSampleSize)
{
    ExpectShown(ComputeSampleSizeNeeded, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleSizeNeeded,
    testing::Values(Case{95, "5", "", "50", "385"}, Case{95, "5", "1000", "50", "278"},
                    Case{95, "5", "100", "50", "80"}, Case{95, "3", "", "50", "1066"}, Case{80, "5", "", "50", "165"},
                    Case{90, "5", "", "50", "271"}, Case{99, "5", "", "50", "664"}, Case{99, "5", "1000", "50", "400"},
                    Case{95, "5", "1", "50", "2"},
                    // Missing or zero margin of error, zero or unreadable population.
                    Case{95, "", "", "50", ""}, Case{95, "", "1000", "50", ""}, Case{95, "  ", "1000", "50", ""},
                    Case{95, "0", "", "50", ""}, Case{95, "0", "1000", "50", ""}, Case{95, "abc", "", "50", ""},
                    Case{95, "abc", "1000", "50", ""}, Case{95, "5", "0", "50", ""}, Case{95, "5", "abc", "50", ""},
                    Case{95, "5", "", "", ""}, Case{95, "5", "", " \t", ""}, Case{95, "5", "", "0", "1"},
                    Case{95, "5", "", "100", "1"}, Case{95, "5", "", "-0", "1"},
                    // A percentage outside 0..100 or a population below 1 has no sample
                    // size (the formula would give -1152, -3081 or -4).
                    Case{95, "5", "", "-50", ""}, Case{95, "5", "", "200", ""}, Case{95, "5", "", "100.001", ""},
                    Case{95, "5", "", "1e156", ""}, Case{95, "5", "", "1e999", ""}, Case{95, "5", "-5", "50", ""},
                    Case{95, "5", "0.5", "50", ""},
                    // The sign of the margin does not matter; texts are read by their prefix.
                    Case{95, "-5", "", "50", "385"}, Case{95, " 5abc", "1000xyz", "50%", "278"},
                    Case{95, "5x", "1000 people", "50", "278"}, Case{95, "5", "   ", "50", "385"},
                    Case{95, ".5e1", "1e3", "5e1", "278"},
                    // An infinite population is no correction at all.
                    Case{95, "5", "1e999", "50", "385"},
                    // Beyond the 32-bit range the whole number is printed in full.
                    Case{95, "0.001", "1e12", "50", "9512640600"}));

class ResultingConfidenceInterval : public SampleSizeFixture, public testing::TestWithParam<Case> {};

TEST_P(ResultingConfidenceInterval, ShowsTheMarginOfError)
{
    ExpectShown(ComputeResultingConfidenceInterval, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, ResultingConfidenceInterval,
                         testing::Values(Case{95, "400", "", "50", "4.90"}, Case{95, "400", "1000", "50", "3.80"},
                                         Case{95, "1000", "", "50", "3.10"}, Case{80, "400", "", "50", "3.20"},
                                         Case{90, "400", "", "50", "4.11"}, Case{99, "400", "", "50", "6.44"},
                                         Case{95, "999999", "", "50", "0.00"}, Case{95, "1000000", "", "50", ""},
                                         Case{95, "1", "2", "50", "98.00"}, Case{99, "1", "", "50", "128.79"},
                                         Case{95, "100", "500", "30", "8.04"}, Case{95, "400", "", "0", "0.00"},
                                         Case{95, "400", "", "100", "0.00"}, Case{95, "400", "", "-0", "0.00"},
                                         // Sample not above 0, population not above 1, sample above population.
                                         Case{95, "0", "", "50", ""}, Case{95, "0", "1000", "50", ""},
                                         Case{95, "-5", "", "50", ""}, Case{95, "-5", "1000", "50", ""},
                                         Case{95, "abc", "", "50", ""}, Case{95, "abc", "1000", "50", ""},
                                         Case{95, "", "", "50", ""}, Case{95, "400", "1", "50", ""},
                                         Case{95, "400", "abc", "50", ""}, Case{95, "400", "399", "50", ""},
                                         Case{95, "400", "", "", ""}, Case{95, " 400 ", "1000abc", "50x", "3.80"}));

struct FaultCase {
    const char* name;
    samplesize::Result (*compute)();
    const char* fault;
};

class SampleSizeFaults : public SampleSizeFixture, public testing::TestWithParam<FaultCase> {};

TEST_P(SampleSizeFaults, FaultEmptiesTheResult)
{
    const FaultCase& c = GetParam();
    ExpectCallerFlagsKept([&] {
        const samplesize::Result result = c.compute();
        EXPECT_EQ(result.text, "");
        EXPECT_EQ(result.faults.fault, c.fault);
        EXPECT_TRUE(result.faults.mathErrors.empty());
    });
}

INSTANTIATE_TEST_SUITE_P(
    Table, SampleSizeFaults,
    testing::Values(
        // A margin of 1e-200 % squares to far below the double range.
        FaultCase{"TinyMarginOverflows", [] { return ComputeSampleSizeNeeded("1e-200", "", "50", Z(95)); },
                  numeric::kOverflowMessage},
        FaultCase{"InfinitePopulationMeetsInfinity",
                  [] { return ComputeResultingConfidenceInterval("400", "1e999", "50", Z(95)); },
                  numeric::kInvalidOperationMessage},
        // Out of the window's reach (its z field holds twelve characters).
        FaultCase{"HugeZOverflowsThePercentage",
                  [] { return ComputeResultingConfidenceInterval("400", "", "50", "-1.7e308"); },
                  numeric::kOverflowMessage},
        FaultCase{"InfiniteZOverflows", [] { return ComputeResultingConfidenceInterval("400", "", "50", "4E9994"); },
                  numeric::kOverflowMessage},
        FaultCase{"TinySampleOverflows", [] { return ComputeResultingConfidenceInterval("5e-324", "", "50", Z(95)); },
                  numeric::kOverflowMessage}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

class SampleSizeMathErrors : public SampleSizeFixture, public testing::Test {};

// A percentage outside 0..100 on page 2: the square root's domain error is
// reported once, and the NaN that follows must not be mistaken for an
// invalid operation.
TEST_F(SampleSizeMathErrors, PercentageOutsideRangeReportsSqrtDomainAndShowsNan)
{
    for (const char* population : {"1000", ""})
        for (const char* percentage : {"-50", "150", "101", "1e999"}) {
            SCOPED_TRACE(std::string("N=") + population + " P=" + percentage);
            ExpectCallerFlagsKept([&] {
                const auto result = ComputeResultingConfidenceInterval("400", population, percentage, Z(95));
                EXPECT_EQ(result.text, "+NAN");
                EXPECT_EQ(result.faults.mathErrors, std::vector<std::string>{"sqrt: DOMAIN error"});
                EXPECT_EQ(result.faults.fault, "");
            });
        }
}

}  // namespace
