// Significance testing pages: every change of an input recomputes its page.
// A page that cannot compute says why in a box; its outputs stay empty.
#include "app/Main.h"

#include "significance/Significance.h"
#include "ui_Main.h"

#include <span>
#include <string>

namespace {

page::Compute TestCompute(significance::TestOutcome (*test)(std::span<const std::string> inputs))
{
    return [test](const page::Inputs& in) {
        significance::TestOutcome outcome = test(in.texts);
        page::Outcome out;
        out.texts = std::move(outcome.texts);
        out.message = std::move(outcome.message);
        return out;
    };
}

// z and the four levels, in the order they are emptied and written.
std::vector<QLineEdit*> Levels(QLineEdit* z, QLineEdit* twoTailSig, QLineEdit* twoTailConf, QLineEdit* oneTailSig,
                               QLineEdit* oneTailConf)
{
    return {z, twoTailSig, twoTailConf, oneTailSig, oneTailConf};
}

}  // namespace

#define PQT_LEVELS(page)                                                                                               \
    Levels(ui->EditZScore##page, ui->EditTwoTailSig##page, ui->EditTwoTailConf##page, ui->EditOneTailSig##page,        \
           ui->EditOneTailConf##page)

void TDuzurIzevoForm::DeclareSignificanceTests()
{
    Pages.push_back({.sheet = ui->TabSheet3,
                     .handler = &TDuzurIzevoForm::AnyF1InputChange,
                     .inputs = {{ui->EditP1F1}, {ui->EditP2F1}, {ui->EditNF1}},
                     .outputs = PQT_LEVELS(F1),
                     .compute = TestCompute(significance::ComputeTwoCategoriesTest)});
    Pages.push_back({.sheet = ui->TabSheet4,
                     .handler = &TDuzurIzevoForm::AnyF2InputChange,
                     .inputs = {{ui->EditP1F2}, {ui->EditP2F2}, {ui->EditN1F2}, {ui->EditN2F2}},
                     .outputs = PQT_LEVELS(F2),
                     .compute = TestCompute(significance::ComputeTwoIndependentPercentagesTest)});
    Pages.push_back({.sheet = ui->TabSheet5,
                     .handler = &TDuzurIzevoForm::AnyF3InputChange,
                     .inputs = {{ui->EditObservedpF3}, {ui->EditTheoreticalPF3}, {ui->EditNF3}},
                     .outputs = PQT_LEVELS(F3),
                     .compute = TestCompute(significance::ComputeProportionVsTheoreticalTest)});
    // The matched percentages show the table's margins before z.
    std::vector<QLineEdit*> matched{ui->Editp1F4, ui->Editp2F4, ui->EditNF4, ui->EditCorrelationF4};
    for (QLineEdit* level : PQT_LEVELS(F4))
        matched.push_back(level);
    Pages.push_back({.sheet = ui->TabSheet6,
                     .handler = &TDuzurIzevoForm::AnyF4InputChange,
                     .inputs = {{ui->EditSample_11}, {ui->EditSample_10}, {ui->EditSample_01}, {ui->EditSample_00}},
                     .outputs = matched,
                     .compute = TestCompute(significance::ComputeTwoMatchedPercentagesTest)});
    Pages.push_back({.sheet = ui->TabSheet7,
                     .handler = &TDuzurIzevoForm::AnyF5InputChange,
                     .inputs = {{ui->EditMean1F5},
                                {ui->EditStdDev1F5},
                                {ui->EditN1F5},
                                {ui->EditMean2F5},
                                {ui->EditStdDev2F5},
                                {ui->EditN2F5}},
                     .outputs = PQT_LEVELS(F5),
                     .compute = TestCompute(significance::ComputeTwoIndependentAveragesTest)});
    Pages.push_back({.sheet = ui->TabSheet8,
                     .handler = &TDuzurIzevoForm::AnyF6InputChange,
                     .inputs = {{ui->EditXF6}, {ui->EditMF6}, {ui->EditSF6}, {ui->EditNF6}},
                     .outputs = PQT_LEVELS(F6),
                     .compute = TestCompute(significance::ComputeAverageVsTheoreticalTest)});
    Pages.push_back(
        {.sheet = ui->TabSheet9,
         .handler = &TDuzurIzevoForm::AnyF7InputChange,
         .inputs = {{ui->Editx1F7}, {ui->Edits1F7}, {ui->Editx2F7}, {ui->Edits2F7}, {ui->EditrF7}, {ui->EditnF7}},
         .outputs = PQT_LEVELS(F7),
         .compute = TestCompute(significance::ComputeTwoMatchedAveragesTest)});
}

#undef PQT_LEVELS

void TDuzurIzevoForm::AnyF1InputChange()
{
    RecomputePage(&TDuzurIzevoForm::AnyF1InputChange);
}
void TDuzurIzevoForm::AnyF2InputChange()
{
    RecomputePage(&TDuzurIzevoForm::AnyF2InputChange);
}
void TDuzurIzevoForm::AnyF3InputChange()
{
    RecomputePage(&TDuzurIzevoForm::AnyF3InputChange);
}
void TDuzurIzevoForm::AnyF4InputChange()
{
    RecomputePage(&TDuzurIzevoForm::AnyF4InputChange);
}
void TDuzurIzevoForm::AnyF5InputChange()
{
    RecomputePage(&TDuzurIzevoForm::AnyF5InputChange);
}
void TDuzurIzevoForm::AnyF6InputChange()
{
    RecomputePage(&TDuzurIzevoForm::AnyF6InputChange);
}
void TDuzurIzevoForm::AnyF7InputChange()
{
    RecomputePage(&TDuzurIzevoForm::AnyF7InputChange);
}
