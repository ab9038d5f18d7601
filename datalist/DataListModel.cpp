#include "datalist/DataListModel.h"

#include "datalist/ListText.h"

#include <QTextBoundaryFinder>
#include <QUndoCommand>
#include <cctype>

namespace {

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// How far around an offset a character boundary is looked for: clusters
// are a few code points; a long line is never converted whole.
constexpr std::size_t kBoundaryWindow = 1024;

}  // namespace

// One undo step: span replacements, holding what is not in the buffer.
class DataListStep : public QUndoCommand {
public:
    // Bytes [from, from + length) hold now what replaced `other`.
    struct Span {
        std::size_t from = 0, length = 0;
        std::string other;
    };

    explicit DataListStep(DataListModel* model) : m_model(model) {}

    int id() const override { return 1; }
    // A step made to merge carries the previous step's last span widened
    // over its own change.
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* next = static_cast<const DataListStep*>(other);
        if (!next->m_merges || m_edits.empty())
            return false;
        m_edits.back() = next->m_widened;
        // A step whose text came back as it was (a line break the program
        // took out again) would make Ctrl+Z do nothing: it goes.
        if (m_edits.size() == 1
            && m_model->m_buffer.Text().substr(m_edits[0].from, m_edits[0].length) == m_edits[0].other)
            setObsolete(true);
        m_anchorAfter = next->m_anchorAfter;
        m_caretAfter = next->m_caretAfter;
        m_typing = next->m_typing;
        m_typedEnd = next->m_typedEnd;
        return true;
    }
    void redo() override
    {
        // The model made the change before it pushed the step.
        if (m_pushed) {
            m_pushed = false;
            return;
        }
        for (Span& e : m_edits)
            Swap(e);
        m_model->SetCaret(m_anchorAfter, m_caretAfter);
    }
    void undo() override
    {
        for (auto e = m_edits.rbegin(); e != m_edits.rend(); ++e)
            Swap(*e);
        m_model->SetCaret(m_anchorBefore, m_caretBefore);
    }

    std::size_t Bytes() const
    {
        std::size_t bytes = sizeof *this + m_edits.capacity() * sizeof(Span) + m_widened.other.capacity();
        for (const Span& e : m_edits)
            bytes += e.other.capacity();
        return bytes;
    }

private:
    friend class DataListModel;

    void Swap(Span& e)
    {
        std::string now(m_model->m_buffer.Text().substr(e.from, e.length));
        m_model->Apply({{e.from, e.from + e.length, e.other}});
        e.length = e.other.size();
        e.other = std::move(now);
    }

    DataListModel* m_model;
    std::vector<Span> m_edits;
    std::size_t m_anchorBefore = 0, m_caretBefore = 0, m_anchorAfter = 0, m_caretAfter = 0;
    // Typed characters: the next one typed at `m_typedEnd` merges.
    bool m_typing = false;
    std::size_t m_typedEnd = 0;
    bool m_pushed = true;
    bool m_merges = false;
    Span m_widened;
};

DataListModel::DataListModel(QObject* parent) : QObject(parent)
{
    m_undo.setUndoLimit(0);
}

DataListModel::~DataListModel()
{
    // The steps swap through this model: they go first.
    m_undo.clear();
}

std::string_view DataListModel::SelectedBytes() const
{
    return m_buffer.Text().substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

std::string DataListModel::Plain(QString text)
{
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    // Checked first: a replacement would copy a long text that holds none.
    for (char16_t mark : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'})
        if (text.contains(QChar(mark)))
            text.replace(QChar(mark), QChar(u'\n'));
    if (text.contains(QChar(QChar::Nbsp)))
        text.replace(QChar(QChar::Nbsp), QChar(u' '));
    return ListBytes(text);
}

void DataListModel::SetCaret(std::size_t anchor, std::size_t caret)
{
    m_anchor = std::min(anchor, m_buffer.Size());
    m_caret = std::min(caret, m_buffer.Size());
}

void DataListModel::Select(std::size_t anchor, std::size_t caret)
{
    SetCaret(anchor, caret);
    emit caretMoved();
}

void DataListModel::MoveCaret(Move move, bool keepAnchor)
{
    const std::string_view text = m_buffer.Text();
    const std::size_t line = m_buffer.LineOf(m_caret);
    const bool collapse = HasSelection() && !keepAnchor;
    std::size_t to = m_caret;
    switch (move) {
    case Move::NextCharacter: to = collapse ? SelectionEnd() : NextCharacter(m_caret); break;
    case Move::PreviousCharacter: to = collapse ? SelectionStart() : PreviousCharacter(m_caret); break;
    case Move::NextWord: to = m_caret < text.size() && text[m_caret] == '\n' ? m_caret + 1 : WordEnd(m_caret); break;
    case Move::PreviousWord: to = WordStart(m_caret); break;
    case Move::LineStart: to = m_buffer.LineStart(line); break;
    case Move::LineEnd: to = m_buffer.LineEnd(line); break;
    case Move::TextStart: to = 0; break;
    case Move::TextEnd: to = text.size(); break;
    }
    Select(keepAnchor ? m_anchor : to, to);
}

void DataListModel::SelectWordAt(std::size_t offset)
{
    const std::string_view text = m_buffer.Text();
    const std::size_t from = offset < text.size() && IsWordByte(text[offset]) ? WordStart(offset + 1) : offset;
    std::size_t to = from;
    while (to < text.size() && IsWordByte(text[to]))
        ++to;
    Select(from, to);
}

DataListModel::Outcome DataListModel::ReplaceSelection(std::string_view bytes, Record record)
{
    const std::size_t from = SelectionStart(), to = SelectionEnd();
    if (from == to && bytes.empty())
        return Outcome::Unchanged;
    return Edit({{from, to, bytes}}, from == to ? record : Record::NewStep);
}

DataListModel::Outcome DataListModel::Delete(Deletion deletion)
{
    if (!HasSelection()) {
        switch (deletion) {
        case Deletion::NextCharacter: m_anchor = NextCharacter(m_caret); break;
        case Deletion::PreviousCodePoint: m_anchor = m_buffer.PreviousChar(m_caret); break;
        case Deletion::WordStart: m_anchor = WordStart(m_caret); break;
        case Deletion::WordEnd: m_anchor = WordEnd(m_caret); break;
        }
    }
    return ReplaceSelection({});
}

DataListModel::Outcome DataListModel::Paste(const QString& text)
{
    if (text.isEmpty())
        return Outcome::Unchanged;
    return ReplaceSelection(Plain(text));
}

void DataListModel::ReplaceRuns(const std::vector<Piece>& pieces)
{
    if (!pieces.empty())
        Edit(pieces, Record::Join);
}

DataListModel::Outcome DataListModel::ReplaceBytes(std::size_t from, std::size_t to, std::string_view bytes,
                                                   Record record)
{
    return Edit({{from, to, bytes}}, record);
}

DataListModel::Outcome DataListModel::Edit(const std::vector<Piece>& pieces, Record record)
{
    const std::size_t from = pieces.front().from, to = pieces.back().to;
    std::size_t grown = 0, shrunk = 0;
    for (const Piece& p : pieces) {
        grown += p.bytes.size();
        shrunk += p.to - p.from;
    }
    if (m_buffer.Size() - shrunk + grown > m_limit)
        return Outcome::TooLarge;
    // The program's rewrite joins the step the text came from, even after
    // an undo (a held blank line the caret leaves goes with the step that
    // made it), so it is never a step of its own that undo could bring
    // back and the caret take away again; like any change after an undo,
    // it ends what could be redone. Typing merges only right after typing.
    const DataListStep* top = nullptr;
    if (m_undo.index() > 0 && (record == Record::Join || (m_joinable && m_undo.index() == m_undo.count())))
        top = static_cast<const DataListStep*>(m_undo.command(m_undo.index() - 1));
    const bool join = top && !top->m_edits.empty()
                      && (record == Record::Join
                          || (record == Record::Typing && pieces.size() == 1 && top->m_typing && top->m_typedEnd == from
                              && from == to));
    auto* step = new DataListStep(this);
    step->m_anchorBefore = m_anchor;
    step->m_caretBefore = m_caret;
    const std::string_view text = m_buffer.Text();
    if (join) {
        // The previous step's last span grows to cover this change too,
        // and keeps what the whole span held before that step: a rewrite
        // of pasted lines then costs the undo history nothing.
        DataListStep::Span widened = top->m_edits.back();
        const std::size_t lastEnd = widened.from + widened.length;
        const std::size_t u0 = std::min(from, widened.from), u1 = std::max(to, lastEnd);
        if (u0 < widened.from || u1 > lastEnd) {
            std::string before(text.substr(u0, widened.from - u0));
            before += widened.other;
            before += text.substr(lastEnd, u1 - lastEnd);
            widened.other = std::move(before);
        }
        widened.from = u0;
        widened.length = u1 - u0 + grown - shrunk;
        step->m_widened = std::move(widened);
        step->m_merges = true;
    } else {
        step->m_edits.push_back({from, to - from + grown - shrunk, std::string(text.substr(from, to - from))});
    }
    step->m_typing = record == Record::Typing;
    step->m_typedEnd = to + grown - shrunk;
    Apply(pieces);
    step->m_anchorAfter = m_anchor;
    step->m_caretAfter = m_caret;
    m_undo.push(step);
    m_joinable = true;
    return Outcome::Changed;
}

void DataListModel::Apply(const std::vector<Piece>& pieces)
{
    const std::size_t from = pieces.front().from, to = pieces.back().to;
    emit aboutToReplace(from, to);
    std::size_t newTo = to;
    for (const Piece& p : pieces)
        newTo = newTo + p.bytes.size() - (p.to - p.from);
    // Offsets before a span stay, those after move with it, those inside
    // go to the end of what came (as a text cursor's do); from the last
    // span, so the earlier ones' offsets hold.
    for (auto p = pieces.rbegin(); p != pieces.rend(); ++p)
        for (std::size_t* offset : {&m_anchor, &m_caret}) {
            if (*offset >= p->to)
                *offset = *offset + p->bytes.size() - (p->to - p->from);
            else if (*offset >= p->from)
                *offset = p->from + p->bytes.size();
        }
    const TextBuffer::Change change = m_buffer.ReplaceSpans(pieces);
    m_changed = true;
    emit replaced(from, newTo, static_cast<qsizetype>(change.first), static_cast<qsizetype>(change.removed),
                  static_cast<qsizetype>(change.added));
}

void DataListModel::Undo()
{
    if (!m_undo.canUndo())
        return;
    m_undo.undo();
    m_joinable = false;
}

void DataListModel::Redo()
{
    if (!m_undo.canRedo())
        return;
    m_undo.redo();
    m_joinable = false;
}

std::size_t DataListModel::UndoBytes() const
{
    std::size_t bytes = 0;
    for (int i = 0; i < m_undo.count(); ++i)
        bytes += static_cast<const DataListStep*>(m_undo.command(i))->Bytes();
    return bytes;
}

// ---- Boundaries ----

std::size_t DataListModel::NextCharacter(std::size_t offset) const
{
    return Boundary(offset, true);
}

std::size_t DataListModel::PreviousCharacter(std::size_t offset) const
{
    return Boundary(offset, false);
}

std::size_t DataListModel::Boundary(std::size_t offset, bool forward) const
{
    const std::string_view text = m_buffer.Text();
    if (forward ? offset >= text.size() : offset == 0)
        return offset;
    // A line break is a character of its own; a character ends before an
    // ASCII one, so plain numbers need no search.
    if (forward
        && (text[offset] == '\n'
            || (IsAscii(text[offset]) && (offset + 1 == text.size() || IsAscii(text[offset + 1])))))
        return offset + 1;
    if (!forward && IsAscii(text[offset - 1]))
        return offset - 1;
    const std::size_t line = m_buffer.LineOf(forward ? offset : offset - 1);
    const std::size_t lineStart = m_buffer.LineStart(line), lineEnd = m_buffer.LineEnd(line);
    std::size_t from = offset - std::min(offset - lineStart, kBoundaryWindow);
    std::size_t to = offset + std::min(lineEnd - offset, kBoundaryWindow);
    while (from > lineStart && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80)
        --from;
    while (to < lineEnd && (static_cast<unsigned char>(text[to]) & 0xC0) == 0x80)
        ++to;
    const QString window = ListText(text.substr(from, to - from));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
    finder.setPosition(static_cast<qsizetype>(Utf16Length(text.substr(from, offset - from))));
    qsizetype at = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
    if (at < 0)
        at = forward ? window.size() : 0;
    // Back to bytes: the UTF-8 of the window's first `at` units.
    return from + ListBytes(QStringView(window).left(at)).size();
}

bool DataListModel::IsWordByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || std::isalnum(b) || c == '_' || c == '.' || c == '-' || c == '+';
}

std::size_t DataListModel::WordStart(std::size_t offset) const
{
    const std::string_view t = m_buffer.Text();
    while (offset > 0 && !IsWordByte(t[offset - 1]))
        --offset;
    while (offset > 0 && IsWordByte(t[offset - 1]))
        --offset;
    return offset;
}

std::size_t DataListModel::WordEnd(std::size_t offset) const
{
    const std::string_view t = m_buffer.Text();
    while (offset < t.size() && IsWordByte(t[offset]))
        ++offset;
    while (offset < t.size() && !IsWordByte(t[offset]) && t[offset] != '\n')
        ++offset;
    return offset;
}
