/*
 * Shows and edits a text that a model holds as UTF-8 bytes, drawing just what is on screen. Keys,
 * mouse, input methods, clipboard and drops become calls on the model, which answers through
 * signals: a replacement renews the cached tiles, scroll bar and caret rectangle, and a caret move
 * scrolls the caret into view. Callers outside deal in int positions while the code inside works
 * on byte offsets, so the buffer converts between them at the border. Very long lines are measured
 * in tiles, so that a click or a repaint lays out pieces of the line and not the whole.
 */
#include "app/DataListEdit.h"

#include "app/DataListAccessible.h"
#include "app/ListText.h"
#include "app/Platform.h"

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
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The text document's margin, kept so the list looks as before.
constexpr int kMargin = 4;
// In pixels. Advance measures with this distance and LayOut draws with it, so the two have to
// share it.
constexpr qreal kTabStop = 80;
// One line is scrolled per tick, so a drag held outside the list runs at about 20 lines a second.
constexpr int kDragScrollMs = 50;
// Long lines seen last whose tiles are kept.
constexpr std::size_t kTiledLines = 64;

// As a text box takes a key's text: printable, not with Ctrl alone.
bool AcceptableInput(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    // Format characters, such as a zero-width joiner, do not count as printable and may be typed
    // with Ctrl and Shift held, so they are accepted before the modifiers are looked at.
    if (c.category() == QChar::Other_Format)
        return true;
    // Ctrl together with Alt passes, because AltGr can arrive as that pair and types ordinary
    // characters on many layouts. The keypad flag is dropped so that Ctrl with a keypad digit is
    // refused like Ctrl with any other digit.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse || c == u'\t')
        return true;
    // A character beyond the basic plane arrives as two UTF-16 units. The first half is not
    // printable alone, so the pair is checked together.
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

}  // namespace

// The list's keys, written once: what each does, and (so the window's
// shortcuts leave them to the list) which ones it takes.
struct DataListKeys {
    using M = DataListModel::Move;
    using D = DataListModel::Deletion;
    // The action is a plain function pointer, which a lambda converts to only if it captures
    // nothing; whatever it needs has to come from the edit it is given.
    struct Binding {
        QKeySequence::StandardKey key;
        void (*act)(DataListEdit&);
        // Up and down keep the column the caret came from.
        bool keepsColumn = false;
    };
    static const std::vector<Binding>& Bindings()
    {
        using K = QKeySequence;
        // Find takes the first entry that matches, so where a platform gives two standard keys the
        // same sequence, the earlier entry wins. Start and end of line do the same as those of
        // block, since lines are not wrapped here.
        static const std::vector<Binding> bindings{
            {K::SelectAll, [](DataListEdit& e) { e.selectAll(); }},
            {K::Copy, [](DataListEdit& e) { e.copy(); }},
            {K::Cut, [](DataListEdit& e) { e.cut(); }},
            {K::Paste, [](DataListEdit& e) { e.paste(); }},
            {K::Undo, [](DataListEdit& e) { e.undo(); }},
            {K::Redo, [](DataListEdit& e) { e.redo(); }},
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
            {K::MoveToNextLine, [](DataListEdit& e) { e.MoveLines(-1, false, false); }, true},
            {K::SelectNextLine, [](DataListEdit& e) { e.MoveLines(-1, false, true); }, true},
            {K::MoveToPreviousLine, [](DataListEdit& e) { e.MoveLines(1, false, false); }, true},
            {K::SelectPreviousLine, [](DataListEdit& e) { e.MoveLines(1, false, true); }, true},
            {K::MoveToNextPage, [](DataListEdit& e) { e.MoveLines(-1, true, false); }, true},
            {K::SelectNextPage, [](DataListEdit& e) { e.MoveLines(-1, true, true); }, true},
            {K::MoveToPreviousPage, [](DataListEdit& e) { e.MoveLines(1, true, false); }, true},
            {K::SelectPreviousPage, [](DataListEdit& e) { e.MoveLines(1, true, true); }, true},
            {K::Delete, [](DataListEdit& e) { e.Delete(D::NextCharacter); }},
            {K::DeleteStartOfWord, [](DataListEdit& e) { e.Delete(D::WordStart); }},
            {K::DeleteEndOfWord, [](DataListEdit& e) { e.Delete(D::WordEnd); }},
        };
        return bindings;
    }
    // Keys a text box takes beside the bindings: Backspace, Return, Ctrl+Y
    // and typed text.
    static bool Other(DataListEdit& e, QKeyEvent* key)
    {
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Shift makes no difference to Backspace. With Ctrl or Alt it is not handled here; where
        // the platform uses such a pair for deleting a word, the bindings have already taken it.
        if (key->key() == Qt::Key_Backspace && (mods & ~Qt::ShiftModifier) == Qt::NoModifier) {
            e.Delete(D::PreviousCodePoint);
        } else if (key->key() == Qt::Key_Y && mods == Qt::ControlModifier) {
            e.redo();
        } else if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                   && (mods & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
            // The text of a Return key is a carriage return, which AcceptableInput refuses, so the
            // line break is inserted by name.
            e.ReplaceSelection(QStringLiteral("\n"));
        } else if (AcceptableInput(key)) {
            e.ReplaceSelection(key->text(), DataListModel::Record::Typing);
        } else {
            return false;
        }
        return true;
    }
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
        // Key codes below Key_Escape stand for characters, so a plain or shifted letter stays with
        // the list even if the window uses it as a shortcut. Backspace and Ctrl+Y are named
        // because they need not match a binding.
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
    // Without compression, repeats of a held key arrive one by one instead of merged into one
    // event with a longer text.
    setAttribute(Qt::WA_KeyCompression, false);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar counts lines, not pixels: its value is the first line shown.
    verticalScrollBar()->setSingleStep(1);
    // The removed text has to be copied before the model drops it; Replaced passes it on to
    // assistive tools afterwards. The copy is left out when accessibility is not active.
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

// Read-only turns off editing, input methods and the caret's drawing. Selecting and copying go on
// working.
void DataListEdit::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->update();
}

QString DataListEdit::toPlainText() const
{
    return ListText(Buffer().Text());
}

// Covers the lines from first up to but not including last, with the breaks between them but not
// the one after the final line. The view points into the buffer, so it must not be kept across a
// change of the text.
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
        // Starts up to the changed byte still hold. With starts 0, 1000 and 2000 and a change at
        // 1500, the first two are kept, and the rest is measured again when asked for.
        std::size_t keep = 1;
        while (keep < t.starts.size() && t.starts[keep] <= from)
            ++keep;
        t.starts.resize(keep);
        t.xs.resize(keep);
        t.complete = false;
    }
    m_preferredX = -1;
    // The tiles have to be cut back before this, because finding the caret's rectangle reads them.
    UpdateScrollBar();
    UpdateCaret();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, m_removedAt, m_removedText,
                                         ListText(Buffer().Text().substr(from, newTo - from)));
        QAccessible::updateAccessibility(&event);
        m_removedText.clear();
    }
    emit linesChanged(first, removed, added);
}

// Runs on the model's caretMoved signal, so code that selects or moves the caret through the model
// need not scroll or repaint by itself.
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
    // The change was refused, so there is no new caret to show and no textChanged to send.
    if (outcome == DataListModel::Outcome::TooLarge) {
        // Positions are ints, as Qt's: the list holds at most 2 GB.
        platform::ShowMessage(
            QStringLiteral("The data list can hold at most %1 bytes of text. This change would take it past that, "
                           "so the list was left as it was.")
                .arg(QLocale(QLocale::English, QLocale::UnitedStates)
                         .toString(static_cast<qulonglong>(m_model.Limit()))));
        return;
    }
    EndEdit();
}

void DataListEdit::ReplaceSelection(const QString& text, DataListModel::Record record)
{
    // Typed, committed and inserted text all pass here, so this one test keeps them out of a
    // read-only list.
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

// On a read-only list the insertion is skipped, but the caret still moves and the focus is still
// taken.
void DataListEdit::InsertAt(int position, const QString& text)
{
    setCursorPosition(position);
    ReplaceSelection(text);
    setFocus(Qt::OtherFocusReason);
}

// Meant for changes made by the program: it does not look at read-only and does not itself scroll
// to the caret. The changed flag is taken here so that the next EndEdit does not report the same
// change again, and textChanged is sent once for all the pieces.
void DataListEdit::ReplaceRuns(const std::vector<Piece>& pieces)
{
    if (pieces.empty())
        return;
    m_model.ReplaceRuns(pieces);
    m_model.TakeChanged();
    emit textChanged();
}

// Does for one range what ReplaceRuns does for many, but sends textChanged even when the bytes are
// the same as before. With joinPrevious the change is recorded with the previous undo step, not as
// a new one.
void DataListEdit::ReplaceBytes(std::size_t from, std::size_t to, std::string_view bytes, bool joinPrevious)
{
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
    // The signal depends on the model's flag, so an undo or redo that altered nothing shows the
    // caret without reporting a change.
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

// Positions below zero count as zero. The remembered column is forgotten, so the next Up or Down
// starts from the new caret.
void DataListEdit::setSelection(int anchor, int position)
{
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
    // Copied first, because the deletion takes away the selection that copy reads.
    copy();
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

// Shared by paste, the middle click and drops. The outcome goes through UserEdit, so a text that
// is too large gets the same message as a typed one.
void DataListEdit::InsertFromMimeData(const QMimeData* data)
{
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
        if (hasSelection()) {
            QAccessibleTextSelectionEvent selection(this, std::min(anchor(), position()),
                                                    std::max(anchor(), position()));
            QAccessible::updateAccessibility(&selection);
        }
    }
    // An input method keeps its own idea of the caret and the text near it, so it is told to ask
    // again after each move.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition | Qt::ImAnchorPosition
                                               | Qt::ImSurroundingText | Qt::ImCurrentSelection);
}

// ---- Moving ----

void DataListEdit::Move(DataListModel::Move move, bool keepAnchor)
{
    m_model.MoveCaret(move, keepAnchor);
}

void DataListEdit::MoveLines(int lines, bool page, bool keepAnchor)
{
    const std::size_t caret = m_model.Caret();
    // Measured at the first of a run of vertical moves and reused by the rest, so crossing a short
    // line does not pull the caret to the left for good.
    if (m_preferredX < 0)
        m_preferredX = XOf(caret);
    const int x = m_preferredX;
    if (page) {
        // With 20 lines visible, a page down turns -1 into -20. View and caret both move by 20
        // lines, so the caret keeps its row on screen, except near the ends of the text.
        lines *= VisibleLines();
        verticalScrollBar()->setValue(verticalScrollBar()->value() - lines);
    }
    const auto line = static_cast<long long>(Buffer().LineOf(caret));
    const long long target = std::clamp(line - lines, 0LL, static_cast<long long>(Buffer().Lines()) - 1);
    std::size_t to = 0;
    if (target == line)
        to = lines > 0 ? 0 : Buffer().Size();
    else
        to = OffsetAtX(static_cast<std::size_t>(target), x);
    m_model.Select(keepAnchor ? m_model.Anchor() : to, to);
    // Put back in case something that listens to the caret called setSelection meanwhile, which
    // clears it.
    m_preferredX = x;
}

// ---- Geometry: tiles of long lines ----

qreal DataListEdit::Advance(std::string_view bytes, qreal x) const
{
    // The x passed in is counted from the start of the line, because tab stops are; the result is
    // the width of the bytes alone.
    const qreal start = x;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\t') {
            // Goes to the next stop strictly after x: a tab at 30 ends at 80, one at exactly 80
            // ends at 160.
            x = (std::floor(x / kTabStop) + 1) * kTabStop;
            ++i;
        } else if (b < 0x80) {
            // The table is filled by TilesOf, so that has to run before anything is measured here.
            x += m_asciiAdvance[b];
            ++i;
        } else {
            // A whole run of non-ASCII bytes is measured at once, since combining marks and joined
            // letters cannot be added up one by one.
            std::size_t j = i;
            while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x80)
                ++j;
            x += QFontMetricsF(font()).horizontalAdvance(ListText(bytes.substr(i, j - i)));
            i = j;
        }
    }
    return x - start;
}

// Finds the line's cached tiles or starts a new entry. The reference points into m_tiles, so it
// holds only until the next call, which may reorder or drop entries.
DataListEdit::LineTiles& DataListEdit::TilesOf(std::size_t line) const
{
    if (m_advanceFont != font()) {
        // Another font: every advance is measured again.
        m_advanceFont = font();
        const QFontMetricsF metrics(font());
        for (int c = 0; c < 128; ++c)
            m_asciiAdvance[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QChar(c));
        m_tiles.clear();
    }
    for (auto t = m_tiles.begin(); t != m_tiles.end(); ++t)
        if (t->line == line) {
            std::rotate(m_tiles.begin(), t, t + 1);  // the latest first
            return m_tiles.front();
        }
    // Entries are ordered by last use, so the one at the back has gone unused the longest.
    if (m_tiles.size() == kTiledLines)
        m_tiles.pop_back();
    LineTiles fresh;
    fresh.line = line;
    // The first tile is entered at once with x 0, so starts and xs are never empty and keep the
    // same length.
    fresh.starts.push_back(Buffer().LineStart(line));
    fresh.xs.push_back(0);
    m_tiles.insert(m_tiles.begin(), std::move(fresh));
    return m_tiles.front();
}

// Works the tiles out until one holds `offset` and one reaches `x` (or the
// line ends).
void DataListEdit::ExtendTiles(LineTiles& tiles, std::size_t offset, qreal x) const
{
    const std::string_view text = Buffer().Text();
    const std::size_t end = Buffer().LineEnd(tiles.line);
    // The last start has to lie past both targets, or the end of the wanted tile would not be
    // known yet. TileAt passes -1 for x, which no tile is at or below, so just the offset counts;
    // TileAtX passes the line's start, so x decides.
    while (!tiles.complete && (tiles.starts.back() <= offset || tiles.xs.back() <= x)) {
        const std::size_t from = tiles.starts.back();
        std::size_t to = std::min(end, from + kTileBytes);
        // A tile ends before an ASCII character where one is near (always a
        // character's start), else at a code point's start.
        std::size_t ascii = to;
        // The search goes at most 16 bytes further, so a long run of non-ASCII text cannot stretch
        // a tile without limit.
        while (ascii < end && ascii < to + 16 && static_cast<unsigned char>(text[ascii]) >= 0x80)
            ++ascii;
        to = ascii < end && static_cast<unsigned char>(text[ascii]) < 0x80 ? ascii : to;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves past them and
        // does not split it.
        while (to < end && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80)
            ++to;
        // What is left belongs to the tile already begun, which ends where the line ends, so no
        // further start is added.
        if (to >= end) {
            tiles.complete = true;
            break;
        }
        tiles.xs.push_back(tiles.xs.back() + Advance(text.substr(from, to - from), tiles.xs.back()));
        tiles.starts.push_back(to);
    }
}

DataListEdit::Tile DataListEdit::TileAt(std::size_t line, std::size_t offset) const
{
    const std::size_t start = Buffer().LineStart(line), end = Buffer().LineEnd(line);
    // Lines of up to two tiles' length are laid out whole, with x 0, and take no room in the
    // cache.
    if (end - start <= 2 * kTileBytes)
        return {start, end, 0};
    LineTiles& tiles = TilesOf(line);
    ExtendTiles(tiles, offset, -1);
    // With starts 0, 1000 and 2000, offset 1000 gives index 2 from upper_bound and so tile 1: an
    // offset on a border belongs to the tile that begins there.
    const auto k = static_cast<std::size_t>(std::upper_bound(tiles.starts.begin(), tiles.starts.end(), offset)
                                            - tiles.starts.begin())
                   - 1;
    return {tiles.starts[k], k + 1 < tiles.starts.size() ? tiles.starts[k + 1] : end, tiles.xs[k]};
}

DataListEdit::Tile DataListEdit::TileAtX(std::size_t line, qreal x) const
{
    const std::size_t start = Buffer().LineStart(line), end = Buffer().LineEnd(line);
    if (end - start <= 2 * kTileBytes)
        return {start, end, 0};
    LineTiles& tiles = TilesOf(line);
    ExtendTiles(tiles, start, x);
    // An x left of the line gives index 0; raising it to 1 selects the first tile, where
    // subtracting from 0 would go below the array.
    const auto k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(
                       1, std::upper_bound(tiles.xs.begin(), tiles.xs.end(), x) - tiles.xs.begin()))
                   - 1;
    return {tiles.starts[k], k + 1 < tiles.starts.size() ? tiles.starts[k + 1] : end, tiles.xs[k]};
}

// Lays the tile out as one unwrapped line starting at x 0, so callers add the tile's own x to what
// they read from it.
void DataListEdit::LayOut(QTextLayout& layout, const Tile& tile) const
{
    layout.setText(ListText(Buffer().Text().substr(tile.from, tile.to - tile.from)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    if (l.isValid()) {
        l.setLineWidth(1e6);
        l.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

// The x of the caret before the byte at `offset`, in content pixels.
int DataListEdit::XOf(std::size_t offset) const
{
    const Tile tile = TileAt(Buffer().LineOf(offset), offset);
    // The tile's x is already the answer, so nothing is laid out. This covers the start of any
    // line, even an empty one.
    if (offset == tile.from)
        return static_cast<int>(tile.x);
    QTextLayout layout;
    LayOut(layout, tile);
    // The layout counts UTF-16 units while the buffer holds bytes: an é before the caret is two
    // bytes but one unit.
    const auto column = static_cast<int>(Utf16Length(Buffer().Text().substr(tile.from, offset - tile.from)));
    return static_cast<int>(tile.x + (layout.lineCount() ? layout.lineAt(0).cursorToX(column) : 0));
}

// The offset nearest to x (content pixels) on a line.
std::size_t DataListEdit::OffsetAtX(std::size_t line, int x) const
{
    const Tile tile = TileAtX(line, x);
    QTextLayout layout;
    LayOut(layout, tile);
    const int column = layout.lineCount() ? layout.lineAt(0).xToCursor(x - tile.x) : 0;
    // Back to bytes: the tile's first `column` UTF-16 units.
    const std::string_view text = Buffer().Text().substr(tile.from, tile.to - tile.from);
    // Steps over whole code points. For an a, an é and an emoji, column 2 stops after 3 bytes and
    // column 4 after 7, as the emoji is four bytes but two units.
    std::size_t at = 0, units = 0;
    while (at < text.size() && units < static_cast<std::size_t>(column)) {
        std::size_t next = at + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
            ++next;
        units += Utf16Length(text.substr(at, next - at));
        at = next;
    }
    return tile.from + at;
}

QRect DataListEdit::cursorRectAt(int position) const
{
    return CaretRect(Buffer().OffsetOf(static_cast<std::size_t>(std::max(0, position))));
}

QRect DataListEdit::CaretRect(std::size_t offset) const
{
    const auto line = static_cast<int>(Buffer().LineOf(offset));
    const int y = kMargin + (line - verticalScrollBar()->value()) * LineHeight();
    return QRect(kMargin + XOf(offset) - m_hOffset, y, 1, LineHeight());
}

std::size_t DataListEdit::OffsetAt(QPoint point) const
{
    // A point above the first line's top counts as the line before it; plain division would round
    // a small negative height to 0. Points beyond the text are clamped to its first or last line.
    const long long line = std::clamp(static_cast<long long>(verticalScrollBar()->value())
                                          + (point.y() - kMargin < 0 ? -1 : (point.y() - kMargin) / LineHeight()),
                                      0LL, static_cast<long long>(Buffer().Lines()) - 1);
    return OffsetAtX(static_cast<std::size_t>(line), point.x() - kMargin + m_hOffset);
}

int DataListEdit::positionAt(QPoint point) const
{
    return static_cast<int>(Buffer().PositionOf(OffsetAt(point)));
}

int DataListEdit::LineHeight() const
{
    // At least 1, because other methods divide by it.
    return std::max(1, fontMetrics().lineSpacing());
}

int DataListEdit::VisibleLines() const
{
    // Counts whole lines, leaving out one cut off by the bottom edge. The minimum of 1 lets a page
    // key move even in a tiny view.
    return std::max(1, (viewport()->height() - kMargin) / LineHeight());
}

void DataListEdit::UpdateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    const auto lines = static_cast<long long>(Buffer().Lines());
    // 100 lines in a view of 20 give a maximum of 80, which puts the last line at the bottom. A
    // text shorter than the view gives 0, so nothing scrolls.
    const int maximum = static_cast<int>(
        std::clamp(lines - VisibleLines(), 0LL, static_cast<long long>(std::numeric_limits<int>::max())));
    bar->setRange(0, maximum);
    bar->setPageStep(VisibleLines());
}

void DataListEdit::EnsureCaretVisible()
{
    const std::size_t caret = m_model.Caret();
    const auto line = static_cast<int>(Buffer().LineOf(caret));
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + VisibleLines())
        bar->setValue(line - VisibleLines() + 1);
    // Sideways as the caret needs it; there is no horizontal bar.
    const int x = XOf(caret);
    // A sideways scroll leaves a quarter of the width spare, so that the view does not shift at
    // every character. With width 400 and offset 0, a caret at x 450 makes the offset 150 and
    // stands at 300 in the view.
    const int width = viewport()->width() - 2 * kMargin;
    if (x < m_hOffset)
        m_hOffset = std::max(0, x - width / 4);
    else if (x > m_hOffset + width)
        m_hOffset = x - width + width / 4;
    // The sideways offset is no scroll bar's value, so changing it does not lead to
    // scrollContentsBy and the rectangle has to be renewed here.
    UpdateCaret();
    viewport()->update();
}

// Where the caret blinks, worked out when it moves, never per blink.
void DataListEdit::UpdateCaret()
{
    m_caretRect = CaretRect(m_model.Caret());
}

void DataListEdit::RestartBlink()
{
    // A caret that has just moved is shown at once and its cycle starts over. The flash time
    // covers on and off together, so 1000 ms toggles every 500; a time of zero leaves the caret
    // steady.
    m_caretOn = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus())
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void DataListEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_dragScroll.timerId()) {
        // A line a tick towards the pointer; the caret keeps the pointer's column.
        const int step = m_dragPoint.y() < 0 ? -1 : 1;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        // Selects to the edge of the view, not to the pointer, which may be far outside, so the
        // selection grows with the lines that scroll in.
        const QPoint edge(m_dragPoint.x(), step < 0 ? 0 : viewport()->height() - 1);
        m_model.Select(m_model.Anchor(), OffsetAt(edge));
        return;
    }
    if (event->timerId() != m_blink.timerId())
        return QAbstractScrollArea::timerEvent(event);
    m_caretOn = !m_caretOn;
    // Just the caret's strip is repainted. It is widened by the preedit text because the caret is
    // drawn behind that.
    viewport()->update(m_caretRect.adjusted(-1, 0, 1 + fontMetrics().horizontalAdvance(m_preedit), 0));
}

// ---- Drawing ----

void DataListEdit::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(event->rect(), pal.brush(QPalette::Base));
    painter.setPen(pal.color(QPalette::Text));
    const TextBuffer& buffer = Buffer();
    const int height = LineHeight();
    const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
    const std::size_t selFrom = m_model.SelectionStart(), selTo = m_model.SelectionEnd();
    const std::size_t caret = m_model.Caret();
    // The two extra lines take in the one the bottom edge cuts off, which VisibleLines leaves out.
    const auto lastVisible = std::min(buffer.Lines(), first + static_cast<std::size_t>(VisibleLines()) + 2);
    const qreal left = m_hOffset, right = m_hOffset + viewport()->width();
    for (std::size_t line = first; line < lastVisible; ++line) {
        const int y = kMargin + static_cast<int>(line - first) * height;
        if (y > event->rect().bottom())
            break;
        if (y + height < event->rect().top())
            continue;
        const std::size_t end = buffer.LineEnd(line);
        // The tiles on screen, left to right.
        for (Tile tile = TileAtX(line, left);;) {
            QTextLayout layout;
            LayOut(layout, tile);
            QList<QTextLayout::FormatRange> selections;
            if (selFrom < selTo && selFrom <= tile.to && selTo > tile.from) {
                // The selection is clipped to the tile: bytes 500 to 2500 on a tile from 1000 to
                // 2000 highlight all of it, and the neighbours highlight their own parts.
                const std::size_t a = std::max(selFrom, tile.from), b = std::min(selTo, tile.to);
                QTextLayout::FormatRange range;
                range.start = static_cast<int>(Utf16Length(buffer.Text().substr(tile.from, a - tile.from)));
                range.length = static_cast<int>(Utf16Length(buffer.Text().substr(a, b - a)));
                range.format.setBackground(pal.brush(QPalette::Highlight));
                range.format.setForeground(pal.brush(QPalette::HighlightedText));
                selections << range;
            }
            const qreal width = layout.lineCount() ? layout.lineAt(0).naturalTextWidth() : 0;
            layout.draw(&painter, QPointF(kMargin + tile.x - m_hOffset, y), selections);
            if (tile.to >= end) {
                // The selected line break shows as a small highlighted space.
                if (selFrom <= end && selTo > end && end < buffer.Size())
                    painter.fillRect(
                        QRectF(kMargin + tile.x + width - m_hOffset, y, fontMetrics().averageCharWidth() / 2.0, height),
                        pal.brush(QPalette::Highlight));
                break;
            }
            if (tile.x + width > right)
                break;
            // A tile ends where the next begins, so looking up its end moves on by one tile.
            tile = TileAt(line, tile.to);
        }
        // Text being composed is not in the model, so it is painted over the line at the caret and
        // underlined, covering what lies beneath for the time being.
        if (!m_preedit.isEmpty() && line == buffer.LineOf(caret)) {
            const QRect at = m_caretRect;
            painter.fillRect(QRect(at.left(), y, fontMetrics().horizontalAdvance(m_preedit), height),
                             pal.brush(QPalette::Base));
            painter.drawText(QPoint(at.left(), y + fontMetrics().ascent()), m_preedit);
            painter.drawLine(at.left(), y + height - 1, at.left() + fontMetrics().horizontalAdvance(m_preedit),
                             y + height - 1);
        }
    }
    if (hasFocus() && m_caretOn && !m_readOnly) {
        const QRect& at = m_caretRect;
        painter.fillRect(QRect(at.left() + (m_preedit.isEmpty() ? 0 : fontMetrics().horizontalAdvance(m_preedit)),
                               at.top(), 1, at.height()),
                         pal.brush(QPalette::Text));
    }
}

void DataListEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes how many lines fit, and with that the bar's range and page step.
    UpdateScrollBar();
    UpdateCaret();
}

void DataListEdit::scrollContentsBy(int, int)
{
    // The stored rectangle is relative to the view, so each scroll makes it out of date.
    UpdateCaret();
    viewport()->update();
}

// ---- Keys ----

bool DataListEdit::event(QEvent* event)
{
    // The list's own keys are not the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && DataListKeys::Takes(static_cast<QKeyEvent*>(event))) {
        // Once the override is accepted, Qt sends the key on as a normal press, which reaches
        // keyPressEvent instead of setting off the shortcut.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FontChange)
        UpdateCaret();
    return QAbstractScrollArea::event(event);
}

bool DataListEdit::focusNextPrevChild(bool next)
{
    // Tab is a character of the list (it splits a row into values).
    if (!m_readOnly)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void DataListEdit::keyPressEvent(QKeyEvent* e)
{
    if (const DataListKeys::Binding* binding = DataListKeys::Find(e)) {
        // Up and down keep the column the caret came from; any other key forgets it.
        if (!binding->keepsColumn)
            m_preferredX = -1;
        binding->act(*this);
        e->accept();
        return;
    }
    if (DataListKeys::Other(*this, e)) {
        m_preferredX = -1;
        e->accept();
        return;
    }
    // Left to the parent widget, which is how a key such as Escape can still reach a dialog.
    e->ignore();
}

// ---- Mouse ----

void DataListEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_selecting = true;
    m_preferredX = -1;
    const std::size_t at = OffsetAt(event->position().toPoint());
    // With Shift the anchor stays and the selection stretches to the click; otherwise both ends
    // land on it, which clears the selection.
    m_model.Select(event->modifiers() & Qt::ShiftModifier ? m_model.Anchor() : at, at);
}

void DataListEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_dragPoint = event->position().toPoint();
    m_model.Select(m_model.Anchor(), OffsetAt(m_dragPoint));
    // A pointer resting outside sends no more moves, so the timer carries on the scrolling. It is
    // not restarted while it runs, or a pointer in constant motion would keep putting off the
    // tick.
    const bool outside = m_dragPoint.y() < 0 || m_dragPoint.y() >= viewport()->height();
    if (outside && !m_dragScroll.isActive())
        m_dragScroll.start(kDragScrollMs, this);
    else if (!outside)
        m_dragScroll.stop();
}

void DataListEdit::mouseReleaseEvent(QMouseEvent* event)
{
    m_selecting = false;
    m_dragScroll.stop();
    // Where there is a primary selection, as on X11, a finished selection is offered there and a
    // middle click pastes it at the pointer. Elsewhere supportsSelection is false and neither
    // happens.
    QClipboard* clipboard = QApplication::clipboard();
    if (event->button() == Qt::LeftButton && hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
    if (event->button() == Qt::MiddleButton && !m_readOnly && clipboard->supportsSelection()) {
        const std::size_t at = OffsetAt(event->position().toPoint());
        m_model.Select(at, at);
        InsertFromMimeData(clipboard->mimeData(QClipboard::Selection));
    }
}

// Qt sends this in place of the second press, so m_selecting stays false and moving with the
// button still down leaves the word selected.
void DataListEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_model.SelectWordAt(OffsetAt(event->position().toPoint()));
}

void DataListEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const bool editable = !m_readOnly;
    menu.addAction(tr("&Undo"), QKeySequence::Undo, this, &DataListEdit::undo)
        ->setEnabled(editable && isUndoAvailable());
    menu.addAction(tr("&Redo"), QKeySequence::Redo, this, &DataListEdit::redo)
        ->setEnabled(editable && isRedoAvailable());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), QKeySequence::Cut, this, &DataListEdit::cut)->setEnabled(editable && hasSelection());
    menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &DataListEdit::copy)->setEnabled(hasSelection());
    menu.addAction(tr("&Paste"), QKeySequence::Paste, this, &DataListEdit::paste)
        ->setEnabled(editable && PastesSomething(QApplication::clipboard()->mimeData()));
    // Offered only with a selection, although the same call behind the Delete key works on the
    // next character.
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
    // Without focus the timer stops, so an idle list causes no repaints; RestartBlink sets it
    // going again when the focus returns.
    m_blink.stop();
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
    // Unfinished composition stays in m_preedit and is just painted. The model is changed when
    // text is committed or a range is to be replaced, so half-composed words do not enter the
    // list.
    const bool changes = !event->commitString().isEmpty() || event->replacementLength() > 0;
    if (changes) {
        // The range is relative to the caret: at position 10, a start of -3 and a length of 3
        // select 7 to 10, which the commit then overwrites. If there is a selection already, that
        // is overwritten instead.
        if (event->replacementLength() > 0 && !hasSelection()) {
            const auto at = static_cast<std::size_t>(std::max(0, position() + event->replacementStart()));
            m_model.Select(Buffer().OffsetOf(at),
                           Buffer().OffsetOf(at + static_cast<std::size_t>(event->replacementLength())));
        }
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
    // The surrounding text, the cursor and the anchor are all counted from this tile's start, so
    // the three answers fit together.
    const Tile tile = TileAt(Buffer().LineOf(caret), caret);
    const std::string_view text = Buffer().Text();
    switch (query) {
    case Qt::ImEnabled: return !m_readOnly;
    // The rectangle is kept in the viewport's coordinates, while the query is answered in those of
    // the widget around it.
    case Qt::ImCursorRectangle: return QRectF(m_caretRect.translated(viewport()->pos()));
    case Qt::ImFont: return font();
    case Qt::ImCursorPosition: return static_cast<int>(Utf16Length(text.substr(tile.from, caret - tile.from)));
    case Qt::ImAnchorPosition: {
        // An anchor outside the tile is moved to the nearer end: for a tile from 2000 to 3000, an
        // anchor at 500 is reported as 0. The full selection is available through
        // ImCurrentSelection.
        const std::size_t a = std::clamp(m_model.Anchor(), tile.from, tile.to);
        return static_cast<int>(Utf16Length(text.substr(tile.from, a - tile.from)));
    }
    case Qt::ImSurroundingText: return ListText(text.substr(tile.from, tile.to - tile.from));
    case Qt::ImCurrentSelection: return selectedText();
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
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
    // Placing the caret at the drop point also clears any selection, so the dropped text is
    // inserted there and replaces nothing.
    m_model.Select(at, at);
    InsertFromMimeData(event->mimeData());
    setFocus(Qt::MouseFocusReason);
}
