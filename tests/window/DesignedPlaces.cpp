// The window's designed places, listed once: for every control a test
// checks, its parent, its geometry in the parent and the text it shows when
// the window opens. A control moved or resized in Main.ui fails the check
// until its row here follows.
#include "Harness.h"

#include <QWidget>

namespace harness {
namespace {

// Shown by Label122 on TabSheet13 and Label119 on TabSheet14, the two sample size calculators, at
// the same place on both. A change of wording here changes what is expected of both labels, so
// both must be changed in the window together; if they are ever to differ, one row needs its own
// text. The literal is split over two source lines that the compiler joins without adding
// anything, so the space that ends the first part is what keeps "response" and the following words
// apart as the label shows them.
const char* const kSkewText
    = "If you expect the responses to be skewed strongly toward a specific response, that value can be "
      "entered in the Percentage box. Otherwise, it's safe to use 50%.";
// Shared by Label124 and Label125, which sit below the formula pictures of the same two
// calculators. Here too the rows agree in geometry as well as text, {412, 350, 379, 32}, but the
// geometry is written out in each row, so one label can be moved without touching the other or
// this constant.
const char* const kInfiniteText = "If the Population box is left empty, an infinite population is assumed.";
// Stands on the seven significance test pages, TabSheet3 to TabSheet9, once on each. Just the
// wording is shared: the labels have different sizes, such as 399 by 48 on TabSheet4 and 452 by 28
// on TabSheet6, so the geometry belongs to the row. Rewording the note for a single page means
// giving that row a literal of its own, because an edit here changes the expected text of seven
// labels at once.
const char* const kSignificanceNote
    = "This tool reports the significance level and confidence level for both the two-tailed and one-tailed "
      "tests of significance of p1 from p2.";
// Used where the sentence has a label of its own above the formula: Label87 on TabSheet7 and
// Label92 on TabSheet9. On TabSheet3, 4, 5 and 8 the same sentence closes a longer paragraph and
// is written out there, so a new wording has to be made in those rows as well. TabSheet6 words it
// differently, naming the hypothesis about p1 and p2.
const char* const kGivenBy = "The z statistic for testing this hypothesis is given by";

}  // namespace

// Gives callers one shared, read-only table. It is built on the first call and lives until the
// program ends, so calling this repeatedly costs nothing and a reference or iterator into the list
// stays valid between tests. C++ also guarantees that the first call builds it once even if
// several threads arrive together. Since the list is const, a test that needs a variation has to
// work on a copy and cannot disturb the tests after it.
const QList<Place>& DesignedPlaces()
{
    // A row holds the control's name, its parent's name, {x, y, width, height} and the text;
    // pictures give their resource path as the text. Positions count from the parent, not the
    // window: editDisplay at (35, 27) in Panel1, itself at (36, 61), lies at (71, 88) on
    // TabSheetCalculator. So moving Panel1 changes one row and leaves its keys' rows alone. Texts
    // describe the opening state, so a new default must be entered here too: "1.96" is the z score
    // of the 95 % level. Spaces, tabs and line breaks inside the texts are part of them, including
    // double spaces after a full stop.
    static const QList<Place> places{
        // The window: the banner, the tab controls and the containers.
        {"MainPageControl", "TDuzurIzevoForm", {8, 117, 862, 563}, ""},
        {"PageControl1", "TabSheetSigTesting", {10, 10, 836, 515}, ""},
        {"PageControl2", "TabSheet1", {8, 10, 812, 466}, ""},
        {"PageControl3", "TabSheet2", {8, 10, 812, 466}, ""},
        {"PageControl7", "TabSheet15", {8, 10, 812, 466}, ""},
        {"PageControl5", "TabSheetStatisticsAndFrequency", {258, 13, 588, 509}, ""},
        {"PageControl6", "TabSheetSampleSizeCalculator", {10, 10, 836, 514}, ""},
        {"ImgSplash", "TDuzurIzevoForm", {8, 5, 858, 105}, ":/images/banner.svg"},
        {"GroupBox1", "TabSheetStatisticsAndFrequency", {11, 5, 239, 517}, " Data values "},
        {"Panel1", "TabSheetCalculator", {36, 61, 349, 416}, ""},
        {"GroupBox2", "TabSheetCalculator", {407, 53, 410, 424}, " Shortcut Keys "},
        // Statistics and Frequency: the data values.
        {"Memo1", "GroupBox1", {12, 26, 215, 442}, ""},
        {"btnSort", "GroupBox1", {12, 478, 215, 25}, "Sort Ascending / Descending"},
        // Statistics.
        {"editSum", "TabSheet11", {160, 41, 114, 24}, ""},
        {"LblSum", "TabSheet11", {113, 44, 34, 16}, "Sum:"},
        {"editNumberOfItems", "TabSheet11", {160, 88, 114, 24}, ""},
        {"LblNoOfItems", "TabSheet11", {37, 91, 113, 16}, "Number of items:"},
        {"editMean", "TabSheet11", {160, 135, 114, 24}, ""},
        {"LblMean", "TabSheet11", {109, 138, 41, 16}, "Mean:"},
        {"editStandardDeviation", "TabSheet11", {160, 182, 114, 24}, ""},
        {"LblStdDev", "TabSheet11", {19, 185, 131, 16}, "Standard deviation:"},
        {"editStandardError", "TabSheet11", {160, 229, 114, 24}, ""},
        {"LblStdErr", "TabSheet11", {51, 232, 102, 16}, "Standard error:"},
        {"edit1stQuartile", "TabSheet11", {160, 276, 114, 24}, ""},
        {"Lbl1stQuartile", "TabSheet11", {67, 279, 83, 16}, "1st Quartile:"},
        {"editMedian", "TabSheet11", {160, 323, 114, 24}, ""},
        {"LblMedian", "TabSheet11", {98, 326, 52, 16}, "Median:"},
        {"edit3rdQuartile", "TabSheet11", {160, 370, 114, 24}, ""},
        {"Lbl3rdQuartile", "TabSheet11", {70, 373, 83, 16}, "3rd Quartile:"},
        {"editNumberOfValues", "TabSheet11", {417, 41, 114, 24}, ""},
        {"LblNoOfDistinctValues", "TabSheet11", {305, 36, 102, 32}, "Number of distinct values:"},
        {"editMinimum", "TabSheet11", {417, 88, 114, 24}, ""},
        {"LblMinimum", "TabSheet11", {346, 91, 61, 16}, "Minimum:"},
        {"editMaximum", "TabSheet11", {417, 135, 114, 24}, ""},
        {"LblMaximum", "TabSheet11", {346, 138, 65, 16}, "Maximum:"},
        {"editMode", "TabSheet11", {417, 182, 114, 24}, ""},
        {"LblMode", "TabSheet11", {370, 185, 41, 16}, "Mode:"},
        {"editSkewness", "TabSheet11", {417, 229, 114, 24}, ""},
        {"LblSkewness", "TabSheet11", {336, 232, 71, 16}, "Skewness:"},
        {"editSkewnessStdErr", "TabSheet11", {417, 276, 114, 24}, ""},
        {"LblSkewnessStdErr", "TabSheet11", {311, 270, 100, 32}, "Skewness standard error:"},
        {"editKurtosis", "TabSheet11", {417, 323, 114, 24}, ""},
        {"LblKurtosis", "TabSheet11", {349, 326, 58, 16}, "Kurtosis:"},
        {"editKurtosisStdErr", "TabSheet11", {417, 370, 114, 24}, ""},
        {"LblKurtosisStdErr", "TabSheet11", {309, 364, 100, 32}, "Kurtosis standard error:"},
        {"Label110", "TabSheet11", {116, 440, 58, 16}, "Precision"},
        {"PrecisionComboBox", "TabSheet11", {182, 437, 44, 24}, "3"},
        {"btnCopyResultsToClipboard", "TabSheet11", {263, 437, 268, 25}, "Copy Statistics Report to Clipboard"},
        // Frequency.
        {"StringGrid1", "TabSheet12", {24, 16, 528, 416}, ""},
        {"BtnCopyFreqToClip", "TabSheet12", {278, 443, 274, 25}, "Copy Frequency Report to Clipboard"},
        // Percentages: Two Independent Samples.
        {"EditP1F2", "TabSheet4", {176, 32, 121, 24}, ""},
        {"Label9", "TabSheet4", {50, 35, 105, 16}, "Percent #1 (p1)"},
        {"EditP2F2", "TabSheet4", {176, 80, 121, 24}, ""},
        {"Label10", "TabSheet4", {50, 83, 105, 16}, "Percent #2 (p2)"},
        {"EditN1F2", "TabSheet4", {176, 128, 121, 24}, ""},
        {"Label11", "TabSheet4", {20, 131, 135, 16}, "Sample size #1 (n1)"},
        {"EditN2F2", "TabSheet4", {176, 176, 121, 24}, ""},
        {"Label12", "TabSheet4", {20, 179, 135, 16}, "Sample size #2 (n2)"},
        {"Label104", "TabSheet4", {302, 35, 13, 16}, "%"},
        {"Label105", "TabSheet4", {302, 83, 13, 16}, "%"},
        {"Label13", "TabSheet4", {107, 300, 48, 16}, "z score"},
        {"Label14", "TabSheet4", {176, 338, 51, 16}, "Two tail"},
        {"Label15", "TabSheet4", {257, 338, 53, 16}, "One tail"},
        {"Label16", "TabSheet4", {39, 366, 116, 16}, "Significance level"},
        {"Label17", "TabSheet4", {44, 398, 111, 16}, "Confidence level"},
        {"EditZScoreF2", "TabSheet4", {176, 297, 121, 24}, ""},
        {"EditTwoTailSigF2", "TabSheet4", {165, 363, 70, 24}, ""},
        {"EditOneTailSigF2", "TabSheet4", {247, 363, 70, 24}, ""},
        {"EditTwoTailConfF2", "TabSheet4", {165, 395, 70, 24}, ""},
        {"EditOneTailConfF2", "TabSheet4", {247, 395, 70, 24}, ""},
        {"Label77",
         "TabSheet4",
         {371, 24, 399, 80},
         "Here we test whether an observed proportion p1 based on a random sample of size n1 is significantly "
         "different from an observed proportion p2 based on an independent sample of size n2. The z statistic "
         "for testing this hypothesis is given by"},
        {"Image2", "TabSheet4", {458, 114, 202, 78}, ":/images/formula-f2.svg"},
        {"Label76", "TabSheet4", {371, 210, 399, 48}, kSignificanceNote},
        // Percentages: Two Categories in One Sample.
        {"EditP1F1", "TabSheet3", {176, 32, 121, 24}, ""},
        {"Label1", "TabSheet3", {50, 35, 105, 16}, "Percent #1 (p1)"},
        {"EditP2F1", "TabSheet3", {176, 80, 121, 24}, ""},
        {"Label2", "TabSheet3", {50, 83, 105, 16}, "Percent #2 (p2)"},
        {"EditNF1", "TabSheet3", {176, 128, 121, 24}, ""},
        {"Label3", "TabSheet3", {52, 131, 103, 16}, "Sample size (n)"},
        {"Label113", "TabSheet3", {304, 35, 13, 16}, "%"},
        {"Label114", "TabSheet3", {304, 83, 13, 16}, "%"},
        {"Label4", "TabSheet3", {107, 300, 48, 16}, "z score"},
        {"Label5", "TabSheet3", {176, 338, 51, 16}, "Two tail"},
        {"Label6", "TabSheet3", {257, 338, 53, 16}, "One tail"},
        {"Label7", "TabSheet3", {39, 366, 116, 16}, "Significance level"},
        {"Label8", "TabSheet3", {44, 398, 111, 16}, "Confidence level"},
        {"EditZScoreF1", "TabSheet3", {176, 297, 121, 24}, ""},
        {"EditTwoTailSigF1", "TabSheet3", {165, 363, 70, 24}, ""},
        {"EditOneTailSigF1", "TabSheet3", {247, 363, 70, 24}, ""},
        {"EditTwoTailConfF1", "TabSheet3", {165, 395, 70, 24}, ""},
        {"EditOneTailConfF1", "TabSheet3", {247, 395, 70, 24}, ""},
        {"Label73",
         "TabSheet3",
         {358, 32, 425, 144},
         "The test statistic for testing whether the observed proportions in two categories from a single "
         "sample is used when one wants to know whether the fraction of responses in two stub entries (e.g., "
         "top box and second box on a rating scale, two different income levels) are not significantly "
         "different.  Since these two proportions are correlated (as all the proportions must add to 1, the "
         "higher one proportion is the lower the other one must be) one must take this correlation into "
         "account in determining the test statistic."},
        {"Label74",
         "TabSheet3",
         {358, 192, 414, 64},
         "Here we test whether p1, an observed proportion in category 1, is significantly different from p2, "
         "an observed proportion in category 2, based on a random sample of size n.  The z statistic for "
         "testing this hypothesis is given by"},
        {"Image1", "TabSheet3", {424, 275, 252, 81}, ":/images/formula-f1.svg"},
        {"Label75", "TabSheet3", {358, 368, 398, 48}, kSignificanceNote},
        // Percentages: Proportion vs. Theoretical.
        {"EditObservedpF3", "TabSheet5", {176, 32, 121, 24}, ""},
        {"Label18", "TabSheet5", {55, 35, 100, 16}, "Observed p (p)"},
        {"EditTheoreticalPF3", "TabSheet5", {176, 80, 121, 24}, ""},
        {"Label19", "TabSheet5", {46, 83, 109, 16}, "Theoretical P (P)"},
        {"EditNF3", "TabSheet5", {176, 128, 121, 24}, ""},
        {"Label20", "TabSheet5", {52, 131, 103, 16}, "Sample size (n)"},
        {"Label115", "TabSheet5", {305, 35, 13, 16}, "%"},
        {"Label116", "TabSheet5", {305, 83, 13, 16}, "%"},
        {"Label21", "TabSheet5", {105, 300, 50, 16}, "Z score"},
        {"Label22", "TabSheet5", {176, 338, 51, 16}, "Two tail"},
        {"Label23", "TabSheet5", {257, 338, 53, 16}, "One tail"},
        {"Label24", "TabSheet5", {39, 366, 116, 16}, "Significance level"},
        {"Label25", "TabSheet5", {44, 398, 111, 16}, "Confidence level"},
        {"EditZScoreF3", "TabSheet5", {176, 297, 121, 24}, ""},
        {"EditTwoTailSigF3", "TabSheet5", {165, 363, 70, 24}, ""},
        {"EditOneTailSigF3", "TabSheet5", {247, 363, 70, 24}, ""},
        {"EditTwoTailConfF3", "TabSheet5", {165, 395, 70, 24}, ""},
        {"EditOneTailConfF3", "TabSheet5", {247, 395, 70, 24}, ""},
        {"Label78",
         "TabSheet5",
         {371, 24, 386, 64},
         "Here we test whether an observed proportion p based on a random sample of size n is significantly "
         "different from a theoretical proportion P.  The z statistic for testing this hypothesis is given by"},
        {"Image3", "TabSheet5", {486, 91, 129, 58}, ":/images/formula-f3.svg"},
        {"Label79", "TabSheet5", {371, 152, 399, 48}, kSignificanceNote},
        // Percentages: Two Matched Samples.
        {"Label36", "TabSheet6", {158, 13, 64, 16}, "Sample 1"},
        {"Label39", "TabSheet6", {73, 38, 36, 16}, "Code"},
        {"Label40", "TabSheet6", {149, 38, 11, 16}, "1"},
        {"Label41", "TabSheet6", {221, 38, 11, 16}, "0"},
        {"Label35", "TabSheet6", {8, 77, 64, 16}, "Sample 2"},
        {"Label37", "TabSheet6", {98, 63, 11, 16}, "1"},
        {"Label38", "TabSheet6", {98, 95, 11, 16}, "0"},
        {"EditSample_11", "TabSheet6", {127, 60, 49, 24}, ""},
        {"EditSample_10", "TabSheet6", {199, 60, 49, 24}, ""},
        {"EditSample_01", "TabSheet6", {127, 92, 49, 24}, ""},
        {"EditSample_00", "TabSheet6", {199, 92, 49, 24}, ""},
        {"Editp1F4", "TabSheet6", {105, 142, 121, 24}, ""},
        {"Editp2F4", "TabSheet6", {105, 176, 121, 24}, ""},
        {"EditNF4", "TabSheet6", {105, 211, 121, 24}, ""},
        {"EditCorrelationF4", "TabSheet6", {105, 245, 121, 24}, ""},
        {"Label31", "TabSheet6", {65, 145, 19, 16}, "p1"},
        {"Label32", "TabSheet6", {65, 179, 19, 16}, "p2"},
        {"Label34", "TabSheet6", {73, 214, 11, 16}, "n"},
        {"Label33", "TabSheet6", {10, 248, 74, 16}, "Correlation"},
        {"Label117", "TabSheet6", {237, 145, 13, 16}, "%"},
        {"Label118", "TabSheet6", {237, 179, 13, 16}, "%"},
        {"Label26", "TabSheet6", {58, 307, 48, 16}, "z score"},
        {"Label27", "TabSheet6", {140, 339, 51, 16}, "Two tail"},
        {"Label28", "TabSheet6", {221, 339, 53, 16}, "One tail"},
        {"Label30", "TabSheet6", {5, 367, 116, 16}, "Significance level"},
        {"Label29", "TabSheet6", {11, 399, 111, 16}, "Confidence level"},
        {"EditZScoreF4", "TabSheet6", {127, 304, 121, 24}, ""},
        {"EditTwoTailSigF4", "TabSheet6", {129, 364, 70, 24}, ""},
        {"EditOneTailSigF4", "TabSheet6", {211, 364, 70, 24}, ""},
        {"EditTwoTailConfF4", "TabSheet6", {129, 396, 70, 24}, ""},
        {"EditOneTailConfF4", "TabSheet6", {211, 396, 70, 24}, ""},
        {"Label80",
         "TabSheet6",
         {303, 11, 480, 70},
         "Here we observe two matched samples (e.g., the same respondents twice, as in a before-after design, "
         "or a husband-wife sample), whose responses are probably correlated, and wish to test whether the "
         "proportions having a particular characteristic in each of the two populations from which the samples "
         "were drawn are significantly different."},
        {"Label81",
         "TabSheet6",
         {303, 89, 487, 98},
         "To perform this test one needs more than just the two sample proportions; one needs information on "
         "the correlation between the proportions in the two samples. The easiest way to perform this test is "
         "to input the frequencies of the joint occurrences in the matched samples of the characteristics (or "
         "lack thereof). Put simply, if the presence of the characteristic is coded 1 and the absence of the "
         "characteristic is coded 0, then one must record the frequency of (1,1),(1,0),(0,1) and (0,0) in the "
         "two samples."},
        {"Label82",
         "TabSheet6",
         {303, 197, 487, 70},
         "This tool calculates the two sample proportions (p1 and p2) as well as the sample size of each of "
         "the two matched samples (n) from the four table entries. It also calculates the correlation between "
         "the two sample proportions. The z statistic for testing the hypothesis that p1 and p2 are not "
         "significantly different is given by"},
        {"Image4", "TabSheet6", {384, 270, 311, 76}, ":/images/formula-f4.svg"},
        {"Label84",
         "TabSheet6",
         {303, 348, 462, 28},
         "where p11 is the fraction of the n matched observations who responded with a 1 in both samples. "},
        {"Label83", "TabSheet6", {303, 386, 452, 28}, kSignificanceNote},
        // Averages: Two Independent Samples.
        {"EditMean1F5", "TabSheet7", {224, 32, 121, 24}, ""},
        {"Label42", "TabSheet7", {112, 35, 91, 16}, "Mean #1 (x1)"},
        {"EditStdDev1F5", "TabSheet7", {224, 67, 121, 24}, ""},
        {"Label43", "TabSheet7", {24, 70, 179, 16}, "Standard deviation #1 (s1)"},
        {"EditN1F5", "TabSheet7", {224, 102, 121, 24}, ""},
        {"Label44", "TabSheet7", {68, 105, 135, 16}, "Sample size #1 (n1)"},
        {"EditMean2F5", "TabSheet7", {224, 168, 121, 24}, ""},
        {"Label45", "TabSheet7", {112, 171, 91, 16}, "Mean #2 (x2)"},
        {"EditStdDev2F5", "TabSheet7", {224, 203, 121, 24}, ""},
        {"Label46", "TabSheet7", {24, 206, 179, 16}, "Standard deviation #2 (s2)"},
        {"EditN2F5", "TabSheet7", {224, 238, 121, 24}, ""},
        {"Label47", "TabSheet7", {68, 241, 135, 16}, "Sample size #2 (n2)"},
        {"Label48", "TabSheet7", {115, 300, 48, 16}, "z score"},
        {"Label49", "TabSheet7", {184, 338, 51, 16}, "Two tail"},
        {"Label50", "TabSheet7", {265, 338, 53, 16}, "One tail"},
        {"Label51", "TabSheet7", {47, 366, 116, 16}, "Significance level"},
        {"Label52", "TabSheet7", {52, 398, 111, 16}, "Confidence level"},
        {"EditZScoreF5", "TabSheet7", {184, 297, 121, 24}, ""},
        {"EditTwoTailSigF5", "TabSheet7", {173, 363, 70, 24}, ""},
        {"EditOneTailSigF5", "TabSheet7", {255, 363, 70, 24}, ""},
        {"EditTwoTailConfF5", "TabSheet7", {173, 395, 70, 24}, ""},
        {"EditOneTailConfF5", "TabSheet7", {255, 395, 70, 24}, ""},
        {"Label86",
         "TabSheet7",
         {392, 27, 389, 70},
         "Here we test whether an observed mean x1 based on a random sample of size n1 is significantly "
         "different from an observed mean x2 based on an independent sample of size n2.  To perform this test "
         "one needs additionally the standard deviations s1 and s2 from samples 1 and  2."},
        {"Label87", "TabSheet7", {392, 109, 351, 16}, kGivenBy},
        {"Image5", "TabSheet7", {453, 137, 253, 93}, ":/images/formula-f5.svg"},
        {"Label85", "TabSheet7", {384, 239, 394, 42}, kSignificanceNote},
        // Averages: Average vs. Theoretical.
        {"EditXF6", "TabSheet8", {184, 32, 121, 24}, ""},
        {"Label53", "TabSheet8", {35, 35, 128, 16}, "Observed mean (x)"},
        {"EditMF6", "TabSheet8", {184, 80, 121, 24}, ""},
        {"Label54", "TabSheet8", {20, 83, 143, 16}, "Theoretical mean (m)"},
        {"EditSF6", "TabSheet8", {184, 128, 121, 24}, ""},
        {"Label55", "TabSheet8", {16, 131, 147, 16}, "Standard deviation (s)"},
        {"EditNF6", "TabSheet8", {184, 176, 121, 24}, ""},
        {"Label56", "TabSheet8", {60, 179, 103, 16}, "Sample size (n)"},
        {"Label57", "TabSheet8", {115, 300, 48, 16}, "z score"},
        {"Label58", "TabSheet8", {184, 338, 51, 16}, "Two tail"},
        {"Label59", "TabSheet8", {265, 338, 53, 16}, "One tail"},
        {"Label60", "TabSheet8", {47, 366, 116, 16}, "Significance level"},
        {"Label61", "TabSheet8", {52, 398, 111, 16}, "Confidence level"},
        {"EditZScoreF6", "TabSheet8", {184, 297, 121, 24}, ""},
        {"EditTwoTailSigF6", "TabSheet8", {173, 363, 70, 24}, ""},
        {"EditOneTailSigF6", "TabSheet8", {255, 363, 70, 24}, ""},
        {"EditTwoTailConfF6", "TabSheet8", {173, 395, 70, 24}, ""},
        {"EditOneTailConfF6", "TabSheet8", {255, 395, 70, 24}, ""},
        {"Label88",
         "TabSheet8",
         {392, 27, 362, 70},
         "Here we test whether an observed mean x based on a random sample of size n is significantly "
         "different from a theoretical mean m.  To perform this test one also needs the value of the standard "
         "deviation s.  The z statistic for testing this hypothesis is given by"},
        {"Image6", "TabSheet8", {487, 107, 147, 64}, ":/images/formula-f6.svg"},
        {"Label89", "TabSheet8", {392, 181, 373, 42}, kSignificanceNote},
        // Averages: Two Matched Samples.
        {"Editx1F7", "TabSheet9", {224, 32, 121, 24}, ""},
        {"Label62", "TabSheet9", {112, 35, 91, 16}, "Mean #1 (x1)"},
        {"Edits1F7", "TabSheet9", {224, 67, 121, 24}, ""},
        {"Label63", "TabSheet9", {24, 70, 179, 16}, "Standard deviation #1 (s1)"},
        {"Editx2F7", "TabSheet9", {224, 114, 121, 24}, ""},
        {"Label64", "TabSheet9", {112, 117, 91, 16}, "Mean #2 (x2)"},
        {"Edits2F7", "TabSheet9", {224, 149, 121, 24}, ""},
        {"Label65", "TabSheet9", {24, 152, 179, 16}, "Standard deviation #2 (s2)"},
        {"EditrF7", "TabSheet9", {224, 196, 121, 24}, ""},
        {"Label66", "TabSheet9", {109, 199, 94, 16}, "Correlation (r)"},
        {"EditnF7", "TabSheet9", {224, 231, 121, 24}, ""},
        {"Label67", "TabSheet9", {100, 234, 103, 16}, "Sample size (n)"},
        {"Label68", "TabSheet9", {115, 300, 48, 16}, "z score"},
        {"Label69", "TabSheet9", {184, 338, 51, 16}, "Two tail"},
        {"Label70", "TabSheet9", {265, 338, 53, 16}, "One tail"},
        {"Label71", "TabSheet9", {47, 366, 116, 16}, "Significance level"},
        {"Label72", "TabSheet9", {52, 398, 111, 16}, "Confidence level"},
        {"EditZScoreF7", "TabSheet9", {184, 297, 121, 24}, ""},
        {"EditTwoTailSigF7", "TabSheet9", {173, 363, 70, 24}, ""},
        {"EditOneTailSigF7", "TabSheet9", {255, 363, 70, 24}, ""},
        {"EditTwoTailConfF7", "TabSheet9", {173, 395, 70, 24}, ""},
        {"EditOneTailConfF7", "TabSheet9", {255, 395, 70, 24}, ""},
        {"Label91",
         "TabSheet9",
         {392, 27, 380, 84},
         "Here we test whether an observed mean x1 is significantly different from an observed mean x2 when "
         "these means are based on a matched pair of samples of size n.   To perform this test one needs "
         "additionally the standard deviations s1 and s2 from samples 1 and  2, as well as the correlation (r) "
         "between the scores in samples 1 and 2."},
        {"Label92", "TabSheet9", {392, 121, 351, 16}, kGivenBy},
        {"Image7", "TabSheet9", {436, 143, 266, 94}, ":/images/formula-f7.svg"},
        {"Label90", "TabSheet9", {392, 242, 373, 42}, kSignificanceNote},
        // Sample Size Needed for a Given Confidence Interval.
        {"Label107", "TabSheet13", {24, 48, 118, 16}, "Confidence level"},
        {"Rb80", "TabSheet13", {146, 48, 58, 17}, "80%"},
        {"Rb90", "TabSheet13", {206, 48, 58, 17}, "90%"},
        {"Rb95", "TabSheet13", {266, 48, 58, 17}, "95%"},
        {"Rb99", "TabSheet13", {326, 48, 58, 17}, "99%"},
        {"Label112", "TabSheet13", {120, 88, 85, 16}, "Z-score (z)"},
        {"EditSSZScore1", "TabSheet13", {210, 85, 95, 24}, "1.96"},
        {"Label108", "TabSheet13", {12, 128, 193, 16}, "Confidence interval (d)  +/-"},
        {"EditConfidenceInterval1", "TabSheet13", {210, 125, 70, 24}, ""},
        {"Label111", "TabSheet13", {285, 128, 20, 16}, "%"},
        {"Label109", "TabSheet13", {102, 168, 103, 16}, "Population (N)"},
        {"EditPopulation1", "TabSheet13", {210, 165, 95, 24}, ""},
        {"Label102", "TabSheet13", {96, 208, 109, 16}, "Percentage (P)"},
        {"EditSSPercentage1", "TabSheet13", {210, 205, 70, 24}, "50"},
        {"Label103", "TabSheet13", {285, 208, 20, 16}, "%"},
        {"Label96", "TabSheet13", {41, 285, 164, 16}, "Sample size needed (n)"},
        {"EditSampleSizeNeeded", "TabSheet13", {210, 282, 70, 24}, ""},
        {"Label121",
         "TabSheet13",
         {412, 48, 384, 64},
         "Use this calculator when you know the overall population and the required confidence interval "
         "(margin of error), and would like to know the number of people that must be sampled. "},
        {"Label122", "TabSheet13", {412, 124, 383, 48}, kSkewText},
        {"Label123",
         "TabSheet13",
         {412, 187, 385, 32},
         "The formula used to compute the required sample size (n) is as follows:"},
        {"Image11", "TabSheet13", {462, 215, 261, 156}, ":/images/formula-samplesize.svg"},
        {"Label124", "TabSheet13", {412, 350, 379, 32}, kInfiniteText},
        // Confidence Interval Resulting from a Given Sample Size.
        {"Label94", "TabSheet14", {24, 48, 118, 16}, "Confidence level"},
        {"Rb80_2", "TabSheet14", {146, 48, 58, 17}, "80%"},
        {"Rb90_2", "TabSheet14", {206, 48, 58, 17}, "90%"},
        {"Rb95_2", "TabSheet14", {266, 48, 58, 17}, "95%"},
        {"Rb99_2", "TabSheet14", {326, 48, 58, 17}, "99%"},
        {"Label95", "TabSheet14", {120, 88, 85, 16}, "Z-score (z)"},
        {"EditSSZScore2", "TabSheet14", {210, 85, 95, 24}, "1.96"},
        {"Label98", "TabSheet14", {94, 128, 111, 16}, "Sample size (n)"},
        {"EditSampleSize2", "TabSheet14", {210, 125, 95, 24}, ""},
        {"Label97", "TabSheet14", {102, 168, 103, 16}, "Population (N)"},
        {"EditPopulation2", "TabSheet14", {210, 165, 95, 24}, ""},
        {"Label99", "TabSheet14", {96, 208, 109, 16}, "Percentage (P)"},
        {"EditSSPercentage2", "TabSheet14", {210, 205, 70, 24}, "50"},
        {"Label100", "TabSheet14", {285, 208, 20, 16}, "%"},
        {"Label106", "TabSheet14", {12, 285, 193, 16}, "Confidence interval (d)  +/-"},
        {"EditResultingConfidenceInterval", "TabSheet14", {210, 282, 70, 24}, ""},
        {"Label101", "TabSheet14", {285, 285, 20, 16}, "%"},
        {"Label93",
         "TabSheet14",
         {412, 48, 387, 64},
         "Use this calculator when you know the overall population and the number of people you'd like to "
         "sample, and would like to know the resulting confidence interval (margin of error) ."},
        {"Label119", "TabSheet14", {412, 124, 383, 48}, kSkewText},
        {"Label120",
         "TabSheet14",
         {412, 187, 383, 32},
         "The formula used to compute the confidence interval (d) is as follows:"},
        {"Image9", "TabSheet14", {477, 218, 251, 101}, ":/images/formula-margin.svg"},
        {"Label125", "TabSheet14", {412, 350, 379, 32}, kInfiniteText},
        // Crosstab.
        {"LblLevelCT", "TabSheet22", {16, 14, 118, 16}, "Confidence level"},
        {"RbCT80", "TabSheet22", {140, 13, 58, 17}, "80%"},
        {"RbCT90", "TabSheet22", {200, 13, 58, 17}, "90%"},
        {"RbCT95", "TabSheet22", {260, 13, 58, 17}, "95%"},
        {"RbCT99", "TabSheet22", {320, 13, 58, 17}, "99%"},
        {"LblAdjustCT", "TabSheet22", {404, 14, 76, 16}, "Correction"},
        {"RbNoneCT", "TabSheet22", {484, 13, 64, 17}, "None"},
        {"RbBonferroniCT", "TabSheet22", {552, 13, 100, 17}, "Bonferroni"},
        {"RbHolmCT", "TabSheet22", {656, 13, 64, 17}, "Holm"},
        {"LblLowerCT", "TabSheet22", {16, 44, 118, 16}, "Lower case at"},
        {"RbLower80CT", "TabSheet22", {140, 43, 58, 17}, "80%"},
        {"RbLower90CT", "TabSheet22", {200, 43, 58, 17}, "90%"},
        {"RbLower95CT", "TabSheet22", {260, 43, 58, 17}, "95%"},
        {"RbLowerNoneCT", "TabSheet22", {320, 43, 64, 17}, "None"},
        {"EditDeffCT", "TabSheet22", {500, 40, 60, 24}, ""},
        {"LblDeffCT", "TabSheet22", {404, 43, 90, 16}, "Design effect"},
        {"EditMinBaseCT", "TabSheet22", {756, 40, 60, 24}, ""},
        {"LblMinBaseCT", "TabSheet22", {650, 43, 100, 16}, "Minimum base"},
        {"LblViewCT", "TabSheet22", {16, 74, 118, 16}, "Cells show"},
        {"RbColPctCT", "TabSheet22", {140, 73, 96, 17}, "Column %"},
        {"RbCountsCT", "TabSheet22", {240, 73, 76, 17}, "Counts"},
        {"RbExpectedCT", "TabSheet22", {320, 73, 90, 17}, "Expected"},
        {"RbResidualsCT", "TabSheet22", {414, 73, 150, 17}, "Adjusted residuals"},
        {"ButtonOpenCT", "TabSheet22", {716, 70, 100, 25}, "Open Table..."},
        {"LblMemoCT", "TabSheet22", {16, 106, 240, 16}, "Counts (paste from a spreadsheet)"},
        {"MemoCT", "TabSheet22", {16, 124, 240, 172}, ""},
        {"GridCT", "TabSheet22", {272, 106, 544, 190}, ""},
        {"LblNoteCT", "TabSheet22", {16, 300, 800, 32}, ""},
        {"LblLegendCT", "TabSheet22", {16, 334, 800, 32}, ""},
        {"LblWarnCT", "TabSheet22", {16, 366, 800, 16}, ""},
        {"EditChiSqCT", "TabSheet22", {176, 384, 80, 24}, ""},
        {"LblChiSqCT", "TabSheet22", {20, 387, 150, 16}, "Pearson chi-square"},
        {"EditDfCT", "TabSheet22", {176, 414, 80, 24}, ""},
        {"LblDfCT", "TabSheet22", {20, 417, 150, 16}, "df"},
        {"EditPCT", "TabSheet22", {176, 444, 80, 24}, ""},
        {"LblPCT", "TabSheet22", {20, 447, 150, 16}, "p"},
        {"EditYatesCT", "TabSheet22", {456, 384, 80, 24}, ""},
        {"LblYatesCT", "TabSheet22", {270, 387, 180, 16}, "Yates' chi-square"},
        {"EditYatesPCT", "TabSheet22", {456, 414, 80, 24}, ""},
        {"LblYatesPCT", "TabSheet22", {270, 417, 180, 16}, "p (Yates)"},
        {"EditFisherPCT", "TabSheet22", {456, 444, 80, 24}, ""},
        {"LblFisherPCT", "TabSheet22", {270, 447, 180, 16}, "Fisher's exact p"},
        {"EditVCT", "TabSheet22", {736, 384, 80, 24}, ""},
        {"LblVCT", "TabSheet22", {630, 387, 100, 16}, "Cram\u00e9r's V"},
        {"ButtonCopyCT", "TabSheet22", {716, 443, 100, 25}, "Copy Table"},
        // Calculator: the display, the memory indicator and the keys.
        {"editDisplay", "Panel1", {35, 27, 271, 31}, "0"},
        {"lblMemory", "Panel1", {35, 67, 16, 23}, ""},
        {"ImageMemoryAdd", "Panel1", {32, 100, 50, 50}, ":/images/calc-memory-add.svg"},
        {"ImageMemorySubtract", "Panel1", {88, 100, 50, 50}, ":/images/calc-memory-subtract.svg"},
        {"ImageMemoryClear", "Panel1", {144, 100, 50, 50}, ":/images/calc-memory-clear.svg"},
        {"ImageMemoryRecall", "Panel1", {200, 100, 50, 50}, ":/images/calc-memory-recall.svg"},
        {"ImageDivide", "Panel1", {256, 100, 50, 50}, ":/images/calc-divide.svg"},
        {"ImageSqrt", "Panel1", {32, 156, 50, 50}, ":/images/calc-sqrt.svg"},
        {"Image16", "Panel1", {88, 156, 50, 50}, ":/images/calc-7.svg"},
        {"Image17", "Panel1", {144, 156, 50, 50}, ":/images/calc-8.svg"},
        {"Image18", "Panel1", {200, 156, 50, 50}, ":/images/calc-9.svg"},
        {"ImageMultiply", "Panel1", {256, 156, 50, 50}, ":/images/calc-multiply.svg"},
        {"ImageCopy", "Panel1", {32, 212, 50, 50}, ":/images/calc-copy.svg"},
        {"Image13", "Panel1", {88, 212, 50, 50}, ":/images/calc-4.svg"},
        {"Image14", "Panel1", {144, 212, 50, 50}, ":/images/calc-5.svg"},
        {"Image15", "Panel1", {200, 212, 50, 50}, ":/images/calc-6.svg"},
        {"ImageSubtract", "Panel1", {256, 212, 50, 50}, ":/images/calc-subtract.svg"},
        {"ImagePaste", "Panel1", {32, 268, 50, 50}, ":/images/calc-paste.svg"},
        {"Image8", "Panel1", {88, 268, 50, 50}, ":/images/calc-1.svg"},
        {"Image10", "Panel1", {144, 268, 50, 50}, ":/images/calc-2.svg"},
        {"Image12", "Panel1", {200, 268, 50, 50}, ":/images/calc-3.svg"},
        {"ImageAdd", "Panel1", {256, 268, 50, 50}, ":/images/calc-add.svg"},
        {"ImageClear", "Panel1", {32, 324, 50, 50}, ":/images/calc-clear.svg"},
        {"Image0", "Panel1", {88, 324, 50, 50}, ":/images/calc-0.svg"},
        {"ImageDecimal", "Panel1", {144, 324, 50, 50}, ":/images/calc-decimal.svg"},
        {"ImageChangeSign", "Panel1", {200, 324, 50, 50}, ":/images/calc-change-sign.svg"},
        {"ImageEquals", "Panel1", {256, 324, 50, 50}, ":/images/calc-equals.svg"},
        // Calculator: the shortcut keys.
        {"MemoCalcShortcutKeys",
         "GroupBox2",
         {27, 26, 368, 380},
         "\n"
         "Ctrl+C\t\tCopy\n"
         "Ctrl+V\t\tPaste\n"
         "\n"
         "+\t\tAdd\n"
         "-\t\tSubtract\n"
         "*\t\tMultiply\n"
         "/\t\tDivide\n"
         "=\t\tEquals\n"
         "\n"
         "C\t\tClear\n"
         "Enter\t\tSame as =\n"
         "Space\t\tToggle +/-\n"
         "Backspace\tDelete last character\n"
         "\n"
         "R\t\tSquare root\n"
         "P\t\tPi (3.141592)\n"
         "E\t\tEuler's number (2.718281)\n"
         "\n"
         "K\t\tOne kilobyte (1024)\n"
         "M\t\tOne megabyte (1048576)\n"
         "G\t\tOne gigabyte (1073741824)\n"
         "T\t\tOne terabyte (1099511627776)"},
    };
    // Returned by reference, so the rows are not copied. Callers can loop over the result
    // directly: as the list is const, iterating does not make QList detach and duplicate its
    // shared data. Row order follows the pages of the window, which keeps a control easy to find
    // when its row must follow a change in the form.
    return places;
}

}  // namespace harness
