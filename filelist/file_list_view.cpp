#include "filelist/file_list_view.h"

#include "filelist/file_list.h"

#include <QHeaderView>
#include <QKeyEvent>

// Configures a tree view as a flat, single-selection, read-only report list over FileList. It
// converts between the selection and positions counted from 1, and turns Delete and every
// double-click into signals.
FileListView::FileListView(FileList* items, QWidget* parent)
    : QTreeView(parent)
{
    setModel(items);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

int FileListView::selectedPosition() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    // Row 0 becomes position 1, so 0 is free to mean no selection.
    return selected.isEmpty() ? 0 : selected.first().row() + 1;
}

void FileListView::selectPosition(int position)
{
    // Position 0 maps to row -1, which gives an invalid index.
    const QModelIndex item = model()->index(position - 1, 0);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FileListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        // Delete is swallowed here; the base view never sees it.
        return;
    }
    QTreeView::keyPressEvent(event);
}

void FileListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler runs first, so any selection change from the click is made before listeners
    // run.
    QTreeView::mouseDoubleClickEvent(event);
    emit doubleClickedAnywhere();
}
