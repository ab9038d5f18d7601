/*
 * Measures colours by sRGB relative luminance, and mixes one that is hard to read toward white or
 * black until its contrast suffices.
 */
#include "app/Theme.h"

#include <algorithm>
#include <cmath>

namespace theme {
namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double Luminance(const QColor& colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsDark(const QPalette& palette)
{
    return Luminance(palette.color(QPalette::Window)) < Luminance(palette.color(QPalette::WindowText));
}

QColor Readable(const QColor& colour, const QColor& background, double ratio)
{
    if (Contrast(colour, background) >= ratio)
        return colour;
    // Toward white on a dark background, toward black on a light one,
    // keeping the hue: mix in steps of 5 %.
    const bool lighten = Luminance(background) < 0.18;
    // At luminance 0.18 white gives 1.05 / 0.23 = 4.57 and black 0.23 / 0.05 = 4.6, so the side
    // chosen can reach the default ratio.
    const QColor target = lighten ? QColor(Qt::white) : QColor(Qt::black);
    const QColor from = colour.toRgb();
    for (int step = 1; step <= 20; ++step) {
        const double t = step / 20.0;
        const QColor mixed = QColor::fromRgbF(float(from.redF() + (target.redF() - from.redF()) * t),
                                              float(from.greenF() + (target.greenF() - from.greenF()) * t),
                                              float(from.blueF() + (target.blueF() - from.blueF()) * t));
        // The first mix that passes is taken, to change the colour least: black on black stops at
        // step 10, a mid grey with contrast of about 5.3.
        if (Contrast(mixed, background) >= ratio)
            return mixed;
    }
    return target;
}

}  // namespace theme
