// A picture control: draws an SVG or bitmap resource scaled to its own
// size (crisp at any device pixel ratio, the SVG drawn at the screen's
// resolution) and reports clicks and mouse moves
// in its own pixel coordinates.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <memory>

class QSvgRenderer;

class ImageControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit ImageControl(QWidget* parent = nullptr);
    ~ImageControl() override;

    QString picture() const { return m_picture; }
    void setPicture(const QString& resource);

    // A one-colour picture (a formula) drawn in the palette's text colour
    // rather than its own, so that it reads on any background.
    bool tinted() const { return m_tinted; }
    void setTinted(bool tinted);

    // A picture that acts when clicked (a key): assistive technology sees a
    // button it can press; other pictures are graphics.
    bool pressable() const { return m_pressable; }
    void setPressable(bool pressable) { m_pressable = pressable; }
    // What pressing it does, for assistive technology: a click.
    void press() { emit clicked(); }

signals:
    void clicked();
    void mouseMoved(int x, int y, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_picture;
    std::unique_ptr<QSvgRenderer> m_svg;
    QPixmap m_bitmap;
    bool m_pressed = false;
    bool m_tinted = false;
    bool m_pressable = false;
};
