// Drives the real window headless on large data lists and prints what a
// user feels: paste, one keystroke, a sort click, and the memory the
// program keeps per line. Not part of the test suite.
//
//   QT_QPA_PLATFORM=offscreen build/bench/window_bench [lines...]
//
// Baselines measured in the same run: a bare QPlainTextEdit's own paste of
// the same text and its own keystroke (the text box the list was before),
// the same for the list's widget alone (DataListEdit, nothing attached); a
// lean C++ pass over the list (split, validate, convert, sort, moments,
// hash grouping, natural sort of the distinct texts, report); and the same
// keystrokes with every output recomputed from the whole list (the pure
// from-scratch functions called on the list text after each keystroke;
// WINDOW_BENCH_NO_FULL=1 skips it).
// WINDOW_BENCH_KIND=survey (continuous, messy) runs one kind of list only.
// The program's own share of a paste or keystroke is the time in its
// data-list handlers. The goals of the list's widget are printed as ratios
// within the run: paste until every output shows / lean pass (at most 2),
// sort click / bare QPlainTextEdit paste (at most 0.25), keystroke own /
// full recompute, and the memory of the list's widget (text, line starts,
// undo steps) beside its text bytes and the line index.
#include "Harness.h"
#include "LeanPass.h"
#include "datalist/DataListEdit.h"
#include "datalist/ListText.h"
#include "stats/DataList.h"
#include "stats/DataListIndex.h"
#include "stats/Frequency.h"
#include "stats/ListSync.h"
#include "stats/Statistics.h"
#include "stats/Weights.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

enum class Kind { Survey, Continuous, Messy };
const char* Name(Kind k)
{
    return k == Kind::Survey ? "survey" : k == Kind::Continuous ? "continuous" : "messy";
}

// Survey: integers 1-10. Continuous: mostly distinct decimals. Messy: as
// continuous, with 2 % invalid lines, blank lines and tab-separated rows.
QString MakeList(Kind kind, int lines, unsigned seed = 7)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> survey(1, 10);
    std::normal_distribution<double> continuous(50, 15);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string out;
    out.reserve(static_cast<size_t>(lines) * 10);
    char buf[64];
    for (int i = 0; i < lines; ++i) {
        if (kind == Kind::Survey) {
            out += std::to_string(survey(rng));
        } else {
            std::snprintf(buf, sizeof buf, "%.4f", continuous(rng));
            const int p = percent(rng);
            if (kind == Kind::Messy && p < 2)
                out += "n/a";
            else if (kind == Kind::Messy && p == 2)
                out += "   ";
            else if (kind == Kind::Messy && p == 3)
                out += std::string(buf) + "\t" + std::to_string(survey(rng));
            else
                out += buf;
        }
        out += '\n';
    }
    return QString::fromStdString(out);
}

double Ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The memory the process holds from the allocator (what the program and
// the text box keep, without the allocator's free pages).
long AllocatedKiB()
{
    // Blocks from the heap and blocks mapped on their own (large arrays).
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// Milliseconds the window has spent in its data list handlers so far (the
// window adds them up while PQT_STATS_TIMING is set).
double HandlerMs()
{
    return static_cast<double>(qApp->property("pqtStatisticsHandlerNs").toLongLong()) / 1e6;
}

// Of which the weights and scale pages (computing them from the index).
double PagesMs()
{
    return static_cast<double>(qApp->property("pqtSurveyPagesNs").toLongLong()) / 1e6;
}

struct Keystroke {
    double total = 0;  // the key press as the user waits for it
    double handler = 0;  // of which the program's own handlers
    double pages = 0;  // of which the weights and scale pages
};

// The caret at the end of the i-th line after the middle one.
void PlaceCaret(QPlainTextEdit* memo, int i)
{
    QTextCursor c(memo->document()->findBlockByNumber(memo->document()->blockCount() / 2 + i));
    c.movePosition(QTextCursor::EndOfBlock);
    memo->setTextCursor(c);
}

void PlaceCaret(DataListEdit* memo, int i)
{
    const TextBuffer& buffer = memo->Buffer();
    memo->setCursorPosition(
        static_cast<int>(buffer.PositionOf(buffer.LineEnd(buffer.Lines() / 2 + static_cast<std::size_t>(i)))));
}

// One character typed at the end of a line in the middle, then taken back;
// the medians over the typed characters.
template <typename Memo>
Keystroke KeystrokeMs(Memo* memo)
{
    std::vector<double> totals, handlers, pages;
    QElapsedTimer t;
    for (int i = 0; i < 9; ++i) {
        PlaceCaret(memo, i);
        const double before = HandlerMs(), pagesBefore = PagesMs();
        t.start();
        QTest::keyClick(memo, Qt::Key_7);
        totals.push_back(Ms(t));
        handlers.push_back(HandlerMs() - before);
        pages.push_back(PagesMs() - pagesBefore);
        QTest::keyClick(memo, Qt::Key_Backspace);
    }
    return {Median(totals), Median(handlers), Median(pages)};
}

// What a keystroke costs when every output is recomputed from the whole
// list: the list text read, validated, its statistics, frequency table and
// weights computed from scratch (the median over the same keystrokes).
double FullRecomputeMs(DataListEdit* memo)
{
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < 9; ++i) {
        PlaceCaret(memo, i);
        QTest::keyClick(memo, Qt::Key_7);
        t.start();
        std::string text(memo->Buffer().Text());
        stats::ValidateListText(text, "* ");
        const std::vector<std::string> lines = stats::SplitLines(text);
        const std::vector<stats::DataEntry> entries = stats::ReadDataEntries(lines, "* ");
        stats::StatisticsTexts texts;
        const bool failed = stats::ComputeStatisticsFromEntries(entries, 3, '.', texts).Failed();
        const stats::FrequencyTable table = stats::BuildFrequencyTable(entries);
        stats::DataListIndex index("* ");
        index.ReplaceLines(0, 0, lines);
        const stats::WeightsResult weights = stats::ComputeWeights(index);
        volatile std::size_t sink = table.report.size() + texts.mean.size() + weights.texts.count.size() + failed;
        (void)sink;
        times.push_back(Ms(t));
        QTest::keyClick(memo, Qt::Key_Backspace);
    }
    return Median(times);
}

// A paste of the whole list into a text box and a keystroke in it.
struct BoxFigures {
    double paste = 0;
    Keystroke key;
    long kiB = 0;  // allocated by the paste (measured for the bare text box only)
};

// The text box alone, set up as the data list is.
BoxFigures MeasurePlainTextEdit(const QString& text)
{
    BoxFigures f;
    QPlainTextEdit edit;
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.resize(215, 442);
    edit.show();
    QApplication::clipboard()->setText(text);
    const long before = AllocatedKiB();
    QElapsedTimer t;
    t.start();
    edit.paste();
    QApplication::processEvents();
    f.paste = Ms(t);
    f.kiB = AllocatedKiB() - before;
    f.key = KeystrokeMs(&edit);
    return f;
}

// The list's widget alone.
BoxFigures MeasureWidget(const QString& text)
{
    BoxFigures f;
    DataListEdit edit;
    edit.resize(215, 442);
    edit.show();
    QApplication::clipboard()->setText(text);
    QElapsedTimer t;
    t.start();
    edit.paste();
    QApplication::processEvents();
    f.paste = Ms(t);
    f.key = KeystrokeMs(&edit);
    return f;
}

struct WindowFigures {
    double paste = 0, pasteOwn = 0;
    long kiB = 0;
    double textBytes = 0, widgetBytes = 0, indexBytes = 0;
    Keystroke key;
    double fullKey = 0;
    double sort = 0, sortOwn = 0;
    QString items;
};

// The list pasted into the window's data list; what the window then keeps
// of it.
void MeasureWindowPaste(TDuzurIzevoForm* w, const QString& text, WindowFigures& f)
{
    auto* memo = harness::Find<DataListEdit>(w, "Memo1");
    harness::Reveal(memo);
    QApplication::clipboard()->setText(text);
    const long before = AllocatedKiB();
    const double handler = HandlerMs();
    QElapsedTimer t;
    t.start();
    memo->paste();
    QApplication::processEvents();
    f.paste = Ms(t);
    f.pasteOwn = HandlerMs() - handler;
    f.kiB = AllocatedKiB() - before;
    f.textBytes = static_cast<double>(memo->Buffer().Size());
    f.widgetBytes = static_cast<double>(memo->Buffer().MemoryBytes() + memo->UndoBytes());
    // The window's line index is private: the same one, made from the same
    // validated lines.
    stats::DataListIndex index("* ");
    index.ReplaceLines(0, 0, stats::SplitLines(memo->Buffer().Text()));
    f.indexBytes = static_cast<double>(index.MemoryBytes());
    harness::TakeBoxes();
}

// The sort button clicked on the pasted list.
void MeasureSort(TDuzurIzevoForm* w, WindowFigures& f)
{
    auto* sort = harness::Find<QPushButton>(w, "btnSort");
    const double handler = HandlerMs();
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(sort, Qt::LeftButton);
    QApplication::processEvents();
    f.sort = Ms(t);
    f.sortOwn = HandlerMs() - handler;
    harness::TakeBoxes();
}

// The window: the paste, a keystroke (and its full recompute) and a sort.
WindowFigures MeasureWindow(const QString& text, bool withFullKeystroke)
{
    WindowFigures f;
    auto w = harness::OpenWindow();
    auto* memo = harness::Find<DataListEdit>(w.get(), "Memo1");
    MeasureWindowPaste(w.get(), text, f);
    f.key = KeystrokeMs(memo);
    f.fullKey = withFullKeystroke ? FullRecomputeMs(memo) : 0;
    MeasureSort(w.get(), f);
    f.items = harness::Find<QLineEdit>(w.get(), "editNumberOfItems")->text();
    return f;
}

void Print(Kind kind, int lines, bool withFullKeystroke, const BoxFigures& plain, const BoxFigures& widget, double lean,
           const WindowFigures& f)
{
    std::printf("%-10s %8d lines\n", Name(kind), lines);
    std::printf("  paste:     window %7.0f ms = %.2f x lean pass (%5.0f ms) [goal 1: <= 2]; own handlers %6.0f ms; "
                "widget alone %6.0f ms, bare QPlainTextEdit %7.0f ms\n",
                f.paste, f.paste / lean, lean, f.pasteOwn, widget.paste, plain.paste);
    std::printf("  keystroke: window %7.2f ms (widget alone %5.2f ms, bare QPlainTextEdit %5.2f ms); own handlers "
                "%7.2f ms (weights and scale pages %5.2f ms)",
                f.key.total, widget.key.total, plain.key.total, f.key.handler, f.key.pages);
    if (withFullKeystroke)
        std::printf(" vs full recompute %8.2f ms = %.3f x [goal 3: <= 0.05 at 1,000,000 lines]", f.fullKey,
                    f.key.handler / f.fullKey);
    std::printf("\n  sort:      %7.0f ms = %.2f x bare QPlainTextEdit paste [goal 2: <= 0.25]; %.2f x window paste "
                "(own handlers %6.0f ms)\n",
                f.sort, f.sort / plain.paste, f.sort / f.paste, f.sortOwn);
    // What the window keeps of the list: the widget's text, line starts and
    // undo steps (exact accounting), and the line index. The allocator's
    // totals are shown beside them.
    std::printf("  memory:    text %.1f B/line; widget %.1f B/line (%.2f x text); widget + line index (%.0f B/line) "
                "%.1f B/line vs 2 x text + line index %.1f B/line [goal 4: at most]; allocated after the paste: "
                "window %.0f B/line, bare QPlainTextEdit %.0f B/line; items %s\n",
                f.textBytes / lines, f.widgetBytes / lines, f.widgetBytes / f.textBytes, f.indexBytes / lines,
                (f.widgetBytes + f.indexBytes) / lines, (2 * f.textBytes + f.indexBytes) / lines,
                static_cast<double>(f.kiB) * 1024.0 / lines, static_cast<double>(plain.kiB) * 1024.0 / lines,
                qPrintable(f.items));
    std::fflush(stdout);
}

void Run(Kind kind, int lines, bool withFullKeystroke)
{
    const QString text = MakeList(kind, lines);
    const BoxFigures plain = MeasurePlainTextEdit(text);
    const BoxFigures widget = MeasureWidget(text);
    const double lean = bench::LeanPassMs(text);
    const WindowFigures window = MeasureWindow(text, withFullKeystroke);
    Print(kind, lines, withFullKeystroke, plain, widget, lean, window);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("PQT_STATS_TIMING", "1");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {100000};
    const bool full = !qEnvironmentVariableIsSet("WINDOW_BENCH_NO_FULL");
    for (int lines : sizes)
        for (Kind kind : {Kind::Survey, Kind::Continuous, Kind::Messy})
            if (!qEnvironmentVariableIsSet("WINDOW_BENCH_KIND")
                || qEnvironmentVariable("WINDOW_BENCH_KIND") == Name(kind))
                Run(kind, lines, full);
    return 0;
}
