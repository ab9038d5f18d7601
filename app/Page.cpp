#include "app/Page.h"

#include "app/Platform.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>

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
            handler,
            caption};
}

numeric::ConfidenceLevel LevelOf(int choice)
{
    return static_cast<numeric::ConfidenceLevel>(choice);
}

Inputs Read(const Declaration& page)
{
    Inputs in;
    in.texts.reserve(page.inputs.size());
    for (const Input& input : page.inputs)
        in.texts.push_back(input.edit->text().toStdString());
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
}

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
            field(input.edit);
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
