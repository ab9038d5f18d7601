// The Differences and Intervals pages and the lines under the two
// independent-samples tests, through the real window: the worked examples
// typed key by key, the percentage and count emptying each other, the
// margin page's choice of samples, and no message box anywhere.
#include "Harness.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <algorithm>
#include <tuple>

using harness::OpenWindow;

namespace {

using Pairs = QList<QPair<QString, QString>>;

// Every output of a page (line edits and the note), in no special order.
const QMap<QString, QStringList>& PageOutputs()
{
    // Keys are the pages' object names. Expected() and Shown() both walk these lists, so an output
    // listed here is compared in each row for its page, even when the row doesn't mention it. A
    // new output needs an entry here, or its text goes unchecked. For TabSheet4 and TabSheet7 just
    // the need line is listed, so the tests' other fields there aren't compared.
    static const QMap<QString, QStringList> outputs{
        {"TabSheet16",
         {"EditAboveDN", "EditUpPtsDN", "EditBelowDN", "EditDownPtsDN", "LblNoteDN", "EditNeedN1DN", "EditNeedN2DN",
          "EditDiffMeanDN", "EditNeedN1MeanDN", "EditNeedN2MeanDN"}},
        {"TabSheet17", {"EditPRestSG",          "EditNRestSG",          "LblNotePctSG",         "EditDiffPctSG",
                        "EditMoePctSG",         "EditZPctSG",           "EditTwoTailSigPctSG",  "EditOneTailSigPctSG",
                        "EditTwoTailConfPctSG", "EditOneTailConfPctSG", "EditMeanRestSG",       "EditSDRestSG",
                        "EditNRestMeanSG",      "LblNoteMeanSG",        "EditDiffMeanSG",       "EditMoeMeanSG",
                        "EditZMeanSG",          "EditTwoTailSigMeanSG", "EditOneTailSigMeanSG", "EditTwoTailConfMeanSG",
                        "EditOneTailConfMeanSG"}},
        {"TabSheet18",
         {"EditDiffMD", "EditMoeMD", "EditLowMD", "EditHighMD", "EditZMD", "EditTwoTailSigMD", "EditOneTailSigMD",
          "EditTwoTailConfMD", "EditOneTailConfMD", "LblNoteMD"}},
        {"TabSheet19",
         {"EditEstimateIP", "EditNEffIP", "EditWilsonLoIP", "EditWilsonHiIP", "EditCPLoIP", "EditCPHiIP",
          "EditWaldLoIP", "EditWaldHiIP", "LblFlagsIP"}},
        {"TabSheet4", {"EditNeedF2"}},
        {"TabSheet7", {"EditNeedF5"}},
    };
    // The map is built on the first call and handed out by reference, so later calls cost nothing
    // and callers share one constant copy.
    return outputs;
}

// Looks the control up as a plain QWidget, so one call serves line edits and labels alike. qFatal
// ends the whole run, because a name that matches no control is a mistake in the test rather than
// a wrong result.
QString TextOf(QWidget* root, const QString& name)
{
    QWidget* w = harness::Find<QWidget>(root, name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return harness::TextOf(w);
}

// The texts of all of a page's outputs: the expected ones, the rest empty.
QMap<QString, QString> Expected(const QString& page, const Pairs& shown)
{
    // Starting from empty texts turns silence into a check: an output a row leaves out must really
    // be empty. Row A5 names three outputs, so the other seven on its page have to stay blank.
    QMap<QString, QString> texts;
    for (const QString& name : PageOutputs()[page])
        texts[name] = QString();
    for (const auto& [name, text] : shown) {
        // Without this stop a misspelt name would add a key that Shown() never has, and the
        // comparison would fail without saying why. It also catches an unknown page, whose output
        // list comes back empty.
        if (!texts.contains(name))
            qFatal("%s is not an output of %s", qPrintable(name), qPrintable(page));
        texts[name] = text;
    }
    return texts;
}

// Reads the window into a map with the same keys Expected() produces, so a single QCOMPARE covers
// the whole page.
QMap<QString, QString> Shown(QWidget* root, const QString& page)
{
    QMap<QString, QString> texts;
    for (const QString& name : PageOutputs()[page])
        texts[name] = TextOf(root, name);
    return texts;
}

// "levels": two- and one-tailed significance, two- and one-tailed confidence.
Pairs Levels(const QString& id, const QStringList& texts)
{
    // The id completes the field names: "PctSG" gives EditTwoTailSigPctSG and so on. The list must
    // hold exactly these four texts in this order, as they are taken by index. In the rows below
    // each confidence is one minus its significance, for example 0.034 with 0.966.
    return {{"EditTwoTailSig" + id, texts[0]},
            {"EditOneTailSig" + id, texts[1]},
            {"EditTwoTailConf" + id, texts[2]},
            {"EditOneTailConf" + id, texts[3]}};
}

}  // namespace

// Each test function opens a window of its own, and the table-driven ones do so for each row, so
// typed text and chosen radios never carry over from one case to the next.
class DifferencesWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before workedExamplesShow() and then runs that function once per row
    // added here.
    void workedExamplesShow_data()
    {
        // QFETCH finds the columns by these names and types, so a change here must be repeated in
        // workedExamplesShow().
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("clicks");  // radios, before typing
        QTest::addColumn<Pairs>("typed");  // in this order, key by key
        QTest::addColumn<Pairs>("shown");  // every other output empty

        const QString dn = "TabSheet16", sg = "TabSheet17", md = "TabSheet18", ip = "TabSheet19";
        // At 50 % the two limits lie equally far out: 50 + 13.61 = 63.61 and 50 - 13.61 = 36.39.
        QTest::newRow("A1") << dn << QStringList{}
                            << Pairs{{"EditP1DN", "50"}, {"EditN1DN", "100"}, {"EditN2DN", "100"}}
                            << Pairs{{"EditAboveDN", "63.61"},
                                     {"EditUpPtsDN", "13.61"},
                                     {"EditBelowDN", "36.39"},
                                     {"EditDownPtsDN", "13.61"}};
        // From 0 % there is no way down, so the two lower outputs stay empty and the note says so.
        // Above and its points are the same number because the start is 0.
        QTest::newRow("A5") << dn << QStringList{} << Pairs{{"EditP1DN", "0"}, {"EditN1DN", "100"}, {"EditN2DN", "100"}}
                            << Pairs{
                                   {"EditAboveDN", "3.70"}, {"EditUpPtsDN", "3.70"}, {"LblNoteDN", "none down to 0 %"}};
        // The mirror case: with a base of 20, even 100 % isn't far enough above 90, so just the
        // lower limit appears, 90 - 18.12 = 71.88.
        QTest::newRow("A6") << dn << QStringList{} << Pairs{{"EditP1DN", "90"}, {"EditN1DN", "20"}, {"EditN2DN", "50"}}
                            << Pairs{{"EditBelowDN", "71.88"},
                                     {"EditDownPtsDN", "18.12"},
                                     {"LblNoteDN", "none up to 100 %"}};
        // The 1.5 acts as a divisor of both bases: 400 / 1.5 is about 266.7, which gives the 8.43
        // points. It is typed first, so the last input is one that can't be left empty.
        QTest::newRow("A9") << dn << QStringList{}
                            << Pairs{{"EditDeffDN", "1.5"},
                                     {"EditP1DN", "50"},
                                     {"EditN1DN", "400"},
                                     {"EditN2DN", "400"}}
                            << Pairs{{"EditAboveDN", "58.43"},
                                     {"EditUpPtsDN", "8.43"},
                                     {"EditBelowDN", "41.57"},
                                     {"EditDownPtsDN", "8.43"}};
        // Asking for 80 % power adds about 0.84 to the 1.96, and the gaps grow with it. They are
        // unequal, 10.90 up and 9.37 down, because the variance of a percentage shrinks towards 0
        // and grows towards 50.
        QTest::newRow("E2") << dn << QStringList{"RbPower80DN"}
                            << Pairs{{"EditP1DN", "20"}, {"EditN1DN", "200"}, {"EditN2DN", "300"}}
                            << Pairs{{"EditAboveDN", "30.90"},
                                     {"EditUpPtsDN", "10.90"},
                                     {"EditBelowDN", "10.63"},
                                     {"EditDownPtsDN", "9.37"}};
        // 15² / 100 + 20² / 80 = 2.25 + 5 = 7.25, whose root times 1.96 is about 5.2775. The
        // expected text is the next thousandth up, not the nearest one, so the difference shown is
        // large enough.
        QTest::newRow("AM2") << dn << QStringList{}
                             << Pairs{{"EditS1DN", "15"},
                                      {"EditN1MeanDN", "100"},
                                      {"EditS2DN", "20"},
                                      {"EditN2MeanDN", "80"}}
                             << Pairs{{"EditDiffMeanDN", "5.278"}};
        // The unrounded sizes are about 259.01 and, at ratio 2, 518.03. Each is rounded up by
        // itself, which is why the second is 519 and not twice 260.
        QTest::newRow("E6") << dn << QStringList{"RbPower80DN"}
                            << Pairs{{"EditP1DN", "30"}, {"EditTargetP2DN", "40"}, {"EditRatioDN", "2"}}
                            << Pairs{{"EditNeedN1DN", "260"}, {"EditNeedN2DN", "519"}};
        // The ratio is left empty and counts as 1, so both sizes agree: about 141.3, rounded up to
        // 142.
        QTest::newRow("E9") << dn << QStringList{"RbPower80DN"}
                            << Pairs{{"EditS1DN", "15"}, {"EditS2DN", "15"}, {"EditTargetDiffDN", "5"}}
                            << Pairs{{"EditNeedN1MeanDN", "142"}, {"EditNeedN2MeanDN", "142"}};
        // The rest is derived from the other two: 40 % of 300 is 120, less the subgroup's 50,
        // leaves 70 of 200 or 35 %. The difference is subgroup minus total, 50 - 40, not subgroup
        // minus rest, and its margin allows for the subgroup being part of the total.
        QTest::newRow("D6") << sg << QStringList{}
                            << Pairs{{"EditPSubSG", "50"},
                                     {"EditNSubSG", "100"},
                                     {"EditPTotSG", "40"},
                                     {"EditNTotSG", "300"}}
                            << Pairs{{"EditPRestSG", "35.00"},
                                     {"EditNRestSG", "200"},
                                     {"EditDiffPctSG", "10.00"},
                                     {"EditMoePctSG", "7.88"},
                                     {"EditZPctSG", "2.487"}}
                                   + Levels("PctSG", {"0.013", "0.006", "0.987", "0.994"});
        // The rest's mean is (500 × 3.6 - 120 × 3.9) / 380 = 3.505. At z = 4.554 the significance
        // is tiny but not zero; three decimals show it as 0.000 and the confidence as 1.000.
        QTest::newRow("M1") << sg << QStringList{}
                            << Pairs{{"EditMeanSubSG", "3.9"}, {"EditSDSubSG", "0.8"}, {"EditNSubMeanSG", "120"},
                                     {"EditMeanTotSG", "3.6"}, {"EditSDTotSG", "0.9"}, {"EditNTotMeanSG", "500"}}
                            << Pairs{{"EditMeanRestSG", "3.505"}, {"EditSDRestSG", "0.910"},
                                     {"EditNRestMeanSG", "380"},  {"EditDiffMeanSG", "0.300"},
                                     {"EditMoeMeanSG", "0.129"},  {"EditZMeanSG", "4.554"}}
                                   + Levels("MeanSG", {"0.000", "0.000", "1.000", "1.000"});
        // A subgroup of 400 in a total of 300 leaves no rest to compute, so the note must be the
        // page's sole output.
        QTest::newRow("SG larger") << sg << QStringList{}
                                   << Pairs{{"EditPSubSG", "50"},
                                            {"EditNSubSG", "400"},
                                            {"EditPTotSG", "40"},
                                            {"EditNTotSG", "300"}}
                                   << Pairs{{"LblNotePctSG", "The subgroup cannot be larger than the total."}};
        // Variances add for independent samples: 0.45 × 0.55 / 400 + 0.38 × 0.62 / 500 has a root
        // of about 3.30 points. That gives z = 7 / 3.30 = 2.120 and the limits 7 ± 6.47.
        QTest::newRow("D1") << md << QStringList{}
                            << Pairs{{"EditP1MD", "45"}, {"EditN1MD", "400"}, {"EditP2MD", "38"}, {"EditN2MD", "500"}}
                            << Pairs{{"EditDiffMD", "7.00"},
                                     {"EditMoeMD", "6.47"},
                                     {"EditLowMD", "0.53"},
                                     {"EditHighMD", "13.47"},
                                     {"EditZMD", "2.120"}}
                                   + Levels("MD", {"0.034", "0.017", "0.966", "0.983"});
        // Two answers from one sample share its base, so no second base is typed. The variance is
        // (0.45 + 0.40 - 0.05²) / 1000, giving a margin of 5.71. The interval spans 0, in step
        // with a two-tailed significance above 0.05.
        QTest::newRow("D3") << md << QStringList{"RbSameSampleMD"}
                            << Pairs{{"EditP1MD", "45"}, {"EditN1MD", "1000"}, {"EditP2MD", "40"}}
                            << Pairs{{"EditDiffMD", "5.00"},
                                     {"EditMoeMD", "5.71"},
                                     {"EditLowMD", "-0.71"},
                                     {"EditHighMD", "10.71"},
                                     {"EditZMD", "1.718"}}
                                   + Levels("MD", {"0.086", "0.043", "0.914", "0.957"});
        // The 500 shared cases with correlation 0.6 take a covariance term off the variance, so
        // the margin drops to 3.62 from the 4.33 of independent samples with the same figures.
        QTest::newRow("D4") << md << QStringList{"RbOverlapMD"}
                            << Pairs{{"EditP1MD", "45"},   {"EditN1MD", "1000"},     {"EditP2MD", "40"},
                                     {"EditN2MD", "1000"}, {"EditOverlapMD", "500"}, {"EditCorrMD", "0.6"}}
                            << Pairs{{"EditDiffMD", "5.00"},
                                     {"EditMoeMD", "3.62"},
                                     {"EditLowMD", "1.38"},
                                     {"EditHighMD", "8.62"},
                                     {"EditZMD", "2.707"}}
                                   + Levels("MD", {"0.007", "0.003", "0.993", "0.997"});
        // Equal percentages must still give a full result: z is 0, two-tailed significance 1,
        // one-tailed 0.5, and the interval is symmetric around 0.
        QTest::newRow("AT2") << md << QStringList{}
                             << Pairs{{"EditP1MD", "50"}, {"EditN1MD", "100"}, {"EditP2MD", "50"}, {"EditN2MD", "100"}}
                             << Pairs{{"EditDiffMD", "0.00"},
                                      {"EditMoeMD", "13.86"},
                                      {"EditLowMD", "-13.86"},
                                      {"EditHighMD", "13.86"},
                                      {"EditZMD", "0.000"}}
                                    + Levels("MD", {"1.000", "0.500", "0.000", "0.500"});
        // With no successes the Wald interval has no width, as p × q is 0, while Wilson and
        // Clopper-Pearson still give an upper limit. Both flags show: the base of 25 is under 30
        // and npq is 0.
        QTest::newRow("F1") << ip << QStringList{} << Pairs{{"EditNIP", "25"}, {"EditCountIP", "0"}}
                            << Pairs{{"EditEstimateIP", "0.00"},
                                     {"EditNEffIP", "25.0"},
                                     {"EditWilsonLoIP", "0.00"},
                                     {"EditWilsonHiIP", "13.32"},
                                     {"EditCPLoIP", "0.00"},
                                     {"EditCPHiIP", "13.72"},
                                     {"EditWaldLoIP", "0.00"},
                                     {"EditWaldHiIP", "0.00"},
                                     {"LblFlagsIP", "Effective base under 30. Wald not recommended (npq under 5)."}};
        // npq is 50 × 0.06 × 0.94 = 2.82, under 5, so just the Wald flag shows. The lower Wald
        // limit is expected as -0.58: it isn't cut off at 0.
        QTest::newRow("F4") << ip << QStringList{} << Pairs{{"EditNIP", "50"}, {"EditCountIP", "3"}}
                            << Pairs{{"EditEstimateIP", "6.00"},
                                     {"EditNEffIP", "50.0"},
                                     {"EditWilsonLoIP", "2.06"},
                                     {"EditWilsonHiIP", "16.22"},
                                     {"EditCPLoIP", "1.25"},
                                     {"EditCPHiIP", "16.55"},
                                     {"EditWaldLoIP", "-0.58"},
                                     {"EditWaldHiIP", "12.58"},
                                     {"LblFlagsIP", "Wald not recommended (npq under 5)."}};
        // The large base raises no flag. LblFlagsIP isn't named here, which means it must be
        // empty.
        QTest::newRow("F5") << ip << QStringList{} << Pairs{{"EditNIP", "6153"}, {"EditCountIP", "418"}}
                            << Pairs{{"EditEstimateIP", "6.79"}, {"EditNEffIP", "6153.0"}, {"EditWilsonLoIP", "6.19"},
                                     {"EditWilsonHiIP", "7.45"}, {"EditCPLoIP", "6.18"},   {"EditCPHiIP", "7.45"},
                                     {"EditWaldLoIP", "6.16"},   {"EditWaldHiIP", "7.42"}};
        // These rows click no radios, so the wording is that of the window's starting choice, 95 %
        // and two-tailed.
        const QString twoTailed = QStringLiteral("Significant at 95 % (two-tailed) if ");
        // The figures of row A1 again, so the line under the test has to agree with the
        // Differences page: 63.61 and 36.39.
        QTest::newRow("F2 A1") << "TabSheet4" << QStringList{}
                               << Pairs{{"EditP1F2", "50"}, {"EditN1F2", "100"}, {"EditN2F2", "100"}}
                               << Pairs{{"EditNeedF2", twoTailed + QString::fromUtf8("p2 ≥ 63.61 % or ≤ 36.39 %")}};
        // The figures of row A6, where no higher percentage is enough, so the line names the lower
        // limit alone. The percentage is typed last here, which makes it the field that is emptied
        // and typed again.
        QTest::newRow("F2 A6") << "TabSheet4" << QStringList{}
                               << Pairs{{"EditN1F2", "20"}, {"EditN2F2", "50"}, {"EditP1F2", "90"}}
                               << Pairs{{"EditNeedF2", twoTailed + QString::fromUtf8("p2 ≤ 71.88 %")}};
        // 2² / 50 + 2² / 50 = 0.16, whose root 0.4 times 1.96 is 0.784.
        QTest::newRow("F5 AM1") << "TabSheet7" << QStringList{}
                                << Pairs{{"EditStdDev1F5", "2"},
                                         {"EditN1F5", "50"},
                                         {"EditStdDev2F5", "2"},
                                         {"EditN2F5", "50"}}
                                << Pairs{{"EditNeedF5", twoTailed + "the difference is at least 0.784"}};
    }
    void workedExamplesShow()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, clicks);
        // The alias is needed in this macro: the comma inside QList<QPair<QString, QString>> would
        // split it into two arguments.
        QFETCH(Pairs, typed);
        QFETCH(Pairs, shown);
        auto w = OpenWindow({"2"});
        // Nothing is computed at start.
        QCOMPARE(Shown(w.get(), page), Expected(page, {}));
        // The radios come first because some fields depend on them: the overlap and correlation of
        // row D4 are disabled until RbOverlapMD is chosen.
        for (const QString& radio : clicks)
            harness::Click(harness::Find<QRadioButton>(w.get(), radio));
        // Key by key, the page also passes through half-typed values, such as 1 and 10 on the way
        // to 100. Nothing of those may remain in the final texts.
        for (const auto& [name, text] : typed)
            harness::Type(harness::Find<QLineEdit>(w.get(), name), text);
        QCOMPARE(Shown(w.get(), page), Expected(page, shown));

        // Emptying the last input (that does not mean 1 when empty) empties
        // what needed it; typing it back shows the same again.
        auto lastNeeded = std::find_if(typed.rbegin(), typed.rend(), [](const auto& input) {
            // Searches from the end. In row E6 the ratio is typed last but is skipped, so
            // EditTargetP2DN is the one emptied. Each row must type at least one input that is
            // neither a ratio nor a Deff, since the result is used without a check.
            return !input.first.contains("Ratio") && !input.first.contains("Deff");
        });
        auto* last = harness::Find<QLineEdit>(w.get(), lastNeeded->first);
        harness::Clear(last);
        // Just the check for empty outputs is left out for that page; the comparison after typing
        // the value back still covers it.
        if (page != QLatin1String("TabSheet17"))  // a subgroup's note stays with its bases
            for (const auto& [name, text] : shown)
                QVERIFY2(TextOf(w.get(), name).isEmpty(), qPrintable(name));
        harness::Type(last, lastNeeded->second);
        QCOMPARE(Shown(w.get(), page), Expected(page, shown));
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // The inputs are typed once and then left alone, so each new figure can come from the radio
    // click alone.
    void radiosRecompute()
    {
        auto w = OpenWindow({"2"});
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditP1DN"), "50");
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditN1DN"), "100");
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditN2DN"), "100");
        auto* above = harness::Find<QLineEdit>(w.get(), "EditAboveDN");
        QCOMPARE(above->text(), "63.61");
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbDN99"));
        QCOMPARE(above->text(), "67.64");
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbOneTailDN"));
        QCOMPARE(above->text(), "66.03");
        // Going back to the starting choices must bring back the first figure, which shows that
        // the result depends on the current choice and not on the clicks before it.
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbDN95"));
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbTwoTailDN"));
        QCOMPARE(above->text(), "63.61");
        // The groups are separate: the level stays while the tails change.
        QVERIFY(harness::Find<QRadioButton>(w.get(), "RbDN95")->isChecked());
        // This radio was never clicked: clicks in the other two groups must leave it checked.
        QVERIFY(harness::Find<QRadioButton>(w.get(), "RbPower50DN")->isChecked());
    }

    void percentageAndCountEmptyEachOther()
    {
        auto w = OpenWindow({"2"});
        auto* pct = harness::Find<QLineEdit>(w.get(), "EditPctIP");
        auto* count = harness::Find<QLineEdit>(w.get(), "EditCountIP");
        auto* estimate = harness::Find<QLineEdit>(w.get(), "EditEstimateIP");
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditNIP"), "50");
        harness::Type(pct, "12");
        QCOMPARE(estimate->text(), "12.00");

        // One recompute per key: the estimate is emptied and written once.
        QSignalSpy changes(estimate, &QLineEdit::textChanged);
        // A single key, so the two signals counted below are one emptying, from 12.00 to nothing,
        // and one writing of 6.00. Another round of emptying and writing, set off by the
        // percentage being cleared, would raise the count.
        harness::Type(count, "3");
        QCOMPARE(pct->text(), QString());
        QCOMPARE(estimate->text(), "6.00");
        QCOMPARE(changes.count(), 2);
        QCOMPARE(TextOf(w.get(), "EditCPHiIP"), "16.55");

        // Counting starts again for the next key. 6 % is the same as 3 of 50, so the estimate
        // reads 6.00 before and after; the two signals are what show that it was computed anew.
        changes.clear();
        harness::Type(pct, "6");
        QCOMPARE(count->text(), QString());
        QCOMPARE(estimate->text(), "6.00");
        QCOMPARE(changes.count(), 2);

        // Emptying one leaves the other empty too: nothing to show.
        harness::Clear(pct);
        QCOMPARE(estimate->text(), QString());
        QCOMPARE(count->text(), QString());
    }

    void marginPageFollowsTheChosenSamples()
    {
        auto w = OpenWindow({"2"});
        auto* n2 = harness::Find<QLineEdit>(w.get(), "EditN2MD");
        auto* overlap = harness::Find<QLineEdit>(w.get(), "EditOverlapMD");
        auto* corr = harness::Find<QLineEdit>(w.get(), "EditCorrMD");
        auto* moe = harness::Find<QLineEdit>(w.get(), "EditMoeMD");
        // Independent at start: no overlap, no correlation.
        QVERIFY(n2->isEnabled());
        QVERIFY(!overlap->isEnabled() && !corr->isEnabled());
        // The caption is a widget of its own and isn't disabled along with its field, so its state
        // is checked too.
        QVERIFY(!harness::Find<QLabel>(w.get(), "LblOverlapMD")->isEnabled());

        harness::Type(harness::Find<QLineEdit>(w.get(), "EditP1MD"), "45");
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditN1MD"), "1000");
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditP2MD"), "40");
        harness::Type(n2, "1000");
        // The margin for independent samples, the figure to return to at the end of this test.
        QCOMPARE(moe->text(), "4.33");

        harness::Click(harness::Find<QRadioButton>(w.get(), "RbSameSampleMD"));
        QVERIFY(!n2->isEnabled());
        QCOMPARE(n2->text(), "1000");  // kept, but ignored
        QCOMPARE(moe->text(), "5.71");

        // The second base comes back into use with the 1000 it kept, so just the overlap and the
        // correlation are missing.
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbOverlapMD"));
        QVERIFY(n2->isEnabled() && overlap->isEnabled() && corr->isEnabled());
        QCOMPARE(moe->text(), QString());  // m and r still to come
        harness::Type(overlap, "500");
        harness::Type(corr, "0.6");
        QCOMPARE(moe->text(), "3.62");
        // Type adds to what the field holds, so 500 becomes 5000, more than either base of 1000.
        // The note must replace the result, not stand beside an old one.
        harness::Type(overlap, "0");  // 5000
        QCOMPARE(TextOf(w.get(), "LblNoteMD"), "The overlap cannot be larger than either sample.");
        QCOMPARE(moe->text(), QString());

        // For independent samples the impossible overlap no longer counts: the note goes and the
        // first margin returns without any typing.
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbIndependentMD"));
        QVERIFY(!overlap->isEnabled() && !corr->isEnabled());
        QCOMPARE(TextOf(w.get(), "LblNoteMD"), QString());
        QCOMPARE(moe->text(), "4.33");
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void needLinesIgnoreP2AndKeepTheTestsBox()
    {
        auto w = OpenWindow({"2"});
        auto* need = harness::Find<QLineEdit>(w.get(), "EditNeedF2");
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditP1F2"), "50");
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditN1F2"), "100");
        // The line needs p1 and both bases, so it stays empty until the second base is typed.
        QCOMPARE(need->text(), QString());
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditN2F2"), "100");
        const QString line = need->text();
        QVERIFY(!line.isEmpty());
        // Types the very limit that the line names. The line must not change, and the test itself
        // must just reach significance: z = -1.961 is barely beyond 1.96, negative because p1 is
        // the smaller percentage.
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditP2F2"), "63.61");
        QCOMPARE(need->text(), line);
        QCOMPARE(TextOf(w.get(), "EditZScoreF2"), "-1.961");
        // p1 above 100: the test's own box, and no line.
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditP1F2"), "0");
        QCOMPARE(harness::TakeBoxes().size(), 1);
        QCOMPARE(need->text(), QString());
    }

    void outputsReadOnlyNotesRedLabelsNameTheirFields()
    {
        auto w = OpenWindow({"2"});
        for (const QString& page : PageOutputs().keys())
            for (const QString& name : PageOutputs()[page]) {
                // The list mixes line edits and notes; a failed cast means the entry is a note and
                // must be a QLabel.
                if (auto* edit = qobject_cast<QLineEdit*>(harness::Find<QWidget>(w.get(), name))) {
                    QVERIFY2(edit->isReadOnly(), qPrintable(name));
                    // Checks the behaviour as well as the property: a key sent to the field must
                    // leave it empty. This relies on the fresh window, where no output has text
                    // yet.
                    harness::Type(edit, "1");
                    QVERIFY2(edit->text().isEmpty(), qPrintable(name));
                } else {
                    auto* note = harness::Find<QLabel>(w.get(), name);
                    QCOMPARE(note->palette().color(QPalette::WindowText), QColor(160, 0, 0));
                }
            }
        // Each caption is its field's buddy, so a screen reader names it.
        for (const char* name : {"EditP1DN", "EditDeffDN", "EditNeedN1MeanDN", "EditPSubSG", "EditZMD", "EditCorrMD",
                                 "EditPctIP", "EditCPLoIP"}) {
            auto* edit = harness::Find<QLineEdit>(w.get(), name);
            // Captions share the field's name apart from the prefix: EditP1DN belongs to LblP1DN.
            const QString caption = QString(name).replace("Edit", "Lbl");
            QCOMPARE(harness::Find<QLabel>(w.get(), caption)->buddy(), edit);
        }
    }

    void focusFollowsTheDesignedOrder_data()
    {
        // Each row is a run of object names, starting at the control that gets the focus first.
        // Read-only outputs are in it as well, since Tab is expected to stop at them.
        QTest::addColumn<QStringList>("order");
        // Tab enters a group of radios at its checked one only.
        QTest::newRow("difference needed") << QStringList{
            "RbDN95",           "RbTwoTailDN",     "RbPower50DN",      "EditDeffDN",      "EditP1DN",
            "EditN1DN",         "EditN2DN",        "EditAboveDN",      "EditUpPtsDN",     "EditBelowDN",
            "EditDownPtsDN",    "EditTargetP2DN",  "EditRatioDN",      "EditNeedN1DN",    "EditNeedN2DN",
            "EditS1DN",         "EditN1MeanDN",    "EditS2DN",         "EditN2MeanDN",    "EditDiffMeanDN",
            "EditTargetDiffDN", "EditRatioMeanDN", "EditNeedN1MeanDN", "EditNeedN2MeanDN"};
        // The order goes across the two columns, subgroup then total, for percentages and then for
        // bases. That differs from the order in which row D6 types them.
        QTest::newRow("subgroup") << QStringList{"RbSG95",
                                                 "EditPSubSG",
                                                 "EditPTotSG",
                                                 "EditNSubSG",
                                                 "EditNTotSG",
                                                 "EditPRestSG",
                                                 "EditNRestSG",
                                                 "EditDiffPctSG",
                                                 "EditMoePctSG",
                                                 "EditZPctSG",
                                                 "EditTwoTailSigPctSG",
                                                 "EditOneTailSigPctSG",
                                                 "EditTwoTailConfPctSG",
                                                 "EditOneTailConfPctSG",
                                                 "EditMeanSubSG",
                                                 "EditMeanTotSG",
                                                 "EditSDSubSG",
                                                 "EditSDTotSG",
                                                 "EditNSubMeanSG",
                                                 "EditNTotMeanSG",
                                                 "EditMeanRestSG",
                                                 "EditSDRestSG",
                                                 "EditNRestMeanSG",
                                                 "EditDiffMeanSG",
                                                 "EditMoeMeanSG",
                                                 "EditZMeanSG"};
        // The overlap and the correlation are absent because they are disabled while independent
        // samples are chosen, and Tab passes over disabled fields.
        QTest::newRow("margin") << QStringList{"RbMD95",    "RbIndependentMD", "EditP1MD",   "EditN1MD",
                                               "EditP2MD",  "EditN2MD",        "EditDiffMD", "EditMoeMD",
                                               "EditLowMD", "EditHighMD",      "EditZMD"};
        QTest::newRow("interval") << QStringList{"RbIP95",         "EditPctIP",      "EditCountIP", "EditNIP",
                                                 "EditDeffIP",     "EditEstimateIP", "EditNEffIP",  "EditWilsonLoIP",
                                                 "EditWilsonHiIP", "EditCPLoIP",     "EditCPHiIP",  "EditWaldLoIP",
                                                 "EditWaldHiIP"};
        // Starts at the test's last confidence field to check that the line under it comes next.
        QTest::newRow("F2 line") << QStringList{"EditOneTailConfF2", "EditNeedF2"};
    }
    void focusFollowsTheDesignedOrder()
    {
        QFETCH(QStringList, order);
        auto w = OpenWindow({"2"});
        // Reveal has to leave the focus on the first control, as the next line records whichever
        // widget has it.
        harness::Reveal(harness::Find<QWidget>(w.get(), order.first()));
        QStringList seen{QApplication::focusWidget()->objectName()};
        for (qsizetype i = 1; i < order.size(); ++i) {
            // The key goes to the widget that has the focus at that moment, so each step starts
            // where the last one ended. The first name is already recorded, hence one Tab fewer
            // than there are names.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, order);
    }
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(DifferencesWindowTest)
#include "tst_differences.moc"
