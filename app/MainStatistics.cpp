// Statistics and frequency tab: the data list, the statistics page with its
// report, the frequency grid with its report, and sorting the list. The
// list's rules live in stats/ (ListSync.h: which lines an edit changed and
// what the validation makes of them; DataListIndex.h: the computations kept
// up to date line by line); here the list's widget (DataListEdit.h) is read
// and rewritten.
#include "app/Main.h"

#include "app/DataListWidgets.h"
#include "app/FrequencyGrid.h"
#include "app/Platform.h"
#include "datalist/DataListDrop.h"
#include "datalist/DataListEdit.h"
#include "datalist/SyncPieces.h"
#include "numeric/Numeric.h"
#include "stats/DataList.h"
#include "stats/DataListIndex.h"
#include "stats/FrequencyChart.h"
#include "stats/HtmlTable.h"
#include "stats/ListSync.h"
#include "stats/Statistics.h"
#include "ui_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>
#include <optional>

// What the window keeps between changes of the data list so that a change
// costs in proportion to the lines it touched: the index of the validated
// lines, and which lines of the list changed since it was last synced.
struct DataListState {
    stats::DataListIndex index;
    // The text ends with a line break (its last line is empty, not a line).
    bool finalLineBreak = false;
    // Lines at either end untouched since the last sync.
    bool dirty = false;
    std::size_t head = 0;
    std::size_t tail = 0;
    // The blank line kept while the caret holds it (a line of the list).
    std::optional<std::size_t> heldBlank;
    // The program is rewriting the list and keeps the index itself.
    bool ownRewrite = false;
    // Row changes of the frequency table not yet shown.
    stats::DataListIndex::RowChanges rows;
    bool rowsPending = false;
    // The frequency report is made when it is copied.
    bool reportStale = false;
    // The precision of the statistics on show when they describe the index
    // as it stands (-1 otherwise), so a second request computes nothing.
    int statisticsShown = -1;
    // This change's sync of the index, taken back for a moment when the
    // statistics of the change fail: the frequency table then still shows
    // the list before the change. Empty when the change synced nothing.
    std::optional<stats::DataListIndex::Transaction> change;
    // With PQT_STATS_TIMING set, the time spent in the list's handlers is
    // added up in the application's property "pqtStatisticsHandlerNs", and
    // the weights and scale pages' part of it in "pqtSurveyPagesNs" (for
    // the benchmark).
    bool timing = qEnvironmentVariableIsSet("PQT_STATS_TIMING");
    int handlerDepth = 0;
};

namespace {

constexpr std::size_t kBusyLines = 200000;

std::string MarkerOf(const QString& marker)
{
    return marker.toStdString();
}

// Lines of the list's box read one after another from `first` on, each
// from where the one before ended (a line's start costs a walk otherwise).
class BoxLineReader {
public:
    explicit BoxLineReader(const TextBuffer& buffer, std::size_t first = 0) : m_buffer(buffer), m_first(first) {}
    std::string_view operator()(std::size_t k)
    {
        const std::size_t line = m_first + k;
        if (line != m_next)
            m_offset = m_buffer.LineStart(line);
        const std::size_t length = m_buffer.LineLength(line);
        const std::string_view text = m_buffer.Text().substr(m_offset, length);
        m_offset += length + 1;
        m_next = line + 1;
        return text;
    }

private:
    const TextBuffer& m_buffer;
    std::size_t m_first;
    std::size_t m_next = static_cast<std::size_t>(-1);
    std::size_t m_offset = 0;
};

// A line of the list is to be synced again.
void MarkLineChanged(DataListState& d, std::size_t line, std::size_t lines)
{
    const std::size_t tail = lines - line - 1;
    d.head = d.dirty ? std::min(d.head, line) : line;
    d.tail = d.dirty ? std::min(d.tail, tail) : tail;
    d.dirty = true;
}

stats::CaretLine CaretOf(const DataListEdit& memo)
{
    const TextBuffer& buffer = memo.Buffer();
    const std::size_t caret = memo.Model().Caret();
    const std::size_t line = buffer.LineOf(caret);
    return {line, caret == buffer.LineStart(line)};
}

// The sixteen output fields in the order of the statistics report, with
// the label that captions each.
struct StatisticsField {
    QLabel* label;
    QLineEdit* edit;
    std::string stats::StatisticsTexts::*text;
};

std::vector<StatisticsField> StatisticsFields(const Ui::TDuzurIzevoForm& ui)
{
    using T = stats::StatisticsTexts;
    return {{ui.LblSum, ui.editSum, &T::sum},
            {ui.LblNoOfItems, ui.editNumberOfItems, &T::numberOfItems},
            {ui.LblNoOfDistinctValues, ui.editNumberOfValues, &T::numberOfValues},
            {ui.LblMean, ui.editMean, &T::mean},
            {ui.LblStdDev, ui.editStandardDeviation, &T::standardDeviation},
            {ui.LblStdErr, ui.editStandardError, &T::standardError},
            {ui.Lbl1stQuartile, ui.edit1stQuartile, &T::firstQuartile},
            {ui.LblMedian, ui.editMedian, &T::median},
            {ui.Lbl3rdQuartile, ui.edit3rdQuartile, &T::thirdQuartile},
            {ui.LblMinimum, ui.editMinimum, &T::minimum},
            {ui.LblMaximum, ui.editMaximum, &T::maximum},
            {ui.LblMode, ui.editMode, &T::mode},
            {ui.LblSkewness, ui.editSkewness, &T::skewness},
            {ui.LblSkewnessStdErr, ui.editSkewnessStdErr, &T::skewnessStdErr},
            {ui.LblKurtosis, ui.editKurtosis, &T::kurtosis},
            {ui.LblKurtosisStdErr, ui.editKurtosisStdErr, &T::kurtosisStdErr}};
}

void ShowCount(const Ui::TDuzurIzevoForm& ui, std::size_t n)
{
    ui.editNumberOfItems->setText(QString::fromStdString(numeric::Format("%ld", static_cast<long>(n))));
}

}  // namespace

// The statistics of the valid data lines, computed and not yet shown.
struct ComputedStatistics {
    std::size_t n = 0;
    stats::StatisticsTexts texts;
    numeric::ComputationFaults faults;
};

namespace {

// Writes computed statistics: the count, the sort button, the texts (what
// was computed before a fault stays on show) and, when all went well, the
// report button. Math-error boxes come before the texts.
void ShowStatistics(const Ui::TDuzurIzevoForm& ui, const ComputedStatistics& computed)
{
    platform::ShowMathErrors(computed.faults);
    ShowCount(ui, computed.n);
    ui.btnSort->setEnabled(computed.n > 1);
    if (computed.n == 0)
        return;
    for (const StatisticsField& f : StatisticsFields(ui))
        f.edit->setText(QString::fromStdString(computed.texts.*f.text));
    ui.btnCopyResultsToClipboard->setEnabled(!computed.faults.Failed());
}

}  // namespace

void TDuzurIzevoForm::BindStatistics()
{
    // Result fields read as output: the button-face grey, not an input's white.
    for (const StatisticsField& f : StatisticsFields(*ui))
        ShowAsResult(f.edit);

    FrequencyGrid = new FrequencyGridModel(this);
    QTableView* grid = ui->StringGrid1;
    grid->setModel(FrequencyGrid);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(24);
    const int widths[] = {101, 96, 86, 212};
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, widths[c]);

    DataList = std::make_shared<DataListState>();
    DataList->index = stats::DataListIndex(MarkerOf(InvalidMarker));
    connect(ui->Memo1, &DataListEdit::linesChanged, this, [this](qsizetype first, qsizetype removed, qsizetype added) {
        Run([&] { DataListContentsChange(first, removed, added); });
    });
    connect(ui->Memo1, &DataListEdit::textChanged, this, [this] { Run(&TDuzurIzevoForm::Memo1Change); });
    connect(ui->Memo1, &DataListEdit::cursorPositionChanged, this,
            [this] { Run(&TDuzurIzevoForm::DataListCaretMoved); });
    ui->Memo1->installEventFilter(new KeyDownFilter(
        this, [this](int& key, Qt::KeyboardModifiers modifiers) { Run([&] { Memo1KeyDown(key, modifiers); }); }));
    AcceptFileDrops(ui->Memo1);
    connect(ui->PrecisionComboBox, &QComboBox::currentIndexChanged, this,
            [this] { Run(&TDuzurIzevoForm::PrecisionComboBoxChange); });
    connect(ui->btnCopyResultsToClipboard, &QPushButton::clicked, this,
            [this] { Run(&TDuzurIzevoForm::btnCopyResultsToClipboardClick); });
    connect(ui->BtnCopyFreqToClip, &QPushButton::clicked, this,
            [this] { Run(&TDuzurIzevoForm::BtnCopyFreqToClipClick); });
    connect(ui->btnSort, &QPushButton::clicked, this, [this] { Run(&TDuzurIzevoForm::btnSortClick); });

    ui->PrecisionComboBox->setCurrentIndex(Precision);
    BindListChart();
}

// The Chart tab's chart, and the same in a window of its own. The model is
// made when a view draws it, from the index and the statistics on show, so
// a change costs nothing while no chart is shown.
struct ListChartState {
    std::optional<stats::FrequencyChart> model;
    page::ChartWindow window;
};

void TDuzurIzevoForm::BindListChart()
{
    ListChart = std::make_shared<ListChartState>();
    ListChartState& chart = *ListChart;
    chart.window = page::NewChartWindow(this, {}, {});
    chart.window.window->setObjectName(QStringLiteral("WindowChart"));
    chart.window.window->setWindowTitle(QStringLiteral("Frequency chart"));
    chart.window.window->setAccessibleName(QStringLiteral("Frequency chart window"));
    chart.window.view->setObjectName(QStringLiteral("ViewWindowChart"));
    chart.window.copyButton->setObjectName(QStringLiteral("ButtonCopyWindowChart"));
    chart.window.saveButton->setObjectName(QStringLiteral("ButtonSaveWindowChart"));
    chart.window.openButton = ui->ButtonOpenChart;
    page::BindChartWindow(chart.window, [this] { ListChart->window.view->Refresh(); });

    const charts::ChartView::Source source = [this](const QSizeF& size, const charts::Style& style) {
        ListChartState& state = *ListChart;
        if (!state.model) {
            // The marks are labelled as the statistics show them; without
            // them (no value, or a fault) there is nothing to draw.
            stats::StatisticsTexts texts;
            for (const StatisticsField& f : StatisticsFields(*ui))
                texts.*f.text = f.edit->text().toStdString();
            state.model
                = texts.mean.empty() ? stats::FrequencyChart{} : stats::BuildFrequencyChart(DataList->index, texts);
        }
        return charts::LayOutFrequency(
            *state.model, ui->RbCountChart->isChecked() ? charts::Height::Count : charts::Height::Percent, size, style);
    };
    ui->ViewChart->SetSource(source);
    chart.window.view->SetSource(source);
    for (QRadioButton* radio : {ui->RbPercentChart, ui->RbCountChart})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ListChartChanged();
        });
    connect(ui->ButtonCopyChart, &QPushButton::clicked, ui->ViewChart, &charts::ChartView::CopyChart);
    connect(ui->ButtonSaveChart, &QPushButton::clicked, ui->ViewChart, &charts::ChartView::SaveChart);
}

void TDuzurIzevoForm::ListChartChanged()
{
    ListChart->model.reset();
    ui->ViewChart->Refresh();
    ListChart->window.view->Refresh();
}

void TDuzurIzevoForm::ClearStatistics()
{
    DataList->statisticsShown = -1;
    for (const StatisticsField& f : StatisticsFields(*ui))
        f.edit->clear();
    ui->btnCopyResultsToClipboard->setEnabled(false);
    ListChart->model.reset();
}

void TDuzurIzevoForm::ResetFrequencyGrid()
{
    FrequencyGrid->Reset();
}

void TDuzurIzevoForm::Memo1Change()
{
    if (DataListUpdating)
        return;
    DataListState& state = *DataList;
    HandlerTimer timer(state.timing, state.handlerDepth);
    state.change.reset();
    ClearStatistics();
    const bool marked = ValidateDataList();
    // Everything is computed before the message box runs its event loop,
    // and shown after it.
    const ComputedStatistics computed = StatisticsOfDataList();
    QElapsedTimer pagesTimer;
    if (state.timing)
        pagesTimer.start();
    const SurveyPages pages = ComputeSurveyPages();
    if (state.timing)  // the weights and scale pages' share, for the benchmark
        HandlerTimer::AddElapsed("pqtSurveyPagesNs", pagesTimer);
    if (marked)
        platform::ShowMessage(QStringLiteral("One or more invalid values were detected among the data. "
                                             "These values have been marked and are being ignored during "
                                             "computation."));
    ShowStatistics(*ui, computed);
    ListChartChanged();
    ShowSurveyPages(pages);
    // The failure stands for this list: asking again shows no second box.
    state.statisticsShown = Precision;
    if (computed.faults.Failed()) {
        ShowFrequencyBeforeChange();
        platform::EndOnFault(computed.faults);
    }
    BuildFrequencyTable();
}

void TDuzurIzevoForm::DataListContentsChange(qsizetype first, qsizetype removed, qsizetype added)
{
    DataListState& d = *DataList;
    if (DataListUpdating || d.ownRewrite)
        return;
    auto head = static_cast<std::size_t>(first);
    auto tail = ui->Memo1->LineCount() - static_cast<std::size_t>(first + added);
    if (d.heldBlank) {
        // The held line is looked at again with the change: it stays only
        // while the caret holds it.
        std::size_t held = *d.heldBlank;
        if (held >= static_cast<std::size_t>(first + removed))
            held = held + static_cast<std::size_t>(added) - static_cast<std::size_t>(removed);
        held = std::min(held, ui->Memo1->LineCount() - 1);
        head = std::min(head, held);
        tail = std::min(tail, ui->Memo1->LineCount() - held - 1);
        d.heldBlank.reset();
    }
    if (!d.dirty) {
        d.dirty = true;
        d.head = head;
        d.tail = tail;
    } else {
        d.head = std::min(d.head, head);
        d.tail = std::min(d.tail, tail);
    }
}

void TDuzurIzevoForm::DataListCaretMoved()
{
    DataListState& d = *DataList;
    if (!d.heldBlank || DataListUpdating || d.ownRewrite || stats::HoldsBlankLine(CaretOf(*ui->Memo1), *d.heldBlank))
        return;
    // Validated again without the caret on it, the blank line goes, as
    // any blank line does.
    const std::size_t held = *d.heldBlank;
    d.heldBlank.reset();
    MarkLineChanged(d, held, ui->Memo1->LineCount());
    Memo1Change();
}

// Validates the lines changed since the last sync, exactly as a validation
// of the whole list would (but for a blank line the caret holds), rewrites
// what the validation changed and brings the index up to date.
bool TDuzurIzevoForm::ValidateDataList()
{
    DataListState& d = *DataList;
    if (!d.dirty)
        return false;
    d.dirty = false;
    const DataListEdit* memo = ui->Memo1;
    const TextBuffer& buffer = memo->Buffer();
    const std::size_t lines = memo->LineCount();
    const stats::SyncRange range = stats::ChangedRange(lines, buffer.LineLength(lines - 1) == 0, d.index.LineCount(),
                                                       d.head, d.tail, d.finalLineBreak);
    BusyCursor busy(range.last - range.first > kBusyLines);
    const stats::ListSyncPlan plan
        = stats::PlanListSync(range, BoxLineReader(buffer), MarkerOf(InvalidMarker), CaretOf(*memo));
    RewriteChangedRuns(plan);
    SyncIndex(plan);
    d.heldBlank = plan.heldBlank;
    if (d.heldBlank && !stats::HoldsBlankLine(CaretOf(*memo), *d.heldBlank)) {
        // The rewrite moved the caret off the blank line it held: it goes.
        MarkLineChanged(d, *d.heldBlank, memo->LineCount());
        d.heldBlank.reset();
        ValidateDataList();
    }
    return plan.marked;
}

// The runs the validation changed, all at once; they join the user's edit,
// so one undo step takes both back, to the list as it was before the edit.
void TDuzurIzevoForm::RewriteChangedRuns(const stats::ListSyncPlan& plan)
{
    if (plan.runs.empty())
        return;
    FlagScope updating(DataListUpdating);
    DataListEdit* memo = ui->Memo1;
    const std::vector<DataListEdit::Piece> pieces = SyncPieces(memo->Buffer(), plan);
    memo->ReplaceRuns(pieces);
}

// The index learns the sync's lines, read from the list as the rewrite left
// it, as a change that can be taken back.
void TDuzurIzevoForm::SyncIndex(const stats::ListSyncPlan& plan)
{
    DataListState& d = *DataList;
    const TextBuffer& buffer = ui->Memo1->Buffer();
    // One change of the list may sync twice (a held blank line then goes):
    // it is taken back as one.
    if (!d.change)
        d.change = d.index.Begin();
    const auto rows = d.change->ReplaceLines(plan.first, plan.removed, plan.emptiesList ? 0 : plan.added,
                                             BoxLineReader(buffer, plan.first));
    d.statisticsShown = -1;
    if (d.rowsPending) {
        d.rows.reset = true;
    } else {
        d.rows = rows;
        d.rowsPending = true;
    }
    d.reportStale = true;
    d.finalLineBreak = !plan.emptiesList && buffer.Size() > 0 && buffer.LineLength(buffer.Lines() - 1) == 0;
    const std::size_t lines = plan.emptiesList ? 0 : buffer.Lines() - (d.finalLineBreak ? 1 : 0);
    if (d.index.LineCount() != lines) {
        // Should the two ever part, the index is made anew from the list.
        d.index.ReplaceLines(0, d.index.LineCount(), lines, BoxLineReader(buffer));
        d.rows.reset = true;
        d.change.reset();
    }
}

// After the statistics of a change failed, the frequency table keeps
// showing the list before the change. A change that synced nothing (a
// sort) shows the index as it stands. Either way the grid shows a table of
// its own, so that its rows and cells agree.
void TDuzurIzevoForm::ShowFrequencyBeforeChange()
{
    DataListState& d = *DataList;
    d.reportStale = false;
    if (!FrequencyGrid->ShowsLive())
        return;
    if (d.change)
        d.change->Rollback();
    FrequencyReport = QString::fromStdString(d.index.FrequencyReport());
    FrequencyGrid->SetTable(d.index.FrequencyTableCopy());
    if (d.change)
        d.change->Reapply();
    d.rows.reset = true;
    d.rowsPending = true;
}

void TDuzurIzevoForm::Memo1KeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_A && (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::ShiftModifier | Qt::AltModifier))) {
        ui->Memo1->selectAll();
        key = 0;
    }
}

void TDuzurIzevoForm::CountAndShowValidItems()
{
    ShowCount(*ui, DataList->index.Count());
}

void TDuzurIzevoForm::ComputeStatistics()
{
    DataListState& d = *DataList;
    if (d.statisticsShown == Precision)
        return;
    const ComputedStatistics computed = StatisticsOfDataList();
    ShowStatistics(*ui, computed);
    ListChartChanged();
    d.statisticsShown = Precision;
    platform::EndOnFault(computed.faults);
}

ComputedStatistics TDuzurIzevoForm::StatisticsOfDataList() const
{
    ComputedStatistics computed;
    computed.n = DataList->index.Count();
    computed.faults
        = DataList->index.ComputeStatisticsFromIndex(Precision, numeric::LocaleDecimalSeparator(), computed.texts);
    return computed;
}

const stats::DataListIndex& TDuzurIzevoForm::ListIndex() const
{
    return DataList->index;
}

void TDuzurIzevoForm::BuildFrequencyTable()
{
    DataListState& d = *DataList;
    CountAndShowValidItems();
    if (d.rowsPending || !FrequencyGrid->ShowsLive()) {
        FrequencyGrid->ShowLive(d.index, d.rows);
        d.rows = {};
        d.rowsPending = false;
    }
}

void TDuzurIzevoForm::PrecisionComboBoxChange()
{
    Precision = ui->PrecisionComboBox->currentIndex();
    ComputeStatistics();
}

void TDuzurIzevoForm::btnCopyResultsToClipboardClick()
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (const StatisticsField& f : StatisticsFields(*ui))
        rows.emplace_back(f.label->text().toStdString(), f.edit->text().toStdString());
    const std::string report = stats::BuildStatisticsReport(rows);
    platform::SetClipboardTextAndHtml(QString::fromStdString(report),
                                      QString::fromStdString(stats::ReportAsHtmlTable(report, false)));
}

void TDuzurIzevoForm::BtnCopyFreqToClipClick()
{
    DataListState& d = *DataList;
    if (d.reportStale) {
        BusyCursor busy(d.index.GroupCount() > kBusyLines);
        FrequencyReport = QString::fromStdString(d.index.FrequencyReport());
        d.reportStale = false;
    }
    platform::SetClipboardTextAndHtml(
        FrequencyReport, QString::fromStdString(stats::ReportAsHtmlTable(FrequencyReport.toStdString(), true)));
}

void TDuzurIzevoForm::btnSortClick()
{
    HandlerTimer timer(DataList->timing, DataList->handlerDepth);
    SortDataList(SortAscending);
    SortAscending = !SortAscending;
    ComputeStatistics();
}

void TDuzurIzevoForm::SortDataList(bool ascending)
{
    DataListState& d = *DataList;
    auto sorted = d.index.SortedLines(ascending);
    if (!sorted) {
        platform::ShowMessage(QStringLiteral("No values appear in the data set."));
        return;
    }
    BusyCursor busy(sorted->size() > kBusyLines);
    const std::string text = stats::JoinLines(*sorted, false);
    // The index learns the sorted list here; the change handling that the
    // rewrite runs then finds nothing left to read.
    d.rows = d.index.ReplaceLines(0, d.index.LineCount(), *sorted);
    sorted.reset();
    d.statisticsShown = -1;
    d.rows.reset = true;
    d.rowsPending = true;
    d.reportStale = true;
    d.finalLineBreak = false;
    d.dirty = false;
    d.heldBlank.reset();
    FlagScope ownRewrite(d.ownRewrite);
    // One undoable change of the list (its undo step keeps the list it
    // replaced): its change handling then runs once, on the sorted list.
    DataListEdit* memo = ui->Memo1;
    memo->ReplaceBytes(0, memo->Buffer().Size(), text, false);
}
