// How DataListEdit paints: where lines, tiles and the caret are, scrolling,
// and drawing (its keys, mouse, input method and drops are in
// DataListEdit.cpp).
#include "datalist/DataListEdit.h"

#include "datalist/ListText.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The text document's margin, kept so the list looks as before.
constexpr int kMargin = 4;
// Pixels between tab stops. Advance rounds up to a multiple of it and LayOut hands it to Qt, so a
// change here moves both.
constexpr qreal kTabStop = 80;
// Long lines seen last whose tiles are kept.
constexpr std::size_t kTiledLines = 64;

}  // namespace

// ---- Geometry: tiles of long lines ----

qreal DataListEdit::Advance(std::string_view bytes, qreal x) const
{
    // Returns a width, but needs the starting x because a tab's width depends on where it begins.
    // The ASCII table must already be filled, which TilesOf does before ExtendTiles gets to call
    // this.
    const qreal start = x;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\t') {
            // The next stop strictly to the right: from x = 100 to 160, and from exactly 80 also
            // to 160, so a tab always has width.
            x = (std::floor(x / kTabStop) + 1) * kTabStop;
            ++i;
        } else if (b < 0x80) {
            x += m_asciiAdvance[b];
            ++i;
        } else {
            // A run of non-ASCII bytes is measured whole: cutting it by bytes would split
            // characters, and neighbouring glyphs can shape together.
            std::size_t j = i;
            while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x80)
                ++j;
            x += QFontMetricsF(font()).horizontalAdvance(ListText(bytes.substr(i, j - i)));
            i = j;
        }
    }
    return x - start;
}

// Finds or starts the tiles of a line. The reference points into m_tiles, so the next call may
// move or drop what it refers to. Entries are keyed by line number and hold absolute byte offsets,
// so they hold good only while the text up to the line's end is unchanged.
DataListEdit::LineTiles& DataListEdit::TilesOf(std::size_t line) const
{
    if (m_advanceFont != font()) {
        // Another font: every advance is measured again.
        m_advanceFont = font();
        const QFontMetricsF metrics(font());
        for (int c = 0; c < 128; ++c)
            m_asciiAdvance[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QChar(c));
        // The stored x values are sums of the old font's advances.
        m_tiles.clear();
    }
    for (auto t = m_tiles.begin(); t != m_tiles.end(); ++t)
        if (t->line == line) {
            std::rotate(m_tiles.begin(), t, t + 1);  // the latest first
            return m_tiles.front();
        }
    if (m_tiles.size() == kTiledLines)
        m_tiles.pop_back();
    LineTiles fresh;
    fresh.line = line;
    // An entry begins with one start and one x, so ExtendTiles can take back() of both.
    fresh.starts.push_back(Buffer().LineStart(line));
    fresh.xs.push_back(0);
    m_tiles.insert(m_tiles.begin(), std::move(fresh));
    return m_tiles.front();
}

// Works the tiles out until one holds `offset` and one reaches `x` (or the
// line ends).
void DataListEdit::ExtendTiles(LineTiles& tiles, std::size_t offset, qreal x) const
{
    const std::string_view text = Buffer().Text();
    const std::size_t end = Buffer().LineEnd(tiles.line);
    // Runs until a start lies beyond both targets, so the end of the wanted tile is known too. For
    // offset 300 in an ASCII line starting at byte 0, the starts become 0, 256, 512 and the loop
    // stops there.
    while (!tiles.complete && (tiles.starts.back() <= offset || tiles.xs.back() <= x)) {
        const std::size_t from = tiles.starts.back();
        std::size_t to = std::min(end, from + kTileBytes);
        // A tile ends before an ASCII character where one is near (always a
        // character's start), else at a code point's start.
        std::size_t ascii = to;
        // Looks at most 16 bytes ahead for an ASCII character. If there is none, the cut stays
        // near `to` and the next loop only steps over UTF-8 continuation bytes (10xxxxxx), so no
        // code point is split between tiles.
        while (ascii < end && ascii < to + 16 && static_cast<unsigned char>(text[ascii]) >= 0x80)
            ++ascii;
        to = ascii < end && static_cast<unsigned char>(text[ascii]) < 0x80 ? ascii : to;
        while (to < end && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80)
            ++to;
        // The last tile's end is not stored: callers take the line's end when no further start
        // follows. A line of 1000 ASCII bytes keeps the starts 0, 256, 512, 768 and is then
        // complete.
        if (to >= end) {
            tiles.complete = true;
            break;
        }
        // Both vectors grow together, so index k means the same tile in each. The previous x goes
        // in as the origin for tabs.
        tiles.xs.push_back(tiles.xs.back() + Advance(text.substr(from, to - from), tiles.xs.back()));
        tiles.starts.push_back(to);
    }
}

// Lines of up to 512 bytes are one tile at x 0 and never enter the cache. In longer ones an offset
// on a boundary belongs to the tile that starts there: with starts 0, 256, 512, offset 256 gives
// [256, 512). The offset must not lie before the line's start, or the index would wrap below zero.
DataListEdit::Tile DataListEdit::TileAt(std::size_t line, std::size_t offset) const
{
    const std::size_t start = Buffer().LineStart(line), end = Buffer().LineEnd(line);
    if (end - start <= 2 * kTileBytes)
        return {start, end, 0};
    LineTiles& tiles = TilesOf(line);
    // An x of -1 lies left of the first tile, so only the offset decides how far to go.
    ExtendTiles(tiles, offset, -1);
    const auto k = static_cast<std::size_t>(std::upper_bound(tiles.starts.begin(), tiles.starts.end(), offset)
                                            - tiles.starts.begin())
                   - 1;
    return {tiles.starts[k], k + 1 < tiles.starts.size() ? tiles.starts[k + 1] : end, tiles.xs[k]};
}

DataListEdit::Tile DataListEdit::TileAtX(std::size_t line, qreal x) const
{
    const std::size_t start = Buffer().LineStart(line), end = Buffer().LineEnd(line);
    if (end - start <= 2 * kTileBytes)
        return {start, end, 0};
    LineTiles& tiles = TilesOf(line);
    ExtendTiles(tiles, start, x);
    // An x left of the line finds no start at or before it; the minimum of 1 turns that into the
    // first tile. An x past the line's end gives the last tile.
    const auto k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(
                       1, std::upper_bound(tiles.xs.begin(), tiles.xs.end(), x) - tiles.xs.begin()))
                   - 1;
    return {tiles.starts[k], k + 1 < tiles.starts.size() ? tiles.starts[k + 1] : end, tiles.xs[k]};
}

void DataListEdit::LayOut(QTextLayout& layout, const Tile& tile) const
{
    layout.setText(ListText(Buffer().Text().substr(tile.from, tile.to - tile.from)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    if (l.isValid()) {
        l.setLineWidth(1e6);
        l.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

// The x of the caret before the byte at `offset`, in content pixels.
int DataListEdit::XOf(std::size_t offset) const
{
    const Tile tile = TileAt(Buffer().LineOf(offset), offset);
    // The start of a tile needs no layout.
    if (offset == tile.from)
        return static_cast<int>(tile.x);
    QTextLayout layout;
    LayOut(layout, tile);
    // Qt counts columns in UTF-16 units, not bytes: after a leading "é" the offset is 2 bytes in,
    // but the column is 1.
    const auto column = static_cast<int>(Utf16Length(Buffer().Text().substr(tile.from, offset - tile.from)));
    return static_cast<int>(tile.x + (layout.lineCount() ? layout.lineAt(0).cursorToX(column) : 0));
}

// The offset nearest to x (content pixels) on a line.
std::size_t DataListEdit::OffsetAtX(std::size_t line, int x) const
{
    const Tile tile = TileAtX(line, x);
    QTextLayout layout;
    LayOut(layout, tile);
    const int column = layout.lineCount() ? layout.lineAt(0).xToCursor(x - tile.x) : 0;
    // Back to bytes: the tile's first `column` UTF-16 units.
    const std::string_view text = Buffer().Text().substr(tile.from, tile.to - tile.from);
    // Walks whole code points, so the result never falls inside one. For "aé" and column 2, "a"
    // brings it to byte 1 and "é" to byte 3, the offset returned from the tile's start.
    std::size_t at = 0, units = 0;
    while (at < text.size() && units < static_cast<std::size_t>(column)) {
        std::size_t next = at + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        units += Utf16Length(text.substr(at, next - at));
        at = next;
    }
    return tile.from + at;
}

QRect DataListEdit::CursorRectAt(int position) const
{
    return CaretRect(Buffer().OffsetOf(static_cast<std::size_t>(std::max(0, position))));
}

QRect DataListEdit::CaretRect(std::size_t offset) const
{
    const auto line = static_cast<int>(Buffer().LineOf(offset));
    const int y = kMargin + (line - verticalScrollBar()->value()) * LineHeight();
    return QRect(kMargin + XOf(offset) - m_hOffset, y, 1, LineHeight());
}

// Points above the margin are given row -1 explicitly, because integer division would round a
// small negative distance to 0. The row at the viewport's top edge is thus the line before the
// first one shown, which lets an upward drag move on. The clamp keeps the result on an existing
// line.
std::size_t DataListEdit::OffsetAt(QPoint point) const
{
    const long long line = std::clamp(static_cast<long long>(verticalScrollBar()->value())
                                          + (point.y() - kMargin < 0 ? -1 : (point.y() - kMargin) / LineHeight()),
                                      0LL, static_cast<long long>(Buffer().Lines()) - 1);
    return OffsetAtX(static_cast<std::size_t>(line), point.x() - kMargin + m_hOffset);
}

int DataListEdit::PositionAt(QPoint point) const
{
    return static_cast<int>(Buffer().PositionOf(OffsetAt(point)));
}

int DataListEdit::LineHeight() const
{
    // At least 1, since OffsetAt and VisibleLines divide by it.
    return std::max(1, fontMetrics().lineSpacing());
}

int DataListEdit::VisibleLines() const
{
    // Whole lines only; paintEvent adds more for the partly shown one at the bottom.
    return std::max(1, (viewport()->height() - kMargin) / LineHeight());
}

void DataListEdit::UpdateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    // Signed, so that fewer lines than fit give a negative difference, clamped to 0, instead of
    // wrapping to a huge number.
    const auto lines = static_cast<long long>(Buffer().Lines());
    const int maximum = static_cast<int>(
        std::clamp(lines - VisibleLines(), 0LL, static_cast<long long>(std::numeric_limits<int>::max())));
    bar->setRange(0, maximum);
    bar->setPageStep(VisibleLines());
}

void DataListEdit::EnsureCaretVisible()
{
    const std::size_t caret = m_model.Caret();
    const auto line = static_cast<int>(Buffer().LineOf(caret));
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + VisibleLines())
        bar->setValue(line - VisibleLines() + 1);
    // Sideways as the caret needs it; there is no horizontal bar.
    const int x = XOf(caret);
    const int width = viewport()->width() - 2 * kMargin;
    // Leaves a quarter of the width beyond the caret, so the view does not shift with every key.
    // At width 400 and offset 0, a caret at x = 450 sets the offset to 150 and appears 300 pixels
    // in.
    if (x < m_hOffset)
        m_hOffset = std::max(0, x - width / 4);
    else if (x > m_hOffset + width)
        m_hOffset = x - width + width / 4;
    // Must follow the sideways change: the caret's rectangle depends on m_hOffset, and no scroll
    // bar reports that change.
    UpdateCaret();
    viewport()->update();
}

// Where the caret blinks, worked out when it moves, never per blink.
void DataListEdit::UpdateCaret()
{
    m_caretRect = CaretRect(m_model.Caret());
}

void DataListEdit::RestartBlink()
{
    // Lit at once, so the caret stays visible while it moves. The flash time covers on and off
    // together, hence half of it per tick; if it is not positive, the caret stays lit without a
    // timer.
    m_caretOn = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus())
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void DataListEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_dragScroll.timerId()) {
        // A line a tick towards the pointer; the caret keeps the pointer's column.
        const int step = m_dragPoint.y() < 0 ? -1 : 1;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        // Uses the viewport's edge rather than the pointer's own y, so the selection grows with
        // the scrolling and not by how far away the pointer is.
        const QPoint edge(m_dragPoint.x(), step < 0 ? 0 : viewport()->height() - 1);
        m_model.Select(m_model.Anchor(), OffsetAt(edge));
        return;
    }
    if (event->timerId() != m_blink.timerId())
        return QAbstractScrollArea::timerEvent(event);
    m_caretOn = !m_caretOn;
    // Repaints just the caret's strip, widened by the preedit text because paintEvent draws the
    // caret after it.
    viewport()->update(m_caretRect.adjusted(-1, 0, 1 + fontMetrics().horizontalAdvance(m_preedit), 0));
}

// ---- Drawing ----

void DataListEdit::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(event->rect(), pal.brush(QPalette::Base));
    painter.setPen(pal.color(QPalette::Text));
    const TextBuffer& buffer = Buffer();
    const int height = LineHeight();
    const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
    const std::size_t selFrom = m_model.SelectionStart(), selTo = m_model.SelectionEnd();
    const std::size_t caret = m_model.Caret();
    // VisibleLines rounds down, so the extra lines cover the partly shown bottom one; the loop
    // stops early once below the area to repaint.
    const auto lastVisible = std::min(buffer.Lines(), first + static_cast<std::size_t>(VisibleLines()) + 2);
    const qreal left = m_hOffset, right = m_hOffset + viewport()->width();
    for (std::size_t line = first; line < lastVisible; ++line) {
        const int y = kMargin + static_cast<int>(line - first) * height;
        if (y > event->rect().bottom())
            break;
        if (y + height < event->rect().top())
            continue;
        const std::size_t end = buffer.LineEnd(line);
        // The tiles on screen, left to right.
        for (Tile tile = TileAtX(line, left);;) {
            QTextLayout layout;
            LayOut(layout, tile);
            QList<QTextLayout::FormatRange> selections;
            if (selFrom < selTo && selFrom <= tile.to && selTo > tile.from) {
                // Each tile draws its own share of the selection, in UTF-16 units from the tile's
                // start. For ASCII, selection [300, 900) on tile [256, 512) gives start 44 and
                // length 212.
                const std::size_t a = std::max(selFrom, tile.from), b = std::min(selTo, tile.to);
                QTextLayout::FormatRange range;
                range.start = static_cast<int>(Utf16Length(buffer.Text().substr(tile.from, a - tile.from)));
                range.length = static_cast<int>(Utf16Length(buffer.Text().substr(a, b - a)));
                range.format.setBackground(pal.brush(QPalette::Highlight));
                range.format.setForeground(pal.brush(QPalette::HighlightedText));
                selections << range;
            }
            const qreal width = layout.lineCount() ? layout.lineAt(0).naturalTextWidth() : 0;
            layout.draw(&painter, QPointF(kMargin + tile.x - m_hOffset, y), selections);
            // The break is the byte at `end`, so it is selected when the selection covers that
            // byte. The text's last line has no break, which the size check excludes.
            if (tile.to >= end) {
                // The selected line break shows as a small highlighted space.
                if (selFrom <= end && selTo > end && end < buffer.Size())
                    painter.fillRect(
                        QRectF(kMargin + tile.x + width - m_hOffset, y, fontMetrics().averageCharWidth() / 2.0, height),
                        pal.brush(QPalette::Highlight));
                break;
            }
            if (tile.x + width > right)
                break;
            // tile.to is the next tile's first byte, so this always moves on to the right.
            tile = TileAt(line, tile.to);
        }
        // The input method's unfinished text is not in the buffer: it is painted over what follows
        // the caret, on its own background and underlined.
        if (!m_preedit.isEmpty() && line == buffer.LineOf(caret)) {
            const QRect at = m_caretRect;
            painter.fillRect(QRect(at.left(), y, fontMetrics().horizontalAdvance(m_preedit), height),
                             pal.brush(QPalette::Base));
            painter.drawText(QPoint(at.left(), y + fontMetrics().ascent()), m_preedit);
            painter.drawLine(at.left(), y + height - 1, at.left() + fontMetrics().horizontalAdvance(m_preedit),
                             y + height - 1);
        }
    }
    if (hasFocus() && m_caretOn && !m_readOnly) {
        const QRect& at = m_caretRect;
        painter.fillRect(QRect(at.left() + (m_preedit.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_preedit)),
                               at.top(), 1, at.height()),
                         pal.brush(QPalette::Text));
    }
}

void DataListEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The height decides how many lines fit and so the bar's range. The caret comes after it,
    // since a smaller range can change the bar's value.
    UpdateScrollBar();
    UpdateCaret();
}

void DataListEdit::scrollContentsBy(int, int)
{
    // m_caretRect is in viewport coordinates, so any scroll makes it stale. The deltas go unused
    // because the bar moves in lines, and the whole viewport is redrawn.
    UpdateCaret();
    viewport()->update();
}
