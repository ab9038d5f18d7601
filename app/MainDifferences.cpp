// Differences and intervals pages, and the lines under the two
// independent-samples tests: every change of an input or a radio of a page
// recomputes it (the margin of difference greys out fields first, the
// interval's percentage and count empty each other). These pages never show
// a message box; what cannot be computed stays empty, with a note where the
// design has one.
#include "app/MainPages.h"

#include "differences/Differences.h"
#include "ui_Main.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

using differences::Choices;

// Fields the chosen samples do not have are greyed out with their
// captions; they keep their text for when the choice comes back.
void EnableMarginFields(const Ui::TDuzurIzevoForm& form)
{
    const bool sameSample = form.RbSameSampleMD->isChecked();
    const bool overlapping = form.RbOverlapMD->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{form.EditN2MD, form.LblN2MD})
        w->setEnabled(!sameSample);
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.EditOverlapMD, form.LblOverlapMD, form.EditCorrMD, form.LblCorrMD})
        w->setEnabled(overlapping);
}

// A differences page's computation; `choose` turns the page's choice
// values into the library's choices.
page::Compute DifferencesCompute(const differences::Page& core, Choices (*choose)(const std::vector<int>& values))
{
    return [&core, choose](const page::Inputs& in) {
        differences::PageResult result = core.compute(in.texts, choose(in.choices));
        page::Outcome out;
        out.texts = std::move(result.texts);
        out.note = std::move(result.note);
        return out;
    };
}

Choices LevelOnly(const std::vector<int>& values)
{
    Choices c;
    c.level = page::LevelOf(values[0]);
    return c;
}

std::vector<page::Input> Inputs(std::initializer_list<QLineEdit*> edits)
{
    std::vector<page::Input> inputs;
    for (QLineEdit* edit : edits)
        inputs.push_back({edit});
    return inputs;
}

// Typing into one of the interval's percentage and count empties the
// other, then recomputes; the emptying itself (`emptying` set) recomputes
// nothing.
page::Handler EmptyOtherThenRecompute(QLineEdit* typed, QLineEdit* other, const std::shared_ptr<bool>& emptying)
{
    return [typed, other, emptying](const page::Recompute& recompute) {
        if (*emptying)
            return;
        if (!typed->text().isEmpty() && !other->text().isEmpty()) {
            *emptying = true;
            other->clear();
            *emptying = false;
        }
        recompute();
    };
}

}  // namespace

std::vector<page::Declaration> DeclareDifferences(Ui::TDuzurIzevoForm& ui, const page::Sources&)
{
    std::vector<page::Declaration> pages;
    using numeric::Tails;
    pages.push_back(
        {.name = "AnyDifferenceNeededChange",
         .sheet = ui.TabSheet16,
         .inputs
         = Inputs({ui.EditDeffDN, ui.EditP1DN, ui.EditN1DN, ui.EditN2DN, ui.EditTargetP2DN, ui.EditRatioDN, ui.EditS1DN,
                   ui.EditN1MeanDN, ui.EditS2DN, ui.EditN2MeanDN, ui.EditTargetDiffDN, ui.EditRatioMeanDN}),
         .choices = {page::LevelChoice(ui.LblLevelDN, ui.RbDN80, ui.RbDN90, ui.RbDN95, ui.RbDN99),
                     {{{ui.RbTwoTailDN, static_cast<int>(Tails::Two)}, {ui.RbOneTailDN, static_cast<int>(Tails::One)}},
                      static_cast<int>(Tails::Two)},
                     {{{ui.RbPower50DN, 50}, {ui.RbPower80DN, 80}, {ui.RbPower90DN, 90}}, 50, nullptr, ui.LblPowerDN}},
         .outputs = {ui.EditAboveDN, ui.EditUpPtsDN, ui.EditBelowDN, ui.EditDownPtsDN, ui.EditNeedN1DN, ui.EditNeedN2DN,
                     ui.EditDiffMeanDN, ui.EditNeedN1MeanDN, ui.EditNeedN2MeanDN},
         .note = ui.LblNoteDN,
         .compute = DifferencesCompute(differences::kDifferenceNeeded, [](const std::vector<int>& values) {
             Choices c = LevelOnly(values);
             c.tails = static_cast<Tails>(values[1]);
             c.powerPercent = values[2];
             return c;
         })});

    // Both halves of Subgroup vs. Total follow the one level.
    const page::Choice subgroupLevel = page::LevelChoice(ui.LblLevelSG, ui.RbSG80, ui.RbSG90, ui.RbSG95, ui.RbSG99);
    pages.push_back(
        {.name = "AnySubgroupPercentageChange",
         .sheet = ui.TabSheet17,
         .inputs = Inputs({ui.EditPSubSG, ui.EditPTotSG, ui.EditNSubSG, ui.EditNTotSG}),
         .choices = {subgroupLevel},
         .outputs = {ui.EditPRestSG, ui.EditNRestSG, ui.EditDiffPctSG, ui.EditMoePctSG, ui.EditZPctSG,
                     ui.EditTwoTailSigPctSG, ui.EditOneTailSigPctSG, ui.EditTwoTailConfPctSG, ui.EditOneTailConfPctSG},
         .note = ui.LblNotePctSG,
         .compute = DifferencesCompute(differences::kSubgroupPercentages, LevelOnly)});
    pages.push_back({.name = "AnySubgroupMeanChange",
                     .sheet = ui.TabSheet17,
                     .inputs = Inputs({ui.EditMeanSubSG, ui.EditMeanTotSG, ui.EditSDSubSG, ui.EditSDTotSG,
                                       ui.EditNSubMeanSG, ui.EditNTotMeanSG}),
                     .choices = {subgroupLevel},
                     .outputs = {ui.EditMeanRestSG, ui.EditSDRestSG, ui.EditNRestMeanSG, ui.EditDiffMeanSG,
                                 ui.EditMoeMeanSG, ui.EditZMeanSG, ui.EditTwoTailSigMeanSG, ui.EditOneTailSigMeanSG,
                                 ui.EditTwoTailConfMeanSG, ui.EditOneTailConfMeanSG},
                     .note = ui.LblNoteMeanSG,
                     .compute = DifferencesCompute(differences::kSubgroupMeans, LevelOnly)});

    pages.push_back(
        {.name = "AnyMarginOfDifferenceChange",
         .sheet = ui.TabSheet18,
         // The fields the chosen samples do not have are greyed out first.
         .handler =
             [&ui](const page::Recompute& recompute) {
                 EnableMarginFields(ui);
                 recompute();
             },
         .inputs = Inputs({ui.EditP1MD, ui.EditN1MD, ui.EditP2MD, ui.EditN2MD, ui.EditOverlapMD, ui.EditCorrMD}),
         .choices = {page::LevelChoice(ui.LblLevelMD, ui.RbMD80, ui.RbMD90, ui.RbMD95, ui.RbMD99),
                     {{{ui.RbIndependentMD, differences::kIndependent},
                       {ui.RbSameSampleMD, differences::kSameSample},
                       {ui.RbOverlapMD, differences::kOverlapping}},
                      differences::kIndependent,
                      nullptr,
                      ui.LblDesignMD}},
         .outputs = {ui.EditDiffMD, ui.EditMoeMD, ui.EditLowMD, ui.EditHighMD, ui.EditZMD, ui.EditTwoTailSigMD,
                     ui.EditOneTailSigMD, ui.EditTwoTailConfMD, ui.EditOneTailConfMD},
         .note = ui.LblNoteMD,
         .compute = DifferencesCompute(differences::kMarginOfDifference, [](const std::vector<int>& values) {
             Choices c = LevelOnly(values);
             c.samples = values[1];
             return c;
         })});

    // Percentage and count first empty each other, then compute.
    const auto emptying = std::make_shared<bool>(false);
    pages.push_back({.name = "AnyIntervalChange",
                     .sheet = ui.TabSheet19,
                     .inputs = {{ui.EditPctIP, EmptyOtherThenRecompute(ui.EditPctIP, ui.EditCountIP, emptying)},
                                {ui.EditCountIP, EmptyOtherThenRecompute(ui.EditCountIP, ui.EditPctIP, emptying)},
                                {ui.EditNIP},
                                {ui.EditDeffIP}},
                     .choices = {page::LevelChoice(ui.LblLevelIP, ui.RbIP80, ui.RbIP90, ui.RbIP95, ui.RbIP99)},
                     .outputs = {ui.EditEstimateIP, ui.EditNEffIP, ui.EditWilsonLoIP, ui.EditWilsonHiIP, ui.EditCPLoIP,
                                 ui.EditCPHiIP, ui.EditWaldLoIP, ui.EditWaldHiIP},
                     .note = ui.LblFlagsIP,
                     .compute = DifferencesCompute(differences::kIntervalOfPercentage, LevelOnly)});

    // The lines under the two independent-samples tests read the tests'
    // inputs and are up to date by the time a test's warning box opens.
    pages.push_back({.name = "ComputeNeedF2",
                     .sheet = ui.TabSheet4,
                     .inputs = Inputs({ui.EditP1F2, ui.EditN1F2, ui.EditN2F2}),
                     .outputs = {ui.EditNeedF2},
                     .compute =
                         [](const page::Inputs& in) {
                             return page::Outcome{
                                 {differences::NeedLineForPercentages(in.texts[0], in.texts[1], in.texts[2])}};
                         },
                     .firstOnSharedFields = true,
                     .outputsAsSentence = true});
    pages.push_back({.name = "ComputeNeedF5",
                     .sheet = ui.TabSheet7,
                     .inputs = Inputs({ui.EditStdDev1F5, ui.EditN1F5, ui.EditStdDev2F5, ui.EditN2F5}),
                     .outputs = {ui.EditNeedF5},
                     .compute =
                         [](const page::Inputs& in) {
                             return page::Outcome{
                                 {differences::NeedLineForMeans(in.texts[0], in.texts[1], in.texts[2], in.texts[3])}};
                         },
                     .firstOnSharedFields = true,
                     .outputsAsSentence = true});
    EnableMarginFields(ui);
    return pages;
}
