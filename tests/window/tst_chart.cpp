// The charts in the real window: the crosstab's chart window and the
// Statistics and Frequency tab's Chart tab follow their pages, copy a light
// picture in two flavours (and no text), save each format through the file
// dialog, and name themselves for screen readers. What a chart draws is
// checked on its layout (tst_chart_layout); here the wiring.
#include "Harness.h"

#include "app/Chart.h"
#include "app/Main.h"
#include "app/Theme.h"
#include "datalist/DataListEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <map>

using harness::OpenWindow;

namespace {

// Each column adds up to 100 (45 + 55, 30 + 70), so a count is also its column percentage. The
// leading tab leaves the corner cell empty above the answers.
const QString kT1 = QStringLiteral("\tMen\tWomen\nAgree\t45\t30\nDisagree\t55\t70\n");
// Again 100 to a column (60 + 25 + 15 and so on); three answers by three columns give the nine
// bars expected below.
const QString kT2 = QStringLiteral("\tNorth\tCentre\tSouth\nSatisfied\t60\t45\t30\nNeutral\t25\t30\t35\n"
                                   "Dissatisfied\t15\t25\t35\n");

// The texts come in the order of the layout's marks, so a test that compares the whole list checks
// their order as well as their wording.
QStringList Texts(const charts::Layout& layout, charts::Mark::Role role)
{
    QStringList texts;
    for (const charts::Mark& mark : layout.marks)
        if (mark.kind == charts::Mark::Kind::Text && mark.role == role)
            texts << mark.text;
    return texts;
}

// The box strip under a frequency chart is a mark of kind Bar too. Its role is left out here, or a
// list of three values would count four bars.
std::vector<QRectF> Bars(const charts::Layout& layout)
{
    std::vector<QRectF> bars;
    for (const charts::Mark& mark : layout.marks)
        if (mark.kind == charts::Mark::Kind::Bar && mark.role != charts::Mark::Role::Box)
            bars.push_back(mark.rect);
    return bars;
}

charts::ChartView* View(QWidget* w, const char* name)
{
    return harness::Find<charts::ChartView>(w, QString::fromLatin1(name));
}

// Opens the crosstab's chart window with T2 on the page.
QWidget* OpenCrosstabChart(QWidget* w, const QString& table = kT2)
{
    // The table goes in before the click, so the window opens on a chart and not on an empty page.
    // The helper does not clear the page itself; a test with an earlier table on it clears it
    // first.
    harness::Paste(harness::Find<QWidget>(w, "MemoCT"), table);
    harness::Click(harness::Find<QPushButton>(w, "ButtonChartCT"));
    auto* window = harness::Find<QWidget>(w, "WindowChartCT");
    // QVERIFY returns without a value, which a function returning a pointer cannot do. qFail
    // records the failure but lets both this helper and the calling test run on.
    if (window && !QTest::qWaitForWindowExposed(window))
        QTest::qFail("the chart window did not open", __FILE__, __LINE__);
    return window;
}

// Shows the Chart tab with the list pasted into the data list.
charts::ChartView* ShowListChart(QWidget* w, const QString& list)
{
    harness::Paste(harness::Memo(w), list);
    harness::TakeBoxes();
    harness::Reveal(harness::Find<QWidget>(w, "TabSheet23"));
    return View(w, "ViewChart");
}

// Answers the file dialog a Save button opens: the filter chosen, the name
// given (set whole: on X the dialog's completer takes typed keys as a path
// to complete), Save.
void SaveThrough(QAbstractButton* button, const QString& filter, const QString& path)
{
    // The poll must be started before the click: a dialog running its own event loop keeps the
    // click from returning until it is closed, and the ticks delivered in that loop are what
    // answer it. The button as parent deletes the timer if no dialog ever comes.
    auto* poll = new QTimer(button);
    QObject::connect(poll, &QTimer::timeout, [poll, filter, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Until the dialog is both the active modal widget and visible, a tick does nothing and
        // the next one looks again.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the dialog is driven, so that no later tick can answer it a second time.
        // Deletion is deferred because this lambda belongs to the timer's connection and still
        // needs its captured filter and path.
        poll->stop();
        poll->deleteLater();
        // A prefix is enough to choose: "PNG" finds "PNG image (*.png)". If no filter starts with
        // it, the dialog keeps the one it has.
        for (const QString& offered : dialog->nameFilters())
            if (offered.startsWith(filter))
                dialog->selectNameFilter(offered);
        // The path is given in two parts, folder and bare name. The edit looked up by name on the
        // next line belongs to Qt's own dialog, so the platform's native one would not do here.
        dialog->setDirectory(QFileInfo(path).path());
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
        // QFileDialog declares accept() protected while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    poll->start(20);
    harness::Click(button);
}

// The application's palette for one test: dark if asked, the one before
// again however the test ends.
class PaletteForTest {
public:
    // The old palette is stored in the initializer list, before the body can replace it.
    explicit PaletteForTest(bool dark) : m_before(QApplication::palette())
    {
        if (dark)
            QApplication::setPalette(harness::DarkPalette());
    }
    ~PaletteForTest() { QApplication::setPalette(m_before); }

private:
    QPalette m_before;
};

}  // namespace

class ChartWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before every row of a data-driven test as well, not once per function.
    void init() { harness::TakeBoxes(); }

    void crosstabChartWindowFollowsThePage()
    {
        auto w = OpenWindow();
        // Taken before the chart opens and compared afterwards: the chart has a window of its own
        // and must not resize the main one.
        const QSize mainSize = w->size();
        QCOMPARE(harness::Find<QPushButton>(w.get(), "ButtonChartCT")->text(), QStringLiteral("Open Chart..."));
        // The chart window exists, hidden, as a child of the main window from the start. The
        // button shows this same object, so the pointer stays good through the whole test.
        auto* window = harness::Find<QWidget>(w.get(), "WindowChartCT");
        QVERIFY(window->isWindow());
        QVERIFY(window->isHidden());
        QVERIFY(!window->isModal());
        QCOMPARE(window->parentWidget(), w.get());
        QCOMPARE(window->minimumSize(), QSize(480, 320));
        QCOMPARE(window->accessibleName(), QStringLiteral("Crosstab chart window"));

        OpenCrosstabChart(w.get());
        QCOMPARE(w->size(), mainSize);
        charts::ChartView* view = View(w.get(), "ViewChartCT");
        QVERIFY(harness::Find<QRadioButton>(w.get(), "RbGroupedCT")->isChecked());
        // T2: three answers by three columns, each bar with its column's
        // letter under it and the page's letters above.
        QCOMPARE(Bars(view->Shown()).size(), std::size_t(9));
        // One run of A, B, C for each answer, since the bars stand in clusters by answer.
        QCOMPARE(Texts(view->Shown(), charts::Mark::Role::ColumnLetter),
                 (QStringList{"A", "B", "C", "A", "B", "C", "A", "B", "C"}));
        // Cells without a letter have no text mark, so nine bars give three texts. With 100 to a
        // column, 60 against 45 gives z = 2.12, above 1.96, so North gets B; 25 against 15 gives
        // 1.77 and no letter.
        QCOMPARE(Texts(view->Shown(), charts::Mark::Role::Letters), (QStringList{"BC", "C", "A"}));
        // The caption may be broken into lines; simplified() turns each break into one blank
        // before the search. The figure itself: the three rows add 10 + 1.667 + 8 = 19.667, with
        // (3 - 1) x (3 - 1) = 4 degrees of freedom.
        QVERIFY(Texts(view->Shown(), charts::Mark::Role::Caption)
                    .join(' ')
                    .simplified()
                    .contains(QStringLiteral("Pearson chi-square 19.667, df 4, p 0.0006, Cramér's V 0.181")));
        QCOMPARE(view->accessibleDescription(), view->Shown().description);
        QVERIFY(view->accessibleDescription().contains(QStringLiteral("Satisfied")));

        // Every change of the page and of the form redraws it.
        auto* memo = harness::Find<QWidget>(w.get(), "MemoCT");
        harness::Clear(memo);
        harness::Paste(memo, kT1);
        QCOMPARE(Bars(view->Shown()).size(), std::size_t(4));
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbStackedCT"));
        // Bars() returns copies of the rectangles, so they outlast the redraw that clearing the
        // page causes below.
        const std::vector<QRectF> stacked = Bars(view->Shown());
        QCOMPARE(stacked.size(), std::size_t(4));
        // One 100 % bar per column: the two answers of a column one above
        // the other, both columns as tall.
        std::map<int, double> columns;  // each bar's left edge, its segments' height
        // Rounding the left edge puts the segments of one bar under the same key even if their
        // positions differ by a fraction of a pixel.
        for (const QRectF& segment : stacked)
            columns[qRound(segment.left())] += segment.height();
        QCOMPARE(columns.size(), std::size_t(2));
        QCOMPARE(qRound(columns.begin()->second), qRound(columns.rbegin()->second));
        harness::Clear(memo);
        QVERIFY(Bars(view->Shown()).empty());

        // Escape hides it; the open button brings it back; closing the
        // main window closes it.
        window->activateWindow();
        // Activation comes from the window system some time after the request, so the test waits
        // for it before sending a key.
        QTRY_VERIFY(window->isActiveWindow());
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(window->isHidden());
        // The page was emptied above, so the helper's table goes into a clean page.
        OpenCrosstabChart(w.get());
        QVERIFY(window->isVisible());
        w->close();
        QVERIFY(window->isHidden());
    }

    void copyOffersALightImageAndSvg_data()
    {
        QTest::addColumn<QString>("button");  // empty: Ctrl+C in the chart window
        QTest::addColumn<bool>("dark");
        QTest::newRow("crosstab, Copy Chart") << "ButtonCopyChartCT" << false;
        QTest::newRow("crosstab, Ctrl+C") << "" << false;
        QTest::newRow("crosstab, dark palette") << "ButtonCopyChartCT" << true;
        QTest::newRow("chart tab, Copy Chart") << "ButtonCopyChart" << false;
        QTest::newRow("chart tab, dark palette") << "ButtonCopyChart" << true;
    }

    void copyOffersALightImageAndSvg()
    {
        QFETCH(QString, button);
        QFETCH(bool, dark);
        // Set before the window is opened, so that the window is built in this palette. Locals are
        // destroyed in reverse order, so the window is gone before the old palette returns.
        const PaletteForTest palette(dark);
        auto w = OpenWindow();
        charts::ChartView* view = nullptr;
        if (button == QLatin1String("ButtonCopyChart")) {
            view = ShowListChart(w.get(), "1\n2\n2\n3\n3\n3\n");
        } else {
            OpenCrosstabChart(w.get());
            view = View(w.get(), "ViewChartCT");
        }
        // An empty chart copies nothing, so the bars are checked first; a failure further down
        // then concerns the copy.
        QVERIFY(!Bars(view->Shown()).empty());
        // Confirms that the dark palette reached the chart. Otherwise the dark rows would repeat
        // the light ones and prove nothing.
        if (dark)
            QVERIFY(theme::IsDark(view->palette()));
        // Without this, the picture copied by the row before could satisfy the wait below.
        QApplication::clipboard()->clear();
        if (button.isEmpty()) {
            // Wherever the focus is in the chart's window.
            view->window()->activateWindow();
            QTRY_VERIFY(view->window()->isActiveWindow());
            // The key goes to a radio button and not to the chart, so the shortcut has to work for
            // the whole window.
            auto* stacked = harness::Find<QRadioButton>(w.get(), "RbStackedCT");
            stacked->setFocus();
            QTest::keyClick(stacked, Qt::Key_C, Qt::ControlModifier);
        } else {
            harness::Click(harness::Find<QPushButton>(w.get(), button));
        }
        const QMimeData* data = nullptr;
        // The data is fetched anew on each try, because the clipboard replaces its object when its
        // content changes; a pointer kept from an earlier try could be stale.
        QTRY_VERIFY((data = QApplication::clipboard()->mimeData()) && data->hasImage());
        QVERIFY2(data->formats().contains("image/svg+xml"), qPrintable(data->formats().join(' ')));
        QVERIFY(!data->hasText());
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(image.size(), view->size() * 2);
        // Copies are light whatever the screen: the corner is white.
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
        const QByteArray svg = data->data("image/svg+xml");
        QVERIFY(svg.contains("<svg"));
        // The picture has twice the view's pixels, but the SVG keeps the view's own size as its
        // coordinates.
        QVERIFY2(svg.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(view->width()).arg(view->height()).toUtf8()),
                 svg.left(600).constData());
    }

    // On screen, light or dark: every text reads at 4.5:1 on what it stands
    // on (the background, or the segment it is written in), every bar's
    // outline at 3:1 on the background.
    void everyTextAndOutlineReads_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("chart");
        // Two palettes by three charts make six rows.
        for (const bool dark : {false, true})
            for (const char* chart : {"grouped", "stacked", "list"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(dark ? "dark" : "light", chart)))
                    << dark << QString::fromLatin1(chart);
    }

    void everyTextAndOutlineReads()
    {
        QFETCH(bool, dark);
        QFETCH(QString, chart);
        const PaletteForTest palette(dark);
        auto w = OpenWindow();
        charts::ChartView* view = nullptr;
        if (chart == QLatin1String("list")) {
            view = ShowListChart(w.get(), "1\n2\n2\n3\n3\n3\n4\n");
        } else {
            // The extra answer adds bars of about 1 to 3 % (1 of 101, 2 of 102, 3 of 103) and,
            // when stacked, a fourth fill colour.
            OpenCrosstabChart(w.get(), kT2 + QStringLiteral("Don't know\t1\t2\t3\n"));
            if (chart == QLatin1String("stacked"))
                harness::Click(harness::Find<QRadioButton>(w.get(), "RbStackedCT"));
            view = View(w.get(), "ViewChartCT");
        }
        const charts::Layout& shown = view->Shown();
        QCOMPARE(shown.background, view->palette().color(QPalette::Window));
        int texts = 0;
        for (const charts::Mark& mark : shown.marks) {
            if (mark.kind == charts::Mark::Kind::Bar || mark.kind == charts::Mark::Kind::Swatch)
                QVERIFY2(theme::Contrast(mark.pen, shown.background) >= 3, qPrintable(mark.pen.name()));
            if (mark.kind != charts::Mark::Kind::Text)
                continue;
            ++texts;
            // Starts from the background and is replaced by the fill of a bar that holds the
            // text's centre. Where several do, the last in the marks' order counts.
            QColor under = shown.background;
            for (const charts::Mark& bar : shown.marks)
                if (bar.kind == charts::Mark::Kind::Bar && bar.rect.contains(mark.rect.center()))
                    under = bar.fill;
            QVERIFY2(theme::Contrast(mark.pen, under) >= theme::kReadableContrast,
                     qPrintable(QStringLiteral("%1 on %2: %3").arg(mark.pen.name(), under.name(), mark.text)));
        }
        // The loop passes trivially on a layout without texts; this makes sure there was something
        // to check.
        QVERIFY(texts > 10);
    }

    void saveWritesEachFormat_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("file");  // as typed
        QTest::addColumn<QString>("saved");  // as written
        QTest::addColumn<QByteArray>("magic");
        // The hex escape ends at the P, which is no hex digit, so this is the byte 0x89 followed
        // by "PNG", the start of the PNG signature.
        QTest::newRow("crosstab, PNG") << "ButtonSaveChartCT"
                                       << "PNG"
                                       << "chart"
                                       << "chart.png" << QByteArray("\x89PNG");
        QTest::newRow("crosstab, SVG") << "ButtonSaveChartCT"
                                       << "SVG"
                                       << "chart"
                                       << "chart.svg" << QByteArray("<?xml");
        QTest::newRow("crosstab, PDF") << "ButtonSaveChartCT"
                                       << "PDF"
                                       << "chart.pdf"
                                       << "chart.pdf" << QByteArray("%PDF");
        QTest::newRow("chart tab, SVG") << "ButtonSaveChart"
                                        << "SVG"
                                        << "list"
                                        << "list.svg" << QByteArray("<?xml");
        QTest::newRow("chart tab, PDF") << "ButtonSaveChart"
                                        << "PDF"
                                        << "list"
                                        << "list.pdf" << QByteArray("%PDF");
    }

    void saveWritesEachFormat()
    {
        QFETCH(QString, button);
        QFETCH(QString, filter);
        QFETCH(QString, file);
        QFETCH(QString, saved);
        QFETCH(QByteArray, magic);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        auto w = OpenWindow();
        if (button == QLatin1String("ButtonSaveChart"))
            ShowListChart(w.get(), "1\n2\n2\n3\n3\n3\n");
        else
            OpenCrosstabChart(w.get());
        SaveThrough(harness::Find<QPushButton>(w.get(), button), filter, dir.filePath(file));
        // Declared after the temporary folder and so closed before the folder is removed.
        QFile written(dir.filePath(saved));
        QTRY_VERIFY2(written.exists(), qPrintable(QDir(dir.path()).entryList().join(' ')));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith(magic));
    }

    void chartTabFollowsTheList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("bars");
        QTest::addColumn<QStringList>("values");  // the bars' value labels, bars only

        // Out of order and with repeats: the chart must sort the list and give each distinct value
        // one bar.
        QTest::newRow("a few values") << "3\n1\n2\n2\n3\n3\n" << 3 << QStringList{"1", "2", "3"};
        QTest::newRow("a text line left out") << "1\n2\nabc\n2\n" << 2 << QStringList{"1", "2"};
        QString many;
        for (int i = 1; i <= 40; ++i)
            many += QString::number(i) + '\n';
        // -1 stands for no fixed number of bars; the test then asks for more than three and
        // compares no value labels.
        QTest::newRow("40 values: a histogram") << many << -1 << QStringList{};
    }

    void chartTabFollowsTheList()
    {
        QFETCH(QString, list);
        QFETCH(int, bars);
        QFETCH(QStringList, values);

        auto w = OpenWindow();
        auto* tabs = harness::Find<QTabWidget>(w.get(), "PageControl5");
        QCOMPARE(tabs->tabText(4), QStringLiteral(" Chart "));
        for (const char* name : {"ViewChart", "LblHeightChart", "RbPercentChart", "RbCountChart", "ButtonCopyChart",
                                 "ButtonSaveChart", "ButtonOpenChart"})
            QVERIFY(harness::CheckPlace(w.get(), name));
        charts::ChartView* view = ShowListChart(w.get(), list);
        const charts::Layout shown = view->Shown();
        if (bars >= 0) {
            QCOMPARE(int(Bars(shown).size()), bars);
            QCOMPARE(Texts(shown, charts::Mark::Role::Answer), values);
        } else {
            QVERIFY(Bars(shown).size() > 3);
        }
        // The marks carry the statistics tab's own texts.
        QVERIFY(Texts(shown, charts::Mark::Role::Mean).join(' ').contains(harness::Field(w.get(), "editMean")));
        QVERIFY(Texts(shown, charts::Mark::Role::Median).join(' ').contains(harness::Field(w.get(), "editMedian")));

        // Count draws the same bars in proportion; the list's next change
        // redraws them, in the tab and in the chart's own window.
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbCountChart"));
        QVERIFY(view->Shown().marks.size() > 0);
        harness::Click(harness::Find<QPushButton>(w.get(), "ButtonOpenChart"));
        auto* window = harness::Find<QWidget>(w.get(), "WindowChart");
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->accessibleName(), QStringLiteral("Frequency chart window"));
        charts::ChartView* own = View(w.get(), "ViewWindowChart");
        QCOMPARE(own->accessibleDescription(), own->Shown().description);
        QCOMPARE(Bars(own->Shown()).size(), Bars(view->Shown()).size());
        harness::Clear(harness::Memo(w.get()));
        // One distinct value makes one bar, whatever its count.
        harness::Paste(harness::Memo(w.get()), "5\n5\n");
        harness::TakeBoxes();
        QCOMPARE(Bars(own->Shown()).size(), std::size_t(1));
        harness::Clear(harness::Memo(w.get()));
        QVERIFY(Bars(own->Shown()).empty());
        harness::Reveal(harness::Find<QWidget>(w.get(), "TabSheet23"));
        QVERIFY(Bars(view->Shown()).empty());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it; without
// that the meta-object would be missing and the program would not link.
QTEST_MAIN(ChartWindowTest)
#include "tst_chart.moc"
