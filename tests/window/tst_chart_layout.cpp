// The charts: their layouts over worked tables (bar lengths, order, which
// bar each letter sits on, the grid cells, every text whole and apart from
// the others and the bars, at the smallest window too), what a rendered
// image, the SVG and the PDF hold, the clipboard's flavours, dark screens
// against light copies, and the chart view's wiring.
#include "app/Chart.h"
#include "app/Theme.h"
#include "crosstab/Crosstab.h"
#include "stats/FrequencyChart.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

// The data tables store their columns by meta type, so these types must be declared before
// addColumn and QFETCH use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(crosstab::Chart)
Q_DECLARE_METATYPE(stats::FrequencyChart)
Q_DECLARE_METATYPE(charts::Height)

using charts::Bars;
using charts::Layout;
using charts::Mark;

namespace {

// Every crosstab model below carries this sentence as ready text, and the grouped test expects it
// back in the caption with nothing changed but line breaks.
const QString kLegend = QStringLiteral(
    "Letters: the % is significantly higher than in the column named (two-proportion z test, pooled variance, 95 % "
    "level, no correction).");

// A crosstab chart as the page hands it over: heads and letters as the grid
// writes them, percentages from the counts.
crosstab::Chart Crosstab(const std::vector<std::string>& heads, const std::vector<std::string>& answers,
                         const std::vector<std::vector<double>>& counts,
                         const std::vector<std::vector<std::string>>& letters, const std::string& chiSquare)
{
    // The counts and letters are indexed by row, then column, without a size check: each needs one
    // row per answer and one entry per head.
    crosstab::Chart chart;
    for (std::size_t c = 0; c < heads.size(); ++c) {
        // A column's base is the sum of its counts: 45 + 55 = 100 for Men in T1.
        double base = 0;
        for (const auto& row : counts)
            base += row[c];
        // One character per column, counted from A, which carries the 26 columns of the widest
        // model exactly to Z.
        const std::string letter(1, static_cast<char>('A' + c));
        // Grid positions count from 1 because row 0 of the grid holds the heads and column 0 the
        // answers. The flag for a base below the minimum starts false; BelowMinimumBase() sets it
        // afterwards.
        chart.columns.push_back({heads[c], letter, std::to_string(static_cast<int>(base)), false, c + 1});
    }
    for (std::size_t r = 0; r < answers.size(); ++r) {
        chart.rows.push_back({answers[r], r + 1});
        for (std::size_t c = 0; c < heads.size(); ++c) {
            // The base is read back from its text, which holds a whole number. The percentage
            // stays unrounded for the bar's height; the label beside it is rounded to one decimal,
            // so 12 of 40 gives 30 and "30.0".
            const double percent = 100 * counts[r][c] / std::stod(chart.columns[c].base);
            // The flat lists grow row by row, the order in which the tests read them through
            // Cell(r, c).
            chart.percent.push_back(percent);
            chart.percentText.push_back(QString::number(percent, 'f', 1).toStdString());
            chart.letters.push_back(letters[r][c]);
        }
    }
    chart.legend = kLegend.toStdString();
    chart.chiSquare = chiSquare;
    return chart;
}

crosstab::Chart T1()
{
    // The letters and the chi-square line are given as text; the layout shows them and does not
    // compute them. Here they fit the counts: 45 against 30 of 100 gives z = 2.19, and the
    // chi-square is 3 + 1.8 = 4.8.
    return Crosstab({"Men", "Women"}, {"Agree", "Disagree"}, {{45, 30}, {55, 70}}, {{"B", ""}, {"", "A"}},
                    "Pearson chi-square 4.800, df 1, p 0.0285, Cramér's V 0.155");
}

crosstab::Chart T2()
{
    return Crosstab({"North", "Centre", "South"}, {"Satisfied", "Neutral", "Dissatisfied"},
                    {{60, 45, 30}, {25, 30, 35}, {15, 25, 35}}, {{"BC", "C", ""}, {"", "", ""}, {"", "", "A"}},
                    "Pearson chi-square 19.667, df 4, p 0.0006, Cramér's V 0.181");
}

// T2 with an all-zero answer and column the page left out: the grid keeps
// them, so the chart's rows and columns skip their grid cells.
crosstab::Chart WithoutZeroLines()
{
    crosstab::Chart chart = T2();
    // The rows now sit at 1, 3 and 4 and the columns at 1, 2 and 4, so a layout that took a bar's
    // position in the model for its grid cell would fail.
    chart.rows[1].gridRow = 3;
    chart.rows[2].gridRow = 4;
    chart.columns[2].gridColumn = 4;
    return chart;
}

// South below a minimum base of 50: no letters to or from it, dashed.
crosstab::Chart BelowMinimumBase()
{
    crosstab::Chart chart
        = Crosstab({"North", "Centre", "South"}, {"Satisfied", "Neutral", "Dissatisfied"},
                   {{60, 45, 12}, {25, 30, 14}, {15, 25, 14}}, {{"B", "", ""}, {"", "", ""}, {"", "A", ""}},
                   "Pearson chi-square 12.345, df 4, p 0.0150, Cramér's V 0.150");
    // South's base is 12 + 14 + 14 = 40. Crosstab() gave the column the plain letter C and no
    // flag, so the star, the flag and the note in the legend are set here, and all three have to
    // agree.
    chart.columns[2].letter = "C*";
    chart.columns[2].belowMinimumBase = true;
    chart.legend += " * Base below 50: not tested.";
    return chart;
}

crosstab::Chart TwentySixColumns()
{
    std::vector<std::string> heads;
    std::vector<std::vector<double>> counts(2);
    std::vector<std::vector<std::string>> letters(2);
    for (int c = 0; c < 26; ++c) {
        heads.push_back("Group " + std::to_string(c + 1));
        // Each column adds up to 10 + c + 40 - c = 50, and the share of Yes climbs from 20 % in
        // the first column to 70 % in the last.
        counts[0].push_back(10 + c);
        counts[1].push_back(40 - c);
        // Thirteen letters over one narrow bar, more than fit on a line, so that the layout has to
        // break them.
        letters[0].push_back(c == 25 ? "ABCDEFGHIJKLM" : "");
        letters[1].push_back(c == 0 ? "XYZ" : "");
    }
    return Crosstab(heads, {"Yes", "No"}, counts, letters,
                    "Pearson chi-square 30.000, df 25, p 0.2240, Cramér's V 0.300");
}

crosstab::Chart Accents()
{
    // The numbers and letters are T1's, so a difference between the two charts can come from the
    // texts alone.
    return Crosstab({"Région Nord", "Bäckerei Süd"}, {"Très satisfait", "Unzufrieden ä"}, {{45, 30}, {55, 70}},
                    {{"B", ""}, {"", "A"}}, "Pearson chi-square 4.800, df 1, p 0.0285, Cramér's V 0.155");
}

const QString kLongAnswer = QStringLiteral(
    "Somewhat satisfied with the overall quality of the customer service received during the last visit");

crosstab::Chart LongAnswer()
{
    // The long answer has single blanks between its words, so a test can undo the wrapping by
    // turning each line break back into a blank.
    return Crosstab({"North", "Centre", "South"}, {kLongAnswer.toStdString(), "No"}, {{60, 45, 30}, {40, 55, 70}},
                    {{"BC", "C", ""}, {"", "A", "AB"}}, "Pearson chi-square 19.000, df 2, p 0.0001, Cramér's V 0.250");
}

stats::FrequencyChart FewValues()
{
    stats::FrequencyChart chart;
    // The counts of the values 1 to 5. They add up to 20, the divisor below: 3 of 20 is 15 %. The
    // figures follow from them: the mean is (3 + 10 + 24 + 8 + 10) / 20 = 2.75, and the tenth and
    // eleventh values are both 3, the median.
    const std::vector<std::size_t> counts = {3, 5, 8, 2, 2};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const double value = static_cast<double>(i + 1);
        const double percent = 100.0 * static_cast<double>(counts[i]) / 20;
        // The value is given twice, as the lower and the upper end; in a histogram the same two
        // fields hold the ends of the bin.
        chart.bars.push_back({QString::number(value).toStdString(), value, value, counts[i], percent,
                              QString::number(percent, 'f', 1).toStdString()});
    }
    chart.total = 20;
    chart.mean = stats::ChartFigure{2.75, "2.75"};
    chart.median = stats::ChartFigure{3, "3"};
    chart.firstQuartile = stats::ChartFigure{2, "2"};
    chart.thirdQuartile = stats::ChartFigure{3, "3"};
    chart.minimum = stats::ChartFigure{1, "1"};
    chart.maximum = stats::ChartFigure{5, "5"};
    return chart;
}

stats::FrequencyChart Histogram()
{
    stats::FrequencyChart chart;
    chart.form = stats::FrequencyChart::Form::Histogram;
    chart.binWidth = 5;
    chart.total = 200;
    for (int i = 0; i < 20; ++i) {
        // Twenty bins side by side, from 100 up to 200, each one's upper end being the next one's
        // lower.
        const double low = 100 + 5 * i;
        // A peak of 20 at i = 10, falling by 2 a bin on either side, down to 0 in the first bin
        // and 2 in the last. The sum is 400 - 2 x 100 = 200, the total set above.
        const std::size_t count = static_cast<std::size_t>(20 - std::abs(10 - i) * 2);
        const double percent = 100.0 * static_cast<double>(count) / 200;
        chart.bars.push_back({QStringLiteral("%1 to %2").arg(low).arg(low + 5).toStdString(), low, low + 5, count,
                              percent, QString::number(percent, 'f', 1).toStdString()});
    }
    chart.mean = stats::ChartFigure{149.62, "149.62"};
    chart.median = stats::ChartFigure{150.5, "150.5"};
    chart.firstQuartile = stats::ChartFigure{135, "135"};
    chart.thirdQuartile = stats::ChartFigure{165, "165"};
    chart.minimum = stats::ChartFigure{100, "100"};
    chart.maximum = stats::ChartFigure{199, "199"};
    return chart;
}

stats::FrequencyChart OneValue()
{
    stats::FrequencyChart chart;
    // The narrowest case: the value range has no width, and mean, median, quartiles and extremes
    // all fall on one bar. The layout must still place their lines and labels without dividing by
    // that range or letting the labels collide.
    chart.bars.push_back({"7", 7, 7, 4, 100, "100.0"});
    chart.total = 4;
    for (auto* figure :
         {&chart.mean, &chart.median, &chart.firstQuartile, &chart.thirdQuartile, &chart.minimum, &chart.maximum})
        *figure = stats::ChartFigure{7, "7"};
    return chart;
}

using Maker = std::function<Layout(const QSizeF&, const charts::Style&)>;

Maker CrosstabMaker(const crosstab::Chart& chart, Bars bars)
{
    // The model is captured by value, so the maker can outlive the temporary it was built from,
    // both in the table below and as the source of a chart view.
    return [chart, bars](const QSizeF& size, const charts::Style& style) {
        return charts::LayOutCrosstab(chart, bars, size, style);
    };
}

Maker FrequencyMaker(const stats::FrequencyChart& chart, charts::Height height)
{
    return [chart, height](const QSizeF& size, const charts::Style& style) {
        return charts::LayOutFrequency(chart, height, size, style);
    };
}

// Every chart the tests lay out, by name.
const std::map<QString, Maker>& Charts()
{
    // Built on the first call and kept for the run. The tests pass names through their data tables
    // and look the maker up again with at(), which throws on a name that is not here.
    static const std::map<QString, Maker> charts = {
        {"T1 grouped", CrosstabMaker(T1(), Bars::Grouped)},
        {"T1 stacked", CrosstabMaker(T1(), Bars::Stacked)},
        {"T2 grouped", CrosstabMaker(T2(), Bars::Grouped)},
        {"T2 stacked", CrosstabMaker(T2(), Bars::Stacked)},
        {"zero lines left out", CrosstabMaker(WithoutZeroLines(), Bars::Grouped)},
        {"below minimum base grouped", CrosstabMaker(BelowMinimumBase(), Bars::Grouped)},
        {"below minimum base stacked", CrosstabMaker(BelowMinimumBase(), Bars::Stacked)},
        {"26 columns grouped", CrosstabMaker(TwentySixColumns(), Bars::Grouped)},
        {"26 columns stacked", CrosstabMaker(TwentySixColumns(), Bars::Stacked)},
        {"accents grouped", CrosstabMaker(Accents(), Bars::Grouped)},
        {"accents stacked", CrosstabMaker(Accents(), Bars::Stacked)},
        {"long answer grouped", CrosstabMaker(LongAnswer(), Bars::Grouped)},
        {"long answer stacked", CrosstabMaker(LongAnswer(), Bars::Stacked)},
        {"few values %", FrequencyMaker(FewValues(), charts::Height::Percent)},
        {"few values count", FrequencyMaker(FewValues(), charts::Height::Count)},
        {"histogram %", FrequencyMaker(Histogram(), charts::Height::Percent)},
        {"histogram count", FrequencyMaker(Histogram(), charts::Height::Count)},
        {"one value", FrequencyMaker(OneValue(), charts::Height::Percent)},
    };
    return charts;
}

// The pointers lead into the layout's own list of marks, so the layout must outlive them and stay
// unchanged; a view's layout is replaced when it is laid out again. Without a role, marks of every
// role are returned.
std::vector<const Mark*> Marks(const Layout& layout, Mark::Kind kind, std::optional<Mark::Role> role = {})
{
    std::vector<const Mark*> found;
    for (const Mark& mark : layout.marks)
        if (mark.kind == kind && (!role || mark.role == *role))
            found.push_back(&mark);
    return found;
}

// Returns the first mark of the cell, or null. Callers narrow the list by kind and role first,
// since a cell's bar, value and letters share the same position.
const Mark* InCell(const std::vector<const Mark*>& marks, int row, int column)
{
    for (const Mark* mark : marks)
        if (mark->gridRow == row && mark->gridColumn == column)
            return mark;
    return nullptr;
}

// The common area must exceed a hundredth of a pixel both ways, so boxes that merely touch along
// an edge, or overlap by rounding, count as apart.
bool Overlap(const QRectF& a, const QRectF& b)
{
    const QRectF common = a.intersected(b);
    return common.width() > 0.01 && common.height() > 0.01;
}

QString Describe(const Mark& mark)
{
    return QStringLiteral("\"%1\" at %2,%3 %4x%5")
        .arg(mark.text)
        .arg(mark.rect.x())
        .arg(mark.rect.y())
        .arg(mark.rect.width())
        .arg(mark.rect.height());
}

// What must hold of every layout: texts whole (no ellipsis, every line
// within its box), inside the chart, in the chart's fonts, apart from each
// other and from the bars (a stacked segment's own texts sit inside it).
QStringList Faults(const Layout& layout)
{
    // Faults are gathered instead of stopping at the first, so one failed row of the table shows
    // everything wrong with that layout.
    QStringList faults;
    const QRectF chart(QPointF(0, 0), layout.size);
    const auto texts = Marks(layout, Mark::Kind::Text);
    const auto bars = Marks(layout, Mark::Kind::Bar);
    for (const Mark* text : texts) {
        // 0x2026 is the ellipsis character, the sign that a text was cut to fit.
        if (text->text.contains(QChar(0x2026)) || text->text.isEmpty())
            faults << "elided or empty: " + Describe(*text);
        const QFontMetricsF metrics(text->font);
        // Each line is measured by itself in the mark's own font, because a wrapped text's width
        // is that of its widest line.
        for (const QString& line : text->text.split('\n'))
            if (metrics.horizontalAdvance(line) > text->rect.width() + 0.01)
                faults << "line wider than its box: " + Describe(*text);
        if (!chart.contains(text->rect))
            faults << "outside the chart: " + Describe(*text);
        const bool title = text->role == Mark::Role::Title;
        // The title, the significance letters and the column letters are bold, everything else
        // regular; the title is 15 pixels high and the other texts 13.
        const bool bold = title || text->role == Mark::Role::Letters || text->role == Mark::Role::ColumnLetter;
        if (text->font.family() != "DejaVu Sans" || text->font.pixelSize() != (title ? 15 : 13)
            || text->font.bold() != bold)
            faults << "font: " + Describe(*text);
        // All marks lie in one vector, so comparing their addresses is well defined. It takes each
        // pair once and keeps a text from being compared with itself.
        for (const Mark* other : texts)
            if (other < text && Overlap(other->rect, text->rect))
                faults << "overlap: " + Describe(*other) + " and " + Describe(*text);
        for (const Mark* bar : bars) {
            // A text may lie on a bar if both belong to the same grid cell and the bar holds it
            // completely; one that sticks out of its own segment is still a fault. Position -1 is
            // excluded, or a bar and a text without a cell would count as belonging together.
            const bool own = bar->gridRow == text->gridRow && bar->gridColumn == text->gridColumn && bar->gridRow != -1
                             && bar->rect.contains(text->rect);
            if (!own && Overlap(bar->rect, text->rect))
                faults << "on a bar: " + Describe(*text);
        }
        // The mean's and the median's lines run beside texts, never through.
        for (const Mark* line : Marks(layout, Mark::Kind::Line)) {
            if (line->role != Mark::Role::Mean && line->role != Mark::Role::Median)
                continue;
            const QLineF l = line->line;
            // The line may be given from either end, so its ends are sorted first. Only x1 is
            // compared with the text, which is enough for an upright line.
            const qreal top = std::min(l.y1(), l.y2()), bottom = std::max(l.y1(), l.y2());
            if (l.x1() > text->rect.left() && l.x1() < text->rect.right() && bottom > text->rect.top()
                && top < text->rect.bottom())
                faults << "a mark's line through: " + Describe(*text);
        }
    }
    return faults;
}

// Runs `answer` on the first modal dialog or pop-up of kind T once it shows
// (polling, as the dialog's own event loop runs).
template <typename T>
void WhenShown(std::function<void(T*)> answer)
{
    // The timer has no parent and deletes itself once it has answered. Start the wait before the
    // call that opens the dialog or menu, since that call may not return until the answer has
    // closed it.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // All top-level widgets are searched, because a pop-up menu is not a modal widget and
        // would be missed by asking for the active modal one.
        for (QWidget* shown : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(shown); found && found->isVisible()) {
                // Stopped before the answer runs: the answer may start events of its own, and a
                // further tick would then give it twice. Deletion is deferred, as the lambda and
                // its copy of the answer are still in use.
                poll->stop();
                poll->deleteLater();
                answer(found);
                return;
            }
    });
    poll->start();
}

QString Text(const Mark* mark)
{
    // A missing mark gives a null string, which compares equal to an empty one. So a cell whose
    // letters are empty in the model matches a layout that has no letters mark there.
    return mark ? mark->text : QString();
}

// The crosstab bar of a grid cell.
const Mark* Bar(const Layout& layout, int row, int column)
{
    // The role matters: the box strip of a frequency chart is of the same kind and would otherwise
    // be searched too.
    return InCell(Marks(layout, Mark::Kind::Bar, Mark::Role::Answer), row, column);
}

QByteArray Inflated(const QByteArray& stream)
{
    // qUncompress expects the unpacked size, four bytes with the highest first, ahead of the zlib
    // data, and a PDF stream has no such prefix.
    QByteArray sized(4, '\0');
    // The true size is not known here, so a guess of 16 MiB is written: 16 x 2^20 is 0x01000000,
    // the bytes 1, 0, 0, 0. The result has the data's real length, and it is empty if the data
    // cannot be inflated.
    const quint32 guess = 16u << 20;
    sized[0] = static_cast<char>(guess >> 24);
    sized[1] = static_cast<char>((guess >> 16) & 0xff);
    sized[2] = static_cast<char>((guess >> 8) & 0xff);
    sized[3] = static_cast<char>(guess & 0xff);
    return qUncompress(sized + stream);
}

// The PDF's streams, inflated where compressed.
QByteArray PdfStreams(const QByteArray& pdf)
{
    // The document's object structure is not parsed; the streams are found by their keywords
    // alone, which is enough to search their content.
    QByteArray all;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) != -1) {
        // "endstream" contains "stream" three letters in. Such a hit is stepped over, or the text
        // after the end of a stream would be read as a new one.
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
            at += 6;
            continue;
        }
        // Six is the length of "stream". The line end after the keyword, CR LF or LF, is not part
        // of the data and is skipped; left in, it would hide the zlib header from the test below.
        qsizetype start = at + 6;
        if (pdf.mid(start, 2) == "\r\n")
            start += 2;
        else if (pdf.at(start) == '\n')
            start += 1;
        const qsizetype end = pdf.indexOf("endstream", start);
        // A stream that is not closed ends the search; what was gathered so far is returned.
        if (end == -1)
            break;
        const QByteArray raw = pdf.mid(start, end - start);
        // Compressed streams start with zlib's header.
        const QByteArray inflated = raw.startsWith('\x78') ? Inflated(raw) : QByteArray();
        // Streams that are not compressed, or that do not inflate, are kept as they stand, so
        // their text can still be searched.
        all += inflated.isEmpty() ? raw : inflated;
        all += '\n';
        // Goes on behind the nine letters of "endstream".
        at = end + 9;
    }
    return all;
}

// The vertical run of bar pixels (neither background nor anything near
// white) through the middle of `rect`, in device pixels.
int BarRun(const QImage& image, const QRectF& rect, qreal scale)
{
    // The rectangle is in logical units; times the scale it gives device pixels. The walk starts
    // at the bar's middle and goes up and down separately while the pixels stay dark.
    const int x = static_cast<int>(rect.center().x() * scale);
    const int middle = static_cast<int>(rect.center().y() * scale);
    auto ink = [&](int y) {
        const QColor c = image.pixelColor(x, y);
        // The palette's fills and the black outline have to be darker than this limit; the white
        // around them is lighter and ends the run.
        return c.lightnessF() < 0.9;
    };
    int top = middle, bottom = middle;
    while (top > 0 && ink(top - 1))
        --top;
    while (bottom + 1 < image.height() && ink(bottom + 1))
        ++bottom;
    // Both ends belong to the run, hence the 1: rows 10 to 14 are five pixels.
    return bottom - top + 1;
}

}  // namespace

// The slots ending in _data fill the table of the slot they are named after, which then runs once
// for each row. The tests down to the clipboard data call the layout and export functions
// directly; those whose names start with view show a ChartView.
class ChartLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextWholeAndApart_data();
    void everyTextWholeAndApart();
    void groupedBars_data();
    void groupedBars();
    void stackedBars_data();
    void stackedBars();
    void columnsRepeatTheColours();
    void longAnswerWraps();
    void frequencyBars_data();
    void frequencyBars();
    void descriptions_data();
    void descriptions();
    void renderedBarHeights_data();
    void renderedBarHeights();
    void svgHoldsTheChart();
    void pdfIsValidWithItsFont();
    void mimeDataIsImageAndSvg();
    void viewDarkOnScreenLightInCopies();
    void viewCopiesAndSavesByItsMenu();
    void viewSavesByTheDialog_data();
    void viewSavesByTheDialog();
    void emptyModelShowsNothing();
};

void ChartLayoutTest::everyTextWholeAndApart_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QSizeF>("size");
    // Eighteen charts at four sizes make 72 rows. 480 x 320 is the smallest the crosstab's chart
    // window allows, and 620 x 700 is the one size higher than it is wide.
    for (const auto& [name, maker] : Charts())
        for (const QSizeF size : {QSizeF(800, 500), QSizeF(480, 320), QSizeF(1600, 900), QSizeF(620, 700)})
            QTest::addRow("%s %gx%g", qPrintable(name), size.width(), size.height()) << name << size;
}

void ChartLayoutTest::everyTextWholeAndApart()
{
    QFETCH(QString, chart);
    QFETCH(QSizeF, size);
    const Layout layout = Charts().at(chart)(size, charts::Style::Light());
    // A layout without marks has no faults either, so it is ruled out before the faults are
    // counted.
    QVERIFY(!layout.marks.empty());
    const QStringList faults = Faults(layout);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    // The plot shrinks, not the texts: the chart keeps the size asked for
    // while there is room for a plot (26 columns' stacked letters aside).
    if (!chart.startsWith("26 columns"))
        QCOMPARE(layout.size, size);
}

void ChartLayoutTest::groupedBars_data()
{
    QTest::addColumn<crosstab::Chart>("model");
    QTest::addColumn<QStringList>("ticks");
    // The axis is not rounded up past the tallest bar: T1 reaches 70 %, and its last tick is 60 %,
    // the last step of 20 below that.
    QTest::newRow("T1") << T1() << QStringList{"0 %", "20 %", "40 %", "60 %"};
    QTest::newRow("T2") << T2() << QStringList{"0 %", "20 %", "40 %", "60 %"};
    QTest::newRow("zero lines left out") << WithoutZeroLines() << QStringList{"0 %", "20 %", "40 %", "60 %"};
    QTest::newRow("below minimum base") << BelowMinimumBase() << QStringList{"0 %", "20 %", "40 %", "60 %"};
}

// Bars in the grid's order, heights in proportion to the percentages, each
// letter over its own bar and each column's letter under it.
void ChartLayoutTest::groupedBars()
{
    QFETCH(crosstab::Chart, model);
    QFETCH(QStringList, ticks);
    const Layout layout = charts::LayOutCrosstab(model, Bars::Grouped, {800, 500}, charts::Style::Light());
    QCOMPARE(layout.title, QStringLiteral("Column %"));
    QStringList tickTexts;
    for (const Mark* tick : Marks(layout, Mark::Kind::Text, Mark::Role::Tick))
        tickTexts << tick->text;
    QCOMPARE(tickTexts, ticks);

    const auto bars = Marks(layout, Mark::Kind::Bar, Mark::Role::Answer);
    QCOMPARE(bars.size(), model.rows.size() * model.columns.size());
    // Carried over from one answer to the next, so each bar must start to the right of the one
    // before across the whole chart, not just within its cluster.
    qreal lastX = -1;
    // Pixels per percentage point, measured on the first bar, whose percentage is above zero in
    // all these models. The other bars are held against it, so the test needs no knowledge of the
    // plot's height.
    const qreal unit
        = Bar(layout, static_cast<int>(model.rows[0].gridRow), static_cast<int>(model.columns[0].gridColumn))
              ->rect.height()
          / model.percent[0];
    for (std::size_t r = 0; r < model.rows.size(); ++r)
        for (std::size_t c = 0; c < model.columns.size(); ++c) {
            const int gridRow = static_cast<int>(model.rows[r].gridRow);
            const int gridColumn = static_cast<int>(model.columns[c].gridColumn);
            const Mark* bar = Bar(layout, gridRow, gridColumn);
            QVERIFY(bar);
            const std::size_t cell = model.Cell(r, c);
            QVERIFY(bar->rect.left() > lastX);  // row by row, then column by column
            lastX = bar->rect.left();
            QVERIFY(std::abs(bar->rect.height() - unit * model.percent[cell]) < 0.01);
            // Grouped bars take their colour from the column; in the stacked chart it goes by the
            // answer.
            QCOMPARE(bar->fill, charts::Palette()[c]);
            QCOMPARE(bar->penStyle, model.columns[c].belowMinimumBase ? Qt::DashLine : Qt::SolidLine);
            QCOMPARE(bar->pen, QColor(Qt::black));

            const Mark* value = InCell(Marks(layout, Mark::Kind::Text, Mark::Role::BarValue), gridRow, gridColumn);
            QCOMPARE(Text(value), QString::fromStdString(model.percentText[cell]));
            // The y axis points down, so "above" means a smaller y: from the top come the letters,
            // then the value, then the bar.
            QVERIFY(value->rect.bottom() <= bar->rect.top());
            const Mark* letters = InCell(Marks(layout, Mark::Kind::Text, Mark::Role::Letters), gridRow, gridColumn);
            QCOMPARE(Text(letters), QString::fromStdString(model.letters[cell]));
            if (letters) {
                QCOMPARE(letters->rect.center().x(), bar->rect.center().x());
                QVERIFY(letters->rect.bottom() <= bar->rect.top() && letters->rect.top() >= value->rect.bottom());
            }
            // A column's letter stands under its bar in every cluster, and these marks share one
            // grid position. InCell() would give the first of them each time, so the loop looks
            // for one centred under this very bar.
            bool under = false;
            for (const Mark* letter : Marks(layout, Mark::Kind::Text, Mark::Role::ColumnLetter))
                under |= letter->gridColumn == gridColumn && letter->rect.top() >= bar->rect.bottom()
                         && std::abs(letter->rect.center().x() - bar->rect.center().x()) < 0.01
                         && letter->text == QString::fromStdString(model.columns[c].letter);
            QVERIFY2(under, "the column's letter under the bar");
        }
    for (std::size_t r = 0; r < model.rows.size(); ++r)
        QCOMPARE(Text(InCell(Marks(layout, Mark::Kind::Text, Mark::Role::Answer),
                             static_cast<int>(model.rows[r].gridRow), 0)),
                 QString::fromStdString(model.rows[r].label));
    QStringList legend, caption;
    for (const Mark* text : Marks(layout, Mark::Kind::Text, Mark::Role::Legend))
        legend << text->text;
    // Line breaks are turned back into blanks, because where the caption wraps depends on the
    // width and is not at issue here.
    for (const Mark* text : Marks(layout, Mark::Kind::Text, Mark::Role::Caption))
        caption << QString(text->text).replace('\n', ' ');
    QCOMPARE(legend.first(),
             QStringLiteral("%1 (A)  n = %2")
                 .arg(QString::fromStdString(model.columns[0].label), QString::fromStdString(model.columns[0].base)));
    QCOMPARE(legend.size(), static_cast<qsizetype>(model.columns.size()));
    QCOMPARE(caption, (QStringList{QString::fromStdString(model.legend), QString::fromStdString(model.chiSquare)}));
    const auto swatches = Marks(layout, Mark::Kind::Swatch);
    // The last swatch belongs to the last column, the one that falls below the minimum base in
    // that model, and it must be dashed like the column's bars.
    QCOMPARE(swatches.back()->penStyle, model.columns.back().belowMinimumBase ? Qt::DashLine : Qt::SolidLine);
}

void ChartLayoutTest::stackedBars_data()
{
    QTest::addColumn<crosstab::Chart>("model");
    QTest::newRow("T1") << T1();
    QTest::newRow("T2") << T2();
    QTest::newRow("below minimum base") << BelowMinimumBase();
}

// One 100 % bar per column, the first answer on top; a segment's text inside
// it in black or white, whichever reads on its fill.
void ChartLayoutTest::stackedBars()
{
    QFETCH(crosstab::Chart, model);
    const Layout layout = charts::LayOutCrosstab(model, Bars::Stacked, {800, 500}, charts::Style::Light());
    QStringList ticks;
    for (const Mark* tick : Marks(layout, Mark::Kind::Text, Mark::Role::Tick))
        ticks << tick->text;
    QCOMPARE(ticks, (QStringList{"0 %", "20 %", "40 %", "60 %", "80 %", "100 %"}));
    QStringList legend;
    for (const Mark* text : Marks(layout, Mark::Kind::Text, Mark::Role::Legend))
        legend << text->text;
    // Stacked, the legend names the answers, one entry per row of the table, while the columns are
    // named under their bars.
    QCOMPARE(legend.size(), static_cast<qsizetype>(model.rows.size()));
    QCOMPARE(legend.first(), QString::fromStdString(model.rows.front().label));

    // -1 means not yet measured. The first column sets the height and the others must match it,
    // since each column's percentages add up to 100.
    qreal stackHeight = -1;
    for (std::size_t c = 0; c < model.columns.size(); ++c) {
        const int gridColumn = static_cast<int>(model.columns[c].gridColumn);
        qreal sum = 0, lastTop = -1;
        for (std::size_t r = 0; r < model.rows.size(); ++r) {
            const int gridRow = static_cast<int>(model.rows[r].gridRow);
            const Mark* segment = Bar(layout, gridRow, gridColumn);
            QVERIFY(segment);
            QCOMPARE(segment->fill, charts::Palette()[r]);
            QVERIFY(segment->rect.top() > lastTop);  // first answer on top
            lastTop = segment->rect.top();
            sum += segment->rect.height();
            const std::size_t cell = model.Cell(r, c);
            const Mark* value = InCell(Marks(layout, Mark::Kind::Text, Mark::Role::BarValue), gridRow, gridColumn);
            QVERIFY2(value, "every segment of these tables is high enough for its text");
            QCOMPARE(value->text, QString::fromStdString(model.percentText[cell]));
            QVERIFY(segment->rect.contains(value->rect));
            QVERIFY(theme::Contrast(value->pen, segment->fill) >= theme::kReadableContrast);
            QVERIFY(value->pen == QColor(Qt::black) || value->pen == QColor(Qt::white));
            const Mark* letters = InCell(Marks(layout, Mark::Kind::Text, Mark::Role::Letters), gridRow, gridColumn);
            QCOMPARE(Text(letters), QString::fromStdString(model.letters[cell]));
            if (letters) {
                QVERIFY(segment->rect.contains(letters->rect));
                QVERIFY(letters->font.bold());
                QCOMPARE(letters->pen, value->pen);
            }
        }
        const Mark* heading = InCell(Marks(layout, Mark::Kind::Text, Mark::Role::Axis), 0, gridColumn);
        // The heading sits in grid row 0 and may be wrapped between the column's name and its
        // base, so breaks are made blanks before comparing.
        QCOMPARE(QString(Text(heading)).replace('\n', ' '),
                 QString::fromStdString(model.columns[c].label + " n = " + model.columns[c].base));
        if (stackHeight < 0)
            stackHeight = sum;
        QVERIFY(std::abs(sum - stackHeight) < 0.01);
    }
    // A segment lower than a line leaves its text out.
    crosstab::Chart thin = T2();
    // 60 + 1 + 39 still makes 100, so the column keeps its full height. In a chart 500 pixels
    // high, 1 % is less than 5 pixels, too low for a text of 13.
    thin.percent[thin.Cell(1, 0)] = 1;
    thin.percent[thin.Cell(2, 0)] = 39;
    const Layout thinLayout = charts::LayOutCrosstab(thin, Bars::Stacked, {800, 500}, charts::Style::Light());
    // Cell() counts rows and columns from 0, the grid from 1: the thin segment (1, 0) is grid cell
    // 2, 1, and the one below it is 3, 1.
    QVERIFY(!InCell(Marks(thinLayout, Mark::Kind::Text, Mark::Role::BarValue), 2, 1));
    QVERIFY(InCell(Marks(thinLayout, Mark::Kind::Text, Mark::Role::BarValue), 3, 1));
}

// Beyond eight columns the colours repeat; the letters go to Z.
void ChartLayoutTest::columnsRepeatTheColours()
{
    const crosstab::Chart model = TwentySixColumns();
    const Layout layout = charts::LayOutCrosstab(model, Bars::Grouped, {1600, 900}, charts::Style::Light());
    QStringList letters;
    // Each letter appears once per answer, so the Yes and No clusters hold every letter twice;
    // repeats are dropped before counting.
    for (const Mark* letter : Marks(layout, Mark::Kind::Text, Mark::Role::ColumnLetter))
        if (letter->gridRow == 0 && !letters.contains(letter->text))
            letters << letter->text;
    QCOMPARE(letters.size(), 26);
    QCOMPARE(letters.front(), QStringLiteral("A"));
    QCOMPARE(letters.back(), QStringLiteral("Z"));
    // The ninth column, c = 8, starts the palette again at 0, and the 26th gets colour 25 % 8 = 1.
    for (int c = 0; c < 26; ++c)
        QCOMPARE(Bar(layout, 1, c + 1)->fill, charts::Palette()[static_cast<std::size_t>(c % 8)]);
    QCOMPARE(Bar(layout, 1, 9)->fill, Bar(layout, 1, 1)->fill);
    // A run of letters wider than its bar is broken between letters, whole.
    const Mark* many = InCell(Marks(layout, Mark::Kind::Text, Mark::Role::Letters), 1, 26);
    QVERIFY(many->text.count('\n') >= 1);
    QCOMPARE(QString(many->text).remove('\n'), QStringLiteral("ABCDEFGHIJKLM"));

    // Stacked, headings too wide for their bars unbroken give way to a key
    // in the caption; the letters stay under the bars.
    const Layout stacked = charts::LayOutCrosstab(model, Bars::Stacked, {800, 500}, charts::Style::Light());
    QVERIFY(Marks(stacked, Mark::Kind::Text, Mark::Role::Axis).empty());
    QCOMPARE(Marks(stacked, Mark::Kind::Text, Mark::Role::ColumnLetter).size(), std::size_t{26});
    QVERIFY(QString(Marks(stacked, Mark::Kind::Text, Mark::Role::Caption).front()->text)
                .replace('\n', ' ')
                .endsWith("Group 25 (Y) n = 50, Group 26 (Z) n = 50"));
}

// A long answer wraps at blanks under its cluster, never cut short.
void ChartLayoutTest::longAnswerWraps()
{
    for (const QSizeF size : {QSizeF(480, 320), QSizeF(800, 500)}) {
        const Layout layout = charts::LayOutCrosstab(LongAnswer(), Bars::Grouped, size, charts::Style::Light());
        const Mark* answer = InCell(Marks(layout, Mark::Kind::Text, Mark::Role::Answer), 1, 0);
        QVERIFY(answer);
        QVERIFY(answer->text.count('\n') >= 1);
        // Comparing the whole text after undoing the breaks proves two things: no word was lost,
        // and breaks replaced blanks instead of splitting words.
        QCOMPARE(QString(answer->text).replace('\n', ' '), kLongAnswer);
        const Layout stacked = charts::LayOutCrosstab(LongAnswer(), Bars::Stacked, size, charts::Style::Light());
        const Mark* legend = InCell(Marks(stacked, Mark::Kind::Text, Mark::Role::Legend), 1, 0);
        QCOMPARE(QString(legend->text).replace('\n', ' '), kLongAnswer);
    }
}

void ChartLayoutTest::frequencyBars_data()
{
    QTest::addColumn<stats::FrequencyChart>("model");
    QTest::addColumn<charts::Height>("height");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("topTick");
    QTest::addColumn<QString>("firstValue");
    // The top tick follows from the model: the tallest of the few values is 8 of 20, which is 40 %
    // or a count of 8, and the histogram's highest bin is 20 of 200, which is 10 %. An empty first
    // value means that no value label is compared.
    QTest::newRow("few values %") << FewValues() << charts::Height::Percent << "Frequency"
                                  << "40 %"
                                  << "15.0";
    QTest::newRow("few values count") << FewValues() << charts::Height::Count << "Frequency"
                                      << "8"
                                      << "3";
    QTest::newRow("histogram %") << Histogram() << charts::Height::Percent << "Histogram"
                                 << "10 %"
                                 << "";
    QTest::newRow("histogram count") << Histogram() << charts::Height::Count << "Histogram"
                                     << "20"
                                     << "";
    QTest::newRow("one value") << OneValue() << charts::Height::Percent << "Frequency"
                               << "100 %"
                               << "100.0";
}

// Bars in the list's order, % or count; mean solid and median dashed, each
// labelled; the box strip under the axis.
void ChartLayoutTest::frequencyBars()
{
    QFETCH(stats::FrequencyChart, model);
    QFETCH(charts::Height, height);
    QFETCH(QString, title);
    QFETCH(QString, topTick);
    QFETCH(QString, firstValue);
    const Layout layout = charts::LayOutFrequency(model, height, {800, 500}, charts::Style::Light());
    QCOMPARE(layout.title, title);
    QCOMPARE(Marks(layout, Mark::Kind::Text, Mark::Role::Tick).back()->text, topTick);
    const auto bars = Marks(layout, Mark::Kind::Bar, Mark::Role::Answer);
    QCOMPARE(bars.size(), model.bars.size());
    const bool percent = height == charts::Height::Percent;
    const auto figure
        = [&](std::size_t i) { return percent ? model.bars[i].percent : static_cast<double>(model.bars[i].count); };
    // The scale is taken from the tallest bar and not from the first: the histogram's first bin is
    // empty, and dividing by its count would be a division by zero.
    std::size_t tallest = 0;
    for (std::size_t i = 0; i < bars.size(); ++i)
        if (figure(i) > figure(tallest))
            tallest = i;
    const qreal unit = bars[tallest]->rect.height() / figure(tallest);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        QVERIFY(std::abs(bars[i]->rect.height() - unit * figure(i)) < 0.01);
        // Histogram bins may touch, so the left edge may equal the previous right edge, with a
        // hundredth of a pixel for rounding.
        if (i > 0)
            QVERIFY(bars[i]->rect.left() >= bars[i - 1]->rect.right() - 0.01);
    }
    const auto values = Marks(layout, Mark::Kind::Text, Mark::Role::BarValue);
    if (!firstValue.isEmpty())
        QCOMPARE(values.front()->text, firstValue);

    // Each line solid or dashed, perhaps in pieces around a bar's figure,
    // down to the axis.
    const auto lines = Marks(layout, Mark::Kind::Line, Mark::Role::Mean);
    const auto dashed = Marks(layout, Mark::Kind::Line, Mark::Role::Median);
    QVERIFY(!lines.empty() && !dashed.empty());
    // The bottom of any bar is the axis, even of one without height such as the histogram's first.
    const qreal axis = bars.front()->rect.bottom();
    for (const auto& [pieces, style] : {std::pair{lines, Qt::SolidLine}, std::pair{dashed, Qt::DashLine}}) {
        for (const Mark* piece : pieces) {
            QCOMPARE(piece->penStyle, style);
            QCOMPARE(piece->line.x1(), pieces.front()->line.x1());
        }
        // The pieces are listed from top to bottom, so the last one's lower end has to meet the
        // axis.
        QCOMPARE(pieces.back()->line.y2(), axis);
    }
    QCOMPARE(Marks(layout, Mark::Kind::Text, Mark::Role::Mean)[0]->text,
             "Mean " + QString::fromStdString(model.mean->text));
    QCOMPARE(Marks(layout, Mark::Kind::Text, Mark::Role::Median)[0]->text,
             "Median " + QString::fromStdString(model.median->text));
    // The mean between the bars of the values around it: on a histogram's
    // linear axis, and at 2.75 three quarters of the way from 2 to 3.
    if (model.form == stats::FrequencyChart::Form::Bars && model.bars.size() > 2) {
        const qreal two = bars[1]->rect.center().x(), three = bars[2]->rect.center().x();
        QVERIFY(std::abs(lines[0]->line.x1() - (two + 0.75 * (three - two))) < 0.01);
    }
    const auto box = Marks(layout, Mark::Kind::Bar, Mark::Role::Box);
    QCOMPARE(box.size(), std::size_t{1});
    // The strip is below the bars: its top has a greater y than their foot.
    QVERIFY(box[0]->rect.top() > bars[0]->rect.bottom());
    QCOMPARE(Marks(layout, Mark::Kind::Dot, Mark::Role::Box).size(), std::size_t{1});
    QStringList boxTexts;
    for (const Mark* text : Marks(layout, Mark::Kind::Text, Mark::Role::Box))
        boxTexts << text->text;
    // The order is that of the values, smallest first. The median is not among these texts, as it
    // is labelled at its own line above.
    QCOMPARE(boxTexts, (QStringList{"Min " + QString::fromStdString(model.minimum->text),
                                    "Q1 " + QString::fromStdString(model.firstQuartile->text),
                                    "Q3 " + QString::fromStdString(model.thirdQuartile->text),
                                    "Max " + QString::fromStdString(model.maximum->text)}));
}

void ChartLayoutTest::descriptions_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QStringList>("parts");
    // The parts are searched for separately, so the test fixes the wording of each but not what
    // stands between them. The letters of a cell are read out as words: "BC" becomes "higher than
    // B and C".
    QTest::newRow("T2 grouped") << "T2 grouped"
                                << QStringList{"Column % by answer",
                                               "Satisfied: North (A) 60.0 %, higher than B and C; Centre (B) 45.0 %, "
                                               "higher than C; South (C) 30.0 %.",
                                               "Dissatisfied: North (A) 15.0 %; Centre (B) 25.0 %; South (C) 35.0 %, "
                                               "higher than A.",
                                               "Bases: North (A) n = 100, Centre (B) n = 100, South (C) n = 100.",
                                               "Pearson chi-square 19.667, df 4, p 0.0006, Cramér's V 0.181."};
    QTest::newRow("T2 stacked") << "T2 stacked"
                                << QStringList{"stacked", "North (A): Satisfied 60.0 %, higher than B and C; Neutral "
                                                          "25.0 %; Dissatisfied 15.0 %."};
    // The base in words, 12 + 14 + 14 = 40, with the star kept in the column's letter and the
    // reason spelled out for those who cannot see the dashes.
    QTest::newRow("below minimum base") << "below minimum base grouped"
                                        << QStringList{"South (C*) n = 40 (below the minimum base, not tested)"};
    QTest::newRow("few values") << "few values %"
                                << QStringList{"Frequency of 20 values", "1 15.0 %; 2 25.0 %",
                                               "Mean 2.75, median 3, first quartile 2"};
    QTest::newRow("histogram") << "histogram count"
                               << QStringList{"Histogram of 200 values, bins of 5", "100 to 105 0"};
}

void ChartLayoutTest::descriptions()
{
    QFETCH(QString, chart);
    QFETCH(QStringList, parts);
    const QString description = Charts().at(chart)({800, 500}, charts::Style::Light()).description;
    for (const QString& part : parts)
        QVERIFY2(description.contains(part), qPrintable(description));
}

void ChartLayoutTest::renderedBarHeights_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

// The bars' heights in device pixels: the logical height times the scale.
void ChartLayoutTest::renderedBarHeights()
{
    QFETCH(qreal, scale);
    const Layout layout = charts::LayOutCrosstab(T2(), Bars::Grouped, {800, 500}, charts::Style::Light());
    const QImage image = charts::ToImage(layout, scale);
    // At 1.5 this gives 1200 x 750. Rounding up keeps a fractional edge from being cut off.
    QCOMPARE(image.size(), QSize(qCeil(800 * scale), qCeil(500 * scale)));
    QCOMPARE(image.devicePixelRatio(), scale);
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
    for (int column : {1, 2, 3}) {
        const QRectF bar = Bar(layout, 1, column)->rect;
        // At a scale of 1.5 a bar's edges can fall between pixels, so the run may differ from the
        // exact height by up to two pixels.
        QVERIFY(std::abs(BarRun(image, bar, scale) - bar.height() * scale) <= 2);
        // The fill inside its outline.
        QCOMPARE(
            image.pixelColor(static_cast<int>(bar.center().x() * scale), static_cast<int>(bar.center().y() * scale)),
            charts::Palette()[static_cast<std::size_t>(column - 1)]);
    }
}

// Title, description, the bars as rectangles and every text, accents too.
void ChartLayoutTest::svgHoldsTheChart()
{
    const Layout layout = charts::LayOutCrosstab(Accents(), Bars::Grouped, {800, 500}, charts::Style::Light());
    const QByteArray svg = charts::ToSvg(layout);
    QXmlStreamReader xml(svg);
    QString title, description, viewBox, width;
    QStringList texts;
    std::vector<QRectF> rects;
    QString element;
    while (!xml.atEnd()) {
        // Only the starts of elements matter; readElementText() below moves the reader on past the
        // element's end by itself.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == u"svg") {
            viewBox = attributes.value("viewBox").toString();
            width = attributes.value("width").toString();
        } else if (xml.name() == u"title") {
            title = xml.readElementText();
        } else if (xml.name() == u"desc") {
            description = xml.readElementText();
        } else if (xml.name() == u"text") {
            // A text may be split into child elements. Without this option the reader reports an
            // error on the first child it meets.
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        } else if (xml.name() == u"rect") {
            rects.emplace_back(attributes.value("x").toDouble(), attributes.value("y").toDouble(),
                               attributes.value("width").toDouble(), attributes.value("height").toDouble());
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(viewBox, QStringLiteral("0 0 800 500"));
    // 800 / 96 x 25.4 is 211.67, so a width in millimetres and one in pixels are both accepted.
    QVERIFY2(width.startsWith("211.") || width.startsWith("800"), qPrintable(width));  // 800 px at 96 dpi
    QCOMPARE(title, layout.title);
    QCOMPARE(description, layout.description);
    for (const QString expected : {"Région Nord (A)  n = 100", "Unzufrieden ä", "Très satisfait", "45.0", "B"})
        QVERIFY2(texts.contains(expected), qPrintable(texts.join(" | ")));
    for (const Mark* bar : Marks(layout, Mark::Kind::Bar, Mark::Role::Answer)) {
        // The rectangle is drawn half a pixel inside the mark on every side, so that an outline
        // one pixel wide stays within the mark's bounds.
        const QRectF drawn = bar->rect.adjusted(0.5, 0.5, -0.5, -0.5);
        QVERIFY2(std::any_of(rects.begin(), rects.end(),
                             [&](const QRectF& r) {
                                 return std::abs(r.x() - drawn.x()) < 0.01 && std::abs(r.y() - drawn.y()) < 0.01
                                        && std::abs(r.height() - drawn.height()) < 0.01;
                             }),
                 "a bar's rectangle");
    }
}

// One vector page of the chart's size in points, its font embedded and its
// texts mapped back to their characters (the accents included).
void ChartLayoutTest::pdfIsValidWithItsFont()
{
    const Layout layout = charts::LayOutCrosstab(Accents(), Bars::Grouped, {800, 500}, charts::Style::Light());
    const QByteArray pdf = charts::ToPdf(layout);
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    // A PDF embeds a TrueType font under the first key and a CFF font under the second; either
    // will do.
    QVERIFY(pdf.contains("/FontFile2") || pdf.contains("/FontFile3"));
    QVERIFY(pdf.contains("DejaVuSans"));
    // The line end is part of the search, or the page tree's "/Type /Pages" would be taken for a
    // page.
    QCOMPARE(pdf.count("/Type /Page\n"), 1);
    // A point is 1/72 inch and a pixel 1/96: 800 x 72 / 96 = 600 and 500 x 72 / 96 = 375.
    QVERIFY(pdf.contains("/MediaBox [0 0 600.000000 375.000000]"));
    QVERIFY(!pdf.contains("/Subtype /Image"));  // vector, no picture of the chart
    // Raised to capitals because the hexadecimal codes in the map may be written in either case.
    const QByteArray streams = PdfStreams(pdf).toUpper();
    QVERIFY(streams.contains("<00E9>"));  // é, in the text's map back to characters
    QVERIFY(streams.contains("<00E4>"));  // ä
}

// An image at twice the logical size and the SVG; no text flavour.
void ChartLayoutTest::mimeDataIsImageAndSvg()
{
    const Layout layout = charts::LayOutCrosstab(T2(), Bars::Grouped, {800, 500}, charts::Style::Light());
    // The caller owns the object as long as it is not handed to the clipboard, so the test deletes
    // it through the pointer.
    std::unique_ptr<QMimeData> data(charts::ToMimeData(layout));
    QVERIFY(data->hasImage());
    QVERIFY(!data->hasText());
    QVERIFY(!data->hasHtml());
    QVERIFY(data->formats().contains("image/svg+xml"));
    QVERIFY(data->data("image/svg+xml").contains("<svg"));
    const QImage image = qvariant_cast<QImage>(data->imageData());
    QCOMPARE(image.size(), QSize(1600, 1000));
}

// The screen follows the palette; copies and files are light whatever it is.
void ChartLayoutTest::viewDarkOnScreenLightInCopies()
{
    charts::ChartView view;
    QPalette dark = view.palette();
    // Two colours of the view's own palette are replaced and the rest stay, so the background can
    // be told from the text and from white.
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    view.setPalette(dark);
    view.resize(640, 400);
    view.SetSource(CrosstabMaker(T2(), Bars::Grouped));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.Shown().size, QSizeF(640, 400));
    QCOMPARE(view.Shown().background, QColor(0x35, 0x35, 0x35));
    const Mark* title = Marks(view.Shown(), Mark::Kind::Text, Mark::Role::Title)[0];
    QVERIFY(theme::Contrast(title->pen, view.Shown().background) >= theme::kReadableContrast);
    QCOMPARE(Bar(view.Shown(), 1, 1)->fill, charts::Palette()[0]);  // fills unchanged
    // Reads the painted pixels as well: the layout's background could be right and the painting
    // still leave it out.
    const QImage screen = view.grab().toImage();
    QCOMPARE(screen.pixelColor(3, 3), QColor(0x35, 0x35, 0x35));

    const Layout light = view.LightLayout();
    QCOMPARE(light.size, QSizeF(640, 400));
    QCOMPARE(light.background, QColor(Qt::white));
    QCOMPARE(Marks(light, Mark::Kind::Text, Mark::Role::Title)[0]->pen, QColor(Qt::black));
    view.CopyChart();
    // Twice the view's 640 x 400.
    const QImage copied = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
    QCOMPARE(copied.size(), QSize(1280, 800));
    QCOMPARE(copied.pixelColor(3, 3), QColor(Qt::white));

    // A palette switched while shown: laid out again.
    view.setPalette(QPalette(QColor(Qt::white)));
    QVERIFY(view.Shown().background.lightnessF() > 0.9);
    // A resize too.
    view.resize(500, 330);
    // No event loop runs between the resize and this check, so the view must lay itself out within
    // the call.
    QCOMPARE(view.Shown().size, QSizeF(500, 330));
    QCOMPARE(view.accessibleName(), QStringLiteral("Column %"));
    QCOMPARE(view.accessibleDescription(), view.Shown().description);
    // Asks through the interface a screen reader uses, not just the widget's property. The
    // interface is kept by Qt and is not deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    QCOMPARE(accessible->text(QAccessible::Description), view.Shown().description);
    QVERIFY(view.Shown().description.startsWith("Column % by answer"));
}

// Ctrl+C and the context menu's Copy Chart put the chart on the clipboard;
// Refresh lays the source out again.
void ChartLayoutTest::viewCopiesAndSavesByItsMenu()
{
    // Declared before the view, as the view's source refers to it and must not outlast it.
    // Captured by reference, unlike in CrosstabMaker(), so the test can change the table behind
    // the view's back.
    crosstab::Chart model = T1();
    charts::ChartView view;
    view.resize(600, 400);
    view.SetSource([&model](const QSizeF& size, const charts::Style& style) {
        return charts::LayOutCrosstab(model, Bars::Grouped, size, style);
    });
    view.show();
    view.activateWindow();
    // The shortcut works in the active window, so the key has to wait for the activation.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    view.setFocus();

    // A known text is put there first: once it is gone, the copy has replaced the clipboard's
    // content and added no text of its own.
    QGuiApplication::clipboard()->setText("before");
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasText());

    QGuiApplication::clipboard()->setText("before");
    QStringList offered;
    // Set up before the event is sent, as the menu may hold sendEvent() until it is closed. The
    // list is captured by reference and read after that.
    WhenShown<QMenu>([&offered](QMenu* menu) {
        for (QAction* action : menu->actions())
            offered << action->text();
        menu->actions().first()->trigger();
        // Triggering an action from code does not close the menu, so it is closed explicitly to
        // let the event's handler return.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 100), view.mapToGlobal(QPoint(100, 100)));
    QApplication::sendEvent(&view, &event);
    QCOMPARE(offered, (QStringList{"Copy Chart", "Save Chart..."}));
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());

    model = T2();
    // The view is not told that the model has changed; it shows the new table, three by three,
    // once it asks its source again.
    view.Refresh();
    QCOMPARE(Marks(view.Shown(), Mark::Kind::Bar, Mark::Role::Answer).size(), std::size_t{9});
}

void ChartLayoutTest::viewSavesByTheDialog_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("png") << "PNG image (*.png)"
                         << "chart"
                         << "chart.png" << QByteArray("\x89PNG");
    QTest::newRow("svg") << "SVG image (*.svg)"
                         << "report"
                         << "report.svg" << QByteArray("<?xml");
    // A typed extension must not be doubled, and the accents have to survive in the file's name.
    QTest::newRow("pdf, extension typed") << "PDF document (*.pdf)"
                                          << "Résumé.pdf"
                                          << "Résumé.pdf" << QByteArray("%PDF");
}

// Save Chart... through the file dialog: the filter chosen decides the
// format, the extension is added when missing, the file is light.
void ChartLayoutTest::viewSavesByTheDialog()
{
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QFETCH(QByteArray, start);
    QTemporaryDir folder;
    charts::ChartView view;
    view.resize(600, 400);
    view.SetSource(CrosstabMaker(Accents(), Bars::Stacked));
    view.show();
    QStringList filters;
    // The lambda uses the test's locals by reference, which holds because SaveChart() below waits
    // for the dialog to be answered.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        // The name set whole rather than key by key: on X the dialog's
        // completer takes the keys as a path to complete.
        dialog->setDirectory(folder.path());
        dialog->selectNameFilter(filter);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
        static_cast<QDialog*>(dialog)->accept();  // Save
    });
    view.SaveChart();
    QCOMPARE(filters, charts::ChartView::kSaveFilters);
    QFile saved(folder.filePath(file));
    QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(QDir(folder.path()).entryList(QDir::Files).join(" ")));
    const QByteArray bytes = saved.readAll();
    QVERIFY(bytes.startsWith(start));
    if (file.endsWith(".png")) {
        const QImage image = QImage::fromData(bytes);
        // Twice the view's 600 x 400, like the copy on the clipboard.
        QCOMPARE(image.size(), QSize(1200, 800));
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
    }
    // Exactly one file: the name without its extension must not be left beside the finished one.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 1);
}

// No table: the background alone, nothing copied or saved.
void ChartLayoutTest::emptyModelShowsNothing()
{
    charts::ChartView view;
    view.resize(480, 320);
    // A model without rows or columns. The view is not shown in this test, so the checks rest on
    // its layout and on a grabbed picture.
    view.SetSource(CrosstabMaker(crosstab::Chart{}, Bars::Grouped));
    QVERIFY(view.Shown().marks.empty());
    QVERIFY(
        charts::LayOutFrequency(stats::FrequencyChart{}, charts::Height::Percent, {480, 320}, charts::Style::Light())
            .marks.empty());
    const QImage screen = view.grab().toImage();
    // The centre of the 480 x 320 view, where a plot would be if one were drawn.
    QCOMPARE(screen.pixelColor(240, 160), view.palette().color(QPalette::Window));
    QGuiApplication::clipboard()->setText("before");
    view.CopyChart();
    // The text put there first is still the content, so copying an empty chart leaves the
    // clipboard alone instead of clearing it.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    QTemporaryDir folder;
    // Saving without the dialog, by path and filter. It has to report the refusal and leave no
    // empty file behind.
    QVERIFY(!view.SaveChartTo(folder.filePath("empty"), charts::ChartView::kSaveFilters[0]));
    QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

QTEST_MAIN(ChartLayoutTest)
#include "tst_chart_layout.moc"
