// The weights and scale pages and the planner's design effect and fieldwork
// through the real window: the worked examples typed and pasted as a user
// would, the pages following the data list, the NPS check box, and the
// planner unchanged while the new fields are empty.
#include "Harness.h"

#include "../data/WorkedExamples.h"

#include "datalist/DataListEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using harness::OpenWindow;

namespace {

// "1x3" is three lines "1".
QString Runs(const QList<QPair<QString, int>>& runs)
{
    QStringList lines;
    for (const auto& [text, times] : runs)
        for (int i = 0; i < times; ++i)
            lines << text;
    return lines.join(QLatin1Char('\n'));
}

// Empties the field before typing, so a field entered twice holds only the later text. An empty
// text means clear and type nothing, which is how a table row takes a value away again.
void Enter(QWidget* field, const QString& text)
{
    harness::Clear(field);
    if (!text.isEmpty())
        harness::Type(field, text);
}

QString Text(QWidget* root, const QString& name)
{
    // A missing control ends the whole run with its name, so a misspelt name in a data table
    // cannot pass for an empty field.
    QWidget* w = harness::Find<QWidget>(root, name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return harness::TextOf(w);
}

// "Name=text;Name=text" typed into the window's fields, each emptied first.
void EnterAll(QWidget* root, const QString& typed)
{
    // Pairs are typed from left to right, and the same field may come twice. Empty parts are not
    // skipped here, unlike in ExpectShown, so a typed string must not be empty or end in a
    // semicolon: that would look up a field with no name.
    for (const QString& pair : typed.split(QLatin1Char(';')))
        Enter(harness::Find<QLineEdit>(root, pair.section(QLatin1Char('='), 0, 0)), pair.section(QLatin1Char('='), 1));
}

// "Name=text;Name=text" against the window.
void ExpectShown(QWidget* root, const QString& shown)
{
    // "Name=" is not an empty part: it demands that the control shows nothing. A failed QCOMPARE
    // returns from this helper only, so the calling test runs on to its next statement after the
    // failure is recorded.
    for (const QString& pair : shown.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = pair.section(QLatin1Char('='), 0, 0);
        const QString text = pair.section(QLatin1Char('='), 1);
        QCOMPARE(Text(root, name), text);
    }
}

// The examples are kept as value and count pairs and spelled out once, before any test runs, as
// text that can be pasted into the data list.
const QString kH1 = Runs({std::begin(worked_examples::kH1), std::end(worked_examples::kH1)});
const QString kH6 = Runs({std::begin(worked_examples::kH6), std::end(worked_examples::kH6)});

// The result fields of the weights page, shared by the tests that expect all of them empty: in a
// new window and after the list is cleared.
const char* const kWeightOutputs[] = {"EditCountWt",      "EditZeroWt", "EditDeffWt", "EditNEffWt",
                                      "EditEfficiencyWt", "EditMinWt",  "EditMaxWt",  "EditRatioWt"};

}  // namespace

// Each test opens its own window, so nothing typed in one carries over to the next. Functions
// ending in _data fill the table for the test of the same name, which Qt Test then runs once per
// row. Results are compared as displayed text, so the number of decimals is part of what is
// checked.
class SurveyTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. Taking the boxes here
    // throws away what an earlier test left, so the isEmpty checks at the end of a test speak for
    // that test alone.
    void init() { harness::TakeBoxes(); }

    void pagesFollowTheFrequencyPage()
    {
        auto w = OpenWindow();
        auto* tabs = harness::Find<QTabWidget>(w.get(), "PageControl5");
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->widget(2)->objectName(), QStringLiteral("TabSheet20"));
        QCOMPARE(tabs->tabText(2), QStringLiteral(" Weights "));
        QCOMPARE(tabs->widget(3)->objectName(), QStringLiteral("TabSheet21"));
        QCOMPARE(tabs->tabText(3), QStringLiteral(" Scale "));
        // Empty at start.
        for (const char* name : kWeightOutputs)
            QCOMPARE(Text(w.get(), QLatin1String(name)), QString());
        QCOMPARE(Text(w.get(), "LblNoteWt"), QString());
        QCOMPARE(Text(w.get(), "EditNSc"), QString());
        // Captions name their fields for screen readers.
        QCOMPARE(harness::Find<QLabel>(w.get(), "LblDeffWt")->buddy(), harness::Find<QLineEdit>(w.get(), "EditDeffWt"));
        QCOMPARE(harness::Find<QLabel>(w.get(), "LblTopSc")->buddy(), harness::Find<QLineEdit>(w.get(), "EditTopSc"));
        QCOMPARE(harness::Find<QLabel>(w.get(), "LblDeff1")->buddy(), harness::Find<QLineEdit>(w.get(), "EditDeff1"));
        QCOMPARE(harness::Find<QLineEdit>(w.get(), "EditTopSc")->toolTip(), QStringLiteral("Values as 4-5 or 9,10"));
        QCOMPARE(harness::Find<QLineEdit>(w.get(), "EditDeff1")->toolTip(), QStringLiteral("Empty means 1"));
        QCOMPARE(harness::Find<QLineEdit>(w.get(), "EditOtherYield1")->maxLength(), 12);
        QVERIFY(harness::Find<QLineEdit>(w.get(), "EditDeffWt")->isReadOnly());
        // alignment() also carries the vertical flags, so these are masked off before comparing
        // with AlignRight alone.
        QCOMPARE(harness::Find<QLineEdit>(w.get(), "EditDeffWt")->alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
    }

    void keyboardOrderFollowsThePages_data()
    {
        QTest::addColumn<QStringList>("order");
        // The order must list neighbours without gaps, since the test compares each name with the
        // very next tab stop. The read-only result fields are included because they are tab stops
        // too.
        QTest::newRow("scale") << QStringList{
            "EditTopSc",    "EditBottomSc",  "ChkNPSSc",         "RbSc80",        "RbSc90",       "RbSc95",
            "RbSc99",       "EditNSc",       "EditTopPctSc",     "EditTopLoSc",   "EditTopHiSc",  "EditBottomPctSc",
            "EditNetSc",    "EditNetMoeSc",  "EditMeanSc",       "EditMeanMoeSc", "EditSDSc",     "EditNPSSc",
            "EditNPSMoeSc", "EditWaveTopSc", "EditWaveBottomSc", "EditWaveNSc",   "EditChangeSc", "EditChangeMoeSc",
            "EditWaveZSc",  "EditWaveSigSc"};
        QTest::newRow("weights") << QStringList{"EditCountWt",      "EditZeroWt", "EditDeffWt", "EditNEffWt",
                                                "EditEfficiencyWt", "EditMinWt",  "EditMaxWt",  "EditRatioWt"};
    }

    // The focus chain runs through the page in its keyboard order; Tab
    // from the first box reaches the second.
    void keyboardOrderFollowsThePages()
    {
        QFETCH(QStringList, order);
        auto w = OpenWindow();
        // Stops one short of the end, as each step looks at a pair; what follows the last control
        // of a page is left open.
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget* control = harness::Find<QWidget>(w.get(), order[i]);
            QVERIFY(control);
            QCOMPARE(harness::NextTabStop(control)->objectName(), order[i + 1]);
        }
        QWidget* first = harness::Find<QWidget>(w.get(), order[0]);
        // A widget on a tab page that is not showing cannot take the focus, so the first field is
        // revealed before the key is sent.
        harness::Reveal(first);
        QTest::keyClick(first, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[1]);
    }

    void weightsPageShowsWorkedExamples_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("shown");
        // The weights sum to 11.5 and their squares to 21.25. The design effect is 8 × 21.25 /
        // 11.5² = 1.285, the effective size 11.5² / 21.25 = 6.2, the efficiency 6.2235 / 8 = 77.8
        // % and the ratio 3 / 0.5 = 6.00.
        const QString b1 = QStringLiteral("1\n1\n1\n1\n2\n2\n3\n0.5");
        const QString shown = QStringLiteral("EditCountWt=8;EditDeffWt=1.285;EditNEffWt=6.2;EditEfficiencyWt=77.8;"
                                             "EditMinWt=0.5;EditMaxWt=3;EditRatioWt=6.00;LblNoteWt=");
        // The shared text ends in "LblNoteWt=", so the semicolon in front of the added pair is
        // what keeps the expected note empty.
        QTest::newRow("B1 typed") << false << b1 << shown + ";EditZeroWt=0";
        // Two zeros added to the same list change only the zero count: zeros stay out of the count
        // of 8, the minimum and the design effect.
        QTest::newRow("B5 pasted") << true << b1 + "\n0\n0" << shown + ";EditZeroWt=2";
        // One negative weight empties the results, the count included, and the note gives the
        // reason.
        QTest::newRow("negative weight") << false << QStringLiteral("1\n-2")
                                         << QStringLiteral("EditCountWt=;EditDeffWt=;EditMinWt=;"
                                                           "LblNoteWt=Weights cannot be negative.");
        // Unlike a negative weight, zeros are valid input: the counts still show, 0 positive and 2
        // zero, but there is nothing to work out a design effect from.
        QTest::newRow("zeros only") << false << QStringLiteral("0\n0")
                                    << QStringLiteral("EditCountWt=0;EditZeroWt=2;EditDeffWt=;"
                                                      "LblNoteWt=No positive weight in the data list.");
    }

    void weightsPageShowsWorkedExamples()
    {
        QFETCH(bool, paste);
        QFETCH(QString, list);
        QFETCH(QString, shown);
        auto w = OpenWindow();
        auto* memo = harness::Memo(w.get());
        if (paste)
            harness::Paste(memo, list);
        else
            harness::Type(memo, list);
        ExpectShown(w.get(), shown);
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // Every edit of the list, the last line's included, moves the page.
    void weightsFollowTheList()
    {
        auto w = OpenWindow();
        auto* memo = harness::Memo(w.get());
        harness::Type(memo, QStringLiteral("1\n1\n1\n1\n2\n2\n3\n0.5"));
        QCOMPARE(Text(w.get(), "EditDeffWt"), QStringLiteral("1.285"));
        // The unfinished "0." reads as zero, so that line moves from the weights to the zeros: 8
        // becomes 7, and the minimum rises from 0.5 to 1.
        QTest::keyClick(memo, Qt::Key_Backspace);  // 0.5 becomes 0.
        QCOMPARE(Text(w.get(), "EditCountWt"), QStringLiteral("7"));
        QCOMPARE(Text(w.get(), "EditZeroWt"), QStringLiteral("1"));
        QCOMPARE(Text(w.get(), "EditMinWt"), QStringLiteral("1"));
        harness::Clear(memo);
        for (const char* name : kWeightOutputs)
            QCOMPARE(Text(w.get(), QLatin1String(name)), QString());
    }

    void scalePageShowsWorkedExamples_data()
    {
        QTest::addColumn<bool>("nps");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");  // Name=text; ... typed key by key after the list
        QTest::addColumn<QString>("shown");
        // Net is 40 − 30 = 10 points, and its margin is 1.96 × √((0.40 + 0.30 − 0.10²) / 100) =
        // 16.28 points. The limits 30.94 and 49.80 are not centred on 40: they are the Wilson
        // interval, which leans towards 50 %.
        QTest::newRow("H1") << false << kH1 << QStringLiteral("EditTopSc=4-5;EditBottomSc=1-2")
                            << QStringLiteral("EditNSc=100;EditTopPctSc=40.00;EditTopLoSc=30.94;EditTopHiSc=49.80;"
                                              "EditBottomPctSc=30.00;EditNetSc=10.00;EditNetMoeSc=16.28;"
                                              "EditMeanSc=3.150;EditMeanMoeSc=0.235;EditSDSc=1.201");
        // The boxes are expected but not typed, since the NPS check box fills them. The earlier
        // wave's net is 45 − 25 = 20, so the change is 37.50 − 20 = 17.50. Its margin joins both
        // waves' variances, √(0.002422 + 0.0033) = 0.0756, times 1.96 = 14.83 points; z is 0.175 /
        // 0.0756 = 2.313.
        QTest::newRow("H6") << true << kH6 << QStringLiteral("EditWaveTopSc=45;EditWaveBottomSc=25;EditWaveNSc=200")
                            << QStringLiteral("EditTopSc=9-10;EditBottomSc=0-6;EditNSc=200;EditTopPctSc=50.00;"
                                              "EditTopLoSc=43.14;EditTopHiSc=56.86;EditBottomPctSc=12.50;"
                                              "EditNetSc=37.50;EditNetMoeSc=9.65;EditMeanSc=8.105;"
                                              "EditMeanMoeSc=0.251;EditSDSc=1.811;EditNPSSc=37.50;"
                                              "EditNPSMoeSc=9.65;EditChangeSc=17.50;EditChangeMoeSc=14.83;"
                                              "EditWaveZSc=2.313;EditWaveSigSc=0.021;LblNoteSc=");
        // The value 3 lies in both boxes. Only the results that depend on the boxes go empty; the
        // count and the mean stay.
        QTest::newRow("overlap") << false << kH1 << QStringLiteral("EditTopSc=3-5;EditBottomSc=1-3")
                                 << QStringLiteral("EditNSc=100;EditMeanSc=3.150;EditTopPctSc=;EditNetSc=;"
                                                   "LblNoteSc=The top and bottom boxes overlap.");
    }

    void scalePageShowsWorkedExamples()
    {
        QFETCH(bool, nps);
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto w = OpenWindow();
        // The check box comes first because it fills and locks the box fields; the list and the
        // typed fields then arrive with NPS already on.
        if (nps)
            harness::Click(harness::Find<QCheckBox>(w.get(), "ChkNPSSc"));
        harness::Paste(harness::Memo(w.get()), list);
        EnterAll(w.get(), typed);
        ExpectShown(w.get(), shown);
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void npsCheckBoxSetsAndLocksTheBoxes()
    {
        auto w = OpenWindow();
        auto* top = harness::Find<QLineEdit>(w.get(), "EditTopSc");
        auto* bottom = harness::Find<QLineEdit>(w.get(), "EditBottomSc");
        auto* nps = harness::Find<QCheckBox>(w.get(), "ChkNPSSc");
        harness::Type(top, QStringLiteral("4-5"));
        harness::Click(nps);
        QCOMPARE(top->text(), QStringLiteral("9-10"));
        QCOMPARE(bottom->text(), QStringLiteral("0-6"));
        QVERIFY(top->isReadOnly() && bottom->isReadOnly());
        // Typing into the locked field must leave its text alone, which tests the lock by its
        // effect as well as by the flag.
        harness::Type(top, QStringLiteral("7"));
        QCOMPARE(top->text(), QStringLiteral("9-10"));
        // A value beyond 0-10 empties everything, with the note.
        harness::Type(harness::Memo(w.get()), QStringLiteral("9\n11"));
        QCOMPARE(Text(w.get(), "EditNSc"), QString());
        QCOMPARE(Text(w.get(), "LblNoteSc"), QStringLiteral("NPS needs whole values from 0 to 10."));
        // Switching NPS off unlocks the boxes but keeps 9-10 and 0-6 rather than bringing back the
        // 4-5 typed earlier. The 11 now counts as an ordinary value, so n is 2 and the top box
        // holds one of the two, 50.00 %; the NPS result stays empty.
        harness::Click(nps);
        QVERIFY(!top->isReadOnly() && !bottom->isReadOnly());
        QCOMPARE(top->text(), QStringLiteral("9-10"));
        QCOMPARE(Text(w.get(), "EditNSc"), QStringLiteral("2"));
        QCOMPARE(Text(w.get(), "EditTopPctSc"), QStringLiteral("50.00"));
        QCOMPARE(Text(w.get(), "EditNPSSc"), QString());
    }

    void scaleLevelWidensTheMargins()
    {
        auto w = OpenWindow();
        harness::Paste(harness::Memo(w.get()), kH1);
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditTopSc"), QStringLiteral("4-5"));
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditBottomSc"), QStringLiteral("1-2"));
        QCOMPARE(Text(w.get(), "EditNetMoeSc"), QStringLiteral("16.28"));
        // The list and boxes stay as they are; only z changes, from 1.96 to 2.576. The net margin
        // grows in proportion, 16.28 × 2.576 / 1.96 = 21.40, and the lower limit of the top box
        // drops from 30.94 to 28.39.
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbSc99"));
        QCOMPARE(Text(w.get(), "EditNetMoeSc"), QStringLiteral("21.40"));
        QCOMPARE(Text(w.get(), "EditTopLoSc"), QStringLiteral("28.39"));
        QVERIFY(!harness::Find<QRadioButton>(w.get(), "RbSc95")->isChecked());
    }

    void plannerShowsWorkedExamples_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("B7") << QStringLiteral("EditConfidenceInterval1=5;EditSSPercentage1=50;EditDeff1=2")
                            << QStringLiteral("EditSSZScore1=1.96;EditSampleSizeNeeded=768");
        // The design effect goes in before the population correction: 384.16 × 3 = 1152.48, then
        // 1152.48 / (1 + 1151.48 / 400) = 297.1, shown as 298. Multiplying after the correction
        // would give about 588, more than the 400 people there are.
        QTest::newRow("B9") << QStringLiteral(
            "EditConfidenceInterval1=5;EditPopulation1=400;EditSSPercentage1=50;EditDeff1=3")
                            << QStringLiteral("EditSSZScore1=1.96;EditSampleSizeNeeded=298");
        // 20 % incidence and 10 % response leave 2 completes per 100 contacts, so 400 completes
        // take 400 / 0.02 = 20000 contacts.
        QTest::newRow("C1") << QStringLiteral("EditConfidenceInterval1=4.9;EditSSPercentage1=50;EditIncidence1=20;"
                                              "EditResponseRate1=10")
                            << QStringLiteral("EditSSZScore1=1.96;EditSampleSizeNeeded=400;"
                                              "EditContactsNeeded1=20000;EditContacts95_1=21656");
        // The interval is typed first and emptied last, so the results are filled before they must
        // vanish; a contacts figure left standing without its sample size would fail here.
        QTest::newRow("C1, then the sample size goes")
            << QStringLiteral("EditConfidenceInterval1=4.9;EditIncidence1=20;EditResponseRate1=10;"
                              "EditConfidenceInterval1=")
            << QStringLiteral("EditSampleSizeNeeded=;EditContactsNeeded1=;EditContacts95_1=");
        // A typed 0 is not the same as an empty field: empty means 1, while 0 gives no sample size
        // and so no contacts.
        QTest::newRow("deff 0") << QStringLiteral("EditConfidenceInterval1=5;EditDeff1=0;EditIncidence1=20;"
                                                  "EditResponseRate1=10")
                                << QStringLiteral("EditSampleSizeNeeded=;EditContactsNeeded1=");
        // The other direction, from size to margin: 1.96 × √(0.25 × 1.8 / 1000) = 4.16 %. Without
        // the design effect it would be 3.10 %.
        QTest::newRow("B8") << QStringLiteral("EditSampleSize2=1000;EditSSPercentage2=50;EditDeff2=1.8")
                            << QStringLiteral("EditSSZScore2=1.96;EditResultingConfidenceInterval=4.16");
    }

    void plannerShowsWorkedExamples()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto w = OpenWindow();
        EnterAll(w.get(), typed);
        ExpectShown(w.get(), shown);
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // With the design effect typed and taken away again, and the fieldwork
    // fields empty, both pages show what they always showed.
    void plannerUnchangedWithTheNewFieldsEmpty_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // 896.37 before the correction, then 896.37 / (1 + 895.37 / 2000) = 619.2, shown as 620.
        QTest::newRow("page 1") << QStringLiteral("EditConfidenceInterval1=3;EditPopulation1=2000;EditSSPercentage1=30")
                                << QStringLiteral("EditSampleSizeNeeded=620");
        QTest::newRow("page 1, no population") << QStringLiteral("EditConfidenceInterval1=5;EditSSPercentage1=50")
                                               << QStringLiteral("EditSampleSizeNeeded=385");
        QTest::newRow("page 2") << QStringLiteral("EditSampleSize2=1000;EditSSPercentage2=50")
                                << QStringLiteral("EditResultingConfidenceInterval=3.10");
    }

    void plannerUnchangedWithTheNewFieldsEmpty()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto w = OpenWindow();
        EnterAll(w.get(), typed);
        ExpectShown(w.get(), shown);
        // The design effect field is picked by how the row begins, so a row for the second planner
        // page must type EditSampleSize2 first.
        const QString deff = typed.startsWith(QLatin1String("EditSampleSize2")) ? QStringLiteral("EditDeff2")
                                                                                : QStringLiteral("EditDeff1");
        Enter(harness::Find<QLineEdit>(w.get(), deff), QStringLiteral("2.5"));
        // Makes sure the field really moves the answer; otherwise finding the old answer again
        // after emptying it would prove nothing. Only the first pair in the row's shown text is
        // looked at.
        QVERIFY(Text(w.get(), shown.section(QLatin1Char('='), 0, 0)) != shown.section(QLatin1Char('='), 1));
        Enter(harness::Find<QLineEdit>(w.get(), deff), QString());
        ExpectShown(w.get(), shown);
        // No row types an incidence or a response rate, so the contacts fields must stay empty
        // even though a sample size may be showing.
        QCOMPARE(Text(w.get(), "EditContactsNeeded1"), QString());
        QCOMPARE(Text(w.get(), "EditContacts95_1"), QString());
    }
};

// Supplies main() with the QApplication that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(SurveyTest)
#include "tst_survey.moc"
