/*
 * Turns a finished layout into an image, an SVG, a PDF, clipboard data or a saved file. Each
 * export sets up its own paint device, hands a painter on it to the one painting function and ends
 * that painter before returning the result. Mark coordinates stay in logical pixels throughout;
 * the pixel ratio, view box or resolution of the device does the scaling. Clipboard and file
 * output are put together from the image, SVG and PDF exports.
 */
#include "app/Chart.h"

#include "app/ChartText.h"

#include <QBuffer>
#include <QFile>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace charts {

namespace {

QSize DeviceSize(const QSizeF& size, qreal scale)
{
    // Rounded up so that a fractional edge still gets a pixel: a width of 100.3 at scale 2 is
    // 200.6 and becomes 201.
    return QSize(static_cast<int>(std::ceil(size.width() * scale)), static_cast<int>(std::ceil(size.height() * scale)));
}

}  // namespace

void Paint(QPainter& painter, const Layout& layout)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), layout.size), layout.background);
    for (const Mark& mark : layout.marks) {
        QPen pen(mark.pen, 1, mark.penStyle);
        pen.setCapStyle(Qt::FlatCap);
        switch (mark.kind) {
        case Mark::Kind::Bar:
        case Mark::Kind::Swatch:
            painter.setPen(pen);
            painter.setBrush(mark.fill);
            // The outline's middle half a pixel inside, so it stays within
            // the bar and its height is the bar's.
            if (mark.rect.height() >= 1 && mark.rect.width() >= 1)
                painter.drawRect(mark.rect.adjusted(0.5, 0.5, -0.5, -0.5));
            else
                painter.fillRect(mark.rect, mark.pen);
            break;
        case Mark::Kind::Dot:
            painter.setPen(pen);
            painter.setBrush(mark.fill);
            painter.drawEllipse(mark.rect);
            break;
        case Mark::Kind::Line:
            painter.setPen(pen);
            painter.drawLine(mark.line);
            break;
        case Mark::Kind::Text: {
            painter.setPen(mark.pen);
            painter.setFont(mark.font);
            // Line by line, as laid out: the painter wraps nothing.
            const qreal lineHeight = LineHeight(mark.font);
            qreal top = mark.rect.top();
            const int horizontal = mark.align & Qt::AlignHorizontal_Mask;
            for (const QString& line : mark.text.split(QLatin1Char('\n'))) {
                painter.drawText(QRectF(mark.rect.left(), top, mark.rect.width(), lineHeight),
                                 horizontal | Qt::AlignVCenter | Qt::TextDontClip, line);
                top += lineHeight;
            }
            break;
        }
        }
    }
    painter.restore();
}

QImage ToImage(const Layout& layout, qreal scale)
{
    QImage image(DeviceSize(layout.size, scale), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter takes logical coordinates and scales them itself, so Paint
    // needs no scale of its own.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter, layout);
    painter.end();
    return image;
}

QByteArray ToSvg(const Layout& layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(DeviceSize(layout.size, 1));
    generator.setViewBox(QRectF(QPointF(0, 0), layout.size));
    generator.setResolution(96);
    generator.setTitle(layout.title);
    generator.setDescription(layout.description);
    QPainter painter(&generator);
    Paint(painter, layout);
    // The generator completes the document when painting ends, so this has to come before the
    // bytes are returned.
    painter.end();
    return bytes;
}

QByteArray ToPdf(const Layout& layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Pelmora Quick Tools"));
    writer.setTitle(layout.title);
    // One page the chart's size: a logical pixel is 1/96 inch, 0.75 point.
    writer.setPageLayout(QPageLayout(QPageSize(layout.size * 0.75, QPageSize::Point), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    // At 96 dots per inch one painter unit is one logical pixel again: a chart 640 wide is 480
    // points, or 640 units, across.
    writer.setResolution(96);
    QPainter painter(&writer);
    Paint(painter, layout);
    painter.end();
    return bytes;
}

// The data comes without an owner. The clipboard takes it over when it is set there; any other
// caller has to delete it.
QMimeData* ToMimeData(const Layout& layout)
{
    auto* data = new QMimeData;
    data->setImageData(ToImage(layout, 2));
    data->setData(QStringLiteral("image/svg+xml"), ToSvg(layout));
    return data;
}

bool Save(const Layout& layout, const QString& path, FileFormat format)
{
    if (format == FileFormat::Png)
        return ToImage(layout, 2).save(path, "PNG");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = format == FileFormat::Svg ? ToSvg(layout) : ToPdf(layout);
    // A short write, as on a full disk, counts as failure, and the flush brings out errors that
    // buffering would hold back until the file closes.
    return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace charts
