/*
 * Sends a paste or drop through the HTML reader when one is set, and falls back to the base class
 * when that yields no text.
 */
#include "app/PastedTableEdit.h"

#include <QMimeData>
#include <QTextCursor>

#include <utility>

PastedTableEdit::PastedTableEdit(QWidget* parent) : QPlainTextEdit(parent)
{
}

void PastedTableEdit::setHtmlReader(HtmlReader reader)
{
    m_readHtml = std::move(reader);
}

bool PastedTableEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return QPlainTextEdit::canInsertFromMimeData(source) || (m_readHtml && source->hasHtml());
}

void PastedTableEdit::insertFromMimeData(const QMimeData* source)
{
    if (m_readHtml && source->hasHtml() && !isReadOnly())
        if (const std::optional<QString> text = m_readHtml(source->html())) {
            // One insertion: one step to undo, as a plain paste is.
            QTextCursor cursor = textCursor();
            // An empty result still counts as text: the selection is replaced by nothing.
            cursor.insertText(*text);
            // textCursor() gave a copy, so the widget's own cursor moves here.
            setTextCursor(cursor);
            ensureCursorVisible();
            return;
        }
    QPlainTextEdit::insertFromMimeData(source);
}
