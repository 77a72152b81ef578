/*
 * Holds the list's paths in one QStringList and tells attached views of each change through the
 * model's begin/end calls or change signals. Public methods take positions from 1 and subtract one
 * to reach the model's rows, which count from 0. rowCount and data show the same strings to a
 * view, under one horizontal header text.
 */
#include "filelist/qt/file_list.h"

namespace tarvos {

FileList::FileList(QObject* parent)
    : QAbstractListModel(parent)
{
}

void FileList::AddToFileList(const QString& path)
{
    beginInsertRows(QModelIndex(), count(), count());
    m_items.append(path);
    endInsertRows();
}

void FileList::AddToFileList(const QStringList& paths)
{
    // An empty batch announces no rows at all.
    if (paths.isEmpty())
        return;
    // The announced rows run from count to count + size - 1: appending 3 paths to a list of 5
    // announces rows 5 to 7.
    beginInsertRows(QModelIndex(), count(), count() + static_cast<int>(paths.size()) - 1);
    m_items.append(paths);
    endInsertRows();
}

bool FileList::IsInFileList(const QString& text) const
{
    return m_items.contains(text, Qt::CaseSensitive);
}

void FileList::setItemText(int position, const QString& text)
{
    m_items[position - 1] = text;
    const QModelIndex changed = index(position - 1);
    // Only the display role of that one row is reported, so views redraw it without a reset.
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void FileList::removeItem(int position)
{
    beginRemoveRows(QModelIndex(), position - 1, position - 1);
    m_items.removeAt(position - 1);
    endRemoveRows();
}

void FileList::clear()
{
    beginResetModel();
    m_items.clear();
    endResetModel();
}

void FileList::reorder(const ListOrder& order)
{
    emit layoutAboutToBeChanged();
    QStringList reordered;
    reordered.reserve(count());
    QModelIndexList from;
    QModelIndexList to;
    // Place p of the new list takes old row order[p]. For example, order {2,0,1} over a,b,c gives
    // c,a,b, and a persistent index on old row 2 moves to row 0.
    for (std::size_t place = 0; place < order.size(); ++place) {
        reordered.append(m_items.at(static_cast<qsizetype>(order[place])));
        from.append(index(static_cast<int>(order[place])));
        to.append(index(static_cast<int>(place)));
    }
    m_items = std::move(reordered);
    // Persistent indexes, the selection's among them, are moved before layoutChanged lets views
    // redraw.
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

int FileList::rowCount(const QModelIndex& parent) const
{
    // A flat list has rows only under the root; any valid parent has none.
    return parent.isValid() ? 0 : count();
}

QVariant FileList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return {};
    return m_items.at(index.row());
}

QVariant FileList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_header;
    return {};
}

bool FileList::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return false;
    m_header = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

} // namespace tarvos
