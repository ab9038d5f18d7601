/*
 * Turns the figures of a crosstab or a frequency table into a Layout: a list of placed marks
 * (bars, lines, texts, swatches) with a title, a description in words and a final size; nothing is
 * painted here. Both entry points work down the page: title and legend or labels first, then a
 * pass that wraps and measures the texts, then the plot height that is left over, and only then
 * the axis, the bars and what goes over and under them. The order in which marks are appended
 * matters, because axis lines are meant to lie over bars and some steps look at the marks already
 * there. The layout can come back larger than the size asked for, so later steps read layout.size
 * rather than the size passed in.
 */
#include "app/Chart.h"

#include "app/ChartText.h"
#include "app/Theme.h"
#include "crosstab/Crosstab.h"
#include "stats/FrequencyChart.h"

#include <algorithm>
#include <cmath>

namespace charts {

namespace {

constexpr qreal kMargin = 12;
constexpr qreal kGap = 8;  // between the chart's parts
constexpr qreal kTextGap = 3;  // between a bar and its texts
constexpr qreal kSwatch = 12;
constexpr qreal kSmallestPlot = 40;  // below it the chart grows rather than the texts shrink

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Mixes the two colours channel by channel: share 0 gives a, share 1 gives b. White blended with
// black at 0.18 gives 0.82 in each channel, a light grey. The alpha of both colours is dropped and
// the result is opaque.
QColor Blend(const QColor& a, const QColor& b, qreal share)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - share) + b.redF() * share),
                            static_cast<float>(a.greenF() * (1 - share) + b.greenF() * share),
                            static_cast<float>(a.blueF() * (1 - share) + b.blueF() * share));
}

// The index wraps round the palette, so with eight colours index 8 gets the colour of index 0
// again. The legend and the bars both ask with the same row or column index, which is what keeps
// their colours matched.
QColor Fill(std::size_t index)
{
    const auto& palette = Palette();
    return palette[index % palette.size()];
}

// Black or white, whichever reads better on the fill (one of them always
// reads at 4.5:1 or more).
QColor TextOn(const QColor& fill)
{
    const QColor black(Qt::black), white(Qt::white);
    return theme::Contrast(black, fill) >= theme::Contrast(white, fill) ? black : white;
}

// The outline takes the text colour, so a bar stays visible even when its fill is close to the
// background. The crosstab layouts pass dashed for a column below the minimum base; the legend
// swatches and the box of the box strip are built from this mark as well.
Mark BarMark(Mark::Role role, const QRectF& rect, const QColor& fill, const Style& style, bool dashed)
{
    Mark mark;
    mark.kind = Mark::Kind::Bar;
    mark.role = role;
    mark.rect = rect;
    mark.fill = fill;
    mark.pen = style.text;
    mark.penStyle = dashed ? Qt::DashLine : Qt::SolidLine;
    return mark;
}

Mark LineMark(Mark::Role role, const QLineF& line, const QColor& pen, Qt::PenStyle penStyle = Qt::SolidLine)
{
    Mark mark;
    mark.kind = Mark::Kind::Line;
    mark.role = role;
    mark.line = line;
    // A line drawn right to left or upwards would give a rectangle of negative width or height;
    // normalizing keeps rect usable as plain bounds.
    mark.rect = QRectF(line.p1(), line.p2()).normalized();
    mark.pen = pen;
    mark.penStyle = penStyle;
    return mark;
}

// Tags a mark with the grid cell it stands for, working on its own copy. The callers pass row 0
// for a mark that belongs to a whole column, such as a column letter, and column 0 for one that
// belongs to a whole row, such as an answer's label.
Mark InCell(Mark mark, std::size_t row, std::size_t column)
{
    mark.gridRow = static_cast<int>(row);
    mark.gridColumn = static_cast<int>(column);
    return mark;
}

// An empty list has height 0. The layouts rely on this: a bar without letters or without a printed
// value takes no room for them.
qreal LinesHeight(const QStringList& lines, const QFont& font)
{
    return LineHeight(font) * static_cast<qreal>(lines.size());
}

// The value axis: 0 to `top`, a tick every `step`.
struct Axis {
    double top = 10;
    double step = 10;
    bool percent = true;
};

// Up to 15 significant digits and no trailing zeros, so 20.0 becomes "20" and large counts are not
// shortened to exponent form.
QString TickText(double value, bool percent)
{
    const QString number = QString::number(value, 'g', 15);
    return percent ? number + QStringLiteral(" %") : number;
}

// Percentages: 0 to the next 10 % at or above the largest, ticks every 10 %
// (20 % over 50 %); wider steps where the plot is too low for a label per
// tick.
Axis PercentAxis(double largest, qreal plotHeight, qreal lineHeight)
{
    Axis axis;
    // The top does not depend on the plot's height, only the step does. A largest value of 43.2
    // gives 4.32, rounded up to 5, so a top of 50. The small allowance keeps a value that is 30
    // but for rounding noise from jumping to 40, and the floor of 10 keeps the later divisions by
    // the top away from zero when all values are 0.
    axis.top = std::max(10.0, std::ceil(largest / 10 - 1e-9) * 10);
    axis.step = axis.top > 50 ? 20 : 10;
    // The distance between ticks is plotHeight * step / top and must hold a line of text plus 2.
    // With a top of 100, a step of 20, a plot 60 high and lines of 15, ticks would be 12 apart;
    // trying 20 changes nothing, 50 gives 30 and is kept.
    for (double wider : {20.0, 50.0, 100.0}) {
        if (plotHeight * axis.step / axis.top >= lineHeight + 2 || axis.step >= axis.top)
            break;
        axis.step = std::max(axis.step, wider);
    }
    // A widened step can pass the top, for example 50 on an axis that ends at 30; cut back to the
    // top it still leaves one tick above zero.
    axis.step = std::min(axis.step, axis.top);
    return axis;
}

// Counts: a round step (1, 2 or 5 times a power of ten) giving at most ten
// ticks that each have room for their label; the top the next step up.
Axis CountAxis(double largest, qreal plotHeight, qreal lineHeight)
{
    Axis axis;
    axis.percent = false;
    // A largest count of 0 is treated as 1, since the logarithm below needs a positive number and
    // the axis a positive top.
    const double most = std::max(largest, 1.0);
    // Starts the search near the least step that could give ten ticks. For 37 that is 10 to the
    // power floor(log10(3.7)), which is 1; steps 1 and 2 then give 37 and 19 ticks, and step 5
    // gives a top of 40 with 8 ticks. For small counts the power would drop to 0.1, so it is held
    // at 1: counts are whole numbers and need no fractional ticks.
    double power = std::pow(10.0, std::floor(std::log10(most / 10)));
    power = std::max(power, 1.0);
    // This loop has no limit of its own but ends, because the step keeps growing until a single
    // one covers the largest count, and that case returns whatever the plot's height.
    for (;;) {
        for (double factor : {1.0, 2.0, 5.0}) {
            const double step = factor * power;
            const double top = std::max(step, std::ceil(most / step - 1e-9) * step);
            if (top / step <= 10 && plotHeight * step / top >= lineHeight + 2) {
                axis.step = step;
                axis.top = top;
                return axis;
            }
            if (top / step <= 1) {  // one step covers it all: nothing wider helps
                axis.step = step;
                axis.top = top;
                return axis;
            }
        }
        power *= 10;
    }
}

// The grid lines and tick labels of the value axis over `plot`.
void AddValueAxis(Layout& layout, const Axis& axis, const QRectF& plot, const Style& style)
{
    const QFont font = LabelFont();
    const qreal lineHeight = LineHeight(font);
    // The allowance keeps the last tick when the division comes out a hair under a whole number.
    // Where the step does not divide the top, as with 20 on an axis to 30, the ticks stop at 20
    // and the top itself has none.
    const int ticks = static_cast<int>(std::floor(axis.top / axis.step + 1e-9));
    for (int i = 0; i <= ticks; ++i) {
        const double value = axis.step * i;
        // Layout coordinates grow downwards, so values are measured up from the plot's bottom.
        // Tick 0 gets a label but no grid line, since the axis line is drawn there.
        const qreal y = plot.bottom() - plot.height() * value / axis.top;
        if (i > 0)
            layout.marks.push_back(LineMark(Mark::Role::GridLine, QLineF(plot.left(), y, plot.right(), y), style.grid));
        // The label is centred on its tick, so the topmost one can reach half a line above the
        // plot; the layouts leave at least that much headroom. The 6 pixels here are the same 6
        // that TickColumnWidth reserves.
        layout.marks.push_back(TextMark(Mark::Role::Tick, {TickText(value, axis.percent)}, font, style.text,
                                        plot.left() - 6, y - lineHeight / 2, Qt::AlignRight));
    }
}

// Measured before the real axis is known, because the plot's left edge is needed first. Callers
// therefore pass an axis whose top label is at least about as wide as the one that will be used.
qreal TickColumnWidth(const Axis& widest)
{
    return TextWidth(TickText(widest.top, widest.percent), LabelFont()) + 6;
}

// The axes' own lines, drawn over the bars.
void AddAxisLines(Layout& layout, const QRectF& plot, const Style& style)
{
    layout.marks.push_back(
        LineMark(Mark::Role::Axis, QLineF(plot.left(), plot.bottom(), plot.right(), plot.bottom()), style.text));
    layout.marks.push_back(
        LineMark(Mark::Role::Axis, QLineF(plot.left(), plot.top(), plot.left(), plot.bottom()), style.text));
}

// The title, centred over the whole width; returns the y below it.
qreal AddTitle(Layout& layout, const Style& style)
{
    // Reads layout.title and layout.size, so both must be set before the call. With centred
    // alignment the x handed to TextMark is the middle of the text, not its left edge.
    const QFont font = TitleFont();
    const QStringList lines = Wrap(layout.title, font, layout.size.width() - 2 * kMargin);
    layout.marks.push_back(
        TextMark(Mark::Role::Title, lines, font, style.text, layout.size.width() / 2, kMargin, Qt::AlignHCenter));
    return kMargin + LinesHeight(lines, font) + kGap;
}

// One entry of the legend. Grouped charts have an entry per column and fill gridColumn, stacked
// charts have one per answer and fill gridRow; the other index stays 0.
struct LegendItem {
    QString text;
    QColor fill;
    bool dashed = false;
    std::size_t gridRow = 0, gridColumn = 0;
};

// Swatches with their texts, left to right, in as many rows as they need;
// returns the y below them.
qreal AddLegend(Layout& layout, const std::vector<LegendItem>& items, qreal top, const Style& style)
{
    const QFont font = LabelFont();
    const qreal lineHeight = LineHeight(font);
    const qreal left = kMargin, right = layout.size.width() - kMargin;
    const qreal textRoom = right - left - kSwatch - 6;
    qreal x = left, y = top, rowHeight = 0;
    for (const LegendItem& item : items) {
        const QStringList lines = Wrap(item.text, font, textRoom);
        const qreal width = kSwatch + 6 + TextWidth(lines.join(QLatin1Char('\n')), font);
        // The first item of a row is not moved on even when it is too wide, because a fresh row
        // would give it no more room and would leave an empty one behind. Its text has already
        // been wrapped to the width beside a swatch.
        if (x > left && x + width > right) {
            x = left;
            y += rowHeight + 2;
            rowHeight = 0;
        }
        // The swatch is centred on the first line of its text, also when the text runs over
        // several lines.
        const qreal swatchTop = y + (lineHeight - kSwatch) / 2;
        Mark swatch
            = BarMark(Mark::Role::Legend, QRectF(x, swatchTop, kSwatch, kSwatch), item.fill, style, item.dashed);
        swatch.kind = Mark::Kind::Swatch;
        layout.marks.push_back(InCell(swatch, item.gridRow, item.gridColumn));
        layout.marks.push_back(
            InCell(TextMark(Mark::Role::Legend, lines, font, style.text, x + kSwatch + 6, y, Qt::AlignLeft),
                   item.gridRow, item.gridColumn));
        // A row is as tall as its tallest text, so an item that wraps pushes the next row down by
        // its full height.
        rowHeight = std::max(rowHeight, LinesHeight(lines, font));
        x += width + 16;
    }
    return y + rowHeight + kGap;
}

// Paragraphs under the chart, each wrapped to the width.
std::vector<QStringList> CaptionLines(const std::vector<QString>& paragraphs, qreal width)
{
    // Empty paragraphs are dropped here, so an absent legend or test line takes no height. The
    // layouts wrap the caption once and hand the same lines to CaptionHeight and AddCaption; that
    // keeps the space reserved equal to the space used.
    std::vector<QStringList> lines;
    for (const QString& paragraph : paragraphs)
        if (!paragraph.isEmpty())
            lines.push_back(Wrap(paragraph, LabelFont(), width));
    return lines;
}

qreal CaptionHeight(const std::vector<QStringList>& caption)
{
    qreal height = 0;
    for (const QStringList& lines : caption)
        height += LinesHeight(lines, LabelFont());
    return height;
}

void AddCaption(Layout& layout, const std::vector<QStringList>& caption, qreal top, const Style& style)
{
    for (const QStringList& lines : caption) {
        layout.marks.push_back(
            TextMark(Mark::Role::Caption, lines, LabelFont(), style.text, kMargin, top, Qt::AlignLeft));
        top += LinesHeight(lines, LabelFont());
    }
}

// The plot's height from what lies above and below it; at least
// kSmallestPlot, the layout growing taller when the size leaves less.
qreal PlotHeight(Layout& layout, qreal above, qreal below)
{
    // Call this after the width and all the text heights are settled, as it may change
    // layout.size. With a height of 200, 120 above and 100 below, room is -20, so the layout
    // becomes 260 high and the plot 40. In either case the plot's height and both margins add up
    // to layout.size.height().
    const qreal room = layout.size.height() - above - below;
    if (room >= kSmallestPlot)
        return room;
    layout.size.setHeight(above + kSmallestPlot + below);
    return kSmallestPlot;
}

// Gives "Label (A)", or the bare letter for a column without a label, so that the name is not
// empty brackets and a blank.
QString ColumnName(const crosstab::Chart::Column& column)
{
    const QString letter = Q(column.letter);
    return column.label.empty() ? letter : Q(column.label) + QStringLiteral(" (") + letter + QLatin1Char(')');
}

// Turns "BCD" into "B, C and D" and "BC" into "B and C". A single letter, or none, comes back as
// it is, which the early return needs to ensure because takeLast must not be called on an empty
// list.
QString JoinedLetters(const QString& letters)
{
    QStringList names;
    for (QChar letter : letters)
        names << QString(letter);
    if (names.size() <= 1)
        return names.join(QString());
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// "higher than B and C" for the letters a cell carries; lower case ones at
// the looser level.
QString LettersInWords(const std::string& letters)
{
    // Splits the letters by case and drops everything that is neither upper nor lower case. "Bc"
    // becomes "higher than B, higher than c at the looser level"; the lower case letter keeps its
    // case. No letters give an empty string, which CellInWords uses to leave out the comma.
    QString upper, lower;
    for (QChar c : Q(letters)) {
        if (c.isUpper())
            upper += c;
        else if (c.isLower())
            lower += c;
    }
    QStringList parts;
    if (!upper.isEmpty())
        parts << QStringLiteral("higher than ") + JoinedLetters(upper);
    if (!lower.isEmpty())
        parts << QStringLiteral("higher than ") + JoinedLetters(lower) + QStringLiteral(" at the looser level");
    return parts.join(QStringLiteral(", "));
}

// The name is whatever varies within the sentence: the column's name for grouped bars, the
// answer's label for stacked ones.
QString CellInWords(const crosstab::Chart& chart, std::size_t row, std::size_t column, const QString& name)
{
    const std::size_t cell = chart.Cell(row, column);
    QString words = name + QLatin1Char(' ') + Q(chart.percentText[cell]) + QStringLiteral(" %");
    const QString letters = LettersInWords(chart.letters[cell]);
    if (!letters.isEmpty())
        words += QStringLiteral(", ") + letters;
    return words;
}

// Says the whole chart in words, including figures for which a stacked bar may have no room. The
// sentences follow the drawing: one per answer with the columns inside it for grouped bars, one
// per column with the answers inside it for stacked bars. The bases follow, then the legend and
// the test line where they are not empty.
QString CrosstabDescription(const crosstab::Chart& chart, Bars bars)
{
    QStringList sentences;
    QStringList bases;
    for (const auto& column : chart.columns)
        bases << ColumnName(column) + QStringLiteral(" n = ") + Q(column.base)
                     + (column.belowMinimumBase ? QStringLiteral(" (below the minimum base, not tested)") : QString());
    if (bars == Bars::Grouped) {
        sentences << QStringLiteral("Column % by answer, grouped bars");
        for (std::size_t r = 0; r < chart.rows.size(); ++r) {
            QStringList cells;
            for (std::size_t c = 0; c < chart.columns.size(); ++c)
                cells << CellInWords(chart, r, c, ColumnName(chart.columns[c]));
            sentences << Q(chart.rows[r].label) + QStringLiteral(": ") + cells.join(QStringLiteral("; "));
        }
    } else {
        sentences << QStringLiteral("Column % by column, stacked bars");
        for (std::size_t c = 0; c < chart.columns.size(); ++c) {
            QStringList cells;
            for (std::size_t r = 0; r < chart.rows.size(); ++r)
                cells << CellInWords(chart, r, c, Q(chart.rows[r].label));
            sentences << ColumnName(chart.columns[c]) + QStringLiteral(": ") + cells.join(QStringLiteral("; "));
        }
    }
    sentences << QStringLiteral("Bases: ") + bases.join(QStringLiteral(", "));
    QString description = sentences.join(QStringLiteral(". ")) + QLatin1Char('.');
    // These lines are ready-made sentences that may or may not end in a full stop; one is added
    // only where it is absent.
    for (const std::string& line : {chart.legend, chart.chiSquare})
        if (!line.empty())
            description += QLatin1Char(' ') + Q(line) + (Q(line).endsWith(QLatin1Char('.')) ? QString() : ".");
    return description;
}

// Draws one cluster of bars per answer, with one bar per column. Widths are settled first, since
// they decide how the texts wrap; the wrapped heights then decide the plot's height, and only
// after that can bars be placed. Both rows and columns must be at least 1, as the widths are
// divided by them.
void LayOutGrouped(Layout& layout, const crosstab::Chart& chart, const Style& style)
{
    const QFont font = LabelFont(), bold = LetterFont();
    const qreal lineHeight = LineHeight(font);
    const std::size_t rows = chart.rows.size(), columns = chart.columns.size();

    std::vector<LegendItem> legend;
    for (std::size_t c = 0; c < columns; ++c) {
        const auto& column = chart.columns[c];
        legend.push_back({ColumnName(column) + QStringLiteral("  n = ") + Q(column.base), Fill(c),
                          column.belowMinimumBase, 0, column.gridColumn});
    }
    qreal top = AddTitle(layout, style);
    top = AddLegend(layout, legend, top, style);

    double largest = 0;
    for (double percent : chart.percent)
        largest = std::max(largest, percent);
    // Room for "100 %" is reserved whatever the data, so the plot's left edge does not depend on
    // where the axis will end.
    const qreal plotLeft = kMargin + TickColumnWidth({100, 10, true});
    qreal plotRight = layout.size.width() - kMargin;
    // Bars take 80 % of their answer's slot and a tenth stays free on either side. A plot 500 wide
    // with 5 answers and 4 columns has slots of 100, bars of 20 and gaps of 20 between clusters.
    qreal slot = (plotRight - plotLeft) / static_cast<qreal>(rows);
    qreal barWidth = slot * 0.8 / static_cast<qreal>(columns);
    // A bar at least as wide as the widest character of its texts, so that
    // texts broken to their bar's width never reach the next; where the
    // width holds no such bars the chart grows wider.
    qreal narrowest = 0;
    for (const auto& texts : {chart.percentText, chart.letters})
        for (const std::string& text : texts)
            for (QChar character : Q(text))
                narrowest = std::max(narrowest, TextWidth(QString(character), bold));
    for (const auto& column : chart.columns)
        for (QChar character : Q(column.letter))
            narrowest = std::max(narrowest, TextWidth(QString(character), bold));
    // The sum above run backwards: the slot is rebuilt from the bar width so that the bars again
    // fill 80 % of it. Bars of 12 in 4 columns need slots of 60. The wraps and the caption below
    // use the new widths, so they must stay after this block.
    if (barWidth < narrowest) {
        barWidth = narrowest;
        slot = barWidth * static_cast<qreal>(columns) / 0.8;
        plotRight = plotLeft + slot * static_cast<qreal>(rows);
        layout.size.setWidth(std::max(layout.size.width(), plotRight + kMargin));
    }

    // Every text's lines first: their heights decide the plot's.
    std::vector<QStringList> values(rows * columns), letters(rows * columns), columnLetters(columns), answers(rows);
    // Headroom starts at half a line, the part of the top tick's label that stands above the plot.
    // The loop raises it to the tallest stack of value and letters, as though that stack stood
    // over a bar of full height.
    qreal headroom = lineHeight / 2, letterRow = 0, answerRow = 0;
    for (std::size_t cell = 0; cell < rows * columns; ++cell) {
        values[cell] = Wrap(Q(chart.percentText[cell]), font, barWidth);
        letters[cell] = Wrap(Q(chart.letters[cell]), bold, barWidth);
        headroom = std::max(headroom, LinesHeight(values[cell], font) + LinesHeight(letters[cell], bold) + kTextGap);
    }
    for (std::size_t c = 0; c < columns; ++c) {
        columnLetters[c] = Wrap(Q(chart.columns[c].letter), bold, barWidth);
        letterRow = std::max(letterRow, LinesHeight(columnLetters[c], bold));
    }
    for (std::size_t r = 0; r < rows; ++r) {
        answers[r] = Wrap(Q(chart.rows[r].label), font, slot - 6);
        answerRow = std::max(answerRow, LinesHeight(answers[r], font));
    }
    const auto caption = CaptionLines({Q(chart.legend), Q(chart.chiSquare)}, layout.size.width() - 2 * kMargin);
    // This sum has to match the positions used further down: the answers start at kTextGap +
    // letterRow + 4 under the plot and the caption below answerRow and kGap. A gap changed in one
    // place must be changed in the others.
    const qreal below = kTextGap + letterRow + 4 + answerRow + kGap + CaptionHeight(caption) + kMargin;
    // The headroom the texts over the bars need: over the tallest bars, and
    // no more, so that the plot takes the rest.
    const double axisTop = PercentAxis(largest, 0, 0).top;
    const qreal room = layout.size.height() - below - top;
    // Looks for the tallest plot in which all texts fit. A bar of share s with texts above it
    // needs s * height + texts <= room, hence height <= (room - texts) / s. With a room of 300,
    // lines of 16, texts of 39 and a share of 0.9, the limit is 290, just under the 292 left by
    // the top tick's label. A bar of height 0 sets no such limit, but its texts must fit the room
    // by themselves.
    qreal plotHeight = room - lineHeight / 2;
    for (std::size_t cell = 0; cell < rows * columns; ++cell) {
        const double share = std::clamp(chart.percent[cell], 0.0, axisTop) / axisTop;
        const qreal texts = LinesHeight(values[cell], font) + LinesHeight(letters[cell], bold) + kTextGap;
        if (share > 0)
            plotHeight = std::min(plotHeight, (room - texts) / share);
        else if (texts > room)
            plotHeight = 0;
    }
    // When the plot found is large enough, the headroom shrinks to just what it leaves free.
    // Otherwise the full headroom from above stays, and PlotHeight makes the layout taller.
    if (plotHeight >= kSmallestPlot)
        headroom = room - plotHeight;
    const qreal plotTop = top + headroom;
    const QRectF plot(plotLeft, plotTop, plotRight - plotLeft, PlotHeight(layout, plotTop, below));

    // Made only now because the step needs the final plot height. The bars below use the same
    // axis, so their tops agree with the grid lines.
    const Axis axis = PercentAxis(largest, plot.height(), lineHeight);
    AddValueAxis(layout, axis, plot, style);

    for (std::size_t r = 0; r < rows; ++r) {
        const qreal clusterLeft = plot.left() + slot * static_cast<qreal>(r) + slot * 0.1;
        for (std::size_t c = 0; c < columns; ++c) {
            const auto& column = chart.columns[c];
            const std::size_t cell = chart.Cell(r, c);
            const std::size_t gridRow = chart.rows[r].gridRow;
            // Clamped so that a negative or oversized figure cannot draw a bar outside the plot.
            const qreal height = plot.height() * std::clamp(chart.percent[cell], 0.0, axis.top) / axis.top;
            const QRectF bar(clusterLeft + barWidth * static_cast<qreal>(c), plot.bottom() - height, barWidth, height);
            const qreal centre = bar.center().x();
            layout.marks.push_back(InCell(BarMark(Mark::Role::Answer, bar, Fill(c), style, column.belowMinimumBase),
                                          gridRow, column.gridColumn));
            // Texts are stacked upwards from the bar: letters directly over it, the value above
            // them. Without letters their height is 0 and the value moves down into their place.
            qreal y = bar.top() - kTextGap - LinesHeight(letters[cell], bold);
            if (!letters[cell].isEmpty())
                layout.marks.push_back(
                    InCell(TextMark(Mark::Role::Letters, letters[cell], bold, style.text, centre, y, Qt::AlignHCenter),
                           gridRow, column.gridColumn));
            y -= LinesHeight(values[cell], font);
            layout.marks.push_back(
                InCell(TextMark(Mark::Role::BarValue, values[cell], font, style.text, centre, y, Qt::AlignHCenter),
                       gridRow, column.gridColumn));
            // The column letter is repeated under its bar in each cluster, so a bar can be
            // identified without matching its colour to the legend.
            layout.marks.push_back(InCell(TextMark(Mark::Role::ColumnLetter, columnLetters[c], bold, style.text, centre,
                                                   plot.bottom() + kTextGap, Qt::AlignHCenter),
                                          0, column.gridColumn));
        }
        layout.marks.push_back(InCell(TextMark(Mark::Role::Answer, answers[r], font, style.text,
                                               plot.left() + slot * (static_cast<qreal>(r) + 0.5),
                                               plot.bottom() + kTextGap + letterRow + 4, Qt::AlignHCenter),
                                      chart.rows[r].gridRow, 0));
    }
    AddAxisLines(layout, plot, style);
    AddCaption(layout, caption, plot.bottom() + kTextGap + letterRow + 4 + answerRow + kGap, style);
}

// Draws one bar per column, with the answers as its segments. There are no texts above the bars,
// and the width stays as given: a figure that does not fit inside its segment is left out, and
// column headings that do not fit move to the caption.
void LayOutStacked(Layout& layout, const crosstab::Chart& chart, const Style& style)
{
    const QFont font = LabelFont(), bold = LetterFont();
    const qreal lineHeight = LineHeight(font);
    const std::size_t rows = chart.rows.size(), columns = chart.columns.size();

    std::vector<LegendItem> legend;
    for (std::size_t r = 0; r < rows; ++r)
        legend.push_back({Q(chart.rows[r].label), Fill(r), false, chart.rows[r].gridRow, 0});
    qreal top = AddTitle(layout, style);
    top = AddLegend(layout, legend, top, style);

    const qreal plotLeft = kMargin + TickColumnWidth({100, 10, true});
    const qreal plotRight = layout.size.width() - kMargin;
    const qreal slot = (plotRight - plotLeft) / static_cast<qreal>(columns);
    const qreal barWidth = slot * 0.6;

    std::vector<QStringList> columnLetters(columns), headings(columns);
    qreal letterRow = 0, headingRow = 0;
    // Each column's heading and base under its bar while every word fits
    // there; otherwise a key in the caption names the letters.
    bool headingsFit = true;
    QStringList key;
    for (std::size_t c = 0; c < columns; ++c) {
        const auto& column = chart.columns[c];
        columnLetters[c] = Wrap(Q(column.letter), bold, slot - 6);
        letterRow = std::max(letterRow, LinesHeight(columnLetters[c], bold));
        // The heading is the label with the base on a line of its own, or the base alone for a
        // column without a label.
        const QString heading = (column.label.empty() ? QString() : Q(column.label) + QLatin1Char('\n'))
                                + QStringLiteral("n = ") + Q(column.base);
        // Tests single words, since a heading may wrap between words but should not be broken
        // inside one. One word too wide in any column turns the headings off for all columns, so
        // that the chart does not mix headings with a key.
        for (const QString& word : QString(heading).replace(QLatin1Char('\n'), QLatin1Char(' ')).split(' '))
            headingsFit = headingsFit && TextWidth(word, font) <= slot - 6;
        headings[c] = Wrap(heading, font, slot - 6);
        key << ColumnName(column) + QStringLiteral(" n = ") + Q(column.base);
    }
    if (headingsFit) {
        for (const QStringList& heading : headings)
            headingRow = std::max(headingRow, LinesHeight(heading, font));
    } else {
        // Empty lists take no height and are skipped when the bars are drawn, so headingRow can
        // stay 0.
        headings.assign(columns, QStringList());
    }
    const auto caption
        = CaptionLines({headingsFit ? QString() : key.join(QStringLiteral(", ")), Q(chart.legend), Q(chart.chiSquare)},
                       layout.size.width() - 2 * kMargin);
    const qreal below = kTextGap + letterRow + 2 + headingRow + kGap + CaptionHeight(caption) + kMargin;
    // Half a line is enough headroom here: only the label of the 100 % tick reaches above the
    // plot.
    const qreal plotTop = top + lineHeight / 2;
    const QRectF plot(plotLeft, plotTop, plotRight - plotLeft, PlotHeight(layout, plotTop, below));

    // The axis is fixed to 100 %, whatever the figures, and the segments below divide by 100
    // directly on that ground.
    const Axis axis = PercentAxis(100, plot.height(), lineHeight);
    AddValueAxis(layout, axis, plot, style);

    for (std::size_t c = 0; c < columns; ++c) {
        const auto& column = chart.columns[c];
        const qreal left = plot.left() + slot * static_cast<qreal>(c) + (slot - barWidth) / 2;
        const qreal centre = left + barWidth / 2;
        // The first answer on top, so the stack reads down as the grid does.
        double below_percent = 0;
        // Runs from the last answer up to the first. The test comes before the decrement takes
        // effect, so the unsigned index stops after 0 instead of wrapping round.
        for (std::size_t r = rows; r-- > 0;) {
            const std::size_t cell = chart.Cell(r, c);
            const double percent = std::max(chart.percent[cell], 0.0);
            // Both edges come from the running total, so a segment starts exactly where the one
            // beneath it ended. Answers of 50, 30 and 20 are laid as 0 to 20, 20 to 50 and 50 to
            // 100. Totals are cut at 100: where the figures add up to more, the upper segments get
            // thinner or have no height.
            const qreal bottom = plot.bottom() - plot.height() * std::min(below_percent, 100.0) / 100;
            below_percent += percent;
            const qreal segmentTop = plot.bottom() - plot.height() * std::min(below_percent, 100.0) / 100;
            const QRectF segment(left, segmentTop, barWidth, bottom - segmentTop);
            const std::size_t gridRow = chart.rows[r].gridRow;
            layout.marks.push_back(InCell(BarMark(Mark::Role::Answer, segment, Fill(r), style, column.belowMinimumBase),
                                          gridRow, column.gridColumn));
            // Inside only when the text fits on one line; the description
            // and the grid carry the rest.
            const QString value = Q(chart.percentText[cell]);
            const QString letters = Q(chart.letters[cell]);
            const qreal valueWidth = TextWidth(value, font);
            // The 3 pixels separate the letters from the value; the same 3 are added again where
            // the letters are placed.
            const qreal lettersWidth = letters.isEmpty() ? 0 : TextWidth(letters, bold) + 3;
            // Skipping affects only the texts; the segment itself is already in the layout, and
            // the running total has been moved on.
            if (segment.height() < lineHeight + 2 || valueWidth + lettersWidth > barWidth - 4)
                continue;
            const QColor ink = TextOn(Fill(r));
            const qreal textTop = segment.center().y() - lineHeight / 2;
            // Value and letters are centred as one unit, which is why both are placed by their
            // left edge from a common start.
            const qreal start = centre - (valueWidth + lettersWidth) / 2;
            layout.marks.push_back(
                InCell(TextMark(Mark::Role::BarValue, {value}, font, ink, start, textTop, Qt::AlignLeft), gridRow,
                       column.gridColumn));
            if (!letters.isEmpty())
                layout.marks.push_back(InCell(
                    TextMark(Mark::Role::Letters, {letters}, bold, ink, start + valueWidth + 3, textTop, Qt::AlignLeft),
                    gridRow, column.gridColumn));
        }
        const qreal slotCentre = plot.left() + slot * (static_cast<qreal>(c) + 0.5);
        layout.marks.push_back(InCell(TextMark(Mark::Role::ColumnLetter, columnLetters[c], bold, style.text, slotCentre,
                                               plot.bottom() + kTextGap, Qt::AlignHCenter),
                                      0, column.gridColumn));
        if (!headings[c].isEmpty())
            layout.marks.push_back(InCell(TextMark(Mark::Role::Axis, headings[c], font, style.text, slotCentre,
                                                   plot.bottom() + kTextGap + letterRow + 2, Qt::AlignHCenter),
                                          0, column.gridColumn));
    }
    AddAxisLines(layout, plot, style);
    AddCaption(layout, caption, plot.bottom() + kTextGap + letterRow + 2 + headingRow + kGap, style);
}

}  // namespace

// Fixed colours that do not depend on the desktop's palette, in the order background, text, grid.
Style Style::Light()
{
    return {QColor(Qt::white), QColor(Qt::black), QColor(0xd9, 0xd9, 0xd9)};
}

// Reads the active colours, so the chart does not depend on whether its window has the focus. The
// background must be set first and the text second, because the text is adjusted against the
// background and the grid is mixed from both.
Style Style::FromPalette(const QPalette& palette)
{
    Style style;
    style.background = palette.color(QPalette::Active, QPalette::Window);
    style.text = theme::Readable(palette.color(QPalette::Active, QPalette::WindowText), style.background);
    style.grid = Blend(style.background, style.text, 0.18);
    return style;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The order counts: the first answer or column gets the first colour, and frequency bars
// use only that one.
const std::vector<QColor>& Palette()
{
    static const std::vector<QColor> palette
        = {QColor(0x00, 0x72, 0xB2), QColor(0xE6, 0x9F, 0x00), QColor(0x00, 0x9E, 0x73), QColor(0xD5, 0x5E, 0x00),
           QColor(0xCC, 0x79, 0xA7), QColor(0x56, 0xB4, 0xE9), QColor(0xF0, 0xE4, 0x42), QColor(0x99, 0x99, 0x99)};
    return palette;
}

// An empty chart gives a layout with just its size and background, without title or marks; this
// also keeps the layout functions from dividing by zero columns. The title is set before they run
// because AddTitle reads it. Callers should take the size from the result, which may have grown.
Layout LayOutCrosstab(const crosstab::Chart& chart, Bars bars, const QSizeF& size, const Style& style)
{
    Layout layout;
    layout.size = size;
    layout.background = style.background;
    if (chart.Empty() || chart.columns.empty())
        return layout;
    layout.title = QStringLiteral("Column %");
    layout.description = CrosstabDescription(chart, bars);
    if (bars == Bars::Grouped)
        LayOutGrouped(layout, chart, style);
    else
        LayOutStacked(layout, chart, style);
    return layout;
}

namespace {

// Where a value lies on the frequency chart's horizontal axis.
class ValueScale {
public:
    // Keeps a reference to the chart, which must outlive the scale. The bars of the Bars form must
    // have strictly rising values; equal neighbours count as out of order too, as X would
    // otherwise divide by zero between them. Histograms are taken as ordered without a check.
    ValueScale(const stats::FrequencyChart& chart, const QRectF& plot, qreal slot)
        : chart_(chart), plot_(plot), slot_(slot)
    {
        if (chart.form == stats::FrequencyChart::Form::Bars)
            for (std::size_t i = 1; i < chart.bars.size(); ++i)
                if (!(chart.bars[i - 1].low < chart.bars[i].low))
                    ordered_ = false;
    }
    // False where the bars are not in the order of their values (texts that
    // are not numbers): then no value has a place.
    bool Placed() const { return ordered_; }
    // Needs at least one bar, and for the Bars form a Placed() scale. Only the plot's left edge
    // and width are used, so a scale can be made before the plot's height is known.
    qreal X(double value) const
    {
        const auto& bars = chart_.bars;
        if (chart_.form == stats::FrequencyChart::Form::Histogram) {
            const double low = bars.front().low, high = bars.back().high;
            // A histogram whose bins span no width puts its values in the middle; otherwise the
            // place is proportional between the first bin's start and the last bin's end.
            const double share = high > low ? (value - low) / (high - low) : 0.5;
            return plot_.left() + plot_.width() * std::clamp(share, 0.0, 1.0);
        }
        // Bars: between the centres of the bars of the values around it.
        auto centre = [&](std::size_t i) { return plot_.left() + slot_ * (static_cast<qreal>(i) + 0.5); };
        if (value <= bars.front().low)
            return centre(0);
        for (std::size_t i = 1; i < bars.size(); ++i)
            if (value <= bars[i].low) {
                // Bars stand at equal distances however far apart their values are, so the place
                // is interpolated between neighbours. With bars for 1, 2 and 5, the value 3 lies a
                // third of a slot to the right of the bar for 2. Values outside the bars' range
                // sit on the centre of the first or last bar.
                const double share = (value - bars[i - 1].low) / (bars[i].low - bars[i - 1].low);
                return centre(i - 1) + slot_ * share;
            }
        return centre(bars.size() - 1);
    }

private:
    const stats::FrequencyChart& chart_;
    QRectF plot_;
    qreal slot_;
    bool ordered_ = true;
};

// A label still to be given a row; x is where its centre should go.
struct PlacedLabel {
    Mark::Role role;
    QString text;
    qreal x;
};

// Labels centred on their x where they fit the width, in rows so that no two
// overlap: each in the first row with room. Returns the rows' marks with
// their top at 0 and the rows used.
std::vector<Mark> LabelRows(const std::vector<PlacedLabel>& labels, qreal left, qreal right, const Style& style,
                            int& rowsUsed)
{
    const QFont font = LabelFont();
    const qreal lineHeight = LineHeight(font);
    std::vector<Mark> marks;
    std::vector<std::vector<QRectF>> rows;
    for (const PlacedLabel& label : labels) {
        const QStringList lines = Wrap(label.text, font, right - left);
        const qreal width = TextWidth(lines.join(QLatin1Char('\n')), font);
        // Keeps the label between left and right even when its centre lies near an edge. The inner
        // maximum keeps the upper limit from falling below the lower one, which std::clamp does
        // not allow.
        const qreal x = std::clamp(label.x - width / 2, left, std::max(left, right - width));
        std::size_t row = 0;
        // Ends at the latest on a newly added row, which is empty and so has nothing to overlap.
        // Labels get rows in the order given, so earlier ones stay nearer the top.
        for (;; ++row) {
            if (row == rows.size())
                rows.emplace_back();
            // Padded by 4 on both sides, which keeps texts in one row at least 8 pixels apart. The
            // height of 1 is only there because an empty rectangle does not intersect anything.
            const QRectF candidate(x - 4, 0, width + 8, 1);
            if (std::none_of(rows[row].begin(), rows[row].end(),
                             [&](const QRectF& taken) { return taken.intersects(candidate); }))
                break;
        }
        rows[row].push_back(QRectF(x - 4, 0, width + 8, 1));
        marks.push_back(
            TextMark(label.role, lines, font, style.text, x, lineHeight * static_cast<qreal>(row), Qt::AlignLeft));
    }
    rowsUsed = static_cast<int>(rows.size());
    return marks;
}

constexpr qreal kBoxStrip = 14;  // the box strip's height

// A mark's vertical line at x from top to bottom, broken 2 pixels clear of
// every text laid out so far that it would cross (a bar's figure right on
// the mean or the median stays legible).
void AddLineBesideTexts(Layout& layout, Mark::Role role, qreal x, qreal top, qreal bottom, const QColor& pen,
                        Qt::PenStyle penStyle)
{
    constexpr qreal kClear = 2;
    // Only texts already in the layout are avoided, so the call must come after the marks it
    // should spare. The gaps are collected before any line is added, as appending to layout.marks
    // during the walk would invalidate it.
    std::vector<std::pair<qreal, qreal>> gaps;
    for (const Mark& mark : layout.marks)
        if (mark.kind == Mark::Kind::Text && x > mark.rect.left() - kClear && x < mark.rect.right() + kClear
            && mark.rect.bottom() > top && mark.rect.top() < bottom)
            gaps.emplace_back(mark.rect.top() - kClear, mark.rect.bottom() + kClear);
    std::sort(gaps.begin(), gaps.end());
    qreal from = top;
    // The gaps are in order of their tops, and from moves only downwards, so overlapping ones
    // merge. A line from 0 to 100 past a text from 20 to 32 becomes two pieces, 0 to 18 and 34 to
    // 100.
    for (const auto& [gapTop, gapBottom] : gaps) {
        if (gapTop > from)
            layout.marks.push_back(LineMark(role, QLineF(x, from, x, gapTop), pen, penStyle));
        from = std::max(from, gapBottom);
    }
    if (bottom > from)
        layout.marks.push_back(LineMark(role, QLineF(x, from, x, bottom), pen, penStyle));
}

// The histogram's bin edges under the plot, labelled every k-th edge, k
// the least that keeps the labels apart.
void AddBinEdges(Layout& layout, const stats::FrequencyChart& chart, const QRectF& plot, qreal slot, qreal top,
                 const Style& style)
{
    const QFont font = LabelFont();
    // n bins have n + 1 edges: the start of the first bin, then the end of each. This takes it
    // that a bin starts where the one before it ends.
    std::vector<double> edges;
    edges.push_back(chart.bars.front().low);
    for (const auto& bar : chart.bars)
        edges.push_back(bar.high);
    const auto edgeText = [](double edge) {
        // An edge that should be zero can come out as a tiny remainder of the arithmetic and would
        // be printed as something like 1e-17.
        const double rounded = std::abs(edge) < 1e-12 ? 0.0 : edge;
        return QString::number(rounded, 'g', 12);
    };
    // Tries each spacing in full and throws the marks away when two labels come closer than 6
    // pixels. With 11 edges, a spacing of 3 labels edges 0, 3, 6 and 9 and leaves the last one
    // bare. The largest spacing labels only the first edge, so the search ends with at least one
    // label.
    for (std::size_t every = 1; every <= edges.size(); ++every) {
        std::vector<Mark> marks;
        qreal lastRight = -1e9;
        bool apart = true;
        for (std::size_t e = 0; e < edges.size(); e += every) {
            const QString text = edgeText(edges[e]);
            const qreal width = TextWidth(text, font);
            // Centred on its edge but kept inside the margin and the plot's right side, so the
            // outer labels can sit slightly inwards.
            const qreal x
                = std::clamp(plot.left() + slot * static_cast<qreal>(e) - width / 2, kMargin, plot.right() - width);
            if (x < lastRight + 6) {
                apart = false;
                break;
            }
            lastRight = x + width;
            marks.push_back(TextMark(Mark::Role::Answer, {text}, font, style.text, x, top, Qt::AlignLeft));
        }
        if (apart) {
            layout.marks.insert(layout.marks.end(), marks.begin(), marks.end());
            return;
        }
    }
}

// The box strip from `stripTop`: whiskers to the extremes, the box from Q1
// to Q3 with the median across it, the mean as a dot, and its labels
// (placed in rows from 0) under it.
void AddBoxStrip(Layout& layout, const stats::FrequencyChart& chart, const ValueScale& scale, qreal stripTop,
                 std::vector<Mark> labels, const Style& style)
{
    // Both quartiles, the minimum and the maximum are read without a test, so the caller must have
    // made sure they are present. Only the median and the mean may be absent. The scale must also
    // be a placed one.
    const qreal middle = stripTop + kBoxStrip / 2;
    const qreal q1 = scale.X(chart.firstQuartile->value), q3 = scale.X(chart.thirdQuartile->value);
    layout.marks.push_back(
        LineMark(Mark::Role::Box, QLineF(scale.X(chart.minimum->value), middle, q1, middle), style.text));
    layout.marks.push_back(
        LineMark(Mark::Role::Box, QLineF(q3, middle, scale.X(chart.maximum->value), middle), style.text));
    // Filled with the background colour and added after the whiskers but before the median and the
    // mean, which have to show on top of it.
    layout.marks.push_back(
        BarMark(Mark::Role::Box, QRectF(q1, stripTop, q3 - q1, kBoxStrip), style.background, style, false));
    if (chart.median) {
        const qreal x = scale.X(chart.median->value);
        layout.marks.push_back(
            LineMark(Mark::Role::Box, QLineF(x, stripTop, x, stripTop + kBoxStrip), style.text, Qt::SolidLine));
    }
    if (chart.mean) {
        Mark dot;
        dot.kind = Mark::Kind::Dot;
        dot.role = Mark::Role::Box;
        const qreal x = scale.X(chart.mean->value);
        dot.rect = QRectF(x - 3, middle - 3, 6, 6);
        dot.fill = style.text;
        dot.pen = style.text;
        layout.marks.push_back(dot);
    }
    for (Mark& mark : labels) {
        // The labels come with their rows counted from 0 and are moved as a block to 2 pixels
        // under the strip, the same 2 that are counted in the caller's boxHeight.
        mark.rect.translate(0, stripTop + kBoxStrip + 2);
        layout.marks.push_back(std::move(mark));
    }
}

// Says the chart in words: its form and total, the bin width for a histogram, each bar with its
// percentage or count, then the summary figures that are present.
QString FrequencyDescription(const stats::FrequencyChart& chart, Height height)
{
    const bool histogram = chart.form == stats::FrequencyChart::Form::Histogram;
    QString description = histogram ? QStringLiteral("Histogram of %1 values").arg(chart.total)
                                    : QStringLiteral("Frequency of %1 values").arg(chart.total);
    if (histogram)
        description += QStringLiteral(", bins of ") + QString::number(chart.binWidth, 'g', 15);
    description += height == Height::Percent ? QStringLiteral(", bars as %: ") : QStringLiteral(", bars as counts: ");
    QStringList bars;
    for (const auto& bar : chart.bars)
        bars << Q(bar.label) + QLatin1Char(' ')
                    + (height == Height::Percent ? Q(bar.percentText) + QStringLiteral(" %")
                                                 : QString::number(bar.count));
    description += bars.join(QStringLiteral("; ")) + QLatin1Char('.');
    QStringList figures;
    auto add = [&](const char* name, const std::optional<stats::ChartFigure>& figure) {
        if (figure)
            figures << QLatin1String(name) + QLatin1Char(' ') + Q(figure->text);
    };
    add("mean", chart.mean);
    add("median", chart.median);
    add("first quartile", chart.firstQuartile);
    add("third quartile", chart.thirdQuartile);
    add("minimum", chart.minimum);
    add("maximum", chart.maximum);
    if (!figures.isEmpty()) {
        QString sentence = figures.join(QStringLiteral(", "));
        // The capital is set afterwards because any of the figures may be absent, so the first
        // word is not known beforehand. The list is not empty here, so there is a first character.
        sentence[0] = sentence[0].toUpper();
        description += QLatin1Char(' ') + sentence + QLatin1Char('.');
    }
    return description;
}

}  // namespace

// Lays out the chart from both ends: the title and the mean and median labels from the top, the
// value labels and the box strip from the bottom, and the plot gets what remains. Horizontal
// places depend only on the width, so labels can be arranged in rows before the plot's height is
// known.
Layout LayOutFrequency(const stats::FrequencyChart& chart, Height height, const QSizeF& size, const Style& style)
{
    Layout layout;
    layout.size = size;
    layout.background = style.background;
    if (chart.Empty())
        return layout;
    const bool histogram = chart.form == stats::FrequencyChart::Form::Histogram;
    const bool percent = height == Height::Percent;
    layout.title = histogram ? QStringLiteral("Histogram") : QStringLiteral("Frequency");
    layout.description = FrequencyDescription(chart, height);
    const QFont font = LabelFont();
    const qreal lineHeight = LineHeight(font);
    const std::size_t n = chart.bars.size();

    qreal top = AddTitle(layout, style);
    double largest = 0;
    for (const auto& bar : chart.bars)
        largest = std::max(largest, percent ? bar.percent : static_cast<double>(bar.count));
    const Axis widest = percent ? Axis{100, 10, true} : Axis{std::max(10.0, std::ceil(largest) * 2), 1, false};
    const qreal plotLeft = kMargin + TickColumnWidth(widest);
    const qreal plotRight = layout.size.width() - kMargin;
    const qreal slot = (plotRight - plotLeft) / static_cast<qreal>(n);
    // Histogram bins touch one another, as their values run on; separate values get bars of 70 %
    // of the slot with space between them.
    const qreal barWidth = histogram ? slot : slot * 0.7;

    // The bars' own texts: above each (a histogram's only where one line
    // fits its bin), and under each its value (a histogram: its edges).
    std::vector<QStringList> values(n), labels(n);
    qreal headroom = lineHeight / 2, labelRow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto& bar = chart.bars[i];
        const QString value = percent ? Q(bar.percentText) : QString::number(bar.count);
        // A plain bar's figure is wrapped to the bar's width and so is always shown. A histogram's
        // figure that is too wide for its bin is left out, and its empty list takes no height.
        if (!histogram)
            values[i] = Wrap(value, font, barWidth);
        else if (TextWidth(value, font) <= slot - 2)
            values[i] = QStringList{value};
        headroom = std::max(headroom, LinesHeight(values[i], font) + kTextGap);
        if (!histogram) {
            labels[i] = Wrap(Q(bar.label), font, slot - 4);
            labelRow = std::max(labelRow, LinesHeight(labels[i], font));
        }
    }
    if (histogram)
        labelRow = lineHeight;

    // Mean and median: their lines over the plot, their labels above it.
    // The plot's width is known, so their places are too.
    const QRectF across(plotLeft, 0, plotRight - plotLeft, 1);
    const ValueScale acrossScale(chart, across, slot);
    std::vector<PlacedLabel> markLabels;
    if (acrossScale.Placed()) {
        if (chart.mean)
            markLabels.push_back(
                {Mark::Role::Mean, QStringLiteral("Mean ") + Q(chart.mean->text), acrossScale.X(chart.mean->value)});
        if (chart.median)
            markLabels.push_back({Mark::Role::Median, QStringLiteral("Median ") + Q(chart.median->text),
                                  acrossScale.X(chart.median->value)});
    }
    int markRows = 0;
    // The rows come back with their top at 0, are moved under the title, and push the plot down by
    // the rows used. The marks are held back until the mean and median lines are in the layout.
    // With no labels there are 0 rows and nothing moves.
    std::vector<Mark> markTexts = LabelRows(markLabels, kMargin, plotRight, style, markRows);
    for (Mark& mark : markTexts)
        mark.rect.translate(0, top);
    top += lineHeight * markRows;

    // The box strip and its labels under the value labels.
    const bool box
        = acrossScale.Placed() && chart.firstQuartile && chart.thirdQuartile && chart.minimum && chart.maximum;
    std::vector<PlacedLabel> boxLabels;
    if (box) {
        boxLabels
            = {{Mark::Role::Box, QStringLiteral("Min ") + Q(chart.minimum->text), acrossScale.X(chart.minimum->value)},
               {Mark::Role::Box, QStringLiteral("Q1 ") + Q(chart.firstQuartile->text),
                acrossScale.X(chart.firstQuartile->value)},
               {Mark::Role::Box, QStringLiteral("Q3 ") + Q(chart.thirdQuartile->text),
                acrossScale.X(chart.thirdQuartile->value)},
               {Mark::Role::Box, QStringLiteral("Max ") + Q(chart.maximum->text), acrossScale.X(chart.maximum->value)}};
    }
    int boxRows = 0;
    std::vector<Mark> boxTexts = LabelRows(boxLabels, kMargin, plotRight, style, boxRows);
    // Must agree with AddBoxStrip and with the place it is called from: the gap above the strip,
    // the strip, 2 pixels, then the rows of labels.
    const qreal boxHeight = box ? kGap + kBoxStrip + 2 + lineHeight * boxRows : 0;

    const qreal labelsTop = histogram ? lineHeight / 2 + 1 : kTextGap;  // clear of the lowest tick's label
    const qreal below = labelsTop + labelRow + boxHeight + kMargin;
    const qreal plotTop = top + headroom;
    const QRectF plot(plotLeft, plotTop, plotRight - plotLeft, PlotHeight(layout, plotTop, below));
    // Made again for the real plot. Left edge, width and slot are those of the first scale, so the
    // lines land under the labels already placed.
    const ValueScale scale(chart, plot, slot);

    const Axis axis
        = percent ? PercentAxis(largest, plot.height(), lineHeight) : CountAxis(largest, plot.height(), lineHeight);
    AddValueAxis(layout, axis, plot, style);

    for (std::size_t i = 0; i < n; ++i) {
        const auto& bar = chart.bars[i];
        const double value = percent ? bar.percent : static_cast<double>(bar.count);
        // Bars and ticks share one axis, in percent or in counts according to the height asked
        // for, so a bar's top can be read off the grid.
        const qreal barHeight = plot.height() * std::clamp(value, 0.0, axis.top) / axis.top;
        const qreal left = plot.left() + slot * static_cast<qreal>(i) + (slot - barWidth) / 2;
        const QRectF rect(left, plot.bottom() - barHeight, barWidth, barHeight);
        layout.marks.push_back(BarMark(Mark::Role::Answer, rect, Fill(0), style, false));
        if (!values[i].isEmpty())
            layout.marks.push_back(TextMark(Mark::Role::BarValue, values[i], font, style.text, rect.center().x(),
                                            rect.top() - kTextGap - LinesHeight(values[i], font), Qt::AlignHCenter));
        if (!histogram)
            layout.marks.push_back(TextMark(Mark::Role::Answer, labels[i], font, style.text, rect.center().x(),
                                            plot.bottom() + labelsTop, Qt::AlignHCenter));
    }
    if (histogram)
        AddBinEdges(layout, chart, plot, slot, plot.bottom() + labelsTop, style);
    AddAxisLines(layout, plot, style);

    // Runs after the tick labels and the bars' figures are in the layout, since AddLineBesideTexts
    // only breaks a line for texts it finds there. The lines start at plot.top() - headroom, just
    // under the label rows, and so cross the zone where the bars' figures stand. The mean is solid
    // and the median dashed, which tells them apart in the same colour.
    if (scale.Placed()) {
        if (chart.mean)
            AddLineBesideTexts(layout, Mark::Role::Mean, scale.X(chart.mean->value), plot.top() - headroom,
                               plot.bottom(), style.text, Qt::SolidLine);
        if (chart.median)
            AddLineBesideTexts(layout, Mark::Role::Median, scale.X(chart.median->value), plot.top() - headroom,
                               plot.bottom(), style.text, Qt::DashLine);
    }
    layout.marks.insert(layout.marks.end(), markTexts.begin(), markTexts.end());

    // The start repeats the parts counted in below: labelsTop, labelRow and the kGap inside
    // boxHeight. The strip and its labels therefore end at the bottom margin.
    if (box)
        AddBoxStrip(layout, chart, scale, plot.bottom() + labelsTop + labelRow + kGap, std::move(boxTexts), style);
    return layout;
}

}  // namespace charts
