// The planner's design effect and fieldwork: worked examples, empty
// outputs for incomplete or invalid input, and that an empty design effect
// changes nothing.
#include "samplesize/SampleSize.h"

#include "numeric/FloatingPoint.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace {

using samplesize::ComputeFieldwork;
using samplesize::ComputeResultingConfidenceInterval;
using samplesize::ComputeSampleSizeNeeded;

// A row for either page: on page 2 the margin field carries the sample size. The z value is given
// as text directly, without a lookup by confidence level.
struct DeffCase {
    const char* margin;
    const char* population;
    const char* percentage;
    const char* z;
    const char* deff;
    const char* shown;
};

class SampleSizeWithDeff : public testing::TestWithParam<DeffCase> {
protected:
    SampleSizeWithDeff() { numeric::InitFloatingPoint(); }
};

TEST_P(SampleSizeWithDeff, ShowsTheSampleSize)
{
    const auto& c = GetParam();
    const auto r = ComputeSampleSizeNeeded(c.margin, c.population, c.percentage, c.z, c.deff);
    EXPECT_EQ(r.text, c.shown);
    // Refused input empties the text but is not a fault, so this holds for the empty rows as well.
    EXPECT_FALSE(r.faults.Failed());
}

// The design effect multiplies the sample size before the population correction: with 3 and a
// population of 400, 384.16 becomes 1152.48, and dividing by 1 + 1151.48 / 400 gives 297.1, shown
// as 298. A blank counts as 1. This field is read strictly, so trailing letters, an exponent or a
// decimal comma empty the result instead of being read by their prefix.
INSTANTIATE_TEST_SUITE_P(
    Page1, SampleSizeWithDeff,
    testing::Values(DeffCase{"5", "", "50", "1.96", "2", "768"},  // B7
                    DeffCase{"5", "400", "50", "1.96", "3", "298"},  // B9
                    DeffCase{"5", "", "50", "1.96", "", "385"}, DeffCase{"5", "", "50", "1.96", "  ", "385"},
                    DeffCase{"5", "", "50", "1.96", "1", "385"}, DeffCase{"5", "", "50", "1.96", "0.5", "193"},
                    DeffCase{"5", "", "50", "1.96", "0", ""}, DeffCase{"5", "", "50", "1.96", "-2", ""},
                    DeffCase{"5", "", "50", "1.96", "2x", ""}, DeffCase{"5", "", "50", "1.96", "1e3", ""},
                    DeffCase{"5", "", "50", "1.96", "1,5", ""}, DeffCase{"", "", "50", "1.96", "2", ""}));

class MarginWithDeff : public testing::TestWithParam<DeffCase> {
protected:
    MarginWithDeff() { numeric::InitFloatingPoint(); }
};

TEST_P(MarginWithDeff, ShowsTheMargin)
{
    const auto& c = GetParam();
    const auto r = ComputeResultingConfidenceInterval(c.margin, c.population, c.percentage, c.z, c.deff);
    EXPECT_EQ(r.text, c.shown);
    EXPECT_FALSE(r.faults.Failed());
}

// The margin grows with the square root of the design effect, so 4 doubles it. The blank
// population still counts as one million: 2 × 3.099 would print as 6.20, but the factor
// sqrt(999000 / 999999) brings it to 6.195, shown as 6.19.
INSTANTIATE_TEST_SUITE_P(Page2, MarginWithDeff,
                         testing::Values(DeffCase{"1000", "", "50", "1.96", "1.8", "4.16"},  // B8
                                         DeffCase{"1000", "", "50", "1.96", "", "3.10"},
                                         DeffCase{"1000", "", "50", "1.96", "4", "6.19"},
                                         DeffCase{"1000", "", "50", "1.96", "0", ""},
                                         DeffCase{"1000", "", "50", "1.96", "abc", ""}));

// With the design effect empty the result is the one of the planner without it,
// over a spread of inputs (faults and math errors alike).
TEST(DesignEffectEmpty, ChangesNothing)
{
    // A plain TEST has no fixture constructor to do this.
    numeric::InitFloatingPoint();
    // The lists give 8 × 5 × 6 × 3 = 720 combinations, run on both pages. They include extremes:
    // 1e-300 squares to zero and 1e200 squares past the double range.
    const char* firsts[] = {"5", "4.9", "0.1", "0", "1e-300", "12abc", "-3", ""};
    const char* populations[] = {"", "400", "1", "0", "1e308"};
    const char* percentages[] = {"50", "0", "100", "101", "-5", ""};
    const char* zs[] = {"1.96", "2.5758", "1e200"};
    for (const char* a : firsts)
        for (const char* N : populations)
            for (const char* p : percentages)
                for (const char* z : zs) {
                    const auto old1 = ComputeSampleSizeNeeded(a, N, p, z);
                    const auto new1 = ComputeSampleSizeNeeded(a, N, p, z, "");
                    EXPECT_EQ(new1.text, old1.text);
                    // Two empty texts can have different causes, so the fault and the math errors
                    // are compared as well.
                    EXPECT_EQ(new1.faults.fault, old1.faults.fault);
                    EXPECT_EQ(new1.faults.mathErrors, old1.faults.mathErrors);
                    const auto old2 = ComputeResultingConfidenceInterval(a, N, p, z);
                    const auto new2 = ComputeResultingConfidenceInterval(a, N, p, z, "");
                    EXPECT_EQ(new2.text, old2.text);
                    EXPECT_EQ(new2.faults.fault, old2.faults.fault);
                    EXPECT_EQ(new2.faults.mathErrors, old2.faults.mathErrors);
                }
}

// The three rates are percentages as typed; needed is matched with contactsNeeded and assured with
// contacts95.
struct FieldworkCase {
    const char* sampleSize;
    const char* incidence;
    const char* response;
    const char* other;
    const char* needed;
    const char* assured;
};

class Fieldwork : public testing::TestWithParam<FieldworkCase> {
protected:
    Fieldwork() { numeric::InitFloatingPoint(); }
};

TEST_P(Fieldwork, ShowsTheContacts)
{
    const auto& c = GetParam();
    // Flags left by earlier code would otherwise show up in the last check and be blamed on this
    // call.
    std::feclearexcept(FE_ALL_EXCEPT);
    const auto r = ComputeFieldwork(c.sampleSize, c.incidence, c.response, c.other);
    EXPECT_EQ(r.contactsNeeded, c.needed);
    EXPECT_EQ(r.contacts95, c.assured);
    EXPECT_FALSE(r.faults.Failed());
    // The library's flags stay inside.
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
}

// Contacts needed are the sample size divided by the product of the rates: 400 / (0.2 × 0.1) =
// 20000, and a third rate of 50 doubles it. A blank third rate counts as 100. The second figure is
// the smallest number of contacts that yields the sample with at least 95% probability: at a rate
// of 0.3, 19 contacts give 3 interviews with 95.4%, 18 with only 94.0%. Zero, above 100 or not a
// plain number gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Page1, Fieldwork,
    testing::Values(FieldworkCase{"400", "20", "10", "", "20000", "21656"},  // C1
                    FieldworkCase{"400", "20", "10", "100", "20000", "21656"},
                    // Everyone reached completes: as many contacts as interviews.
                    FieldworkCase{"400", "100", "100", "", "400", "400"},
                    // 385 / 0.3 = 1283.33...: rounded up.
                    FieldworkCase{"385", "30", "100", "", "1284", "1375"},
                    // A whole quotient is not rounded up further.
                    FieldworkCase{"3", "30", "100", "", "10", "19"},
                    FieldworkCase{"400", "20", "10", "50", "40000", "43329"}, FieldworkCase{"", "20", "10", "", "", ""},
                    FieldworkCase{"400", "", "10", "", "", ""}, FieldworkCase{"400", "20", "", "", "", ""},
                    FieldworkCase{"400", "0", "10", "", "", ""}, FieldworkCase{"400", "20", "101", "", "", ""},
                    FieldworkCase{"400", "20", "10", "0", "", ""}, FieldworkCase{"400", "20", "10x", "", "", ""},
                    FieldworkCase{"400", "1e1", "10", "", "", ""},
                    // q beyond 1e15 shows nothing.
                    FieldworkCase{"2000000000", "0.0001", "0.0001", "0.0001", "", ""}));

}  // namespace
