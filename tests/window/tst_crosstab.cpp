// The crosstab page through the real window: its places, keyboard order and
// look; both worked tables pasted and typed, under each view and
// correction; every key recomputing while the pasted text stays exactly as
// typed; a fault emptying the page; Copy Table; never a message box.
#include "Harness.h"

#include "crosstab/Crosstab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using harness::OpenWindow;

namespace {

using Named = QMap<QString, QString>;

const QString kT1 = QStringLiteral("\tMen\tWomen\nAgree\t45\t30\nDisagree\t55\t70\n");
const QString kT2
    = QStringLiteral("\tNorth\tCentre\tSouth\nSatisfied\t60\t45\t30\nNeutral\t25\t30\t35\nDissatisfied\t15\t25\t35\n");

const QString kLettersLegend
    = QStringLiteral("Letters: the % is significantly higher than in the column named (two-proportion z test, pooled "
                     "variance, 95 % level, %1).");

const QStringList kResults{"EditChiSqCT",  "EditDfCT",      "EditPCT", "EditYatesCT",
                           "EditYatesPCT", "EditFisherPCT", "EditVCT"};
const QStringList kLines{"LblNoteCT", "LblLegendCT", "LblWarnCT"};

QTableWidget* Grid(QWidget* w)
{
    return harness::Find<QTableWidget>(w, "GridCT");
}

QPlainTextEdit* MemoCT(QWidget* w)
{
    return harness::Find<QPlainTextEdit>(w, "MemoCT");
}

// The grid as shown, a line per row (the header first), cells joined by
// tabs.
QStringList GridRows(QTableWidget* grid)
{
    QStringList rows;
    if (grid->columnCount() == 0)
        return rows;
    QStringList header;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* item = grid->horizontalHeaderItem(c);
        header << (item ? item->text() : QString());
    }
    rows << header.join('\t');
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            cells << (item ? item->text() : QString());
        }
        rows << cells.join('\t');
    }
    return rows;
}

// Results and the three lines by name, every one of them.
Named Shown(QWidget* w)
{
    Named shown;
    for (const QString& name : kResults + kLines)
        shown[name] = harness::TextOf(harness::Find<QWidget>(w, name));
    return shown;
}

Named Expected(const Named& given)
{
    Named all;
    for (const QString& name : kResults + kLines)
        all[name] = given.value(name);
    return all;
}

// What the computation gives for the text and the checked radios, as the
// window should show it.
struct Page {
    QStringList grid;
    Named shown;
};

Page Computed(QWidget* w)
{
    const auto checked = [w](std::initializer_list<const char*> names) {
        int i = 0;
        for (const char* name : names) {
            if (harness::Find<QRadioButton>(w, name)->isChecked())
                return i;
            ++i;
        }
        return -1;
    };
    const crosstab::Page p = crosstab::ComputePage(
        MemoCT(w)->toPlainText().toStdString(),
        numeric::kConfidenceLevels[static_cast<std::size_t>(checked({"RbCT80", "RbCT90", "RbCT95", "RbCT99"}))],
        static_cast<crosstab::Correction>(checked({"RbNoneCT", "RbBonferroniCT", "RbHolmCT"})),
        static_cast<crosstab::View>(checked({"RbColPctCT", "RbCountsCT", "RbExpectedCT", "RbResidualsCT"})));
    Page page;
    for (const auto& row : p.grid) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << QString::fromStdString(cell);
        page.grid << cells.join('\t');
    }
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    page.shown = {{"EditChiSqCT", q(p.chiSquare)}, {"EditDfCT", q(p.df)},         {"EditPCT", q(p.p)},
                  {"EditYatesCT", q(p.yates)},     {"EditYatesPCT", q(p.yatesP)}, {"EditFisherPCT", q(p.fisherP)},
                  {"EditVCT", q(p.cramersV)},      {"LblNoteCT", q(p.note)},      {"LblLegendCT", q(p.legend)},
                  {"LblWarnCT", q(p.warning)}};
    return page;
}

}  // namespace

class CrosstabWindowTest : public QObject {
    Q_OBJECT

private slots:
    void controlsPlacedStyledAndInTabOrder()
    {
        auto w = OpenWindow();
        for (const harness::Place& place : harness::DesignedPlaces())
            if (place.parent == QLatin1String("TabSheet22"))
                QVERIFY(harness::CheckPlace(w.get(), place.name));

        for (const QString& name : kResults) {
            auto* edit = harness::Find<QLineEdit>(w.get(), name);
            QVERIFY2(edit->isReadOnly(), qPrintable(name));
            QVERIFY2(edit->alignment() & Qt::AlignLeft, qPrintable(name));
        }
        QCOMPARE(harness::Find<QLineEdit>(w.get(), "EditFisherPCT")->toolTip(),
                 QStringLiteral("Fisher's exact test: 2 x 2 tables of whole counts up to a total of 1000000"));
        QCOMPARE(harness::Find<QLabel>(w.get(), "LblNoteCT")->palette().color(QPalette::WindowText), QColor(160, 0, 0));
        QCOMPARE(harness::Find<QLabel>(w.get(), "LblWarnCT")->palette().color(QPalette::WindowText), QColor(160, 0, 0));
        QVERIFY(harness::Find<QLabel>(w.get(), "LblLegendCT")->wordWrap());

        QPlainTextEdit* memo = MemoCT(w.get());
        QVERIFY(memo->tabChangesFocus());
        QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(memo->tabStopDistance(), 64.0);
        QVERIFY(memo->toPlainText().isEmpty());
        QCOMPARE(memo->accessibleName(), QStringLiteral("Table of counts"));
        QVERIFY(memo->accessibleDescription().startsWith(QStringLiteral("Rows of counts, tab-separated")));

        QTableWidget* grid = Grid(w.get());
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!grid->tabKeyNavigation());
        QCOMPARE(grid->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(grid->verticalHeader()->isHidden());
        QCOMPARE(grid->accessibleName(), QStringLiteral("Crosstab"));
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(grid->columnCount(), 0);
        QVERIFY(!harness::Find<QPushButton>(w.get(), "ButtonCopyCT")->isEnabled());

        // Keyboard order, as Tab moves: the checked radio of each group,
        // the memo (whose Tab is not a character), the grid, the seven
        // results, the button (enabled once there is a table).
        harness::Paste(memo, kT1);
        QStringList order{"RbCT95", "RbNoneCT", "RbColPctCT", "MemoCT", "GridCT"};
        order << kResults << "ButtonCopyCT";
        harness::Reveal(harness::Find<QWidget>(w.get(), order.first()));
        for (const QString& name : order) {
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(memo->toPlainText(), kT1);
    }

    void workedTablesUnderEachChoice_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<Named>("shown");  // every other result and line empty

        const Named t1{{"EditChiSqCT", "4.800"},   {"EditDfCT", "1"},        {"EditPCT", "0.0285"},
                       {"EditVCT", "0.155"},       {"EditYatesCT", "4.181"}, {"EditYatesPCT", "0.0409"},
                       {"EditFisherPCT", "0.0405"}};
        const Named t2{{"EditChiSqCT", "19.667"}, {"EditDfCT", "4"}, {"EditPCT", "0.0006"}, {"EditVCT", "0.181"}};
        const auto with = [](Named named, const QString& legend) {
            named["LblLegendCT"] = legend;
            return named;
        };
        QTest::newRow("T1 column %") << kT1 << QStringList{}
                                     << QStringList{"\tMen (A)\tWomen (B)\tTotal", "Agree\t45.0 B\t30.0\t37.5",
                                                    "Disagree\t55.0\t70.0 A\t62.5", "Base\t100\t100\t200"}
                                     << with(t1, kLettersLegend.arg("no correction"));
        QTest::newRow("T1 residuals")
            << kT1 << QStringList{"RbResidualsCT"}
            << QStringList{"\tMen (A)\tWomen (B)\tTotal", "Agree\t2.19 +\t-2.19 -\t", "Disagree\t-2.19 -\t2.19 +\t",
                           "Base\t100\t100\t200"}
            << with(t1, "+ / -: adjusted residual above 1.960 / below -1.960 (95 % level): more / fewer than "
                        "expected.");
        QTest::newRow("T2 column %") << kT2 << QStringList{}
                                     << QStringList{"\tNorth (A)\tCentre (B)\tSouth (C)\tTotal",
                                                    "Satisfied\t60.0 BC\t45.0 C\t30.0\t45.0",
                                                    "Neutral\t25.0\t30.0\t35.0\t30.0",
                                                    "Dissatisfied\t15.0\t25.0\t35.0 A\t25.0",
                                                    "Base\t100\t100\t100\t300"}
                                     << with(t2, kLettersLegend.arg("no correction"));
        const QStringList corrected{"\tNorth (A)\tCentre (B)\tSouth (C)\tTotal", "Satisfied\t60.0 C\t45.0\t30.0\t45.0",
                                    "Neutral\t25.0\t30.0\t35.0\t30.0", "Dissatisfied\t15.0\t25.0\t35.0 A\t25.0",
                                    "Base\t100\t100\t100\t300"};
        QTest::newRow("T2 Bonferroni") << kT2 << QStringList{"RbBonferroniCT"} << corrected
                                       << with(t2, kLettersLegend.arg("Bonferroni correction per row"));
        QTest::newRow("T2 Holm") << kT2 << QStringList{"RbHolmCT"} << corrected
                                 << with(t2, kLettersLegend.arg("Holm correction per row"));
        QTest::newRow("T2 counts") << kT2 << QStringList{"RbCountsCT"}
                                   << QStringList{"\tNorth (A)\tCentre (B)\tSouth (C)\tTotal",
                                                  "Satisfied\t60\t45\t30\t135", "Neutral\t25\t30\t35\t90",
                                                  "Dissatisfied\t15\t25\t35\t75", "Base\t100\t100\t100\t300"}
                                   << t2;
        QTest::newRow("T2 expected, 99 %")
            << kT2 << QStringList{"RbCT99", "RbExpectedCT"}
            << QStringList{"\tNorth (A)\tCentre (B)\tSouth (C)\tTotal", "Satisfied\t45.00\t45.00\t45.00\t135",
                           "Neutral\t30.00\t30.00\t30.00\t90", "Dissatisfied\t25.00\t25.00\t25.00\t75",
                           "Base\t100\t100\t100\t300"}
            << with(t2, "Expected count = row total × column total / N: the count if rows and columns were "
                        "independent.");
    }

    // Pasted, then the radios clicked: each click recomputes the page.
    void workedTablesUnderEachChoice()
    {
        QFETCH(QString, pasted);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, grid);
        QFETCH(Named, shown);

        auto w = OpenWindow();
        harness::Paste(MemoCT(w.get()), pasted);
        for (const QString& radio : clicks)
            harness::Click(harness::Find<QRadioButton>(w.get(), radio));
        QCOMPARE(GridRows(Grid(w.get())), grid);
        QCOMPARE(Shown(w.get()), Expected(shown));
        QCOMPARE(MemoCT(w.get())->toPlainText(), pasted);
        QVERIFY(harness::Find<QPushButton>(w.get(), "ButtonCopyCT")->isEnabled());
        QVERIFY(harness::TakeBoxes().isEmpty());

        // Row headings read from the left, figures from the right, and no
        // column narrower than 60 pixels.
        QTableWidget* table = Grid(w.get());
        for (int c = 0; c < table->columnCount(); ++c) {
            const Qt::Alignment side = c == 0 ? Qt::AlignLeft : Qt::AlignRight;
            QVERIFY(table->item(0, c)->textAlignment() & side);
            QVERIFY(table->horizontalHeaderItem(c)->textAlignment() & side);
            QVERIFY(table->columnWidth(c) >= 60);
        }
    }

    // A table typed by hand, blank-separated, key by key: after every key
    // the page is what the text so far gives, and the text is as typed.
    void everyKeyRecomputesAndTheTextStaysAsTyped()
    {
        auto w = OpenWindow();
        QPlainTextEdit* memo = MemoCT(w.get());
        const QString typed = QStringLiteral("Men Women\nAgree 45 30\nDisagree 55 70");
        harness::Reveal(memo);
        for (qsizetype i = 0; i < typed.size(); ++i) {
            harness::Type(memo, typed.mid(i, 1));
            QCOMPARE(memo->toPlainText(), typed.left(i + 1));
            const Page computed = Computed(w.get());
            QCOMPARE(GridRows(Grid(w.get())), computed.grid);
            QCOMPARE(Shown(w.get()), computed.shown);
        }
        // The same grid as the tab-separated paste.
        QCOMPARE(GridRows(Grid(w.get())), (QStringList{"\tMen (A)\tWomen (B)\tTotal", "Agree\t45.0 B\t30.0\t37.5",
                                                       "Disagree\t55.0\t70.0 A\t62.5", "Base\t100\t100\t200"}));
        // A radio recomputes too; Backspace back to nothing empties the page.
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbCountsCT"));
        QCOMPARE(GridRows(Grid(w.get())), Computed(w.get()).grid);
        for (qsizetype i = 0; i < typed.size(); ++i)
            QTest::keyClick(memo, Qt::Key_Backspace);
        QCOMPARE(memo->toPlainText(), QString());
        QCOMPARE(Grid(w.get())->columnCount(), 0);
        QCOMPARE(Shown(w.get()), Expected({}));
        QVERIFY(!harness::Find<QPushButton>(w.get(), "ButtonCopyCT")->isEnabled());
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // A fault leaves only its note: no grid, no results, no button. (The
    // second paste goes after the first.)
    void aFaultEmptiesThePage()
    {
        auto w = OpenWindow();
        harness::Paste(MemoCT(w.get()), kT1);
        harness::Paste(MemoCT(w.get()), QStringLiteral("\tMen\nAgree\t45\t30\n"));
        QCOMPARE(Grid(w.get())->rowCount(), 0);
        QCOMPARE(Grid(w.get())->columnCount(), 0);
        QCOMPARE(Shown(w.get()), Expected({{"LblNoteCT", "Row 4 has 2 cells; row 1 has 3."}}));
        QVERIFY(!harness::Find<QPushButton>(w.get(), "ButtonCopyCT")->isEnabled());
        QCOMPARE(MemoCT(w.get())->toPlainText(), kT1 + QStringLiteral("\tMen\nAgree\t45\t30\n"));
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void copyTableAsTextAndHtml()
    {
        auto w = OpenWindow();
        harness::Paste(MemoCT(w.get()), kT1);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        harness::Click(harness::Find<QPushButton>(w.get(), "ButtonCopyCT"));
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), QStringLiteral("\tMen (A)\tA sig.\tWomen (B)\tB sig.\tTotal\n"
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
                                              "Fisher's exact p\t0.0405\n")
                                   + kLettersLegend.arg("no correction") + '\n');
        const QString html = data->html();
        QVERIFY2(html.contains(QStringLiteral("<th>Men (A)</th>")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("sdval=\"37.5\" sdnum=\"1033;0;0.0\"")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("sdval=\"0.0285\" sdnum=\"1033;0;0.0000\"")), qPrintable(html));
        QVERIFY(harness::TakeBoxes().isEmpty());
    }
};

QTEST_MAIN(CrosstabWindowTest)
#include "tst_crosstab.moc"
