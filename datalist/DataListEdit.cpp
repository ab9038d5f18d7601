/*
 * Puts a DataListModel on screen as an editable text widget: keys, mouse, clipboard, drops and
 * input methods become calls on the model, and the model's signals bring the view up to date.
 * Around a replacement, aboutToReplace saves the removed text for screen readers, then Replaced
 * trims the measured tiles and sends linesChanged; textChanged follows when the edit is over.
 * Caret and anchor live in the model as byte offsets, while the public calls speak in int
 * positions. Keys, mouse and edits share m_preferredX, the column for vertical moves, where -1
 * means none.
 */
#include "datalist/DataListEdit.h"

#include "datalist/DataListAccessible.h"
#include "datalist/ListText.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <limits>

namespace {

// Milliseconds between ticks of the timer that runs while a selection is dragged above or below
// the viewport.
constexpr int kDragScrollMs = 50;

// As a text box takes a key's text: printable, not with Ctrl alone.
bool AcceptableInput(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Format characters, such as the zero-width joiner, are tested before the modifiers because
    // some keyboards type them with Ctrl+Shift, which is turned down below.
    if (c.category() == QChar::Other_Format)
        return true;
    // The keypad flag is dropped so that Ctrl with a keypad key still counts as Ctrl alone.
    // Ctrl+Alt passes, as AltGr may be reported that way.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse || c == u'\t')
        return true;
    // A character beyond the first 65536 comes as two UTF-16 units, and the first of them is not
    // printable by itself, so the pair is tested here.
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

}  // namespace

// The list's keys, written once: what each does, and (so the window's
// shortcuts leave them to the list) which ones it takes.
struct DataListKeys {
    using M = DataListModel::Move;
    using D = DataListModel::Deletion;
    using Direction = DataListEdit::Direction;
    // What a key does to the column Up and Down come back to: vertical
    // moves keep it, other moves forget it, and a key that leaves the
    // caret where it was (Copy, Cut or Undo with nothing to do) keeps it,
    // as in a text box. Any change of the text forgets it.
    enum class Column { Forget, Keep, KeepIfCaretStays };
    // The action is a plain function pointer, so the lambdas in the table can capture nothing and
    // get the widget as their argument.
    struct Binding {
        QKeySequence::StandardKey key;
        void (*act)(DataListEdit&);
        Column column = Column::Forget;
    };
    static const std::vector<Binding>& Bindings()
    {
        using K = QKeySequence;
        // Find takes the first entry that matches, so if a platform gives two standard keys the
        // same shortcut, the earlier entry wins.
        static const std::vector<Binding> bindings{
            {K::SelectAll, [](DataListEdit& e) { e.selectAll(); }},
            {K::Copy, [](DataListEdit& e) { e.copy(); }, Column::KeepIfCaretStays},
            {K::Cut, [](DataListEdit& e) { e.cut(); }, Column::KeepIfCaretStays},
            {K::Paste, [](DataListEdit& e) { e.paste(); }, Column::KeepIfCaretStays},
            {K::Undo, [](DataListEdit& e) { e.undo(); }, Column::KeepIfCaretStays},
            {K::Redo, [](DataListEdit& e) { e.redo(); }, Column::KeepIfCaretStays},
            {K::MoveToNextChar, [](DataListEdit& e) { e.Move(M::NextCharacter, false); }},
            {K::MoveToPreviousChar, [](DataListEdit& e) { e.Move(M::PreviousCharacter, false); }},
            {K::SelectNextChar, [](DataListEdit& e) { e.Move(M::NextCharacter, true); }},
            {K::SelectPreviousChar, [](DataListEdit& e) { e.Move(M::PreviousCharacter, true); }},
            {K::MoveToNextWord, [](DataListEdit& e) { e.Move(M::NextWord, false); }},
            {K::SelectNextWord, [](DataListEdit& e) { e.Move(M::NextWord, true); }},
            {K::MoveToPreviousWord, [](DataListEdit& e) { e.Move(M::PreviousWord, false); }},
            {K::SelectPreviousWord, [](DataListEdit& e) { e.Move(M::PreviousWord, true); }},
            {K::MoveToStartOfLine, [](DataListEdit& e) { e.Move(M::LineStart, false); }},
            {K::MoveToStartOfBlock, [](DataListEdit& e) { e.Move(M::LineStart, false); }},
            {K::SelectStartOfLine, [](DataListEdit& e) { e.Move(M::LineStart, true); }},
            {K::SelectStartOfBlock, [](DataListEdit& e) { e.Move(M::LineStart, true); }},
            {K::MoveToEndOfLine, [](DataListEdit& e) { e.Move(M::LineEnd, false); }},
            {K::MoveToEndOfBlock, [](DataListEdit& e) { e.Move(M::LineEnd, false); }},
            {K::SelectEndOfLine, [](DataListEdit& e) { e.Move(M::LineEnd, true); }},
            {K::SelectEndOfBlock, [](DataListEdit& e) { e.Move(M::LineEnd, true); }},
            {K::MoveToStartOfDocument, [](DataListEdit& e) { e.Move(M::TextStart, false); }},
            {K::SelectStartOfDocument, [](DataListEdit& e) { e.Move(M::TextStart, true); }},
            {K::MoveToEndOfDocument, [](DataListEdit& e) { e.Move(M::TextEnd, false); }},
            {K::SelectEndOfDocument, [](DataListEdit& e) { e.Move(M::TextEnd, true); }},
            {K::MoveToNextLine, [](DataListEdit& e) { e.MoveLines(Direction::Down, false, false); }, Column::Keep},
            {K::SelectNextLine, [](DataListEdit& e) { e.MoveLines(Direction::Down, false, true); }, Column::Keep},
            {K::MoveToPreviousLine, [](DataListEdit& e) { e.MoveLines(Direction::Up, false, false); }, Column::Keep},
            {K::SelectPreviousLine, [](DataListEdit& e) { e.MoveLines(Direction::Up, false, true); }, Column::Keep},
            {K::MoveToNextPage, [](DataListEdit& e) { e.MoveLines(Direction::Down, true, false); }, Column::Keep},
            {K::SelectNextPage, [](DataListEdit& e) { e.MoveLines(Direction::Down, true, true); }, Column::Keep},
            {K::MoveToPreviousPage, [](DataListEdit& e) { e.MoveLines(Direction::Up, true, false); }, Column::Keep},
            {K::SelectPreviousPage, [](DataListEdit& e) { e.MoveLines(Direction::Up, true, true); }, Column::Keep},
            {K::Delete, [](DataListEdit& e) { e.Delete(D::NextCharacter); }, Column::KeepIfCaretStays},
            {K::DeleteStartOfWord, [](DataListEdit& e) { e.Delete(D::WordStart); }, Column::KeepIfCaretStays},
            {K::DeleteEndOfWord, [](DataListEdit& e) { e.Delete(D::WordEnd); }, Column::KeepIfCaretStays},
        };
        return bindings;
    }
    // Keys a text box takes beside the bindings: Backspace, Return, Ctrl+Y
    // and typed text.
    static bool Other(DataListEdit& e, QKeyEvent* key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Other runs only after Find has found no binding, so word deletions bound by the platform
        // are already dealt with. Backspace removes one code point, whereas the Delete key removes
        // a whole character.
        if (key->key() == Qt::Key_Backspace && (mods & ~Qt::ShiftModifier) == Qt::NoModifier) {
            e.Delete(D::PreviousCodePoint);
        } else if (key->key() == Qt::Key_Y && mods == Qt::ControlModifier) {
            // Serves platforms whose standard Redo shortcut is not Ctrl+Y.
            e.redo();
        } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                   && (mods & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
            // Tested before AcceptableInput, which would refuse the carriage return these keys
            // carry. The keypad flag is ignored for the sake of the keypad's Enter. Unlike typed
            // text, the break is not recorded as Typing.
            e.ReplaceSelection(QStringLiteral("\n"));
        } else if (AcceptableInput(key)) {
            e.ReplaceSelection(key->text(), DataListModel::Record::Typing);
        } else {
            return false;
        }
        return true;
    }
    // The pointer stays valid, since it leads into a static table that does not change once built.
    static const Binding* Find(QKeyEvent* key)
    {
        for (const Binding& b : Bindings())
            if (key->matches(b.key))
                return &b;
        return nullptr;
    }
    // The keys the list keeps from the window's shortcuts.
    static bool Takes(QKeyEvent* key)
    {
        // Key codes below Qt::Key_Escape are those of keys that stand for characters, so these are
        // kept even when the event carries no text. Return and Enter lie above it and are not
        // claimed here, though Other handles them when they arrive as key presses.
        return Find(key) || AcceptableInput(key)
               || ((key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier && key->key() < Qt::Key_Escape)
               || key->key() == Qt::Key_Backspace
               || (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier);
    }
};

DataListEdit::DataListEdit(QWidget* parent) : QAbstractScrollArea(parent)
{
    InstallDataListAccessible();
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without compression, held keys arrive as separate events and are not merged into one with a
    // longer text.
    setAttribute(Qt::WA_KeyCompression, false);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    // Runs before the bytes change, the last moment at which the removed text can be read. The
    // copy is made only while a screen reader or the like is active, as it may be large.
    connect(&m_model, &DataListModel::aboutToReplace, this, [this](std::size_t from, std::size_t to) {
        if (QAccessible::isActive()) {
            m_removedAt = static_cast<int>(Buffer().PositionOf(from));
            m_removedText = ListText(Buffer().Text().substr(from, to - from));
        }
    });
    connect(&m_model, &DataListModel::replaced, this, &DataListEdit::Replaced);
    connect(&m_model, &DataListModel::caretMoved, this, &DataListEdit::CaretMoved);
    UpdateScrollBar();
}

DataListEdit::~DataListEdit() = default;

void DataListEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Turns the input method off together with editing; inputMethodQuery gives the same answer for
    // ImEnabled.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->update();
}

QString DataListEdit::toPlainText() const
{
    return ListText(Buffer().Text());
}

std::string_view DataListEdit::LinesText(std::size_t first, std::size_t last) const
{
    if (last <= first)
        return {};
    const std::size_t from = Buffer().LineStart(first), to = Buffer().LineEnd(last - 1);
    return Buffer().Text().substr(from, to - from);
}

// ---- Following the model ----

void DataListEdit::Replaced(std::size_t from, std::size_t newTo, qsizetype first, qsizetype removed, qsizetype added)
{
    // Tiles of lines the change reached are worked out again, from the
    // changed byte on; those of later lines moved with their bytes.
    const auto changedFirst = static_cast<std::size_t>(first);
    m_tiles.erase(std::remove_if(m_tiles.begin(), m_tiles.end(),
                                 [&](const LineTiles& t) {
                                     return t.line >= changedFirst
                                            && (t.line >= changedFirst + static_cast<std::size_t>(removed)
                                                || t.line != changedFirst || removed != 1 || added != 1);
                                 }),
                  m_tiles.end());
    for (LineTiles& t : m_tiles) {
        if (t.line != changedFirst)
            continue;
        // The first tile begins with the line and is always kept; of the others, those starting at
        // or before the change. With starts 100, 600 and 1100 and a change at 700, two are kept.
        // starts and xs run in parallel and must be cut to the same length.
        std::size_t keep = 1;
        while (keep < t.starts.size() && t.starts[keep] <= from)
            ++keep;
        t.starts.resize(keep);
        t.xs.resize(keep);
        t.complete = false;
    }
    // The remembered x was measured on the old text, so the next vertical move has to take a new
    // one.
    m_preferredX = -1;
    UpdateScrollBar();
    UpdateCaret();
    viewport()->update();
    if (QAccessible::isActive()) {
        // Pairs the text saved by the aboutToReplace handler with what now stands between from and
        // newTo, so that one event tells both the removal and the insertion.
        QAccessibleTextUpdateEvent event(this, m_removedAt, m_removedText,
                                         ListText(Buffer().Text().substr(from, newTo - from)));
        QAccessible::updateAccessibility(&event);
        m_removedText.clear();
    }
    // Sent last, so that listeners find the tiles, scroll bar and caret already brought up to
    // date.
    emit linesChanged(first, removed, added);
}

// Does for a caret move what EndEdit does for an edit, but tells it by cursorPositionChanged.
void DataListEdit::CaretMoved()
{
    EnsureCaretVisible();
    RestartBlink();
    NotifyCaret();
    emit cursorPositionChanged();
}

// ---- Edits ----

void DataListEdit::UserEdit(DataListModel::Outcome outcome)
{
    if (outcome == DataListModel::Outcome::TooLarge) {
        // Positions are ints, as Qt's: the list holds at most 2 GB.
        emit messageForUser(
            QStringLiteral("The data list can hold at most %1 bytes of text. This change would take it past that, "
                           "so the list was left as it was.")
                .arg(QLocale(QLocale::English, QLocale::UnitedStates)
                         .toString(static_cast<qulonglong>(m_model.Limit()))));
        // Nothing was changed, so EndEdit and its textChanged are left out.
        return;
    }
    EndEdit();
}

void DataListEdit::ReplaceSelection(const QString& text, DataListModel::Record record)
{
    // The read-only test sits here, so typed keys, Insert, InsertAt and edits by accessibility
    // tools all meet it.
    if (m_readOnly)
        return;
    UserEdit(m_model.ReplaceSelection(DataListModel::Plain(text), record));
}

void DataListEdit::Delete(DataListModel::Deletion deletion)
{
    if (!m_readOnly)
        UserEdit(m_model.Delete(deletion));
}

void DataListEdit::Insert(const QString& text)
{
    ReplaceSelection(text);
}

void DataListEdit::InsertAt(int position, const QString& text)
{
    // Placing the caret first makes the text go in at that position and not over the current
    // selection. In a read-only list the caret still moves and the focus is still taken.
    setCursorPosition(position);
    ReplaceSelection(text);
    setFocus(Qt::OtherFocusReason);
}

// For changes made by the program: unlike the user's edits, this does not look at m_readOnly and
// does not scroll to the caret.
void DataListEdit::ReplaceRuns(const std::vector<Piece>& pieces)
{
    if (pieces.empty())
        return;
    m_model.ReplaceRuns(pieces);
    // Called for its effect, not its result: the mark of a change is taken here, so the next
    // EndEdit does not tell this one again.
    m_model.TakeChanged();
    emit textChanged();
}

void DataListEdit::ReplaceBytes(std::size_t from, std::size_t to, std::string_view bytes, bool joinPrevious)
{
    // Join puts the change into the undo step before it, so that one undo takes back both; NewStep
    // gives it a step of its own.
    m_model.ReplaceBytes(from, to, bytes, joinPrevious ? DataListModel::Record::Join : DataListModel::Record::NewStep);
    m_model.TakeChanged();
    emit textChanged();
}

// After a user's edit: the caret shows where it went, the change is told.
void DataListEdit::EndEdit()
{
    EnsureCaretVisible();
    RestartBlink();
    NotifyCaret();
    // Undo and redo come here even when there was nothing to do, and then no textChanged is sent.
    if (m_model.TakeChanged())
        emit textChanged();
}

void DataListEdit::undo()
{
    if (m_readOnly)
        return;
    m_model.Undo();
    EndEdit();
}

void DataListEdit::redo()
{
    if (m_readOnly)
        return;
    m_model.Redo();
    EndEdit();
}

int DataListEdit::position() const
{
    // Worked out from the byte offset at each call. The cast to int holds because the model
    // refuses edits that would pass its size limit.
    return static_cast<int>(Buffer().PositionOf(m_model.Caret()));
}

int DataListEdit::anchor() const
{
    return static_cast<int>(Buffer().PositionOf(m_model.Anchor()));
}

QString DataListEdit::selectedText() const
{
    return ListText(m_model.SelectedBytes());
}

void DataListEdit::setSelection(int anchor, int position)
{
    // A selection set from outside starts a new column for Up and Down. Negative positions count
    // as 0.
    m_preferredX = -1;
    m_model.Select(Buffer().OffsetOf(static_cast<std::size_t>(std::max(0, anchor))),
                   Buffer().OffsetOf(static_cast<std::size_t>(std::max(0, position))));
}

void DataListEdit::selectAll()
{
    m_model.Select(0, Buffer().Size());
}

void DataListEdit::copy()
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void DataListEdit::cut()
{
    if (!hasSelection() || m_readOnly)
        return;
    copy();
    // With a selection, this deletion removes the selection. The test above matters: without one,
    // the character after the caret would go.
    Delete(DataListModel::Deletion::NextCharacter);
}

void DataListEdit::paste()
{
    if (!m_readOnly)
        InsertFromMimeData(QApplication::clipboard()->mimeData());
}

bool DataListEdit::PastesSomething(const QMimeData* data)
{
    return data && data->hasText() && !data->text().isEmpty();
}

void DataListEdit::InsertFromMimeData(const QMimeData* data)
{
    // The clipboard may give no data object at all, hence the test for null.
    if (!data || !data->hasText())
        return;
    if (m_readOnly)
        return;
    DataListModel::Outcome outcome;
    {
        // The text goes before the change is handled, which may take a while.
        const QString text = data->text();
        outcome = m_model.Paste(text);
    }
    UserEdit(outcome);
}

void DataListEdit::NotifyCaret()
{
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent event(this, position());
        QAccessible::updateAccessibility(&event);
        // Sent after the caret event, and with the ends in order: the caret stands before the
        // anchor when the selection was made backwards.
        if (hasSelection()) {
            QAccessibleTextSelectionEvent selection(this, std::min(anchor(), position()),
                                                    std::max(anchor(), position()));
            QAccessible::updateAccessibility(&selection);
        }
    }
    // The input method serves the focused widget, so a list without focus has nothing to tell it.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition | Qt::ImAnchorPosition
                                               | Qt::ImSurroundingText | Qt::ImCurrentSelection);
}

// ---- Moving ----

void DataListEdit::Move(DataListModel::Move move, bool keepAnchor)
{
    m_model.MoveCaret(move, keepAnchor);
}

// Moves by lines while aiming at one fixed x. If the caret starts at x 80 and passes a line that
// ends at 30, it comes back to 80 on the next long line, because m_preferredX is taken only when
// it is unset.
void DataListEdit::MoveLines(Direction direction, bool page, bool keepAnchor)
{
    int lines = direction == Direction::Down ? 1 : -1;
    const std::size_t caret = m_model.Caret();
    if (m_preferredX < 0)
        m_preferredX = XOf(caret);
    const int x = m_preferredX;
    if (page) {
        lines *= VisibleLines();
        // The scroll bar counts in lines, so the view moves by as many lines as the caret and the
        // caret keeps its height on screen, except near the ends.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
    }
    const auto line = static_cast<long long>(Buffer().LineOf(caret));
    const long long target = std::clamp(line + lines, 0LL, static_cast<long long>(Buffer().Lines()) - 1);
    std::size_t to = 0;
    // The caret is already on the first or last line, so it goes to the very start or end of the
    // text and x is not used.
    if (target == line)
        to = direction == Direction::Up ? 0 : Buffer().Size();
    else
        to = OffsetAtX(static_cast<std::size_t>(target), x);
    m_model.Select(keepAnchor ? m_model.Anchor() : to, to);
    // Set again after Select, whose signals may have run code that cleared or changed the column.
    m_preferredX = x;
}

// ---- Keys ----

bool DataListEdit::event(QEvent* event)
{
    // The list's own keys are not the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && DataListKeys::Takes(static_cast<QKeyEvent*>(event))) {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary key press and not
        // as a shortcut.
        event->accept();
        return true;
    }
    // The caret's rectangle is kept between paints and was measured in the old font.
    if (event->type() == QEvent::FontChange)
        UpdateCaret();
    return QAbstractScrollArea::event(event);
}

// Returning false lets Tab go on to keyPressEvent, where AcceptableInput takes it as text. In a
// read-only list Tab moves the focus as usual.
bool DataListEdit::focusNextPrevChild(bool next)
{
    // Tab is a character of the list (it splits a row into values).
    if (!m_readOnly)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void DataListEdit::keyPressEvent(QKeyEvent* e)
{
    using Column = DataListKeys::Column;
    // Noted before the action runs, so that it can be told afterwards whether the caret or anchor
    // moved.
    const std::size_t anchor = m_model.Anchor(), caret = m_model.Caret();
    const DataListKeys::Binding* binding = DataListKeys::Find(e);
    if (binding)
        binding->act(*this);
    else if (!DataListKeys::Other(*this, e))
        return e->ignore();
    e->accept();
    // A change of the text has forgotten the column already (Replaced).
    const Column column = binding ? binding->column : Column::KeepIfCaretStays;
    if (column == Column::Forget
        || (column == Column::KeepIfCaretStays && (anchor != m_model.Anchor() || caret != m_model.Caret())))
        m_preferredX = -1;
}

// ---- Mouse ----

void DataListEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_selecting = true;
    m_preferredX = -1;
    const std::size_t at = OffsetAt(event->position().toPoint());
    // With Shift the old anchor stays and the selection reaches to the click; otherwise both ends
    // go to the click.
    m_model.Select(event->modifiers() & Qt::ShiftModifier ? m_model.Anchor() : at, at);
}

void DataListEdit::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag that began with a left press in this widget selects.
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_dragPoint = event->position().toPoint();
    m_model.Select(m_model.Anchor(), OffsetAt(m_dragPoint));
    // Only the vertical position counts. In a viewport 200 pixels high, y 199 is inside and 200 is
    // outside.
    const bool outside = m_dragPoint.y() < 0 || m_dragPoint.y() >= viewport()->height();
    // A running timer is left alone: starting it again at every mouse move would keep putting off
    // its next tick.
    if (outside && !m_dragScroll.isActive())
        m_dragScroll.start(kDragScrollMs, this);
    else if (!outside)
        m_dragScroll.stop();
}

void DataListEdit::mouseReleaseEvent(QMouseEvent* event)
{
    m_selecting = false;
    m_dragScroll.stop();
    QClipboard* clipboard = QApplication::clipboard();
    // The selection clipboard exists on X11-like platforms, where selecting text is enough to
    // offer it for a middle click; elsewhere supportsSelection is false.
    if (event->button() == Qt::LeftButton && hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
    if (event->button() == Qt::MiddleButton && !m_readOnly && clipboard->supportsSelection()) {
        const std::size_t at = OffsetAt(event->position().toPoint());
        // The caret goes to the click first, so the paste lands there and does not replace what
        // was selected.
        m_model.Select(at, at);
        InsertFromMimeData(clipboard->mimeData(QClipboard::Selection));
    }
}

void DataListEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // m_selecting was cleared when the first click was released and is not set here, so moving the
    // mouse with the button still down leaves the word selected.
    if (event->button() == Qt::LeftButton)
        m_model.SelectWordAt(OffsetAt(event->position().toPoint()));
}

void DataListEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const bool editable = !m_readOnly;
    // The entries are enabled by the state at the moment the menu opens, as the menu is built anew
    // for each request.
    menu.addAction(tr("&Undo"), QKeySequence::Undo, this, &DataListEdit::undo)
        ->setEnabled(editable && isUndoAvailable());
    menu.addAction(tr("&Redo"), QKeySequence::Redo, this, &DataListEdit::redo)
        ->setEnabled(editable && isRedoAvailable());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), QKeySequence::Cut, this, &DataListEdit::cut)->setEnabled(editable && hasSelection());
    menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &DataListEdit::copy)->setEnabled(hasSelection());
    menu.addAction(tr("&Paste"), QKeySequence::Paste, this, &DataListEdit::paste)
        ->setEnabled(editable && PastesSomething(QApplication::clipboard()->mimeData()));
    // Enabled only with a selection, so this removes the selection and not the character after the
    // caret.
    menu.addAction(tr("Delete"), this, [this] { Delete(DataListModel::Deletion::NextCharacter); })
        ->setEnabled(editable && hasSelection());
    menu.addSeparator();
    menu.addAction(tr("Select All"), QKeySequence::SelectAll, this, &DataListEdit::selectAll)
        ->setEnabled(Buffer().Size() > 0);
    menu.exec(event->globalPos());
}

void DataListEdit::focusInEvent(QFocusEvent* event)
{
    RestartBlink();
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void DataListEdit::focusOutEvent(QFocusEvent* event)
{
    m_blink.stop();
    // Turned off by hand, since the timer may stop in the half of its beat where the caret shows.
    m_caretOn = false;
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

// ---- Input methods ----

void DataListEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    // A composition still in progress changes only m_preedit; the model's text is touched when
    // something is committed or replaced.
    const bool changes = !event->commitString().isEmpty() || event->replacementLength() > 0;
    if (changes) {
        if (event->replacementLength() > 0 && !hasSelection()) {
            // The start is relative to the caret. With position 10, start -3 and length 3,
            // positions 7 to 10 are selected and the committed text replaces them. An existing
            // selection is replaced instead.
            const auto at = static_cast<std::size_t>(std::max(0, position() + event->replacementStart()));
            m_model.Select(Buffer().OffsetOf(at),
                           Buffer().OffsetOf(at + static_cast<std::size_t>(event->replacementLength())));
        }
        // Set before the edit, so that the handlers the edit sets off already see the new
        // composition.
        m_preedit = event->preeditString();
        ReplaceSelection(event->commitString(), DataListModel::Record::Typing);
    } else {
        m_preedit = event->preeditString();
    }
    viewport()->update();
    event->accept();
}

QVariant DataListEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The text around the caret is its tile, never the whole of a long line.
    const std::size_t caret = m_model.Caret();
    // Positions answered below are counted from the start of this tile, so cursor, anchor and
    // surrounding text must all use the same one.
    const Tile tile = TileAt(Buffer().LineOf(caret), caret);
    const std::string_view text = Buffer().Text();
    switch (query) {
    case Qt::ImEnabled: return !m_readOnly;
    // The caret's rectangle is in the viewport's coordinates; the query wants the widget's.
    case Qt::ImCursorRectangle: return QRectF(m_caretRect.translated(viewport()->pos()));
    case Qt::ImFont: return font();
    case Qt::ImCursorPosition: return static_cast<int>(Utf16Length(text.substr(tile.from, caret - tile.from)));
    case Qt::ImAnchorPosition: {
        // An anchor outside the tile is told as the tile's nearer edge: for a tile from 500 to
        // 1000 and an anchor at 200, the answer is 0.
        const std::size_t a = std::clamp(m_model.Anchor(), tile.from, tile.to);
        return static_cast<int>(Utf16Length(text.substr(tile.from, a - tile.from)));
    }
    case Qt::ImSurroundingText: return ListText(text.substr(tile.from, tile.to - tile.from));
    case Qt::ImCurrentSelection: return selectedText();
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    // An invalid value states no maximum; the size limit is the model's, and UserEdit reports when
    // it is met.
    case Qt::ImMaximumTextLength: return QVariant();
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- Text dragged in (files are taken by the list's drop filter) ----

void DataListEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_readOnly && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DataListEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_readOnly || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void DataListEdit::dropEvent(QDropEvent* event)
{
    if (m_readOnly || !event->mimeData()->hasText())
        return event->ignore();
    event->acceptProposedAction();
    const std::size_t at = OffsetAt(event->position().toPoint());
    // Both ends go to the drop point, so the dropped text is inserted there and the former
    // selection is left in the text.
    m_model.Select(at, at);
    InsertFromMimeData(event->mimeData());
    setFocus(Qt::MouseFocusReason);
}
