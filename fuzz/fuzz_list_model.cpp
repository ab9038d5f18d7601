// The data list's model as a user drives it, with the program's rewrite
// after each change as the window does it (the whole text validated, the
// plan's spans given to ReplaceRuns, a held blank line validated away once
// the caret leaves it). Each pair of bytes picks a step: typed text (digits,
// letters, an accent on its letter, a flag, tab, NUL), Return, a paste
// (with CR, CRLF and line breaks), a caret move or a selection, a deletion,
// Undo or Redo. After every step:
//  - history: the text at each place of the undo stack is kept; Undo goes
//    one place back and gives exactly the text kept there, Redo one
//    forward; an edit drops the places ahead; Undo all the way back gives
//    the empty text;
//  - a blank line stays only while the caret holds it;
//  - an edit changes only its own span: the text before and after it is
//    unchanged byte for byte;
//  - the rewrite only marks values, splits tabbed rows and removes blank
//    lines: every visible character stays, in order, and no two values
//    come to share a line.
#include "Check.h"

#include "datalist/DataListModel.h"
#include "datalist/SyncPieces.h"
#include "datalist/TextBuffer.h"
#include "stats/DataList.h"
#include "stats/ListSync.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Move = DataListModel::Move;
using Deletion = DataListModel::Deletion;

const std::string kMarker(stats::kInvalidMarker);

// What a user types, one key at a time.
const std::array<const char*, 12> kTyped = {
    "1", "2", "9", ".", "-", "a", "x", "e\xCC\x81", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "\t", " ", "\0",
};
// What a user pastes: values with every kind of line break, tabbed rows.
const std::array<const char*, 8> kPasted = {
    "12\n345", "1\r\n2\r\n", "7\r8\r", "3\t4\n5", "\n\n6\n", "a b\n-\n.", "1e5\n\xC3\xA9", " 4 \n\t\n",
};
const std::array<Move, 8> kMoves = {
    Move::NextCharacter, Move::PreviousCharacter, Move::NextWord,  Move::PreviousWord,
    Move::LineStart,     Move::LineEnd,           Move::TextStart, Move::TextEnd,
};
const std::array<Deletion, 4> kDeletions = {
    Deletion::NextCharacter,
    Deletion::PreviousCodePoint,
    Deletion::WordStart,
    Deletion::WordEnd,
};

std::string Text(const DataListModel& model)
{
    return std::string(model.Buffer().Text());
}

stats::CaretLine CaretLineOf(const DataListModel& model)
{
    const TextBuffer& buffer = model.Buffer();
    const std::size_t line = buffer.LineOf(model.Caret());
    return {line, model.Caret() == buffer.LineStart(line)};
}

bool Visible(char c)
{
    return static_cast<unsigned char>(c) > 32 && c != '*';
}

// The visible characters in order (the marks left out), and how many lines
// hold anything but blanks.
std::string VisibleText(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (Visible(c))
            s += c;
    return s;
}

std::size_t ValueLines(std::string_view text)
{
    std::size_t lines = 0;
    bool value = false;
    for (char c : text) {
        if (c == '\n') {
            lines += value ? 1 : 0;
            value = false;
        } else {
            value = value || static_cast<unsigned char>(c) > 32;
        }
    }
    return lines + (value ? 1 : 0);
}

class Session {
public:
    void Run(const std::uint8_t* data, std::size_t size)
    {
        // Two bytes a step: what, and which (key, paste, move, place).
        for (std::size_t i = 0; i < size; i += 2)
            Step(data[i], i + 1 < size ? data[i + 1] : 0);
        // Undo back to the start gives the empty text.
        for (int n = m_model.UndoStack().count(); n >= 0 && m_model.CanUndo(); --n)
            Undo();
        FUZZ_CHECK(!m_model.CanUndo());
        FUZZ_CHECK(m_model.Buffer().Size() == 0);
    }

private:
    void Step(std::uint8_t op, std::uint8_t arg)
    {
        switch (op % 11) {
        case 0:
        case 1:
            Edit([&] {
                return m_model.ReplaceSelection(DataListModel::Plain(QString::fromUtf8(Typed(arg))),
                                                DataListModel::Record::Typing);
            });
            break;
        case 2: Edit([&] { return m_model.ReplaceSelection("\n"); }); break;
        case 3: Edit([&] { return m_model.Paste(QString::fromUtf8(kPasted[arg % kPasted.size()])); }); break;
        case 4:
        case 5: Moved([&] { m_model.MoveCaret(kMoves[arg % kMoves.size()], (arg & 0x80) != 0); }); break;
        case 6: {
            // As the widget's setSelection does: UTF-16 positions, each
            // at the start of the character holding it.
            const TextBuffer& buffer = m_model.Buffer();
            const std::size_t positions = buffer.PositionOf(buffer.Size()) + 1;
            Moved([&] {
                m_model.Select(buffer.OffsetOf(arg % positions), buffer.OffsetOf((arg * 7u + op) % positions));
            });
            break;
        }
        case 7: Edit([&] { return m_model.Delete(kDeletions[arg % kDeletions.size()]); }); break;
        case 8:
        case 9: Undo(); break;
        default: Redo(); break;
        }
    }

    static std::string Typed(std::uint8_t arg)
    {
        const char* key = kTyped[arg % kTyped.size()];
        // NUL is a key of its own: a C string cannot say it.
        return *key ? std::string(key) : std::string(1, '\0');
    }

    // A user's edit: only the replaced span changes, the places ahead go,
    // then the window's rewrite.
    template <class F>
    void Edit(F edit)
    {
        const std::string before = Text(m_model);
        const std::size_t start = m_model.SelectionStart(), end = m_model.SelectionEnd();
        const bool selected = m_model.HasSelection();
        const DataListModel::Outcome outcome = edit();
        const std::string after = Text(m_model);
        if (outcome != DataListModel::Outcome::Changed) {
            FUZZ_CHECK(after == before);
            Held();
            return;
        }
        if (selected) {
            // The selection's bytes are what went; everything else stays.
            FUZZ_CHECK(after.size() >= start + (before.size() - end));
            FUZZ_CHECK(after.compare(0, start, before, 0, start) == 0);
            FUZZ_CHECK(after.compare(after.size() - (before.size() - end), std::string::npos, before, end) == 0);
        } else {
            // Typing inserts, a deletion takes one span: nothing else moves.
            std::size_t prefix = 0;
            while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
                ++prefix;
            std::size_t suffix = 0;
            while (suffix < before.size() - prefix && suffix < after.size() - prefix
                   && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
                ++suffix;
            FUZZ_CHECK(prefix + suffix == std::min(before.size(), after.size()));
        }
        Record();
        FUZZ_CHECK(m_model.UndoStack().index() == m_model.UndoStack().count());
        Sync();
        Held();
    }

    template <class F>
    void Moved(F move)
    {
        const std::string before = Text(m_model);
        move();
        FUZZ_CHECK(Text(m_model) == before);
        // The window hears the caret move: a held blank line it left goes.
        if (m_held && !stats::HoldsBlankLine(CaretLineOf(m_model), *m_held)) {
            m_held.reset();
            Sync();
        }
        Held();
    }

    void Undo()
    {
        const int index = m_model.UndoStack().index();
        const bool could = m_model.CanUndo();
        const std::string before = Text(m_model);
        m_model.Undo();
        if (!could) {
            FUZZ_CHECK(m_model.UndoStack().index() == index && Text(m_model) == before);
        } else {
            FUZZ_CHECK(m_model.UndoStack().index() == index - 1);
            FUZZ_CHECK(static_cast<std::size_t>(index - 1) < m_texts.size());
            FUZZ_CHECK(Text(m_model) == m_texts[static_cast<std::size_t>(index - 1)]);
        }
        if (Text(m_model) != before)
            Sync();
        Held();
    }

    void Redo()
    {
        const int index = m_model.UndoStack().index();
        const bool could = m_model.CanRedo();
        const std::string before = Text(m_model);
        m_model.Redo();
        if (!could) {
            FUZZ_CHECK(m_model.UndoStack().index() == index && Text(m_model) == before);
        } else {
            FUZZ_CHECK(m_model.UndoStack().index() == index + 1);
            FUZZ_CHECK(static_cast<std::size_t>(index + 1) < m_texts.size());
            FUZZ_CHECK(Text(m_model) == m_texts[static_cast<std::size_t>(index + 1)]);
        }
        if (Text(m_model) != before)
            Sync();
        Held();
    }

    // The text now stands at the stack's place; places past the stack's
    // end are gone.
    void Record()
    {
        const QUndoStack& stack = m_model.UndoStack();
        m_texts.resize(static_cast<std::size_t>(stack.count()) + 1);
        m_texts[static_cast<std::size_t>(stack.index())] = Text(m_model);
    }

    // The window's validation of the whole text, the caret holding a blank
    // line; the rewrite joins the step it follows.
    void Sync()
    {
        for (int pass = 0; pass < 3; ++pass) {
            const TextBuffer& buffer = m_model.Buffer();
            const std::size_t lines = buffer.Lines();
            const bool lastEmpty = buffer.LineLength(lines - 1) == 0;
            const stats::SyncRange range = stats::ChangedRange(lines, lastEmpty, m_indexed, 0, 0, m_finalLineBreak);
            const stats::ListSyncPlan plan = stats::PlanListSync(
                range,
                [&buffer](std::size_t k) { return buffer.Text().substr(buffer.LineStart(k), buffer.LineLength(k)); },
                kMarker, CaretLineOf(m_model));
            const std::string before = Text(m_model);
            m_model.ReplaceRuns(SyncPieces(buffer, plan));
            const std::string after = Text(m_model);
            FUZZ_CHECK(VisibleText(after) == VisibleText(before));
            FUZZ_CHECK(ValueLines(after) >= ValueLines(before));
            if (after != before)
                Record();
            m_finalLineBreak = !plan.emptiesList && buffer.Size() > 0 && buffer.LineLength(buffer.Lines() - 1) == 0;
            m_indexed = plan.emptiesList ? 0 : buffer.Lines() - (m_finalLineBreak ? 1 : 0);
            m_held = plan.heldBlank;
            if (!m_held || stats::HoldsBlankLine(CaretLineOf(m_model), *m_held))
                return;
            // The rewrite moved the caret off the line it held: it goes.
            m_held.reset();
        }
        FUZZ_CHECK(false);
    }

    // A blank line (of the list, not the box's empty last line) is there
    // only while the caret holds it.
    void Held()
    {
        const TextBuffer& buffer = m_model.Buffer();
        const std::size_t lines = buffer.Lines();
        for (std::size_t k = 0; k + 1 < lines; ++k) {
            const std::string_view line = buffer.Text().substr(buffer.LineStart(k), buffer.LineLength(k));
            if (ValueLines(line) == 0)
                FUZZ_CHECK(m_held == k && stats::HoldsBlankLine(CaretLineOf(m_model), k));
        }
    }

    DataListModel m_model;
    std::vector<std::string> m_texts{std::string()};
    std::optional<std::size_t> m_held;
    std::size_t m_indexed = 0;
    bool m_finalLineBreak = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Session().Run(data, size);
    return 0;
}
