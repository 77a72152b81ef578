/*
 * Presents the preview rows as a four-column table through m_shown, a list of indexes that setRows
 * and setOnlyAttention rebuild inside a model reset, so the view reads every row again. data maps
 * a table row through m_shown to its PreviewRow and answers per column and role. textOf reuses
 * data's display text to copy rows.
 */
#include "rename/qt/preview_model.h"

#include "platform/path_parts.h"
#include "platform/qt/path_text.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace tarvos {

void PreviewModel::setRows(std::vector<PreviewRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    showRows();
    endResetModel();
}

void PreviewModel::setOnlyAttention(bool only)
{
    // An unchanged choice returns early, sparing a reset that would clear the view's selection and
    // reread every row.
    if (only == m_onlyAttention)
        return;
    beginResetModel();
    m_onlyAttention = only;
    showRows();
    endResetModel();
}

void PreviewModel::showRows()
{
    m_shown.clear();
    m_shown.reserve(m_rows.size());
    // m_shown holds indexes into m_rows in list order; with the filter off they are simply 0, 1, 2
    // and so on.
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        if (!m_onlyAttention || NeedsAttention(m_rows[index].kind))
            m_shown.push_back(static_cast<int>(index));
    }
}

QString PreviewModel::textOf(const std::vector<int>& tableRows) const
{
    QString text;
    for (const int tableRow : tableRows) {
        for (int column = 0; column < ColumnCount; ++column) {
            text += data(index(tableRow, column), Qt::DisplayRole).toString();
            // A tab follows each of the first three columns and a newline follows the fourth, so
            // two rows give two lines with three tabs each.
            text += column + 1 < ColumnCount ? QLatin1Char('\t') : QLatin1Char('\n');
        }
    }
    return text;
}

int PreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

int PreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_shown.size()))
        return {};
    const PreviewRow& row = m_rows[static_cast<std::size_t>(m_shown[static_cast<std::size_t>(index.row())])];
    if (role == Qt::ForegroundRole && NeedsAttention(row.kind) && index.column() == Outcome)
        return QBrush(QColor(0xa0, 0x10, 0x10));
    if (role == Qt::TextAlignmentRole && index.column() == Position)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Display and accessible text get the same answer. The tooltip also gets through, so NewName
    // can give its full path there, while the other columns give their display text.
    const bool shown = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    if (!shown && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Position: return row.position;
    case Photo: return PathToText(row.photo);
    case NewName: return PathToText(role == Qt::ToolTipRole ? row.newPath : FileNamePart(row.newPath));
    // A pending row has no words yet, so it gets a fixed placeholder instead.
    case Outcome:
        return row.kind == PreviewRow::Kind::Pending ? QStringLiteral("being worked out\u2026")
                                                     : PathToText(row.words);
    default: return {};
    }
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Position: return QStringLiteral("Item");
    case Photo: return QStringLiteral("Photo");
    case NewName: return QStringLiteral("New name");
    case Outcome: return QStringLiteral("What the run will do");
    default: return {};
    }
}

} // namespace tarvos
