#include "app/ChartText.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace charts {

namespace {

QFont ChartFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Unhinted advances scale with the device, so a text measured in logical
    // pixels takes the same room on the screen, at 2x and in the files.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

qreal Advance(const QString& line, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(line);
}

// A word wider than the room, in pieces that fit (a piece holds at least one
// character however narrow the room).
QStringList BreakWord(const QString& word, const QFont& font, qreal width)
{
    QStringList pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    qsizetype end = finder.toNextBoundary();
    qsizetype fitting = -1;
    while (end != -1) {
        if (fitting != -1 && TextWidth(word.mid(start, end - start), font) > width) {
            pieces << word.mid(start, fitting - start);
            start = fitting;
            fitting = -1;
            continue;  // the same boundary again, now on a fresh line
        }
        fitting = end;
        end = finder.toNextBoundary();
    }
    if (start < word.size())
        pieces << word.mid(start);
    return pieces;
}

}  // namespace

QFont LabelFont()
{
    return ChartFont(13, false);
}

QFont LetterFont()
{
    return ChartFont(13, true);
}

QFont TitleFont()
{
    return ChartFont(15, true);
}

qreal LineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).lineSpacing());
}

qreal TextWidth(const QString& text, const QFont& font)
{
    qreal widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, Advance(line, font));
    // One pixel for the antialiased edge of the last glyph.
    return std::ceil(widest) + 1;
}

QStringList Wrap(const QString& text, const QFont& font, qreal width)
{
    const qreal room = std::max<qreal>(width, 1);
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        bool started = false;
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (const QString& word : words) {
            if (started) {
                const QString longer = line + QLatin1Char(' ') + word;
                if (TextWidth(longer, font) <= room) {
                    line = longer;
                    continue;
                }
                lines << line;
                started = false;
            }
            if (word.isEmpty())
                continue;  // no blank at the start of a wrapped line
            if (TextWidth(word, font) <= room) {
                line = word;
            } else {
                QStringList pieces = BreakWord(word, font, room);
                line = pieces.takeLast();
                lines << pieces;
            }
            started = true;
        }
        if (started)
            lines << line;
    }
    return lines;
}

Mark TextMark(Mark::Role role, const QStringList& lines, const QFont& font, const QColor& colour, qreal x, qreal top,
              Qt::Alignment horizontal)
{
    Mark mark;
    mark.kind = Mark::Kind::Text;
    mark.role = role;
    mark.text = lines.join(QLatin1Char('\n'));
    mark.font = font;
    mark.pen = colour;
    const qreal width = TextWidth(mark.text, font);
    const qreal height = LineHeight(font) * static_cast<qreal>(lines.size());
    qreal left = x - width / 2;
    if (horizontal & Qt::AlignLeft)
        left = x;
    else if (horizontal & Qt::AlignRight)
        left = x - width;
    mark.rect = QRectF(left, top, width, height);
    mark.align = static_cast<int>(horizontal | Qt::AlignTop);
    return mark;
}

}  // namespace charts
