// A keystroke on the crosstab page with a large table pasted: 26 columns
// of counts by 200 rows, labelled, with 1 % empty cells. Prints the median
// and slowest of the keystrokes (a digit typed into the last count, then
// Backspace, each until the page has been recomputed and painted) and the
// computation's own share (crosstab::ComputePage on the same texts). Not
// part of the test suite.
//
//   QT_QPA_PLATFORM=offscreen build/bench/crosstab_window_bench [rows] [keystrokes]
#include "Harness.h"
#include "crosstab/Crosstab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

QString MakeTable(int rows, int columns)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(0, 400);
    QString text;
    for (int j = 0; j < columns; ++j)
        text += QStringLiteral("\tGroup %1").arg(j + 1);
    text += '\n';
    for (int i = 0; i < rows; ++i) {
        text += QStringLiteral("Answer %1").arg(i + 1);
        for (int j = 0; j < columns; ++j) {
            const int n = count(random);
            text += '\t';
            if (n > 3)  // about 1 % left empty, as a pivot table leaves them
                text += QString::number(n);
        }
        text += '\n';
    }
    text.chop(1);
    return text;
}

struct Figures {
    double median = 0;
    double slowest = 0;
};

Figures Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 200;
    const int keystrokes = argc > 2 ? std::atoi(argv[2]) : 100;
    constexpr int kColumns = 26;

    auto w = harness::OpenWindow();
    w->show();
    auto* memo = harness::Find<QPlainTextEdit>(w.get(), "MemoCT");
    auto* grid = harness::Find<QTableWidget>(w.get(), "GridCT");
    const QString table = MakeTable(rows, kColumns);
    QElapsedTimer timer;
    timer.start();
    harness::Paste(memo, table);
    QApplication::processEvents();
    const double pasteMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (grid->rowCount() != rows + 1 || grid->columnCount() != kColumns + 2) {
        std::fprintf(stderr, "the table was not shown (%d x %d)\n", grid->rowCount(), grid->columnCount());
        return 1;
    }
    memo->moveCursor(QTextCursor::End);

    std::vector<double> window;
    std::vector<double> core;
    for (int k = 0; k < keystrokes; ++k) {
        const bool type = k % 2 == 0;
        timer.restart();
        if (type)
            QTest::keyClicks(memo, QStringLiteral("7"));
        else
            QTest::keyClick(memo, Qt::Key_Backspace);
        // The paint the keystroke asked for (the memo's line, the grid's
        // changed cells, the results), as the event loop does it.
        QApplication::processEvents();
        window.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        const std::string text = memo->toPlainText().toStdString();
        timer.restart();
        const crosstab::Page page = crosstab::ComputePage(text, numeric::ConfidenceLevel::k95,
                                                          crosstab::Correction::Holm, crosstab::View::ColumnPercent);
        core.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (page.grid.empty())
            return 1;
    }
    const Figures wf = Summarise(window);
    const Figures cf = Summarise(core);
    std::printf("crosstab %d columns x %d rows, platform %s\n", kColumns, rows,
                qPrintable(QGuiApplication::platformName()));
    std::printf("paste until shown: %.1f ms\n", pasteMs);
    std::printf("keystroke until shown and painted: median %.1f ms, slowest %.1f ms (%d keystrokes)\n", wf.median,
                wf.slowest, keystrokes);
    std::printf("computation alone (Holm, column %%): median %.1f ms, slowest %.1f ms\n", cf.median, cf.slowest);
    return 0;
}
