/*
 * Lets Qt's accessibility layer read and edit a DataListEdit: the interface object answers from
 * the widget's current state and keeps no copy of the text. Callers count in positions and the
 * buffer in byte offsets, so requests go in through OffsetOf and spans come out through
 * PositionOf. Around works out the span of a character, word or line, and the calls for the text
 * at, before and after an offset build on it. Edits select a range and insert over it.
 * InstallDataListAccessible registers the factory that makes these objects.
 */
#include "datalist/DataListAccessible.h"

#include "datalist/DataListEdit.h"
#include "datalist/ListText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>

namespace {

class DataListAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit DataListAccessible(DataListEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    DataListEdit* Edit() const { return static_cast<DataListEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt casts the void pointer back to the interface it asked for, so it must point at that
        // very base. With several bases their addresses differ, and a plain this would not do.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        // Asked of the widget at each call, so a change by setReadOnly shows at the next query.
        s.editable = !Edit()->isReadOnly();
        s.readOnly = Edit()->isReadOnly();
        s.focusable = true;
        s.selectableText = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Edit()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Index 0 is the one selection there can be; other indexes give 0 and 0. The anchor may
        // lie after the caret: anchor 9 and position 4 are told as 4 to 9.
        if (selectionIndex == 0 && Edit()->hasSelection()) {
            *startOffset = std::min(Edit()->anchor(), Edit()->position());
            *endOffset = std::max(Edit()->anchor(), Edit()->position());
        }
    }
    int selectionCount() const override { return Edit()->hasSelection() ? 1 : 0; }
    // With a single selection, adding one replaces what was selected.
    void addSelection(int startOffset, int endOffset) override { Edit()->setSelection(startOffset, endOffset); }
    void removeSelection(int) override { Edit()->setCursorPosition(Edit()->position()); }
    void setSelection(int, int startOffset, int endOffset) override { Edit()->setSelection(startOffset, endOffset); }
    int cursorPosition() const override { return Edit()->position(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const TextBuffer& b = Edit()->Buffer();
        // An end before the start gives an empty string: for 5 and 2 both offsets come from
        // position 5, so the length is 0.
        const std::size_t from = b.OffsetOf(static_cast<std::size_t>(std::max(0, startOffset)));
        const std::size_t to = b.OffsetOf(static_cast<std::size_t>(std::max(startOffset, endOffset)));
        return ListText(b.Text().substr(from, to - from));
    }
    int characterCount() const override { return static_cast<int>(Edit()->Buffer().Positions()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = Edit()->CursorRectAt(offset);
        // The caret's rectangle widened to an average character, at least one pixel, so this is an
        // estimate and not the glyph's true width.
        const QRect rect(r.topLeft(), QSize(std::max(1, Edit()->fontMetrics().averageCharWidth()), r.height()));
        return QRect(Edit()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->PositionAt(Edit()->viewport()->mapFromGlobal(point));
    }
    // Works by moving the caret to the start of the substring; the end is not used.
    void scrollToSubstring(int startIndex, int) override { Edit()->setCursorPosition(startIndex); }
    // The whole text is told as one run without attributes, whatever the offset.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        (void)offset;
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        int s = 0, e = 0;
        Around(offset, type, &s, &e);
        // Nothing lies before a span that starts at 0. Otherwise s - 1 is a position in the span
        // before, and its own span is the answer.
        if (s <= 0 || type == QAccessible::NoBoundary) {
            *start = *end = 0;
            return {};
        }
        return textAtOffset(s - 1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        int s = 0, e = 0;
        Around(offset, type, &s, &e);
        if (e >= characterCount() || type == QAccessible::NoBoundary) {
            *start = *end = characterCount();
            return {};
        }
        return textAtOffset(e + (type == QAccessible::LineBoundary ? 1 : 0), type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        Around(offset, type, start, end);
        return text(*start, *end);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        // Deleting is this with an empty text, inserting with an empty range. Insert does nothing
        // in a read-only list, though the selection has moved by then.
        Edit()->setSelection(startOffset, endOffset);
        Edit()->Insert(text);
    }

private:
    // The span of the given kind around an offset: a character, a word (as
    // a line break-free run), a line (without its break), or everything.
    void Around(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
    {
        const TextBuffer& b = Edit()->Buffer();
        const int count = characterCount();
        // Offsets out of range are brought to the nearest end, so the buffer is asked only about
        // positions it has.
        offset = std::clamp(offset, 0, count);
        const std::size_t at = b.OffsetOf(static_cast<std::size_t>(offset));
        std::size_t from = at, to = at;
        switch (type) {
        case QAccessible::CharBoundary: to = Edit()->Model().NextCharacter(at); break;
        case QAccessible::WordBoundary:
            from = Edit()->Model().WordStart(at);
            to = Edit()->Model().WordEnd(at);
            break;
        case QAccessible::NoBoundary:
            from = 0;
            to = b.Size();
            break;
        default: {  // sentence, paragraph, line: the list's line
            const std::size_t line = b.LineOf(at);
            from = b.LineStart(line);
            to = b.LineEnd(line);
            break;
        }
        }
        *start = static_cast<int>(b.PositionOf(from));
        *end = static_cast<int>(b.PositionOf(to));
    }
};

QAccessibleInterface* DataListAccessibleFactory(const QString& className, QObject* object)
{
    // The static_cast below rests on this test of the class name. A null result tells Qt that this
    // factory has no interface for the object.
    if (className == QLatin1String("DataListEdit") && object && object->isWidgetType())
        return new DataListAccessible(static_cast<DataListEdit*>(object));
    return nullptr;
}

}  // namespace

void InstallDataListAccessible()
{
    // Each DataListEdit constructor calls this; the local static makes the registration run on the
    // first call only.
    static const bool installed = [] {
        QAccessible::installFactory(DataListAccessibleFactory);
        return true;
    }();
    (void)installed;
}
