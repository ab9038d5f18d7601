// Significance testing pages: every change of an input recomputes its page.
// A page that cannot compute says why in a box; its outputs stay empty.
#include "app/MainPages.h"

#include "significance/Significance.h"
#include "ui_Main.h"

#include <span>
#include <string>

namespace {

// Describes the seven test pages as data, each with its sheet, input fields, output fields and
// computation. DeclareSignificanceTests fills the list from the form's widgets, while TestCompute
// wraps a plain test function in the callable a declaration expects. No test runs while the list
// is built; that happens when a wrapped callable is invoked. The outputs are plain pointers to
// widgets, so a declaration must not be used after the form's widgets are gone.
page::Compute TestCompute(significance::TestOutcome (*test)(std::span<const std::string> inputs))
{
    // The function pointer is captured by value, so the callable stays valid after TestCompute has
    // returned.
    return [test](const page::Inputs& in) {
        significance::TestOutcome outcome = test(in.texts);
        page::Outcome out;
        // The outcome is a local that ends here, so its texts and message can be moved out instead
        // of copied.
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

// The page suffix is pasted onto each field name: PQT_LEVELS(F1) passes ui.EditZScoreF1,
// ui.EditTwoTailSigF1 and so on. It relies on a variable called ui where it is used.
#define PQT_LEVELS(page)                                                                                               \
    Levels(ui.EditZScore##page, ui.EditTwoTailSig##page, ui.EditTwoTailConf##page, ui.EditOneTailSig##page,            \
           ui.EditOneTailConf##page)

// The second parameter stays unnamed because these pages take nothing from it.
std::vector<page::Declaration> DeclareSignificanceTests(Ui::TDuzurIzevoForm& ui, const page::Sources&)
{
    std::vector<page::Declaration> pages;
    // Designated initializers must follow the order in which page::Declaration declares its
    // members.
    pages.push_back({.name = "AnyF1InputChange",
                     .sheet = ui.TabSheet3,
                     .inputs = {{ui.EditP1F1}, {ui.EditP2F1}, {ui.EditNF1}},
                     .outputs = PQT_LEVELS(F1),
                     .compute = TestCompute(significance::ComputeTwoCategoriesTest)});
    pages.push_back({.name = "AnyF2InputChange",
                     .sheet = ui.TabSheet4,
                     .inputs = {{ui.EditP1F2}, {ui.EditP2F2}, {ui.EditN1F2}, {ui.EditN2F2}},
                     .outputs = PQT_LEVELS(F2),
                     .compute = TestCompute(significance::ComputeTwoIndependentPercentagesTest)});
    pages.push_back({.name = "AnyF3InputChange",
                     .sheet = ui.TabSheet5,
                     .inputs = {{ui.EditObservedpF3}, {ui.EditTheoreticalPF3}, {ui.EditNF3}},
                     .outputs = PQT_LEVELS(F3),
                     .compute = TestCompute(significance::ComputeProportionVsTheoreticalTest)});
    // The matched percentages show the table's margins before z.
    std::vector<QLineEdit*> matched{ui.Editp1F4, ui.Editp2F4, ui.EditNF4, ui.EditCorrelationF4};
    // The five levels go after the four fields already in the list, which makes nine outputs with
    // z at index 4.
    for (QLineEdit* level : PQT_LEVELS(F4))
        matched.push_back(level);
    pages.push_back({.name = "AnyF4InputChange",
                     .sheet = ui.TabSheet6,
                     .inputs = {{ui.EditSample_11}, {ui.EditSample_10}, {ui.EditSample_01}, {ui.EditSample_00}},
                     .outputs = matched,
                     .compute = TestCompute(significance::ComputeTwoMatchedPercentagesTest)});
    // Mean, deviation and N of the first sample come before the same three of the second; the test
    // sees only positions, so swapping two entries would go unnoticed by the compiler.
    pages.push_back(
        {.name = "AnyF5InputChange",
         .sheet = ui.TabSheet7,
         .inputs
         = {{ui.EditMean1F5}, {ui.EditStdDev1F5}, {ui.EditN1F5}, {ui.EditMean2F5}, {ui.EditStdDev2F5}, {ui.EditN2F5}},
         .outputs = PQT_LEVELS(F5),
         .compute = TestCompute(significance::ComputeTwoIndependentAveragesTest)});
    pages.push_back({.name = "AnyF6InputChange",
                     .sheet = ui.TabSheet8,
                     .inputs = {{ui.EditXF6}, {ui.EditMF6}, {ui.EditSF6}, {ui.EditNF6}},
                     .outputs = PQT_LEVELS(F6),
                     .compute = TestCompute(significance::ComputeAverageVsTheoreticalTest)});
    // Here each sample gives two fields, and r and n follow once for both, unlike the F5 page,
    // where each sample has its own N.
    pages.push_back({.name = "AnyF7InputChange",
                     .sheet = ui.TabSheet9,
                     .inputs = {{ui.Editx1F7}, {ui.Edits1F7}, {ui.Editx2F7}, {ui.Edits2F7}, {ui.EditrF7}, {ui.EditnF7}},
                     .outputs = PQT_LEVELS(F7),
                     .compute = TestCompute(significance::ComputeTwoMatchedAveragesTest)});
    return pages;
}

#undef PQT_LEVELS
