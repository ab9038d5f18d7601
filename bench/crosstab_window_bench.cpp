// A keystroke on the crosstab page with a large table pasted: 26 columns
// of counts by 200 rows, labelled, with 1 % empty cells. Prints the median
// and slowest of the keystrokes (a digit typed into the last count, then
// Backspace, each until the page has been recomputed and painted) and the
// computation's own share (crosstab::ComputePage on the same texts). With
// "totals" the table is pasted as a tab run gives it: a Total column and a
// Total row, every count written with thousands commas; a digit would
// break the totals, so the keystroke is a letter typed into the last
// answer's label (the whole table is still read, checked and tested). With
// "open" the table's own window is open and follows each keystroke. With
// "survey" the page tests on effective bases (Design effect 1.7) with lower
// case at 90 %. Not part of the test suite.
//
//   QT_QPA_PLATFORM=offscreen build/bench/crosstab_window_bench [rows] [keystrokes] [totals] [open] [survey]
#include "Harness.h"
#include "crosstab/Crosstab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

QString MakeTable(int rows, int columns, bool totals)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> count(0, 4000);
    const QLocale english(QLocale::English);
    const auto written = [&](long long n) { return totals ? english.toString(n) : QString::number(n); };
    QString text;
    for (int j = 0; j < columns; ++j)
        text += QStringLiteral("\tGroup %1").arg(j + 1);
    text += totals ? QStringLiteral("\tTotal\n") : QStringLiteral("\n");
    std::vector<long long> columnSums(static_cast<std::size_t>(columns), 0);
    for (int i = 0; i < rows; ++i) {
        text += QStringLiteral("Answer %1").arg(i + 1);
        long long rowSum = 0;
        for (int j = 0; j < columns; ++j) {
            const int n = count(random);
            text += '\t';
            if (n > 40) {  // about 1 % left empty, as a pivot table leaves them
                text += written(n);
                rowSum += n;
                columnSums[static_cast<std::size_t>(j)] += n;
            }
        }
        if (totals)
            text += '\t' + written(rowSum);
        text += '\n';
    }
    if (totals) {
        text += QStringLiteral("Total");
        long long all = 0;
        for (const long long sum : columnSums) {
            text += '\t' + written(sum);
            all += sum;
        }
        text += '\t' + written(all) + '\n';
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
    bool totals = false, open = false, survey = false;
    for (int i = 3; i < argc; ++i) {
        totals = totals || std::string(argv[i]) == "totals";
        open = open || std::string(argv[i]) == "open";
        survey = survey || std::string(argv[i]) == "survey";
    }
    constexpr int kColumns = 26;

    auto w = harness::OpenWindow();
    w->show();
    auto* memo = harness::Find<QPlainTextEdit>(w.get(), "MemoCT");
    auto* grid = harness::Find<QTableWidget>(w.get(), "GridCT");
    const QString table = MakeTable(rows, kColumns, totals);
    if (open) {
        harness::Click(harness::Find<QPushButton>(w.get(), "ButtonOpenCT"));
        QApplication::processEvents();
    }
    const std::string deff = survey ? "1.7" : "";
    if (survey) {
        harness::Find<QLineEdit>(w.get(), "EditDeffCT")->setText(QString::fromStdString(deff));
        harness::Click(harness::Find<QRadioButton>(w.get(), "RbLower90CT"));
    }
    QElapsedTimer timer;
    timer.start();
    harness::Paste(memo, table);
    QApplication::processEvents();
    const double pasteMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (grid->rowCount() != rows + (survey ? 2 : 1) || grid->columnCount() != kColumns + 2) {
        std::fprintf(stderr, "the table was not shown (%d x %d)\n", grid->rowCount(), grid->columnCount());
        return 1;
    }
    memo->moveCursor(QTextCursor::End);
    if (totals) {
        // The end of the last answer's label.
        const QTextBlock last = memo->document()->findBlockByNumber(rows);
        QTextCursor cursor(last);
        cursor.setPosition(last.position() + static_cast<int>(last.text().indexOf('\t')));
        memo->setTextCursor(cursor);
    }

    std::vector<double> window;
    std::vector<double> core;
    for (int k = 0; k < keystrokes; ++k) {
        const bool type = k % 2 == 0;
        timer.restart();
        if (type)
            QTest::keyClicks(memo, totals ? QStringLiteral("x") : QStringLiteral("7"));
        else
            QTest::keyClick(memo, Qt::Key_Backspace);
        // The paint the keystroke asked for (the memo's line, the grid's
        // changed cells, the results), as the event loop does it.
        QApplication::processEvents();
        window.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        const std::string text = memo->toPlainText().toStdString();
        timer.restart();
        const crosstab::Page page = crosstab::ComputePage(
            text, numeric::ConfidenceLevel::k95, crosstab::Correction::Holm, crosstab::View::ColumnPercent,
            {deff, {}, survey ? crosstab::LowerCase::k90 : crosstab::LowerCase::None});
        core.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        if (page.grid.empty() || (totals && page.note.find("Left out") == std::string::npos))
            return 1;
    }
    const Figures wf = Summarise(window);
    const Figures cf = Summarise(core);
    std::printf("crosstab %d columns x %d rows%s%s%s, platform %s\n", kColumns, rows,
                totals ? ", Total row and column with thousands commas" : "", open ? ", its own window open" : "",
                survey ? ", design effect 1.7 and lower case at 90 %" : "",
                qPrintable(QGuiApplication::platformName()));
    std::printf("paste until shown: %.1f ms\n", pasteMs);
    std::printf("keystroke until shown and painted: median %.1f ms, slowest %.1f ms (%d keystrokes)\n", wf.median,
                wf.slowest, keystrokes);
    std::printf("computation alone (Holm, column %%): median %.1f ms, slowest %.1f ms\n", cf.median, cf.slowest);
    return 0;
}
