/*
 * Carries a page's declaration to the screen and back: Read collects inputs by position, the
 * declaration's compute function turns them into an Outcome, and Write puts that into the widgets
 * Clear has emptied. Tables are updated cell by cell, with measured widths remembered between
 * fills. Separate table and chart windows are built hidden first and bound afterwards. Shown and
 * TitleOf walk the same widgets to give a page's content as text. A chart's source keeps a
 * reference into its declaration, so declarations must stay at their address while their views can
 * draw.
 */
#include "app/Page.h"

#include "app/Platform.h"
#include "app/Theme.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace page {

// Stores the enumerators as the radios' values, which LevelOf casts back. The second member is the
// value Read reports when none is checked.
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

// Unchecked cast: pass only a value that came from a LevelChoice, not the position of a radio.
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
    // Reached for anything but a line edit, and the cast is not tested, so an input's field must
    // be one of these two types.
    return qobject_cast<const QPlainTextEdit*>(field)->toPlainText();
}

}  // namespace

Inputs Read(const Declaration& page)
{
    // Texts and choices keep the declaration's order because compute functions address them by
    // index: inserting an input in the middle of a declaration shifts the later ones. A greyed-out
    // field is read like any other.
    Inputs in;
    in.texts.reserve(page.inputs.size());
    for (const Input& input : page.inputs)
        in.texts.push_back(TextOf(input.field).toStdString());
    for (const Choice& choice : page.choices) {
        int value = choice.unchecked;
        for (const auto& [button, buttonValue] : choice.buttons)
            if (button->isChecked()) {
                // The first checked button wins. A lone check box goes the same way: its own value
                // when checked, `unchecked` otherwise.
                value = buttonValue;
                break;
            }
        in.choices.push_back(value);
    }
    return in;
}

// Run before computing, so that an Outcome whose count of texts does not fit leaves empty fields
// rather than old figures. The chart, like the table, is left to Write.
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

// Where a cell keeps its shade (a page::Shade).
constexpr int kShadeRole = Qt::UserRole + 1;

// Paints each cell on its shade, the colour taken from the palette it is
// painted with, so a switch of the desktop's theme needs nothing more.
class ShadingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // Must come first: the base fills the whole option from the index, background brush
        // included, and would overwrite the shade.
        QStyledItemDelegate::initStyleOption(option, index);
        // A cell that was given no shade holds an invalid QVariant, which reads as 0, the value of
        // Shade::None.
        const int shade = index.data(kShadeRole).toInt();
        if (shade != static_cast<int>(Shade::None))
            option->backgroundBrush = ShadeColour(static_cast<Shade>(shade), option->palette);
    }
};

// Cell widths in one table's font, remembered by text: asking the delegate
// lays the text out, and a table's texts mostly come back from one
// keystroke to the next.
class TextWidths {
public:
    void Use(const QFont& font)
    {
        // A width holds for one font, so another font empties the store. The count keeps ever new
        // texts from growing it without end; it is checked here, between fills, not at each
        // insertion.
        if (font != m_font || m_widths.size() > 100000) {
            m_font = font;
            m_widths.clear();
        }
    }
    template <typename Measure>
    int Of(const QString& text, const Measure& measure)
    {
        // The text is the whole key, so `measure` may depend on nothing else that differs between
        // cells. It runs on a miss alone.
        auto it = m_widths.constFind(text);
        if (it == m_widths.constEnd())
            it = m_widths.insert(text, measure());
        return *it;
    }

private:
    QFont m_font;
    QHash<QString, int> m_widths;
};

// What the view hands its delegate to paint a cell, as far as the cell's
// size depends on it.
QStyleOptionViewItem CellOption(const QTableWidget* table)
{
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.font = table->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.widget = table;
    option.textElideMode = table->textElideMode();
    return option;
}

// The first row is the header, so 4 rows of 3 texts make a table of 3 rows and 3 columns. No rows
// at all shrink it to 0 by 0, which deletes its items. The header's length sets the column count,
// and a longer row's extra texts are dropped.
void FillTable(QTableWidget* table, const std::vector<std::vector<std::string>>& rows,
               const std::vector<std::vector<Shade>>& shades)
{
    // Painting is held until the end, so the view is not repainted between the changes.
    table->setUpdatesEnabled(false);
    const std::size_t columns = rows.empty() ? 0 : rows.front().size();
    const int rowCount = rows.empty() ? 0 : static_cast<int>(rows.size() - 1);
    // The items that stay keep their place and only the texts that changed
    // are set: a keystroke changes a few hundred of a large table's
    // thousands of cells, and every set text costs the view.
    table->setRowCount(rowCount);
    table->setColumnCount(static_cast<int>(columns));
    // Each column as wide as the delegate draws its widest text (and the
    // grid line), or its heading as the header draws it, with a few pixels
    // to spare: text is laid out at fractional advances that whole-pixel
    // measures round away, and a column a pixel short shows "...". Asked
    // once per text rather than by resizeColumnsToContents, which asks for
    // every cell and took most of a keystroke's time on a large table.
    QHeaderView* header = table->horizontalHeader();
    QAbstractItemDelegate* delegate = table->itemDelegate();
    // One store serves all the tables filled here; tables in the same font share its widths, and
    // alternating between fonts would empty it on each fill.
    static TextWidths cellWidths;
    cellWidths.Use(table->font());
    const QStyleOptionViewItem option = CellOption(table);
    const int gridLine = table->showGrid() ? 1 : 0;
    std::vector<int> widths(columns, 0);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < columns && c < rows[r].size(); ++c) {
            const QString text = QString::fromStdString(rows[r][c]);
            const int column = static_cast<int>(c);
            // The header takes index 0 of `rows`, so rows[3] is table row 2. For the header itself
            // this is -1 and goes unused.
            const int row = static_cast<int>(r) - 1;
            // Missing shades count as 0, so a cell shaded by the last outcome loses its shade when
            // this one gives none.
            const int shade = r > 0 && r < shades.size() && c < shades[r].size() ? static_cast<int>(shades[r][c]) : 0;
            QTableWidgetItem* item = r == 0 ? table->horizontalHeaderItem(column) : table->item(row, column);
            if (item) {
                if (item->text() != text)
                    item->setText(text);
                if (r > 0 && item->data(kShadeRole).toInt() != shade)
                    item->setData(kShadeRole, shade);
            } else {
                item = new QTableWidgetItem(text);
                // Alignment and flags are set at creation alone, as a kept item stays in its
                // column. Leaving out ItemIsEditable makes the cell read-only; the table owns the
                // item once it is set.
                item->setTextAlignment(CellAlignment(c));
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                if (r == 0) {
                    table->setHorizontalHeaderItem(column, item);
                } else {
                    if (shade != 0)
                        item->setData(kShadeRole, shade);
                    table->setItem(row, column, item);
                }
            }
            // The delegate reads the text from the model, so measuring has to follow setText or
            // setItem above. The grid line is added outside the store because it belongs to the
            // table, not to the text. Headings are not measured here but by sectionSizeHint below.
            if (r > 0)
                widths[c] = std::max(widths[c], cellWidths.Of(text, [&] {
                    return delegate->sizeHint(option, table->model()->index(row, column)).width();
                }) + gridLine);
        }
    for (std::size_t c = 0; c < columns; ++c) {
        const int column = static_cast<int>(c);
        // A widest text of 50 under a heading of 70 gives 74; 40 under 45 gives 49, raised to the
        // least width of 60.
        const int width = std::max(60, std::max(widths[c], header->sectionSizeHint(column)) + 4);
        if (header->sectionSize(column) != width)
            header->resizeSection(column, width);
    }
    table->setUpdatesEnabled(true);
}

}  // namespace

void SetUpTable(QTableWidget* table)
{
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Columns are made wide enough for their texts; nothing is cut.
    table->setTextElideMode(Qt::ElideNone);
    table->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    table->setWordWrap(false);
    // The view does not take ownership of a delegate, so the table is made its parent. Call this
    // before the first fill, which measures with whatever delegate is set.
    table->setItemDelegate(new ShadingDelegate(table));
}

TableWindow NewTableWindow(QWidget* owner, const QTableWidget* like)
{
    TableWindow made;
    // Qt::Window makes it top-level although it has a parent; the parent still deletes it, and
    // BindOwnWindow needs that parent. The open button is not made here: the caller fills it in.
    made.window = new QWidget(owner, Qt::Window);
    made.window->setMinimumSize(320, 200);
    made.window->setFont(like->font());
    auto* layout = new QVBoxLayout(made.window);
    layout->setContentsMargins(8, 8, 8, 8);
    made.table = new QTableWidget(made.window);
    made.table->setFont(like->font());
    made.table->setTabKeyNavigation(like->tabKeyNavigation());
    // isHidden tells whether the header itself was hidden. isVisible would also be false whenever
    // the page's tab is not showing, and the new table would lose its row headings.
    made.table->verticalHeader()->setVisible(!like->verticalHeader()->isHidden());
    made.table->verticalHeader()->setDefaultSectionSize(like->verticalHeader()->defaultSectionSize());
    made.table->horizontalHeader()->setMinimumSectionSize(like->horizontalHeader()->minimumSectionSize());
    made.table->setAccessibleDescription(like->accessibleDescription());
    SetUpTable(made.table);
    layout->addWidget(made.table, 1);
    made.notes = new QLabel(made.window);
    // Keeps a "<" in a note from being taken for rich text.
    made.notes->setTextFormat(Qt::PlainText);
    made.notes->setWordWrap(true);
    made.notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    made.notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(made.notes);
    made.window->hide();
    return made;
}

ChartWindow NewChartWindow(QWidget* owner, const QString& formsCaption, const QStringList& forms)
{
    ChartWindow made;
    made.window = new QWidget(owner, Qt::Window);
    made.window->setMinimumSize(480, 320);
    made.window->resize(800, 560);
    auto* layout = new QVBoxLayout(made.window);
    layout->setContentsMargins(8, 8, 8, 8);
    made.view = new charts::ChartView(made.window);
    layout->addWidget(made.view, 1);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    if (!forms.isEmpty()) {
        auto* caption = new QLabel(formsCaption, made.window);
        row->addWidget(caption);
        for (const QString& form : forms) {
            auto* radio = new QRadioButton(form, made.window);
            made.forms.push_back(radio);
            row->addWidget(radio);
        }
        // Radios with the same parent exclude each other, so one stays checked from here on. This
        // precedes BindChartWindow's connections and so asks for no redraw.
        made.forms.front()->setChecked(true);
        caption->setBuddy(made.forms.front());
    }
    row->addStretch(1);
    made.copyButton = new QPushButton(QStringLiteral("Copy Chart"), made.window);
    made.saveButton = new QPushButton(QStringLiteral("Save Chart..."), made.window);
    row->addWidget(made.copyButton);
    row->addWidget(made.saveButton);
    made.window->hide();
    return made;
}

int FormOf(const ChartWindow& window)
{
    for (std::size_t i = 0; i < window.forms.size(); ++i)
        if (window.forms[i]->isChecked())
            return static_cast<int>(i);
    return 0;
}

namespace {

// Closes a window of a page's own when the page's window closes.
class CloseWithOwner : public QObject {
public:
    // Being the window's child, the filter is deleted with it, and Qt then drops it from the
    // owner. m_window therefore cannot outlive its use here.
    CloseWithOwner(QWidget* owner, QWidget* window) : QObject(window), m_window(window)
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            m_window->close();
        // The close event goes on to the owner. The filter sees it first, so this window closes
        // even if the owner then refuses to.
        return false;
    }

private:
    QWidget* m_window;
};

}  // namespace

void BindOwnWindow(QWidget* window)
{
    // Escape closes it as it closes a dialog; closing only hides it.
    auto* close = new QAction(window);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
    // The filter sits on the top-level window because a page inside it gets no close event of its
    // own. `window` must have a parent; it also owns the filter.
    new CloseWithOwner(window->parentWidget()->window(), window);
}

void BindChartWindow(const ChartWindow& made, const std::function<void()>& opened)
{
    QWidget* window = made.window;
    BindOwnWindow(window);
    charts::ChartView* view = made.view;
    // Ctrl+C copies the chart wherever the focus is in its window.
    if (auto* copy = view->findChild<QAction*>(QStringLiteral("ActionCopyChart")))
        copy->setShortcutContext(Qt::WindowShortcut);
    for (QRadioButton* radio : made.forms)
        QObject::connect(radio, &QRadioButton::toggled, view, [view](bool on) {
            // A change of form toggles two radios; redrawing on the one switched on avoids a
            // second redraw. Refresh needs no recompute, as the source set by Write asks FormOf
            // while drawing.
            if (on)
                view->Refresh();
        });
    QObject::connect(made.copyButton, &QAbstractButton::clicked, view, &charts::ChartView::CopyChart);
    QObject::connect(made.saveButton, &QAbstractButton::clicked, view, &charts::ChartView::SaveChart);
    // The open button has to be in `made` before this call, or nothing will open the window.
    if (made.openButton)
        QObject::connect(made.openButton, &QAbstractButton::clicked, window, [window, opened] {
            // A window already showing is merely brought forward. Otherwise it is shown before
            // `opened` runs, since Write skips a table window that is not visible.
            if (!window->isVisible()) {
                window->show();
                opened();
            }
            window->raise();
            window->activateWindow();
        });
}

// Call it after the table and the notes are filled, as it adds up the present columns and rows.
void SizeToContents(const TableWindow& made)
{
    QTableWidget* table = made.table;
    const int frame = 2 * table->frameWidth();
    int width = frame + (table->verticalHeader()->isHidden() ? 0 : table->verticalHeader()->width());
    for (int c = 0; c < table->columnCount(); ++c)
        width += table->columnWidth(c);
    int height = frame + (table->horizontalHeader()->isHidden() ? 0 : table->horizontalHeader()->sizeHint().height());
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    const QMargins margins = made.window->layout()->contentsMargins();
    const int spacing = made.window->layout()->spacing();
    const QSize least = made.window->minimumSize();
    // The width is settled first because the wrapped notes' height depends on it. With a frame of
    // 2, no row headings and columns of 60, 80 and 100, 242 plus margins of 16 is 258, raised to
    // the least 320; the notes then wrap at 304.
    width = std::max(least.width(), width + margins.left() + margins.right());
    const int notesWidth = width - margins.left() - margins.right();
    const int notes = made.notes->text().isEmpty() ? 0 : made.notes->heightForWidth(notesWidth);
    height += margins.top() + margins.bottom() + spacing + notes;
    QSize size(width, std::max(least.height(), height));
    const QScreen* screen = made.window->screen();
    if (screen) {
        const QSize room = screen->availableGeometry().size() - QSize(40, 40);
        // The minimum is applied last, so it wins on a screen smaller than that. A free area of
        // 1920 by 1040 allows at most 1880 by 1000.
        size = size.boundedTo(room).expandedTo(least);
    }
    made.window->resize(size);
}

QColor ShadeColour(Shade shade, const QPalette& palette)
{
    QColor design;
    switch (shade) {
    case Shade::Marked: design = QColor(255, 242, 204); break;
    case Shade::Above: design = QColor(214, 234, 248); break;
    case Shade::Below: design = QColor(250, 219, 216); break;
    // Returns at once: an unshaded cell has the table's own background, with no adjustment for
    // contrast.
    case Shade::None: return palette.color(QPalette::Base);
    }
    // Readable darkens toward black when its reference is light: here the
    // shade is the colour adjusted and the text the reference.
    return theme::Readable(design, palette.color(QPalette::Text));
}

void Write(const Declaration& page, const Outcome& outcome)
{
    if (!outcome.message.empty())
        platform::ShowMessage(QString::fromStdString(outcome.message));
    platform::ShowMathErrors(outcome.faults);
    // Texts are matched to outputs by index, so a differing count writes none of them. The lines
    // below follow the same rule.
    if (outcome.texts.size() == page.outputs.size())
        for (std::size_t i = 0; i < outcome.texts.size(); ++i)
            page.outputs[i]->setText(QString::fromStdString(outcome.texts[i]));
    if (page.note)
        page.note->setText(QString::fromStdString(outcome.note));
    if (outcome.lines.size() == page.lines.size())
        for (std::size_t i = 0; i < outcome.lines.size(); ++i)
            page.lines[i].label->setText(QString::fromStdString(outcome.lines[i]));
    if (page.table)
        FillTable(page.table, outcome.table, outcome.shades);
    // A closed window is filled when it opens (see OpenTableWindow), not at
    // every keystroke.
    if (page.tableWindow.table && page.tableWindow.window->isVisible()) {
        // Comes after the note and the lines are written, because the window's label is put
        // together from what those labels now show.
        FillTable(page.tableWindow.table, outcome.table, outcome.shades);
        QStringList notes;
        if (page.note && !page.note->text().isEmpty())
            notes << page.note->text();
        for (const Line& line : page.lines)
            if (!line.caption && !line.label->text().isEmpty())
                notes << line.label->text();
        page.tableWindow.notes->setText(notes.join(QLatin1Char('\n')));
    }
    if (page.chartWindow.view) {
        const ChartWindow& chart = page.chartWindow;
        charts::ChartView::Source source;
        // `draw` is copied and so outlives the outcome, while `chart` refers into the declaration.
        // With no chart in the outcome the view is handed an empty source, which replaces the
        // previous one.
        if (outcome.chart)
            source = [draw = outcome.chart, &chart](const QSizeF& size, const charts::Style& style) {
                return draw(size, style, FormOf(chart));
            };
        chart.view->SetSource(std::move(source));
    }
    // A note wrapped in its place may be cut: its tool tip shows it whole.
    if (page.note && page.note->wordWrap())
        page.note->setToolTip(page.note->text());
    if (page.copyButton)
        page.copyButton->setEnabled(!outcome.report.empty());
    // Last, so the page is completely written by the time a fault is dealt with.
    platform::EndOnFault(outcome.faults);
}

namespace {

// A text as shown: without the mnemonics' ampersands.
std::string Plain(const QString& text)
{
    QString plain;
    // An ampersand is skipped and the character after it taken as it is: "&Mean" gives "Mean",
    // "R&&D" gives "R&D", and one at the very end stays.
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
        // Noted before the enabled test, so a greyed-out control counts as done as well. A choice
        // is known by its first button, which also answers for whether the whole group is enabled.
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
            // An unchecked check box, or a group with nothing checked, adds no row.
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

// Climbs from the sheet to the window, putting each outer tab's text in front: a sheet on tab
// "Scale" inside tab "Statistics" gives "Statistics - Scale". Without a tab widget above it the
// title is empty.
QString TitleOf(const QWidget* sheet)
{
    QString title;
    for (const QWidget* w = sheet; w; w = w->parentWidget()) {
        // QTabWidget keeps its pages in a stacked widget of its own, so a page's tab widget is its
        // grandparent, and indexOf finds the page itself.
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
