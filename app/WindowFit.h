// Keeps the window on a screen smaller than its fixed design. The window's
// controls keep their places in design (logical) pixels and stay children
// of the window; when the screen's available area cannot hold the design
// size, the window is made as large as the area allows and its content
// scrolls inside it, with scroll bars only in the direction that needs them.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QWidgetList>

class QScreen;
class QScrollBar;
class QWidget;

class WindowFit : public QObject {
    Q_OBJECT

public:
    // `content` is the design size; the window's present child controls are
    // what scrolls.
    WindowFit(QWidget* window, QSize content);

    // The window's fixed size for a screen area of `available` (client
    // size, frame excluded), with scroll bars where needed.
    QSize FittedSize(QSize available) const;
    // Sizes the window for its present screen.
    void Fit();
    // How far the content is scrolled (0, 0 when it is all on show).
    QPoint Offset() const;
    // Scrolls so that the control (a descendant of the window) is on show.
    void EnsureVisible(QWidget* control);

    QScrollBar* HorizontalBar() const { return m_horizontal; }
    QScrollBar* VerticalBar() const { return m_vertical; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void Place();
    QSize FrameExtra() const;

    QWidget* m_window;
    QSize m_content;
    QWidgetList m_controls;
    QScrollBar* m_horizontal;
    QScrollBar* m_vertical;
    QScreen* m_screen = nullptr;
};
