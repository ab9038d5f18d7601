// The two sample-size pages through the real window: their controls, the
// confidence-level radios, the recomputation on every change and the error
// boxes of out-of-range inputs.
#include "Harness.h"

#include "app/ImageControl.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using harness::OpenWindow;

namespace {

// Both pages carry the same hints. They are compared with the tool tips character by character, so
// a change of wording in the window must be made here as well.
const QString kPopulationHint = QStringLiteral("Enter the size of the overall population for the study");
const QString kPercentageHint
    = QStringLiteral("Enter the percentage of respondents you expect to select the choice of interest");
const QString kZScoreHint = QStringLiteral("The z-score is computed from the confidence level");
const QString kSkewText = QStringLiteral(
    "If you expect the responses to be skewed strongly toward a specific response, that value can be entered in "
    "the Percentage box. Otherwise, it's safe to use 50%.");
const QString kInfiniteText = QStringLiteral("If the Population box is left empty, an infinite population is assumed.");

// Replaces a field's text as a user would; an empty text only clears it.
void Enter(QWidget* field, const QString& text)
{
    // Clearing comes first because a field may already hold text, as the percentage fields do, and
    // typing would add to it.
    harness::Clear(field);
    if (!text.isEmpty())
        harness::Type(field, text);
}

// QVERIFY returns without a value and so cannot stand in a function that hands back a pointer.
// qFatal ends the whole program instead, so callers may use the result without a null check.
QLineEdit* Edit(QWidget* root, const QString& name)
{
    auto* edit = harness::Find<QLineEdit>(root, name);
    if (!edit)
        qFatal("no line edit %s", qPrintable(name));
    return edit;
}

QRadioButton* Radio(QWidget* root, const QString& name)
{
    auto* radio = harness::Find<QRadioButton>(root, name);
    if (!radio)
        qFatal("no radio button %s", qPrintable(name));
    return radio;
}

// The radio of a level on page 1 or 2: "Rb80" / "Rb80_2".
QString RadioName(int level, int page)
{
    // RadioName(95, 1) gives "Rb95" and RadioName(95, 2) gives "Rb95_2".
    return QStringLiteral("Rb%1%2").arg(level).arg(page == 2 ? QStringLiteral("_2") : QString());
}

// The object names of one page's controls, so that the same steps can drive either page. The two
// constants below are filled by position: a member added or moved here must be added or moved
// there too.
struct Page {
    int number;
    const char* first;  // the field that drives the page
    const char* population;
    const char* percentage;
    const char* zScore;
    const char* result;
};
const Page kPage1{
    1, "EditConfidenceInterval1", "EditPopulation1", "EditSSPercentage1", "EditSSZScore1", "EditSampleSizeNeeded"};
const Page kPage2{
    2, "EditSampleSize2", "EditPopulation2", "EditSSPercentage2", "EditSSZScore2", "EditResultingConfidenceInterval"};

// The columns shared by the result tables of both pages. Rows fill them in this order, and
// CheckCase fetches them by these names and types, so the two must change together.
void AddCaseColumns()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("population");
    QTest::addColumn<QString>("percentage");
    QTest::addColumn<QString>("shown");
}

// Drives one page with the level and inputs of the current data row and
// checks the result field; no box may appear.
void CheckCase(const Page& page)
{
    QFETCH(int, level);
    QFETCH(QString, first);
    QFETCH(QString, population);
    QFETCH(QString, percentage);
    QFETCH(QString, shown);
    auto w = OpenWindow({"3"});
    // A new window starts with 95 selected on both pages, so rows for 95 leave the radios alone
    // and rest on that starting state.
    if (level != 95)
        harness::Click(Radio(w.get(), RadioName(level, page.number)));
    // The driving field is filled last. Until then the page has nothing to compute, so the result
    // checked below comes from the complete set of inputs and not from a half-entered one.
    Enter(Edit(w.get(), page.population), population);
    // For 50 the field is not touched: these rows also depend on the window starting with 50
    // there.
    if (percentage != QLatin1String("50"))
        Enter(Edit(w.get(), page.percentage), percentage);
    Enter(Edit(w.get(), page.first), first);
    QCOMPARE(harness::TextOf(Edit(w.get(), page.result)), shown);
    // Covers the whole case, including the states passed while typing, not just the final one.
    QVERIFY(harness::TakeBoxes().isEmpty());
}

}  // namespace

// Each test opens a window of its own, so no input, level or box of one row reaches the next. A
// slot ending in _data fills the table for the slot of the same name without the ending, which
// then runs once per row.
class SampleSizeTest : public QObject {
    Q_OBJECT

private slots:
    void fieldsAreAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("hint");
        // Qt's own default is read from a fresh edit rather than written as a number; a field
        // equal to it has had no limit set.
        const int unlimited = QLineEdit().maxLength();
        QTest::newRow("z 1") << "EditSSZScore1" << 12 << true << kZScoreHint;
        QTest::newRow("margin 1") << "EditConfidenceInterval1" << 5 << false << "Enter the desired margin of error";
        QTest::newRow("population 1") << "EditPopulation1" << 12 << false << kPopulationHint;
        QTest::newRow("percentage 1") << "EditSSPercentage1" << 5 << false << kPercentageHint;
        QTest::newRow("sample size needed") << "EditSampleSizeNeeded" << unlimited << true << "";
        QTest::newRow("z 2") << "EditSSZScore2" << 12 << true << kZScoreHint;
        QTest::newRow("sample size 2") << "EditSampleSize2" << 12 << false
                                       << "Enter the number of respodents to be polled";
        QTest::newRow("population 2") << "EditPopulation2" << 12 << false << kPopulationHint;
        QTest::newRow("percentage 2") << "EditSSPercentage2" << 5 << false << kPercentageHint;
        // Its 5-character limit is for typing only, and nobody types there.
        QTest::newRow("margin 2") << "EditResultingConfidenceInterval" << unlimited << true << "";
    }
    void fieldsAreAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(int, maxLength);
        QFETCH(bool, readOnly);
        QFETCH(QString, hint);
        auto w = OpenWindow({"3"});
        // A failed check inside a helper leaves only the helper, so the test has to stop by itself
        // when the place is wrong.
        if (!harness::CheckPlace(w.get(), name))
            return;
        QLineEdit* edit = Edit(w.get(), name);
        QCOMPARE(edit->maxLength(), maxLength);
        QCOMPARE(edit->isReadOnly(), readOnly);
        QCOMPARE(edit->toolTip(), hint);
        QCOMPARE(edit->font().family(), QStringLiteral("Verdana"));
        // pixelSize() gives -1 for a font set in points, so this also requires the size to be set
        // in pixels.
        QCOMPARE(edit->font().pixelSize(), 13);
        const QPalette& palette = edit->palette();
        // Read-only fields wear the button colour as their background and editable ones must not.
        // Comparing two palette roles instead of fixed colours keeps the check independent of the
        // desktop's theme.
        if (readOnly)
            QCOMPARE(palette.color(QPalette::Base), palette.color(QPalette::Button));
        else
            QVERIFY(palette.color(QPalette::Base) != palette.color(QPalette::Button));
        if (name == QLatin1String("EditSampleSizeNeeded"))
            QCOMPARE(palette.color(QPalette::Text), QColor(0, 128, 0));
    }

    void labelsAreAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("wraps");  // else one line
        QTest::addColumn<bool>("rightAligned");
        // One compact entry per label: name, wraps, right-aligned. The loop below turns each into
        // a row named after its label, so a failure tells which label it was.
        const struct {
            const char* name;
            bool wraps, rightAligned;
        } labels[] = {
            {"Label107", false, false}, {"Label112", false, true},  {"Label108", false, true},
            {"Label111", false, false}, {"Label109", false, true},  {"Label102", false, true},
            {"Label103", false, false}, {"Label96", false, true},   {"Label121", true, false},
            {"Label122", true, false},  {"Label123", true, false},  {"Label124", true, false},
            {"Label94", false, true},   {"Label95", false, true},   {"Label98", false, true},
            {"Label97", false, true},   {"Label99", false, true},   {"Label100", false, false},
            {"Label106", false, true},  {"Label101", false, false}, {"Label93", true, false},
            {"Label119", true, false},  {"Label120", true, false},  {"Label125", true, false},
        };
        for (const auto& l : labels)
            QTest::newRow(l.name) << QString(l.name) << l.wraps << l.rightAligned;
    }
    void labelsAreAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(bool, wraps);
        QFETCH(bool, rightAligned);
        auto w = OpenWindow({"3"});
        if (!harness::CheckPlace(w.get(), name))
            return;
        auto* label = harness::Find<QLabel>(w.get(), name);
        QVERIFY(label);
        QCOMPARE(label->font().pixelSize(), 13);
        // The alignment also holds vertical flags; masking with AlignRight leaves them out of the
        // comparison.
        QCOMPARE(bool(label->alignment() & Qt::AlignRight), rightAligned);
        // The two kinds of label can lose text in different directions. A wrapping one must be
        // high enough for its text at its actual width, a single line must be wide enough for its
        // natural size.
        if (wraps) {
            QVERIFY(label->wordWrap());
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), "text cut off at the bottom");
        } else {
            QVERIFY2(label->sizeHint().width() <= label->width(), "text cut off");
        }
        // The labels in front of the fields end just before them.
        if (rightAligned && label->y() > 48)
            QVERIFY(label->geometry().right() < 210);
    }

    void radiosFormOneGroupPerPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("page 1") << 1;
        QTest::newRow("page 2") << 2;
    }
    void radiosFormOneGroupPerPage()
    {
        QFETCH(int, page);
        auto w = OpenWindow({"3"});
        const QList<int> levels{80, 90, 95, 99};
        for (int i = 0; i < levels.size(); ++i) {
            // This loop also checks the starting state: before any click 95 is selected and the
            // other three are not.
            if (!harness::CheckPlace(w.get(), RadioName(levels[i], page)))
                return;
            QCOMPARE(Radio(w.get(), RadioName(levels[i], page))->isChecked(), levels[i] == 95);
        }
        // Selecting one level on a page deselects the others there only.
        harness::Click(Radio(w.get(), RadioName(80, page)));
        for (int level : levels)
            QCOMPARE(Radio(w.get(), RadioName(level, page))->isChecked(), level == 80);
        // 3 - page is the other page: 2 for 1, and 1 for 2. Its 95 must survive the click, which
        // would fail if all eight radios shared one group.
        QVERIFY(Radio(w.get(), RadioName(95, 3 - page))->isChecked());
    }

    void tabOrderFollowsThePage_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::newRow("page 1") << QStringList{"Rb80",
                                               "Rb90",
                                               "Rb95",
                                               "Rb99",
                                               "EditSSZScore1",
                                               "EditConfidenceInterval1",
                                               "EditPopulation1",
                                               "EditSSPercentage1",
                                               "EditDeff1",
                                               "EditSampleSizeNeeded",
                                               "EditIncidence1",
                                               "EditResponseRate1",
                                               "EditOtherYield1",
                                               "EditContactsNeeded1",
                                               "EditContacts95_1"};
        QTest::newRow("page 2") << QStringList{"Rb80_2",          "Rb90_2",
                                               "Rb95_2",          "Rb99_2",
                                               "EditSSZScore2",   "EditSampleSize2",
                                               "EditPopulation2", "EditSSPercentage2",
                                               "EditDeff2",       "EditResultingConfidenceInterval"};
    }
    void tabOrderFollowsThePage()
    {
        QFETCH(QStringList, order);
        auto w = OpenWindow({"3"});
        // Checks neighbouring pairs, so the 15 names of page 1 give 14 steps. Where Tab goes from
        // the last control is not checked.
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget* control = harness::Find<QWidget>(w.get(), order[i]);
            QVERIFY(control);
            QCOMPARE(harness::NextTabStop(control)->objectName(), order[i + 1]);
        }
        // From the driving field Tab moves on to the population.
        harness::Reveal(Edit(w.get(), order[5]));
        QTest::keyClick(Edit(w.get(), order[5]), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[6]);
    }

    void formulaPicturesAreShown_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("sample size") << "Image11";
        QTest::newRow("margin") << "Image9";
    }
    void formulaPicturesAreShown()
    {
        QFETCH(QString, name);
        auto w = OpenWindow({"3"});
        if (!harness::CheckPlace(w.get(), name))
            return;
        auto* image = harness::Find<ImageControl>(w.get(), name);
        QVERIFY(image);
        // picture() is used as a path. A control of the right name and place still fails here if
        // its file does not exist.
        QVERIFY(QFileInfo::exists(image->picture()));
    }

    // A level and a percentage are already set in a new window, but the driving fields are empty,
    // and that must give neither a result nor a box.
    void nothingIsComputedAtStart()
    {
        auto w = OpenWindow({"3"});
        QCOMPARE(Edit(w.get(), "EditSampleSizeNeeded")->text(), QString());
        QCOMPARE(Edit(w.get(), "EditResultingConfidenceInterval")->text(), QString());
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // Wiring: each field and a level reach the planner, and an unusable input
    // leaves the result empty without a box (the rules: the core tables).
    void sampleSizeNeeded_data()
    {
        AddCaseColumns();
        // By the usual formula 2.5758² * 0.25 / 0.05² is about 663.5. Corrected for the
        // population, 663.5 / (1 + 662.5 / 1000) is about 399.1, and sizes are rounded up: 400.
        QTest::newRow("99% 5 N=1000") << 99 << "5"
                                      << "1000"
                                      << "50"
                                      << "400";
        // At 0 percent p * (1 - p) is 0, and the formula alone would ask for nobody; the smallest
        // size shown is 1.
        QTest::newRow("percentage 0") << 95 << "5"
                                      << ""
                                      << "0"
                                      << "1";
        QTest::newRow("margin abc") << 95 << "abc"
                                    << ""
                                    << "50"
                                    << "";
        // As a fraction this is 1e154, so p * (1 - p) is about -1e308, close to the limit of a
        // double. The text is exactly the five characters the field accepts, so a longer exponent
        // could not be typed here.
        QTest::newRow("percentage 1e156: no size, no box") << 95 << "5"
                                                           << ""
                                                           << "1e156"
                                                           << "";
        // Only the leading number counts, so this is a margin of 5 and a population of 1000:
        // 384.16 / (1 + 383.16 / 1000) is about 277.7, rounded up to 278. "1000 people" has 11
        // characters and fits the field's limit of 12.
        QTest::newRow("prefix 12abc") << 95 << "5x"
                                      << "1000 people"
                                      << "50"
                                      << "278";
    }
    void sampleSizeNeeded() { CheckCase(kPage1); }

    // Wiring, as on page 1.
    void resultingConfidenceInterval_data()
    {
        AddCaseColumns();
        // 1.96 * sqrt(0.25 / 400) is 4.90 percent, and the population factor sqrt(600 / 999),
        // about 0.775, brings it down to 3.80.
        QTest::newRow("95% 400 N=1000") << 95 << "400"
                                        << "1000"
                                        << "50"
                                        << "3.80";
        QTest::newRow("percentage 30") << 95 << "100"
                                       << "500"
                                       << "30"
                                       << "8.04";
        // 2.5758 * sqrt(0.25 / 1) is 1.2879. The margin is shown as computed and not cut off at
        // 100 percent.
        QTest::newRow("99% 1") << 99 << "1"
                               << ""
                               << "50"
                               << "128.79";
        // One more than the population is enough to empty the result. The population factor would
        // need the root of a negative number here, yet no sqrt box may appear.
        QTest::newRow("sample above population") << 95 << "400"
                                                 << "399"
                                                 << "50"
                                                 << "";
    }
    void resultingConfidenceInterval() { CheckCase(kPage2); }

    // Each level puts its z-score in the page's field, and the page follows
    // at once; without the driving field the result stays empty.
    void switchingTheLevelRecomputesAtOnce_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("shown");  // for 80, 90, 99, 95
        // With a margin of 5 the size is z² * 100 rounded up: 164.2, 270.6, 663.5 and 384.2 become
        // 165, 271, 664 and 385.
        QTest::newRow("page 1") << 1 << "5" << QStringList{"165", "271", "664", "385"};
        QTest::newRow("page 1 empty") << 1 << "" << QStringList{"", "", "", ""};
        QTest::newRow("page 2") << 2 << "400" << QStringList{"3.20", "4.11", "6.44", "4.90"};
        QTest::newRow("page 2 empty") << 2 << "" << QStringList{"", "", "", ""};
    }
    void switchingTheLevelRecomputesAtOnce()
    {
        QFETCH(int, page);
        QFETCH(QString, first);
        QFETCH(QStringList, shown);
        const Page& p = page == 1 ? kPage1 : kPage2;
        auto w = OpenWindow({"3"});
        Enter(Edit(w.get(), p.first), first);
        // 95 comes last because it is selected at the start: clicked first it would change
        // nothing, after 99 it is a real switch back.
        const QList<int> levels{80, 90, 99, 95};
        const QStringList zScores{"1.2816", "1.645", "2.5758", "1.96"};
        for (int i = 0; i < levels.size(); ++i) {
            harness::Click(Radio(w.get(), RadioName(levels[i], page)));
            QCOMPARE(Edit(w.get(), p.zScore)->text(), zScores[i]);
            QCOMPARE(Edit(w.get(), p.result)->text(), shown[i]);
        }
        // The other page is left alone.
        const Page& other = page == 1 ? kPage2 : kPage1;
        // 1.96 belongs to the starting level 95, so a click that reached the other page's radios
        // or z-score would show here.
        QCOMPARE(Edit(w.get(), other.zScore)->text(), QStringLiteral("1.96"));
        QCOMPARE(Edit(w.get(), other.result)->text(), QString());
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void hugeInputsEndInTheFloatingPointBox_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // 1e999 is beyond the range of a double, while 1e99, one keystroke earlier, is within it.
        // The message expected is the one for an invalid operation, not for an overflow.
        QTest::newRow("population 1e999") << 2 << "EditPopulation2"
                                          << "1e999"
                                          << "Invalid floating point operation.";
    }
    void hugeInputsEndInTheFloatingPointBox()
    {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const Page& p = page == 1 ? kPage1 : kPage2;
        auto w = OpenWindow({"3"});
        Enter(Edit(w.get(), p.first), page == 1 ? "5" : "400");
        // Makes sure there is a result to lose; otherwise the empty field expected after the fault
        // would prove nothing.
        QVERIFY(!Edit(w.get(), p.result)->text().isEmpty());
        Enter(Edit(w.get(), field), text);  // only the last keystroke faults
        // The fault must clear the old result, or a number would stay on show that does not belong
        // to the inputs beside it.
        QCOMPARE(Edit(w.get(), p.result)->text(), QString());
        const QList<harness::BoxRecord> boxes = harness::TakeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, QStringLiteral("Pelmora Quick Significance Test"));
        QCOMPARE(boxes[0].text, message);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The fault is over once the input is mended.
        Enter(Edit(w.get(), field), page == 1 ? "50" : "");
        QCOMPARE(Edit(w.get(), p.result)->text(), page == 1 ? QStringLiteral("385") : QStringLiteral("4.90"));
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void percentageOutsideRangeOnPage2ShowsSqrtDomainError_data()
    {
        QTest::addColumn<QString>("percentage");
        QTest::addColumn<bool>("paste");
        // Pasted, because typing would pass through -5, already out of range, and bring up a box
        // of its own, while the test allows exactly one. 150 and 101 can be typed: 1, 15 and 10
        // are all valid percentages.
        QTest::newRow("-50 pasted") << "-50" << true;
        QTest::newRow("150 typed") << "150" << false;
        QTest::newRow("101 typed") << "101" << false;
    }
    void percentageOutsideRangeOnPage2ShowsSqrtDomainError()
    {
        QFETCH(QString, percentage);
        QFETCH(bool, paste);
        auto w = OpenWindow({"3"});
        Enter(Edit(w.get(), "EditSampleSize2"), "400");
        QLineEdit* field = Edit(w.get(), "EditSSPercentage2");
        harness::Clear(field);
        if (paste)
            harness::Paste(field, percentage);
        else
            harness::Type(field, percentage);
        // The text stays as entered, neither refused nor shortened, so the error below belongs to
        // this very value.
        QCOMPARE(field->text(), percentage);
        // Unlike a floating-point fault, which empties the result, the math error lets the
        // computation go on, and its not-a-number reaches the field. For 150 percent the value
        // under the root has the sign of 1.5 * -0.5.
        QCOMPARE(Edit(w.get(), "EditResultingConfidenceInterval")->text(), QStringLiteral("+NAN"));
        const QList<harness::BoxRecord> boxes = harness::TakeBoxes();
        QCOMPARE(boxes.size(), 1);  // no floating-point box after it
        QCOMPARE(boxes[0].text, QStringLiteral("sqrt: DOMAIN error"));
        // Math errors carry the program's file name as caption, where the floating-point box above
        // has the product title; the two kinds can be told apart by it.
        QCOMPARE(boxes[0].caption, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    }
};

// Creates the QApplication that widgets need before any slot runs. The include after it is there
// because the class with Q_OBJECT is defined in a source file, so its generated code has to be
// compiled in here.
QTEST_MAIN(SampleSizeTest)
#include "tst_samplesize.moc"
