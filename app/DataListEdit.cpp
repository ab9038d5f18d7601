#include "app/DataListEdit.h"

#include "app/ListText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The text document's margin, kept so the list looks as before.
constexpr int kMargin = 4;
constexpr qreal kTabStop = 80;
constexpr int kDragScrollMs = 50;

bool IsWordChar(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x80 || std::isalnum(b) || c == '_' || c == '.' || c == '-' || c == '+';
}

// As a text box takes a key's text: printable, not with Ctrl alone.
bool AcceptableInput(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse || c == u'\t')
        return true;
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

}  // namespace

// What screen readers read: the whole text, the caret, the selection, the
// text around an offset, and edits through the interface.
class DataListAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit DataListAccessible(DataListEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    DataListEdit* Edit() const { return static_cast<DataListEdit*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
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
        if (selectionIndex == 0 && Edit()->hasSelection()) {
            *startOffset = std::min(Edit()->anchor(), Edit()->position());
            *endOffset = std::max(Edit()->anchor(), Edit()->position());
        }
    }
    int selectionCount() const override { return Edit()->hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { Edit()->setSelection(startOffset, endOffset); }
    void removeSelection(int) override { Edit()->setCursorPosition(Edit()->position()); }
    void setSelection(int, int startOffset, int endOffset) override { Edit()->setSelection(startOffset, endOffset); }
    int cursorPosition() const override { return Edit()->position(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        const stats::TextBuffer& b = Edit()->Buffer();
        const std::size_t from = b.OffsetOf(static_cast<std::size_t>(std::max(0, startOffset)));
        const std::size_t to = b.OffsetOf(static_cast<std::size_t>(std::max(startOffset, endOffset)));
        return ListText(b.Text().substr(from, to - from));
    }
    int characterCount() const override { return static_cast<int>(Edit()->Buffer().Positions()); }
    QRect characterRect(int offset) const override
    {
        const QRect r = Edit()->cursorRectAt(offset);
        const QRect rect(r.topLeft(), QSize(std::max(1, Edit()->fontMetrics().averageCharWidth()), r.height()));
        return QRect(Edit()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->positionAt(Edit()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int) override { Edit()->setCursorPosition(startIndex); }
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
        Edit()->setSelection(startOffset, endOffset);
        Edit()->ReplaceSelection(text);
        Edit()->EndEdit();
    }

private:
    // The span of the given kind around an offset: a character, a word (as
    // a line break-free run), a line (without its break), or everything.
    void Around(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
    {
        const stats::TextBuffer& b = Edit()->Buffer();
        const int count = characterCount();
        offset = std::clamp(offset, 0, count);
        const std::size_t at = b.OffsetOf(static_cast<std::size_t>(offset));
        std::size_t from = at, to = at;
        switch (type) {
        case QAccessible::CharBoundary: to = b.NextChar(at); break;
        case QAccessible::WordBoundary:
            from = Edit()->WordStart(at);
            to = Edit()->WordEnd(at);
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

namespace {

QAccessibleInterface* DataListAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("DataListEdit") && object && object->isWidgetType())
        return new DataListAccessible(static_cast<DataListEdit*>(object));
    return nullptr;
}

}  // namespace

DataListEdit::DataListEdit(QWidget* parent) : QAbstractScrollArea(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(DataListAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    UpdateScrollBar();
}

DataListEdit::~DataListEdit() = default;

void DataListEdit::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->update();
}

QString DataListEdit::toPlainText() const
{
    return ListText(buffer_.Text());
}

std::string_view DataListEdit::LinesText(std::size_t first, std::size_t last) const
{
    if (last <= first)
        return {};
    const std::size_t from = buffer_.LineStart(first), to = buffer_.LineEnd(last - 1);
    return buffer_.Text().substr(from, to - from);
}

std::string DataListEdit::Plain(QString text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    if (text.contains(u'\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
    }
    for (char16_t mark : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'})
        text.replace(QChar(mark), QChar(u'\n'));
    text.replace(QChar(QChar::Nbsp), QChar(u' '));
    return ListBytes(text);
}

void DataListEdit::Apply(const std::vector<Piece>& pieces)
{
    const std::size_t from = pieces.front().from, to = pieces.back().to;
    const bool tell = QAccessible::isActive();
    int at = 0;
    QString removed;
    if (tell) {
        at = static_cast<int>(buffer_.PositionOf(from));
        removed = ListText(buffer_.Text().substr(from, to - from));
    }
    // Offsets before a span stay, those after move with it, those inside
    // go to the end of what came (as a text cursor's do); from the last
    // span, so the earlier ones' offsets hold.
    for (auto p = pieces.rbegin(); p != pieces.rend(); ++p)
        for (std::size_t* offset : {&anchor_, &pos_}) {
            if (*offset >= p->to)
                *offset = *offset + p->bytes.size() - (p->to - p->from);
            else if (*offset >= p->from)
                *offset = p->from + p->bytes.size();
        }
    const stats::TextBuffer::Change change = buffer_.ReplaceSpans(pieces);
    preferredX_ = -1;
    changed_ = true;
    UpdateScrollBar();
    viewport()->update();
    if (tell) {
        std::size_t newTo = to;
        for (const Piece& p : pieces)
            newTo = newTo + p.bytes.size() - (p.to - p.from);
        QAccessibleTextUpdateEvent event(this, at, removed, ListText(buffer_.Text().substr(from, newTo - from)));
        QAccessible::updateAccessibility(&event);
    }
    emit linesChanged(static_cast<qsizetype>(change.first), static_cast<qsizetype>(change.removed),
                      static_cast<qsizetype>(change.added));
}

void DataListEdit::Apply(std::size_t from, std::size_t to, std::string_view bytes)
{
    Apply(std::vector<Piece>{{from, to, bytes}});
}

void DataListEdit::Edit(const std::vector<Piece>& pieces, Record record)
{
    const std::size_t from = pieces.front().from, to = pieces.back().to;
    std::size_t grown = 0, shrunk = 0;
    for (const Piece& p : pieces) {
        grown += p.bytes.size();
        shrunk += p.to - p.from;
    }
    const bool atTop = joinable_ && done_ > 0 && done_ == steps_.size();
    const bool join = atTop && !steps_.back().edits.empty()
                      && (record == Record::Join
                          || (record == Record::Typing && pieces.size() == 1 && steps_.back().typing
                              && steps_.back().typedEnd == from && from == to));
    if (!join) {
        steps_.resize(done_);
        Step step;
        step.anchorBefore = anchor_;
        step.posBefore = pos_;
        steps_.push_back(std::move(step));
        done_ = steps_.size();
    }
    Step& step = steps_.back();
    const std::string_view text = buffer_.Text();
    if (join) {
        // The last span of the step grows to cover this change too, and
        // keeps what the whole span held before the step: a rewrite of
        // pasted lines then costs the undo step nothing.
        Span& last = step.edits.back();
        const std::size_t lastEnd = last.from + last.length;
        const std::size_t u0 = std::min(from, last.from), u1 = std::max(to, lastEnd);
        if (u0 < last.from || u1 > lastEnd) {
            std::string before(text.substr(u0, last.from - u0));
            before += last.other;
            before += text.substr(lastEnd, u1 - lastEnd);
            last.other = std::move(before);
        }
        last.from = u0;
        last.length = u1 - u0 + grown - shrunk;
    } else {
        step.edits.push_back({from, to - from + grown - shrunk, std::string(text.substr(from, to - from))});
    }
    step.typing = record == Record::Typing;
    step.typedEnd = to + grown - shrunk;
    Apply(pieces);
    steps_.back().anchorAfter = anchor_;
    steps_.back().posAfter = pos_;
    joinable_ = true;
}

void DataListEdit::Edit(std::size_t from, std::size_t to, std::string_view bytes, Record record)
{
    Edit(std::vector<Piece>{{from, to, bytes}}, record);
}

void DataListEdit::ReplaceRuns(const std::vector<Piece>& pieces)
{
    if (pieces.empty())
        return;
    Edit(pieces, Record::Join);
    changed_ = false;
    emit textChanged();
}

void DataListEdit::ReplaceBytes(std::size_t from, std::size_t to, std::string_view bytes, bool joinPrevious)
{
    Edit(from, to, bytes, joinPrevious ? Record::Join : Record::NewStep);
    changed_ = false;
    emit textChanged();
}

void DataListEdit::ReplaceSelection(const QString& text, Record record)
{
    if (readOnly_)
        return;
    const std::string bytes = Plain(text);
    const std::size_t from = std::min(anchor_, pos_), to = std::max(anchor_, pos_);
    if (from == to && bytes.empty())
        return;
    // Positions are ints, as Qt's: a list of 2 GB is refused.
    if (buffer_.Size() - (to - from) + bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        QApplication::beep();
        return;
    }
    Edit(from, to, bytes, from == to ? record : Record::NewStep);
}

void DataListEdit::InsertAt(int position, const QString& text)
{
    setCursorPosition(position);
    ReplaceSelection(text);
    EndEdit();
    setFocus(Qt::OtherFocusReason);
}

void DataListEdit::DeleteSpan(std::size_t from, std::size_t to)
{
    if (readOnly_ || from == to)
        return;
    anchor_ = from;
    pos_ = to;
    ReplaceSelection({});
}

// After a user's edit: the caret shows where it went, the change is told.
void DataListEdit::EndEdit()
{
    EnsureCaretVisible();
    RestartBlink();
    NotifyCaret();
    if (changed_) {
        changed_ = false;
        emit textChanged();
    }
}

void DataListEdit::UndoRedo(bool back)
{
    if (back ? done_ == 0 : done_ == steps_.size())
        return;
    Step& step = back ? steps_[--done_] : steps_[done_++];
    const auto swap = [this](Span& e) {
        std::string now(buffer_.Text().substr(e.from, e.length));
        Apply(e.from, e.from + e.length, e.other);
        e.length = e.other.size();
        e.other = std::move(now);
    };
    if (back)
        for (auto e = step.edits.rbegin(); e != step.edits.rend(); ++e)
            swap(*e);
    else
        for (Span& e : step.edits)
            swap(e);
    anchor_ = back ? step.anchorBefore : step.anchorAfter;
    pos_ = back ? step.posBefore : step.posAfter;
    joinable_ = false;
    EndEdit();
}

void DataListEdit::undo()
{
    if (!readOnly_)
        UndoRedo(true);
}

void DataListEdit::redo()
{
    if (!readOnly_)
        UndoRedo(false);
}

std::size_t DataListEdit::UndoBytes() const
{
    std::size_t bytes = steps_.capacity() * sizeof(Step);
    for (const Step& step : steps_) {
        bytes += step.edits.capacity() * sizeof(Span);
        for (const Span& e : step.edits)
            bytes += e.other.capacity();
    }
    return bytes;
}

int DataListEdit::position() const
{
    return static_cast<int>(buffer_.PositionOf(pos_));
}

int DataListEdit::anchor() const
{
    return static_cast<int>(buffer_.PositionOf(anchor_));
}

QString DataListEdit::selectedText() const
{
    const std::size_t from = std::min(anchor_, pos_), to = std::max(anchor_, pos_);
    return ListText(buffer_.Text().substr(from, to - from));
}

void DataListEdit::setSelection(int anchor, int position)
{
    anchor_ = buffer_.OffsetOf(static_cast<std::size_t>(std::max(0, anchor)));
    pos_ = buffer_.OffsetOf(static_cast<std::size_t>(std::max(0, position)));
    preferredX_ = -1;
    EnsureCaretVisible();
    RestartBlink();
    NotifyCaret();
    viewport()->update();
}

void DataListEdit::selectAll()
{
    anchor_ = 0;
    pos_ = buffer_.Size();
    RestartBlink();
    NotifyCaret();
    viewport()->update();
}

void DataListEdit::copy()
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void DataListEdit::cut()
{
    if (!hasSelection() || readOnly_)
        return;
    copy();
    ReplaceSelection({});
    EndEdit();
}

void DataListEdit::paste()
{
    if (readOnly_)
        return;
    InsertFromMimeData(QApplication::clipboard()->mimeData());
}

void DataListEdit::InsertFromMimeData(const QMimeData* data)
{
    if (!data || !data->hasText())
        return;
    ReplaceSelection(data->text());
    EndEdit();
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
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImCursorPosition | Qt::ImAnchorPosition
                                               | Qt::ImSurroundingText | Qt::ImCurrentSelection);
}

// ---- Moving ----

void DataListEdit::MoveTo(std::size_t offset, bool keepAnchor)
{
    pos_ = offset;
    if (!keepAnchor)
        anchor_ = offset;
    EnsureCaretVisible();
    RestartBlink();
    NotifyCaret();
    viewport()->update();
}

std::size_t DataListEdit::WordStart(std::size_t offset) const
{
    const std::string_view t = buffer_.Text();
    while (offset > 0 && !IsWordChar(t[offset - 1]))
        --offset;
    while (offset > 0 && IsWordChar(t[offset - 1]))
        --offset;
    return offset;
}

std::size_t DataListEdit::WordEnd(std::size_t offset) const
{
    const std::string_view t = buffer_.Text();
    while (offset < t.size() && IsWordChar(t[offset]))
        ++offset;
    while (offset < t.size() && !IsWordChar(t[offset]) && t[offset] != '\n')
        ++offset;
    return offset;
}

std::size_t DataListEdit::LineAbove(std::size_t offset, int lines) const
{
    const auto line = static_cast<long long>(buffer_.LineOf(offset));
    const long long target = std::clamp(line - lines, 0LL, static_cast<long long>(buffer_.Lines()) - 1);
    if (target == line && lines != 0)
        return lines > 0 ? 0 : buffer_.Size();
    const int x = preferredX_ >= 0 ? preferredX_ : XOf(offset);
    QTextLayout layout;
    LayOut(layout, static_cast<std::size_t>(target));
    const int column = layout.lineCount() ? layout.lineAt(0).xToCursor(x) : 0;
    return OffsetOfColumn(static_cast<std::size_t>(target), column);
}

// The byte offset of a column (in UTF-16 units) of a line.
std::size_t DataListEdit::OffsetOfColumn(std::size_t line, int column) const
{
    const std::size_t start = buffer_.LineStart(line);
    const std::string_view text = buffer_.Line(line);
    std::size_t at = 0, units = 0;
    while (at < text.size() && units < static_cast<std::size_t>(column)) {
        const std::size_t next = buffer_.NextChar(start + at) - start;
        units += stats::Utf16Length(text.substr(at, next - at));
        at = next;
    }
    return start + at;
}

// ---- Drawing and geometry ----

int DataListEdit::LineHeight() const
{
    return std::max(1, fontMetrics().lineSpacing());
}

int DataListEdit::VisibleLines() const
{
    return std::max(1, (viewport()->height() - kMargin) / LineHeight());
}

QString DataListEdit::LineText(std::size_t line) const
{
    return ListText(buffer_.Line(line));
}

void DataListEdit::LayOut(QTextLayout& layout, std::size_t line) const
{
    layout.setText(LineText(line));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(kTabStop);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine l = layout.createLine();
    if (l.isValid())
        l.setLineWidth(1e6);
    layout.endLayout();
}

// The x of the caret before the byte at `offset`, in content pixels.
int DataListEdit::XOf(std::size_t offset) const
{
    const std::size_t line = buffer_.LineOf(offset);
    const std::size_t start = buffer_.LineStart(line);
    if (offset == start)
        return 0;
    QTextLayout layout;
    LayOut(layout, line);
    const auto column = static_cast<int>(stats::Utf16Length(buffer_.Text().substr(start, offset - start)));
    return layout.lineCount() ? static_cast<int>(layout.lineAt(0).cursorToX(column)) : 0;
}

QRect DataListEdit::cursorRectAt(int position) const
{
    return CaretRect(buffer_.OffsetOf(static_cast<std::size_t>(std::max(0, position))));
}

QRect DataListEdit::CaretRect(std::size_t offset) const
{
    const auto line = static_cast<int>(buffer_.LineOf(offset));
    const int y = kMargin + (line - verticalScrollBar()->value()) * LineHeight();
    return QRect(kMargin + XOf(offset) - hOffset_, y, 1, LineHeight());
}

std::size_t DataListEdit::OffsetAt(QPoint point) const
{
    const long long line = std::clamp(static_cast<long long>(verticalScrollBar()->value())
                                          + (point.y() - kMargin < 0 ? -1 : (point.y() - kMargin) / LineHeight()),
                                      0LL, static_cast<long long>(buffer_.Lines()) - 1);
    QTextLayout layout;
    LayOut(layout, static_cast<std::size_t>(line));
    const int column = layout.lineCount() ? layout.lineAt(0).xToCursor(point.x() - kMargin + hOffset_) : 0;
    return OffsetOfColumn(static_cast<std::size_t>(line), column);
}

int DataListEdit::positionAt(QPoint point) const
{
    return static_cast<int>(buffer_.PositionOf(OffsetAt(point)));
}

void DataListEdit::UpdateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    const auto lines = static_cast<long long>(buffer_.Lines());
    const int maximum = static_cast<int>(
        std::clamp(lines - VisibleLines(), 0LL, static_cast<long long>(std::numeric_limits<int>::max())));
    bar->setRange(0, maximum);
    bar->setPageStep(VisibleLines());
}

void DataListEdit::EnsureCaretVisible()
{
    const auto line = static_cast<int>(buffer_.LineOf(pos_));
    QScrollBar* bar = verticalScrollBar();
    if (line < bar->value())
        bar->setValue(line);
    else if (line >= bar->value() + VisibleLines())
        bar->setValue(line - VisibleLines() + 1);
    // Sideways as the caret needs it; there is no horizontal bar.
    const int x = XOf(pos_);
    const int width = viewport()->width() - 2 * kMargin;
    if (x < hOffset_)
        hOffset_ = std::max(0, x - width / 4);
    else if (x > hOffset_ + width)
        hOffset_ = x - width + width / 4;
    viewport()->update();
}

void DataListEdit::RestartBlink()
{
    caretOn_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus())
        blink_.start(flash / 2, this);
    else
        blink_.stop();
}

void DataListEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == dragScroll_.timerId()) {
        // A line a tick towards the pointer; the caret keeps the pointer's column.
        const int step = dragPoint_.y() < 0 ? -1 : 1;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
        const QPoint edge(dragPoint_.x(), step < 0 ? 0 : viewport()->height() - 1);
        MoveTo(OffsetAt(edge), true);
        return;
    }
    if (event->timerId() != blink_.timerId())
        return QAbstractScrollArea::timerEvent(event);
    caretOn_ = !caretOn_;
    const QRect r = CaretRect(pos_).adjusted(-1, 0, 1, 0);
    viewport()->update(r);
}

void DataListEdit::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    painter.fillRect(event->rect(), pal.brush(QPalette::Base));
    painter.setPen(pal.color(QPalette::Text));
    const int height = LineHeight();
    const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
    const std::size_t selFrom = std::min(anchor_, pos_), selTo = std::max(anchor_, pos_);
    const auto lastVisible = std::min(buffer_.Lines(), first + static_cast<std::size_t>(VisibleLines()) + 2);
    for (std::size_t line = first; line < lastVisible; ++line) {
        const int y = kMargin + static_cast<int>(line - first) * height;
        if (y > event->rect().bottom())
            break;
        if (y + height < event->rect().top())
            continue;
        QTextLayout layout;
        LayOut(layout, line);
        QList<QTextLayout::FormatRange> selections;
        const std::size_t start = buffer_.LineStart(line), end = buffer_.LineEnd(line);
        if (selFrom < selTo && selFrom <= end && selTo > start) {
            const std::size_t a = std::max(selFrom, start), b = std::min(selTo, end);
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(stats::Utf16Length(buffer_.Text().substr(start, a - start)));
            range.length = static_cast<int>(stats::Utf16Length(buffer_.Text().substr(a, b - a)));
            range.format.setBackground(pal.brush(QPalette::Highlight));
            range.format.setForeground(pal.brush(QPalette::HighlightedText));
            selections << range;
            // The selected line break shows as a small highlighted space.
            if (selTo > end && end < buffer_.Size()) {
                const qreal x = layout.lineCount() ? layout.lineAt(0).naturalTextWidth() : 0;
                painter.fillRect(QRectF(kMargin + x - hOffset_, y, fontMetrics().averageCharWidth() / 2.0, height),
                                 pal.brush(QPalette::Highlight));
            }
        }
        layout.draw(&painter, QPointF(kMargin - hOffset_, y), selections);
        if (!preedit_.isEmpty() && line == buffer_.LineOf(pos_)) {
            const QRect caret = CaretRect(pos_);
            painter.fillRect(QRect(caret.left(), y, fontMetrics().horizontalAdvance(preedit_), height),
                             pal.brush(QPalette::Base));
            painter.drawText(QPoint(caret.left(), y + fontMetrics().ascent()), preedit_);
            painter.drawLine(caret.left(), y + height - 1, caret.left() + fontMetrics().horizontalAdvance(preedit_),
                             y + height - 1);
        }
    }
    if (hasFocus() && caretOn_ && !readOnly_) {
        const QRect caret = CaretRect(pos_);
        painter.fillRect(QRect(caret.left() + (preedit_.isEmpty() ? 0 : fontMetrics().horizontalAdvance(preedit_)),
                               caret.top(), 1, caret.height()),
                         pal.brush(QPalette::Text));
    }
}

void DataListEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
}

void DataListEdit::scrollContentsBy(int, int)
{
    viewport()->update();
}

// ---- Keys ----

bool DataListEdit::event(QEvent* event)
{
    // The list's own keys are not the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Copy || key == QKeySequence::Cut || key == QKeySequence::Paste
            || key == QKeySequence::Undo || key == QKeySequence::Redo || key == QKeySequence::SelectAll
            || key == QKeySequence::Delete || key == QKeySequence::DeleteStartOfWord
            || key == QKeySequence::DeleteEndOfWord || AcceptableInput(key)
            || ((key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier && key->key() < Qt::Key_Escape)
            || key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Left
            || key->key() == Qt::Key_Right || key->key() == Qt::Key_Backspace) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool DataListEdit::focusNextPrevChild(bool next)
{
    // Tab is a character of the list (it splits a row into values).
    if (!readOnly_)
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void DataListEdit::keyPressEvent(QKeyEvent* e)
{
    // Up and down keep the column the caret came from; any other key forgets it.
    if (LineKey(e)) {
        e->accept();
        return;
    }
    if (CommandKey(e) || CaretKey(e) || EditKey(e)) {
        preferredX_ = -1;
        e->accept();
        return;
    }
    e->ignore();
}

// Select all, the clipboard, undo and redo.
bool DataListEdit::CommandKey(QKeyEvent* e)
{
    if (e == QKeySequence::SelectAll) {
        selectAll();
    } else if (e == QKeySequence::Copy) {
        copy();
    } else if (e == QKeySequence::Cut) {
        cut();
    } else if (e == QKeySequence::Paste) {
        paste();
    } else if (e == QKeySequence::Undo) {
        undo();
    } else if (e == QKeySequence::Redo || (e->key() == Qt::Key_Y && e->modifiers() == Qt::ControlModifier)) {
        redo();
    } else {
        return false;
    }
    return true;
}

// Moves along a line or the whole text.
bool DataListEdit::CaretKey(QKeyEvent* e)
{
    const std::size_t line = buffer_.LineOf(pos_);
    const std::size_t selFrom = std::min(anchor_, pos_), selTo = std::max(anchor_, pos_);
    if (e == QKeySequence::MoveToNextChar) {
        MoveTo(hasSelection() ? selTo : buffer_.NextChar(pos_), false);
    } else if (e == QKeySequence::MoveToPreviousChar) {
        MoveTo(hasSelection() ? selFrom : buffer_.PreviousChar(pos_), false);
    } else if (e == QKeySequence::SelectNextChar) {
        MoveTo(buffer_.NextChar(pos_), true);
    } else if (e == QKeySequence::SelectPreviousChar) {
        MoveTo(buffer_.PreviousChar(pos_), true);
    } else if (e == QKeySequence::MoveToNextWord || e == QKeySequence::SelectNextWord) {
        MoveTo(pos_ < buffer_.Size() && buffer_.Text()[pos_] == '\n' ? pos_ + 1 : WordEnd(pos_),
               e == QKeySequence::SelectNextWord);
    } else if (e == QKeySequence::MoveToPreviousWord || e == QKeySequence::SelectPreviousWord) {
        MoveTo(WordStart(pos_), e == QKeySequence::SelectPreviousWord);
    } else if (e == QKeySequence::MoveToStartOfLine || e == QKeySequence::MoveToStartOfBlock
               || e == QKeySequence::SelectStartOfLine || e == QKeySequence::SelectStartOfBlock) {
        MoveTo(buffer_.LineStart(line), e == QKeySequence::SelectStartOfLine || e == QKeySequence::SelectStartOfBlock);
    } else if (e == QKeySequence::MoveToEndOfLine || e == QKeySequence::MoveToEndOfBlock
               || e == QKeySequence::SelectEndOfLine || e == QKeySequence::SelectEndOfBlock) {
        MoveTo(buffer_.LineEnd(line), e == QKeySequence::SelectEndOfLine || e == QKeySequence::SelectEndOfBlock);
    } else if (e == QKeySequence::MoveToStartOfDocument || e == QKeySequence::SelectStartOfDocument) {
        MoveTo(0, e == QKeySequence::SelectStartOfDocument);
    } else if (e == QKeySequence::MoveToEndOfDocument || e == QKeySequence::SelectEndOfDocument) {
        MoveTo(buffer_.Size(), e == QKeySequence::SelectEndOfDocument);
    } else {
        return false;
    }
    return true;
}

// Moves by lines or pages.
bool DataListEdit::LineKey(QKeyEvent* e)
{
    using K = QKeySequence;
    const bool down
        = e == K::MoveToNextLine || e == K::SelectNextLine || e == K::MoveToNextPage || e == K::SelectNextPage;
    const bool up = e == K::MoveToPreviousLine || e == K::SelectPreviousLine || e == K::MoveToPreviousPage
                    || e == K::SelectPreviousPage;
    if (!down && !up)
        return false;
    const bool page
        = e == K::MoveToNextPage || e == K::SelectNextPage || e == K::MoveToPreviousPage || e == K::SelectPreviousPage;
    const bool select
        = e == K::SelectNextLine || e == K::SelectPreviousLine || e == K::SelectNextPage || e == K::SelectPreviousPage;
    if (preferredX_ < 0)
        preferredX_ = XOf(pos_);
    const int lines = page ? VisibleLines() : 1;
    if (page)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + (down ? lines : -lines));
    MoveTo(LineAbove(pos_, down ? -lines : lines), select);
    return true;
}

// Deleting and typing.
bool DataListEdit::EditKey(QKeyEvent* e)
{
    const std::size_t selFrom = std::min(anchor_, pos_), selTo = std::max(anchor_, pos_);
    if (e == QKeySequence::Delete) {
        if (hasSelection())
            DeleteSpan(selFrom, selTo);
        else
            DeleteSpan(pos_, buffer_.NextChar(pos_));
        EndEdit();
    } else if (e == QKeySequence::DeleteStartOfWord) {
        DeleteSpan(hasSelection() ? selFrom : WordStart(pos_), hasSelection() ? selTo : pos_);
        EndEdit();
    } else if (e == QKeySequence::DeleteEndOfWord) {
        DeleteSpan(hasSelection() ? selFrom : pos_, hasSelection() ? selTo : WordEnd(pos_));
        EndEdit();
    } else if (e->key() == Qt::Key_Backspace && (e->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        if (hasSelection())
            DeleteSpan(selFrom, selTo);
        else
            DeleteSpan(buffer_.PreviousChar(pos_), pos_);
        EndEdit();
    } else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
               && (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
        ReplaceSelection(QStringLiteral("\n"));
        EndEdit();
    } else if (AcceptableInput(e)) {
        ReplaceSelection(e->text(), Record::Typing);
        EndEdit();
    } else {
        return false;
    }
    return true;
}

// ---- Mouse ----

void DataListEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    selecting_ = true;
    MoveTo(OffsetAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    preferredX_ = -1;
}

void DataListEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_ || !(event->buttons() & Qt::LeftButton))
        return;
    dragPoint_ = event->position().toPoint();
    MoveTo(OffsetAt(dragPoint_), true);
    const bool outside = dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height();
    if (outside && !dragScroll_.isActive())
        dragScroll_.start(kDragScrollMs, this);
    else if (!outside)
        dragScroll_.stop();
}

void DataListEdit::mouseReleaseEvent(QMouseEvent* event)
{
    selecting_ = false;
    dragScroll_.stop();
    if (event->button() == Qt::LeftButton && hasSelection() && QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(selectedText(), QClipboard::Selection);
    if (event->button() == Qt::MiddleButton && !readOnly_ && QApplication::clipboard()->supportsSelection()) {
        MoveTo(OffsetAt(event->position().toPoint()), false);
        ReplaceSelection(QApplication::clipboard()->text(QClipboard::Selection));
        EndEdit();
    }
}

void DataListEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const std::size_t at = OffsetAt(event->position().toPoint());
    const std::size_t from = at < buffer_.Size() && IsWordChar(buffer_.Text()[at]) ? WordStart(at + 1) : at;
    std::size_t to = from;
    while (to < buffer_.Size() && IsWordChar(buffer_.Text()[to]))
        ++to;
    anchor_ = from;
    MoveTo(to, true);
}

void DataListEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const bool editable = !readOnly_;
    menu.addAction(tr("&Undo"), QKeySequence::Undo, this, &DataListEdit::undo)
        ->setEnabled(editable && isUndoAvailable());
    menu.addAction(tr("&Redo"), QKeySequence::Redo, this, &DataListEdit::redo)
        ->setEnabled(editable && isRedoAvailable());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), QKeySequence::Cut, this, &DataListEdit::cut)->setEnabled(editable && hasSelection());
    menu.addAction(tr("&Copy"), QKeySequence::Copy, this, &DataListEdit::copy)->setEnabled(hasSelection());
    menu.addAction(tr("&Paste"), QKeySequence::Paste, this, &DataListEdit::paste)
        ->setEnabled(editable && QApplication::clipboard()->mimeData()
                     && QApplication::clipboard()->mimeData()->hasText());
    menu.addAction(tr("Delete"), this,
                   [this] {
                       DeleteSpan(std::min(anchor_, pos_), std::max(anchor_, pos_));
                       EndEdit();
                   })
        ->setEnabled(editable && hasSelection());
    menu.addSeparator();
    menu.addAction(tr("Select All"), QKeySequence::SelectAll, this, &DataListEdit::selectAll)
        ->setEnabled(buffer_.Size() > 0);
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
    blink_.stop();
    caretOn_ = false;
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

// ---- Input methods ----

void DataListEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (readOnly_) {
        event->ignore();
        return;
    }
    const bool changes = !event->commitString().isEmpty() || event->replacementLength() > 0;
    if (changes) {
        if (event->replacementLength() > 0 && !hasSelection()) {
            const auto at = static_cast<std::size_t>(std::max(0, position() + event->replacementStart()));
            anchor_ = buffer_.OffsetOf(at);
            pos_ = buffer_.OffsetOf(at + static_cast<std::size_t>(event->replacementLength()));
        }
        ReplaceSelection(event->commitString(), Record::Typing);
    }
    preedit_ = event->preeditString();
    if (changes)
        EndEdit();
    viewport()->update();
    event->accept();
}

QVariant DataListEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const std::size_t line = buffer_.LineOf(pos_);
    const std::size_t start = buffer_.LineStart(line);
    switch (query) {
    case Qt::ImEnabled: return !readOnly_;
    case Qt::ImCursorRectangle: return QRectF(CaretRect(pos_).translated(viewport()->pos()));
    case Qt::ImFont: return font();
    case Qt::ImCursorPosition: return static_cast<int>(stats::Utf16Length(buffer_.Text().substr(start, pos_ - start)));
    case Qt::ImAnchorPosition: {
        const std::size_t a = std::clamp(anchor_, start, buffer_.LineEnd(line));
        return static_cast<int>(stats::Utf16Length(buffer_.Text().substr(start, a - start)));
    }
    case Qt::ImSurroundingText: return LineText(line);
    case Qt::ImCurrentSelection: return selectedText();
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImMaximumTextLength: return QVariant();
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- Text dragged in (files are taken by the list's drop filter) ----

void DataListEdit::dragEnterEvent(QDragEnterEvent* event)
{
    if (!readOnly_ && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DataListEdit::dragMoveEvent(QDragMoveEvent* event)
{
    if (readOnly_ || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void DataListEdit::dropEvent(QDropEvent* event)
{
    if (readOnly_ || !event->mimeData()->hasText())
        return event->ignore();
    event->acceptProposedAction();
    MoveTo(OffsetAt(event->position().toPoint()), false);
    InsertFromMimeData(event->mimeData());
    setFocus(Qt::MouseFocusReason);
}
