// Sample size calculator pages: the sample size a margin of error needs
// (page 1) and the margin of error a sample size yields (page 2). A level's
// radio only puts its z into the page's z-score field, whose change
// recomputes (AnyConfidenceLevelRadioButtonClick,
// AnyConfidenceLevel2RadioButtonClick).
#include "app/MainPages.h"

#include "samplesize/SampleSize.h"
#include "ui_Main.h"

#include <QLineEdit>
#include <QRadioButton>
#include <array>

namespace {

// The z-score text of the checked level; none checked, none set.
page::Handler SetZScoreFromRadios(const std::array<QRadioButton*, 4>& radios, QLineEdit* zScore)
{
    return [radios, zScore](const page::Recompute&) {
        for (std::size_t i = 0; i < radios.size(); ++i) {
            if (radios[i]->isChecked()) {
                zScore->setText(QString::fromLatin1(samplesize::ZScoreText(numeric::kConfidenceLevels[i])));
                return;
            }
        }
    };
}

page::Outcome Shown(const samplesize::Result& result)
{
    return {{result.text}, {}, {}, result.faults};
}

}  // namespace

std::vector<page::Declaration> DeclareSampleSize(Ui::TDuzurIzevoForm& ui, const page::Sources&)
{
    std::vector<page::Declaration> pages;
    // The initial texts ("1.96", "50") come from the window description and
    // are in place before the pages are bound: nothing is computed at start.
    // A level's radio puts its z into the z-score field, which recomputes.
    pages.push_back(
        {.name = "ComputeSampleSizeNeeded",
         .sheet = ui.TabSheet13,
         .inputs = {{ui.EditConfidenceInterval1},
                    {ui.EditPopulation1},
                    {ui.EditSSPercentage1},
                    {ui.EditSSZScore1, nullptr, true},
                    {ui.EditDeff1}},
         .choices = {page::LevelChoice(ui.Label107, ui.Rb80, ui.Rb90, ui.Rb95, ui.Rb99,
                                       SetZScoreFromRadios({ui.Rb80, ui.Rb90, ui.Rb95, ui.Rb99}, ui.EditSSZScore1))},
         .outputs = {ui.EditSampleSizeNeeded},
         .compute =
             [](const page::Inputs& in) {
                 return Shown(samplesize::ComputeSampleSizeNeeded(in.texts[0], in.texts[1], in.texts[2], in.texts[3],
                                                                  in.texts[4]));
             },
         .tabOrder
         = {ui.Rb80, ui.Rb90, ui.Rb95, ui.Rb99, ui.EditSSZScore1, ui.EditConfidenceInterval1, ui.EditPopulation1,
            ui.EditSSPercentage1, ui.EditDeff1, ui.EditSampleSizeNeeded, ui.EditIncidence1, ui.EditResponseRate1,
            ui.EditOtherYield1, ui.EditContactsNeeded1, ui.EditContacts95_1}});
    // The contacts follow the sample size shown and their own three fields;
    // they show no boxes: an input that does not serve leaves both empty.
    pages.push_back(
        {.name = "ComputeFieldwork",
         .sheet = ui.TabSheet13,
         .inputs = {{ui.EditSampleSizeNeeded}, {ui.EditIncidence1}, {ui.EditResponseRate1}, {ui.EditOtherYield1}},
         .outputs = {ui.EditContactsNeeded1, ui.EditContacts95_1},
         .compute = [](const page::Inputs& in) {
             const samplesize::FieldworkResult result
                 = samplesize::ComputeFieldwork(in.texts[0], in.texts[1], in.texts[2], in.texts[3]);
             return page::Outcome{{result.contactsNeeded, result.contacts95}};
         }});
    pages.push_back(
        {.name = "ComputeResultingConfidenceInterval",
         .sheet = ui.TabSheet14,
         .inputs = {{ui.EditSSZScore2, nullptr, true},
                    {ui.EditSampleSize2},
                    {ui.EditPopulation2},
                    {ui.EditSSPercentage2},
                    {ui.EditDeff2}},
         .choices
         = {page::LevelChoice(ui.Label94, ui.Rb80_2, ui.Rb90_2, ui.Rb95_2, ui.Rb99_2,
                              SetZScoreFromRadios({ui.Rb80_2, ui.Rb90_2, ui.Rb95_2, ui.Rb99_2}, ui.EditSSZScore2))},
         .outputs = {ui.EditResultingConfidenceInterval},
         .compute =
             [](const page::Inputs& in) {
                 return Shown(samplesize::ComputeResultingConfidenceInterval(in.texts[1], in.texts[2], in.texts[3],
                                                                             in.texts[0], in.texts[4]));
             },
         .tabOrder = {ui.Rb80_2, ui.Rb90_2, ui.Rb95_2, ui.Rb99_2, ui.EditSSZScore2, ui.EditSampleSize2,
                      ui.EditPopulation2, ui.EditSSPercentage2, ui.EditDeff2, ui.EditResultingConfidenceInterval}});
    return pages;
}
