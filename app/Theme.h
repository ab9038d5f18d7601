// Colours that must stay readable under any palette: the fixed colours of
// the window description hold for a light palette; under a dark one they
// give way to the palette's own or to a variant with enough contrast.
#pragma once

#include <QColor>
#include <QPalette>

namespace theme {

// Relative luminance (sRGB, 0 black to 1 white) and the contrast ratio of
// two colours (1 to 21), as accessibility guidelines measure them.
double Luminance(const QColor& colour);
double Contrast(const QColor& a, const QColor& b);

// Text at least this many times brighter or darker than its background
// reads comfortably.
inline constexpr double kReadableContrast = 4.5;

// A palette whose window is darker than its text.
bool IsDark(const QPalette& palette);

// The colour itself when it reads on the background; otherwise the same hue
// made lighter (on a dark background) or darker until it does.
QColor Readable(const QColor& colour, const QColor& background, double ratio = kReadableContrast);

}  // namespace theme
