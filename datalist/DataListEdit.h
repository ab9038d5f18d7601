// The data list's text box: draws the list's text (DataListModel.h) and
// turns keys, the mouse, input methods and drops into the model's edits.
// The list's bytes are kept as they are, so a million pasted lines cost
// one pass to find their breaks instead of a text document's per-block
// structures, and the program reads lines without making a string of each.
//
// Drawing: only the lines on screen are made into strings, and of a long
// line only the stretches on screen (and around the caret): a line is laid
// out in tiles of about kTileBytes, each tile's x taken from the advances
// of the characters before it (kept per line, worked out once as far as
// needed), so a key on a line of fifty million digits costs what it costs
// on a short one. The caret blinks without any layout.
//
// Positions in the public interface are UTF-16 units as a text document
// counts them (a line break counts one); offsets are bytes of the buffer.
// Signals: `linesChanged` for every change, the program's own included (the
// lines it replaced and those that came), then `textChanged` once per edit;
// `cursorPositionChanged` when the caret moves without an edit.
#pragma once

#include "datalist/DataListModel.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;
class QTextLayout;

class DataListEdit : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit DataListEdit(QWidget* parent = nullptr);
    ~DataListEdit() override;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    DataListModel& Model() { return m_model; }
    const DataListModel& Model() const { return m_model; }

    // The whole text.
    QString toPlainText() const;

    // The list's bytes, lines (blocks: a text ending in a line break has one
    // more, empty, line) and where they start.
    const TextBuffer& Buffer() const { return m_model.Buffer(); }
    std::size_t LineCount() const { return Buffer().Lines(); }
    // Lines [first, last) with the breaks between them.
    std::string_view LinesText(std::size_t first, std::size_t last) const;

    // Replaces bytes [from, to) by `bytes` as one change (textChanged
    // follows); with `joinPrevious` it joins the last undo step.
    void ReplaceBytes(std::size_t from, std::size_t to, std::string_view bytes, bool joinPrevious);
    // Replaces spans (ascending, apart) at once, joining the last undo step:
    // the program's rewrite of what the validation changed.
    using Piece = TextBuffer::Piece;
    void ReplaceRuns(const std::vector<Piece>& pieces);
    // The user's edit: the selection replaced by `text`, one undo step.
    void Insert(const QString& text);
    // Inserts text at a position, as the user would (one undo step), with
    // the caret after it.
    void InsertAt(int position, const QString& text);

    // Caret and selection in positions.
    int position() const;
    int anchor() const;
    bool hasSelection() const { return m_model.HasSelection(); }
    QString selectedText() const;
    void setSelection(int anchor, int position);
    void setCursorPosition(int position) { setSelection(position, position); }
    // The caret's rectangle at a position, in viewport coordinates, and the
    // position under a viewport point.
    QRect CursorRectAt(int position) const;
    int PositionAt(QPoint point) const;

    bool isUndoAvailable() const { return m_model.CanUndo(); }
    bool isRedoAvailable() const { return m_model.CanRedo(); }
    // What the undo steps hold, beside the buffer.
    std::size_t UndoBytes() const { return m_model.UndoBytes(); }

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
    void cursorPositionChanged();
    // A change the list refused, said in words for the user; the window
    // shows it in its message box (the list knows no window).
    void messageForUser(const QString& message);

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
    friend struct DataListKeys;

    // A stretch of a line laid out on its own: bytes [from, to) drawn from
    // x (content pixels from the line's start).
    struct Tile {
        std::size_t from = 0, to = 0;
        qreal x = 0;
    };
    // Where the tiles of a long line start, worked out as far as asked.
    struct LineTiles {
        std::size_t line = 0;
        std::vector<std::size_t> starts;  // byte offsets; starts[0] is the line's start
        std::vector<qreal> xs;
        bool complete = false;  // the last tile reaches the line's end
    };
    static constexpr std::size_t kTileBytes = 256;

    // The user's edits: the outcome shown (a refused edit says why).
    void UserEdit(DataListModel::Outcome outcome);
    void ReplaceSelection(const QString& text, DataListModel::Record record = DataListModel::Record::NewStep);
    void Delete(DataListModel::Deletion deletion);
    void Move(DataListModel::Move move, bool keepAnchor);
    // Up or Down a line (a page with `page`), keeping the caret's x; past
    // the first or last line, to the text's start or end.
    enum class Direction { Up, Down };
    void MoveLines(Direction direction, bool page, bool keepAnchor);
    void EndEdit();
    void InsertFromMimeData(const QMimeData* data);
    static bool PastesSomething(const QMimeData* data);

    // The model's change: the view follows.
    void Replaced(std::size_t from, std::size_t newTo, qsizetype first, qsizetype removed, qsizetype added);
    void CaretMoved();

    // Tiles and geometry of a line.
    LineTiles& TilesOf(std::size_t line) const;
    void ExtendTiles(LineTiles& tiles, std::size_t offset, qreal x) const;
    Tile TileAt(std::size_t line, std::size_t offset) const;
    Tile TileAtX(std::size_t line, qreal x) const;
    void LayOut(QTextLayout& layout, const Tile& tile) const;
    qreal Advance(std::string_view bytes, qreal x) const;
    int XOf(std::size_t offset) const;
    std::size_t OffsetAtX(std::size_t line, int x) const;
    // The caret's rectangle before the byte at `offset` (viewport pixels).
    QRect CaretRect(std::size_t offset) const;
    std::size_t OffsetAt(QPoint point) const;
    int LineHeight() const;
    int VisibleLines() const;
    void UpdateScrollBar();
    void EnsureCaretVisible();
    void UpdateCaret();
    void RestartBlink();
    void NotifyCaret();

    DataListModel m_model;
    int m_preferredX = -1;  // for moves up and down
    int m_hOffset = 0;  // pixels scrolled to the right
    bool m_readOnly = false;
    bool m_caretOn = false;
    bool m_selecting = false;
    QRect m_caretRect;  // where the caret blinks
    QBasicTimer m_blink;
    // While a drag selection is held above or below the list, the list
    // scrolls on by itself towards the pointer, as text boxes do.
    QBasicTimer m_dragScroll;
    QPoint m_dragPoint;
    QString m_preedit;
    // For screen readers: what the change under way replaces.
    int m_removedAt = 0;
    QString m_removedText;
    // The advance of each ASCII character in the list's font.
    mutable std::array<qreal, 128> m_asciiAdvance{};
    mutable QFont m_advanceFont;
    mutable std::vector<LineTiles> m_tiles;  // of the long lines seen last
};
