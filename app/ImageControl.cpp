/*
 * Draws a picture resource and turns mouse input into signals. setPicture fills either the SVG
 * renderer or the bitmap, and paintEvent draws whichever is there. A click is a left press
 * followed by a release inside the control; assistive technology reaches the same clicked signal
 * through press().
 */
#include "app/ImageControl.h"

#include <QAccessibleWidget>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// How assistive technology sees a picture: a button with the press action
// when it acts, a graphic otherwise; its name and description are the
// control's accessible name and description.
class AccessibleImage : public QAccessibleWidget {
public:
    explicit AccessibleImage(ImageControl* image)
        : QAccessibleWidget(image, image->pressable() ? QAccessible::Button : QAccessible::Graphic)
    {
    }

    // Asked afresh each time, since setPressable may be called after this object was built with
    // its first role.
    QAccessible::Role role() const override
    {
        return Image()->pressable() ? QAccessible::Button : QAccessible::Graphic;
    }

    QStringList actionNames() const override
    {
        if (Image()->pressable())
            return {pressAction()};
        return {};
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && Image()->pressable())
            Image()->press();
    }

private:
    ImageControl* Image() const { return static_cast<ImageControl*>(widget()); }
};

// The class name check is what makes the cast valid; null leaves other objects to Qt's other
// factories.
QAccessibleInterface* AccessibleImageFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ImageControl") && object && object->isWidgetType())
        return new AccessibleImage(static_cast<ImageControl*>(object));
    return nullptr;
}

}  // namespace

ImageControl::ImageControl(QWidget* parent) : QWidget(parent)
{
    // The static's initialiser runs once, with the first control built, so the factory is not
    // installed again for each picture.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(AccessibleImageFactory);
        return true;
    }();
    (void)factoryInstalled;
    // Without tracking, Qt would send moves only while a button is held.
    setMouseTracking(true);
}

// Defined here because the unique_ptr needs the complete QSvgRenderer to delete it.
ImageControl::~ImageControl() = default;

void ImageControl::setPicture(const QString& resource)
{
    m_picture = resource;
    // Both sources are dropped first, so the old picture cannot linger; an empty name leaves the
    // control blank.
    m_svg.reset();
    m_bitmap = QPixmap();
    if (resource.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        m_svg = std::make_unique<QSvgRenderer>(resource);
    else if (!resource.isEmpty())
        m_bitmap.load(resource);
    update();
}

void ImageControl::setTinted(bool tinted)
{
    m_tinted = tinted;
    update();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_svg && m_svg->isValid()) {
        // Keep the picture's proportions, centred: formulas must not be
        // stretched to fit the place the layout gives them.
        QSizeF size = m_svg->viewBoxF().size();
        if (size.isEmpty())
            size = QSizeF(rect().size());
        // A 200 by 100 view box in a 100 by 100 control becomes 100 by 50, drawn from (0, 25).
        size.scale(QSizeF(rect().size()), Qt::KeepAspectRatio);
        const QPointF origin((width() - size.width()) / 2, (height() - size.height()) / 2);
        if (!m_tinted) {
            m_svg->render(&painter, QRectF(origin, size));
            return;
        }
        // Drawn at the device's resolution into a mask, then the mask filled
        // with the text colour of the present palette.
        const qreal ratio = devicePixelRatioF();
        // At ratio 1.5 a 100 by 50 control gets 150 by 75 pixels; setting the ratio on the image
        // keeps the drawing below in logical coordinates.
        QImage ink(rect().size() * ratio, QImage::Format_ARGB32_Premultiplied);
        ink.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, which would show up in the mask.
        ink.fill(Qt::transparent);
        {
            QPainter inkPainter(&ink);
            inkPainter.setRenderHint(QPainter::Antialiasing);
            m_svg->render(&inkPainter, QRectF(origin, size));
            // SourceIn keeps the alpha already drawn and replaces the colour, so smoothed edges
            // stay smooth and empty parts stay transparent.
            inkPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            inkPainter.fillRect(QRectF(rect()), palette().color(foregroundRole()));
        }
        painter.drawImage(QPointF(0, 0), ink);
    } else if (!m_bitmap.isNull())
        painter.drawPixmap(rect(), m_bitmap);
}

void ImageControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event)
{
    // The press is forgotten before clicked goes out, and also when the release falls outside, so
    // a later release cannot count as a click by itself.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (event->button() == Qt::LeftButton && wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void ImageControl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mouseMoved(p.x(), p.y(), event->modifiers());
    QWidget::mouseMoveEvent(event);
}
