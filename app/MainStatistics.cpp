// Statistics and frequency tab: the data list, the statistics page with its
// report, the frequency grid with its report, and sorting the list.
#include "app/Main.h"

#include "app/Platform.h"
#include "numeric/Numeric.h"
#include "stats/DataList.h"
#include "stats/Frequency.h"
#include "stats/Sorting.h"
#include "stats/Statistics.h"
#include "ui_Main.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <functional>
#include <QComboBox>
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

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(blank_ ? 1 : table_.RowCount());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        if (blank_)
            return QString();
        return QString::fromStdString(table_.Cell(static_cast<std::size_t>(index.row()), index.column()));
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
        table_ = {};
        endResetModel();
    }

    void SetTable(stats::FrequencyTable&& table)
    {
        beginResetModel();
        table_ = std::move(table);
        table_.report.clear();
        blank_ = false;
        endResetModel();
        const QString header[4] = {QStringLiteral(" Value"), QStringLiteral(" Frequency"),
                                   QStringLiteral(" Percent"), QStringLiteral(" Cumulative Percent")};
        for (int c = 0; c < 4; ++c)
            header_[c] = header[c];
        emit headerDataChanged(Qt::Horizontal, 0, 3);
    }

private:
    stats::FrequencyTable table_;
    bool blank_ = true;
    // Blank until the first build.
    QString header_[4] = {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
};

namespace {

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
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int&, Qt::KeyboardModifiers)> handler_;
};

std::string MarkerOf(const QString& marker)
{
    return marker.toStdString();
}

std::vector<std::string> ReadDataLines(const Ui::TDuzurIzevoForm& ui)
{
    return stats::SplitLines(ui.Memo1->toPlainText().toStdString());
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
    return QString::fromStdString(text);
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

// The statistics of the valid data lines; what was computed before a
// floating-point fault stays on show when the fault ends the handler.
void ShowStatistics(const Ui::TDuzurIzevoForm& ui, const std::vector<stats::DataEntry>& entries, int precision)
{
    ShowCount(ui, entries.size());
    ui.btnSort->setEnabled(entries.size() > 1);
    if (entries.empty())
        return;
    stats::StatisticsTexts texts;
    const auto show = [&] {
        for (const StatisticsField& f : StatisticsFields(ui))
            f.edit->setText(QString::fromStdString(texts.*f.text));
    };
    try {
        stats::ComputeStatistics(entries, precision, numeric::LocaleDecimalSeparator(), texts);
    } catch (...) {
        show();
        throw;
    }
    show();
    ui.btnCopyResultsToClipboard->setEnabled(true);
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
    for (const StatisticsField& f : StatisticsFields(*ui)) {
        QPalette palette = f.edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        f.edit->setPalette(palette);
    }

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

    connect(ui->Memo1, &QPlainTextEdit::textChanged, this, [this] { Run(&TDuzurIzevoForm::Memo1Change); });
    ui->Memo1->installEventFilter(
        new KeyDownFilter(this, [this](int& key, Qt::KeyboardModifiers shift) { Memo1KeyDown(key, shift); }));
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
    ClearStatistics();
    if (ValidateDataList())
        platform::ShowMessage(QStringLiteral("One or more invalid values were detected among the data. "
                                             "These values have been marked and are being ignored during "
                                             "computation."));
    // One reading of the validated list serves both computations.
    const std::vector<stats::DataEntry> entries = stats::ReadDataEntries(ReadDataLines(*ui), MarkerOf(InvalidMarker));
    ShowStatistics(*ui, entries, Precision);
    ShowFrequency(*ui, *FrequencyGrid, FrequencyReport, entries);
}

void TDuzurIzevoForm::Memo1KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_A && (shift & Qt::ControlModifier) && !(shift & (Qt::ShiftModifier | Qt::AltModifier))) {
        ui->Memo1->selectAll();
        key = 0;
    }
}

bool TDuzurIzevoForm::ValidateDataList()
{
    const QString before = ui->Memo1->toPlainText();
    std::vector<std::string> lines = stats::SplitLines(before.toStdString());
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

void TDuzurIzevoForm::RewriteDataList(const QString& before, const QString& after)
{
    if (before == after)
        return;
    // Only the span between the common start and the common end changes,
    // so the caret and the rest of a long list stay where they are.
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    QTextCursor cursor(ui->Memo1->document());
    cursor.setPosition(static_cast<int>(prefix));
    cursor.setPosition(static_cast<int>(before.size() - suffix), QTextCursor::KeepAnchor);
    cursor.insertText(after.mid(prefix, after.size() - suffix - prefix));
}

int TDuzurIzevoForm::CountValidItems()
{
    const std::string marker = MarkerOf(InvalidMarker);
    std::size_t n = 0;
    for (const std::string& line : ReadDataLines(*ui))
        n += stats::IsValidDataLine(line, marker) ? 1 : 0;
    ShowCount(*ui, n);
    return static_cast<int>(n);
}

void TDuzurIzevoForm::ComputeStatistics()
{
    ShowStatistics(*ui, stats::ReadDataEntries(ReadDataLines(*ui), MarkerOf(InvalidMarker)), Precision);
}

void TDuzurIzevoForm::BuildFrequencyTable()
{
    ShowFrequency(*ui, *FrequencyGrid, FrequencyReport,
                  stats::ReadDataEntries(ReadDataLines(*ui), MarkerOf(InvalidMarker)));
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
    platform::SetClipboardText(QString::fromStdString(stats::BuildStatisticsReport(rows)));
}

void TDuzurIzevoForm::BtnCopyFreqToClipClick()
{
    platform::SetClipboardText(FrequencyReport);
}

void TDuzurIzevoForm::btnSortClick()
{
    SortDataList(SortAscending);
    SortAscending = !SortAscending;
    ComputeStatistics();
}

void TDuzurIzevoForm::SortDataList(bool ascending)
{
    const auto sorted = stats::SortDataList(ReadDataLines(*ui), MarkerOf(InvalidMarker), ascending);
    if (!sorted) {
        platform::ShowMessage(QStringLiteral("No values appear in the data set."));
        return;
    }
    // One change of the list: its change handling then runs once, on the
    // sorted list.
    QTextCursor cursor(ui->Memo1->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(JoinLines(*sorted, false));
}
