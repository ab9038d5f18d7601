/*
 * Checks the page computations, which take typed texts and give back shown texts and a note,
 * against tables of designed results. A row names its inputs and outputs; RunPage turns the names
 * into the positional list a computation expects, Shown turns the result back into names, and one
 * parameterised test compares texts and note exactly. Separate tests pin the critical z, the
 * caller's floating-point flags and the one-line summaries of what would be significant. Last,
 * printed thresholds are typed into the significance library's own test, and the two must agree to
 * the last printed digit.
 */
#include "differences/Differences.h"

#include "numeric/Numeric.h"
#include "significance/Significance.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using differences::Choices;
using differences::PageResult;
using Texts = std::vector<std::string>;
using Named = std::map<std::string, std::string>;

// Notes are compared character for character, so a change of wording or of the final full stop has
// to be made here as well.
const std::string kDeffNote = "The design effect must be a number above 0.";
// Used for the subgroup and margin pages. The interval page has a single percentage and words its
// note differently, so its row spells the text out.
const std::string kPercentNote = "Percentages must be numbers from 0 to 100.";
const std::string kBaseNote = "Bases must be numbers above 0.";

// A page: its computation and the short names of its inputs and outputs,
// in the order it takes and gives them.
struct Page {
    // The five computations share this signature, which lets one test body run all the tables.
    std::function<PageResult(std::span<const std::string>, const Choices&)> compute;
    // A name's place in this list is the index at which the computation reads that input. The
    // names exist for the tables alone, so a swapped pair would feed a value into the wrong field
    // without any error from the compiler.
    Texts inputs;
    // Same rule for the results: the name at index i labels the text at index i.
    Texts outputs;
};

// Two calculations side by side: inputs 1 to 5 and outputs 0 to 5 are for percentages, the other
// inputs from S1 on and outputs 6 to 8 for means, and Deff governs both. Later tests read outputs
// 0, 2 and 6 by index, so they depend on this order. Needed differences are rounded up: in AM2,
// 1.959964 * sqrt(15*15/100 + 20*20/80) = 5.2774 is shown as 5.278, since 5.277 would fall just
// short.
const Page kDifferenceNeeded{
    differences::ComputeDifferenceNeeded,
    {"Deff", "P1", "N1", "N2", "TargetP2", "Ratio", "S1", "N1Mean", "S2", "N2Mean", "TargetDiff", "RatioMean"},
    {"Above", "UpPts", "Below", "DownPts", "NeedN1", "NeedN2", "DiffMean", "NeedN1Mean", "NeedN2Mean"}};
// The rest is the total without the subgroup, and its share must come out within 0-100 %. With 90
// % of 200 and 40 % of 300 the rest would be (12000 - 18000) / 100 = -60 %, so only a note is
// given; with 60 % of 200 it is exactly 0, which is still accepted.
const Page kSubgroupPct{
    differences::ComputeSubgroupPercentages,
    {"PSub", "PTot", "NSub", "NTot"},
    {"PRest", "NRest", "DiffPct", "MoePct", "ZPct", "TwoTailSig", "OneTailSig", "TwoTailConf", "OneTailConf"}};
// The rest's spread is worked back from both standard deviations, which can contradict each other:
// SD 3 on 100 of 200 cases is more variation than a total SD of 1 can hold. A rest of one case has
// a mean, (3.1 * 10 - 3 * 9) / 1 = 4, but no standard deviation, so everything that needs one
// stays empty.
const Page kSubgroupMean{differences::ComputeSubgroupMeans,
                         {"MeanSub", "MeanTot", "SDSub", "SDTot", "NSubMean", "NTotMean"},
                         {"MeanRest", "SDRest", "NRestMean", "DiffMean", "MoeMean", "ZMean", "TwoTailSig", "OneTailSig",
                          "TwoTailConf", "OneTailConf"}};
// Choices.samples decides which of these inputs count. Independent samples ignore Overlap and
// Corr, and one sample ignores N2, even when those fields hold something unusable. Overlapping
// samples need all six: the overlap may not exceed either base, so 900 is refused beside 800, and
// the correlation must lie between -1 and 1.
const Page kMargin{differences::ComputeMarginOfDifference,
                   {"P1", "N1", "P2", "N2", "Overlap", "Corr"},
                   {"Diff", "Moe", "Low", "High", "Z", "TwoTailSig", "OneTailSig", "TwoTailConf", "OneTailConf"}};
// The share comes either as a percentage or as a count, 3 of 50 being 6.00 %. The design effect
// divides the base, so N 1000 with Deff 2 gives NEff 500.0, and an empty Deff leaves the base as
// it is.
const Page kInterval{differences::ComputeIntervalOfPercentage,
                     {"Pct", "Count", "N", "Deff"},
                     {"Estimate", "NEff", "WilsonLo", "WilsonHi", "CPLo", "CPHi", "WaldLo", "WaldHi"}};

// "levels": two- and one-tailed significance, two- and one-tailed confidence.
Named Levels(const std::string& twoSig, const std::string& oneSig, const std::string& twoConf,
             const std::string& oneConf)
{
    // These keys are spelled as in the outputs of the three pages that show levels. In the rows
    // below, each confidence is 1 minus its significance: 0.013 goes with 0.987 and 0.006 with
    // 0.994.
    return {{"TwoTailSig", twoSig}, {"OneTailSig", oneSig}, {"TwoTailConf", twoConf}, {"OneTailConf", oneConf}};
}

// Joins a page's own figures with its Levels. The left side is written as Named{...} in the tables
// because a bare braced list cannot stand before a plus sign.
Named operator+(Named a, const Named& b)
{
    // insert keeps an entry that is already there, so for a name on both sides the left value
    // stays.
    a.insert(b.begin(), b.end());
    return a;
}

// One row of a table: what is typed (unnamed inputs empty), the radios,
// and what is shown (unnamed outputs empty).
struct Case {
    // The four tables of worked examples use the id unchanged as the test's name, so there it may
    // hold only letters and digits. The other two tables pass it through CaseName and can use
    // spaces.
    std::string id;
    // Points to one of the pages above, which live as long as the program, so copies of a row stay
    // valid.
    const Page* page;
    // A name left out is the same as an empty field.
    Named typed;
    // Written as {} for the defaults: 95 %, two-tailed, no power, independent samples.
    Choices choices;
    // A name left out means that this output must be empty, so {} demands that the page show no
    // figures.
    Named shown;
    // An empty text demands that there be no note; it does not mean that the note goes unchecked.
    std::string note;
};

// Lets GoogleTest print a row by its id when a case fails.
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.id;
}

// Power adds its own z to the critical one: 1.959964 + 0.841621 = 2.801585, squared 7.8489. In E6
// this gives 7.8489 * (0.3*0.7 + 0.4*0.6/2) / 0.01 = 259.01, so 260 for the first base. The second
// is twice the unrounded value, 518.03, hence 519 and not 520.
Choices Power80()
{
    Choices c;
    c.powerPercent = 80;
    return c;
}

// Sets how the two samples relate, with the level, tails and power left at their defaults.
Choices Samples(int samples)
{
    Choices c;
    c.samples = samples;
    return c;
}

// Runs one row as if its texts had been typed into the page.
PageResult RunPage(const Page& page, const Named& typed, const Choices& choices)
{
    Texts inputs;
    // Walks the page's list and not the row's, so that the texts come out in the computation's
    // order and in full number, with an empty text for each input the row does not name.
    for (const std::string& name : page.inputs)
        inputs.push_back(typed.contains(name) ? typed.at(name) : std::string());
    // A misspelt name would otherwise be dropped by the loop above, and the row would quietly test
    // an empty field. EXPECT is used since ASSERT cannot return from a function that gives a
    // value.
    for (const auto& [name, text] : typed)
        EXPECT_NE(std::find(page.inputs.begin(), page.inputs.end(), name), page.inputs.end()) << name;
    return page.compute(inputs, choices);
}

// Leaves out empty texts, so that a row lists just what is visible. As the whole map is compared
// afterwards, a figure that should have stayed empty fails the row just as a wrong one does.
Named Shown(const Page& page, const PageResult& result)
{
    Named shown;
    // A differing count fails the test but does not stop it, which is why the loop is bounded by
    // both sizes.
    EXPECT_EQ(result.texts.size(), page.outputs.size());
    for (std::size_t i = 0; i < result.texts.size() && i < page.outputs.size(); ++i)
        if (!result.texts[i].empty())
            shown[page.outputs[i]] = result.texts[i];
    return shown;
}

// One suite shared by all six tables; each INSTANTIATE below adds its rows under its own prefix.
class Examples : public testing::TestWithParam<Case> {};

// A case's id as a test name: letters and digits, the rest '_'.
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    std::string name;
    // "DN p1 100" becomes DN_p1_100. Ids within a table must still differ after this, because
    // GoogleTest does not accept two equal names. The cast is needed since isalnum is undefined
    // for negative char values.
    for (char ch : info.param.id)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// Texts and note are checked by separate EXPECTs, so a failing row reports both.
TEST_P(Examples, ShowExactlyTheDesignedTexts)
{
    const Case& c = GetParam();
    const PageResult result = RunPage(*c.page, c.typed, c.choices);
    EXPECT_EQ(Shown(*c.page, result), c.shown);
    EXPECT_EQ(result.note, c.note);
}

// The worked examples, computed independently of this code.
INSTANTIATE_TEST_SUITE_P(
    DifferenceNeeded, Examples,
    testing::Values(Case{"A1",
                         &kDifferenceNeeded,
                         {{"P1", "50"}, {"N1", "100"}, {"N2", "100"}},
                         {},
                         {{"Above", "63.61"}, {"UpPts", "13.61"}, {"Below", "36.39"}, {"DownPts", "13.61"}},
                         ""},
                    Case{"A5",
                         &kDifferenceNeeded,
                         {{"P1", "0"}, {"N1", "100"}, {"N2", "100"}},
                         {},
                         {{"Above", "3.70"}, {"UpPts", "3.70"}},
                         "none down to 0 %"},
                    Case{"A6",
                         &kDifferenceNeeded,
                         {{"P1", "90"}, {"N1", "20"}, {"N2", "50"}},
                         {},
                         {{"Below", "71.88"}, {"DownPts", "18.12"}},
                         "none up to 100 %"},
                    Case{"A9",
                         &kDifferenceNeeded,
                         {{"Deff", "1.5"}, {"P1", "50"}, {"N1", "400"}, {"N2", "400"}},
                         {},
                         {{"Above", "58.43"}, {"UpPts", "8.43"}, {"Below", "41.57"}, {"DownPts", "8.43"}},
                         ""},
                    Case{"E2",
                         &kDifferenceNeeded,
                         {{"P1", "20"}, {"N1", "200"}, {"N2", "300"}},
                         Power80(),
                         {{"Above", "30.90"}, {"UpPts", "10.90"}, {"Below", "10.63"}, {"DownPts", "9.37"}},
                         ""},
                    Case{"AM2",
                         &kDifferenceNeeded,
                         {{"S1", "15"}, {"N1Mean", "100"}, {"S2", "20"}, {"N2Mean", "80"}},
                         {},
                         {{"DiffMean", "5.278"}},
                         ""},
                    Case{"E6",
                         &kDifferenceNeeded,
                         {{"P1", "30"}, {"TargetP2", "40"}, {"Ratio", "2"}},
                         Power80(),
                         {{"NeedN1", "260"}, {"NeedN2", "519"}},
                         ""},
                    Case{"E9",
                         &kDifferenceNeeded,
                         {{"S1", "15"}, {"S2", "15"}, {"TargetDiff", "5"}},
                         Power80(),
                         {{"NeedN1Mean", "142"}, {"NeedN2Mean", "142"}},
                         ""}),
    [](const auto& info) { return info.param.id; });

// D6 by hand: the rest is (40 * 300 - 50 * 100) / 200 = 35 % on a base of 200. The difference from
// the total is 200/300 of that between subgroup and rest, 2/3 * 15 = 10 points. Its standard error
// is 2/3 * sqrt(0.25/100 + 0.2275/200) = 0.0402, which gives the margin 1.96 * 4.02 = 7.88 and z =
// 0.10 / 0.0402 = 2.487. M1 goes the same way with means: (3.6 * 500 - 3.9 * 120) / 380 = 3.505.
INSTANTIATE_TEST_SUITE_P(
    SubgroupVsTotal, Examples,
    testing::Values(
        Case{"D6",
             &kSubgroupPct,
             {{"PSub", "50"}, {"NSub", "100"}, {"PTot", "40"}, {"NTot", "300"}},
             {},
             Named{{"PRest", "35.00"}, {"NRest", "200"}, {"DiffPct", "10.00"}, {"MoePct", "7.88"}, {"ZPct", "2.487"}}
                 + Levels("0.013", "0.006", "0.987", "0.994"),
             ""},
        Case{"M1",
             &kSubgroupMean,
             {{"MeanSub", "3.9"},
              {"SDSub", "0.8"},
              {"NSubMean", "120"},
              {"MeanTot", "3.6"},
              {"SDTot", "0.9"},
              {"NTotMean", "500"}},
             {},
             Named{{"MeanRest", "3.505"},
                   {"SDRest", "0.910"},
                   {"NRestMean", "380"},
                   {"DiffMean", "0.300"},
                   {"MoeMean", "0.129"},
                   {"ZMean", "4.554"}}
                 + Levels("0.000", "0.000", "1.000", "1.000"),
             ""}),
    [](const auto& info) { return info.param.id; });

// One row for each relation between the samples. D1 adds the two variances: sqrt(0.2475/400 +
// 0.2356/500) = 0.0330, margin 6.47. D3 has one sample, so the variance is (0.45 + 0.40 -
// 0.05*0.05) / 1000 and the margin 5.71; its interval takes in 0, in line with a two-tailed
// significance of 0.086. D4 subtracts a covariance for the 500 shared cases, which narrows the
// margin to 3.62. AT2 has no difference at all: z is 0, and the one-tailed level is 0.500.
INSTANTIATE_TEST_SUITE_P(
    MarginOfDifference, Examples,
    testing::Values(
        Case{"D1",
             &kMargin,
             {{"P1", "45"}, {"N1", "400"}, {"P2", "38"}, {"N2", "500"}},
             {},
             Named{{"Diff", "7.00"}, {"Moe", "6.47"}, {"Low", "0.53"}, {"High", "13.47"}, {"Z", "2.120"}}
                 + Levels("0.034", "0.017", "0.966", "0.983"),
             ""},
        Case{"D3",
             &kMargin,
             {{"P1", "45"}, {"N1", "1000"}, {"P2", "40"}},
             Samples(differences::kSameSample),
             Named{{"Diff", "5.00"}, {"Moe", "5.71"}, {"Low", "-0.71"}, {"High", "10.71"}, {"Z", "1.718"}}
                 + Levels("0.086", "0.043", "0.914", "0.957"),
             ""},
        Case{"D4",
             &kMargin,
             {{"P1", "45"}, {"N1", "1000"}, {"P2", "40"}, {"N2", "1000"}, {"Overlap", "500"}, {"Corr", "0.6"}},
             Samples(differences::kOverlapping),
             Named{{"Diff", "5.00"}, {"Moe", "3.62"}, {"Low", "1.38"}, {"High", "8.62"}, {"Z", "2.707"}}
                 + Levels("0.007", "0.003", "0.993", "0.997"),
             ""},
        Case{"AT2",
             &kMargin,
             {{"P1", "50"}, {"N1", "100"}, {"P2", "50"}, {"N2", "100"}},
             {},
             Named{{"Diff", "0.00"}, {"Moe", "13.86"}, {"Low", "-13.86"}, {"High", "13.86"}, {"Z", "0.000"}}
                 + Levels("1.000", "0.500", "0.000", "0.500"),
             ""}),
    [](const auto& info) { return info.param.id; });

// F1 has a count of 0, where Wald shrinks to a width of zero while Wilson still reaches 3.8415 /
// (25 + 3.8415) = 13.32 % and the exact limit is 1 - 0.025^(1/25) = 13.72 %. In F4 the Wald limits
// are shown as computed, without a cut at 0, so the lower one is -0.58; npq is 50 * 0.06 * 0.94 =
// 2.82, hence the note. F5 is large enough for no note, and its three intervals nearly meet.
INSTANTIATE_TEST_SUITE_P(IntervalOfPercentage, Examples,
                         testing::Values(Case{"F1",
                                              &kInterval,
                                              {{"N", "25"}, {"Count", "0"}},
                                              {},
                                              {{"Estimate", "0.00"},
                                               {"NEff", "25.0"},
                                               {"WilsonLo", "0.00"},
                                               {"WilsonHi", "13.32"},
                                               {"CPLo", "0.00"},
                                               {"CPHi", "13.72"},
                                               {"WaldLo", "0.00"},
                                               {"WaldHi", "0.00"}},
                                              "Effective base under 30. Wald not recommended (npq under 5)."},
                                         Case{"F4",
                                              &kInterval,
                                              {{"N", "50"}, {"Count", "3"}},
                                              {},
                                              {{"Estimate", "6.00"},
                                               {"NEff", "50.0"},
                                               {"WilsonLo", "2.06"},
                                               {"WilsonHi", "16.22"},
                                               {"CPLo", "1.25"},
                                               {"CPHi", "16.55"},
                                               {"WaldLo", "-0.58"},
                                               {"WaldHi", "12.58"}},
                                              "Wald not recommended (npq under 5)."},
                                         Case{"F5",
                                              &kInterval,
                                              {{"N", "6153"}, {"Count", "418"}},
                                              {},
                                              {{"Estimate", "6.79"},
                                               {"NEff", "6153.0"},
                                               {"WilsonLo", "6.19"},
                                               {"WilsonHi", "7.45"},
                                               {"CPLo", "6.18"},
                                               {"CPHi", "7.45"},
                                               {"WaldLo", "6.16"},
                                               {"WaldHi", "7.42"}},
                                              ""}),
                         [](const auto& info) { return info.param.id; });

// Inputs out of range, incomplete or contradictory: the outputs that need
// them stay empty, with the designed note where there is one.
INSTANTIATE_TEST_SUITE_P(
    Edges, Examples,
    testing::Values(
        // Both sides beyond 0-100 %.
        Case{"DN tiny bases",
             &kDifferenceNeeded,
             {{"P1", "50"}, {"N1", "1"}, {"N2", "1"}},
             {},
             {},
             "none up to 100 % and none down to 0 %"},
        Case{"DN p1 100",
             &kDifferenceNeeded,
             {{"P1", "100"}, {"N1", "100"}, {"N2", "100"}},
             {},
             {{"Below", "96.30"}, {"DownPts", "3.70"}},
             "none up to 100 %"},
        Case{"DN p1 above 100", &kDifferenceNeeded, {{"P1", "100.5"}, {"N1", "100"}, {"N2", "100"}}, {}, {}, ""},
        Case{"DN bad deff empties all",
             &kDifferenceNeeded,
             {{"Deff", "0"},
              {"P1", "50"},
              {"N1", "100"},
              {"N2", "100"},
              {"S1", "1"},
              {"N1Mean", "5"},
              {"S2", "1"},
              {"N2Mean", "5"}},
             {},
             {},
             "The design effect must be a number above 0."},
        Case{"DN deff text is not one",
             &kDifferenceNeeded,
             {{"Deff", "x"}, {"P1", "50"}, {"N1", "100"}, {"N2", "100"}},
             {},
             {},
             "The design effect must be a number above 0."},
        Case{"DN target equal to p1", &kDifferenceNeeded, {{"P1", "30"}, {"TargetP2", "30"}}, {}, {}, ""},
        Case{"DN ratio zero", &kDifferenceNeeded, {{"P1", "30"}, {"TargetP2", "40"}, {"Ratio", "0"}}, {}, {}, ""},
        Case{"DN means both SD zero",
             &kDifferenceNeeded,
             {{"S1", "0"}, {"N1Mean", "10"}, {"S2", "0"}, {"N2Mean", "10"}, {"TargetDiff", "1"}},
             {},
             {},
             ""},
        Case{"DN means overflow",
             &kDifferenceNeeded,
             {{"S1", "1" + std::string(200, '0')}, {"N1Mean", "10"}, {"S2", "1"}, {"N2Mean", "10"}},
             {},
             {},
             ""},
        Case{"SG larger",
             &kSubgroupPct,
             {{"PSub", "50"}, {"NSub", "400"}, {"PTot", "40"}, {"NTot", "300"}},
             {},
             {},
             "The subgroup cannot be larger than the total."},
        Case{"SG equal",
             &kSubgroupMean,
             {{"MeanSub", "3"},
              {"SDSub", "1"},
              {"NSubMean", "50"},
              {"MeanTot", "3"},
              {"SDTot", "1"},
              {"NTotMean", "50"}},
             {},
             {},
             "The subgroup equals the total."},
        Case{"SG rest outside",
             &kSubgroupPct,
             {{"PSub", "90"}, {"NSub", "200"}, {"PTot", "40"}, {"NTot", "300"}},
             {},
             {},
             "These percentages imply a rest outside 0-100 %."},
        Case{"SG rest exactly 0",
             &kSubgroupPct,
             {{"PSub", "60"}, {"NSub", "200"}, {"PTot", "40"}, {"NTot", "300"}},
             {},
             Named{{"PRest", "0.00"}, {"NRest", "100"}, {"DiffPct", "20.00"}, {"MoePct", "2.26"}, {"ZPct", "17.321"}}
                 + Levels("0.000", "0.000", "1.000", "1.000"),
             ""},
        Case{"SG no spread",
             &kSubgroupPct,
             {{"PSub", "100"}, {"NSub", "10"}, {"PTot", "100"}, {"NTot", "30"}},
             {},
             {{"PRest", "100.00"}, {"NRest", "20"}},
             ""},
        Case{"SG inconsistent SDs",
             &kSubgroupMean,
             {{"MeanSub", "5"},
              {"SDSub", "3"},
              {"NSubMean", "100"},
              {"MeanTot", "3"},
              {"SDTot", "1"},
              {"NTotMean", "200"}},
             {},
             {},
             "These standard deviations are inconsistent."},
        Case{"SG rest of one",
             &kSubgroupMean,
             {{"MeanSub", "3"},
              {"SDSub", "1"},
              {"NSubMean", "9"},
              {"MeanTot", "3.1"},
              {"SDTot", "1"},
              {"NTotMean", "10"}},
             {},
             {{"MeanRest", "4.000"}, {"NRestMean", "1"}},
             ""},
        Case{"SG fractional rest base",
             &kSubgroupPct,
             {{"PSub", "50"}, {"NSub", "100.25"}, {"PTot", "50"}, {"NTot", "300"}},
             {},
             Named{{"PRest", "50.00"}, {"NRest", "199.75"}, {"DiffPct", "0.00"}, {"MoePct", "7.99"}, {"ZPct", "0.000"}}
                 + Levels("1.000", "0.500", "0.000", "0.500"),
             ""},
        Case{"MD same sample above 100",
             &kMargin,
             {{"P1", "60"}, {"N1", "100"}, {"P2", "50"}},
             Samples(differences::kSameSample),
             {},
             "In one sample the two percentages cannot add up to more than 100 %."},
        Case{"MD same sample ignores n2",
             &kMargin,
             {{"P1", "45"}, {"N1", "1000"}, {"P2", "40"}, {"N2", "x"}},
             Samples(differences::kSameSample),
             Named{{"Diff", "5.00"}, {"Moe", "5.71"}, {"Low", "-0.71"}, {"High", "10.71"}, {"Z", "1.718"}}
                 + Levels("0.086", "0.043", "0.914", "0.957"),
             ""},
        Case{"MD independent ignores overlap",
             &kMargin,
             {{"P1", "45"}, {"N1", "400"}, {"P2", "38"}, {"N2", "500"}, {"Overlap", "9999"}, {"Corr", "7"}},
             {},
             Named{{"Diff", "7.00"}, {"Moe", "6.47"}, {"Low", "0.53"}, {"High", "13.47"}, {"Z", "2.120"}}
                 + Levels("0.034", "0.017", "0.966", "0.983"),
             ""},
        Case{"MD overlap too large",
             &kMargin,
             {{"P1", "45"}, {"N1", "1000"}, {"P2", "40"}, {"N2", "800"}, {"Overlap", "900"}, {"Corr", "0.5"}},
             Samples(differences::kOverlapping),
             {},
             "The overlap cannot be larger than either sample."},
        Case{"MD correlation out of range",
             &kMargin,
             {{"P1", "45"}, {"N1", "1000"}, {"P2", "40"}, {"N2", "800"}, {"Overlap", "500"}, {"Corr", "-1.5"}},
             Samples(differences::kOverlapping),
             {},
             "The correlation must lie between -1 and 1."},
        Case{"MD negative overlap",
             &kMargin,
             {{"P1", "45"}, {"N1", "1000"}, {"P2", "40"}, {"N2", "800"}, {"Overlap", "-1"}, {"Corr", "0.5"}},
             Samples(differences::kOverlapping),
             {},
             "The overlap must be a number of 0 or more."},
        Case{"MD no variance", &kMargin, {{"P1", "0"}, {"N1", "100"}, {"P2", "0"}, {"N2", "100"}}, {}, {}, ""},
        Case{"IP percentage with deff",
             &kInterval,
             {{"Pct", "50"}, {"N", "1000"}, {"Deff", "2"}},
             {},
             {{"Estimate", "50.00"},
              {"NEff", "500.0"},
              {"WilsonLo", "45.63"},
              {"WilsonHi", "54.37"},
              {"CPLo", "45.53"},
              {"CPHi", "54.47"},
              {"WaldLo", "45.62"},
              {"WaldHi", "54.38"}},
             ""},
        Case{"IP all yes",
             &kInterval,
             {{"Count", "10"}, {"N", "10"}},
             {},
             {{"Estimate", "100.00"},
              {"NEff", "10.0"},
              {"WilsonLo", "72.25"},
              {"WilsonHi", "100.00"},
              {"CPLo", "69.15"},
              {"CPHi", "100.00"},
              {"WaldLo", "100.00"},
              {"WaldHi", "100.00"}},
             "Effective base under 30. Wald not recommended (npq under 5). Interval wider than 20 points."},
        Case{"IP count above n",
             &kInterval,
             {{"Count", "11"}, {"N", "10"}},
             {},
             {},
             "The count must be a number from 0 to the sample size."},
        Case{"IP base below 1",
             &kInterval,
             {{"Pct", "50"}, {"N", "0.5"}},
             {},
             {},
             "The sample size must be a number of 1 or more."},
        Case{"IP deff zero",
             &kInterval,
             {{"Pct", "50"}, {"N", "100"}, {"Deff", "0"}},
             {},
             {},
             "The design effect must be a number above 0."}),
    CaseName);

// A typed input that keeps every output empty says which and why; inputs
// not typed yet get no note.
INSTANTIATE_TEST_SUITE_P(
    TypedInputNotes, Examples,
    testing::Values(Case{"DN deff minus two",
                         &kDifferenceNeeded,
                         {{"Deff", "-2"}, {"S1", "1"}, {"N1Mean", "10"}},
                         {},
                         {},
                         kDeffNote},
                    Case{"SG percentage over 100",
                         &kSubgroupPct,
                         {{"PSub", "120"}, {"PTot", "40"}, {"NSub", "100"}, {"NTot", "1000"}},
                         {},
                         {},
                         kPercentNote},
                    Case{"SG total base zero", &kSubgroupPct, {{"PSub", "20"}, {"NTot", "0"}}, {}, {}, kBaseNote},
                    Case{"SG typing under way", &kSubgroupPct, {{"PSub", "20"}, {"NSub", "100"}}, {}, {}, ""},
                    Case{"SG mean unreadable", &kSubgroupMean, {{"MeanSub", "4,5"}}, {}, {}, "Means must be numbers."},
                    Case{"SG negative SD",
                         &kSubgroupMean,
                         {{"MeanSub", "4"},
                          {"MeanTot", "3"},
                          {"SDSub", "-1"},
                          {"SDTot", "1"},
                          {"NSubMean", "10"},
                          {"NTotMean", "50"}},
                         {},
                         {},
                         "Standard deviations must be numbers of 0 or more."},
                    Case{"SG mean base unreadable", &kSubgroupMean, {{"NSubMean", "1e3"}}, {}, {}, kBaseNote},
                    Case{"MD percentage below 0", &kMargin, {{"P1", "-5"}, {"N1", "100"}}, {}, {}, kPercentNote},
                    Case{"MD second base zero",
                         &kMargin,
                         {{"P1", "45"}, {"N1", "100"}, {"P2", "40"}, {"N2", "0"}},
                         {},
                         {},
                         kBaseNote},
                    Case{"MD second base unread in one sample",
                         &kMargin,
                         {{"P1", "45"}, {"P2", "40"}, {"N2", "0"}},
                         Samples(differences::kSameSample),
                         {},
                         ""},
                    Case{"MD correlation unreadable",
                         &kMargin,
                         {{"P1", "45"}, {"N1", "1000"}, {"P2", "40"}, {"N2", "800"}, {"Overlap", "100"}, {"Corr", "r"}},
                         Samples(differences::kOverlapping),
                         {},
                         "The correlation must lie between -1 and 1."},
                    Case{"IP base in exponent form",
                         &kInterval,
                         {{"Pct", "50"}, {"N", "1e15"}},
                         {},
                         {},
                         "The sample size must be a number of 1 or more."},
                    Case{"IP percentage over 100",
                         &kInterval,
                         {{"Pct", "101"}, {"N", "100"}},
                         {},
                         {},
                         "The percentage must be a number from 0 to 100."},
                    Case{"IP base not typed yet", &kInterval, {{"Pct", "50"}}, {}, {}, ""}),
    CaseName);

// The levels and tails change the critical z as designed.
// Found by fuzzing: Boost's inverse beta iterated for minutes on this base
// near the double range; beyond whole counts there is no exact interval, and
// the page shows none of its intervals.
TEST(IntervalOfPercentage, BaseNearTheDoubleRangeGivesNoExactInterval)
{
    // Adjacent literals join into one number. It is written out in digits because the page does
    // not read exponent form, as the row with base 1e15 shows.
    const std::string count
        = "690853081855570720949103747240470316302270728070728564963476859177485840061387385995515705"
          "504423279012788987156340806080225511037513041450070508701757333034620874936172523138239381"
          "878136065428003231188972833189734155305881772520038924456365237383370781145450995844567296"
          "22154475623721623292490426202986643456.000000";
    const std::string base
        = "117769382394753762841078440391188425541115644674645564195985187942167932068111360864055593"
          "072540013755355129827069685688627467784470292116136658933935961146088520191800312391015281"
          "154175057407786968887818584890763463038894921533612325915695037403542545361911401766512905"
          "480067537784290394585888758032328818688.0";
    // The percentage and the design effect stay empty, so the share comes from the count.
    const differences::PageResult r = differences::ComputeIntervalOfPercentage(Texts{"", count, base, ""}, Choices{});
    // Without this check an empty list of texts would pass, as the loop would have nothing to
    // compare.
    ASSERT_EQ(r.texts.size(), differences::kIntervalOfPercentage.outputs);
    for (const std::string& t : r.texts)
        EXPECT_EQ(t, "");
}

TEST(Choices, LevelTailsAndPowerSetTheCriticalZ)
{
    // Means: D = Z * sqrt(1/1 + 0/1) = Z exactly, rounded up to 3 decimals.
    const auto diffAt = [](Choices c) {
        // Fills S1 = 1, N1Mean = 1, S2 = 0 and N2Mean = 1 and reads DiffMean, output 6. The
        // percentage fields stay empty, which does not hinder the means.
        return differences::ComputeDifferenceNeeded(Texts{"", "", "", "", "", "", "1", "1", "0", "1", "", ""}, c)
            .texts[6];
    };
    // One object is changed step by step, and each setting stays until it is set again, so the
    // order of the lines matters.
    Choices c;
    EXPECT_EQ(diffAt(c), "1.960");
    c.level = numeric::ConfidenceLevel::k80;
    EXPECT_EQ(diffAt(c), "1.282");
    c.level = numeric::ConfidenceLevel::k99;
    EXPECT_EQ(diffAt(c), "2.576");
    c.level = numeric::ConfidenceLevel::k90;
    c.tails = numeric::Tails::One;
    // One tail at 90 % and two tails at 80 % both leave 10 % in a tail, hence the same 1.282 as
    // above.
    EXPECT_EQ(diffAt(c), "1.282");
    c.level = numeric::ConfidenceLevel::k95;
    // Still one-tailed from the step before: 1.645 and not 1.960.
    EXPECT_EQ(diffAt(c), "1.645");
    // Back to two tails before power is added, as the sum would otherwise start from 1.644854.
    c.tails = numeric::Tails::Two;
    c.powerPercent = 90;
    EXPECT_EQ(diffAt(c), "3.242");  // 1.959964 + 1.281552
}

// The caller's floating-point flags come back as they were, whatever the
// computation (or Boost) raised.
TEST(FloatingPoint, CallersFlagsAreKept)
{
    // Starts from a known state with exactly one flag raised. FE_INEXACT is the one that ordinary
    // rounding raises, so a computation that merely cleared the flags on its way out would be
    // noticed too.
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_INEXACT);
    differences::ComputeIntervalOfPercentage(Texts{"", "1", "3", ""}, Choices{});
    // The standard deviation of 10^200 has a square beyond the range of a double, so an overflow
    // on the way must not show in the caller's flags.
    differences::ComputeDifferenceNeeded(Texts{"", "50", "1" + std::string(300, '0'), "1e3", "", "",
                                               "1" + std::string(200, '0'), "10", "1", "10", "", ""},
                                         Choices{});
    // Equality checks both directions: the raised flag is still there and no other has joined it.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
    // Leaves no flag behind for the tests that run after this one in the same process.
    std::feclearexcept(FE_ALL_EXCEPT);
}

// ---- The line under the two-independent-samples tests ----

TEST(NeedLine, Percentages)
{
    // The limits are those of the page's rows A1, A6 and A5. The wording follows from which side
    // can be reached: both limits, one of them, or the sentence that no p2 will do.
    EXPECT_EQ(differences::NeedLineForPercentages("50", "100", "100"),
              "Significant at 95 % (two-tailed) if p2 \u2265 63.61 % or \u2264 36.39 %");
    EXPECT_EQ(differences::NeedLineForPercentages("90", "20", "50"),
              "Significant at 95 % (two-tailed) if p2 \u2264 71.88 %");
    EXPECT_EQ(differences::NeedLineForPercentages("0", "100", "100"),
              "Significant at 95 % (two-tailed) if p2 \u2265 3.70 %");
    EXPECT_EQ(differences::NeedLineForPercentages("50", "1", "1"), "Not significant at 95 % (two-tailed) for any p2");
    // A missing, zero, out-of-range or unreadable input gives an empty line and no note. "5o" ends
    // in a letter: a text that merely starts with a number is not accepted.
    for (const auto& [p1, n1, n2] :
         std::vector<std::tuple<std::string, std::string, std::string>>{{"", "100", "100"},
                                                                        {"50", "", "100"},
                                                                        {"50", "100", "0"},
                                                                        {"101", "100", "100"},
                                                                        {"-1", "100", "100"},
                                                                        {"5o", "100", "100"}})
        EXPECT_EQ(differences::NeedLineForPercentages(p1, n1, n2), "") << p1 << " " << n1 << " " << n2;
}

TEST(NeedLine, Means)
{
    // 1.959964 * sqrt(4/50 + 4/50) = 0.78399, rounded up to 0.784.
    EXPECT_EQ(differences::NeedLineForMeans("2", "50", "2", "50"),
              "Significant at 95 % (two-tailed) if the difference is at least 0.784");
    // Two standard deviations of zero leave no spread to measure a difference against, so there is
    // no line, just as for a negative or missing input.
    EXPECT_EQ(differences::NeedLineForMeans("0", "50", "0", "50"), "");
    EXPECT_EQ(differences::NeedLineForMeans("-1", "50", "2", "50"), "");
    EXPECT_EQ(differences::NeedLineForMeans("2", "50", "2", ""), "");
}

// ---- The printed thresholds against the two-independent-percentages test ----

// That test prints z with three decimals. Its variances are unpooled, so
// multiplying both bases by 10^6 multiplies z by exactly 1000: its text
// then carries z to six decimals.
double ZOfTwoIndependentPercentagesTest(const std::string& p1, const std::string& p2, double n1, double n2)
{
    // Three decimals would not do: for p1 50 on two bases of 100, p2 63.60 has z = 1.95992, which
    // prints as 1.960 and would pass the critical 1.959964. With the larger bases the text is
    // about 1959.92, and dividing by 1000 brings back the lost digits. std::to_string writes these
    // bases without an exponent.
    const std::vector<std::string> inputs{p1, p2, std::to_string(n1 * 1e6), std::to_string(n2 * 1e6)};
    const significance::TestOutcome outcome = significance::ComputeTwoIndependentPercentagesTest(inputs);
    // A message means that the test refused the inputs, so the z below would say nothing about the
    // threshold.
    EXPECT_TRUE(outcome.message.empty());
    EXPECT_EQ(outcome.texts.size(), 5u);
    // z is the first of the five texts. With no texts the 0 returned lies below the critical
    // value, so a check at a threshold fails and nothing is read past the end.
    return outcome.texts.empty() ? 0 : std::stod(outcome.texts[0]) / 1000;
}

// One starting point for the threshold check; p2 is not given, as the page supplies it.
struct Bases {
    // Kept as text so that it reaches both computations exactly as typed.
    std::string p1;
    // Numbers, as the helper has to multiply them.
    double n1, n2;
};

// Names the case in a failure message by its inputs.
std::ostream& operator<<(std::ostream& out, const Bases& b)
{
    return out << "p1 " << b.p1 << ", n " << b.n1 << "/" << b.n2;
}

// Each set of bases checks up to two thresholds, one above p1 and one below.
class Thresholds : public testing::TestWithParam<Bases> {};

// A p2 typed at a printed threshold is significant at 95 % on that test;
// one step (0.01) closer to p1 is not.
TEST_P(Thresholds, AreSignificantOnTheTestOneStepInsideNot)
{
    const Bases& b = GetParam();
    // Two-tailed 95 % leaves 2.5 % in each tail. The value is taken at full precision, since the z
    // one step inside can lie within 0.0001 of it.
    const double critical = boost::math::quantile(boost::math::normal(), 0.975);
    // %g writes the bases of the table as plain digits; from 1000000 on it would switch to an
    // exponent.
    const PageResult result = differences::ComputeDifferenceNeeded(
        Texts{"", b.p1, numeric::Format("%g", b.n1), numeric::Format("%g", b.n2), "", "", "", "", "", "", "", ""},
        Choices{});
    // At least one side must have a threshold, or the loop would skip both and the test would pass
    // without checking anything.
    ASSERT_FALSE(result.texts[0].empty() && result.texts[2].empty());
    // Output 0 lies above p1 and output 2 below it, so the steps have opposite signs and both lead
    // towards p1.
    for (const auto& [text, step] : {std::pair{result.texts[0], -0.01}, std::pair{result.texts[2], +0.01}}) {
        // One side may be out of reach: from 90 % on bases of 20 and 50 nothing up to 100 % is
        // significant, and just the lower threshold is tested.
        if (text.empty())
            continue;
        // The sign of z depends on which percentage is larger; only its size matters here.
        const double at = std::fabs(ZOfTwoIndependentPercentagesTest(b.p1, text, b.n1, b.n2));
        // Written with two decimals again, because 63.61 - 0.01 is not exactly 63.60 in binary and
        // the test should get what a user could type.
        const std::string inside = numeric::Format("%.2f", std::stod(text) + step);
        const double within = std::fabs(ZOfTwoIndependentPercentagesTest(b.p1, inside, b.n1, b.n2));
        // Together the two checks show that the printed value is the nearest one in steps of 0.01:
        // rounding it towards p1 would fail the first, rounding it a step too far would fail the
        // second.
        EXPECT_GE(at, critical) << "p2 " << text;
        EXPECT_LT(within, critical) << "p2 " << inside;
    }
}

// Mixes equal and very unequal bases, percentages near and at the ends of the range, and some with
// a decimal. The rows for 90 and 0 have a threshold on one side alone.
INSTANTIATE_TEST_SUITE_P(Table, Thresholds,
                         testing::Values(Bases{"50", 100, 100}, Bases{"90", 20, 50}, Bases{"0", 100, 100},
                                         Bases{"20", 200, 300}, Bases{"3", 1000, 1000}, Bases{"35", 50, 2000},
                                         Bases{"62.5", 750, 120}, Bases{"99", 5000, 5000}, Bases{"45", 30, 35},
                                         Bases{"12", 10000, 8000}, Bases{"71.3", 400, 600}, Bases{"50", 1500, 1500}));

}  // namespace
