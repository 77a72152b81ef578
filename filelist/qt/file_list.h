#pragma once

#include "filelist/list_order.h"

#include <QAbstractListModel>
#include <QStringList>

namespace tarvos {

// The file list's items: the only copy of the list. Each item holds one text, the path
// of a source file; positions count from 1, as the rest of the program addresses them.
class FileList : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit FileList(QObject* parent = nullptr);

    void AddToFileList(const QString& path);
    // Appends a batch in one step; the same as AddToFileList for each path in turn.
    void AddToFileList(const QStringList& paths);
    // Exact, case-sensitive comparison.
    bool IsInFileList(const QString& text) const;
    int count() const { return static_cast<int>(m_items.size()); }
    QString itemText(int position) const { return m_items.at(position - 1); }
    const QStringList& texts() const { return m_items; }
    void setItemText(int position, const QString& text);
    void removeItem(int position);
    void clear();
    // Puts the items in a new order in one step (for each place, the place its item held);
    // the selection and every other reference to an item follow the item.
    void reorder(const ListOrder& order);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

private:
    QStringList m_items;
    QString m_header;
};

} // namespace tarvos
