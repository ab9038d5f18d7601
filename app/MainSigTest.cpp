// Significance testing pages: every change of an input recomputes its page.
#include "app/Main.h"

#include "app/Platform.h"
#include "significance/Significance.h"
#include "ui_Main.h"

#include <QLineEdit>
#include <span>
#include <string>
#include <vector>

namespace {
using Form = Ui::TDuzurIzevoForm;
using Field = QLineEdit* Form::*;
}  // namespace

// Seven table rows drive the pages: each names the handler to connect, the function that computes,
// and the fields to read and to fill. BindSignificanceTests walks the table to tie each input to
// its row's handler; a later change runs that handler, which passes its row to
// ComputeSignificanceTestPage. Fields are stored as pointers to members of the form, so the table
// itself holds no widgets and is applied to ui only when a page is bound or computed.
struct TDuzurIzevoForm::SignificanceTestPage {
    void (TDuzurIzevoForm::*handler)();
    significance::TestOutcome (*compute)(std::span<const std::string> inputs);
    std::vector<Field> inputs;  // in reading order
    std::vector<Field> outputs;  // in emptying and writing order
};

// z and the four levels, in the order they are emptied and written.
#define PQT_RESULTS(page)                                                                                              \
    &Form::EditZScore##page, &Form::EditTwoTailSig##page, &Form::EditTwoTailConf##page, &Form::EditOneTailSig##page,   \
        &Form::EditOneTailConf##page

// Row order is fixed by the handlers below, which pick their row by number: AnyF1InputChange uses
// row 0 and AnyF7InputChange row 6. A row moved without its handler would make an edit recompute
// another page. Within a row, the inputs stand in the order compute receives them, and the outputs
// in the order its texts are written.
const TDuzurIzevoForm::SignificanceTestPage TDuzurIzevoForm::SignificanceTestPages[7] = {
    {&TDuzurIzevoForm::AnyF1InputChange,
     significance::ComputeTwoCategoriesTest,
     {&Form::EditP1F1, &Form::EditP2F1, &Form::EditNF1},
     {PQT_RESULTS(F1)}},
    {&TDuzurIzevoForm::AnyF2InputChange,
     significance::ComputeTwoIndependentPercentagesTest,
     {&Form::EditP1F2, &Form::EditP2F2, &Form::EditN1F2, &Form::EditN2F2},
     {PQT_RESULTS(F2)}},
    {&TDuzurIzevoForm::AnyF3InputChange,
     significance::ComputeProportionVsTheoreticalTest,
     {&Form::EditObservedpF3, &Form::EditTheoreticalPF3, &Form::EditNF3},
     {PQT_RESULTS(F3)}},
    {&TDuzurIzevoForm::AnyF4InputChange,
     significance::ComputeTwoMatchedPercentagesTest,
     {&Form::EditSample_11, &Form::EditSample_10, &Form::EditSample_01, &Form::EditSample_00},
     {&Form::Editp1F4, &Form::Editp2F4, &Form::EditNF4, &Form::EditCorrelationF4, PQT_RESULTS(F4)}},
    {&TDuzurIzevoForm::AnyF5InputChange,
     significance::ComputeTwoIndependentAveragesTest,
     {&Form::EditMean1F5, &Form::EditStdDev1F5, &Form::EditN1F5, &Form::EditMean2F5, &Form::EditStdDev2F5,
      &Form::EditN2F5},
     {PQT_RESULTS(F5)}},
    {&TDuzurIzevoForm::AnyF6InputChange,
     significance::ComputeAverageVsTheoreticalTest,
     {&Form::EditXF6, &Form::EditMF6, &Form::EditSF6, &Form::EditNF6},
     {PQT_RESULTS(F6)}},
    {&TDuzurIzevoForm::AnyF7InputChange,
     significance::ComputeTwoMatchedAveragesTest,
     {&Form::Editx1F7, &Form::Edits1F7, &Form::Editx2F7, &Form::Edits2F7, &Form::EditrF7, &Form::EditnF7},
     {PQT_RESULTS(F7)}},
};

#undef PQT_RESULTS

void TDuzurIzevoForm::BindSignificanceTests()
{
    for (const SignificanceTestPage& page : SignificanceTestPages) {
        // One handler serves all inputs of a page, so it is not told which field changed and
        // recomputes the whole page.
        for (Field input : page.inputs)
            BindTextChanged(ui.get()->*input, page.handler);
        // Results can be selected and copied but not typed into; the grey
        // button face tells them apart from the inputs.
        for (Field output : page.outputs) {
            (ui.get()->*output)->setReadOnly(true);
            ShowAsResult(ui.get()->*output);
        }
    }
}

void TDuzurIzevoForm::ComputeSignificanceTestPage(const SignificanceTestPage& page)
{
    // Emptying comes first, so that the early return below cannot leave results of earlier inputs
    // beside the new ones.
    for (Field output : page.outputs)
        (ui.get()->*output)->setText(QString());
    std::vector<std::string> inputs;
    inputs.reserve(page.inputs.size());
    for (Field input : page.inputs)
        inputs.push_back((ui.get()->*input)->text().toStdString());
    const significance::TestOutcome outcome = page.compute(inputs);
    // A message does not end the computation: texts that come with it are still written below.
    if (!outcome.message.empty())
        platform::ShowMessage(QString::fromStdString(outcome.message));
    // The counts must agree exactly, since the loop below uses one index for both lists. The
    // matched percentages page needs nine texts (four of its own, then the five levels), the
    // others five; an outcome without texts leaves the fields empty.
    if (outcome.texts.size() != page.outputs.size())
        return;
    for (std::size_t i = 0; i < outcome.texts.size(); ++i)
        (ui.get()->*page.outputs[i])->setText(QString::fromStdString(outcome.texts[i]));
}

// Each page's change handler computes the page of its row in the table.
void TDuzurIzevoForm::AnyF1InputChange()
{
    ComputeSignificanceTestPage(SignificanceTestPages[0]);
}
void TDuzurIzevoForm::AnyF2InputChange()
{
    ComputeSignificanceTestPage(SignificanceTestPages[1]);
}
void TDuzurIzevoForm::AnyF3InputChange()
{
    ComputeSignificanceTestPage(SignificanceTestPages[2]);
}
void TDuzurIzevoForm::AnyF4InputChange()
{
    ComputeSignificanceTestPage(SignificanceTestPages[3]);
}
void TDuzurIzevoForm::AnyF5InputChange()
{
    ComputeSignificanceTestPage(SignificanceTestPages[4]);
}
void TDuzurIzevoForm::AnyF6InputChange()
{
    ComputeSignificanceTestPage(SignificanceTestPages[5]);
}
void TDuzurIzevoForm::AnyF7InputChange()
{
    // Index 6 is the last of the seven rows; a further page needs both a row and a handler with
    // its index.
    ComputeSignificanceTestPage(SignificanceTestPages[6]);
}
