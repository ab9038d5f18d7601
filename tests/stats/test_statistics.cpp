// Descriptive statistics: the page's texts for small lists with known
// answers, the edge cases of counts 1 to 4, the precision, the fault on
// overflow, and the certified reference data sets.
#include "stats/Statistics.h"

#include "numeric/FloatingPoint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using stats::DataEntry;
using stats::StatisticsTexts;

// Reads the lines with the marker "* ", so the cases can give them as a user would type them.
std::vector<DataEntry> Entries(const std::vector<std::string>& texts)
{
    return stats::ReadDataEntries(texts, "* ");
}

// Sets up the floating-point state before each computation and expects no fault. The check is not
// fatal: after a fault the texts written so far are still returned and compared.
StatisticsTexts Compute(const std::vector<std::string>& texts, int precision = 3)
{
    numeric::InitFloatingPoint();
    StatisticsTexts out;
    EXPECT_FALSE(stats::ComputeStatisticsFromEntries(Entries(texts), precision, '.', out).Failed());
    return out;
}

// All sixteen fields in the order of the report.
std::vector<std::string> Fields(const StatisticsTexts& s)
{
    // The expected lists are matched by position, so this order must stay in step with them: the
    // mean is fourth, the mode twelfth.
    return {s.sum,           s.numberOfItems,  s.numberOfValues, s.mean,          s.standardDeviation, s.standardError,
            s.firstQuartile, s.median,         s.thirdQuartile,  s.minimum,       s.maximum,           s.mode,
            s.skewness,      s.skewnessStdErr, s.kurtosis,       s.kurtosisStdErr};
}

struct FieldsCase {
    const char* name;
    std::vector<std::string> lines;
    // Decimals of the rounded fields. Counts are unaffected, and the mean drops trailing zeros, so
    // it may show fewer.
    int precision;
    std::vector<std::string> fields;
};

class AllFields : public testing::TestWithParam<FieldsCase> {};

TEST_P(AllFields, MatchKnownAnswers)
{
    const FieldsCase& c = GetParam();
    EXPECT_EQ(Fields(Compute(c.lines, c.precision)), c.fields);
}

// For 1, 2, 2, 3, 4 the mean is 2.4 and the squared deviations add up to 5.2; 5.2 / 4 = 1.3 gives
// the deviation 1.140, and divided by the root of 5 the error 0.510. At precision 0 the kurtosis
// -0.178 keeps its sign as "-0". In "eight" the sorted list is 2, 4, 8, 8, 15, 16, 23, 42, so the
// quartiles are (4 + 8) / 2 = 6 and (16 + 23) / 2 = 19.5. In "three" the lone minus counts as 0
// but is shown as typed. Quantities undefined for few values read "None" or zero.
INSTANTIATE_TEST_SUITE_P(
    Lists, AllFields,
    testing::Values(FieldsCase{"small_p3",
                               {"1", "2", "2", "3", "4"},
                               3,
                               {"12", "5", "4", "2.4", "1.140", "0.510", "2", "2", "3", "1", "4", "2", "0.405", "0.913",
                                "-0.178", "2.000"}},
                    FieldsCase{"small_p0",
                               {"1", "2", "2", "3", "4"},
                               0,
                               {"12", "5", "4", "2", "1", "1", "2", "2", "3", "1", "4", "2", "0", "1", "-0", "2"}},
                    FieldsCase{"small_p8",
                               {"1", "2", "2", "3", "4"},
                               8,
                               {"12", "5", "4", "2.4", "1.14017543", "0.50990195", "2", "2", "3", "1", "4", "2",
                                "0.40479601", "0.91287093", "-0.17751479", "2.00000000"}},
                    FieldsCase{"one_to_seven",
                               {"1", "2", "3", "4", "5", "6", "7"},
                               3,
                               {"28", "7", "7", "4.0", "2.160", "0.816", "1.5", "4", "5.5", "1", "7", "None", "0.000",
                                "0.794", "-1.200", "1.587"}},
                    FieldsCase{"eight",
                               {"4", "8", "15", "16", "23", "42", "8", "2"},
                               3,
                               {"118", "8", "7", "14.75", "12.992", "4.593", "6", "11.5", "19.5", "2", "42", "8",
                                "1.465", "0.752", "2.321", "1.481"}},
                    FieldsCase{"single",
                               {"7"},
                               3,
                               {"7", "1", "1", "7.0", "None", "None", "7", "7", "7", "7", "7", "7", "0.000", "0.000",
                                "0.000", "0.000"}},
                    FieldsCase{"constant",
                               {"5", "5", "5", "5", "5"},
                               3,
                               {"25", "5", "1", "5.0", "0.000", "0.000", "5", "5", "5", "5", "5", "5", "0.000", "0.913",
                                "0.000", "2.000"}},
                    // The first quartile of two or three values averages a[0] and a[1].
                    FieldsCase{"two",
                               {"3", "1"},
                               3,
                               {"4", "2", "2", "2.0", "1.414", "1.000", "2", "2", "2", "1", "3", "None", "0.000",
                                "0.000", "0.000", "0.000"}},
                    FieldsCase{"three",
                               {"10", "-", "20"},
                               3,
                               {"30", "3", "3", "10.0", "10.000", "5.774", "5", "10", "15", "-", "20", "None", "0.000",
                                "1.225", "0.000", "0.000"}}),
    [](const testing::TestParamInfo<FieldsCase>& info) { return info.param.name; });

TEST(Statistics, SingleFieldEdgeCases)
{
    // Two values tie at two occurrences each, so there is no single mode.
    EXPECT_EQ(Compute({"2", "2", "5", "5"}).mode, "None");
    EXPECT_EQ(Compute({"2", "2", "5", "5"}).numberOfValues, "2");
    // The mean 2.75 rounds up to 3, and the deviation, about 0.354, down to 0.
    const StatisticsTexts p0 = Compute({"2.5", "3"}, 0);
    EXPECT_EQ(p0.mean, "3");
    EXPECT_EQ(p0.standardDeviation, "0");
    // Cutting trailing zeros must stop at the point: without decimals, "100" must not shrink to
    // "1".
    EXPECT_EQ(Compute({"100", "100"}, 0).mean, "100");
    EXPECT_EQ(Compute({"1", "2"}, 0).standardDeviation, "1");

    // Extremes show the first line holding them, as typed.
    const StatisticsTexts typed = Compute({"1.50", "3", "1.5", "+3"});
    EXPECT_EQ(typed.minimum, "1.50");
    EXPECT_EQ(typed.maximum, "3");
    // Distinct values are counted by number, not by text: 1.50 equals 1.5, and 3 equals +3.
    EXPECT_EQ(typed.numberOfValues, "2");
    EXPECT_EQ(Compute({"1", "1.0", "1.00"}).numberOfValues, "1");
    // Extremes are shown as typed, so a large whole number gets no ".0" here, unlike the median
    // and quartile further down.
    EXPECT_EQ(Compute({"5000000000", "6000000000"}).minimum, "5000000000");
    EXPECT_EQ(Compute({"-3000000000"}).maximum, "-3000000000");

    // 0.1 three times sums to 0.30000000000000004.
    const StatisticsTexts tenths = Compute({"0.1", "0.1", "0.1"});
    // The sum is shown with fewer digits than a double carries, which hides the rounding error.
    EXPECT_EQ(tenths.sum, "0.3");
    EXPECT_EQ(tenths.standardDeviation, "0.000");
    // The rounded sum makes the mean slightly larger than 0.1, so the three deviations are equal,
    // tiny and negative. Scaled by their own standard deviation they no longer look small: each
    // cube is about -0.544, and 3 / (2 * 1) times their sum gives -2.449.
    EXPECT_EQ(tenths.skewness, "-2.449");
    // Five tenths add up to exactly 0.5, so the deviations are true zeros and no such residue
    // appears.
    EXPECT_EQ(Compute({"0.1", "0.1", "0.1", "0.1", "0.1"}).skewness, "0.000");

    // Past the 32-bit range a whole median is written with ".0"; 2147483647 is the last one
    // written bare.
    EXPECT_EQ(Compute({"3000000000"}).median, "3000000000.0");
    EXPECT_EQ(Compute({"2147483647"}).median, "2147483647");
    EXPECT_EQ(Compute({"3000000000"}).firstQuartile, "3000000000.0");
    EXPECT_EQ(Compute({"1.25", "2.5"}).mode, "None");
    EXPECT_EQ(Compute({"1.25", "1.25", "2"}, 1).mode, "1.2");  // half-way: to even
    // The mode is rounded to the precision but not padded: 1.25, not 1.250.
    EXPECT_EQ(Compute({"1.25", "1.25", "2"}, 3).mode, "1.25");
    EXPECT_EQ(Compute({"1e3"}).sum, "1000");
    // A sum of sixteen digits switches to the exponent form.
    EXPECT_EQ(Compute({"1000000000000000"}).sum, "1E15");
}

TEST(Statistics, EmptyListWritesOnlyTheCount)
{
    StatisticsTexts expected;
    // The other fifteen fields must stay as a new object has them, not turn into "0" or "None".
    expected.numberOfItems = "0";
    EXPECT_EQ(Fields(Compute({})), Fields(expected));
}

TEST(Statistics, OverflowStopsAfterTheLastSoundQuantity)
{
    // The computation is called directly here, because Compute expects that no fault occurs.
    numeric::InitFloatingPoint();
    StatisticsTexts out;
    // Deviations near 1e100: their fourth powers leave the double range.
    EXPECT_EQ(stats::ComputeStatisticsFromEntries(Entries({"1" + std::string(100, '0'), "0"}), 3, '.', out).fault,
              numeric::kOverflowMessage);
    // What was written before the fault stays, so a caller finds a partly filled result next to
    // the fault.
    EXPECT_EQ(out.numberOfItems, "2");
    EXPECT_EQ(out.mode, "None");
    // The deviation is 1e100 divided by the root of 2, about 7.07106e99; its first six digits are
    // enough to tell that it was written.
    EXPECT_EQ(out.standardDeviation.substr(0, 6), "707106");
    // The deviations are 5e99 and their cubes, 1.25e299, still fit, but the fourth powers do not.
    // The fault comes before the skewness is written, so it is missing along with the kurtosis.
    EXPECT_EQ(out.skewness, "");
    EXPECT_EQ(out.kurtosisStdErr, "");

    // A new object, so that no text from the first run can be mistaken for this one's. Each value
    // of 1e308 fits a double, their sum of 2e308 does not.
    StatisticsTexts sum;
    EXPECT_EQ(stats::ComputeStatisticsFromEntries(Entries({"1" + std::string(308, '0'), "1" + std::string(308, '0')}),
                                                  3, '.', sum)
                  .fault,
              numeric::kOverflowMessage);
    EXPECT_EQ(sum.sum, "");
}

TEST(Statistics, ValueBeyondTheDoubleRangeIsAnOverflow)
{
    numeric::InitFloatingPoint();
    StatisticsTexts out;
    // A one with 5000 zeros, far above the largest double of about 1.8e308, so the value itself is
    // out of range before anything is added.
    const std::string huge = "1" + std::string(5000, '0');
    EXPECT_EQ(stats::ComputeStatisticsFromEntries(Entries({"1", huge, "2"}), 3, '.', out).fault,
              numeric::kOverflowMessage);
    // The count is written before the sum, so it survives the fault.
    EXPECT_EQ(out.numberOfItems, "3");
    EXPECT_EQ(out.sum, "");
    // Two huge values of opposite sign give another fault than one alone: infinity minus infinity
    // has no result and is an invalid operation, not an overflow.
    EXPECT_EQ(stats::ComputeStatisticsFromEntries(Entries({huge, "-" + huge}), 3, '.', out).fault,
              numeric::kInvalidOperationMessage);
}

TEST(Statistics, SumUsesTheGivenSeparator)
{
    numeric::InitFloatingPoint();
    StatisticsTexts out;
    EXPECT_FALSE(stats::ComputeStatisticsFromEntries(Entries({"1.25", "1"}), 3, ',', out).Failed());
    // The separator applies to the sum; the mean of the same list keeps its point.
    EXPECT_EQ(out.sum, "2,25");
    EXPECT_EQ(out.mean, "1.125");
}

TEST(Statistics, ReportIsCaptionTabTextLineFeed)
{
    EXPECT_EQ(stats::BuildStatisticsReport({{"Sum:", "12"}, {"Mode:", "None"}, {"Mean:", ""}}),
              "Sum:\t12\nMode:\tNone\nMean:\t\n");
}

// The certified reference data sets at eight decimals.
struct Reference {
    // Serves as the data file's name and as the test's name, so it must hold just letters, digits
    // and underscores.
    const char* name;
    const char* mean;
    const char* sd;
};

// Returns the lines after the dashed line as they stand, without parsing. A file that cannot be
// opened gives an empty list, which the test catches before computing.
std::vector<std::string> ReferenceValues(const std::string& name)
{
    std::ifstream file(std::string(PQT_TEST_DATA) + "/nist/" + name + ".dat");
    std::vector<std::string> values;
    std::string line;
    bool data = false;
    while (std::getline(file, line)) {
        // Testing the flag first keeps the dashed line itself out of the values, and once data has
        // begun a line starting with a minus is never taken for a separator.
        if (data)
            values.push_back(line);
        else if (line.rfind("-----", 0) == 0)
            data = true;
    }
    return values;
}

class ReferenceData : public testing::TestWithParam<Reference> {};

TEST_P(ReferenceData, MeanAndStandardDeviationAtEightDecimals)
{
    const Reference& r = GetParam();
    const std::vector<std::string> values = ReferenceValues(r.name);
    // Stops here when the file is missing or has no dashed line, instead of reporting wrong
    // figures for an empty list.
    ASSERT_FALSE(values.empty());
    const StatisticsTexts s = Compute(values, 8);
    EXPECT_EQ(s.mean, r.mean);
    // Shows whether each line was read as a valid entry; a dropped one would make the count
    // smaller than the number of lines.
    EXPECT_EQ(s.numberOfItems, std::to_string(values.size()));
    EXPECT_EQ(s.standardDeviation, r.sd);
}

// Certified mean and standard deviation rounded to eight decimals (the
// mean's trailing zeros cut, as the page shows it).
INSTANTIATE_TEST_SUITE_P(
    Nist, ReferenceData,
    testing::Values(Reference{"PiDigits", "4.5348", "2.86733906"}, Reference{"Lottery", "518.9587156", "291.69972747"},
                    Reference{"Lew", "-177.435", "277.33216804"}, Reference{"Mavro", "2.001856", "0.00042912"},
                    Reference{"Michelso", "299.8524", "0.07901055"}, Reference{"NumAcc1", "10000002.0", "1.00000000"},
                    Reference{"NumAcc2", "1.2", "0.10000000"}, Reference{"NumAcc3", "1000000.2", "0.10000000"},
                    // The list-order sum of 1001 values near 1e7 drifts
                    // by rounding (its ulp is 2e-6), so the mean reads
                    // 10000000.2000001 instead of 10000000.2; the
                    // deviations, taken from that mean, still give 0.1.
                    Reference{"NumAcc4", "10000000.2000001", "0.10000000"}),
    [](const testing::TestParamInfo<Reference>& info) { return info.param.name; });

}  // namespace
