// Not a test unless asked: with PQT_SCREENSHOTS set to a folder, takes a
// picture of each tab and page of the real window, with example inputs,
// under the light palette and again under a dark one (scripts/screenshots.sh
// runs it on a virtual X server for the README).
#include "Harness.h"

#include "datalist/DataListEdit.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QWindow>

namespace {

// What the pictures show: a value in every group of fields.
const std::pair<const char*, const char*> kExampleInputs[] = {
    {"EditP1F2", "52"},
    {"EditP2F2", "45"},
    {"EditN1F2", "400"},
    {"EditN2F2", "380"},
    {"EditP1F1", "38"},
    {"EditP2F1", "31"},
    {"EditNF1", "600"},
    {"EditObservedpF3", "56"},
    {"EditTheoreticalPF3", "50"},
    {"EditNF3", "250"},
    {"EditSample_11", "120"},
    {"EditSample_10", "45"},
    {"EditSample_01", "30"},
    {"EditSample_00", "105"},
    {"EditMean1F5", "7.4"},
    {"EditStdDev1F5", "1.9"},
    {"EditN1F5", "200"},
    {"EditMean2F5", "7.0"},
    {"EditStdDev2F5", "2.1"},
    {"EditN2F5", "210"},
    {"EditXF6", "3.8"},
    {"EditMF6", "3.5"},
    {"EditSF6", "1.2"},
    {"EditNF6", "150"},
    {"Editx1F7", "6.1"},
    {"Edits1F7", "1.4"},
    {"Editx2F7", "6.5"},
    {"Edits2F7", "1.3"},
    {"EditrF7", "0.6"},
    {"EditnF7", "120"},
    {"EditConfidenceInterval1", "3"},
    {"EditPopulation1", "20000"},
    {"EditSampleSize2", "800"},
    {"EditPopulation2", "20000"},
    {"EditDeff1", "1.5"},
    {"EditIncidence1", "20"},
    {"EditResponseRate1", "10"},
    {"EditP1DN", "50"},
    {"EditN1DN", "100"},
    {"EditN2DN", "100"},
    {"EditTargetP2DN", "40"},
    {"EditS1DN", "15"},
    {"EditN1MeanDN", "100"},
    {"EditS2DN", "20"},
    {"EditN2MeanDN", "80"},
    {"EditTargetDiffDN", "5"},
    {"EditPSubSG", "50"},
    {"EditNSubSG", "100"},
    {"EditPTotSG", "40"},
    {"EditNTotSG", "300"},
    {"EditMeanSubSG", "3.9"},
    {"EditSDSubSG", "0.8"},
    {"EditNSubMeanSG", "120"},
    {"EditMeanTotSG", "3.6"},
    {"EditSDTotSG", "0.9"},
    {"EditNTotMeanSG", "500"},
    {"EditP1MD", "45"},
    {"EditN1MD", "400"},
    {"EditP2MD", "38"},
    {"EditN2MD", "500"},
    {"EditNIP", "50"},
    {"EditCountIP", "3"},
    {"EditTopSc", "9-10"},
    {"EditBottomSc", "5-6"},
    {"EditWaveTopSc", "30"},
    {"EditWaveBottomSc", "25"},
    {"EditWaveNSc", "200"},
};

// The picture of each page: file name, page shown.
const std::pair<const char*, const char*> kPages[] = {
    {"statistics", "TabSheet11"},
    {"frequency", "TabSheet12"},
    {"percentages-independent", "TabSheet4"},
    {"percentages-categories", "TabSheet3"},
    {"percentages-theoretical", "TabSheet5"},
    {"percentages-matched", "TabSheet6"},
    {"averages-independent", "TabSheet7"},
    {"averages-theoretical", "TabSheet8"},
    {"averages-matched", "TabSheet9"},
    {"sample-size-needed", "TabSheet13"},
    {"margin-of-error", "TabSheet14"},
    {"calculator", "Panel1"},
    {"weights", "TabSheet20"},
    {"scale", "TabSheet21"},
    {"difference-needed", "TabSheet16"},
    {"subgroup-vs-total", "TabSheet17"},
    {"margin-of-a-difference", "TabSheet18"},
    {"interval-of-a-percentage", "TabSheet19"},
    {"crosstab", "TabSheet22"},
    {"chart", "TabSheet23"},
};

// The text is set in one go, not key by key, and replaces whatever the field held. QVERIFY2
// returns from Fill alone, so an unknown name is recorded as a failure while the caller goes on to
// the next field.
void Fill(QWidget* w, const char* name, const QString& text)
{
    auto* edit = harness::Find<QLineEdit>(w, name);
    QVERIFY2(edit, name);
    edit->setText(text);
}

// The window as the X server shows it (or as drawn, off screen).
QImage Picture(QWidget* w)
{
    // Layout and painting after a page change happen in the event loop. It has to run before the
    // grab, or the picture could show the previous page or a half-drawn one.
    QTest::qWait(150);
    QApplication::processEvents();
    // On X11 the pixels are read back from the screen, so the window must be visible there. On
    // other platforms the widget paints itself into a pixmap, which works without a real display.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return w->screen()->grabWindow(w->winId()).toImage();
    return w->grab().toImage();
}

}  // namespace

// A single slot takes all the pictures, in two passes: 20 pages from kPages and the crosstab's
// chart window make 21 files a pass, 42 in all.
class Screenshots : public QObject {
    Q_OBJECT

private slots:
    void eachPageLightAndDark()
    {
        // A variable that is set but empty skips the slot just as an unset one does.
        const QString folder = qEnvironmentVariable("PQT_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("set PQT_SCREENSHOTS to a folder to take the pictures");
        QDir().mkpath(folder);
        // The style is chosen before a window exists, and the light palette is read from it
        // afterwards, so the two match whatever the desktop's own theme is.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        const QPalette light = QApplication::style()->standardPalette();

        // Each pass sets the palette first and then opens a fresh window, so every control is
        // created under the colours it is pictured in and nothing carries over from the light
        // pass.
        for (const bool dark : {false, true}) {
            QApplication::setPalette(dark ? harness::DarkPalette() : light);
            auto w = harness::OpenWindow();
            QWidget* window = w.get();
            // Sixteen numbers and one line, "n/a", that is not a number.
            harness::Paste(harness::Find<DataListEdit>(window, "Memo1"),
                           "7\n8\n6\n9\n7\n10\n5\n8\n7\n8\n6\n7\n9\n8\n7\nn/a\n8\n");
            for (const auto& [name, text] : kExampleInputs)
                Fill(window, name, QString::fromLatin1(text));
            // Cells are separated by tabs and the header row starts with an empty cell. The totals
            // agree with the cells: 60 + 45 + 30 = 135 across, 60 + 25 + 15 = 100 down. Keep them
            // so when changing a number.
            harness::Paste(harness::Find<QWidget>(window, "MemoCT"),
                           "\tNorth\tCentre\tSouth\tTotal\nSatisfied\t60\t45\t30\t135\n"
                           "Neutral\t25\t30\t35\t90\nDissatisfied\t15\t25\t35\t75\nTotal\t100\t100\t100\t300\n");
            harness::Click(harness::Find<QRadioButton>(window, "Rb95"));
            harness::Click(harness::Find<QRadioButton>(window, "Rb95_2"));
            harness::TakeBoxes();  // the example inputs show no box; none is wanted here
            // The four keys are clicked in this order before the page loop, so the calculator's
            // picture is taken with their outcome in place.
            harness::Reveal(harness::Find<QWidget>(window, "Panel1"));
            for (const char* key : {"Image17", "ImageMultiply", "Image13", "ImageEquals"})
                harness::Click(harness::Find<QWidget>(window, key));

            for (const auto& [file, page] : kPages) {
                harness::Reveal(harness::Find<QWidget>(window, page));
                // Revealing a page can leave the focus in one of its controls. Giving it to the
                // window keeps a caret or focus frame out of the picture.
                window->setFocus();
                // For the page "chart" this gives chart.png in the light pass and chart-dark.png
                // in the dark one. The suffix also tells QImage::save which format to write.
                const QString path
                    = QStringLiteral("%1/%2%3.png").arg(folder, QString::fromLatin1(file), dark ? "-dark" : "");
                QVERIFY2(Picture(window).save(path), qPrintable(path));
            }
            // The crosstab's chart in its own window.
            harness::Reveal(harness::Find<QWidget>(window, "TabSheet22"));
            // The loop ended on another page, so the crosstab is brought back before its button is
            // clicked.
            harness::Click(harness::Find<QPushButton>(window, "ButtonChartCT"));
            auto* chart = harness::Find<QWidget>(window, "WindowChartCT");
            // A window just opened may not be on the screen yet, and Picture reads the screen on
            // X11.
            QVERIFY(QTest::qWaitForWindowExposed(chart));
            const QString path = QStringLiteral("%1/crosstab-chart%2.png").arg(folder, dark ? "-dark" : "");
            QVERIFY2(Picture(chart).save(path), qPrintable(path));
            chart->close();
        }
    }
};

QTEST_MAIN(Screenshots)
#include "tst_screenshots.moc"
