// The one binding of every instrument page (app/Page.h): a change of an
// input or a choice recomputes its page (or runs the handler it names), and
// the outputs and notes are shown as such.
#include "app/MainPages.h"

#include "app/Main.h"
#include "app/PastedTableEdit.h"
#include "app/Platform.h"
#include "stats/HtmlTable.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace {

// Tab-separated lines, and the same as an HTML table whose first line is
// the header and whose numbers keep their shown decimals.
void CopyAsTextAndTable(const std::string& report)
{
    platform::SetClipboardTextAndHtml(QString::fromStdString(report),
                                      QString::fromStdString(stats::ReportAsHtmlTable(report, true)));
}

// Runs a function on the events of one kind that reach an object, and lets
// them go on.
class EventHook : public QObject {
public:
    EventHook(QObject* watched, QEvent::Type type, std::function<void()> run)
        : QObject(watched), m_type(type), m_run(std::move(run))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            m_run();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_run;
};

// Shows the table's own window, filled by a recompute of its page (a
// closed one is not kept filled) and, the first time, at the size that
// shows it all; brought to the front when it is open already. All of it
// before the event loop paints the window.
void OpenTableWindow(const page::TableWindow& table, const std::function<void()>& recompute)
{
    QWidget* window = table.window;
    if (!window->isVisible()) {
        window->show();
        recompute();
        if (!window->property("pqtSized").toBool()) {
            window->setProperty("pqtSized", true);
            page::SizeToContents(table);
        }
    }
    window->raise();
    window->activateWindow();
}

void BindTableWindow(const page::Declaration& page, const std::function<void()>& recompute)
{
    const page::TableWindow& table = page.tableWindow;
    page::BindOwnWindow(table.window);
    if (table.openButton)
        QObject::connect(table.openButton, &QAbstractButton::clicked, table.window,
                         [&table, recompute] { OpenTableWindow(table, recompute); });
    // Anywhere in the page's table, on a cell or beside them.
    new EventHook(page.table->viewport(), QEvent::MouseButtonDblClick,
                  [&table, recompute] { OpenTableWindow(table, recompute); });
}

// The instruments, each with the function of its file that declares its
// pages. Pages sharing a field recompute in this order (after those marked
// first on shared fields).
using Declare = std::vector<page::Declaration> (*)(Ui::TDuzurIzevoForm&, const page::Sources&);
constexpr Declare kInstruments[] = {
    DeclareSignificanceTests, DeclareDifferences, DeclareCrosstab, DeclareWeightsAndScale, DeclareSampleSize,
};

}  // namespace

std::vector<page::Declaration> page::DeclareAll(Ui::TDuzurIzevoForm& ui, const Sources& sources)
{
    std::vector<Declaration> pages;
    for (const Declare declare : kInstruments)
        for (Declaration& page : declare(ui, sources))
            pages.push_back(std::move(page));
    return pages;
}

void TDuzurIzevoForm::BindPages()
{
    Pages = page::DeclareAll(*ui, {[this]() -> const stats::DataListIndex& { return ListIndex(); }});
    // Pages is complete from here on: the bindings below keep pointers to
    // its declarations.

    // Each field and button connects once, to every page that reads it:
    // those marked first on shared fields ahead, each run on its own (one
    // failing does not keep the others from running).
    using Reader = std::pair<const page::Declaration*, std::function<void()>>;
    std::vector<std::pair<QObject*, std::vector<Reader>>> readers;
    const auto add = [this, &readers](QObject* control, const page::Declaration& page, const page::Handler& handler) {
        auto it = std::find_if(readers.begin(), readers.end(), [control](const auto& r) { return r.first == control; });
        if (it == readers.end())
            it = readers.insert(readers.end(), {control, {}});
        if (std::any_of(it->second.begin(), it->second.end(), [&page](const Reader& r) { return r.first == &page; }))
            return;
        const page::Recompute recompute = [this, &page] { RecomputePage(page); };
        it->second.emplace_back(&page, handler ? std::function<void()>([handler, recompute] { handler(recompute); })
                                               : recompute);
    };
    for (const bool first : {true, false})
        for (const page::Declaration& page : Pages) {
            if (page.firstOnSharedFields != first)
                continue;
            for (const page::Input& input : page.inputs)
                add(input.field, page, input.handler ? input.handler : page.handler);
            for (const page::Choice& choice : page.choices)
                for (const auto& [button, value] : choice.buttons)
                    add(button, page, choice.handler ? choice.handler : page.handler);
        }
    for (const auto& [control, pageReaders] : readers) {
        const auto runAll = [this, pageReaders] {
            for (const Reader& reader : pageReaders)
                Run(reader.second);
        };
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            connect(edit, &QLineEdit::textChanged, this, runAll);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            connect(memo, &QPlainTextEdit::textChanged, this, runAll);
        else if (auto* radio = qobject_cast<QRadioButton*>(control))
            // toggled also follows arrow-key moves within a group; only the
            // radio that becomes checked runs.
            connect(radio, &QRadioButton::toggled, this, [runAll](bool on) {
                if (on)
                    runAll();
            });
        else
            connect(static_cast<QAbstractButton*>(control), &QAbstractButton::toggled, this, runAll);
    }

    for (const page::Declaration& page : Pages) {
        // Results can be selected and copied but not typed into; the grey
        // button face tells them apart from the inputs.
        for (QLineEdit* output : page.outputs)
            page.outputsAsSentence ? ShowAsSentence(output) : ShowAsResult(output);
        for (const page::Input& input : page.inputs)
            if (input.asResult)
                ShowAsResult(qobject_cast<QLineEdit*>(input.field));
        if (page.note)
            ShowAsNote(page.note);
        for (const page::Line& line : page.lines)
            if (line.asNote)
                ShowAsNote(line.label);
        if (page.copyButton) {
            page.copyButton->setEnabled(false);
            connect(page.copyButton, &QAbstractButton::clicked, this,
                    [this, &page] { Run([this, &page] { CopyPageReport(page); }); });
        }
        for (const page::Input& input : page.inputs)
            if (input.readHtml) {
                auto* edit = qobject_cast<PastedTableEdit*>(input.field);
                if (!edit)
                    throw std::logic_error("an input reading HTML is a PastedTableEdit");
                edit->setHtmlReader([read = input.readHtml](const QString& html) -> std::optional<QString> {
                    const std::optional<std::string> text = read(html.toStdString());
                    if (!text)
                        return std::nullopt;
                    return QString::fromStdString(*text);
                });
            }
        if (page.table)
            page::SetUpTable(page.table);
        if (page.tableWindow.window)
            BindTableWindow(page, [this, &page] { Run([this, &page] { RecomputePage(page); }); });
        if (page.chartWindow.window)
            page::BindChartWindow(page.chartWindow, [this, &page] { Run([this, &page] { RecomputePage(page); }); });
        for (std::size_t i = 1; i < page.tabOrder.size(); ++i)
            setTabOrder(page.tabOrder[i - 1], page.tabOrder[i]);
    }
    BindCopyResults();
}

void TDuzurIzevoForm::BindCopyResults()
{
    // One action for all pages: its shortcut is live while any of them is
    // shown, and it copies the one that is.
    auto* copy = new QAction(QStringLiteral("Copy Results"), this);
    copy->setObjectName(QStringLiteral("ActionCopyResults"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    copy->setShortcutVisibleInContextMenu(true);
    connect(copy, &QAction::triggered, this, [this] { Run(&TDuzurIzevoForm::CopyShownPageResults); });
    for (const page::Declaration& page : Pages)
        if (!page.sheet->actions().contains(copy)) {
            page.sheet->addAction(copy);
            page.sheet->setContextMenuPolicy(Qt::ActionsContextMenu);
        }
    // A field's own menu (undo, cut, copy, paste ...) ends with it too.
    std::vector<QWidget*> fields;
    for (const page::Declaration& page : Pages) {
        for (const page::Input& input : page.inputs)
            fields.push_back(input.field);
        fields.insert(fields.end(), page.outputs.begin(), page.outputs.end());
    }
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    for (QWidget* field : fields) {
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this, [field, copy](const QPoint& at) {
            auto* edit = qobject_cast<QLineEdit*>(field);
            const std::unique_ptr<QMenu> menu(edit ? edit->createStandardContextMenu()
                                                   : qobject_cast<QPlainTextEdit*>(field)->createStandardContextMenu());
            menu->addSeparator();
            menu->addAction(copy);
            menu->exec(field->mapToGlobal(at));
        });
    }
}

void TDuzurIzevoForm::CopyShownPageResults()
{
    const auto shown = std::find_if(Pages.begin(), Pages.end(),
                                    [](const page::Declaration& page) { return page.sheet->isVisible(); });
    if (shown == Pages.end())
        return;
    // A page with a report of its own copies it under the page's title.
    const std::string title = page::TitleOf(shown->sheet).toStdString();
    if (shown->copyButton && shown->copyButton->isEnabled()) {
        CopyAsTextAndTable(stats::PageReport(title, {}) + ComputePage(*shown).report);
        return;
    }
    std::vector<const page::Declaration*> onSheet;
    for (const page::Declaration& page : Pages)
        if (page.sheet == shown->sheet)
            onSheet.push_back(&page);
    CopyAsTextAndTable(stats::PageReport(title, page::Shown(onSheet)));
}

void TDuzurIzevoForm::CopyPageReport(const page::Declaration& page)
{
    // The report is computed again from the inputs shown, so it is what the
    // page shows.
    const std::string report = ComputePage(page).report;
    if (!report.empty())
        CopyAsTextAndTable(report);
}

const page::Declaration& TDuzurIzevoForm::PageNamed(std::string_view name) const
{
    for (const page::Declaration& page : Pages)
        if (page.name == name)
            return page;
    throw std::logic_error("no page of this name");
}

page::Outcome TDuzurIzevoForm::ComputePage(const page::Declaration& page)
{
    return page.compute(page::Read(page));
}

void TDuzurIzevoForm::RecomputePage(const page::Declaration& page)
{
    page::Clear(page);
    page::Outcome outcome;
    try {
        outcome = ComputePage(page);
    } catch (...) {
        page::Write(page, {});  // no table stays from before a failed computation
        throw;
    }
    page::Write(page, outcome);
}
