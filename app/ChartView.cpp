#include "app/Chart.h"

#include "app/Platform.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <algorithm>

namespace charts {

namespace {

struct SaveFormat {
    FileFormat format;
    const char* extension;
};

SaveFormat FormatOf(const QString& filter)
{
    if (filter == ChartView::kSaveFilters[1])
        return {FileFormat::Svg, "svg"};
    if (filter == ChartView::kSaveFilters[2])
        return {FileFormat::Pdf, "pdf"};
    return {FileFormat::Png, "png"};
}

}  // namespace

const QStringList ChartView::kSaveFilters = {QStringLiteral("PNG image (*.png)"), QStringLiteral("SVG image (*.svg)"),
                                             QStringLiteral("PDF document (*.pdf)")};

ChartView::ChartView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
    // Ctrl+C while the chart has the focus. A window that holds nothing else
    // may widen the context (Qt::WindowShortcut) rather than bind Ctrl+C
    // again, which would make the shortcut ambiguous.
    auto* copy = new QAction(QStringLiteral("Copy Chart"), this);
    copy->setObjectName(QStringLiteral("ActionCopyChart"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &ChartView::CopyChart);
    addAction(copy);
    Refresh();
}

void ChartView::SetSource(Source source)
{
    source_ = std::move(source);
    Refresh();
}

void ChartView::Refresh()
{
    // A chart nobody sees is laid out when it is shown or drawn: a page
    // recomputed at every key costs nothing while its chart is hidden.
    if (isVisible())
        LayOut();
    else
        stale_ = true;
}

void ChartView::LayOut()
{
    stale_ = false;
    const Style style = Style::FromPalette(palette());
    if (source_) {
        shown_ = source_(QSizeF(size()), style);
    } else {
        shown_ = Layout{};
        shown_.size = QSizeF(size());
    }
    shown_.background = style.background;
    setAccessibleName(shown_.title.isEmpty() ? QStringLiteral("Chart") : shown_.title);
    setAccessibleDescription(shown_.description);
    update();
}

Layout ChartView::LightLayout() const
{
    if (!source_)
        return Layout{QSizeF(size()), QColor(Qt::white), {}, {}, {}};
    return source_(QSizeF(size()), Style::Light());
}

void ChartView::CopyChart()
{
    const Layout layout = LightLayout();
    if (layout.marks.empty())
        return;  // no empty picture on the clipboard
    QGuiApplication::clipboard()->setMimeData(ToMimeData(layout));
}

void ChartView::SaveChart()
{
    if (shown_.marks.empty())
        return;
    QFileDialog dialog(this, QStringLiteral("Save Chart"));
    dialog.setObjectName(QStringLiteral("SaveChartDialog"));
    // Qt's own dialog: the same on every desktop, and one a test can fill in.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(kSaveFilters);
    // No extension in the suggested name: the chosen filter's is added.
    dialog.selectFile(QStringLiteral("chart"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    if (!SaveChartTo(path, dialog.selectedNameFilter()))
        platform::ShowMessage(
            QStringLiteral("The chart could not be saved to %1.").arg(QDir::toNativeSeparators(path)));
}

bool ChartView::SaveChartTo(const QString& path, const QString& filter)
{
    const Layout layout = LightLayout();
    if (layout.marks.empty())
        return false;
    const SaveFormat format = FormatOf(filter);
    QString file = path;
    const QString extension = QLatin1Char('.') + QLatin1String(format.extension);
    if (!file.endsWith(extension, Qt::CaseInsensitive))
        file += extension;
    return Save(layout, file, format.format);
}

void ChartView::paintEvent(QPaintEvent*)
{
    if (stale_)
        LayOut();
    QPainter painter(this);
    // A chart whose texts need more room than the view has (many columns in
    // a small window) is shown whole, smaller; copies and files keep its size.
    const qreal fit = std::min({1.0, width() / shown_.size.width(), height() / shown_.size.height()});
    if (fit < 1) {
        painter.fillRect(rect(), shown_.background);
        painter.scale(fit, fit);
    }
    Paint(painter, shown_);
}

void ChartView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        LayOut();
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Refresh();
}

void ChartView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        Refresh();
}

void ChartView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ChartMenu"));
    const bool shown = !shown_.marks.empty();
    menu.addAction(QStringLiteral("Copy Chart"), QKeySequence::Copy, this, &ChartView::CopyChart)->setEnabled(shown);
    menu.addAction(QStringLiteral("Save Chart..."), this, &ChartView::SaveChart)->setEnabled(shown);
    menu.exec(event->globalPos());
}

}  // namespace charts
