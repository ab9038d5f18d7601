// The frequency grid's model: a table of its own, or the data list's line
// index shown live.
#pragma once

#include "stats/DataListIndex.h"
#include "stats/Frequency.h"

#include <QAbstractTableModel>
#include <QString>

// The frequency grid's cells: the horizontal header is the grid's header
// row, model row k is grid row k + 1. The view asks only for the cells it
// shows, and only those are formatted.
class FrequencyGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        if (m_blank)
            return QString();
        const auto row = static_cast<std::size_t>(index.row());
        return QString::fromStdString(m_live ? m_live->Cell(row, index.column()) : m_table.Cell(row, index.column()));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= 4)
            return {};
        return m_header[section];
    }

    // Four columns and one blank row; the header keeps its texts.
    void Reset()
    {
        beginResetModel();
        m_blank = true;
        m_live = nullptr;
        m_table = {};
        m_rows = 1;
        endResetModel();
    }

    void SetTable(stats::FrequencyTable&& table)
    {
        beginResetModel();
        m_table = std::move(table);
        m_table.report.clear();
        m_live = nullptr;
        m_blank = false;
        m_rows = static_cast<int>(m_table.RowCount());
        endResetModel();
        ShowHeader();
    }

    // Shows the live table; only the rows that came or went are announced
    // when the view already shows it, so a view keeps its place and formats
    // only the cells it shows.
    void ShowLive(const stats::DataListIndex& index, const stats::DataListIndex::RowChanges& changes)
    {
        if (m_live != &index || m_blank || changes.reset) {
            beginResetModel();
            m_table = {};
            m_live = &index;
            m_blank = false;
            m_rows = static_cast<int>(index.GroupCount() + 1);
            endResetModel();
            ShowHeader();
            return;
        }
        for (auto it = changes.removed.rbegin(); it != changes.removed.rend(); ++it) {
            beginRemoveRows({}, static_cast<int>(*it), static_cast<int>(*it));
            --m_rows;
            endRemoveRows();
        }
        for (std::size_t row : changes.inserted) {
            beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
            ++m_rows;
            endInsertRows();
        }
        // Counts, percentages and the Total row may all have moved; the view
        // repaints what it shows.
        emit dataChanged(this->index(0, 0), this->index(m_rows - 1, 3));
    }

    bool ShowsLive() const { return m_live != nullptr; }

private:
    void ShowHeader()
    {
        const QString header[4] = {QStringLiteral(" Value"), QStringLiteral(" Frequency"), QStringLiteral(" Percent"),
                                   QStringLiteral(" Cumulative Percent")};
        for (int c = 0; c < 4; ++c)
            m_header[c] = header[c];
        emit headerDataChanged(Qt::Horizontal, 0, 3);
    }

    stats::FrequencyTable m_table;
    const stats::DataListIndex* m_live = nullptr;
    int m_rows = 1;
    bool m_blank = true;
    // Blank until the first build.
    QString m_header[4] = {QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral("")};
};
