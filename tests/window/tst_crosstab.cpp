// The crosstab page through the real window: its places, keyboard order and
// look; both worked tables pasted and typed, under each view and
// correction; every key recomputing while the pasted text stays exactly as
// typed; a fault emptying the page; Copy Table; never a message box. What
// only the window shows: a spreadsheet's HTML copy pasted as its values,
// the table's own window, no text cut with "...", the shading, and the
// memo's tab stops keeping pasted columns under their headings.
#include "Harness.h"

#include "app/Page.h"
#include "app/Theme.h"
#include "crosstab/Crosstab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTextBlock>

using harness::OpenWindow;

namespace {

using Named = QMap<QString, QString>;

const QString kT1 = QStringLiteral("\tMen\tWomen\nAgree\t45\t30\nDisagree\t55\t70\n");
const QString kT2
    = QStringLiteral("\tNorth\tCentre\tSouth\nSatisfied\t60\t45\t30\nNeutral\t25\t30\t35\nDissatisfied\t15\t25\t35\n");

// UCB admissions by gender as a sheet copies them, with its totals: the
// plain text as a German sheet shows the numbers, the values its HTML
// carries, and what the page shows for them.
const QString kUcbGerman = QStringLiteral("\tMale\tFemale\tTotal\nAdmitted\t1.198\t557\t1.755\n"
                                          "Rejected\t1.493\t1.278\t2.771\nTotal\t2.691\t1.835\t4.526\n");
const QString kUcbValues = QStringLiteral("\tMale\tFemale\tTotal\nAdmitted\t1198\t557\t1755\n"
                                          "Rejected\t1493\t1278\t2771\nTotal\t2691\t1835\t4526\n");
const QStringList kUcbGrid{"\tMale (A)\tFemale (B)\tTotal", "Admitted\t44.5 B\t30.4\t38.8",
                           "Rejected\t55.5\t69.6 A\t61.2", "Base\t2691\t1835\t4526"};
const QString kUcbNote = QStringLiteral("Left out: total row \"Total\", total column \"Total\".");

// Hair by eye colour with the margins R adds: a 4 x 4 table and its totals.
const QString kHairEye = QStringLiteral("\tBrown eyes\tBlue eyes\tHazel eyes\tGreen eyes\tSum\n"
                                        "Black hair\t68\t20\t15\t5\t108\n"
                                        "Brown hair\t119\t84\t54\t29\t286\n"
                                        "Red hair\t26\t17\t14\t14\t71\n"
                                        "Blond hair\t7\t94\t10\t16\t127\n"
                                        "Sum\t220\t215\t93\t64\t592\n");

// One column far above 19 others: its cell carries 19 letters.
QString TwentyColumns()
{
    QString text;
    for (char c = 'A'; c <= 'T'; ++c)
        text += QStringLiteral("\tGroup %1").arg(QChar(c));
    text += QStringLiteral("\nYes\t117");
    for (int j = 1; j < 20; ++j)
        text += QStringLiteral("\t10");
    text += QStringLiteral("\nNo\t883");
    for (int j = 1; j < 20; ++j)
        text += QStringLiteral("\t990");
    return text + '\n';
}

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

QTableWidget* WindowGrid(QWidget* w)
{
    return harness::Find<QTableWidget>(w, "GridTableCT");
}

// Where the text of a cell can go in its column: the column less the grid
// line and the delegate's margins on both sides.
int TextRoom(const QTableWidget* grid, int column)
{
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    return grid->columnWidth(column) - (grid->showGrid() ? 1 : 0) - 2 * margin;
}

// Every cell's text whole in its column, as the delegate would draw it, and
// every heading in its section; the first that is cut, or empty.
QString FirstCutText(QTableWidget* grid)
{
    const QFontMetrics metrics(grid->font());
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    option.fontMetrics = metrics;
    option.widget = grid;
    for (int c = 0; c < grid->columnCount(); ++c) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QString text = grid->item(r, c)->text();
            if (metrics.elidedText(text, Qt::ElideRight, TextRoom(grid, c)) != text)
                return text;
            // The width rule: the delegate's own size and 4 pixels to spare.
            if (grid->itemDelegate()->sizeHint(option, grid->model()->index(r, c)).width() + 4 > grid->columnWidth(c))
                return text;
        }
        if (grid->horizontalHeader()->sectionSizeHint(c) + 4 > grid->columnWidth(c))
            return grid->horizontalHeaderItem(c)->text();
    }
    return {};
}

// The colour a cell is painted on, beside its text (which is right-aligned).
QColor Background(QTableWidget* grid, int row, int column)
{
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>((cell.left() + 3) * ratio), static_cast<int>(cell.center().y() * ratio));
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
    QString caption;  // the chi-square's label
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
    const crosstab::LowerCase lower[]
        = {crosstab::LowerCase::k80, crosstab::LowerCase::k90, crosstab::LowerCase::k95, crosstab::LowerCase::None};
    const std::string deff = harness::Field(w, "EditDeffCT").toStdString();
    const std::string minimum = harness::Field(w, "EditMinBaseCT").toStdString();
    const crosstab::Page p = crosstab::ComputePage(
        MemoCT(w)->toPlainText().toStdString(),
        numeric::kConfidenceLevels[static_cast<std::size_t>(checked({"RbCT80", "RbCT90", "RbCT95", "RbCT99"}))],
        static_cast<crosstab::Correction>(checked({"RbNoneCT", "RbBonferroniCT", "RbHolmCT"})),
        static_cast<crosstab::View>(checked({"RbColPctCT", "RbCountsCT", "RbExpectedCT", "RbResidualsCT"})),
        {deff, minimum,
         lower[static_cast<std::size_t>(checked({"RbLower80CT", "RbLower90CT", "RbLower95CT", "RbLowerNoneCT"}))]});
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
    page.caption = q(p.chiSquareCaption);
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
        QCOMPARE(grid->textElideMode(), Qt::ElideNone);
        QCOMPARE(grid->horizontalHeader()->textElideMode(), Qt::ElideNone);
        auto* open = harness::Find<QPushButton>(w.get(), "ButtonOpenCT");
        QVERIFY(open->isEnabled());
        QCOMPARE(open->accessibleDescription(),
                 QStringLiteral("Shows the table in a window of its own that can be enlarged"));
        QVERIFY(harness::Find<QLabel>(w.get(), "LblNoteCT")->wordWrap());

        QCOMPARE(harness::Find<QRadioButton>(w.get(), "RbLower80CT")->accessibleName(),
                 QStringLiteral("Lower case at 80%"));
        QCOMPARE(harness::Find<QRadioButton>(w.get(), "RbLowerNoneCT")->accessibleName(),
                 QStringLiteral("No lower case"));
        QVERIFY(harness::Find<QRadioButton>(w.get(), "RbLowerNoneCT")->isChecked());

        // Keyboard order, as Tab moves: one radio of each group (Qt's rule:
        // the first of a group no radio of which has had the focus, then
        // the one last focused), the two fields, the memo (whose Tab is not
        // a character), the grid, the seven results, the button (enabled
        // once there is a table).
        harness::Paste(memo, kT1);
        QStringList order{"RbCT95",     "RbNoneCT",      "RbLower80CT",  "EditDeffCT", "EditMinBaseCT",
                          "RbColPctCT", "ButtonChartCT", "ButtonOpenCT", "MemoCT",     "GridCT"};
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

    // The survey conventions through the window: the design effect and the
    // minimum base typed key by key, the lower-case level and a correction
    // clicked; after every key and click the page is what the computation
    // gives for all the controls (the chi-square's label too), and each
    // worked table shows its figure.
    void surveyConventionsRecomputeThePage_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<Named>("typed");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<Named>("figures");
        QTest::addColumn<QString>("caption");
        QTest::newRow("T1, design effect 2")
            << kT1 << Named{{"EditDeffCT", "2"}} << QStringList{}
            << Named{{"EditChiSqCT", "2.400"}, {"EditPCT", "0.1213"}, {"EditYatesCT", ""}} << "Rao-Scott chi-square";
        QTest::newRow("T2, an effective base row")
            << kT2 + "Effective base\t62.5\t80\t50\n"
            << Named{} << QStringList{} << Named{{"EditChiSqCT", "10.994"}, {"EditPCT", "0.0266"}}
            << "Rao-Scott chi-square";
        QTest::newRow("T2, Bonferroni, lower case 90 %")
            << kT2 << Named{} << QStringList{"RbBonferroniCT", "RbLower90CT"} << Named{{"EditChiSqCT", "19.667"}}
            << "Pearson chi-square";
        QTest::newRow("minimum base 30") << "\tUnder 25\t25-44\t45+\nYes\t15\t80\t40\nNo\t10\t120\t160\n"
                                         << Named{{"EditMinBaseCT", "30"}} << QStringList{}
                                         << Named{{"EditChiSqCT", "28.225"}} << "Pearson chi-square";
        QTest::newRow("a design effect that is no number")
            << kT1 << Named{{"EditDeffCT", "0"}} << QStringList{}
            << Named{{"EditChiSqCT", ""}, {"LblNoteCT", "Design effect: \"0\" is not a number above 0."}}
            << "Pearson chi-square";
    }
    void surveyConventionsRecomputeThePage()
    {
        QFETCH(QString, pasted);
        QFETCH(Named, typed);
        QFETCH(QStringList, clicks);
        QFETCH(Named, figures);
        QFETCH(QString, caption);

        auto w = OpenWindow();
        harness::Paste(MemoCT(w.get()), pasted);
        const Page before = Computed(w.get());
        const auto check = [&w] {
            const Page computed = Computed(w.get());
            QCOMPARE(GridRows(Grid(w.get())), computed.grid);
            QCOMPARE(Shown(w.get()), computed.shown);
            QCOMPARE(harness::TextOf(harness::Find<QLabel>(w.get(), "LblChiSqCT")), computed.caption);
        };
        for (auto field = typed.cbegin(); field != typed.cend(); ++field) {
            auto* edit = harness::Find<QLineEdit>(w.get(), field.key());
            QVERIFY(edit->isVisible() && !edit->isReadOnly());
            harness::Reveal(edit);
            for (const QChar c : field.value()) {
                harness::Type(edit, QString(c));
                check();
            }
        }
        for (const QString& radio : clicks) {
            harness::Click(harness::Find<QRadioButton>(w.get(), radio));
            check();
        }
        // The controls changed what the page shows, to the worked figures.
        const Page after = Computed(w.get());
        if (!typed.isEmpty() || !clicks.isEmpty())
            QVERIFY(after.grid != before.grid || after.shown != before.shown);
        for (auto figure = figures.cbegin(); figure != figures.cend(); ++figure)
            QCOMPARE(Shown(w.get()).value(figure.key()), figure.value());
        QCOMPARE(harness::TextOf(harness::Find<QLabel>(w.get(), "LblChiSqCT")), caption);
        QCOMPARE(MemoCT(w.get())->toPlainText(), pasted);
        QVERIFY(harness::TakeBoxes().isEmpty());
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

    // A spreadsheet's copy offers HTML beside the plain text: the memo gets
    // the cells' values, tab-separated, one line each, and the page reads
    // them; without values in the HTML the plain text is pasted. Either is
    // one step to undo.
    void htmlPasteGivesTheCellsValues_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QString>("note");

        // As Calc copies a German sheet: its HTML carries each value.
        QTest::newRow("Calc, German thousands")
            << kUcbGerman
            << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html><head><meta "
                              "http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/></head><body>\n"
                              "<table cellspacing=\"0\" border=\"0\">\n<colgroup width=\"85\"></colgroup>\n"
                              "<tr>\n<td height=\"17\" align=\"left\"><br></td>\n<td align=\"left\">Male</td>\n"
                              "<td align=\"left\">Female</td>\n<td align=\"left\">Total</td>\n</tr>\n"
                              "<tr>\n<td height=\"17\" align=\"left\">Admitted</td>\n"
                              "<td align=\"right\" sdval=\"1198\" sdnum=\"1031;1031;#.##0\">1.198</td>\n"
                              "<td align=\"right\" sdval=\"557\" sdnum=\"1031;1031;#.##0\">557</td>\n"
                              "<td align=\"right\" sdval=\"1755\" sdnum=\"1031;1031;#.##0\">1.755</td>\n</tr>\n"
                              "<tr>\n<td height=\"17\" align=\"left\">Rejected</td>\n"
                              "<td align=\"right\" sdval=\"1493\" sdnum=\"1031;1031;#.##0\">1.493</td>\n"
                              "<td align=\"right\" sdval=\"1278\" sdnum=\"1031;1031;#.##0\">1.278</td>\n"
                              "<td align=\"right\" sdval=\"2771\" sdnum=\"1031;1031;#.##0\">2.771</td>\n</tr>\n"
                              "<tr>\n<td height=\"17\" align=\"left\">Total</td>\n"
                              "<td align=\"right\" sdval=\"2691\" sdnum=\"1031;1031;#.##0\">2.691</td>\n"
                              "<td align=\"right\" sdval=\"1835\" sdnum=\"1031;1031;#.##0\">1.835</td>\n"
                              "<td align=\"right\" sdval=\"4526\" sdnum=\"1031;1031;#.##0\">4.526</td>\n</tr>\n"
                              "</table>\n</body></html>")
            << kUcbValues << kUcbGrid << kUcbNote;
        QTest::newRow("Excel, English thousands")
            << QString(kUcbValues).replace("1198", "1,198").replace("1755", "1,755")
            << QStringLiteral("<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><body><!--StartFragment-->"
                              "<table border=0 cellpadding=0 cellspacing=0 width=256>"
                              "<tr height=20><td height=20 width=64></td><td width=64>Male</td>"
                              "<td width=64>Female</td><td width=64>Total</td></tr>"
                              "<tr height=20><td height=20>Admitted</td><td class=xl65 align=right x:num=\"1198\">"
                              "1,198</td><td align=right x:num>557</td><td class=xl65 align=right x:num=\"1755\">"
                              "1,755</td></tr><tr height=20><td height=20>Rejected</td>"
                              "<td class=xl65 align=right x:num=\"1493\">1,493</td><td class=xl65 align=right "
                              "x:num=\"1278\">1,278</td><td class=xl65 align=right x:num=\"2771\">2,771</td></tr>"
                              "<tr height=20><td height=20>Total</td><td class=xl65 align=right x:num=\"2691\">"
                              "2,691</td><td class=xl65 align=right x:num=\"1835\">1,835</td><td class=xl65 "
                              "align=right x:num=\"4526\">4,526</td></tr><!--EndFragment--></table></body></html>")
            << kUcbValues << kUcbGrid << kUcbNote;
        const auto sheetsCell = [](int value) {
            return QStringLiteral(
                       "<td style=\"text-align:right;\" data-sheets-value=\"{&quot;1&quot;:3,&quot;3&quot;:%1}"
                       "\" data-sheets-numberformat=\"{&quot;1&quot;:2,&quot;2&quot;:&quot;#,##0&quot;,"
                       "&quot;3&quot;:1}\">%2</td>")
                .arg(value)
                .arg(QLocale(QLocale::English).toString(value));
        };
        const auto sheetsText = [](const QString& text) {
            return QStringLiteral("<td data-sheets-value=\"{&quot;1&quot;:2,&quot;2&quot;:&quot;%1&quot;}\">%1</td>")
                .arg(text);
        };
        QString sheets = QStringLiteral("<meta charset=\"utf-8\"><google-sheets-html-origin><table xmlns=\"http://"
                                        "www.w3.org/1999/xhtml\" cellspacing=\"0\" cellpadding=\"0\" dir=\"ltr\" "
                                        "border=\"1\"><colgroup><col width=\"100\"/></colgroup><tbody><tr><td></td>");
        sheets += sheetsText("Male") + sheetsText("Female") + sheetsText("Total") + "</tr>";
        const int counts[3][3] = {{1198, 557, 1755}, {1493, 1278, 2771}, {2691, 1835, 4526}};
        const char* labels[3] = {"Admitted", "Rejected", "Total"};
        for (int i = 0; i < 3; ++i) {
            sheets += "<tr>" + sheetsText(labels[i]);
            for (int j = 0; j < 3; ++j)
                sheets += sheetsCell(counts[i][j]);
            sheets += "</tr>";
        }
        sheets += "</tbody></table></google-sheets-html-origin>";
        QTest::newRow("Google Sheets") << QString(kUcbValues).replace("1198", "1,198") << sheets << kUcbValues
                                       << kUcbGrid << kUcbNote;
        // Calc's percentage cells keep their shown text, so the page says
        // they are percentages rather than reading 0.63 as a count.
        QTest::newRow("Calc, percentages")
            << QStringLiteral("\tA\tB\nx\t63%\t40%\ny\t37%\t60%\n")
            << QStringLiteral("<table><tr><td></td><td>A</td><td>B</td></tr><tr><td>x</td>"
                              "<td sdval=\"0.62962962962963\" sdnum=\"1033;0;0%\">63%</td>"
                              "<td sdval=\"0.4\" sdnum=\"1033;0;0%\">40%</td></tr><tr><td>y</td>"
                              "<td sdval=\"0.37037037037037\" sdnum=\"1033;0;0%\">37%</td>"
                              "<td sdval=\"0.6\" sdnum=\"1033;0;0%\">60%</td></tr></table>")
            << QStringLiteral("\tA\tB\nx\t63%\t40%\ny\t37%\t60%\n") << QStringList{}
            << QStringLiteral("Row 2, column 2: \"63%\" is a percentage; paste counts.");
        QTest::newRow("HTML without values: the plain text")
            << kT1 << QStringLiteral("<table><tr><td>only text</td></tr></table>") << kT1
            << QStringList{"\tMen (A)\tWomen (B)\tTotal", "Agree\t45.0 B\t30.0\t37.5", "Disagree\t55.0\t70.0 A\t62.5",
                           "Base\t100\t100\t200"}
            << QString();
    }

    void htmlPasteGivesTheCellsValues()
    {
        QFETCH(QString, plain);
        QFETCH(QString, html);
        QFETCH(QString, memo);
        QFETCH(QStringList, grid);
        QFETCH(QString, note);

        auto w = OpenWindow();
        harness::PasteWithHtml(MemoCT(w.get()), plain, html);
        QCOMPARE(MemoCT(w.get())->toPlainText(), memo);
        QCOMPARE(GridRows(Grid(w.get())), grid);
        QCOMPARE(harness::TextOf(harness::Find<QWidget>(w.get(), "LblNoteCT")), note);
        // Two lines may cut a long note: its tool tip holds it whole.
        QCOMPARE(harness::Find<QLabel>(w.get(), "LblNoteCT")->toolTip(), note);
        if (!grid.isEmpty())
            QCOMPARE(Shown(w.get()), Computed(w.get()).shown);
        QTest::keySequence(MemoCT(w.get()), QKeySequence::Undo);
        QCOMPARE(MemoCT(w.get())->toPlainText(), QString());
        QCOMPARE(Grid(w.get())->columnCount(), 0);
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // The table's own window: opened by the button and by a double click on
    // the grid (a cell or beside them), at the size that shows the whole
    // table; it follows every recompute, Escape and its close button hide
    // it, and it closes with the main window.
    void tableWindowOpensFollowsAndCloses()
    {
        auto w = OpenWindow();
        auto* window = harness::Find<QWidget>(w.get(), "WindowTableCT");
        QTableWidget* table = WindowGrid(w.get());
        auto* notes = harness::Find<QLabel>(w.get(), "LblTableNotesCT");
        QVERIFY(window->isWindow());
        QVERIFY(window->isHidden());
        QCOMPARE(window->windowTitle(), QStringLiteral("Crosstab"));
        QCOMPARE(window->accessibleName(), QStringLiteral("Crosstab table window"));
        QCOMPARE(table->accessibleName(), QStringLiteral("Crosstab, own window"));
        QCOMPARE(window->parentWidget(), w.get());
        QVERIFY(!window->isModal());
        QCOMPARE(window->minimumSize(), QSize(320, 200));
        QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(table->textElideMode(), Qt::ElideNone);
        QVERIFY(table->verticalHeader()->isHidden());
        QVERIFY(notes->wordWrap());

        // A 4 x 4 table with its totals, opened by a double click below the
        // rows: the whole table shows, no scroll bar.
        QTableWidget* grid = Grid(w.get());
        harness::Paste(MemoCT(w.get()), kHairEye);
        QCOMPARE(grid->rowCount(), 5);
        const QPoint belowRows(5, grid->viewport()->height() - 4);
        QVERIFY(grid->rowAt(belowRows.y()) < 0);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, belowRows);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(GridRows(table), GridRows(grid));
        QCOMPARE(notes->text(), harness::TextOf(harness::Find<QWidget>(w.get(), "LblNoteCT")) + '\n'
                                    + harness::TextOf(harness::Find<QWidget>(w.get(), "LblLegendCT")));
        QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(table->verticalScrollBar()->maximum(), 0);
        QVERIFY(notes->height() >= notes->heightForWidth(notes->width()));
        QCOMPARE(FirstCutText(table), QString());

        // It follows the page: a radio, then a fault (its note alone).
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbResidualsCT"));
        QCOMPARE(GridRows(table), GridRows(grid));
        harness::Paste(MemoCT(w.get()), QStringLiteral("\tMen\nAgree\t45\t30\n"));
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(table->columnCount(), 0);
        QCOMPARE(notes->text(), harness::TextOf(harness::Find<QWidget>(w.get(), "LblNoteCT")));
        QVERIFY(!notes->text().isEmpty());

        // Resizable; Escape hides it and changes nothing on the page.
        window->resize(900, 600);
        QTRY_COMPARE(window->size(), QSize(900, 600));
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keyClick(table, Qt::Key_Escape);
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(MemoCT(w.get())->toPlainText(), kHairEye + QStringLiteral("\tMen\nAgree\t45\t30\n"));

        // The button opens it again, at the size it was left; then a double
        // click on a cell raises it, and the main window closes it.
        harness::Clear(MemoCT(w.get()));
        harness::Paste(MemoCT(w.get()), kT1);
        harness::Click(harness::Find<QPushButton>(w.get(), "ButtonOpenCT"));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->size(), QSize(900, 600));
        QCOMPARE(GridRows(table), GridRows(grid));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
        QVERIFY(window->isVisible());
        w->close();
        QVERIFY(!window->isVisible());
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // A table wider than the screen opens at the screen's free area less
    // 40 pixels, and scrolls.
    void tableWindowStaysOnTheScreen()
    {
        auto w = OpenWindow();
        QString wide;
        for (int j = 0; j < 26; ++j)
            wide += QStringLiteral("\tA rather long heading %1").arg(j + 1);
        wide += '\n';
        for (int i = 0; i < 60; ++i) {
            wide += QStringLiteral("Answer %1").arg(i + 1);
            for (int j = 0; j < 26; ++j)
                wide += QStringLiteral("\t%1").arg(10 + (i * 7 + j * 3) % 50);
            wide += '\n';
        }
        harness::Paste(MemoCT(w.get()), wide);
        QCOMPARE(Grid(w.get())->columnCount(), 28);
        harness::Click(harness::Find<QPushButton>(w.get(), "ButtonOpenCT"));
        auto* window = harness::Find<QWidget>(w.get(), "WindowTableCT");
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QSize room = window->screen()->availableGeometry().size() - QSize(40, 40);
        QCOMPARE(window->size(), room);
    }

    // No cell or heading cut with "...": every text is whole in the width
    // its column gives it, on the page and in the table's window.
    void noTextIsCut_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("longest");  // a text of the table that must show whole

        QTest::newRow("19 letters") << TwentyColumns() << "RbColPctCT"
                                    << "11.7 BCDEFGHIJKLMNOPQRST";
        QTest::newRow("T2, labels") << kT2 << "RbColPctCT"
                                    << "Dissatisfied";
        QTest::newRow("hair and eyes, residuals") << kHairEye << "RbResidualsCT"
                                                  << "Brown eyes (A)";
        QTest::newRow("hair and eyes, expected") << kHairEye << "RbExpectedCT"
                                                 << "Blond hair";
    }

    void noTextIsCut()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, view);
        QFETCH(QString, longest);

        auto w = OpenWindow();
        harness::Paste(MemoCT(w.get()), pasted);
        harness::Click(harness::Find<QRadioButton>(w.get(), view));
        QVERIFY(GridRows(Grid(w.get())).join('\t').contains(longest));
        QCOMPARE(FirstCutText(Grid(w.get())), QString());
        harness::Click(harness::Find<QPushButton>(w.get(), "ButtonOpenCT"));
        QVERIFY(QTest::qWaitForWindowExposed(harness::Find<QWidget>(w.get(), "WindowTableCT")));
        QCOMPARE(FirstCutText(WindowGrid(w.get())), QString());
    }

    // Cells with letters, and residuals beyond the level, on their shades
    // (on the page and in the table's window); under a dark palette a
    // darker shade of the same hue under which the text still reads.
    void significantCellsAreShaded_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("dark");

        QTest::newRow("column %") << "RbColPctCT" << false;
        QTest::newRow("residuals") << "RbResidualsCT" << false;
        QTest::newRow("column %, dark") << "RbColPctCT" << true;
        QTest::newRow("residuals, dark") << "RbResidualsCT" << true;
    }

    void significantCellsAreShaded()
    {
        QFETCH(QString, view);
        QFETCH(bool, dark);

        const QPalette before = QApplication::palette();
        if (dark)
            QApplication::setPalette(harness::DarkPalette());
        auto w = OpenWindow();
        harness::Paste(MemoCT(w.get()), kT1);
        harness::Click(harness::Find<QRadioButton>(w.get(), view));
        harness::Click(harness::Find<QPushButton>(w.get(), "ButtonOpenCT"));
        QVERIFY(QTest::qWaitForWindowExposed(harness::Find<QWidget>(w.get(), "WindowTableCT")));
        // T1: Men agree more (45.0 B, residual +), women disagree more.
        const bool percent = view == QLatin1String("RbColPctCT");
        const QColor marked(255, 242, 204), above(214, 234, 248), below(250, 219, 216);
        for (QTableWidget* grid : {Grid(w.get()), WindowGrid(w.get())}) {
            const QColor base = grid->palette().color(QPalette::Base);
            const QColor text = grid->palette().color(QPalette::Text);
            const auto expect = [&](const QColor& light) { return dark ? theme::Readable(light, text) : light; };
            const QColor cells[2][3]
                = {{percent ? expect(marked) : expect(above), percent ? base : expect(below), base},
                   {percent ? base : expect(below), percent ? expect(marked) : expect(above), base}};
            for (int r = 0; r < 2; ++r)
                for (int c = 1; c <= 3; ++c) {
                    const QColor shown = Background(grid, r, c);
                    QCOMPARE(shown.rgb(), cells[r][c - 1].rgb());
                    QVERIFY2(theme::Contrast(text, shown) >= theme::kReadableContrast,
                             qPrintable(grid->item(r, c)->text()));
                }
            // The Base row is never shaded.
            QCOMPARE(Background(grid, 2, 1).rgb(), base.rgb());
        }
        if (dark) {
            // The shades differ from each other and from the cells beside.
            const QPalette p = harness::DarkPalette();
            const QColor a = page::ShadeColour(page::Shade::Marked, p), b = page::ShadeColour(page::Shade::Above, p),
                         c = page::ShadeColour(page::Shade::Below, p);
            QVERIFY(a != b && b != c && a != c && a != p.color(QPalette::Base));
        }
        w.reset();
        QApplication::setPalette(before);
    }

    // The memo's tab stops as far apart as its widest pasted cell and 16
    // pixels (64 at least), so every pasted column starts at the same place
    // on every line: counts stay under their headings.
    void pastedColumnsLineUpInTheMemo_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<qreal>("distance");

        QTest::newRow("T1: Disagree") << kT1 << 74.0;
        QTest::newRow("T2: Dissatisfied") << kT2 << 91.0;
        QTest::newRow("hair and eyes") << kHairEye << -1.0;
        QTest::newRow("blanks, no tabs") << QStringLiteral("Men Women\nAgree 45 30\nDisagree 55 70") << 64.0;
    }

    void pastedColumnsLineUpInTheMemo()
    {
        QFETCH(QString, pasted);
        QFETCH(qreal, distance);

        auto w = OpenWindow();
        QPlainTextEdit* memo = MemoCT(w.get());
        harness::Paste(memo, pasted);
        if (distance > 0)
            QCOMPARE(memo->tabStopDistance(), distance);
        // Where each line's k-th cell begins.
        QList<QList<int>> starts;
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            if (block.text().isEmpty())
                continue;
            QList<int> line;
            qsizetype at = 0;
            for (const QString& cell : block.text().split('\t')) {
                QTextCursor cursor(block);
                cursor.setPosition(block.position() + static_cast<int>(at));
                line << memo->cursorRect(cursor).left();
                at += cell.size() + 1;
            }
            starts << line;
        }
        for (const QList<int>& line : starts)
            QCOMPARE(line, starts.first());
        // Typing a long label into the memo moves the stops with it.
        if (pasted.contains('\t')) {
            const qreal before = memo->tabStopDistance();
            QTextCursor cursor(memo->document());
            memo->setTextCursor(cursor);
            harness::Type(memo, QStringLiteral("A much longer heading than any"));
            QVERIFY(memo->tabStopDistance() > before);
        }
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
