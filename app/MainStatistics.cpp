// Statistics and frequency tab: the data list, the statistics page with its
// report, the frequency grid with its report, and sorting the list.
#include "app/Main.h"

#include "app/DataListDrop.h"
#include "app/ListText.h"
#include "app/Platform.h"
#include "numeric/Numeric.h"
#include "stats/DataList.h"
#include "stats/DataListIndex.h"
#include "stats/Frequency.h"
#include "stats/HtmlTable.h"
#include "stats/Sorting.h"
#include "stats/Statistics.h"
#include "ui_Main.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTextBlock>
#include <algorithm>
#include <functional>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>

// The frequency grid's cells: the horizontal header is the grid's header
// row, model row k is grid row k + 1. The view asks only for the cells it
// shows, and only those are formatted.
class FrequencyGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        if (blank_)
            return QString();
        const auto row = static_cast<std::size_t>(index.row());
        return QString::fromStdString(live_ ? live_->Cell(row, index.column()) : table_.Cell(row, index.column()));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 4)
            return {};
        return header_[section];
    }

    // Four columns and one blank row; the header keeps its texts.
    void Reset()
    {
        beginResetModel();
        blank_ = true;
        live_ = nullptr;
        table_ = {};
        rows_ = 1;
        endResetModel();
    }

    void SetTable(stats::FrequencyTable&& table)
    {
        beginResetModel();
        table_ = std::move(table);
        table_.report.clear();
        live_ = nullptr;
        blank_ = false;
        rows_ = static_cast<int>(table_.RowCount());
        endResetModel();
        ShowHeader();
    }

    // Shows the live table; only the rows that came or went are announced
    // when the view already shows it, so a view keeps its place and formats
    // only the cells it shows.
    void ShowLive(const stats::DataListIndex& index, const stats::DataListIndex::RowChanges& changes)
    {
        if (live_ != &index || blank_ || changes.reset) {
            beginResetModel();
            table_ = {};
            live_ = &index;
            blank_ = false;
            rows_ = static_cast<int>(index.GroupCount() + 1);
            endResetModel();
            ShowHeader();
            return;
        }
        for (auto it = changes.removed.rbegin(); it != changes.removed.rend(); ++it) {
            beginRemoveRows({}, static_cast<int>(*it), static_cast<int>(*it));
            --rows_;
            endRemoveRows();
        }
        for (std::size_t row : changes.inserted) {
            beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
            ++rows_;
            endInsertRows();
        }
        // Counts, percentages and the Total row may all have moved; the view
        // repaints what it shows.
        emit dataChanged(this->index(0, 0), this->index(rows_ - 1, 3));
    }

    bool ShowsLive() const { return live_ != nullptr; }

private:
    void ShowHeader()
    {
        const QString header[4] = {QStringLiteral(" Value"), QStringLiteral(" Frequency"),
                                   QStringLiteral(" Percent"), QStringLiteral(" Cumulative Percent")};
        for (int c = 0; c < 4; ++c)
            header_[c] = header[c];
        emit headerDataChanged(Qt::Horizontal, 0, 3);
    }

    stats::FrequencyTable table_;
    const stats::DataListIndex* live_ = nullptr;
    int rows_ = 1;
    bool blank_ = true;
    // Blank until the first build.
    QString header_[4] = {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
};

// What the window keeps between changes of the data list so that a change
// costs in proportion to the lines it touched: the index of the validated
// lines, and which blocks of the text box changed since it was last synced.
// The list keeps one line per block; a text ending in a line break has one
// more, empty, block.
struct DataListState {
    stats::DataListIndex index{"* "};
    // The text ends with a line break (its last block is empty, not a line).
    bool finalLineBreak = false;
    // Blocks at either end untouched since the last sync.
    bool dirty = false;
    int head = 0;
    int tail = 0;
    // The program is rewriting the list and keeps the index itself.
    bool ownRewrite = false;
    // Row changes of the frequency table not yet shown.
    stats::DataListIndex::RowChanges rows;
    bool rowsPending = false;
    // The frequency report is made when it is copied.
    bool reportStale = false;
    bool syncedThisChange = false;
    // The precision of the statistics on show when they describe the index
    // as it stands (-1 otherwise), so a second request computes nothing.
    int statisticsShown = -1;
    // The last sync, to be undone when the statistics of a change fail: the
    // frequency table then still shows the list before the change.
    std::size_t lastFirst = 0, lastAdded = 0;
    std::vector<std::string> lastRemoved;
    // Every change recomputed from the whole list, while the environment
    // variable PQT_STATS_FULL_RECOMPUTE is set (for measurements and the
    // equivalence tests).
    bool fullRecompute = qEnvironmentVariableIsSet("PQT_STATS_FULL_RECOMPUTE");
    // With PQT_STATS_TIMING set, the time spent in the list's handlers is
    // added up in the application's property "pqtStatisticsHandlerNs", and
    // the weights and scale pages' part of it in "pqtSurveyPagesNs" (for
    // the benchmark).
    bool timing = qEnvironmentVariableIsSet("PQT_STATS_TIMING");
    int handlerDepth = 0;
};

namespace {

// Adds the time of the outermost list handler to the benchmark's total.
class HandlerTimer {
public:
    explicit HandlerTimer(DataListState& state) : state_(state)
    {
        if (state_.timing && state_.handlerDepth++ == 0)
            timer_.start();
    }
    ~HandlerTimer()
    {
        if (state_.timing && --state_.handlerDepth == 0) {
            const char* name = "pqtStatisticsHandlerNs";
            qApp->setProperty(name, qApp->property(name).toLongLong() + timer_.nsecsElapsed());
        }
    }
    HandlerTimer(const HandlerTimer&) = delete;
    HandlerTimer& operator=(const HandlerTimer&) = delete;

private:
    DataListState& state_;
    QElapsedTimer timer_;
};

}  // namespace

namespace {

constexpr qsizetype kBusyPasteCharacters = 1000000;

// The wait pointer while a long list is worked through.
class BusyCursor {
public:
    explicit BusyCursor(bool on) : on_(on)
    {
        if (on_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (on_)
            QApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool on_;
};

// Hands the list's key presses to Memo1KeyDown before the text box sees them.
class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QObject* parent, std::function<void(int&, Qt::KeyboardModifiers)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            handler_(key, static_cast<QKeyEvent*>(event)->modifiers());
            if (key == 0)
                return true;
            // Pasting a long column takes the text box itself seconds: the
            // wait pointer shows while it works.
            if (!pasting_ && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)
                && platform::ClipboardText().size() > kBusyPasteCharacters) {
                BusyCursor busy(true);
                pasting_ = true;
                QCoreApplication::sendEvent(watched, event);
                pasting_ = false;
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int&, Qt::KeyboardModifiers)> handler_;
    bool pasting_ = false;
};

constexpr std::size_t kBusyLines = 200000;
constexpr std::size_t kNoUndoSortLines = 100000;

// Characters the plain text of the list reads as a line break although they
// sit inside a block.
bool IsInnerBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == QChar::LineSeparator || u == QChar::ParagraphSeparator || u == 0xfdd0 || u == 0xfdd1;
}

// Blocks of the text box as the list's lines: one line per block, unless
// a block holds inner breaks (then its pieces, and its text for comparing
// with a rewrite, inner breaks kept so that a rewrite replaces them).
struct ChangedBlocks {
    std::vector<std::string> lines;
    // Where each block's lines start (and the end); empty when every block
    // is one line.
    std::vector<std::size_t> starts;
    std::vector<std::pair<std::size_t, QString>> innerBreaks;  // block, text

    std::size_t Blocks() const { return starts.empty() ? lines.size() : starts.size() - 1; }
    std::size_t Start(std::size_t block) const { return starts.empty() ? block : starts[block]; }
    std::size_t End(std::size_t block) const { return starts.empty() ? block + 1 : starts[block + 1]; }
    const QString* InnerBreakText(std::size_t block) const
    {
        for (const auto& [b, text] : innerBreaks)
            if (b == block)
                return &text;
        return nullptr;
    }
};

// Blocks [first, last) of the document. A long range is read through the
// plain text at once, which is many times faster than block by block.
ChangedBlocks ReadBlocks(QTextDocument* document, int first, int last)
{
    ChangedBlocks out;
    if (last <= first)
        return out;
    out.lines.reserve(static_cast<std::size_t>(last - first));
    if (last - first > 2000) {
        const QString plain = document->toPlainText();
        const int start = document->findBlockByNumber(first).position();
        const QTextBlock end = document->findBlockByNumber(last - 1);
        const QStringView span = QStringView(plain).mid(start, end.position() + end.length() - 1 - start);
        // A line break inside a block shows as one here: then block by block.
        if (span.count(QLatin1Char('\n')) == last - first - 1) {
            const std::string text = ListBytes(span);
            std::size_t from = 0;
            for (int k = first; k < last; ++k) {
                std::size_t to = text.find('\n', from);
                if (to == std::string::npos)
                    to = text.size();
                out.lines.emplace_back(text, from, to - from);
                from = to + 1;
            }
            return out;
        }
    }
    QTextBlock block = document->findBlockByNumber(first);
    for (int k = first; k < last && block.isValid(); ++k, block = block.next()) {
        QString plain = block.text();
        bool inner = false;
        for (qsizetype i = 0; i < plain.size(); ++i) {
            if (plain[i] == QChar::Nbsp) {
                plain[i] = QLatin1Char(' ');
            } else if (IsInnerBreak(plain[i])) {
                plain[i] = QLatin1Char('\n');
                inner = true;
            }
        }
        if (!inner) {
            if (!out.starts.empty())
                out.starts.push_back(out.lines.size());
            out.lines.push_back(ListBytes(plain));
            continue;
        }
        if (out.starts.empty())
            for (std::size_t i = 0; i <= out.lines.size(); ++i)
                out.starts.push_back(i);
        else
            out.starts.push_back(out.lines.size());
        QString compare = block.text();
        compare.replace(QChar::Nbsp, QLatin1Char(' '));
        out.innerBreaks.emplace_back(static_cast<std::size_t>(k - first), compare);
        for (const QString& piece : plain.split(QLatin1Char('\n')))
            out.lines.push_back(ListBytes(piece));
    }
    if (!out.starts.empty())
        out.starts.push_back(out.lines.size());
    return out;
}

std::string MarkerOf(const QString& marker)
{
    return marker.toStdString();
}

std::vector<std::string> ReadDataLines(const Ui::TDuzurIzevoForm& ui)
{
    return stats::SplitLines(ListBytes(ui.Memo1->toPlainText()));
}

QString JoinLines(const std::vector<std::string>& lines, bool finalLineBreak)
{
    std::string text;
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 1;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines[i];
    }
    if (finalLineBreak && !lines.empty())
        text += '\n';
    return ListText(text);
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

// The frequency table the index holds, as a table of its own.
stats::FrequencyTable FrequencyTableOf(const stats::DataListIndex& index)
{
    stats::FrequencyTable table;
    table.total = static_cast<long>(index.Count());
    table.entries.reserve(index.GroupCount());
    long cumulative = 0;
    index.ForEachGroup([&](const std::string& text, long count) {
        cumulative += count;
        table.entries.push_back({text, count, cumulative});
    });
    return table;
}

// The frequency grid and report of the valid data lines, from scratch.
void ShowFrequency(const Ui::TDuzurIzevoForm& ui, FrequencyGridModel& grid, QString& report,
                   const std::vector<stats::DataEntry>& entries)
{
    report.clear();
    grid.Reset();
    ShowCount(ui, entries.size());
    stats::FrequencyTable table = stats::BuildFrequencyTable(entries);
    report = QString::fromStdString(table.report);
    grid.SetTable(std::move(table));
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
    connect(ui->Memo1->document(), &QTextDocument::contentsChange, this, &TDuzurIzevoForm::DataListContentsChange);
    connect(ui->Memo1, &QPlainTextEdit::textChanged, this, [this] { Run(&TDuzurIzevoForm::Memo1Change); });
    ui->Memo1->installEventFilter(
        new KeyDownFilter(this, [this](int& key, Qt::KeyboardModifiers shift) { Memo1KeyDown(key, shift); }));
    datalist::AcceptFileDrops(ui->Memo1);
    connect(ui->PrecisionComboBox, &QComboBox::currentIndexChanged, this,
            [this] { Run(&TDuzurIzevoForm::PrecisionComboBoxChange); });
    connect(ui->btnCopyResultsToClipboard, &QPushButton::clicked, this,
            [this] { Run(&TDuzurIzevoForm::btnCopyResultsToClipboardClick); });
    connect(ui->BtnCopyFreqToClip, &QPushButton::clicked, this,
            [this] { Run(&TDuzurIzevoForm::BtnCopyFreqToClipClick); });
    connect(ui->btnSort, &QPushButton::clicked, this, [this] { Run(&TDuzurIzevoForm::btnSortClick); });

    ui->PrecisionComboBox->setCurrentIndex(Precision);
}

void TDuzurIzevoForm::ClearStatistics()
{
    DataList->statisticsShown = -1;
    for (const StatisticsField& f : StatisticsFields(*ui))
        f.edit->clear();
    ui->btnCopyResultsToClipboard->setEnabled(false);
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
    HandlerTimer timer(state);
    state.syncedThisChange = false;
    const bool full = qEnvironmentVariableIsSet("PQT_STATS_FULL_RECOMPUTE");
    if (state.fullRecompute && !full) {
        // Back from recomputing everything: the index reads the whole list.
        state.dirty = true;
        state.head = 0;
        state.tail = 0;
        state.index.ReplaceLines(0, state.index.LineCount(), {});
        state.statisticsShown = -1;
        state.finalLineBreak = false;
        state.rows.reset = true;
        state.rowsPending = true;
    }
    state.fullRecompute = full;
    ClearStatistics();
    const bool marked = ValidateDataList();
    // Everything is computed before the message box runs its event loop,
    // and shown after it.
    std::vector<stats::DataEntry> entries;
    if (state.fullRecompute)
        entries = stats::ReadDataEntries(ReadDataLines(*ui), MarkerOf(InvalidMarker));
    const ComputedStatistics computed = StatisticsOfDataList(state.fullRecompute ? &entries : nullptr);
    QElapsedTimer pagesTimer;
    if (state.timing)
        pagesTimer.start();
    const SurveyPages pages = ComputeSurveyPages();
    if (state.timing) {
        // The weights and scale pages' share, for the benchmark.
        const char* name = "pqtSurveyPagesNs";
        qApp->setProperty(name, qApp->property(name).toLongLong() + pagesTimer.nsecsElapsed());
    }
    if (marked)
        platform::ShowMessage(QStringLiteral("One or more invalid values were detected among the data. "
                                             "These values have been marked and are being ignored during "
                                             "computation."));
    ShowStatistics(*ui, computed);
    ShowSurveyPages(pages);
    if (computed.faults.Failed()) {
        if (!state.fullRecompute)
            ShowFrequencyBeforeChange();
        // The failure stands for this list: asking again shows no second box.
        state.statisticsShown = Precision;
        platform::EndOnFault(computed.faults);
    }
    state.statisticsShown = Precision;
    if (state.fullRecompute)
        ShowFrequency(*ui, *FrequencyGrid, FrequencyReport, entries);
    else
        BuildFrequencyTable();
}

const stats::DataListIndex& TDuzurIzevoForm::IndexForPages(std::unique_ptr<stats::DataListIndex>& scratch) const
{
    if (!DataList->fullRecompute)
        return DataList->index;
    scratch = std::make_unique<stats::DataListIndex>(MarkerOf(InvalidMarker));
    scratch->ReplaceLines(0, 0, ReadDataLines(*ui));
    return *scratch;
}

// After the statistics of a change failed, the frequency table keeps
// showing the list before the change.
void TDuzurIzevoForm::ShowFrequencyBeforeChange()
{
    DataListState& d = *DataList;
    if (!FrequencyGrid->ShowsLive()) {
        d.reportStale = false;
        return;
    }
    if (!d.syncedThisChange) {
        // The index changed without a record to undo it (a sort): the
        // grid shows the index as it stands, as a table of its own, so
        // that its rows and cells agree.
        FrequencyReport = QString::fromStdString(d.index.FrequencyReport());
        d.reportStale = false;
        FrequencyGrid->SetTable(FrequencyTableOf(d.index));
        d.rows.reset = true;
        d.rowsPending = true;
        return;
    }
    const std::vector<std::string> added = d.index.IndexedLines(d.lastFirst, d.lastAdded);
    d.index.ReplaceLines(d.lastFirst, d.lastAdded, d.lastRemoved);
    FrequencyReport = QString::fromStdString(d.index.FrequencyReport());
    d.reportStale = false;
    FrequencyGrid->SetTable(FrequencyTableOf(d.index));
    d.index.ReplaceLines(d.lastFirst, d.lastRemoved.size(), added);
    d.rows.reset = true;
    d.rowsPending = true;
}

void TDuzurIzevoForm::Memo1KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_A && (shift & Qt::ControlModifier) && !(shift & (Qt::ShiftModifier | Qt::AltModifier))) {
        ui->Memo1->selectAll();
        key = 0;
    }
}

namespace {

// Replaces the text between two positions, which reads `before`, by
// `after`, touching only the span between their common start and end.
void RewriteSpan(QTextDocument* document, int from, int to, const QString& before, const QString& after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    if (prefix == before.size() && prefix == after.size())
        return;
    QTextCursor cursor(document);
    cursor.setPosition(from + static_cast<int>(prefix));
    cursor.setPosition(to - static_cast<int>(suffix), QTextCursor::KeepAnchor);
    cursor.insertText(after.mid(prefix, after.size() - suffix - prefix));
}

}  // namespace

bool TDuzurIzevoForm::ValidateDataList()
{
    if (!DataList->fullRecompute)
        return ValidateChangedLines();
    const QString before = ui->Memo1->toPlainText();
    std::vector<std::string> lines = stats::SplitLines(ListBytes(before));
    // A blank last line that goes leaves its line break behind, so the
    // caret stays on a fresh line while the user types.
    const bool finalLineBreak = before.endsWith(QLatin1Char('\n'))
                                || (!lines.empty() && numeric::Trim(lines.back()).empty());
    const bool marked = stats::ValidateDataList(lines, MarkerOf(InvalidMarker));
    const QString after = JoinLines(lines, finalLineBreak);
    DataListUpdating = true;
    try {
        RewriteDataList(before, after);
    } catch (...) {
        DataListUpdating = false;
        throw;
    }
    DataListUpdating = false;
    return marked;
}

void TDuzurIzevoForm::DataListContentsChange(int position, int /*charsRemoved*/, int charsAdded)
{
    DataListState& d = *DataList;
    if (DataListUpdating || d.ownRewrite || d.fullRecompute)
        return;
    QTextDocument* document = ui->Memo1->document();
    const int first = document->findBlock(position).blockNumber();
    QTextBlock lastBlock = document->findBlock(position + charsAdded);
    if (!lastBlock.isValid())
        lastBlock = document->lastBlock();
    const int head = std::max(first, 0);
    const int tail = document->blockCount() - lastBlock.blockNumber() - 1;
    if (!d.dirty) {
        d.dirty = true;
        d.head = head;
        d.tail = tail;
    } else {
        d.head = std::min(d.head, head);
        d.tail = std::min(d.tail, tail);
    }
}

// Validates the lines of the blocks changed since the last sync, exactly as
// a validation of the whole list would (the other lines are validated
// already and stay as they are), rewrites what the validation changed and
// brings the index up to date.
bool TDuzurIzevoForm::ValidateChangedLines()
{
    DataListState& d = *DataList;
    if (!d.dirty)
        return false;
    QTextDocument* document = ui->Memo1->document();
    const int blocks = document->blockCount();
    const bool trailingEmpty = blocks > 1 && document->lastBlock().length() == 1;
    const int lines = blocks - (trailingEmpty ? 1 : 0) - (blocks == 1 && document->lastBlock().length() == 1 ? 1 : 0);
    const int indexed = static_cast<int>(d.index.LineCount());
    // Untouched lines at the end (the empty last block is no line).
    const int tailLines = std::max(0, d.tail - (d.finalLineBreak ? 1 : 0));
    const int first = std::min(d.head, indexed - tailLines);
    const int last = std::max(first, lines - tailLines);
    const int oldLast = indexed - tailLines;
    d.dirty = false;

    BusyCursor busy(static_cast<std::size_t>(last - first) > kBusyLines);
    ChangedBlocks texts = ReadBlocks(document, first, last);
    const std::string marker = MarkerOf(InvalidMarker);
    bool marked = false;
    // What the validation makes of each block that it changes.
    const std::size_t blockCount = texts.Blocks();
    std::vector<char> changed(blockCount, 0);
    std::vector<std::pair<std::size_t, std::vector<std::string>>> outs;
    std::size_t outLines = 0;
    for (std::size_t k = 0; k < blockCount; ++k) {
        const std::size_t b = texts.Start(k), e = texts.End(k);
        if (e == b + 1 && stats::IsValidatedLine(texts.lines[b], marker)) {
            ++outLines;
            continue;
        }
        std::vector<std::string> out(texts.lines.begin() + static_cast<std::ptrdiff_t>(b),
                                     texts.lines.begin() + static_cast<std::ptrdiff_t>(e));
        marked = stats::ValidateDataList(out, marker) || marked;
        changed[k] = 1;
        outLines += out.size();
        outs.emplace_back(k, std::move(out));
    }
    const auto outOf = [&outs](std::size_t k) -> const std::vector<std::string>& {
        const auto it = std::lower_bound(outs.begin(), outs.end(), k,
                                         [](const auto& o, std::size_t block) { return o.first < block; });
        return it->second;
    };
    // The whole list's line break at its end: kept when the text ended with
    // one or its last line was blank.
    bool finalBreak = trailingEmpty;
    if (!texts.lines.empty() && last == lines)
        finalBreak = finalBreak || numeric::Trim(texts.lines.back()).empty();
    const std::size_t total = static_cast<std::size_t>(indexed - (oldLast - first)) + outLines;

    // Rewrite runs of changed blocks, from the last to the first so that
    // earlier positions stay valid; one undo step for all of them.
    std::vector<std::pair<int, int>> runs;
    for (std::size_t k = 0; k < blockCount;) {
        if (!changed[k]) {
            ++k;
            continue;
        }
        std::size_t e = k;
        while (e < blockCount && changed[e])
            ++e;
        runs.emplace_back(static_cast<int>(k), static_cast<int>(e));
        k = e;
    }
    if (!runs.empty()) {
        DataListUpdating = true;
        try {
            QTextCursor cursor(document);
            // The rewrite joins the user's edit: one undo step takes both
            // back, to the list as it was before the edit.
            cursor.joinPreviousEditBlock();
            const int end = document->characterCount() - 1;
            if (total == 0) {
                cursor.select(QTextCursor::Document);
                cursor.removeSelectedText();
            } else {
                for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
                    const int b0 = first + run->first, b1 = first + run->second;
                    QString before, after;
                    for (int k = run->first; k < run->second; ++k) {
                        const auto block = static_cast<std::size_t>(k);
                        const QString* inner = texts.InnerBreakText(block);
                        before += inner ? *inner : ListText(texts.lines[texts.Start(block)]);
                        before += QLatin1Char('\n');
                        for (const std::string& line : outOf(block)) {
                            after += ListText(line);
                            after += QLatin1Char('\n');
                        }
                    }
                    int from = document->findBlockByNumber(b0).position();
                    int to = 0;
                    if (b1 < blocks) {
                        to = document->findBlockByNumber(b1).position();
                    } else {
                        // The run reaches the end of the text.
                        to = end;
                        before.chop(1);
                        if (!after.isEmpty())
                            after.chop(1);
                        if (finalBreak && !after.isEmpty())
                            after += QLatin1Char('\n');
                        if (after.isEmpty() && !finalBreak && from > 0) {
                            --from;
                            before.prepend(QLatin1Char('\n'));
                        }
                    }
                    RewriteSpan(document, from, to, before, after);
                }
            }
            cursor.endEditBlock();
        } catch (...) {
            DataListUpdating = false;
            throw;
        }
        DataListUpdating = false;
    }

    std::vector<std::string> added;
    added.reserve(outLines);
    auto out = outs.begin();
    for (std::size_t k = 0; k < blockCount; ++k) {
        if (!changed[k]) {
            added.push_back(std::move(texts.lines[texts.Start(k)]));
            continue;
        }
        for (auto& line : out->second)
            added.push_back(std::move(line));
        ++out;
    }
    texts = {};
    d.lastFirst = static_cast<std::size_t>(first);
    d.lastAdded = added.size();
    d.lastRemoved = d.index.IndexedLines(static_cast<std::size_t>(first), static_cast<std::size_t>(oldLast - first));
    const auto rows = d.index.ReplaceLines(static_cast<std::size_t>(first), static_cast<std::size_t>(oldLast - first),
                                           added);
    d.statisticsShown = -1;
    if (d.rowsPending) {
        d.rows.reset = true;
    } else {
        d.rows = rows;
        d.rowsPending = true;
    }
    d.reportStale = true;
    d.syncedThisChange = true;
    d.finalLineBreak = total > 0 && document->characterCount() > 1
                       && document->lastBlock().length() == 1;
    const std::size_t nowLines = total == 0 ? 0 : static_cast<std::size_t>(document->blockCount() - (d.finalLineBreak ? 1 : 0));
    if (d.index.LineCount() != nowLines) {
        // Should the two ever part, the index is made anew from the list.
        std::vector<std::string> all = ReadDataLines(*ui);
        d.index.ReplaceLines(0, d.index.LineCount(), all);
        d.rows.reset = true;
        d.syncedThisChange = false;
    }
    return marked;
}


void TDuzurIzevoForm::RewriteDataList(const QString& before, const QString& after)
{
    // Only the span between the common start and the common end changes,
    // so the caret and the rest of a long list stay where they are.
    QTextCursor cursor(ui->Memo1->document());
    cursor.joinPreviousEditBlock();
    RewriteSpan(ui->Memo1->document(), 0, static_cast<int>(before.size()), before, after);
    cursor.endEditBlock();
}

int TDuzurIzevoForm::CountValidItems()
{
    std::size_t n = 0;
    if (DataList->fullRecompute) {
        const std::string marker = MarkerOf(InvalidMarker);
        for (const std::string& line : ReadDataLines(*ui))
            n += stats::IsValidDataLine(line, marker) ? 1 : 0;
    } else {
        n = DataList->index.Count();
    }
    ShowCount(*ui, n);
    return static_cast<int>(n);
}

void TDuzurIzevoForm::ComputeStatistics()
{
    DataListState& d = *DataList;
    if (d.statisticsShown == Precision)
        return;
    std::vector<stats::DataEntry> entries;
    if (d.fullRecompute)
        entries = stats::ReadDataEntries(ReadDataLines(*ui), MarkerOf(InvalidMarker));
    const ComputedStatistics computed = StatisticsOfDataList(d.fullRecompute ? &entries : nullptr);
    ShowStatistics(*ui, computed);
    d.statisticsShown = Precision;
    platform::EndOnFault(computed.faults);
}

ComputedStatistics TDuzurIzevoForm::StatisticsOfDataList(const std::vector<stats::DataEntry>* entries) const
{
    ComputedStatistics computed;
    const char separator = numeric::LocaleDecimalSeparator();
    if (entries) {
        computed.n = entries->size();
        computed.faults = stats::ComputeStatistics(*entries, Precision, separator, computed.texts);
    } else {
        computed.n = DataList->index.Count();
        computed.faults = DataList->index.ComputeStatistics(Precision, separator, computed.texts);
    }
    return computed;
}

void TDuzurIzevoForm::BuildFrequencyTable()
{
    if (DataList->fullRecompute) {
        ShowFrequency(*ui, *FrequencyGrid, FrequencyReport,
                      stats::ReadDataEntries(ReadDataLines(*ui), MarkerOf(InvalidMarker)));
        return;
    }
    DataListState& d = *DataList;
    CountValidItems();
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
    platform::SetClipboardTextAndHtml(FrequencyReport,
                                      QString::fromStdString(stats::ReportAsHtmlTable(FrequencyReport.toStdString(), true)));
}

void TDuzurIzevoForm::btnSortClick()
{
    HandlerTimer timer(*DataList);
    SortDataList(SortAscending);
    SortAscending = !SortAscending;
    ComputeStatistics();
}

void TDuzurIzevoForm::SortDataList(bool ascending)
{
    DataListState& d = *DataList;
    const auto sorted = d.fullRecompute
                            ? stats::SortDataList(ReadDataLines(*ui), MarkerOf(InvalidMarker), ascending)
                            : d.index.SortedLines(ascending);
    if (!sorted) {
        platform::ShowMessage(QStringLiteral("No values appear in the data set."));
        return;
    }
    BusyCursor busy(sorted->size() > kBusyLines);
    const QString text = JoinLines(*sorted, false);
    if (!d.fullRecompute) {
        // The index learns the sorted list here; the change handling that
        // the rewrite runs then finds nothing left to read.
        d.rows = d.index.ReplaceLines(0, d.index.LineCount(), *sorted);
        d.statisticsShown = -1;
        d.rows.reset = true;
        d.rowsPending = true;
        d.reportStale = true;
        d.finalLineBreak = false;
        d.dirty = false;
        d.ownRewrite = true;
    }
    // One change of the list: its change handling then runs once, on the
    // sorted list. A long list is rewritten without recording the undo
    // step, which would cost the text box a sixth of the time again; the
    // list then cannot be unsorted with Ctrl+Z.
    QTextDocument* document = ui->Memo1->document();
    const bool withoutUndo = sorted->size() > kNoUndoSortLines && document->isUndoRedoEnabled();
    if (withoutUndo)
        document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    try {
        if (withoutUndo) {
            // Emptying the document at once spares the text box taking out
            // its blocks one by one; the list's change handling ignores it.
            DataListUpdating = true;
            document->clear();
            DataListUpdating = false;
            cursor = QTextCursor(document);
        } else {
            cursor.select(QTextCursor::Document);
        }
        cursor.insertText(text);
    } catch (...) {
        DataListUpdating = false;
        d.ownRewrite = false;
        if (withoutUndo)
            document->setUndoRedoEnabled(true);
        throw;
    }
    d.ownRewrite = false;
    if (withoutUndo)
        document->setUndoRedoEnabled(true);
}
