// The weights and scale pages' computations over the list index: the worked
// examples, the notes, the empty outputs of incomplete input, and that the
// segment sums follow edits exactly as a fresh index does.
#include "stats/DataListIndex.h"
#include "stats/Scale.h"
#include "stats/Weights.h"

#include "../data/WorkedExamples.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// "1x10" stands for ten lines "1".
std::vector<std::string> Lines(const std::vector<std::pair<std::string, int>>& runs)
{
    // Runs are expanded in the order given, so {"9", 3}, {"11", 1} becomes 9, 9, 9, 11, and a
    // count of 0 adds nothing. A count must not be negative, because the cast to size_t would turn
    // -1 into a huge length.
    std::vector<std::string> lines;
    for (const auto& [text, times] : runs)
        lines.insert(lines.end(), static_cast<std::size_t>(times), text);
    return lines;
}

// A case's name as a test name: letters and digits, the rest '_'.
std::string TestName(std::string name)
{
    // The name is the function's own copy and is edited in place: "H1 at 99%" becomes "H1_at_99_".
    // GoogleTest wants distinct names within a suite, so two cases must not differ in punctuation
    // alone. The cast is needed because std::isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// Fills a new index through the same call an edit uses: nothing is removed at position 0 and the
// whole list is inserted there. Lines such as "* x", which start with the text given to the
// constructor, count as no value in the cases below.
stats::DataListIndex IndexOf(const std::vector<std::string>& lines)
{
    stats::DataListIndex index("* ");
    index.ReplaceLines(0, 0, lines);
    return index;
}

// ---- Weights ----

struct WeightsCase {
    const char* name;
    std::vector<std::string> lines;
    // Filled by position, in the order in which the test below compares the fields, so a field
    // inserted into WeightsTexts would shift the expected values of the cases.
    stats::WeightsTexts shown;
};

class Weights : public testing::TestWithParam<WeightsCase> {};

TEST_P(Weights, ShowsTheExample)
{
    const auto& c = GetParam();
    // The temporary index is gone after this statement, so the result has to hold its own texts.
    const stats::WeightsResult r = stats::ComputeWeights(IndexOf(c.lines));
    // Negative weights and lists without values are no faults: those cases end in a note or in
    // empty texts and must pass here too.
    EXPECT_FALSE(r.faults.Failed());
    EXPECT_EQ(r.texts.count, c.shown.count);
    EXPECT_EQ(r.texts.zero, c.shown.zero);
    // For B1 the weights sum to 11.5 and their squares to 21.25. That gives 8 * 21.25 / 11.5² =
    // 1.285 here, an effective base of 11.5² / 21.25 = 6.2, and an efficiency of 6.22 / 8 = 77.8
    // %.
    EXPECT_EQ(r.texts.deff, c.shown.deff);
    EXPECT_EQ(r.texts.effectiveBase, c.shown.effectiveBase);
    EXPECT_EQ(r.texts.efficiency, c.shown.efficiency);
    EXPECT_EQ(r.texts.smallest, c.shown.smallest);
    EXPECT_EQ(r.texts.largest, c.shown.largest);
    EXPECT_EQ(r.texts.ratio, c.shown.ratio);
    EXPECT_EQ(r.texts.note, c.shown.note);
}

// B5 is B1 with two zeros added, and just its zero count differs: zero weights take no part in the
// other figures. A negative weight empties even the counts, while a list of zeros still reports 0
// and 3, with "-" and "+" read as 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, Weights,
    testing::Values(
        WeightsCase{"B1",
                    {"1", "1", "1", "1", "2", "2", "3", "0.5"},
                    {"8", "0", "1.285", "6.2", "77.8", "0.5", "3", "6.00", ""}},
        WeightsCase{"B5",
                    {"1", "1", "1", "1", "2", "2", "3", "0.5", "0", "0"},
                    {"8", "2", "1.285", "6.2", "77.8", "0.5", "3", "6.00", ""}},
        // The text of the first line holding an extreme, as typed; "." reads 0.
        WeightsCase{"texts",
                    {"2.50", "* x", "1.0", ".", "2.5", "1", "-0"},
                    {"4", "2", "1.184", "3.4", "84.5", "1.0", "2.50", "2.50", ""}},
        WeightsCase{"equal", {"7", "7"}, {"2", "0", "1.000", "2.0", "100.0", "7", "7", "1.00", ""}},
        WeightsCase{"negative", {"1", "2", "-0.5", "0"}, {"", "", "", "", "", "", "", "", stats::kNegativeWeightNote}},
        WeightsCase{"zeros only", {"0", "-", "+"}, {"0", "3", "", "", "", "", "", "", stats::kNoPositiveWeightNote}},
        WeightsCase{"empty list", {"* abc", ""}, {"", "", "", "", "", "", "", "", ""}}),
    [](const auto& info) { return TestName(info.param.name); });

TEST(WeightsFault, OverflowingSquaresLeaveEverythingEmpty)
{
    // The first weight is 1e200. It fits a double and so does the sum, but its square of 1e400
    // lies beyond the largest double, about 1.8e308, so the squares are what fails.
    const stats::WeightsResult r = stats::ComputeWeights(IndexOf({"1" + std::string(200, '0'), "1"}));
    EXPECT_TRUE(r.faults.Failed());
    // The number of weights could still be told, but a fault must leave no partial result on show.
    EXPECT_EQ(r.texts.count, "");
    EXPECT_EQ(r.texts.deff, "");
}

// ---- Boxes ----

TEST(ParseBox, ReadsValuesAndRanges)
{
    struct Case {
        const char* text;
        // No value means the text must be rejected, while an empty vector means it is accepted as
        // a box without items. Blank input belongs to the second kind.
        std::optional<std::vector<std::pair<double, double>>> items;
    };
    using V = std::vector<std::pair<double, double>>;
    // A minus sign can be a sign or a range mark: in "-3--1" the second one separates -3 from -1.
    // The comma separates items and is no decimal mark, so "1 - 2,5" is the range 1 to 2 and the
    // value 5. Reversed ranges, exponents and dangling separators are rejected.
    const Case cases[] = {
        {"", V{}},
        {"  ", V{}},
        {"4-5", V{{4, 5}}},
        {" 9 , 10 ", V{{9, 9}, {10, 10}}},
        {"-3--1", V{{-3, -1}}},
        {"1 - 2,5", V{{1, 2}, {5, 5}}},
        {"0.5-1.5", V{{0.5, 1.5}}},
        {"5-4", std::nullopt},
        {"4,", std::nullopt},
        {"a", std::nullopt},
        {"1e3", std::nullopt},
        {"1,5-", std::nullopt},
        {"4;5", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto box = stats::ParseBox(c.text);
        // The loop runs inside one test, so the text is printed to tell which case failed. The
        // first failed ASSERT ends the test and leaves the later cases unchecked.
        ASSERT_EQ(box.has_value(), c.items.has_value()) << c.text;
        if (!box)
            continue;
        // The sizes must agree before the loop indexes both vectors with the same i.
        ASSERT_EQ(box->size(), c.items->size()) << c.text;
        for (std::size_t i = 0; i < box->size(); ++i) {
            // Exact comparison works because the bounds in the table are whole numbers or halves,
            // which a double holds without rounding. A single value such as 9 comes back with low
            // equal to high.
            EXPECT_EQ((*box)[i].low, (*c.items)[i].first) << c.text;
            EXPECT_EQ((*box)[i].high, (*c.items)[i].second) << c.text;
        }
    }
}

// ---- Scale ----

const std::vector<std::string> kH1 = Lines({std::begin(worked_examples::kH1), std::end(worked_examples::kH1)});
// The inner braces build a vector from the array's first and end pointers, which Lines then
// expands. Both lists stand above the suite that copies them, since constants in one source file
// are initialised in the order of their definitions.
const std::vector<std::string> kH6 = Lines({std::begin(worked_examples::kH6), std::end(worked_examples::kH6)});

struct ScaleCase {
    const char* name;
    std::vector<std::string> lines;
    // Cases name just the inputs they need and leave the rest at their defaults. The default level
    // is 95 %, as the margins of H1 show.
    stats::ScaleInputs in;  // the boxes as typed, the NPS box, the level and the other wave
    // Seventeen texts filled by position, so an omitted "" would move the later ones into the
    // wrong fields. The column line above the cases gives their order.
    stats::ScaleTexts shown;
};

class Scale : public testing::TestWithParam<ScaleCase> {};

TEST_P(Scale, ShowsTheExample)
{
    const auto& c = GetParam();
    const stats::ScaleResult r = stats::ComputeScale(IndexOf(c.lines), c.in);
    // An unreadable box, overlapping boxes or an unusable other wave is reported through the note,
    // not as a fault.
    EXPECT_FALSE(r.faults.Failed());
    const auto& s = c.shown;
    const auto& t = r.texts;
    EXPECT_EQ(t.n, s.n);
    EXPECT_EQ(t.topPercent, s.topPercent);
    // The bounds are those of the Wilson score interval, which is not symmetric and stays within 0
    // to 100. With nobody out of one in the box, the upper bound is z² / (1 + z²) = 3.841 / 4.841
    // = 79.35 %.
    EXPECT_EQ(t.topLow, s.topLow);
    EXPECT_EQ(t.topHigh, s.topHigh);
    EXPECT_EQ(t.bottomPercent, s.bottomPercent);
    EXPECT_EQ(t.net, s.net);
    // The two shares come from the same people, so their covariance counts. For H1 the variance is
    // (0.4 + 0.3 - 0.1²) / 100 = 0.0069, and 1.96 times its root is 16.28 points. At 99 % the
    // factor 2.576 gives 21.40.
    EXPECT_EQ(t.netMargin, s.netMargin);
    EXPECT_EQ(t.mean, s.mean);
    // For H1 this is 1.96 * 1.201 / √100 = 0.235. A single value has no standard deviation, so
    // both texts stay empty.
    EXPECT_EQ(t.meanMargin, s.meanMargin);
    EXPECT_EQ(t.standardDeviation, s.standardDeviation);
    EXPECT_EQ(t.nps, s.nps);
    EXPECT_EQ(t.npsMargin, s.npsMargin);
    // H6 has a net of 37.50 and the other wave 45 - 25 = 20, which makes a change of 17.50.
    EXPECT_EQ(t.change, s.change);
    EXPECT_EQ(t.changeMargin, s.changeMargin);
    // The variances of the two waves add up: 0.00242 + 0.0033 = 0.00572 for H6, with root 0.0756.
    // So z is 0.175 / 0.0756 = 2.313, and the two-tailed significance is 0.021.
    EXPECT_EQ(t.waveZ, s.waveZ);
    EXPECT_EQ(t.waveSignificance, s.waveSignificance);
    EXPECT_EQ(t.note, s.note);
}

// Errors differ in how much they clear. An unreadable or overlapping box empties the shares and
// the net but keeps n and the mean; a value unfit for NPS empties everything but the note; a bad
// other wave clears just the comparison. Input still being typed gets no note, whereas a base of 0
// or a top of 145 does.
INSTANTIATE_TEST_SUITE_P(
    Examples, Scale,
    testing::Values(
        // n, top %, lo, hi, bottom %, net, ±, mean, ±, SD, NPS, ±, change, ±, z, sig, note
        ScaleCase{"H1",
                  kH1,
                  {.top = "4-5", .bottom = "1-2"},
                  {"100", "40.00", "30.94", "49.80", "30.00", "10.00", "16.28", "3.150", "0.235", "1.201", "", "", "",
                   "", "", "", ""}},
        ScaleCase{"H6",
                  kH6,
                  {.top = "9-10", .bottom = "0-6", .nps = true, .waveTop = "45", .waveBottom = "25", .waveBase = "200"},
                  {"200", "50.00", "43.14", "56.86", "12.50", "37.50", "9.65", "8.105", "0.251", "1.811", "37.50",
                   "9.65", "17.50", "14.83", "2.313", "0.021", ""}},
        // The level widens every margin; the same boxes typed as lists.
        ScaleCase{"H1 at 99%",
                  kH1,
                  {.top = "5,4", .bottom = "2,1", .level = numeric::ConfidenceLevel::k99},
                  {"100", "40.00", "28.39", "52.86", "30.00", "10.00", "21.40", "3.150", "0.309", "1.201", "", "", "",
                   "", "", "", ""}},
        // Without the NPS check box the net is no NPS.
        ScaleCase{"H6 as a plain scale",
                  kH6,
                  {.top = "9-10", .bottom = "0-6"},
                  {"200", "50.00", "43.14", "56.86", "12.50", "37.50", "9.65", "8.105", "0.251", "1.811", "", "", "",
                   "", "", "", ""}},
        ScaleCase{
            "top box only",
            kH1,
            {.top = "4-5", .waveTop = "45", .waveBottom = "25", .waveBase = "200"},
            {"100", "40.00", "30.94", "49.80", "", "", "", "3.150", "0.235", "1.201", "", "", "", "", "", "", ""}},
        ScaleCase{"bottom box only",
                  kH1,
                  {.bottom = "1-2"},
                  {"100", "", "", "", "30.00", "", "", "3.150", "0.235", "1.201", "", "", "", "", "", "", ""}},
        ScaleCase{"unreadable box",
                  kH1,
                  {.top = "4-5", .bottom = "1..2"},
                  {"100", "", "", "", "", "", "", "3.150", "0.235", "1.201", "", "", "", "", "", "",
                   stats::kUnreadableBoxNote}},
        ScaleCase{"overlapping boxes",
                  kH1,
                  {.top = "3-5", .bottom = "1-3"},
                  {"100", "", "", "", "", "", "", "3.150", "0.235", "1.201", "", "", "", "", "", "",
                   stats::kOverlappingBoxesNote}},
        ScaleCase{"NPS with a value beyond 10",
                  Lines({{"9", 3}, {"11", 1}}),
                  {.top = "9-10", .bottom = "0-6", .nps = true},
                  {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", stats::kNpsValuesNote}},
        ScaleCase{"NPS with a half",
                  Lines({{"9", 3}, {"8.5", 1}}),
                  {.top = "9-10", .bottom = "0-6", .nps = true},
                  {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", stats::kNpsValuesNote}},
        ScaleCase{"other wave over 100 %",
                  kH6,
                  {.top = "9-10", .bottom = "0-6", .nps = true, .waveTop = "60", .waveBottom = "41", .waveBase = "200"},
                  {"200", "50.00", "43.14", "56.86", "12.50", "37.50", "9.65", "8.105", "0.251", "1.811", "37.50",
                   "9.65", "", "", "", "", stats::kWaveOver100Note}},
        ScaleCase{"other wave incomplete",
                  kH6,
                  {.top = "9-10", .bottom = "0-6", .nps = true, .waveTop = "45", .waveBottom = "25", .waveBase = "0"},
                  {"200", "50.00", "43.14", "56.86", "12.50", "37.50", "9.65", "8.105", "0.251", "1.811", "37.50",
                   "9.65", "", "", "", "", stats::kWaveBaseNote}},
        ScaleCase{"other wave's top over 100",
                  kH6,
                  {.top = "9-10", .bottom = "0-6", .nps = true, .waveTop = "145", .waveBottom = "25"},
                  {"200", "50.00", "43.14", "56.86", "12.50", "37.50", "9.65", "8.105", "0.251", "1.811", "37.50",
                   "9.65", "", "", "", "", stats::kWavePercentNote}},
        ScaleCase{"other wave being typed",
                  kH6,
                  {.top = "9-10", .bottom = "0-6", .nps = true, .waveTop = "45"},
                  {"200", "50.00", "43.14", "56.86", "12.50", "37.50", "9.65", "8.105", "0.251", "1.811", "37.50",
                   "9.65", "", "", "", "", ""}},
        // One value: no SD, no margin of the mean; nobody in the boxes.
        ScaleCase{"one value",
                  {"3"},
                  {.top = "4-5", .bottom = "1-2"},
                  {"1", "0.00", "0.00", "79.35", "0.00", "0.00", "0.00", "3.000", "", "", "", "", "", "", "", "", ""}},
        // Everyone in both nets' boxes alike: SE 0, no comparison.
        ScaleCase{"no spread",
                  {"5", "5"},
                  {.top = "5", .bottom = "1", .waveTop = "100", .waveBottom = "0", .waveBase = "10"},
                  {"2", "100.00", "34.24", "100.00", "0.00", "100.00", "0.00", "5.000", "0.000", "0.000", "", "", "",
                   "", "", "", ""}},
        ScaleCase{"empty list",
                  {"* x"},
                  {.top = "4-5", .bottom = "1-2"},
                  {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}}),
    [](const auto& info) { return TestName(info.param.name); });

// The segments' sums after random edits equal those of an index built anew.
TEST(SegmentSums, FollowEditsExactly)
{
    // The fixed seed repeats the same edits on every run of one build. The sequence may differ
    // between standard libraries, because they are free to implement uniform_int_distribution in
    // their own way.
    std::mt19937 rng(15);
    std::vector<std::string> lines;
    for (int i = 0; i < 20000; ++i)
        lines.push_back(std::to_string(rng() % 11));
    // From here on this index changes through ReplaceLines alone and is not rebuilt, so an error
    // in its sums would carry over into later steps.
    stats::DataListIndex live = IndexOf(lines);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int step = 0; step < 60; ++step) {
        // The + 1 lets the position equal the number of lines, which makes the edit an append.
        const std::size_t at = rng() % (lines.size() + 1);
        // About one step in four may remove up to 4999 lines, the others at most 2. The cap keeps
        // the range inside the list: 10 lines before the end, no more than 10 can go.
        const std::size_t removed = std::min<std::size_t>(lines.size() - at, kind(rng) == 0 ? rng() % 5000 : rng() % 3);
        std::vector<std::string> added;
        const std::size_t count = kind(rng) == 0 ? rng() % 5000 : rng() % 3;
        // The new values run from -2 to 12, with ".5" added where k is a multiple of 5, and
        // multiples of 7 give a line without a value. The cast to int comes before the
        // subtraction, since 0 - 2 in the generator's unsigned type would wrap to a huge number.
        for (std::size_t k = 0; k < count; ++k)
            added.push_back(k % 7 == 0 ? "* x"
                                       : std::to_string(static_cast<int>(rng() % 15) - 2) + (k % 5 ? "" : ".5"));
        // The resize cuts a longer list and pads a shorter one: with 3 lines removed and 1 added,
        // two lines "4" follow.
        if (kind(rng) == 1)
            added.resize(removed, "4");  // same number of lines: only its segments change
        live.ReplaceLines(at, removed, added);
        // The plain vector gets the same edit, erasing first and then inserting at the same
        // position. It is the reference from which the fresh index is built.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at),
                    lines.begin() + static_cast<std::ptrdiff_t>(at + removed));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
        const stats::DataListIndex fresh = IndexOf(lines);
        const auto a = live.Weights(), b = fresh.Weights();
        ASSERT_EQ(a.positive, b.positive);
        ASSERT_EQ(a.zero, b.zero);
        ASSERT_EQ(a.negative, b.negative);
        // Equality is exact on purpose, as a tolerance would hide slow drift. The values are
        // multiples of 0.5 and their squares multiples of 0.25, so plain sums of this size are
        // exact in a double whatever the order of adding.
        ASSERT_EQ(a.sum, b.sum);
        ASSERT_EQ(a.sumSquares, b.sumSquares);
        const auto m = live.ValueMoments(), n = fresh.ValueMoments();
        ASSERT_EQ(m.n, n.n);
        ASSERT_EQ(m.mean, n.mean);
        ASSERT_EQ(m.squaredDeviations, n.squaredDeviations);
        // Edits bring in values below 0 and above 10, so this count differs from the number of
        // values and checks that the limits are applied.
        ASSERT_EQ(live.CountBetween(0, 10), fresh.CountBetween(0, 10));
    }
}

}  // namespace
