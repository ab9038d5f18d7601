// The weights and scale pages of the statistics tab: both read the data
// list through the tab's line index, so they cost what the statistics do.
// They show no boxes: what cannot be computed stays empty, with a note.
// The data list's own handling (MainStatistics.cpp) recomputes both.
#include "app/Main.h"
#include "app/MainPages.h"

#include "stats/DataListIndex.h"
#include "stats/Scale.h"
#include "stats/Weights.h"
#include "ui_Main.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

page::Outcome WeightsOutcome(const stats::WeightsResult& result)
{
    const stats::WeightsTexts& t = result.texts;
    return {{t.count, t.zero, t.deff, t.effectiveBase, t.efficiency, t.smallest, t.largest, t.ratio}, t.note};
}

page::Outcome ScaleOutcome(const stats::ScaleResult& result)
{
    const stats::ScaleTexts& t = result.texts;
    return {{t.n, t.topPercent, t.topLow, t.topHigh, t.bottomPercent, t.net, t.netMargin, t.mean, t.meanMargin,
             t.standardDeviation, t.nps, t.npsMargin, t.change, t.changeMargin, t.waveZ, t.waveSignificance},
            t.note};
}

// The NPS check box first fills and locks the two box fields
// (ChkNPSScClick), then recomputes.
page::Handler FillNpsBoxes(Ui::TDuzurIzevoForm& ui)
{
    return [&ui](const page::Recompute& recompute) {
        const bool nps = ui.ChkNPSSc->isChecked();
        if (nps) {
            ui.EditTopSc->setText(QString::fromLatin1(stats::kNpsTopBox));
            ui.EditBottomSc->setText(QString::fromLatin1(stats::kNpsBottomBox));
        }
        ui.EditTopSc->setReadOnly(nps);
        ui.EditBottomSc->setReadOnly(nps);
        recompute();
    };
}

}  // namespace

std::vector<page::Declaration> DeclareWeightsAndScale(Ui::TDuzurIzevoForm& ui, const page::Sources& sources)
{
    std::vector<page::Declaration> pages;
    // The weights page has no inputs of its own: the data list's changes
    // recompute it (Memo1Change).
    pages.push_back({.name = "ComputeWeights",
                     .sheet = ui.TabSheet20,
                     .outputs = {ui.EditCountWt, ui.EditZeroWt, ui.EditDeffWt, ui.EditNEffWt, ui.EditEfficiencyWt,
                                 ui.EditMinWt, ui.EditMaxWt, ui.EditRatioWt},
                     .note = ui.LblNoteWt,
                     .compute = [listIndex = sources.listIndex](
                                    const page::Inputs&) { return WeightsOutcome(stats::ComputeWeights(listIndex())); },
                     .tabOrder = {ui.EditCountWt, ui.EditZeroWt, ui.EditDeffWt, ui.EditNEffWt, ui.EditEfficiencyWt,
                                  ui.EditMinWt, ui.EditMaxWt, ui.EditRatioWt}});
    pages.push_back(
        {.name = "AnyScaleInputChange",
         .sheet = ui.TabSheet21,
         .inputs = {{ui.EditTopSc}, {ui.EditBottomSc}, {ui.EditWaveTopSc}, {ui.EditWaveBottomSc}, {ui.EditWaveNSc}},
         .choices = {page::LevelChoice(ui.LblLevelSc, ui.RbSc80, ui.RbSc90, ui.RbSc95, ui.RbSc99),
                     {{{ui.ChkNPSSc, 1}}, 0, FillNpsBoxes(ui)}},
         .outputs = {ui.EditNSc, ui.EditTopPctSc, ui.EditTopLoSc, ui.EditTopHiSc, ui.EditBottomPctSc, ui.EditNetSc,
                     ui.EditNetMoeSc, ui.EditMeanSc, ui.EditMeanMoeSc, ui.EditSDSc, ui.EditNPSSc, ui.EditNPSMoeSc,
                     ui.EditChangeSc, ui.EditChangeMoeSc, ui.EditWaveZSc, ui.EditWaveSigSc},
         .note = ui.LblNoteSc,
         .compute =
             [listIndex = sources.listIndex](const page::Inputs& in) {
                 const std::vector<std::string>& t = in.texts;
                 return ScaleOutcome(stats::ComputeScale(
                     listIndex(), {t[0], t[1], in.choices[1] != 0, page::LevelOf(in.choices[0]), t[2], t[3], t[4]}));
             },
         .tabOrder = {ui.EditTopSc,        ui.EditBottomSc,    ui.ChkNPSSc,     ui.RbSc80,          ui.RbSc90,
                      ui.RbSc95,           ui.RbSc99,          ui.EditNSc,      ui.EditTopPctSc,    ui.EditTopLoSc,
                      ui.EditTopHiSc,      ui.EditBottomPctSc, ui.EditNetSc,    ui.EditNetMoeSc,    ui.EditMeanSc,
                      ui.EditMeanMoeSc,    ui.EditSDSc,        ui.EditNPSSc,    ui.EditNPSMoeSc,    ui.EditWaveTopSc,
                      ui.EditWaveBottomSc, ui.EditWaveNSc,     ui.EditChangeSc, ui.EditChangeMoeSc, ui.EditWaveZSc,
                      ui.EditWaveSigSc}});

    auto* level = new QButtonGroup(ui.TabSheet21);
    level->setObjectName(QStringLiteral("ButtonGroupLevelSc"));
    level->setExclusive(true);
    for (QRadioButton* radio : {ui.RbSc80, ui.RbSc90, ui.RbSc95, ui.RbSc99})
        level->addButton(radio);
    return pages;
}

// The data list's change computes both pages before its message box and
// shows them after it.
TDuzurIzevoForm::SurveyPages TDuzurIzevoForm::ComputeSurveyPages() const
{
    return {ComputePage(PageNamed("ComputeWeights")), ComputePage(PageNamed("AnyScaleInputChange"))};
}

void TDuzurIzevoForm::ShowSurveyPages(const SurveyPages& pages)
{
    page::Write(PageNamed("ComputeWeights"), pages.weights);
    page::Write(PageNamed("AnyScaleInputChange"), pages.scale);
}
