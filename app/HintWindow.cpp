/*
 * Shows a hint label at a wanted rectangle, shifted to stay in view. The caller can measure a text
 * with TextWidth and TextHeight, which use the label's present font, so the font has to be set
 * before measuring. ActivateHint then asks NearestScreen for a monitor and shifts the rectangle
 * into it.
 */
#include "app/HintWindow.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <climits>

namespace {

// The screen holding the point, or else the one whose area lies closest.
QScreen* NearestScreen(const QPoint& point)
{
    if (QScreen* screen = QGuiApplication::screenAt(point))
        return screen;
    QScreen* nearest = QGuiApplication::primaryScreen();
    long best = LONG_MAX;
    // No screen holds the point, so squared distances to the screens' edges are compared. With an
    // area spanning x 0 to 1919, a point at x 1930 within its height gives dx 11, dy 0 and 121.
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        const long dx = point.x() < area.left()    ? area.left() - point.x()
                        : point.x() > area.right() ? point.x() - area.right()
                                                   : 0;
        const long dy = point.y() < area.top()      ? area.top() - point.y()
                        : point.y() > area.bottom() ? point.y() - area.bottom()
                                                    : 0;
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = screen;
        }
    }
    return nearest;
}

}  // namespace

HintWindow::HintWindow(QWidget* owner)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                        | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("LinkHintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral(
        "HintWindow { color: black; background-color: #ffffe1; border: 1px solid #767676; padding-left: 4px; }"));
}

int HintWindow::TextWidth(const QString& text) const
{
    return QFontMetrics(font()).horizontalAdvance(text);
}

int HintWindow::TextHeight(const QString&) const
{
    return QFontMetrics(font()).height();
}

void HintWindow::ActivateHint(const QRect& rect, const QString& text)
{
    QRect place(rect.topLeft(), QSize(rect.width(), rect.height() + 4));
    // Without any screen the rectangle is used as it came, only taller.
    if (QScreen* screen = NearestScreen(rect.topLeft())) {
        const QRect area = screen->availableGeometry();
        if (place.bottom() > area.bottom())
            place.moveBottom(area.bottom());
        if (place.right() > area.right())
            place.moveRight(area.right());
        // Left and top are corrected last, so a hint larger than the area keeps its beginning
        // visible and overflows at the right or bottom.
        if (place.left() < area.left())
            place.moveLeft(area.left());
        if (place.top() < area.top())
            place.moveTop(area.top());
    }
    setText(text);
    setGeometry(place);
    show();
}
