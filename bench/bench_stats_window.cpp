// Timed run of the statistics tab on long pasted lists, through the real
// window (headless): paste, one keystroke at the end, a precision change,
// a sort. Prints milliseconds per step.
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
