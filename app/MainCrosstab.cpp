// The crosstab page: a table of counts pasted into MemoCT is lettered,
// tested and shown in GridCT (and in the table's own window) at every
// change of the text, the design effect, the minimum base or a radio. The page never changes the pasted text
// and shows no message box: what cannot be read as a table leaves the page
// empty, with a note saying why. A spreadsheet's HTML copy is pasted as the
// plain values its cells carry.
#include "app/MainPages.h"

#include "app/PastedTableEdit.h"
#include "crosstab/Crosstab.h"
#include "ui_Main.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Each pasted column starts a tab stop on, however long its widest cell:
// the stops are as far apart as the widest cell and a gap of 16 pixels
// (64 pixels at least, and for text without tabs).
void SetTabStops(QPlainTextEdit* memo)
{
    // Widths already measured, by cell text. They are kept between calls so that an edit in a
    // large table measures only the cells whose text is new. Being static and unlocked, the cache
    // is for the GUI thread only.
    static QHash<QString, qreal> advances;
    // The font the cached widths belong to; a width is meaningless under another font.
    static QFont measured;
    // A changed font makes every width stale, and the count limit keeps long sessions from growing
    // the cache without end. The limit is tested only on entry, so one very large table may exceed
    // it until the next call.
    if (memo->font() != measured || advances.size() > 100000) {
        measured = memo->font();
        advances.clear();
    }
    const QFontMetricsF metrics(memo->font());
    // The cells are views, so the text needs a named variable that lives through the whole loop; a
    // temporary in the loop header could be gone before the first cell is read.
    const std::string text = memo->toPlainText().toStdString();
    qreal widest = 0;
    for (const std::string_view cell : crosstab::TabSeparatedCells(text)) {
        // A view has no terminating zero, so its length must be passed along.
        const QString key = QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
        auto it = advances.constFind(key);
        if (it == advances.constEnd())
            it = advances.insert(key, metrics.horizontalAdvance(key));
        // The iterator is read before the next insertion, which could rehash the table and
        // invalidate it.
        widest = std::max(widest, *it);
    }
    // A widest cell of 70.3 pixels gives 71 + 16 = 87. One of 40 would give 56 and is raised to
    // 64, as is anything up to 48.
    const qreal distance = std::max(64.0, std::ceil(widest) + 16);
    // Most edits leave the widest cell alone, and the comparison then spares setting the same
    // distance again.
    if (memo->tabStopDistance() != distance)
        memo->setTabStopDistance(distance);
}

// Translates the engine's shade into the page's, where Letters becomes Marked. The switch has no
// default, so a compiler that checks enum switches can point out a shade added later.
page::Shade ShadeOf(crosstab::Shade shade)
{
    switch (shade) {
    case crosstab::Shade::Letters: return page::Shade::Marked;
    case crosstab::Shade::Above: return page::Shade::Above;
    case crosstab::Shade::Below: return page::Shade::Below;
    case crosstab::Shade::None: break;
    }
    // Reached for None and for a value outside the enum, so an unknown shade shows as no shade.
    return page::Shade::None;
}

// The chart window's forms, in the order of its radios.
decltype(page::Outcome::chart) ChartOf(crosstab::Chart chart)
{
    // An empty chart yields an empty result instead of a function that would lay out nothing.
    if (chart.Empty())
        return {};
    // The chart is moved once into a shared constant object, so copies of the returned function
    // share it instead of duplicating its data, and it lives as long as the last copy.
    return [chart = std::make_shared<const crosstab::Chart>(std::move(chart))](const QSizeF& size,
                                                                               const charts::Style& style, int form) {
        // Form 1 is stacked and any other number grouped, which must match the order of the
        // captions given to NewChartWindow.
        return charts::LayOutCrosstab(*chart, form == 1 ? charts::Bars::Stacked : charts::Bars::Grouped, size, style);
    };
}

}  // namespace

// Builds the crosstab page's single declaration: its inputs and choices, the function that
// computes a result from them, and the widgets that show it. Nothing is computed here. The
// declaration and its handler keep pointers to the form's widgets, so the form must outlive them.
std::vector<page::Declaration> DeclareCrosstab(Ui::TDuzurIzevoForm& form, const page::Sources&)
{
    using crosstab::Correction;
    using crosstab::LowerCase;
    using crosstab::View;
    const Ui::TDuzurIzevoForm* ui = &form;
    std::vector<page::Declaration> pages;
    // The parent is looked up through window(), so the sheet must already sit in its top-level
    // window when this runs.
    page::TableWindow tableWindow = page::NewTableWindow(ui->TabSheet22->window(), ui->GridCT);
    tableWindow.window->setObjectName(QStringLiteral("WindowTableCT"));
    tableWindow.window->setWindowTitle(QStringLiteral("Crosstab"));
    tableWindow.window->setAccessibleName(QStringLiteral("Crosstab table window"));
    tableWindow.table->setObjectName(QStringLiteral("GridTableCT"));
    tableWindow.table->setAccessibleName(QStringLiteral("Crosstab, own window"));
    tableWindow.notes->setObjectName(QStringLiteral("LblTableNotesCT"));
    // The button that opens the window belongs to the page, not to the new window, so it is filled
    // in separately.
    tableWindow.openButton = ui->ButtonOpenCT;
    // The order of these captions sets the form numbers: 0 is Grouped and 1 is Stacked, as ChartOf
    // and the object names below assume.
    page::ChartWindow chartWindow = page::NewChartWindow(ui->TabSheet22->window(), QStringLiteral("Bars:"),
                                                         {QStringLiteral("Grouped"), QStringLiteral("Stacked")});
    chartWindow.window->setObjectName(QStringLiteral("WindowChartCT"));
    chartWindow.window->setWindowTitle(QStringLiteral("Crosstab chart"));
    chartWindow.window->setAccessibleName(QStringLiteral("Crosstab chart window"));
    chartWindow.view->setObjectName(QStringLiteral("ViewChartCT"));
    chartWindow.forms[0]->setObjectName(QStringLiteral("RbGroupedCT"));
    chartWindow.forms[1]->setObjectName(QStringLiteral("RbStackedCT"));
    chartWindow.copyButton->setObjectName(QStringLiteral("ButtonCopyChartCT"));
    chartWindow.saveButton->setObjectName(QStringLiteral("ButtonSaveChartCT"));
    chartWindow.openButton = ui->ButtonChartCT;
    PastedTableEdit* memo = ui->MemoCT;
    // Positions matter in these lists, because compute reads by index. Texts are 0 the table, 1
    // the design effect, 2 the minimum base; choices are 0 level, 1 correction, 2 view, 3
    // lower-case level. An entry inserted in the middle shifts every later index in compute.
    pages.push_back({.name = "AnyCrosstabChange",
                     .sheet = ui->TabSheet22,
                     .inputs = {{.field = memo,
                                 .handler =
                                     [memo](const page::Recompute& recompute) {
                                         // The columns are aligned before recomputing. The handler
                                         // must call recompute itself, or an edit of the table
                                         // would leave the old results standing. It captures memo
                                         // by value because it runs after this function has
                                         // returned.
                                         SetTabStops(memo);
                                         recompute();
                                     },
                                 .readHtml = [](std::string_view html) { return crosstab::TableTextFromHtml(html); }},
                                {ui->EditDeffCT},
                                {ui->EditMinBaseCT}},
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
                                  ui->LblViewCT},
                                 {{{ui->RbLower80CT, static_cast<int>(LowerCase::k80)},
                                   {ui->RbLower90CT, static_cast<int>(LowerCase::k90)},
                                   {ui->RbLower95CT, static_cast<int>(LowerCase::k95)},
                                   {ui->RbLowerNoneCT, static_cast<int>(LowerCase::None)}},
                                  static_cast<int>(LowerCase::None),
                                  nullptr,
                                  ui->LblLowerCT}},
                     .outputs = {ui->EditChiSqCT, ui->EditDfCT, ui->EditPCT, ui->EditYatesCT, ui->EditYatesPCT,
                                 ui->EditFisherPCT, ui->EditVCT},
                     .note = ui->LblNoteCT,
                     .compute =
                         [](const page::Inputs& in) {
                             // The casts undo those made where the radios were listed, so choice 1
                             // holding the number of Correction::Holm comes back as Holm.
                             crosstab::Page p = crosstab::ComputePage(
                                 in.texts[0], page::LevelOf(in.choices[0]), static_cast<Correction>(in.choices[1]),
                                 static_cast<View>(in.choices[2]),
                                 {in.texts[1], in.texts[2], static_cast<LowerCase>(in.choices[3])});
                             // Rebuilt cell by cell in the shape of p.shades, since the engine and
                             // the page have separate shade types; no shades give an empty list.
                             std::vector<std::vector<page::Shade>> shades;
                             shades.reserve(p.shades.size());
                             for (const std::vector<crosstab::Shade>& row : p.shades) {
                                 // A row is added even when it has no cells, so later rows keep
                                 // their index.
                                 shades.emplace_back();
                                 shades.back().reserve(row.size());
                                 for (const crosstab::Shade shade : row)
                                     shades.back().push_back(ShadeOf(shade));
                             }
                             // The seven texts pair by position with the seven outputs, from
                             // chiSquare with EditChiSqCT to cramersV with EditVCT, and the three
                             // lines likewise with the legend, warning and chi-square labels. Most
                             // other members are moved out, so p must not be read after this.
                             return page::Outcome{
                                 .texts = {p.chiSquare, p.df, p.p, p.yates, p.yatesP, p.fisherP, p.cramersV},
                                 .note = std::move(p.note),
                                 .table = std::move(p.grid),
                                 .shades = std::move(shades),
                                 .lines = {std::move(p.legend), std::move(p.warning), std::move(p.chiSquareCaption)},
                                 .report = std::move(p.copy),
                                 .chart = ChartOf(std::move(p.chart))};
                         },
                     .table = ui->GridCT,
                     .tableWindow = tableWindow,
                     .chartWindow = chartWindow,
                     .lines = {{ui->LblLegendCT}, {ui->LblWarnCT, true}, {.label = ui->LblChiSqCT, .caption = true}},
                     .copyButton = ui->ButtonCopyCT});
    return pages;
}
