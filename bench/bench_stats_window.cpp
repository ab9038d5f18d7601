// Timed run of the statistics tab on long pasted lists, through the real
// window (headless): paste, one keystroke at the end, a precision change,
// a sort. Prints milliseconds per step.
//
// Measured 2026-12-15 (RelWithDebInfo, 2 shared cores, offscreen):
//      10000 lines: paste   137 ms, keystroke   21 ms, precision   4 ms, sort   62 ms
//     100000 lines: paste  1088 ms, keystroke  170 ms, precision  32 ms, sort  592 ms
//    1000000 lines: paste  9872 ms, keystroke 2491 ms, precision 680 ms, sort 7967 ms
// Every step grows linearly with the list (n log n at most). Of the
// million-line paste about 8.8 s is the text box taking the text alone (a
// bare QPlainTextEdit, same machine); of a keystroke, the frequency table's
// sort of all distinct values is the largest part.
#include "Harness.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <cstdio>
#include <random>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int n : {10000, 100000, 1000000}) {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> cents(0, 999999);
        QStringList lines;
        lines.reserve(n);
        for (int i = 0; i < n; ++i) {
            const int c = cents(random);
            lines << QString::number(c / 100) + "." + QString::number(c % 100).rightJustified(2, '0');
        }
        const QString text = lines.join('\n');

        auto w = harness::OpenWindow();
        auto* memo = w->findChild<QPlainTextEdit*>("Memo1");
        QElapsedTimer t;
        t.start();
        harness::Paste(memo, text);
        const qint64 paste = t.restart();
        QTextCursor end = memo->textCursor();
        end.movePosition(QTextCursor::End);
        memo->setTextCursor(end);
        QTest::keyClicks(memo, "5");
        const qint64 key = t.restart();
        auto* combo = w->findChild<QComboBox*>("PrecisionComboBox");
        combo->setCurrentIndex(8);
        const qint64 precision = t.restart();
        w->findChild<QPushButton*>("btnSort")->click();
        const qint64 sort = t.restart();
        std::printf("%8d lines: paste %6lld ms, keystroke %6lld ms, precision %6lld ms, sort %6lld ms\n", n,
                    static_cast<long long>(paste), static_cast<long long>(key), static_cast<long long>(precision),
                    static_cast<long long>(sort));
        std::fflush(stdout);
    }
    return 0;
}
