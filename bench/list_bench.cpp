// The data list at its limits, through the real window headless. Not part
// of the test suite.
//
//   QT_QPA_PLATFORM=offscreen build/bench/list_bench lines 1000000 2000000 10000000
//   QT_QPA_PLATFORM=offscreen build/bench/list_bench long-line 1000000 5000000 50000000
//   QT_QPA_PLATFORM=offscreen build/bench/list_bench window-line 1000000 5000000 50000000
//   QT_QPA_PLATFORM=offscreen build/bench/list_bench chart 1000000 10000000
//
// lines N: the numbers 1 to N pasted into the empty list (as a column
// copied from a spreadsheet), against the lean pass over the same text in
// the same run; then the first key after the paste, later keys, Backspace
// and Ctrl+Z (each at the end of a line in the middle; medians); and the
// peak of the process's resident memory over the paste and those keys
// beside what the list and its index hold after the paste (the widget's accounting and the same
// index made from the same lines).
//
// long-line BYTES: one line of that many digits in the list's widget, and
// the keys on it (End, a typed digit, Left, a repaint of the caret as the
// blink does it), beside the same on a line of ten digits.
//
// chart N: N values pasted (the numbers 1 to N, a histogram; and N values
// of five answers, bars), then keys at the end of a line in the middle
// while the Frequency tab is shown and again while the Chart tab is: the
// difference is what the chart adds to a key (the model, its layout and
// its painting); the chart alone made again (a change of its height
// radios); then Copy Chart and opening the chart's window.
//
// window-line BYTES: the same line in the window's list, where every
// change is validated and the statistics computed: a digit typed at its
// end, Backspace and Ctrl+Z, each with the boxes it brings.
#include "Harness.h"
#include "LeanPass.h"
#include "datalist/DataListEdit.h"
#include "stats/DataListIndex.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

double Ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A figure of /proc/self/status in bytes (VmRSS, VmHWM).
double StatusBytes(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    double kib = 0;
    while (status >> key) {
        if (key == std::string(name) + ":") {
            status >> kib;
            return kib * 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// The peak resident memory starts again from the memory now held.
void ResetPeak()
{
    QFile file("/proc/self/clear_refs");
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// Milliseconds the window has spent in its data list handlers so far (the
// window adds them up while PQT_STATS_TIMING is set).
double HandlerMs()
{
    return static_cast<double>(qApp->property("pqtStatisticsHandlerNs").toLongLong()) / 1e6;
}

// Milliseconds one key takes to be handled, its repaint included; of which
// in the window's handlers (`own`).
double KeyMs(QWidget* target, QKeySequence key, double* own = nullptr)
{
    const double before = HandlerMs();
    QElapsedTimer t;
    t.start();
    QTest::keySequence(target, key);
    QApplication::processEvents();
    if (own)
        *own = HandlerMs() - before;
    return Ms(t);
}

void PlaceCaretAtLineEnd(DataListEdit* memo, std::size_t line)
{
    const TextBuffer& buffer = memo->Buffer();
    memo->setCursorPosition(static_cast<int>(buffer.PositionOf(buffer.LineEnd(line))));
    QApplication::processEvents();
}

void Lines(int n)
{
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
        bytes += std::to_string(i);
        bytes += '\n';
    }
    QString text = QString::fromStdString(bytes);
    bytes = {};
    const double lean = bench::LeanPassMs(text);

    auto w = harness::OpenWindow();
    auto* memo = harness::Find<DataListEdit>(w.get(), "Memo1");
    harness::Reveal(memo);
    QApplication::clipboard()->setText(text);
    text = {};
    QApplication::processEvents();
    // What the allocator keeps of memory freed before (the lean pass's)
    // would hide part of the paste's peak: it goes back first.
    malloc_trim(0);
    const double before = StatusBytes("VmRSS");
    ResetPeak();
    QElapsedTimer t;
    t.start();
    QTest::keySequence(memo, QKeySequence::Paste);
    QApplication::processEvents();
    const double paste = Ms(t);
    const double pastePeak = StatusBytes("VmHWM") - before;
    const double held = StatusBytes("VmRSS") - before;
    // Keys at the end of lines in the middle: the first after the paste,
    // then more; each Backspace and Ctrl+Z after a key of its own.
    const std::size_t middle = memo->LineCount() / 2;
    PlaceCaretAtLineEnd(memo, middle);
    double firstOwn = 0, own = 0;
    const double first = KeyMs(memo, QKeySequence(Qt::Key_7), &firstOwn);
    const double firstPeak = StatusBytes("VmHWM") - before;
    std::vector<double> keys, owns, backspaces, undos;
    // LIST_BENCH_KEYS: more keys, for a profile of them.
    const std::size_t rounds = std::max(7, qEnvironmentVariableIntValue("LIST_BENCH_KEYS"));
    for (std::size_t i = 1; i <= rounds; ++i) {
        PlaceCaretAtLineEnd(memo, middle + i * 1000);
        keys.push_back(KeyMs(memo, QKeySequence(Qt::Key_7), &own));
        owns.push_back(own);
        backspaces.push_back(KeyMs(memo, QKeySequence(Qt::Key_Backspace)));
        PlaceCaretAtLineEnd(memo, middle + i * 1000 + 1);
        KeyMs(memo, QKeySequence(Qt::Key_8));
        undos.push_back(KeyMs(memo, QKeySequence::Undo));
    }
    // The peak over the paste and the keys after it: what the process
    // needs to take a list of this size at all.
    const double peak = StatusBytes("VmHWM") - before;
    const double widget = static_cast<double>(memo->Buffer().MemoryBytes() + memo->UndoBytes());
    double index = 0;
    {
        // The window's index is its own: the same one, made from the same
        // lines (after the peak is read, so that it does not count).
        stats::DataListIndex copy("* ");
        const TextBuffer& buffer = memo->Buffer();
        std::size_t offset = 0;
        copy.ReplaceLines(0, 0, buffer.Lines() - 1, [&](std::size_t k) {
            const std::size_t length = buffer.LineLength(k);
            const std::string_view line = buffer.Text().substr(offset, length);
            offset += length + 1;
            return line;
        });
        index = static_cast<double>(copy.MemoryBytes());
    }

    const QString items = harness::Field(w.get(), "editNumberOfItems");
    harness::TakeBoxes();
    std::printf("%9d lines: paste %8.0f ms = %.2f x lean pass (%6.0f ms) [goal: <= 2]; first key %6.1f ms (own "
                "handlers %6.1f), keys %6.1f ms (%6.1f), Backspace %6.1f ms, Ctrl+Z %6.1f ms [goal: <= 250, first <= "
                "later]; items %s\n",
                n, paste, paste / lean, lean, first, firstOwn, Median(keys), Median(owns), Median(backspaces),
                Median(undos), qPrintable(items));
    std::printf(
        "%9s        memory: peak over the paste and the keys after it %6.0f MB = %.2f x what the list "
        "(%5.0f MB) and its index (%5.0f MB) hold [goal: <= 2]; of the paste alone %6.0f MB, up to the first key "
        "%6.0f MB; resident after the paste %6.0f MB\n",
        "", peak / 1e6, peak / (widget + index), widget / 1e6, index / 1e6, pastePeak / 1e6, firstPeak / 1e6,
        held / 1e6);
    std::fflush(stdout);
}

struct LineKeys {
    double paste = 0, home = 0, end = 0, key = 0, left = 0, blink = 0;
};

LineKeys KeysOnALine(int digits)
{
    DataListEdit edit;
    edit.resize(215, 442);
    edit.show();
    edit.setFocus();
    QApplication::clipboard()->setText(QString(digits, u'1'));
    QApplication::processEvents();
    LineKeys k;
    k.paste = KeyMs(&edit, QKeySequence::Paste);
    k.home = KeyMs(&edit, QKeySequence(Qt::Key_Home));
    k.end = KeyMs(&edit, QKeySequence(Qt::Key_End));
    std::vector<double> keys, lefts, blinks;
    for (int i = 0; i < 7; ++i) {
        keys.push_back(KeyMs(&edit, QKeySequence(Qt::Key_7)));
        lefts.push_back(KeyMs(&edit, QKeySequence(Qt::Key_Left)));
        QElapsedTimer t;
        t.start();
        edit.viewport()->repaint(edit.CursorRectAt(edit.position()).adjusted(-1, 0, 1, 0));
        blinks.push_back(Ms(t));
    }
    k.key = Median(keys);
    k.left = Median(lefts);
    k.blink = Median(blinks);
    return k;
}

void LongLine(int bytes)
{
    const LineKeys shortLine = KeysOnALine(10);
    const LineKeys longLine = KeysOnALine(bytes);
    std::printf("line of %9d digits: paste %7.1f ms; Home %6.2f ms, End %6.2f ms, a digit typed %6.2f ms, Left %6.2f "
                "ms, caret blink %6.3f ms; on 10 digits: %5.2f / %5.2f / %5.2f / %5.2f / %6.3f ms\n",
                bytes, longLine.paste, longLine.home, longLine.end, longLine.key, longLine.left, longLine.blink,
                shortLine.home, shortLine.end, shortLine.key, shortLine.left, shortLine.blink);
    std::fflush(stdout);
}

// One line of that many digits in the window's list: a key typed at its
// end, Backspace and Ctrl+Z, each until the statistics are shown again and
// the box the value's overflow brings is answered.
void WindowLine(int bytes)
{
    auto w = harness::OpenWindow();
    auto* memo = harness::Find<DataListEdit>(w.get(), "Memo1");
    harness::Reveal(memo);
    QApplication::clipboard()->setText(QString(bytes, u'1'));
    QApplication::processEvents();
    const double paste = KeyMs(memo, QKeySequence::Paste);
    std::vector<double> keys, backspaces, undos;
    for (int i = 0; i < 5; ++i) {
        keys.push_back(KeyMs(memo, QKeySequence(Qt::Key_7)));
        backspaces.push_back(KeyMs(memo, QKeySequence(Qt::Key_Backspace)));
        KeyMs(memo, QKeySequence(Qt::Key_8));
        undos.push_back(KeyMs(memo, QKeySequence::Undo));
    }
    const auto boxes = harness::TakeBoxes();
    std::printf("window, line of %9d digits: paste %7.1f ms; a digit typed %7.1f ms, Backspace %7.1f ms, Ctrl+Z %7.1f "
                "ms [goal: <= 200]; %lld boxes; mean %s\n",
                bytes, paste, Median(keys), Median(backspaces), Median(undos), static_cast<long long>(boxes.size()),
                qPrintable(harness::Field(w.get(), "editMean")));
    std::fflush(stdout);
}

void Chart(int n, bool fewAnswers)
{
    std::string bytes;
    for (int i = 1; i <= n; ++i) {
        bytes += std::to_string(fewAnswers ? 1 + i % 5 : i);
        bytes += '\n';
    }
    auto w = harness::OpenWindow();
    auto* memo = harness::Find<DataListEdit>(w.get(), "Memo1");
    harness::Reveal(memo);
    QApplication::clipboard()->setText(QString::fromStdString(bytes));
    bytes = {};
    QApplication::processEvents();
    malloc_trim(0);
    const double before = StatusBytes("VmRSS");
    ResetPeak();
    QTest::keySequence(memo, QKeySequence::Paste);
    QApplication::processEvents();
    harness::TakeBoxes();
    const std::size_t middle = memo->LineCount() / 2;
    auto keys = [&](const char* sheet) {
        harness::Reveal(harness::Find<QWidget>(w.get(), sheet));
        QApplication::processEvents();
        std::vector<double> times;
        for (std::size_t i = 1; i <= 7; ++i) {
            PlaceCaretAtLineEnd(memo, middle + i * 1000);
            times.push_back(KeyMs(memo, QKeySequence(Qt::Key_7)));
            times.push_back(KeyMs(memo, QKeySequence(Qt::Key_Backspace)));
        }
        return Median(times);
    };
    const double frequency = keys("TabSheet12");
    QElapsedTimer t;
    t.start();
    harness::Reveal(harness::Find<QWidget>(w.get(), "TabSheet23"));
    QApplication::processEvents();
    const double shown = Ms(t);
    const double chart = keys("TabSheet23");
    const auto clicked = [&](const char* button) {
        QElapsedTimer c;
        c.start();
        harness::Click(harness::Find<QWidget>(w.get(), button));
        QApplication::processEvents();
        return Ms(c);
    };
    // The chart alone made again (its model, layout and painting), as a
    // change of the height radios asks.
    std::vector<double> redraws;
    for (int i = 0; i < 8; ++i)
        redraws.push_back(clicked(i % 2 ? "RbPercentChart" : "RbCountChart"));
    const double redraw = Median(redraws);
    const double copy = clicked("ButtonCopyChart");
    const double open = clicked("ButtonOpenChart");
    const double peak = StatusBytes("VmHWM") - before;
    std::printf("chart %d values (%s): key or Backspace %.1f ms on Frequency, %.1f ms on Chart (%+.1f); "
                "chart made again %.2f ms; Chart tab shown %.1f ms; Copy Chart %.1f ms; chart window opened "
                "%.1f ms; peak %.0f MB\n",
                n, fewAnswers ? "five answers, bars" : "1 to N, histogram", frequency, chart, chart - frequency, redraw,
                shown, copy, open, peak / 1e6);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("PQT_STATS_TIMING", "1");
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != "lines" && mode != "long-line" && mode != "window-line" && mode != "chart") {
        std::fprintf(stderr, "usage: list_bench lines N... | long-line BYTES... | window-line BYTES... | chart N...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int n = std::atoi(argv[i]);
        if (mode == "lines")
            Lines(n);
        else if (mode == "long-line")
            LongLine(n);
        else if (mode == "chart") {
            Chart(n, false);
            Chart(n, true);
        } else
            WindowLine(n);
    }
    return 0;
}
