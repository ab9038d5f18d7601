#include "datalist/DataListDrop.h"

#include "datalist/DataListEdit.h"
#include "stats/DroppedFile.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QStringDecoder>
#include <QUrl>

namespace {

QStringList LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (data) {
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    }
    return files;
}

// The file's text: UTF-16 and UTF-32 by their byte-order marks, else UTF-8,
// else (when it is not valid UTF-8) Latin-1. Empty for what is not text.
bool ReadText(const QString& path, QString& text)
{
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decode(encoding);
    text = decode(bytes);
    if (decode.hasError())
        text = QString::fromLatin1(bytes);
    return !text.contains(QChar(u'\0'));
}

// The values of every dropped file, in order, one a line.
QString ValuesOf(const QStringList& files)
{
    QStringList parts;
    for (const QString& path : files) {
        QString text;
        if (!ReadText(path, text))
            continue;
        const std::string values
            = stats::ValuesOfDroppedFile(QFileInfo(path).fileName().toStdString(), text.toStdString());
        if (!values.empty())
            parts << QString::fromStdString(values);
    }
    return parts.join(u'\n');
}

// The values go in as whole lines: before the line under the drop point
// when dropped at its start, else after it; one undo step.
void InsertLines(DataListEdit* list, int position, const QString& values)
{
    const TextBuffer& buffer = list->Buffer();
    const std::size_t offset = buffer.OffsetOf(static_cast<std::size_t>(position));
    const std::size_t line = buffer.LineOf(offset);
    if (offset == buffer.LineStart(line)) {
        list->InsertAt(position, buffer.Line(line).empty() ? values : values + u'\n');
    } else {
        list->InsertAt(static_cast<int>(buffer.PositionOf(buffer.LineEnd(line))), u'\n' + values);
    }
}

class FileDropFilter : public QObject {
public:
    explicit FileDropFilter(DataListEdit* list) : QObject(list), m_list(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!drag->mimeData()->hasUrls())
                break;
            if (LocalFiles(drag->mimeData()).isEmpty() || m_list->isReadOnly()) {
                drag->ignore();
                return true;
            }
            // The widget accepts the drag too; the drop itself is ours.
            drag->acceptProposedAction();
            return false;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasUrls())
                break;
            const QStringList files = LocalFiles(drop->mimeData());
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            QString values;
            {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                values = ValuesOf(files);
                QApplication::restoreOverrideCursor();
            }
            if (values.isEmpty() || m_list->isReadOnly()) {
                QApplication::beep();
                return true;
            }
            InsertLines(m_list, m_list->PositionAt(drop->position().toPoint()), values);
            return true;
        }
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DataListEdit* m_list;
};

}  // namespace

void AcceptFileDrops(DataListEdit* list)
{
    list->viewport()->installEventFilter(new FileDropFilter(list));
}
