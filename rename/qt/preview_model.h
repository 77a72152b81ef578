#pragma once

#include "rename/run_preview.h"

#include <QAbstractTableModel>

#include <vector>

namespace tarvos {

// The rows of a run's preview for a table: position, photo, new name and what the run
// will do, all of them or only those that need attention. New names are shown without
// their folder, which the window shows once above.
class PreviewModel : public QAbstractTableModel
{
public:
    enum Column { Position, Photo, NewName, Outcome, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<PreviewRow> rows);
    void setOnlyAttention(bool only);
    // The shown rows at these positions in the table, a line each with tabs between the
    // columns, as a spreadsheet takes them in.
    QString textOf(const std::vector<int>& tableRows) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void showRows();

    std::vector<PreviewRow> m_rows;
    // The rows shown, by their index in m_rows.
    std::vector<int> m_shown;
    bool m_onlyAttention = false;
};

} // namespace tarvos
