#include "app/Page.h"

#include "app/Platform.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace page {

Choice LevelChoice(QRadioButton* r80, QRadioButton* r90, QRadioButton* r95, QRadioButton* r99, Handler handler)
{
    using numeric::ConfidenceLevel;
    return {{{r80, static_cast<int>(ConfidenceLevel::k80)},
             {r90, static_cast<int>(ConfidenceLevel::k90)},
             {r95, static_cast<int>(ConfidenceLevel::k95)},
             {r99, static_cast<int>(ConfidenceLevel::k99)}},
            static_cast<int>(ConfidenceLevel::k95),
            handler};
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

}  // namespace page
