#include "app/Page.h"

#include "app/Platform.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <utility>

namespace page {

Choice LevelChoice(QLabel* caption, QRadioButton* r80, QRadioButton* r90, QRadioButton* r95, QRadioButton* r99,
                   Handler handler)
{
    using numeric::ConfidenceLevel;
    return {{{r80, static_cast<int>(ConfidenceLevel::k80)},
             {r90, static_cast<int>(ConfidenceLevel::k90)},
             {r95, static_cast<int>(ConfidenceLevel::k95)},
             {r99, static_cast<int>(ConfidenceLevel::k99)}},
            static_cast<int>(ConfidenceLevel::k95),
            std::move(handler),
            caption};
}

numeric::ConfidenceLevel LevelOf(int choice)
{
    return static_cast<numeric::ConfidenceLevel>(choice);
}

namespace {

// A line edit's text, or a plain text edit's whole text.
QString TextOf(const QWidget* field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
        return edit->text();
    return qobject_cast<const QPlainTextEdit*>(field)->toPlainText();
}

}  // namespace

Inputs Read(const Declaration& page)
{
    Inputs in;
    in.texts.reserve(page.inputs.size());
    for (const Input& input : page.inputs)
        in.texts.push_back(TextOf(input.field).toStdString());
    for (const Choice& choice : page.choices) {
        int value = choice.unchecked;
        for (const auto& [button, buttonValue] : choice.buttons)
            if (button->isChecked()) {
                value = buttonValue;
                break;
            }
        in.choices.push_back(value);
    }
    return in;
}

void Clear(const Declaration& page)
{
    for (QLineEdit* output : page.outputs)
        output->clear();
    if (page.note)
        page.note->clear();
    for (const Line& line : page.lines)
        line.label->clear();
    if (page.copyButton)
        page.copyButton->setEnabled(false);
}

namespace {

// Row headings read from the left, figures line up on the right.
Qt::Alignment CellAlignment(std::size_t column)
{
    return Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignRight);
}

// Text widths in one font, remembered: measuring a text shapes it, and a
// table's texts mostly come back from one keystroke to the next.
class TextWidths {
public:
    void Use(const QFont& font)
    {
        if (font != m_font || m_widths.size() > 100000) {
            m_font = font;
            m_widths.clear();
        }
    }
    int Of(const QString& text)
    {
        auto it = m_widths.constFind(text);
        if (it == m_widths.constEnd())
            it = m_widths.insert(text, QFontMetrics(m_font).horizontalAdvance(text));
        return *it;
    }

private:
    QFont m_font;
    QHash<QString, int> m_widths;
};

void FillTable(QTableWidget* table, const std::vector<std::vector<std::string>>& rows)
{
    table->setUpdatesEnabled(false);
    const std::size_t columns = rows.empty() ? 0 : rows.front().size();
    const int rowCount = rows.empty() ? 0 : static_cast<int>(rows.size() - 1);
    // The items that stay keep their place and only the texts that changed
    // are set: a keystroke changes a few hundred of a large table's
    // thousands of cells, and every set text costs the view.
    table->setRowCount(rowCount);
    table->setColumnCount(static_cast<int>(columns));
    // Each column as wide as its widest text. Measured here rather than by
    // resizeColumnsToContents, which asks the delegate for every cell and
    // took most of a keystroke's time on a table of a few thousand cells.
    QHeaderView* header = table->horizontalHeader();
    QStyle* style = table->style();
    static TextWidths cellWidths;
    cellWidths.Use(table->font());
    const int cellMargin
        = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + (table->showGrid() ? 1 : 0);
    std::vector<int> widths(columns, header->minimumSectionSize());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < columns && c < rows[r].size(); ++c) {
            const QString text = QString::fromStdString(rows[r][c]);
            if (r > 0)
                widths[c] = std::max(widths[c], cellWidths.Of(text) + cellMargin);
            const int column = static_cast<int>(c);
            QTableWidgetItem* item
                = r == 0 ? table->horizontalHeaderItem(column) : table->item(static_cast<int>(r - 1), column);
            if (item) {
                if (item->text() != text)
                    item->setText(text);
                continue;
            }
            item = new QTableWidgetItem(text);
            item->setTextAlignment(CellAlignment(c));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (r == 0)
                table->setHorizontalHeaderItem(column, item);
            else
                table->setItem(static_cast<int>(r - 1), column, item);
        }
    // The headings as wide as the header draws them (there are few).
    for (std::size_t c = 0; c < columns; ++c) {
        const int width = std::max(widths[c], header->sectionSizeHint(static_cast<int>(c)));
        if (header->sectionSize(static_cast<int>(c)) != width)
            header->resizeSection(static_cast<int>(c), width);
    }
    table->setUpdatesEnabled(true);
}

}  // namespace

void Write(const Declaration& page, const Outcome& outcome)
{
    if (!outcome.message.empty())
        platform::ShowMessage(QString::fromStdString(outcome.message));
    platform::ShowMathErrors(outcome.faults);
    if (outcome.texts.size() == page.outputs.size())
        for (std::size_t i = 0; i < outcome.texts.size(); ++i)
            page.outputs[i]->setText(QString::fromStdString(outcome.texts[i]));
    if (page.note)
        page.note->setText(QString::fromStdString(outcome.note));
    if (outcome.lines.size() == page.lines.size())
        for (std::size_t i = 0; i < outcome.lines.size(); ++i)
            page.lines[i].label->setText(QString::fromStdString(outcome.lines[i]));
    if (page.table)
        FillTable(page.table, outcome.table);
    if (page.copyButton)
        page.copyButton->setEnabled(!outcome.report.empty());
    platform::EndOnFault(outcome.faults);
}

namespace {

// A text as shown: without the mnemonics' ampersands.
std::string Plain(const QString& text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain.toStdString();
}

}  // namespace

QString CaptionOf(const QWidget* field)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(field));
    return iface ? iface->text(QAccessible::Name) : QString();
}

std::vector<stats::LabelledText> Shown(const std::vector<const Declaration*>& pages)
{
    std::vector<stats::LabelledText> rows;
    std::vector<const QObject*> done;
    // Once each, and only where the page reads it.
    const auto take = [&done](const QWidget* control) {
        if (std::find(done.begin(), done.end(), control) != done.end())
            return false;
        done.push_back(control);
        return control->isEnabled();
    };
    const auto field = [&rows, &take](const QLineEdit* edit) {
        if (take(edit))
            rows.push_back({Plain(CaptionOf(edit)), edit->text().toStdString()});
    };
    for (const Declaration* page : pages) {
        for (const Input& input : page->inputs)
            if (const auto* edit = qobject_cast<const QLineEdit*>(input.field))
                field(edit);
        for (const Choice& choice : page->choices) {
            if (!take(choice.buttons.front().first))
                continue;
            const auto checked = std::find_if(choice.buttons.begin(), choice.buttons.end(),
                                              [](const auto& b) { return b.first->isChecked(); });
            if (checked != choice.buttons.end())
                rows.push_back(
                    {choice.caption ? Plain(choice.caption->text()) : std::string(), Plain(checked->first->text())});
        }
        for (const QLineEdit* output : page->outputs)
            field(output);
        if (page->note && take(page->note))
            rows.push_back({{}, page->note->text().toStdString()});
    }
    return rows;
}

QString TitleOf(const QWidget* sheet)
{
    QString title;
    for (const QWidget* w = sheet; w; w = w->parentWidget()) {
        const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
        const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (!tabs)
            continue;
        const QString tab = QString::fromStdString(Plain(tabs->tabText(tabs->indexOf(w)))).trimmed();
        title = title.isEmpty() ? tab : tab + QStringLiteral(" - ") + title;
    }
    return title;
}

}  // namespace page
