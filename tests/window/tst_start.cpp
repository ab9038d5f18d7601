// The window as it opens: the tab chosen by the first argument, the tree of
// containers with their captions, places and sizes, and the start state.
#include "Harness.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

using harness::OpenWindow;

// Opens the main window anew for each case and compares what it finds with fixed expectations: the
// start tab, the frame, the nested tab controls, the placed containers and the message boxes.
// Slots ending in _data fill a table, and Qt Test runs the slot of the same base name once for
// each row, fetching the columns by name. Widgets are looked up by object name, so those names are
// part of what is tested. Slots share no window, so their order does not matter.
class StartTest : public QObject {
    Q_OBJECT

private slots:
    // The argument is matched as exact text, not as a number. "2" and "3" pick their tab, and the
    // other arguments listed here leave the statistics tab in front.
    void opensOnTabChosenByFirstArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("tab");
        const QString stats = QStringLiteral("TabSheetStatisticsAndFrequency");
        QTest::newRow("none") << QStringList{} << stats;
        QTest::newRow("2") << QStringList{"2"} << QStringLiteral("TabSheetSigTesting");
        QTest::newRow("3") << QStringList{"3"} << QStringLiteral("TabSheetSampleSizeCalculator");
        QTest::newRow("3 then more") << QStringList{"3", "1"} << QStringLiteral("TabSheetSampleSizeCalculator");
        // Near misses: "02", "3.0" and " 3" would all pass a lenient number parser, yet must not
        // open a tab. "4" is refused too, although the main control has a fourth page. The
        // brackets in the row name keep the empty and padded arguments legible in the test log.
        for (const char* other : {"1", "4", "02", "3.0", "+3", "three", " 3", "3 ", "", "\"3\""})
            QTest::newRow(qPrintable(QStringLiteral("[%1]").arg(other))) << QStringList{other} << stats;
        // A later "3" must not be searched for once the first argument has failed to match.
        QTest::newRow("only the first counts") << QStringList{"1", "3"} << stats;
    }
    void opensOnTabChosenByFirstArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, tab);
        auto w = OpenWindow(arguments);
        auto* main = harness::Find<QTabWidget>(w.get(), "MainPageControl");
        QCOMPARE(main->currentWidget()->objectName(), tab);
    }

    void frameIsAsDesigned()
    {
        auto w = OpenWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Pelmora Quick Tools"));
        QCOMPARE(w->size(), QSize(879, 687));
        // Equal limits leave no room for resizing, so together with the size check above they pin
        // the window at 879 by 687.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(!(w->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->font().family(), QStringLiteral("Verdana"));
        // pixelSize() gives -1 for a font set in points, so this also requires the size to be set
        // in pixels.
        QCOMPARE(w->font().pixelSize(), 13);
        QCOMPARE(w->palette().color(QPalette::Window), QColor(236, 236, 236));
        // Qt hands a parent's font down to its children, so the nested tab controls need their own
        // 13 pixels to avoid taking over these 16.
        QCOMPARE(harness::Find<QTabWidget>(w.get(), "MainPageControl")->font().pixelSize(), 16);
    }

    // Captions are compared with their padding blanks, and pages by position, not by the number in
    // their name: TabSheet4 stands before TabSheet3 in PageControl2.
    void tabControlsHoldTheirPagesInOrderAndOpenOnTheFirst_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("main") << "MainPageControl"
                              << QStringList{"TabSheetStatisticsAndFrequency", "TabSheetSigTesting",
                                             "TabSheetSampleSizeCalculator", "TabSheetCalculator"}
                              << QStringList{"  Statistics and Frequency  ", "  Significance Testing  ",
                                             "  Sample Size Calculator  ", "  Calculator  "};
        QTest::newRow("significance") << "PageControl1"
                                      << QStringList{"TabSheet1", "TabSheet2", "TabSheet15", "TabSheet22"}
                                      << QStringList{" Percentages ", " Averages ", " Differences and Intervals ",
                                                     " Crosstab "};
        QTest::newRow("percentages") << "PageControl2"
                                     << QStringList{"TabSheet4", "TabSheet3", "TabSheet5", "TabSheet6"}
                                     << QStringList{" Two Independent Samples ", " Two Categories in One Sample ",
                                                    " Proportion vs. Theoretical ", " Two Matched Samples "};
        QTest::newRow("averages") << "PageControl3" << QStringList{"TabSheet7", "TabSheet8", "TabSheet9"}
                                  << QStringList{" Two Independent Samples ", " Average vs. Theoretical ",
                                                 " Two Matched Samples "};
        QTest::newRow("differences") << "PageControl7"
                                     << QStringList{"TabSheet16", "TabSheet17", "TabSheet18", "TabSheet19"}
                                     << QStringList{" Difference Needed ", " Subgroup vs. Total ",
                                                    " Margin of Error of a Difference ", " Interval of a Percentage "};
        QTest::newRow("statistics") << "PageControl5"
                                    << QStringList{"TabSheet11", "TabSheet12", "TabSheet20", "TabSheet21", "TabSheet23"}
                                    << QStringList{" Statistics ", " Frequency ", " Weights ", " Scale ", " Chart "};
        QTest::newRow("sample size") << "PageControl6" << QStringList{"TabSheet13", "TabSheet14"}
                                     << QStringList{" Sample Size Needed for a Given Confidence Interval ",
                                                    " Confidence Interval Resulting from a Given Sample Size "};
    }
    void tabControlsHoldTheirPagesInOrderAndOpenOnTheFirst()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, captions);
        // The start argument may move only the main control, so the nested ones are checked under
        // each start tab.
        for (const QStringList& arguments : {QStringList{}, QStringList{"2"}, QStringList{"3"}}) {
            auto w = OpenWindow(arguments);
            auto* tabs = harness::Find<QTabWidget>(w.get(), control);
            QVERIFY(tabs);
            // The check macros leave just the function they stand in, so a failure inside the
            // helper has to be passed on by returning here.
            if (!harness::CheckPlace(w.get(), control))
                return;
            // The count comes first because widget(i) gives null past the last page, and the loop
            // would then read a name through it.
            QCOMPARE(tabs->count(), pages.size());
            for (int i = 0; i < pages.size(); ++i) {
                QCOMPARE(tabs->widget(i)->objectName(), pages[i]);
                QCOMPARE(tabs->tabText(i), captions[i]);
            }
            // The main control is left out because its current page depends on the argument and
            // its font is larger.
            if (control != QLatin1String("MainPageControl")) {
                QCOMPARE(tabs->currentIndex(), 0);
                QCOMPARE(tabs->font().pixelSize(), 13);
            }
        }
    }

    void containersArePlaced_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"ImgSplash", "GroupBox1", "Panel1", "GroupBox2"})
            QTest::newRow(name) << QString(name);
    }
    void containersArePlaced()
    {
        QFETCH(QString, name);
        auto w = OpenWindow();
        if (!harness::CheckPlace(w.get(), name))
            return;
        // The cast gives null for a container that is not a group box, which skips the font check
        // for it.
        if (auto* box = qobject_cast<QGroupBox*>(harness::Find<QWidget>(w.get(), name)))
            QCOMPARE(box->font().pixelSize(), 13);
    }

    void startsWithNoMessage()
    {
        auto w = OpenWindow();
        QVERIFY(harness::TakeBoxes().isEmpty());
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(StartTest)
#include "tst_start.moc"
