// Texts as the charts lay them out: the fonts, whole texts wrapped to their
// room, and a text's mark placed by its anchor. Shared by the layouts.
#pragma once

#include "app/Chart.h"

#include <QStringList>

namespace charts {

QFont LabelFont();
QFont LetterFont();
QFont TitleFont();

// The height of one line of `font`, whole pixels.
qreal LineHeight(const QFont& font);
// The width `text` takes in `font` (its widest line), whole pixels.
qreal TextWidth(const QString& text, const QFont& font);

// `text` in lines at most `width` wide: broken at blanks; a word wider than
// the room alone is broken between characters (grapheme clusters), so that
// nothing is ever cut off. Each '\n' of the text starts a line.
QStringList Wrap(const QString& text, const QFont& font, qreal width);

// A text mark of `lines`, its box as tight as the lines: horizontally
// centred on `x` (Qt::AlignHCenter), or starting (Qt::AlignLeft) or ending
// (Qt::AlignRight) at it; its top at `top`.
Mark TextMark(Mark::Role role, const QStringList& lines, const QFont& font, const QColor& colour, qreal x, qreal top,
              Qt::Alignment horizontal);

}  // namespace charts
