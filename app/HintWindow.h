// A small pop-up that names what lies under the pointer: it measures text
// in its own font, shows itself at a screen rectangle on top of other
// windows without taking the focus or the mouse, and keeps itself on the
// monitor it is shown on.
#pragma once

#include <QLabel>
#include <QRect>
#include <QString>

class HintWindow : public QLabel {
    Q_OBJECT

public:
    explicit HintWindow(QWidget* owner);

    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // Shows the text at the rectangle, made 4 pixels taller for the frame
    // and moved inside the monitor nearest to its top-left corner.
    void ActivateHint(const QRect& rect, const QString& text);
};
