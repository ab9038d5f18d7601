// The charts: the crosstab's bars with their letters and the data list's
// distribution. A chart is laid out first (every mark with its rectangle,
// text, colours and the grid cell it belongs to), then painted by one
// function for the screen, the clipboard and the files, so that the layout's
// numbers are what the tests check. Copies and files are always light,
// whatever the screen's palette.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QMimeData;
class QPainter;
namespace crosstab {
struct Chart;
}
namespace stats {
struct FrequencyChart;
}

namespace charts {

enum class Bars { Grouped, Stacked };
enum class Height { Percent, Count };
enum class FileFormat { Png, Svg, Pdf };

// The colours a chart is drawn in besides its fills.
struct Style {
    QColor background;
    QColor text;
    QColor grid;  // the light grid lines
    // White background, black text: copies and files.
    static Style Light();
    // The screen's: background and text from the palette.
    static Style FromPalette(const QPalette& palette);
};

// The fills in order (a colour-blind safe palette); they repeat beyond it.
const std::vector<QColor>& Palette();

// One thing drawn. Bars are Kind::Bar with Role::Answer (a crosstab cell's
// bar or segment, a frequency bar) or Role::Box (the box strip's box); a
// text's rect is its lines' own box (a line is its font's line spacing,
// rounded up to whole pixels), not the room it was wrapped to.
struct Mark {
    enum class Kind { Bar, Text, Line, Swatch, Dot };
    enum class Role {
        Title,
        Axis,
        Tick,
        GridLine,
        BarValue,
        Letters,
        ColumnLetter,
        Answer,
        Legend,
        Caption,
        Mean,
        Median,
        Box
    };
    Kind kind = Kind::Text;
    Role role = Role::Caption;
    QRectF rect;  // a bar, a swatch, a dot, a text's box
    QLineF line;  // lines only
    QString text;  // texts only, whole (never elided), '\n' where wrapped
    QFont font;
    QColor fill;
    QColor pen;  // the text's or outline's colour
    Qt::PenStyle penStyle = Qt::SolidLine;
    int align = Qt::AlignCenter;  // Qt::Alignment of a text in its box
    // The page grid's cell the mark stands for (Page::grid's row and
    // column); -1 where none.
    int gridRow = -1;
    int gridColumn = -1;
};

struct Layout {
    QSizeF size;  // logical pixels
    QColor background = Qt::white;  // the style's
    QString title;
    QString description;  // the chart in words, for screen readers and the SVG
    std::vector<Mark> marks;
};

Layout LayOutCrosstab(const crosstab::Chart& chart, Bars bars, const QSizeF& size, const Style& style);
Layout LayOutFrequency(const stats::FrequencyChart& chart, Height height, const QSizeF& size, const Style& style);

void Paint(QPainter& painter, const Layout& layout);

// The layout at `scale` device pixels per logical pixel.
QImage ToImage(const Layout& layout, qreal scale);
QByteArray ToSvg(const Layout& layout);
QByteArray ToPdf(const Layout& layout);
// An image at twice the logical size and image/svg+xml; no text.
QMimeData* ToMimeData(const Layout& layout);
bool Save(const Layout& layout, const QString& path, FileFormat format);

// A chart on screen, laid out again at every resize and Refresh (while
// hidden, once it is shown or drawn). Ctrl+C and the context menu copy it;
// the menu also saves it.
class ChartView : public QWidget {
    Q_OBJECT
public:
    using Source = std::function<Layout(const QSizeF& size, const Style& style)>;
    explicit ChartView(QWidget* parent = nullptr);
    void SetSource(Source source);
    void Refresh();
    const Layout& Shown() const { return shown_; }
    // The chart as copies and files draw it: light, at the view's size.
    Layout LightLayout() const;
    void CopyChart();
    // Asks for a file (PNG, SVG, PDF; the extension added when missing).
    void SaveChart();
    // Saves LightLayout() to `path` in the format of the file dialog's
    // `filter` (one of kSaveFilters), adding the filter's extension when the
    // path does not end with it; false when nothing is shown or the file
    // could not be written.
    bool SaveChartTo(const QString& path, const QString& filter);
    static const QStringList kSaveFilters;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void LayOut();

    Source source_;
    Layout shown_;
    bool stale_ = true;  // Refresh came while hidden
};

}  // namespace charts
