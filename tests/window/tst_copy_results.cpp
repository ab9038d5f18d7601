// Copy Results on every instrument page, through the real window: a page's
// inputs typed and its radios clicked as a user would, then Ctrl+Shift+C,
// the page's context menu and a field's each put its captions and texts on
// the clipboard, as tab-separated text and as an HTML table whose numbers
// keep the shown decimals. One row per page.
#include "Harness.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <algorithm>

using harness::OpenWindow;

namespace {

// "Name=text" types the text into the field (or the list, or the memo);
// a bare name clicks the control.
void Fill(QWidget* window, const QStringList& steps)
{
    // The steps run in the order listed, which matters where a later click changes what the page
    // shows, such as the radio clicked last in the same-sample row.
    for (const QString& step : steps) {
        // Only the first equals sign splits a step. In "EditP1F1=38" it stands at 8, so the name
        // is the 8 characters before it and the text is "38". A step without one, such as "Rb99",
        // gives -1 and is taken as a click.
        const qsizetype eq = step.indexOf(QLatin1Char('='));
        if (eq < 0) {
            harness::Click(harness::Find<QWidget>(window, step));
            continue;
        }
        const QString name = step.left(eq);
        QWidget* control = harness::Find<QWidget>(window, name);
        // Cleared first, so that the step's text replaces what the field starts with instead of
        // being added to it.
        harness::Clear(control);
        // Whatever follows the first equals sign is typed unchanged, line breaks included, so one
        // step can fill a memo with several lines.
        harness::Type(control, step.mid(eq + 1));
    }
}

// Puts a known text on the clipboard rather than nothing. A copy that fails to happen then leaves
// "before", which matches no expected text, so the result of an earlier copy cannot pass for a new
// one.
void EmptyClipboard()
{
    QApplication::clipboard()->setText(QStringLiteral("before"));
}

// Holds its own strings, so that the result of one copy can still be compared after the clipboard
// has been overwritten for the next.
struct Copied {
    QString text;
    QString html;
};

Copied Clipboard()
{
    // The clipboard owns this object and may replace it at the next change, so both forms are read
    // out at once and the pointer is not kept. Without any data both strings are empty.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data ? Copied{data->text(), data->html()} : Copied{};
}

// Right-clicks the control and chooses "Copy Results" from the menu that
// opens; the menu's entries come back.
QStringList CopyByContextMenu(QWidget* target)
{
    QStringList entries;
    // Queued before the event is sent, because the menu is expected to run its own event loop and
    // hold up the call below until it closes. The timer fires inside that loop, with the menu
    // open. The lambda writes to a local by reference, so it has to run before this function
    // returns.
    QTimer::singleShot(0, [&entries] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No menu came up: the list stays empty, and both callers fail on an empty list.
        if (!menu)
            return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            // Text and shortcut are joined by a tab, giving "Copy Results\tCtrl+Shift+C". The
            // shortcut is written in Qt's portable form, so the expected string does not depend on
            // the platform's own notation. A separator adds an entry too, usually a lone tab.
            entries << action->text() + QLatin1Char('\t') + action->shortcut().toString();
            if (action->text() == QLatin1String("Copy Results"))
                chosen = action;
        }
        // The entry is clicked at its place in the menu, as a user would, which also closes the
        // menu. Without the entry the menu must be closed here, or its event loop would go on
        // waiting for a user.
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
    // The event needs the same point twice: in the control's coordinates, and on the screen, where
    // a menu is usually opened.
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    // Delivered at once rather than queued, so the event can live on the stack. If the control
    // ignores it, Qt passes it on to the parent widget, which is how a label's right click reaches
    // its page.
    QApplication::sendEvent(target, &event);
    return entries;
}

}  // namespace

// One data-driven test: Qt Test pairs the slot with the one of the same name ending in "_data" and
// runs it once for each row that one adds. Renaming one without the other would leave the test
// without its data.
class TstCopyResults : public QObject {
    Q_OBJECT

private slots:
    void copiesShownPageByShortcutAndMenus_data();
    void copiesShownPageByShortcutAndMenus();
};

// Each row gives its values in the order in which the columns are added here. The expected texts
// include captions and figures of fields the steps do not touch, so a changed default or caption
// on a page shows up as a failure.
void TstCopyResults::copiesShownPageByShortcutAndMenus_data()
{
    // The object name of the page. The steps name controls by their object names as well, looked
    // up from the whole window.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("steps");
    // The whole plain text: the page's heading on the first line, then the captions and texts,
    // tab-separated, with a line break at the end. The test also takes the first line alone to
    // find the heading in the HTML.
    QTest::addColumn<QString>("text");
    // A number as shown and the number format its HTML cell carries.
    QTest::addColumn<QString>("number");
    // As many zeros after the point as the number shows decimals: "2.072" goes with "0.000" and
    // "7.4" with "0.0". The number must also be the exact text of a line edit on the page, since
    // the test later opens that field's menu.
    QTest::addColumn<QString>("format");

    // Both percentages come from one sample, so z = 0.07 / sqrt((0.38 + 0.31 - 0.07²) / 600) =
    // 2.072. The one-tail level is half the two-tail one, and each confidence level is 1 less its
    // significance.
    QTest::newRow("two categories") << "TabSheet3" << QStringList{"EditP1F1=38", "EditP2F1=31", "EditNF1=600"}
                                    << QStringLiteral(
                                           "Significance Testing - Percentages - Two Categories in One Sample\n"
                                           "Percent #1 (p1)\t38\n"
                                           "Percent #2 (p2)\t31\n"
                                           "Sample size (n)\t600\n"
                                           "z score\t2.072\n"
                                           "Significance level, two tail\t0.038\n"
                                           "Confidence level, two tail\t0.962\n"
                                           "Significance level, one tail\t0.019\n"
                                           "Confidence level, one tail\t0.981\n")
                                    << QStringLiteral("2.072") << QStringLiteral("0.000");
    // The variances are not pooled: z = 0.07 / sqrt(0.52 × 0.48 / 400 + 0.45 × 0.55 / 380) =
    // 1.960. The case sits on the edge of significance, so the p2 typed, 45, is also the lower
    // limit shown. The number ends in a zero that the copy has to keep.
    QTest::newRow("two independent percentages")
        << "TabSheet4" << QStringList{"EditP1F2=52", "EditP2F2=45", "EditN1F2=400", "EditN2F2=380"}
        << QStringLiteral("Significance Testing - Percentages - Two Independent Samples\n"
                          "Percent #1 (p1)\t52\n"
                          "Percent #2 (p2)\t45\n"
                          "Sample size #1 (n1)\t400\n"
                          "Sample size #2 (n2)\t380\n"
                          "z score\t1.960\n"
                          "Significance level, two tail\t0.050\n"
                          "Confidence level, two tail\t0.950\n"
                          "Significance level, one tail\t0.025\n"
                          "Confidence level, one tail\t0.975\n"
                          "Difference needed\tSignificant at 95 % (two-tailed) if p2 ≥ 58.96 % or ≤ 45.00 %\n")
        << QStringLiteral("1.960") << QStringLiteral("0.000");
    // z = 0.06 / sqrt(0.5 × 0.5 / 250) = 1.897, with the theoretical percentage in the variance.
    // This page's caption is "Z score" with a capital, and the comparison is exact.
    QTest::newRow("proportion vs. theoretical")
        << "TabSheet5" << QStringList{"EditObservedpF3=56", "EditTheoreticalPF3=50", "EditNF3=250"}
        << QStringLiteral("Significance Testing - Percentages - Proportion vs. Theoretical\n"
                          "Observed p (p)\t56\n"
                          "Theoretical P (P)\t50\n"
                          "Sample size (n)\t250\n"
                          "Z score\t1.897\n"
                          "Significance level, two tail\t0.058\n"
                          "Confidence level, two tail\t0.942\n"
                          "Significance level, one tail\t0.029\n"
                          "Confidence level, one tail\t0.971\n")
        << QStringLiteral("0.058") << QStringLiteral("0.000");
    // The percentages follow from the four counts: p1 = (120 + 30) / 300 = 50.0% and p2 = (120 +
    // 45) / 300 = 55.0%. Only the unequal pairs move z: (30 - 45) / sqrt(75 - 15² / 300) = -1.741.
    // The two percentages are copied with their percent signs.
    QTest::newRow("two matched percentages")
        << "TabSheet6" << QStringList{"EditSample_11=120", "EditSample_10=45", "EditSample_01=30", "EditSample_00=105"}
        << QStringLiteral("Significance Testing - Percentages - Two Matched Samples\n"
                          "Sample 1 code 1, sample 2 code 1\t120\n"
                          "Sample 1 code 0, sample 2 code 1\t45\n"
                          "Sample 1 code 1, sample 2 code 0\t30\n"
                          "Sample 1 code 0, sample 2 code 0\t105\n"
                          "p1\t50.0%\n"
                          "p2\t55.0%\n"
                          "n\t300\n"
                          "Correlation\t0.503\n"
                          "z score\t-1.741\n"
                          "Significance level, two tail\t0.082\n"
                          "Confidence level, two tail\t0.918\n"
                          "Significance level, one tail\t0.041\n"
                          "Confidence level, one tail\t0.959\n")
        << QStringLiteral("0.503") << QStringLiteral("0.000");
    // The number looked for is an input here, not a result: typed values get number cells too,
    // with the decimals as typed, so 7.0 must not become 7. z = 0.4 / sqrt(1.9² / 200 + 2.1² /
    // 210) = 2.024.
    QTest::newRow("two independent averages")
        << "TabSheet7" << QStringList{"EditMean1F5=7.4", "EditStdDev1F5=1.9", "EditN1F5=200",
                                      "EditMean2F5=7.0", "EditStdDev2F5=2.1", "EditN2F5=210"}
        << QStringLiteral("Significance Testing - Averages - Two Independent Samples\n"
                          "Mean #1 (x1)\t7.4\n"
                          "Standard deviation #1 (s1)\t1.9\n"
                          "Sample size #1 (n1)\t200\n"
                          "Mean #2 (x2)\t7.0\n"
                          "Standard deviation #2 (s2)\t2.1\n"
                          "Sample size #2 (n2)\t210\n"
                          "z score\t2.024\n"
                          "Significance level, two tail\t0.043\n"
                          "Confidence level, two tail\t0.957\n"
                          "Significance level, one tail\t0.021\n"
                          "Confidence level, one tail\t0.979\n"
                          "Difference needed\tSignificant at 95 % (two-tailed) if the difference is at least 0.388\n")
        << QStringLiteral("7.4") << QStringLiteral("0.0");
    // z = 0.3 / (1.2 / sqrt(150)) = 3.062.
    QTest::newRow("average vs. theoretical")
        << "TabSheet8" << QStringList{"EditXF6=3.8", "EditMF6=3.5", "EditSF6=1.2", "EditNF6=150"}
        << QStringLiteral("Significance Testing - Averages - Average vs. Theoretical\n"
                          "Observed mean (x)\t3.8\n"
                          "Theoretical mean (m)\t3.5\n"
                          "Standard deviation (s)\t1.2\n"
                          "Sample size (n)\t150\n"
                          "z score\t3.062\n"
                          "Significance level, two tail\t0.002\n"
                          "Confidence level, two tail\t0.998\n"
                          "Significance level, one tail\t0.001\n"
                          "Confidence level, one tail\t0.999\n")
        << QStringLiteral("3.062") << QStringLiteral("0.000");
    // A negative number with its sign. The correlation lowers the variance: 1.4² + 1.3² - 2 × 0.6
    // × 1.4 × 1.3 = 1.466, and z = -0.4 / sqrt(1.466 / 120) = -3.619. The levels are copied as
    // rounded on the page, 0.000 and 1.000.
    QTest::newRow("two matched averages")
        << "TabSheet9"
        << QStringList{"Editx1F7=6.1", "Edits1F7=1.4", "Editx2F7=6.5", "Edits2F7=1.3", "EditrF7=0.6", "EditnF7=120"}
        << QStringLiteral("Significance Testing - Averages - Two Matched Samples\n"
                          "Mean #1 (x1)\t6.1\n"
                          "Standard deviation #1 (s1)\t1.4\n"
                          "Mean #2 (x2)\t6.5\n"
                          "Standard deviation #2 (s2)\t1.3\n"
                          "Correlation (r)\t0.6\n"
                          "Sample size (n)\t120\n"
                          "z score\t-3.619\n"
                          "Significance level, two tail\t0.000\n"
                          "Confidence level, two tail\t1.000\n"
                          "Significance level, one tail\t0.000\n"
                          "Confidence level, one tail\t1.000\n")
        << QStringLiteral("-3.619") << QStringLiteral("0.000");
    // Three radios are clicked before the fields are typed. The tail choice is copied as a line
    // without a tab, while level and power have captions. With p1 = 50 the limits lie evenly on
    // both sides: 50 + 14.69 = 64.69 and 50 - 14.69 = 35.31.
    QTest::newRow("difference needed") << "TabSheet16" << QStringList{"RbDN90",      "RbOneTailDN",  "RbPower80DN",
                                                                      "EditP1DN=50", "EditN1DN=100", "EditN2DN=100"}
                                       << QStringLiteral(
                                              "Significance Testing - Differences and Intervals - Difference Needed\n"
                                              "Percent #1 (p1)\t50\n"
                                              "Sample size #1 (n1)\t100\n"
                                              "Sample size #2 (n2)\t100\n"
                                              "Confidence level\t90%\n"
                                              "One-tailed\n"
                                              "Power\t80%\n"
                                              "p2 at or above\t64.69\n"
                                              "p2 at or above, points\t14.69\n"
                                              "p2 at or below\t35.31\n"
                                              "p2 at or below, points\t14.69\n")
                                       << QStringLiteral("64.69") << QStringLiteral("0.00");
    // The total contains the subgroup, so the page works out the rest: 300 - 100 = 200 people, at
    // (300 × 40 - 100 × 50) / 200 = 35.00 percent. z compares 50 with 35: 0.15 / sqrt(0.25 / 100 +
    // 0.2275 / 200) = 2.487.
    QTest::newRow("subgroup vs. total") << "TabSheet17"
                                        << QStringList{"EditPSubSG=50", "EditNSubSG=100", "EditPTotSG=40",
                                                       "EditNTotSG=300"}
                                        << QStringLiteral(
                                               "Significance Testing - Differences and Intervals - Subgroup vs. Total\n"
                                               "Percentage\t50\n"
                                               "Percentage, total\t40\n"
                                               "Base (n)\t100\n"
                                               "Base (n), total\t300\n"
                                               "Confidence level\t95%\n"
                                               "Percentage, rest\t35.00\n"
                                               "Base (n), rest\t200\n"
                                               "Subgroup - total\t10.00\n"
                                               "Subgroup - total, margin of error\t7.88\n"
                                               "z score\t2.487\n"
                                               "Significance level\t0.013\n"
                                               "Significance level, one tail\t0.006\n"
                                               "Confidence level\t0.987\n"
                                               "Confidence level, one tail\t0.994\n")
                                        << QStringLiteral("35.00") << QStringLiteral("0.00");
    // Sample size #2 is typed, but once the last step chooses the same sample it is absent from
    // the copied text. The margin then rests on n1 alone: 1.96 × sqrt((0.45 + 0.38 - 0.07²) / 400)
    // = 8.90 points, so the interval starts at 7.00 - 8.90 = -1.90.
    QTest::newRow("margin of a difference, same sample")
        << "TabSheet18" << QStringList{"EditP1MD=45", "EditN1MD=400", "EditP2MD=38", "EditN2MD=300", "RbSameSampleMD"}
        << QStringLiteral("Significance Testing - Differences and Intervals - Margin of Error of a Difference\n"
                          "Percent #1 (p1)\t45\n"
                          "Sample size #1 (n1)\t400\n"
                          "Percent #2 (p2)\t38\n"
                          "Confidence level\t95%\n"
                          "Samples\tSame sample, one question\n"
                          "Difference p1 - p2\t7.00\n"
                          "Margin of error ±\t8.90\n"
                          "Interval from\t-1.90\n"
                          "to\t15.90\n"
                          "z score\t1.541\n"
                          "Significance level\t0.123\n"
                          "Significance level, one tail\t0.062\n"
                          "Confidence level\t0.877\n"
                          "Confidence level, one tail\t0.938\n")
        << QStringLiteral("-1.90") << QStringLiteral("0.00");
    // Small enough to bring up the three remarks of the note: the base is 20, npq is 20 × 0.15 ×
    // 0.85 = 2.55, and the Wilson interval is 36.04 - 5.24 = 30.80 points wide. The note is copied
    // as a last line without a tab. Wald's lower end stays negative, not cut off at 0.
    QTest::newRow("interval of a percentage, its note")
        << "TabSheet19" << QStringList{"EditCountIP=3", "EditNIP=20"}
        << QStringLiteral(
               "Significance Testing - Differences and Intervals - Interval of a Percentage\n"
               "or count (x)\t3\n"
               "Sample size (n)\t20\n"
               "Confidence level\t95%\n"
               "Percentage\t15.00\n"
               "Effective base\t20.0\n"
               "Wilson (1927)\t5.24\n"
               "Wilson (1927), upper %\t36.04\n"
               "Clopper-Pearson (1934)\t3.21\n"
               "Clopper-Pearson (1934), upper %\t37.89\n"
               "Wald (for comparison)\t-0.65\n"
               "Wald (for comparison), upper %\t30.65\n"
               "Effective base under 30. Wald not recommended (npq under 5). Interval wider than 20 points.\n")
        << QStringLiteral("20.0") << QStringLiteral("0.0");
    // The radio sets the z-score to 2.5758, and the percentage keeps its starting value of 50.
    // Contacts needed follow from the sample size, incidence and response rate: 1688 / (0.20 ×
    // 0.10) = 84400.
    QTest::newRow("sample size needed")
        << "TabSheet13"
        << QStringList{"Rb99", "EditConfidenceInterval1=3", "EditPopulation1=20000", "EditIncidence1=20",
                       "EditResponseRate1=10"}
        << QStringLiteral("Sample Size Calculator - Sample Size Needed for a Given Confidence Interval\n"
                          "Confidence interval (d)  +/-\t3\n"
                          "Population (N)\t20000\n"
                          "Percentage (P)\t50\n"
                          "Z-score (z)\t2.5758\n"
                          "Confidence level\t99%\n"
                          "Sample size needed (n)\t1688\n"
                          "Incidence\t20\n"
                          "Response rate\t10\n"
                          "Contacts needed\t84400\n"
                          "For 95 % assurance\t87773\n")
        << QStringLiteral("2.5758") << QStringLiteral("0.0000");
    // Only the sample size is typed; z-score, percentage and level are the page's starting values.
    // The interval is 1.96 × sqrt(0.25 / 800) = 3.46 points.
    QTest::newRow("resulting interval")
        << "TabSheet14" << QStringList{"EditSampleSize2=800"}
        << QStringLiteral("Sample Size Calculator - Confidence Interval Resulting from a Given Sample Size\n"
                          "Z-score (z)\t1.96\n"
                          "Sample size (n)\t800\n"
                          "Percentage (P)\t50\n"
                          "Confidence level\t95%\n"
                          "Confidence interval (d)  +/-\t3.46\n")
        << QStringLiteral("3.46") << QStringLiteral("0.00");
    // The layout differs from the other pages: the table comes first, with the letters in columns
    // of their own so that the percentages stay numbers, then a blank line, the statistics and the
    // legend. The number is taken from a statistic's field, because the field search below looks
    // at line edits, not grid cells.
    QTest::newRow("crosstab, its own table")
        << "TabSheet22" << QStringList{"RbHolmCT", "MemoCT=Men Women\nAgree 45 30\nDisagree 55 70"}
        << QStringLiteral("Significance Testing - Crosstab\n"
                          "\tMen (A)\tA sig.\tWomen (B)\tB sig.\tTotal\n"
                          "Agree\t45.0\tB\t30.0\t\t37.5\n"
                          "Disagree\t55.0\t\t70.0\tA\t62.5\n"
                          "Base\t100\t\t100\t\t200\n"
                          "\n"
                          "Pearson chi-square\t4.800\n"
                          "df\t1\n"
                          "p\t0.0285\n"
                          "Cramér's V\t0.155\n"
                          "Yates' chi-square\t4.181\n"
                          "p (Yates)\t0.0409\n"
                          "Fisher's exact p\t0.0405\n"
                          "Letters: the % is significantly higher than in the column named (two-proportion z test, "
                          "pooled variance, 95 % level, Holm correction per row).\n")
        << QStringLiteral("0.0285") << QStringLiteral("0.0000");
    // The zero is counted apart and the other three weights are used: their sum is 4.5 and their
    // squares add up to 7.25. The effective base is 4.5² / 7.25 = 2.8 and the design effect 3 ×
    // 7.25 / 4.5² = 1.074.
    QTest::newRow("weights") << "TabSheet20" << QStringList{"Memo1=1\n2\n0\n1.5\n"}
                             << QStringLiteral("Statistics and Frequency - Weights\n"
                                               "Weights above zero:\t3\n"
                                               "Zero weights left out:\t1\n"
                                               "Design effect due to weighting:\t1.074\n"
                                               "Effective base:\t2.8\n"
                                               "Weighting efficiency (%):\t93.1\n"
                                               "Smallest weight:\t1\n"
                                               "Largest weight:\t2\n"
                                               "Largest / smallest:\t2.00\n")
                             << QStringLiteral("2.00") << QStringLiteral("0.00");
    // Of the values 5, 4, 1, 3, 5, three lie in 4-5 and one in 1-2, giving 60 and 20 percent and a
    // net of 40 points. The mean is 18 / 5 = 3.600, and the standard deviation divides by n - 1:
    // sqrt(11.2 / 4) = 1.673.
    QTest::newRow("scale") << "TabSheet21" << QStringList{"Memo1=5\n4\n1\n3\n5\n", "EditTopSc=4-5", "EditBottomSc=1-2"}
                           << QStringLiteral("Statistics and Frequency - Scale\n"
                                             "Top box\t4-5\n"
                                             "Bottom box\t1-2\n"
                                             "Confidence level\t95%\n"
                                             "Values (n)\t5\n"
                                             "Top box %\t60.00\n"
                                             "Top box interval (Wilson)\t23.07\n"
                                             "Top box interval (Wilson), upper end\t88.24\n"
                                             "Bottom box %\t20.00\n"
                                             "Net (top - bottom), points\t40.00\n"
                                             "Net, margin of error\t70.12\n"
                                             "Mean\t3.600\n"
                                             "Mean, margin of error\t1.467\n"
                                             "Standard deviation\t1.673\n")
                           << QStringLiteral("3.600") << QStringLiteral("0.000");
}

// The shortcut's copy is checked against the row, then the two menus against the shortcut's copy,
// so the three ways must agree. The marker text goes back on the clipboard before each of them.
void TstCopyResults::copiesShownPageByShortcutAndMenus()
{
    QFETCH(QString, sheet);
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(QString, number);
    QFETCH(QString, format);

    // A new window for each row, so that the starting values the expected texts rely on are not
    // changed by an earlier row's steps.
    auto w = OpenWindow();
    Fill(w.get(), steps);
    // The page in front (the weights have no field of their own), the
    // focus where the filling left it.
    QWidget* page = harness::Find<QWidget>(w.get(), sheet);
    harness::Reveal(page);
    // A widget counts as visible only when its parents are too, so this fails if the page is still
    // behind another tab.
    QVERIFY(page->isVisible());

    EmptyClipboard();
    QWidget* focus = QApplication::focusWidget();
    // The keys go to the control that has the focus, often a field with key handling of its own,
    // so the shortcut has to work from there. The page gets them only when nothing has the focus.
    QTest::keyClick(focus ? focus : page, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const Copied byKey = Clipboard();
    QCOMPARE(byKey.text, text);
    // The heading stands in a table row of its own, as a header cell.
    QVERIFY2(byKey.html.contains(QStringLiteral("<tr><th>%1</th></tr>").arg(text.section('\n', 0, 0))),
             qPrintable(byKey.html));
    // The same digits must appear in both value attributes and as the cell's text. For the first
    // row that is sdval="2.072" with the format 0.000, x:num="2.072" and the text 2.072.
    QVERIFY2(byKey.html.contains(
                 QStringLiteral("sdval=\"%1\" sdnum=\"1033;0;%2\" x:num=\"%1\">%1</td>").arg(number, format)),
             qPrintable(byKey.html));

    // The page's context menu (a right click on a label goes to the page),
    // its entry showing the shortcut.
    EmptyClipboard();
    // Whichever label is found first will do, since the right click is meant for the page behind
    // it.
    auto* label = page->findChild<QLabel*>();
    QVERIFY(label);
    // The whole list is compared, so the page's menu must hold this one entry and nothing else.
    QCOMPARE(CopyByContextMenu(label), QStringList{QStringLiteral("Copy Results\tCtrl+Shift+C")});
    const Copied byMenu = Clipboard();
    QCOMPARE(byMenu.text, byKey.text);
    QCOMPARE(byMenu.html, byKey.html);

    // The menu of the field showing the number, after its editing entries.
    const QList<QLineEdit*> fields = page->findChildren<QLineEdit*>();
    // Compared as text, not as a value: "1.960" does not match a field showing "1.96". If several
    // fields show the number, the first one found is used.
    const auto field = std::find_if(fields.begin(), fields.end(), [&](QLineEdit* e) { return e->text() == number; });
    // Stops the test here when no field shows the number, before the iterator is dereferenced
    // below.
    QVERIFY(field != fields.end());
    EmptyClipboard();
    const QStringList entries = CopyByContextMenu(*field);
    // More than one entry shows that the field kept its editing menu, and the last place shows
    // that the copy entry was added after it.
    QVERIFY2(entries.size() > 1 && entries.last() == QStringLiteral("Copy Results\tCtrl+Shift+C"),
             qPrintable(entries.join(", ")));
    QCOMPARE(Clipboard().text, byKey.text);
    QVERIFY(harness::TakeBoxes().isEmpty());
}

// Creates the QApplication that the widgets and the clipboard need, then runs the test class. The
// moc file is included below because the class with Q_OBJECT is defined in a source file, not a
// header.
QTEST_MAIN(TstCopyResults)
#include "tst_copy_results.moc"
