/*
 * Fits a fixed-size window to its screen and scrolls its child controls by moving them. A screen
 * change or a show event leads to Fit, which sizes the window, then Layout, which sets up the two
 * scroll bars, then Place, which moves the controls. Wheel turns and keyboard focus just set a
 * bar's value, and the bar's signal brings control back to Place. The scroll state lives in the
 * bars, and Offset is where the other methods read it.
 */
#include "app/WindowFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <tuple>

WindowFit::WindowFit(QWidget* window, QSize content) : QObject(window), m_window(window), m_content(content)
{
    // The children are gathered before the bars exist, so the bars are never scrolled themselves.
    // Child widgets that are windows of their own, such as dialogs, are left out, and controls
    // added later are not picked up.
    for (QObject* child : window->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            m_controls << w;
    m_horizontal = new QScrollBar(Qt::Horizontal, window);
    m_vertical = new QScrollBar(Qt::Vertical, window);
    m_horizontal->setObjectName(QStringLiteral("WindowHorizontalScrollBar"));
    m_vertical->setObjectName(QStringLiteral("WindowVerticalScrollBar"));
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        bar->hide();
        bar->setSingleStep(24);
        connect(bar, &QScrollBar::valueChanged, this, &WindowFit::Place);
    }
    window->installEventFilter(this);
    // A control reached with the keyboard is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The new focus widget is null when the application loses focus, and it may belong to
        // another window.
        if (now && now->window() == m_window)
            EnsureVisible(now);
    });
    Fit();
}

QSize WindowFit::FittedSize(QSize available) const
{
    const int barWidth = m_vertical->sizeHint().width();
    const int barHeight = m_horizontal->sizeHint().height();
    bool horizontal = false;
    bool vertical = false;
    QSize size;
    // A bar in one direction takes room from the other: settle in two rounds.
    for (int round = 0; round < 3; ++round) {
        // With content 800 x 600, 16-pixel bars and 1000 x 500 available, the first round gives
        // 800 x 500 and asks for a vertical bar. The next widens the window to 816, so the content
        // keeps its 800 pixels and no horizontal bar is needed.
        size = QSize(std::min(available.width(), m_content.width() + (vertical ? barWidth : 0)),
                     std::min(available.height(), m_content.height() + (horizontal ? barHeight : 0)));
        horizontal = size.width() - (vertical ? barWidth : 0) < m_content.width();
        vertical = size.height() - (horizontal ? barHeight : 0) < m_content.height();
    }
    // The floor leaves room for the bars on a tiny area, even if the result is then larger than
    // `available`.
    return size.expandedTo(QSize(barWidth * 4, barHeight * 4));
}

QSize WindowFit::FrameExtra() const
{
    // Known once the window manager has framed the window; before that, a
    // title bar of the style's height.
    const QSize frame = m_window->frameGeometry().size() - m_window->size();
    if (m_window->isVisible() && frame.height() > 0)
        return frame;
    return QSize(0, m_window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

void WindowFit::Fit()
{
    QScreen* screen = m_window->screen();
    // Only the present screen may trigger a refit, so the old connection is dropped before the new
    // one is made.
    if (screen != m_screen) {
        if (m_screen)
            disconnect(m_screen, nullptr, this, nullptr);
        m_screen = screen;
        if (screen)
            connect(screen, &QScreen::availableGeometryChanged, this, &WindowFit::Fit);
    }
    QSize size = m_content;
    // The frame is taken off first because setFixedSize counts the client area alone.
    if (screen)
        size = FittedSize(screen->availableGeometry().size() - FrameExtra());
    // The size must be set before Layout, which measures the window itself.
    m_window->setFixedSize(size);
    Layout();
}

QPoint WindowFit::Offset() const
{
    // A child of a hidden window is not visible, so the offset stays 0, 0 until the window is
    // shown, whatever the bars hold.
    return QPoint(m_horizontal->isVisible() ? m_horizontal->value() : 0,
                  m_vertical->isVisible() ? m_vertical->value() : 0);
}

void WindowFit::Layout()
{
    const QSize size = m_window->size();
    const int barWidth = m_vertical->sizeHint().width();
    const int barHeight = m_horizontal->sizeHint().height();
    bool horizontal = size.width() < m_content.width();
    bool vertical = size.height() < m_content.height();
    // A bar shown for one direction narrows the other and may make the second bar necessary. At
    // 816 x 500 for 800 x 600 content, 816 - 16 still holds 800, so only the vertical bar appears,
    // with range 0 to 100.
    horizontal = horizontal || (vertical && size.width() - barWidth < m_content.width());
    vertical = vertical || (horizontal && size.height() - barHeight < m_content.height());
    const QSize view(size.width() - (vertical ? barWidth : 0), size.height() - (horizontal ? barHeight : 0));

    m_horizontal->setGeometry(0, view.height(), view.width(), barHeight);
    m_horizontal->setRange(0, std::max(0, m_content.width() - view.width()));
    m_horizontal->setPageStep(view.width());
    m_horizontal->setVisible(horizontal);
    m_vertical->setGeometry(view.width(), 0, barWidth, view.height());
    m_vertical->setRange(0, std::max(0, m_content.height() - view.height()));
    m_vertical->setPageStep(view.height());
    m_vertical->setVisible(vertical);
    // Scrolled controls are siblings of the bars and would otherwise cover them.
    for (QScrollBar* bar : {m_horizontal, m_vertical})
        bar->raise();
    // Needed even if no bar value changed, since showing or hiding a bar also changes the offset.
    Place();
}

void WindowFit::Place()
{
    // The controls keep their design places, shifted by the scroll offset.
    const QPoint offset = Offset();
    for (QWidget* control : std::as_const(m_controls)) {
        QPoint design = control->property("designPosition").toPoint();
        // The first call records the unscrolled position; later moves start from it, not from the
        // current place, so shifts never add up.
        if (!control->property("designPosition").isValid()) {
            design = control->pos();
            control->setProperty("designPosition", design);
        }
        control->move(design - offset);
    }
}

void WindowFit::EnsureVisible(QWidget* control)
{
    if (!m_horizontal->isVisible() && !m_vertical->isVisible())
        return;
    const QRect view(QPoint(0, 0), QSize(m_vertical->isVisible() ? m_vertical->x() : m_window->width(),
                                         m_horizontal->isVisible() ? m_horizontal->y() : m_window->height()));
    // The control's place in design pixels.
    const QRect place(control->mapTo(m_window, QPoint(0, 0)) + Offset(), control->size());
    for (auto [bar, low, high, room] : {std::tuple{m_horizontal, place.left(), place.right(), view.width()},
                                        std::tuple{m_vertical, place.top(), place.bottom(), view.height()}}) {
        if (!bar->isVisible())
            continue;
        // QRect's right and bottom are the last pixel inside, hence >= and + 1. With a room of 500
        // and a bottom of 584, the bar goes to 85 and the control ends on row 499.
        if (high - bar->value() >= room)
            bar->setValue(high - room + 1);
        // Tested last, so a control larger than the view shows its left or top edge.
        if (low < bar->value())
            bar->setValue(low);
    }
}

bool WindowFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        // Fitting again on show matters because the bars' visibility, and with it the offset,
        // counts only from then on.
        case QEvent::Show:
        case QEvent::ScreenChangeInternal: Fit(); break;
        case QEvent::Wheel: {
            // A wheel turn no control took scrolls the window.
            auto* wheel = static_cast<QWheelEvent*>(event);
            QScrollBar* bar = m_vertical->isVisible() ? m_vertical : m_horizontal;
            if (bar->isVisible() && !wheel->angleDelta().isNull()) {
                const QPoint delta = wheel->angleDelta();
                // One wheel notch is 120 units. A delta of -240 gives -2 steps, which moves the
                // bar forward by 2 * 24 * 3 = 144 pixels; setValue keeps it within the range.
                const int steps = (std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x()) / 120;
                QScrollBar* along
                    = (std::abs(delta.x()) > std::abs(delta.y()) && m_horizontal->isVisible()) ? m_horizontal : bar;
                along->setValue(along->value() - steps * along->singleStep() * 3);
                return true;
            }
            break;
        }
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
