// Differences and intervals pages, and the lines under the two
// independent-samples tests: every change of an input or a radio of a page
// recomputes it. These pages never show a message box; what cannot be
// computed stays empty, with a note where the design has one.
#include "app/Main.h"

#include "differences/Differences.h"
#include "ui_Main.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace {
using Form = Ui::TDuzurIzevoForm;
using Field = QLineEdit* Form::*;

// A radio and the choice it stands for.
struct RadioChoice {
    QRadioButton* Form::*radio;
    int differences::Choices::*choice;
    int value;
};

std::string TextOf(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// Fields the chosen samples do not have are greyed out with their
// captions; they keep their text for when the choice comes back.
void EnableMarginFields(const Form& form)
{
    const bool sameSample = form.RbSameSampleMD->isChecked();
    const bool overlapping = form.RbOverlapMD->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{form.EditN2MD, form.LblN2MD})
        w->setEnabled(!sameSample);
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.EditOverlapMD, form.LblOverlapMD, form.EditCorrMD, form.LblCorrMD})
        w->setEnabled(overlapping);
}

}  // namespace

struct TDuzurIzevoForm::DifferencesPage {
    void (TDuzurIzevoForm::*handler)();
    const differences::Page* core;  // the computation and its counts of inputs and outputs
    std::vector<Field> inputs;  // in the order the computation takes them
    std::vector<RadioChoice> radios;  // every radio of the page's groups
    std::vector<Field> outputs;  // in the order the computation gives them
    QLabel* Form::*note;
};

// The four confidence-level radios of a page.
#define PQT_LEVEL(page)                                                                                                \
    {&Form::Rb##page##80, &differences::Choices::levelPercent, 80},                                                    \
        {&Form::Rb##page##90, &differences::Choices::levelPercent, 90},                                                \
        {&Form::Rb##page##95, &differences::Choices::levelPercent, 95},                                                \
    {                                                                                                                  \
        &Form::Rb##page##99, &differences::Choices::levelPercent, 99                                                   \
    }
// z and the four levels, in the order shown.
#define PQT_RESULTS(page)                                                                                              \
    &Form::EditZ##page, &Form::EditTwoTailSig##page, &Form::EditOneTailSig##page, &Form::EditTwoTailConf##page,        \
        &Form::EditOneTailConf##page

const TDuzurIzevoForm::DifferencesPage TDuzurIzevoForm::DifferencesPages[5] = {
    {&TDuzurIzevoForm::AnyDifferenceNeededChange,
     &differences::kDifferenceNeeded,
     {&Form::EditDeffDN, &Form::EditP1DN, &Form::EditN1DN, &Form::EditN2DN, &Form::EditTargetP2DN, &Form::EditRatioDN,
      &Form::EditS1DN, &Form::EditN1MeanDN, &Form::EditS2DN, &Form::EditN2MeanDN, &Form::EditTargetDiffDN,
      &Form::EditRatioMeanDN},
     {PQT_LEVEL(DN),
      {&Form::RbTwoTailDN, &differences::Choices::tails, 2},
      {&Form::RbOneTailDN, &differences::Choices::tails, 1},
      {&Form::RbPower50DN, &differences::Choices::powerPercent, 50},
      {&Form::RbPower80DN, &differences::Choices::powerPercent, 80},
      {&Form::RbPower90DN, &differences::Choices::powerPercent, 90}},
     {&Form::EditAboveDN, &Form::EditUpPtsDN, &Form::EditBelowDN, &Form::EditDownPtsDN, &Form::EditNeedN1DN,
      &Form::EditNeedN2DN, &Form::EditDiffMeanDN, &Form::EditNeedN1MeanDN, &Form::EditNeedN2MeanDN},
     &Form::LblNoteDN},
    {&TDuzurIzevoForm::AnySubgroupPercentageChange,
     &differences::kSubgroupPercentages,
     {&Form::EditPSubSG, &Form::EditPTotSG, &Form::EditNSubSG, &Form::EditNTotSG},
     {PQT_LEVEL(SG)},
     {&Form::EditPRestSG, &Form::EditNRestSG, &Form::EditDiffPctSG, &Form::EditMoePctSG, PQT_RESULTS(PctSG)},
     &Form::LblNotePctSG},
    {&TDuzurIzevoForm::AnySubgroupMeanChange,
     &differences::kSubgroupMeans,
     {&Form::EditMeanSubSG, &Form::EditMeanTotSG, &Form::EditSDSubSG, &Form::EditSDTotSG, &Form::EditNSubMeanSG,
      &Form::EditNTotMeanSG},
     {PQT_LEVEL(SG)},
     {&Form::EditMeanRestSG, &Form::EditSDRestSG, &Form::EditNRestMeanSG, &Form::EditDiffMeanSG, &Form::EditMoeMeanSG,
      PQT_RESULTS(MeanSG)},
     &Form::LblNoteMeanSG},
    {&TDuzurIzevoForm::AnyMarginOfDifferenceChange,
     &differences::kMarginOfDifference,
     {&Form::EditP1MD, &Form::EditN1MD, &Form::EditP2MD, &Form::EditN2MD, &Form::EditOverlapMD, &Form::EditCorrMD},
     {PQT_LEVEL(MD),
      {&Form::RbIndependentMD, &differences::Choices::samples, differences::kIndependent},
      {&Form::RbSameSampleMD, &differences::Choices::samples, differences::kSameSample},
      {&Form::RbOverlapMD, &differences::Choices::samples, differences::kOverlapping}},
     {&Form::EditDiffMD, &Form::EditMoeMD, &Form::EditLowMD, &Form::EditHighMD, PQT_RESULTS(MD)},
     &Form::LblNoteMD},
    {&TDuzurIzevoForm::AnyIntervalChange,
     &differences::kIntervalOfPercentage,
     {&Form::EditPctIP, &Form::EditCountIP, &Form::EditNIP, &Form::EditDeffIP},
     {PQT_LEVEL(IP)},
     {&Form::EditEstimateIP, &Form::EditNEffIP, &Form::EditWilsonLoIP, &Form::EditWilsonHiIP, &Form::EditCPLoIP,
      &Form::EditCPHiIP, &Form::EditWaldLoIP, &Form::EditWaldHiIP},
     &Form::LblFlagsIP},
};

#undef PQT_LEVEL
#undef PQT_RESULTS

void TDuzurIzevoForm::BindDifferences()
{
    for (const DifferencesPage& page : DifferencesPages) {
        for (Field input : page.inputs) {
            // Percentage and count first empty each other, then compute.
            if (input == &Form::EditPctIP || input == &Form::EditCountIP)
                continue;
            BindTextChanged(ui.get()->*input, page.handler);
        }
        // toggled also follows arrow-key moves within a group; only the
        // radio that becomes checked recomputes.
        for (const RadioChoice& radio : page.radios)
            connect(ui.get()->*radio.radio, &QRadioButton::toggled, this, [this, handler = page.handler](bool on) {
                if (on)
                    Run(handler);
            });
        for (Field output : page.outputs)
            ShowAsResult(ui.get()->*output);
        ShowAsNote(ui.get()->*page.note);
    }
    EnableMarginFields(*ui);
    BindTextChanged(ui->EditPctIP, &TDuzurIzevoForm::EditPctIPChange);
    BindTextChanged(ui->EditCountIP, &TDuzurIzevoForm::EditCountIPChange);

    // The lines under the two independent-samples tests: on the window's
    // own colour, without a frame, as a sentence rather than a field.
    for (QLineEdit* line : {ui->EditNeedF2, ui->EditNeedF5})
        ShowAsSentence(line);
    for (QLineEdit* edit : {ui->EditP1F2, ui->EditN1F2, ui->EditN2F2})
        BindTextChanged(edit, &TDuzurIzevoForm::ComputeNeedF2);
    for (QLineEdit* edit : {ui->EditStdDev1F5, ui->EditN1F5, ui->EditStdDev2F5, ui->EditN2F5})
        BindTextChanged(edit, &TDuzurIzevoForm::ComputeNeedF5);
}

void TDuzurIzevoForm::ComputeDifferencesPage(const DifferencesPage& page)
{
    for (Field output : page.outputs)
        (ui.get()->*output)->clear();
    (ui.get()->*page.note)->clear();
    std::vector<std::string> inputs;
    inputs.reserve(page.inputs.size());
    for (Field input : page.inputs)
        inputs.push_back(TextOf(ui.get()->*input));
    differences::Choices choices;
    for (const RadioChoice& radio : page.radios)
        if ((ui.get()->*radio.radio)->isChecked())
            choices.*radio.choice = radio.value;
    Q_ASSERT(inputs.size() == page.core->inputs && page.outputs.size() == page.core->outputs);
    const differences::PageResult result = page.core->compute(inputs, choices);
    for (std::size_t i = 0; i < page.outputs.size() && i < result.texts.size(); ++i)
        (ui.get()->*page.outputs[i])->setText(QString::fromStdString(result.texts[i]));
    (ui.get()->*page.note)->setText(QString::fromStdString(result.note));
}

void TDuzurIzevoForm::AnyDifferenceNeededChange()
{
    ComputeDifferencesPage(DifferencesPages[0]);
}
void TDuzurIzevoForm::AnySubgroupPercentageChange()
{
    ComputeDifferencesPage(DifferencesPages[1]);
}
void TDuzurIzevoForm::AnySubgroupMeanChange()
{
    ComputeDifferencesPage(DifferencesPages[2]);
}

void TDuzurIzevoForm::AnyMarginOfDifferenceChange()
{
    EnableMarginFields(*ui);
    ComputeDifferencesPage(DifferencesPages[3]);
}

void TDuzurIzevoForm::AnyIntervalChange()
{
    if (IntervalInputEmptying)
        return;
    ComputeDifferencesPage(DifferencesPages[4]);
}

void TDuzurIzevoForm::EmptyOtherIntervalInput(QLineEdit* other)
{
    if (IntervalInputEmptying || other->text().isEmpty())
        return;
    IntervalInputEmptying = true;
    other->clear();
    IntervalInputEmptying = false;
}

void TDuzurIzevoForm::EditPctIPChange()
{
    if (IntervalInputEmptying)
        return;
    if (!ui->EditPctIP->text().isEmpty())
        EmptyOtherIntervalInput(ui->EditCountIP);
    AnyIntervalChange();
}

void TDuzurIzevoForm::EditCountIPChange()
{
    if (IntervalInputEmptying)
        return;
    if (!ui->EditCountIP->text().isEmpty())
        EmptyOtherIntervalInput(ui->EditPctIP);
    AnyIntervalChange();
}

void TDuzurIzevoForm::ComputeNeedF2()
{
    ui->EditNeedF2->setText(QString::fromStdString(
        differences::NeedLineForPercentages(TextOf(ui->EditP1F2), TextOf(ui->EditN1F2), TextOf(ui->EditN2F2))));
}

void TDuzurIzevoForm::ComputeNeedF5()
{
    ui->EditNeedF5->setText(QString::fromStdString(differences::NeedLineForMeans(
        TextOf(ui->EditStdDev1F5), TextOf(ui->EditN1F5), TextOf(ui->EditStdDev2F5), TextOf(ui->EditN2F5))));
}
