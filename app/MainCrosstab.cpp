// The crosstab page: a table of counts pasted into MemoCT is lettered,
// tested and shown in GridCT at every change of the text or a radio. The
// page never changes the pasted text and shows no message box: what cannot
// be read as a table leaves the page empty, with a note saying why.
#include "app/MainPages.h"

#include "crosstab/Crosstab.h"
#include "ui_Main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

std::vector<page::Declaration> DeclareCrosstab(Ui::TDuzurIzevoForm& form, const page::Sources&)
{
    using crosstab::Correction;
    using crosstab::View;
    const Ui::TDuzurIzevoForm* ui = &form;
    std::vector<page::Declaration> pages;
    pages.push_back({.name = "AnyCrosstabChange",
                     .sheet = ui->TabSheet22,
                     .inputs = {{ui->MemoCT}},
                     .choices = {page::LevelChoice(ui->LblLevelCT, ui->RbCT80, ui->RbCT90, ui->RbCT95, ui->RbCT99),
                                 {{{ui->RbNoneCT, static_cast<int>(Correction::None)},
                                   {ui->RbBonferroniCT, static_cast<int>(Correction::Bonferroni)},
                                   {ui->RbHolmCT, static_cast<int>(Correction::Holm)}},
                                  static_cast<int>(Correction::None),
                                  nullptr,
                                  ui->LblAdjustCT},
                                 {{{ui->RbColPctCT, static_cast<int>(View::ColumnPercent)},
                                   {ui->RbCountsCT, static_cast<int>(View::Counts)},
                                   {ui->RbExpectedCT, static_cast<int>(View::Expected)},
                                   {ui->RbResidualsCT, static_cast<int>(View::Residuals)}},
                                  static_cast<int>(View::ColumnPercent),
                                  nullptr,
                                  ui->LblViewCT}},
                     .outputs = {ui->EditChiSqCT, ui->EditDfCT, ui->EditPCT, ui->EditYatesCT, ui->EditYatesPCT,
                                 ui->EditFisherPCT, ui->EditVCT},
                     .note = ui->LblNoteCT,
                     .compute =
                         [](const page::Inputs& in) {
                             crosstab::Page p = crosstab::ComputePage(in.texts[0], page::LevelOf(in.choices[0]),
                                                                      static_cast<Correction>(in.choices[1]),
                                                                      static_cast<View>(in.choices[2]));
                             return page::Outcome{.texts
                                                  = {p.chiSquare, p.df, p.p, p.yates, p.yatesP, p.fisherP, p.cramersV},
                                                  .note = std::move(p.note),
                                                  .table = std::move(p.grid),
                                                  .lines = {std::move(p.legend), std::move(p.warning)},
                                                  .report = std::move(p.copy)};
                         },
                     .table = ui->GridCT,
                     .lines = {{ui->LblLegendCT}, {ui->LblWarnCT, true}},
                     .copyButton = ui->ButtonCopyCT});
    return pages;
}
