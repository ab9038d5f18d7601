// Sample size calculator pages: the sample size a margin of error needs
// (page 1) and the margin of error a sample size yields (page 2).
#include "app/Main.h"

#include "app/Platform.h"
#include "samplesize/SampleSize.h"
#include "ui_Main.h"

#include <QLineEdit>
#include <QRadioButton>
#include <array>

namespace {

std::string TextOf(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// The z-score text of the first selected radio, in the order 80, 90, 95, 99.
void SetZScoreFromRadios(const std::array<QRadioButton*, 4>& radios, QLineEdit* zScore)
{
    for (std::size_t i = 0; i < radios.size(); ++i) {
        if (radios[i]->isChecked()) {
            zScore->setText(QString::fromLatin1(samplesize::kConfidenceLevels[i].zScoreText));
            return;
        }
    }
}

// The math-error boxes, then the result, then the fault's box.
void ShowResult(const samplesize::Result& result, QLineEdit* field)
{
    platform::ShowMathErrors(result.faults);
    field->setText(QString::fromStdString(result.text));
    platform::EndOnFault(result.faults);
}

}  // namespace

void TDuzurIzevoForm::BindSampleSize()
{
    // Read-only fields show the button face, as the user cannot type there;
    // the sample size needed in green.
    for (QLineEdit* edit : {ui->EditSSZScore1, ui->EditSampleSizeNeeded, ui->EditSSZScore2,
                            ui->EditResultingConfidenceInterval, ui->EditContactsNeeded1, ui->EditContacts95_1})
        ShowAsResult(edit);

    // The initial texts ("1.96", "50") come from the window description and
    // are in place before these bindings: nothing is computed at start.
    // toggled also follows arrow-key moves within the group; only the radio
    // that becomes selected runs the handler.
    for (QRadioButton* radio : {ui->Rb80, ui->Rb90, ui->Rb95, ui->Rb99})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Run(&TDuzurIzevoForm::AnyConfidenceLevelRadioButtonClick);
        });
    for (QRadioButton* radio : {ui->Rb80_2, ui->Rb90_2, ui->Rb95_2, ui->Rb99_2})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Run(&TDuzurIzevoForm::AnyConfidenceLevel2RadioButtonClick);
        });

    BindTextChanged(ui->EditConfidenceInterval1, &TDuzurIzevoForm::EditConfidenceInterval1Change);
    BindTextChanged(ui->EditPopulation1, &TDuzurIzevoForm::EditPopulation1Change);
    BindTextChanged(ui->EditSSPercentage1, &TDuzurIzevoForm::EditSSPercentage1Change);
    BindTextChanged(ui->EditSSZScore1, &TDuzurIzevoForm::EditSSZScore1Change);
    BindTextChanged(ui->EditDeff1, &TDuzurIzevoForm::ComputeSampleSizeNeeded);
    for (QLineEdit* edit :
         {ui->EditSSZScore2, ui->EditSampleSize2, ui->EditPopulation2, ui->EditSSPercentage2, ui->EditDeff2})
        BindTextChanged(edit, &TDuzurIzevoForm::AnyEditBoxChange);
    // The contacts follow the sample size shown and their own three fields.
    for (QLineEdit* edit : {ui->EditSampleSizeNeeded, ui->EditIncidence1, ui->EditResponseRate1, ui->EditOtherYield1})
        BindTextChanged(edit, &TDuzurIzevoForm::ComputeFieldwork);

    const std::initializer_list<QWidget*> page1{ui->Rb80,
                                                ui->Rb90,
                                                ui->Rb95,
                                                ui->Rb99,
                                                ui->EditSSZScore1,
                                                ui->EditConfidenceInterval1,
                                                ui->EditPopulation1,
                                                ui->EditSSPercentage1,
                                                ui->EditDeff1,
                                                ui->EditSampleSizeNeeded,
                                                ui->EditIncidence1,
                                                ui->EditResponseRate1,
                                                ui->EditOtherYield1,
                                                ui->EditContactsNeeded1,
                                                ui->EditContacts95_1};
    const std::initializer_list<QWidget*> page2{ui->Rb80_2,          ui->Rb90_2,
                                                ui->Rb95_2,          ui->Rb99_2,
                                                ui->EditSSZScore2,   ui->EditSampleSize2,
                                                ui->EditPopulation2, ui->EditSSPercentage2,
                                                ui->EditDeff2,       ui->EditResultingConfidenceInterval};
    for (const auto& order : {page1, page2})
        for (auto it = order.begin(); it + 1 != order.end(); ++it)
            setTabOrder(*it, *(it + 1));
}

void TDuzurIzevoForm::AnyConfidenceLevelRadioButtonClick()
{
    SetZScoreFromRadios({ui->Rb80, ui->Rb90, ui->Rb95, ui->Rb99}, ui->EditSSZScore1);
}

void TDuzurIzevoForm::AnyConfidenceLevel2RadioButtonClick()
{
    SetZScoreFromRadios({ui->Rb80_2, ui->Rb90_2, ui->Rb95_2, ui->Rb99_2}, ui->EditSSZScore2);
}

void TDuzurIzevoForm::EditConfidenceInterval1Change()
{
    ComputeSampleSizeNeeded();
}
void TDuzurIzevoForm::EditPopulation1Change()
{
    ComputeSampleSizeNeeded();
}
void TDuzurIzevoForm::EditSSPercentage1Change()
{
    ComputeSampleSizeNeeded();
}
void TDuzurIzevoForm::EditSSZScore1Change()
{
    ComputeSampleSizeNeeded();
}
void TDuzurIzevoForm::AnyEditBoxChange()
{
    ComputeResultingConfidenceInterval();
}

void TDuzurIzevoForm::ComputeSampleSizeNeeded()
{
    // Emptied first, so a fault or a missing input leaves it empty.
    ui->EditSampleSizeNeeded->clear();
    ShowResult(samplesize::ComputeSampleSizeNeeded(TextOf(ui->EditConfidenceInterval1), TextOf(ui->EditPopulation1),
                                                   TextOf(ui->EditSSPercentage1), TextOf(ui->EditSSZScore1),
                                                   TextOf(ui->EditDeff1)),
               ui->EditSampleSizeNeeded);
}

void TDuzurIzevoForm::ComputeResultingConfidenceInterval()
{
    ui->EditResultingConfidenceInterval->clear();
    ShowResult(samplesize::ComputeResultingConfidenceInterval(TextOf(ui->EditSampleSize2), TextOf(ui->EditPopulation2),
                                                              TextOf(ui->EditSSPercentage2), TextOf(ui->EditSSZScore2),
                                                              TextOf(ui->EditDeff2)),
               ui->EditResultingConfidenceInterval);
}

void TDuzurIzevoForm::ComputeFieldwork()
{
    // No boxes: an input that does not serve leaves both fields empty.
    const samplesize::FieldworkResult result
        = samplesize::ComputeFieldwork(TextOf(ui->EditSampleSizeNeeded), TextOf(ui->EditIncidence1),
                                       TextOf(ui->EditResponseRate1), TextOf(ui->EditOtherYield1));
    ui->EditContactsNeeded1->setText(QString::fromStdString(result.contactsNeeded));
    ui->EditContacts95_1->setText(QString::fromStdString(result.contacts95));
}
