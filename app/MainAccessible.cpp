// Names and descriptions for assistive technology (screen readers). The
// fields beside a label take their name from it (the label's buddy, set in
// the window description); this names what has no label of its own: the
// significance levels' grid, the matched samples' table, the lists, the
// calculator's display and keys, the banner and the formula pictures.
#include "app/BannerLinks.h"
#include "app/ImageControl.h"
#include "app/Main.h"
#include "ui_Main.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <array>
#include <utility>

namespace {

// Gives accessible names and descriptions to controls that a screen reader could not otherwise
// announce properly. BindAccessibility walks the finished form in five passes, most of which pair
// a control with a Naming and hand both to Name, which writes the texts onto the widget. The
// banner pass instead assembles its description from the link list, and the calculator pass also
// makes its pictures pressable. The passes touch separate controls, so their order is free, but
// the form's widgets must exist before the first one runs. A Naming only points at its texts,
// which here are string literals and so outlive every use.
struct Naming {
    const char* name;
    // May be null, which means the control gets a name and no new description.
    const char* description;
};

// Converts both texts from UTF-8 and sets them on the control. The name is written unconditionally
// and replaces one from the window description; the description is written only when there is one.
void Name(QWidget* control, const Naming& naming)
{
    control->setAccessibleName(QString::fromUtf8(naming.name));
    // With a null description the setter is skipped, so a description the control already has
    // stays as it is instead of being blanked.
    if (naming.description)
        control->setAccessibleDescription(QString::fromUtf8(naming.description));
}

// Names 28 fields from a table with one row per test page, seven in all. Only the position within
// a row decides the name, so each row must keep the order significance two tail, significance one
// tail, confidence two tail, confidence one tail; a swapped pair would compile and be announced
// wrongly.
void NameLevels(Ui::TDuzurIzevoForm& f)
{
    // The four levels of each test page share a row caption and a column
    // caption.
    const std::array<std::array<QLineEdit*, 4>, 7> levels{{
        {f.EditTwoTailSigF1, f.EditOneTailSigF1, f.EditTwoTailConfF1, f.EditOneTailConfF1},
        {f.EditTwoTailSigF2, f.EditOneTailSigF2, f.EditTwoTailConfF2, f.EditOneTailConfF2},
        {f.EditTwoTailSigF3, f.EditOneTailSigF3, f.EditTwoTailConfF3, f.EditOneTailConfF3},
        {f.EditTwoTailSigF4, f.EditOneTailSigF4, f.EditTwoTailConfF4, f.EditOneTailConfF4},
        {f.EditTwoTailSigF5, f.EditOneTailSigF5, f.EditTwoTailConfF5, f.EditOneTailConfF5},
        {f.EditTwoTailSigF6, f.EditOneTailSigF6, f.EditTwoTailConfF6, f.EditOneTailConfF6},
        {f.EditTwoTailSigF7, f.EditOneTailSigF7, f.EditTwoTailConfF7, f.EditOneTailConfF7},
    }};
    // For the third row, page[2] is EditTwoTailConfF3 and becomes "Confidence level, two tail".
    // The same four names recur on every page, since they need to tell fields apart only within
    // one.
    for (const auto& page : levels) {
        Name(page[0], {"Significance level, two tail", nullptr});
        Name(page[1], {"Significance level, one tail", nullptr});
        Name(page[2], {"Confidence level, two tail", nullptr});
        Name(page[3], {"Confidence level, one tail", nullptr});
    }
}

// Spells out in each name what a sighted user gathers from the row and column together, such as
// "upper %" or "margin of error". The texts are fixed, so a caption changed in the window
// description has to be changed here as well.
void NameUncaptionedFields(Ui::TDuzurIzevoForm& f)
{
    // Second fields of a row, captioned only by the row's label.
    Name(f.EditOneTailSigMD, {"Significance level, one tail", nullptr});
    Name(f.EditOneTailConfMD, {"Confidence level, one tail", nullptr});
    Name(f.EditWilsonHiIP, {"Wilson (1927), upper %", nullptr});
    Name(f.EditCPHiIP, {"Clopper-Pearson (1934), upper %", nullptr});
    Name(f.EditWaldHiIP, {"Wald (for comparison), upper %", nullptr});
    Name(f.EditTopHiSc, {"Top box interval (Wilson), upper end", nullptr});
    Name(f.EditNetMoeSc, {"Net, margin of error", nullptr});
    Name(f.EditMeanMoeSc, {"Mean, margin of error", nullptr});
    Name(f.EditNPSMoeSc, {"NPS, margin of error", nullptr});
    Name(f.EditUpPtsDN, {"p2 at or above, points", nullptr});
    Name(f.EditDownPtsDN, {"p2 at or below, points", nullptr});
    Name(f.EditNeedN2DN, {"Needed n2", nullptr});
    Name(f.EditNeedN2MeanDN, {"Needed n2", nullptr});
    Name(f.EditChangeMoeSc, {"Change of the net, margin of error", nullptr});
    // Subgroup vs. Total: the total's and the rest's columns beside the
    // subgroup's, and the one-tail column.
    const std::pair<QLineEdit*, Naming> subgroup[] = {
        {f.EditPTotSG, {"Percentage, total", nullptr}},
        {f.EditPRestSG, {"Percentage, rest", nullptr}},
        {f.EditNTotSG, {"Base (n), total", nullptr}},
        {f.EditNRestSG, {"Base (n), rest", nullptr}},
        {f.EditMoePctSG, {"Subgroup - total, margin of error", nullptr}},
        {f.EditOneTailSigPctSG, {"Significance level, one tail", nullptr}},
        {f.EditOneTailConfPctSG, {"Confidence level, one tail", nullptr}},
        {f.EditMeanTotSG, {"Mean, total", nullptr}},
        {f.EditMeanRestSG, {"Mean, rest", nullptr}},
        {f.EditSDTotSG, {"Std. deviation, total", nullptr}},
        {f.EditSDRestSG, {"Std. deviation, rest", nullptr}},
        {f.EditNTotMeanSG, {"Base (n), total", nullptr}},
        {f.EditNRestMeanSG, {"Base (n), rest", nullptr}},
        {f.EditMoeMeanSG, {"Subgroup - total, margin of error", nullptr}},
        {f.EditOneTailSigMeanSG, {"Significance level, one tail", nullptr}},
        {f.EditOneTailConfMeanSG, {"Confidence level, one tail", nullptr}},
    };
    // The pairs are const, but that protects only the pointer, not the field behind it, so Name
    // can still write to the widget.
    for (const auto& [field, naming] : subgroup)
        Name(field, naming);
    // The 95 % two-tailed level is part of the literal text; if the calculation behind the field
    // used another level, this description would have to follow.
    Name(f.EditNeedF2, {"Difference needed", "Which p2 is significant at 95 %, two-tailed, with these bases"});
    Name(f.EditNeedF5, {"Difference needed", "Which difference of the means is significant at 95 %, two-tailed"});

    // Two matched samples: the counts of the four answer pairs.
    Name(f.EditSample_11, {"Sample 1 code 1, sample 2 code 1", "Respondents coded 1 in both samples"});
    // The digits in these control names run opposite to the wording: the first is the code in
    // sample 2, the second the code in sample 1. EditSample_10 therefore counts respondents with 0
    // in sample 1 and 1 in sample 2. Reading the suffix the other way round would swap the two
    // mixed pairs.
    Name(f.EditSample_10, {"Sample 1 code 0, sample 2 code 1", "Respondents coded 0 in sample 1 and 1 in sample 2"});
    Name(f.EditSample_01, {"Sample 1 code 1, sample 2 code 0", "Respondents coded 1 in sample 1 and 0 in sample 2"});
    Name(f.EditSample_00, {"Sample 1 code 0, sample 2 code 0", "Respondents coded 0 in both samples"});

    // Besides its label: some Qt versions name a combo box by its choice.
    Name(f.PrecisionComboBox, {"Precision", "Number of decimals of the statistics"});
    Name(f.Memo1, {"Data values", "One value a line; invalid lines are marked with an asterisk. Ctrl+A selects all."});
    Name(f.StringGrid1, {"Frequency table", "Value, frequency, percent and cumulative percent of each distinct value"});
    Name(f.editDisplay, {"Calculator display", nullptr});
    // UpdateMemoryIndicator switches this label's text between "M" and nothing. A name of its own
    // keeps the label identifiable in both states.
    Name(f.lblMemory, {"Memory indicator", "Shows M while the memory holds a value"});
    Name(f.MemoCalcShortcutKeys, {"Shortcut keys", nullptr});
}

// The control names do not follow the digits: Image8 is the 1 key and Image17 the 8 key.
// BindCalculator pairs the same 25 controls with their click handlers, so a key that is moved or
// added must be changed in both tables, or it will be announced as one thing and do another.
void NameCalculatorKeys(Ui::TDuzurIzevoForm& f)
{
    // The calculator's keys: what each does and the key that does the same.
    const std::pair<ImageControl*, Naming> keys[] = {
        {f.Image0, {"0", "Key 0"}},
        {f.Image8, {"1", "Key 1"}},
        {f.Image10, {"2", "Key 2"}},
        {f.Image12, {"3", "Key 3"}},
        {f.Image13, {"4", "Key 4"}},
        {f.Image14, {"5", "Key 5"}},
        {f.Image15, {"6", "Key 6"}},
        {f.Image16, {"7", "Key 7"}},
        {f.Image17, {"8", "Key 8"}},
        {f.Image18, {"9", "Key 9"}},
        {f.ImageDecimal, {"Decimal point", "Key ."}},
        {f.ImageAdd, {"Add", "Key +"}},
        {f.ImageSubtract, {"Subtract", "Key -"}},
        {f.ImageMultiply, {"Multiply", "Key * or X"}},
        {f.ImageDivide, {"Divide", "Key /"}},
        {f.ImageEquals, {"Equals", "Key = or Enter"}},
        {f.ImageSqrt, {"Square root", "Compute the square root; key R"}},
        {f.ImageChangeSign, {"Change sign", "Key Space"}},
        {f.ImageClear, {"Clear", "Key C"}},
        {f.ImageMemoryAdd, {"Memory add", "Add the display value to the memory"}},
        {f.ImageMemorySubtract, {"Memory subtract", "Subtract the display value from the memory"}},
        {f.ImageMemoryClear, {"Memory clear", "Clear the value in memory"}},
        {f.ImageMemoryRecall, {"Memory recall", "Recall the value from memory"}},
        {f.ImageCopy, {"Copy", "Copy the value in the display to the clipboard; Ctrl+C"}},
        {f.ImagePaste, {"Paste", "Paste a value from the clipboard to the display; Ctrl+V"}},
    };
    for (const auto& [key, naming] : keys) {
        // Set for the calculator's pictures only; the formula pictures are the same control class
        // but pass through NameFormulas, which leaves this alone.
        key->setPressable(true);
        Name(key, naming);
    }
}

// Builds the description from banner::kLinks, so a link added to that list is announced without a
// change here.
void NameBanner(Ui::TDuzurIzevoForm& f)
{
    QString links;
    // The comma goes before every hint except the first, recognised by the text still being empty.
    // No space is added here or before the %1 below, so spacing comes from the hints themselves: "
    // A" and " B" give "Links to A, B".
    for (const banner::Link& link : banner::kLinks)
        links += (links.isEmpty() ? QString() : QStringLiteral(",")) + QString::fromUtf8(link.hint);
    f.ImgSplash->setAccessibleName(QStringLiteral("Pelmora banner"));
    f.ImgSplash->setAccessibleDescription(QStringLiteral("Links to%1; a click on a link opens it").arg(links));
}

// The formulas with P (1 - P) take proportions from 0 to 1, while the sample size and confidence
// interval ones, with P (100 - P), take percentages. Image1 is the case of Image4 where p11 is 0:
// - 2 (0 - p1 p2) becomes + 2 p1 p2. The wording must be kept in step with the pictures by hand.
void NameFormulas(Ui::TDuzurIzevoForm& f)
{
    // The formulas, read out as a line of text.
    const std::pair<ImageControl*, Naming> formulas[] = {
        {f.Image1,
         {"Formula of the z statistic", "z = (p1 - p2) / square root of ((p1 (1 - p1) + p2 (1 - p2) + 2 p1 p2) / n)"}},
        {f.Image2,
         {"Formula of the z statistic", "z = (p1 - p2) / square root of (p1 (1 - p1) / n1 + p2 (1 - p2) / n2)"}},
        {f.Image3, {"Formula of the z statistic", "z = (p - P) / square root of (P (1 - P) / n)"}},
        {f.Image4,
         {"Formula of the z statistic",
          "z = (p1 - p2) / square root of ((p1 (1 - p1) + p2 (1 - p2) - 2 (p11 - p1 p2)) / n)"}},
        {f.Image5,
         {"Formula of the z statistic", "z = (x1 - x2) / square root of (s1 squared / n1 + s2 squared / n2)"}},
        {f.Image6, {"Formula of the z statistic", "z = (x - m) / (s / square root of n)"}},
        {f.Image7,
         {"Formula of the z statistic", "z = (x1 - x2) / square root of ((s1 squared + s2 squared - 2 r s1 s2) / n)"}},
        {f.Image11,
         {"Formula of the sample size", "n = n0 / (1 + (n0 - 1) / N), where n0 = z squared P (100 - P) / d squared"}},
        {f.Image9,
         {"Formula of the confidence interval",
          "d = z times square root of (P (100 - P) / n) times square root of ((N - n) / (N - 1))"}},
    };
    for (const auto& [picture, naming] : formulas)
        Name(picture, naming);
}

}  // namespace

// Dereferences ui at once, so it may be called only after the form has been set up. Calling it
// again merely writes the same texts once more.
void TDuzurIzevoForm::BindAccessibility()
{
    Ui::TDuzurIzevoForm& f = *ui;
    NameLevels(f);
    NameUncaptionedFields(f);
    NameCalculatorKeys(f);
    NameBanner(f);
    NameFormulas(f);
}
