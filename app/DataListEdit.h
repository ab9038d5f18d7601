// The data list's text box: a plain-text editor over the list's own bytes,
// so that a million pasted lines cost one pass to find their breaks instead
// of a text document's per-block structures, and the program reads lines
// without making a string of each.
//
// Storage (stats/TextBuffer.h): one contiguous buffer of the list bytes
// (UTF-8, lone surrogates kept; app/ListText.h converts), each line's
// length in a byte and every 64th line's start. Text put in is made plain
// first: "\r\n", "\r", U+2028 and U+2029 become line breaks, no-break
// spaces spaces, and a NUL ends it, as the text document read it back
// before. Only the lines on screen are made into strings, for drawing and
// for the caret's place in them.
//
// Undo: a step is a list of span replacements, each holding only the text
// that is not in the buffer (what the span held before, while it is done;
// what it holds after, while it is undone), so a paste into the empty list
// costs no copy and a sort keeps the list it replaced once. Typed characters
// next to each other make one step; a paste, a cut, a drop or a sort one
// each; the program's rewrite (`ReplaceRuns`) joins the step it follows, by
// widening the step's last span, so rewriting pasted lines adds nothing to
// what the step holds.
//
// Memory: the text's bytes and about 1.1 bytes a line
// (TextBuffer::MemoryBytes), plus what the undo steps hold.
//
// Positions in the public interface are UTF-16 units as a text document
// counts them (a line break counts one); offsets are bytes of the buffer.
// Signals: `linesChanged` for every change, the program's own included (the
// lines it replaced and those that came), then `textChanged` once per edit.
#pragma once

#include "stats/TextBuffer.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;
class QTextLayout;

class DataListEdit : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum LineWrapMode { NoWrap };

    explicit DataListEdit(QWidget* parent = nullptr);
    ~DataListEdit() override;

    LineWrapMode lineWrapMode() const { return NoWrap; }
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // The whole text.
    QString toPlainText() const;

    // The list's bytes, lines (blocks: a text ending in a line break has one
    // more, empty, line) and where they start.
    const stats::TextBuffer& Buffer() const { return buffer_; }
    std::size_t LineCount() const { return buffer_.Lines(); }
    // Lines [first, last) with the breaks between them.
    std::string_view LinesText(std::size_t first, std::size_t last) const;

    // Replaces bytes [from, to) by `bytes` as one change (textChanged
    // follows); with `joinPrevious` it joins the last undo step.
    void ReplaceBytes(std::size_t from, std::size_t to, std::string_view bytes, bool joinPrevious);
    // Replaces spans (ascending, apart) at once, joining the last undo step:
    // the program's rewrite of what the validation changed.
    using Piece = stats::TextBuffer::Piece;
    void ReplaceRuns(const std::vector<Piece>& pieces);
    // Inserts text at a position, as the user would (one undo step), with
    // the caret after it.
    void InsertAt(int position, const QString& text);

    // Caret and selection in positions.
    int position() const;
    int anchor() const;
    bool hasSelection() const { return anchor_ != pos_; }
    QString selectedText() const;
    void setSelection(int anchor, int position);
    void setCursorPosition(int position) { setSelection(position, position); }
    // The caret's rectangle at a position, in viewport coordinates, and the
    // position under a viewport point.
    QRect cursorRectAt(int position) const;
    int positionAt(QPoint point) const;

    bool isUndoAvailable() const { return done_ > 0; }
    bool isRedoAvailable() const { return done_ < steps_.size(); }
    // What the undo steps hold, beside the buffer.
    std::size_t UndoBytes() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

public slots:
    void selectAll();
    void undo();
    void redo();
    void copy();
    void cut();
    void paste();

signals:
    void linesChanged(qsizetype first, qsizetype removed, qsizetype added);
    void textChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class DataListAccessible;

    // One span replacement of an undo step: bytes [from, from + length)
    // hold now what replaced `other`.
    struct Span {
        std::size_t from = 0, length = 0;
        std::string other;
    };
    struct Step {
        std::vector<Span> edits;
        std::size_t anchorBefore = 0, posBefore = 0, anchorAfter = 0, posAfter = 0;
        // Typed characters: the next one typed at `typedEnd` joins.
        bool typing = false;
        std::size_t typedEnd = 0;
    };
    enum class Record { NewStep, Typing, Join };

    // The text as the list keeps it.
    static std::string Plain(QString text);
    // A change of the buffer: the caret and selection follow, the view and
    // the listeners learn of it.
    void Apply(const std::vector<Piece>& pieces);
    void Apply(std::size_t from, std::size_t to, std::string_view bytes);
    void Edit(const std::vector<Piece>& pieces, Record record);
    void Edit(std::size_t from, std::size_t to, std::string_view bytes, Record record);
    // The user's edit replacing the selection (nothing when read-only).
    void ReplaceSelection(const QString& text, Record record = Record::NewStep);
    void EndEdit();
    void UndoRedo(bool back);
    void DeleteSpan(std::size_t from, std::size_t to);

    void MoveTo(std::size_t offset, bool keepAnchor);
    std::size_t WordStart(std::size_t offset) const;
    std::size_t WordEnd(std::size_t offset) const;
    std::size_t LineAbove(std::size_t offset, int lines) const;

    // Drawing and hit tests of one line.
    QString LineText(std::size_t line) const;
    void LayOut(QTextLayout& layout, std::size_t line) const;
    int XOf(std::size_t offset) const;
    // The caret's rectangle before the byte at `offset` (viewport pixels).
    QRect CaretRect(std::size_t offset) const;
    std::size_t OffsetAt(QPoint point) const;
    std::size_t OffsetOfColumn(std::size_t line, int column) const;
    bool CommandKey(QKeyEvent* e);
    bool CaretKey(QKeyEvent* e);
    bool LineKey(QKeyEvent* e);
    bool EditKey(QKeyEvent* e);
    int LineHeight() const;
    int VisibleLines() const;
    void UpdateScrollBar();
    void EnsureCaretVisible();
    void RestartBlink();
    void InsertFromMimeData(const QMimeData* data);
    void NotifyCaret();

    stats::TextBuffer buffer_;
    std::size_t anchor_ = 0, pos_ = 0;  // byte offsets
    int preferredX_ = -1;  // for moves up and down
    int hOffset_ = 0;  // pixels scrolled to the right
    bool readOnly_ = false;
    bool caretOn_ = false;
    bool selecting_ = false;
    QBasicTimer blink_;
    // While a drag selection is held above or below the list, the list
    // scrolls on by itself towards the pointer, as text boxes do.
    QBasicTimer dragScroll_;
    QPoint dragPoint_;
    QString preedit_;
    std::vector<Step> steps_;
    std::size_t done_ = 0;  // steps [0, done_) are done
    bool joinable_ = false;  // the last change was an edit (not undo/redo)
    bool changed_ = false;  // since textChanged was last sent
};
