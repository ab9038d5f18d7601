/*
 * Checks the normal tail probabilities and the seven significance tests built on them, comparing
 * printed texts so that rounding is covered too. The tail table runs NormalTailProbabilities
 * directly. The page tables are lists of Row, which OnPage joins with the function under test into
 * PageCase values, so a single parameterized test serves all seven. The closing tests cover what a
 * table row does not show: infinite inputs, the caller's floating-point flags and a wrong number
 * of inputs.
 */
#include "significance/Significance.h"

#include "numeric/Numeric.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// ---- Normal tail probabilities ----

struct TailCase {
    double z;
    // The confidences are complements of the significances: for 1.96, 0.050 pairs with 0.950 and
    // 0.025 with 0.975. Only the first text keeps the sign of z.
    Texts shown;  // z, two-tail sig, two-tail conf, one-tail sig, one-tail conf
};

std::ostream& operator<<(std::ostream& out, const TailCase& c)
{
    return out << "z=" << c.z;
}

class NormalTail : public testing::TestWithParam<TailCase> {};

TEST_P(NormalTail, GivesThePolynomialsFiguresAsPrinted)
{
    const TailCase& c = GetParam();
    const auto levels = significance::NormalTailProbabilities(c.z);
    // The result may be empty, so the test has to stop here before it is dereferenced below.
    ASSERT_TRUE(levels);
    const Texts shown{numeric::Format("%.3f", c.z), numeric::Format("%.3f", levels->twoTailSignificance),
                      numeric::Format("%.3f", levels->twoTailConfidence),
                      numeric::Format("%.3f", levels->oneTailSignificance),
                      numeric::Format("%.3f", levels->oneTailConfidence)};
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, NormalTail,
                         testing::Values(TailCase{0, {"0.000", "1.000", "0.000", "0.500", "0.500"}},
                                         TailCase{1, {"1.000", "0.317", "0.683", "0.159", "0.841"}},
                                         TailCase{1.645, {"1.645", "0.100", "0.900", "0.050", "0.950"}},
                                         TailCase{1.96, {"1.960", "0.050", "0.950", "0.025", "0.975"}},
                                         TailCase{-1.96, {"-1.960", "0.050", "0.950", "0.025", "0.975"}},
                                         // An exact normal tail would print 0.046 / 0.954 here.
                                         TailCase{2, {"2.000", "0.045", "0.955", "0.023", "0.977"}},
                                         TailCase{2.576, {"2.576", "0.010", "0.990", "0.005", "0.995"}},
                                         TailCase{3, {"3.000", "0.003", "0.997", "0.001", "0.999"}},
                                         TailCase{5, {"5.000", "0.000", "1.000", "0.000", "1.000"}},
                                         TailCase{-40, {"-40.000", "0.000", "1.000", "0.000", "1.000"}}));

// The printed table above is the check of the polynomial's figures; here
// the sign of z does not count and one tail is half of two.
TEST(NormalTailProbabilities, DependOnlyOnTheMagnitude)
{
    for (double z : {0.3, 0.89, 2.0, 4.2}) {
        const auto plus = significance::NormalTailProbabilities(z);
        const auto minus = significance::NormalTailProbabilities(-z);
        ASSERT_TRUE(plus && minus);
        // Exact equality of doubles is intended: both signs must go through identical arithmetic,
        // not merely agree closely.
        EXPECT_EQ(plus->twoTailSignificance, minus->twoTailSignificance);
        EXPECT_EQ(plus->oneTailConfidence, minus->oneTailConfidence);
        // Halving a double of this size is exact, so no tolerance is needed.
        EXPECT_EQ(plus->oneTailSignificance, plus->twoTailSignificance * 0.5);
    }
    // The polynomial's, not the exact tail's 0.0455003.
    EXPECT_NEAR(significance::NormalTailProbabilities(2)->twoTailSignificance, 0.045492, 5e-7);
}

// ---- The seven tests ----

using Compute = significance::TestOutcome (*)(std::span<const std::string>);

// One row for any of the seven tests. The number of inputs and of shown texts varies with the
// function, which is why both are vectors.
struct PageCase {
    const char* name;
    Compute compute;
    Texts inputs;
    Texts shown;  // empty: every output stays empty
    std::string message = {};
};

std::ostream& operator<<(std::ostream& out, const PageCase& c)
{
    return out << c.name;
}

const std::string kP1 = "The value for Percent #1 cannot exceed 100.";
const std::string kP2 = "The value for Percent #2 cannot exceed 100.";

// Several tests reach z = 2 by different routes: (0.55 - 0.50) / sqrt(0.25 / 400) for a
// proportion, and 5 / (15 / sqrt(36)) for an average.
const Texts kTwo = {"2.000", "0.045", "0.955", "0.023", "0.977"};
const Texts kMinusTwo = {"-2.000", "0.045", "0.955", "0.023", "0.977"};

// The page tables below instantiate this one suite under their own prefixes, as in
// TwoCategories/Page. The plain TESTs named Page form a separate suite without parameters.
class Page : public testing::TestWithParam<PageCase> {};

TEST_P(Page, ShowsAllResultsOrNone)
{
    const PageCase& c = GetParam();
    const significance::TestOutcome outcome = c.compute(c.inputs);
    // Comparing whole vectors also checks the number of texts, so a partly filled page fails.
    EXPECT_EQ(outcome.texts, c.shown);
    EXPECT_EQ(outcome.message, c.message);
}

// A page's table: per row its name, what is typed, what is shown and the
// message.
struct Row {
    const char* name;
    Texts inputs;
    Texts shown;  // empty: every output stays empty
    std::string message = {};
};

// Puts the same function on each row, so a table names it once. Rows keep their order and are
// copied.
std::vector<PageCase> OnPage(Compute compute, const std::vector<Row>& rows)
{
    std::vector<PageCase> cases;
    for (const Row& row : rows)
        cases.push_back({row.name, compute, row.inputs, row.shown, row.message});
    return cases;
}

// Row names become test names, so they must be unique within a table and use only letters, digits
// and underscores; F7_rMinus05 spells out its sign for that reason.
std::string CaseName(const testing::TestParamInfo<PageCase>& info)
{
    return info.param.name;
}

using namespace significance;

INSTANTIATE_TEST_SUITE_P(
    TwoCategories, Page,
    testing::ValuesIn(
        OnPage(ComputeTwoCategoriesTest,
               {{"F1", {"40", "30", "200"}, {"1.703", "0.089", "0.911", "0.044", "0.956"}},
                {"F1_sumAbove100", {"70", "60", "100"}, {"0.880", "0.379", "0.621", "0.189", "0.811"}},
                {"F1_blanksAroundAndCrLf", {" 40 ", "30\r\n", "+200."}, {"1.703", "0.089", "0.911", "0.044", "0.956"}},
                {"F1_100and0", {"100", "0", "50"}, {}},
                {"F1_0and0", {"0", "0", "50"}, {}},
                {"F1_exactly100_noMessage", {"100", "100", "50"}, {"0.000", "1.000", "0.000", "0.500", "0.500"}},
                {"F1_percent1Above100", {"150", "30", "0"}, {}, kP1},
                {"F1_percent1Above100_sizeMissing", {"150", "30", ""}, {}},
                {"F1_percent2Above100", {"30", "100.5", "10"}, {}, kP2},
                {"F1_bothAbove100", {"101", "102", "10"}, {}, kP1},
                {"F1_negativePercent", {"-5", "30", "10"}, {}},
                {"F1_zeroSize", {"40", "30", "0"}, {}},
                {"F1_notNumeric", {"40", "3O", "200"}, {}},
                {"F1_twoPoints", {"40", "30", "2.0.0"}, {}},
                {"F1_onlyBlanks", {"40", "   ", "200"}, {}}})),
    CaseName);

// The variances of two samples add up: 0.1 / sqrt(0.25 / 100 + 0.24 / 100) = 1.429. A negative
// percentage is computed as typed, since -0.05 × 1.05 + 0.25 is still positive. With 0 or 100 in
// both fields the variance is zero and nothing is shown.
INSTANTIATE_TEST_SUITE_P(
    TwoIndependentPercentages, Page,
    testing::ValuesIn(
        OnPage(ComputeTwoIndependentPercentagesTest,
               {{"F2", {"50", "40", "100", "100"}, {"1.429", "0.153", "0.847", "0.077", "0.923"}},
                {"F2_negativeUsedAsTyped", {"-5", "50", "100", "100"}, {"-12.376", "0.000", "1.000", "0.000", "1.000"}},
                {"F2_0and100", {"0", "100", "100", "100"}, {}},
                {"F2_100and100", {"100", "100", "100", "100"}, {}},
                {"F2_percent1Above100", {"200", "50", "100", "100"}, {}, kP1},
                {"F2_percent2Above100_sizeZero", {"50", "200", "0", "100"}, {}, kP2},
                {"F2_secondSizeZero", {"50", "40", "100", "0"}, {}}})),
    CaseName);

// The standard error uses the theoretical share alone, sqrt(p(1 - p) / n). An observed 120
// therefore still gives 0.7 / 0.05 = 14, whereas a theoretical 0 or 100 leaves a zero divisor and
// 120 a negative root.
INSTANTIATE_TEST_SUITE_P(ProportionVsTheoretical, Page,
                         testing::ValuesIn(OnPage(ComputeProportionVsTheoreticalTest,
                                                  {{"F3", {"55", "50", "400"}, kTwo},
                                                   {"F3_below", {"45", "50", "400"}, kMinusTwo},
                                                   {"F3_observedAbove100_noMessage",
                                                    {"120", "50", "100"},
                                                    {"14.000", "0.000", "1.000", "0.000", "1.000"}},
                                                   {"F3_theoretical0", {"55", "0", "100"}, {}},
                                                   {"F3_theoretical100", {"55", "100", "100"}, {}},
                                                   {"F3_theoretical120", {"55", "120", "100"}, {}},
                                                   {"F3_negativeObserved", {"-1", "50", "100"}, {}}})),
                         CaseName);

// The inputs are the four cells of a two-by-two table, and four texts precede the usual five: two
// percentages, the total and the correlation. For F4 the percentages are (30 + 20) / 100 and (30 +
// 10) / 100, and z = (20 - 10) / sqrt(30 - 10² / 100) = 1.857. Fractional counts are used
// unrounded; only the printed total of 40.4 becomes 40.
INSTANTIATE_TEST_SUITE_P(
    TwoMatchedPercentages, Page,
    testing::ValuesIn(OnPage(ComputeTwoMatchedPercentagesTest,
                             {{"F4",
                               {"30", "10", "20", "40"},
                               {"50.0%", "40.0%", "100", "0.408", "1.857", "0.063", "0.937", "0.032", "0.968"}},
                              {"F4_second",
                               {"40", "5", "15", "40"},
                               {"55.0%", "45.0%", "100", "0.616", "2.294", "0.022", "0.978", "0.011", "0.989"}},
                              {"F4_even",
                               {"25", "25", "25", "25"},
                               {"50.0%", "50.0%", "100", "0.000", "0.000", "1.000", "0.000", "0.500", "0.500"}},
                              {"F4_fractionalCounts",
                               {"10.4", "10", "10", "10"},
                               {"50.5%", "50.5%", "40", "0.010", "0.000", "1.000", "0.000", "0.500", "0.500"}},
                              {"F4_zeroCell", {"30", "10", "0", "40"}, {}},
                              {"F4_negativeCell", {"30", "-10", "20", "40"}, {}},
                              {"F4_cellMissing", {"30", "10", "20", ""}, {}}})),
    CaseName);

// Inputs run average, deviation, size for each sample. Deviations enter squared, so their sign has
// no effect: 1 / sqrt(4 / 50 + 4 / 50) = 2.5 either way.
INSTANTIATE_TEST_SUITE_P(
    TwoIndependentAverages, Page,
    testing::ValuesIn(OnPage(
        ComputeTwoIndependentAveragesTest,
        {{"F5", {"10", "2", "50", "9", "2", "50"}, {"2.500", "0.012", "0.988", "0.006", "0.994"}},
         {"F5_swapped", {"9", "2", "50", "10", "2", "50"}, {"-2.500", "0.012", "0.988", "0.006", "0.994"}},
         {"F5_negativeDeviation", {"10", "-2", "50", "9", "2", "50"}, {"2.500", "0.012", "0.988", "0.006", "0.994"}},
         {"F5_bothDeviations0", {"10", "0", "50", "9", "0", "50"}, {}},
         {"F5_secondSizeNegative", {"10", "2", "50", "9", "2", "-50"}, {}}})),
    CaseName);

// Here the deviation divides unsquared, so a negative one turns the sign of z, unlike in the test
// of two averages. A size below 1 is accepted: 5 / (15 / sqrt(0.5)) = 0.236.
INSTANTIATE_TEST_SUITE_P(AverageVsTheoretical, Page,
                         testing::ValuesIn(OnPage(ComputeAverageVsTheoreticalTest,
                                                  {{"F6", {"105", "100", "15", "36"}, kTwo},
                                                   {"F6_below", {"95", "100", "15", "36"}, kMinusTwo},
                                                   {"F6_negativeDeviation", {"105", "100", "-15", "36"}, kMinusTwo},
                                                   {"F6_deviation0", {"105", "100", "0", "36"}, {}},
                                                   {"F6_size0", {"105", "100", "15", "0"}, {}},
                                                   {"F6_halfSize",
                                                    {"105", "100", "15", "0.5"},
                                                    {"0.236", "0.814", "0.186", "0.407", "0.593"}}})),
                         CaseName);

// The correlation reduces the variance of the difference: (4 + 4 - 2 × 0.5 × 2 × 2) / 16 = 0.25,
// so z = 1 / 0.5 = 2. A correlation of 1 brings it to zero here and 1.5 below zero, and both show
// nothing.
INSTANTIATE_TEST_SUITE_P(
    TwoMatchedAverages, Page,
    testing::ValuesIn(
        OnPage(ComputeTwoMatchedAveragesTest,
               {{"F7_r05", {"10", "2", "9", "2", "0.5", "16"}, kTwo},
                {"F7_r0", {"10", "2", "9", "2", "0", "16"}, {"1.414", "0.157", "0.843", "0.079", "0.921"}},
                {"F7_rMinus05", {"10", "2", "9", "2", "-0.5", "16"}, {"1.155", "0.248", "0.752", "0.124", "0.876"}},
                {"F7_r1", {"10", "2", "9", "2", "1", "16"}, {}},
                {"F7_r15", {"10", "2", "9", "2", "1.5", "16"}, {}},
                {"F7_size0", {"10", "2", "9", "2", "0.5", "0"}, {}}})),
    CaseName);

// Hundreds of digits read as an infinite value; whatever that does to the
// arithmetic, a page shows all of its results or none, and never a
// non-number.
TEST(Page, InputsBeyondTheRangeOfADoubleShowNothing)
{
    const std::string huge(400, '9');
    const std::string minusHuge = "-" + huge;
    EXPECT_TRUE(ComputeTwoCategoriesTest(Texts{"40", "30", huge}).texts.empty());
    // An infinite percentage still compares above 100, so the message appears as for any other
    // excess.
    EXPECT_EQ(ComputeTwoCategoriesTest(Texts{huge, "30", "10"}).message, kP1);
    EXPECT_TRUE(ComputeTwoIndependentPercentagesTest(Texts{minusHuge, "50", "10", "10"}).texts.empty());
    EXPECT_TRUE(ComputeTwoMatchedPercentagesTest(Texts{huge, "1", "1", "1"}).texts.empty());
    EXPECT_TRUE(ComputeTwoMatchedPercentagesTest(Texts{"1", "1", "1", huge}).texts.empty());
    EXPECT_TRUE(ComputeTwoIndependentAveragesTest(Texts{huge, "2", "50", "9", "2", "50"}).texts.empty());
    EXPECT_TRUE(ComputeTwoMatchedAveragesTest(Texts{"1", huge, "2", huge, "0.5", "10"}).texts.empty());
    // z = 5e80: the polynomial's fourth and fifth powers overflow.
    EXPECT_TRUE(ComputeAverageVsTheoreticalTest(Texts{"5", "0", "0." + std::string(79, '0') + "1", "1"}).texts.empty());
    // A large but representable z still shows the limits.
    EXPECT_EQ(ComputeAverageVsTheoreticalTest(Texts{"1000000", "0", "1", "1"}).texts,
              (Texts{"1000000.000", "0.000", "1.000", "0.000", "1.000"}));
}

// What the arithmetic raises (the overflows above) stays inside the test:
// the caller's flags come back as they were.
TEST(Page, CallersFlagsAreKept)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    // Starting with one flag raised lets the last comparison catch both a flag that leaks out and
    // one that gets wiped.
    std::feraiseexcept(FE_INEXACT);
    // The deviation is 1e-80, so z is 5e80 and its fourth power, about 6e322, overflows inside the
    // call.
    EXPECT_TRUE(ComputeAverageVsTheoreticalTest(Texts{"5", "0", "0." + std::string(79, '0') + "1", "1"}).texts.empty());
    EXPECT_TRUE(ComputeTwoCategoriesTest(Texts{"40", "30", std::string(400, '9')}).texts.empty());
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
    // Keeps the raised flag from reaching later tests in the same thread.
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Page, WrongNumberOfInputsIsAProgrammingError)
{
    // Unusable text gives an empty outcome, but a wrong count throws: one input short of three
    // here, one more than six below.
    EXPECT_THROW(ComputeTwoCategoriesTest(Texts{"1", "2"}), std::invalid_argument);
    EXPECT_THROW(ComputeTwoMatchedAveragesTest(Texts{"1", "2", "3", "4", "5", "6", "7"}), std::invalid_argument);
}

}  // namespace
