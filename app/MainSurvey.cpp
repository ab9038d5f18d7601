// The weights and scale pages of the statistics tab: both read the data
// list through the tab's line index, so they cost what the statistics do.
// They show no boxes: what cannot be computed stays empty, with a note.
#include "app/Main.h"

#include "stats/DataListIndex.h"
#include "ui_Main.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

void Set(QLineEdit* edit, const std::string& text)
{
    edit->setText(QString::fromStdString(text));
}

// Links neighbours pairwise, so the eight weights fields take seven setTabOrder calls. The list
// must hold at least one widget: the loop stops where the element after `it` is the end, a place
// an empty list has already passed.
void ChainTabOrder(QWidget* window, std::initializer_list<QWidget*> order)
{
    for (auto it = order.begin(); it + 1 != order.end(); ++it)
        window->setTabOrder(*it, *(it + 1));
}

}  // namespace

// Meant to run once, after the ui's widgets exist: a second call would connect the signals again
// and recompute once more per change. The weights page gets no signal here because it has no field
// to type in; ShowSurveyPages refreshes it.
void TDuzurIzevoForm::BindSurveyPages()
{
    for (QLineEdit* edit :
         {ui->EditCountWt,  ui->EditZeroWt,      ui->EditDeffWt,      ui->EditNEffWt,   ui->EditEfficiencyWt,
          ui->EditMinWt,    ui->EditMaxWt,       ui->EditRatioWt,     ui->EditNSc,      ui->EditTopPctSc,
          ui->EditTopLoSc,  ui->EditTopHiSc,     ui->EditBottomPctSc, ui->EditNetSc,    ui->EditNetMoeSc,
          ui->EditMeanSc,   ui->EditMeanMoeSc,   ui->EditSDSc,        ui->EditNPSSc,    ui->EditNPSMoeSc,
          ui->EditChangeSc, ui->EditChangeMoeSc, ui->EditWaveZSc,     ui->EditWaveSigSc})
        ShowAsResult(edit);
    ShowAsNote(ui->LblNoteWt);
    ShowAsNote(ui->LblNoteSc);

    auto* level = new QButtonGroup(this);
    level->setObjectName(QStringLiteral("ButtonGroupLevelSc"));
    level->setExclusive(true);
    for (QRadioButton* radio : {ui->RbSc80, ui->RbSc90, ui->RbSc95, ui->RbSc99}) {
        level->addButton(radio);
        // Switching the level toggles two radios: from 95 to 99, RbSc95 reports false and RbSc99
        // true. Acting on true alone recomputes once, with the new level already checked.
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Run(&TDuzurIzevoForm::AnyScaleInputChange);
        });
    }
    for (QLineEdit* edit : {ui->EditTopSc, ui->EditBottomSc, ui->EditWaveTopSc, ui->EditWaveBottomSc, ui->EditWaveNSc})
        BindTextChanged(edit, &TDuzurIzevoForm::AnyScaleInputChange);
    connect(ui->ChkNPSSc, &QCheckBox::toggled, this, [this] { Run(&TDuzurIzevoForm::ChkNPSScClick); });

    ChainTabOrder(this, {ui->EditCountWt, ui->EditZeroWt, ui->EditDeffWt, ui->EditNEffWt, ui->EditEfficiencyWt,
                         ui->EditMinWt, ui->EditMaxWt, ui->EditRatioWt});
    ChainTabOrder(this,
                  {ui->EditTopSc,        ui->EditBottomSc,    ui->ChkNPSSc,     ui->RbSc80,          ui->RbSc90,
                   ui->RbSc95,           ui->RbSc99,          ui->EditNSc,      ui->EditTopPctSc,    ui->EditTopLoSc,
                   ui->EditTopHiSc,      ui->EditBottomPctSc, ui->EditNetSc,    ui->EditNetMoeSc,    ui->EditMeanSc,
                   ui->EditMeanMoeSc,    ui->EditSDSc,        ui->EditNPSSc,    ui->EditNPSMoeSc,    ui->EditWaveTopSc,
                   ui->EditWaveBottomSc, ui->EditWaveNSc,     ui->EditChangeSc, ui->EditChangeMoeSc, ui->EditWaveZSc,
                   ui->EditWaveSigSc});
}

// Computes and writes no widget, so a caller may hold both results back and hand them to
// ShowSurveyPages later. The braces fill SurveyPages by position, weights first.
TDuzurIzevoForm::SurveyPages TDuzurIzevoForm::ComputeSurveyPages() const
{
    return {stats::ComputeWeights(ListIndex()), ComputeScalePage(ListIndex())};
}

stats::ScaleResult TDuzurIzevoForm::ComputeScalePage(const stats::DataListIndex& index) const
{
    const std::string top = ui->EditTopSc->text().toStdString();
    const std::string bottom = ui->EditBottomSc->text().toStdString();
    const std::string waveTop = ui->EditWaveTopSc->text().toStdString();
    const std::string waveBottom = ui->EditWaveBottomSc->text().toStdString();
    const std::string waveBase = ui->EditWaveNSc->text().toStdString();
    // 95 doubles as the answer when no radio is checked, which is why RbSc95 is not asked.
    int level = 95;
    if (ui->RbSc80->isChecked())
        level = 80;
    else if (ui->RbSc90->isChecked())
        level = 90;
    else if (ui->RbSc99->isChecked())
        level = 99;
    // The members are filled by position, and five of them are plain strings, so swapping two
    // would still compile. The texts go in as typed; nothing is checked here.
    return stats::ComputeScale(index, {top, bottom, ui->ChkNPSSc->isChecked(), level, waveTop, waveBottom, waveBase});
}

void TDuzurIzevoForm::ShowSurveyPages(const SurveyPages& pages)
{
    ShowWeightsPage(pages.weights);
    ShowScalePage(pages.scale);
}

// Each field is overwritten even by an empty text, so a figure from an earlier list does not
// linger.
void TDuzurIzevoForm::ShowWeightsPage(const stats::WeightsResult& result)
{
    const stats::WeightsTexts& t = result.texts;
    Set(ui->EditCountWt, t.count);
    Set(ui->EditZeroWt, t.zero);
    Set(ui->EditDeffWt, t.deff);
    Set(ui->EditNEffWt, t.effectiveBase);
    Set(ui->EditEfficiencyWt, t.efficiency);
    Set(ui->EditMinWt, t.smallest);
    Set(ui->EditMaxWt, t.largest);
    Set(ui->EditRatioWt, t.ratio);
    ui->LblNoteWt->setText(QString::fromStdString(t.note));
}

void TDuzurIzevoForm::ShowScalePage(const stats::ScaleResult& result)
{
    const stats::ScaleTexts& t = result.texts;
    Set(ui->EditNSc, t.n);
    Set(ui->EditTopPctSc, t.topPercent);
    Set(ui->EditTopLoSc, t.topLow);
    Set(ui->EditTopHiSc, t.topHigh);
    Set(ui->EditBottomPctSc, t.bottomPercent);
    Set(ui->EditNetSc, t.net);
    Set(ui->EditNetMoeSc, t.netMargin);
    Set(ui->EditMeanSc, t.mean);
    Set(ui->EditMeanMoeSc, t.meanMargin);
    Set(ui->EditSDSc, t.standardDeviation);
    Set(ui->EditNPSSc, t.nps);
    Set(ui->EditNPSMoeSc, t.npsMargin);
    Set(ui->EditChangeSc, t.change);
    Set(ui->EditChangeMoeSc, t.changeMargin);
    Set(ui->EditWaveZSc, t.waveZ);
    Set(ui->EditWaveSigSc, t.waveSignificance);
    ui->LblNoteSc->setText(QString::fromStdString(t.note));
}

void TDuzurIzevoForm::AnyScaleInputChange()
{
    ShowScalePage(ComputeScalePage(ListIndex()));
}

void TDuzurIzevoForm::ChkNPSScClick()
{
    const bool nps = ui->ChkNPSSc->isChecked();
    // Unchecking leaves the two texts in place and merely unlocks them, so the user goes on from
    // the NPS boxes.
    if (nps) {
        ui->EditTopSc->setText(QString::fromLatin1(stats::kNpsTopBox));
        ui->EditBottomSc->setText(QString::fromLatin1(stats::kNpsBottomBox));
    }
    // Read-only bars typing but not setText or reading, so ComputeScalePage still gets the texts.
    ui->EditTopSc->setReadOnly(nps);
    ui->EditBottomSc->setReadOnly(nps);
    // Needed even though the fields' own text changes are bound to this handler: setText signals
    // nothing when the text stays the same, and the check box itself enters the computation.
    AnyScaleInputChange();
}
