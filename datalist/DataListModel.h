// The data list's text as a user edits it, without a window: the bytes
// (TextBuffer), the caret and the selection, the undo history and where
// characters and words begin. The view (DataListEdit) draws it and turns
// keys and the mouse into the calls below; the window's validation rewrites
// it through ReplaceRuns.
//
// Offsets are bytes of the buffer (UTF-8, a lone surrogate as the three
// bytes of its code unit, see datalist/ListText.h); Qt's positions (UTF-16
// units) are the buffer's to convert.
//
// Characters are what a reader sees as one (grapheme clusters, as
// QTextBoundaryFinder finds them): the caret, Delete and selections step
// over them whole, so an accent never parts from its letter nor a flag's
// two halves from each other. Backspace takes back one code point, as
// text boxes do, so that a mistyped accent can be taken off its letter.
//
// Undo: QUndoStack of steps, each a list of span replacements holding only
// the text that is not in the buffer (what the span held before, while it
// is done; what it holds after, while it is undone), so a paste into the
// empty list costs no copy and a sort keeps the list it replaced once.
// Characters typed next to each other merge into one step (mergeWith); a
// paste, a cut, a drop or a sort is a step of its own; the program's
// rewrite joins the step it follows by widening that step's last span, so
// rewriting pasted lines adds nothing to what the step holds. After an undo
// the rewrite joins the step the text came from (the blank line an undo
// brought back goes with the step that made it when the caret leaves it),
// ending what could be redone; a step the rewrite turns back into nothing
// goes, so every Ctrl+Z changes the text.
#pragma once

#include "datalist/TextBuffer.h"

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class DataListModel : public QObject {
    Q_OBJECT

public:
    // Positions are ints, as Qt's: a list is at most this many bytes.
    static constexpr std::size_t kMaxBytes = 2147483647;

    // How an edit enters the undo history.
    enum class Record {
        NewStep,  // a step of its own
        Typing,  // merges with characters typed just before it
        Join,  // joins the step before it (the program's rewrite)
    };
    // Where the keys move the caret.
    enum class Move {
        NextCharacter,
        PreviousCharacter,
        NextWord,
        PreviousWord,
        LineStart,
        LineEnd,
        TextStart,
        TextEnd,
    };
    // What the delete keys take.
    enum class Deletion {
        NextCharacter,  // Delete
        PreviousCodePoint,  // Backspace
        WordStart,  // Ctrl+Backspace
        WordEnd,  // Ctrl+Delete
    };
    // What an edit did.
    enum class Outcome {
        Changed,
        Unchanged,
        TooLarge,  // refused: the list would pass its limit; nothing changed
    };

    explicit DataListModel(QObject* parent = nullptr);
    ~DataListModel() override;

    // The most bytes the list may hold (kMaxBytes; less for a test).
    std::size_t Limit() const { return m_limit; }
    void SetLimit(std::size_t bytes) { m_limit = std::min(bytes, kMaxBytes); }

    const TextBuffer& Buffer() const { return m_buffer; }
    std::size_t Anchor() const { return m_anchor; }
    std::size_t Caret() const { return m_caret; }
    bool HasSelection() const { return m_anchor != m_caret; }
    std::size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    std::size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    std::string_view SelectedBytes() const;

    // Sets the anchor and the caret, each brought to the start of the
    // character holding it.
    void Select(std::size_t anchor, std::size_t caret);
    // Moves the caret; with `keepAnchor` the selection follows it, without
    // it a selection collapses (Left and Right to its ends).
    void MoveCaret(Move move, bool keepAnchor);
    // The word around an offset (double click).
    void SelectWordAt(std::size_t offset);

    // Text as the list keeps it: line breaks of any kind become '\n',
    // no-break spaces spaces; every other character stays, NUL included.
    static std::string Plain(QString text);

    // The user's edits: the selection replaced by `bytes` (made plain),
    // and the delete keys.
    Outcome ReplaceSelection(std::string_view bytes, Record record = Record::NewStep);
    Outcome Delete(Deletion deletion);
    // A paste: the selection replaced by the text made plain; an empty
    // text pastes nothing and leaves the selection.
    Outcome Paste(const QString& text);
    // The program's rewrite: spans (ascending, apart) replaced at once,
    // joining the last undo step.
    using Piece = TextBuffer::Piece;
    void ReplaceRuns(const std::vector<Piece>& pieces);
    // Bytes [from, to) replaced as a step of its own (or joining the last).
    Outcome ReplaceBytes(std::size_t from, std::size_t to, std::string_view bytes, Record record);

    QUndoStack& UndoStack() { return m_undo; }
    bool CanUndo() const { return m_undo.canUndo(); }
    bool CanRedo() const { return m_undo.canRedo(); }
    void Undo();
    void Redo();
    // What the undo steps hold, beside the buffer.
    std::size_t UndoBytes() const;

    // Character (grapheme cluster) and code point boundaries, and words: a
    // word is a run of letters, digits and . - + _ (a number is one word).
    std::size_t NextCharacter(std::size_t offset) const;
    std::size_t PreviousCharacter(std::size_t offset) const;
    std::size_t WordStart(std::size_t offset) const;
    std::size_t WordEnd(std::size_t offset) const;
    static bool IsWordByte(char c);

    // The text changed since the view last took the flag (TakeChanged).
    bool TakeChanged()
    {
        const bool changed = m_changed;
        m_changed = false;
        return changed;
    }

signals:
    // Bytes [from, to) are about to be replaced (for screen readers, which
    // are told what went).
    void aboutToReplace(std::size_t from, std::size_t to);
    // Bytes [from, newTo) now hold what replaced them; lines
    // [first, first + removed) became lines [first, first + added).
    void replaced(std::size_t from, std::size_t newTo, qsizetype first, qsizetype removed, qsizetype added);
    // The caret or the selection moved by itself (not by an edit).
    void caretMoved();

private:
    friend class DataListStep;

    // A change of the buffer: the caret and the selection follow.
    void Apply(const std::vector<Piece>& pieces);
    Outcome Edit(const std::vector<Piece>& pieces, Record record);
    void SetCaret(std::size_t anchor, std::size_t caret);
    // Where a character boundary search looks: the line's text around the
    // offset, never the whole of a long line.
    std::size_t Boundary(std::size_t offset, bool forward) const;

    TextBuffer m_buffer;
    std::size_t m_limit = kMaxBytes;
    std::size_t m_anchor = 0, m_caret = 0;
    QUndoStack m_undo;
    // The last change was an edit (not undo or redo): the next may join it.
    bool m_joinable = false;
    bool m_changed = false;
};
