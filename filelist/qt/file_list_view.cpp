#include "filelist/qt/file_list_view.h"

#include "filelist/qt/file_list.h"
#include "platform/qt/path_text.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

namespace tarvos {

namespace {

// Only a list of local files is taken: text, links to web pages and the like are refused.
bool CarriesFileList(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// Whatever the drag source proposes, a drop is taken as a copy: a source that was
// told "moved" may delete the dropped photos. One that offers no copy is refused.
bool CanTakeAsCopy(const QDropEvent* event)
{
    return (event->possibleActions() & Qt::CopyAction) != 0 && CarriesFileList(event->mimeData());
}

void TakeAsCopy(QDropEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void RefuseOrLeaveAlone(QDragMoveEvent* event, bool takingDrops)
{
    if (takingDrops && CanTakeAsCopy(event)) {
        TakeAsCopy(event);
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

// A dropped file as the system names it: on Windows as Qt reads the URL (file:///C:/a is
// C:\a, file://server/share is \\server\share); elsewhere the path's own bytes, as the
// file system holds them, even where they are no valid text.
QString LocalPath(const QUrl& url)
{
#ifdef _WIN32
    return QDir::toNativeSeparators(url.toLocalFile());
#else
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return QDir::toNativeSeparators(PathToText(bytes.toStdString()));
#endif
}

} // namespace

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
    setDragDropMode(QAbstractItemView::DropOnly);
    // Near its edges the list scrolls only by the reordering's own rule.
    setAutoScroll(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
}

int FileListView::selectedPosition() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? 0 : selected.first().row() + 1;
}

void FileListView::selectPosition(int position)
{
    const QModelIndex item = model()->index(position - 1, 0);
    selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The menu takes the button's release, so the press that opened it ends here, as a
// release would: no item is carried once the menu is gone. From the keyboard the menu
// shows at the selected item.
void FileListView::contextMenuEvent(QContextMenuEvent* event)
{
    emit mouseUp();
    emit menuAsked(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : keyboardMenuPosition());
}

// Shift+F10 asks for the menu on Linux as the system does on Windows.
void FileListView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        emit menuAsked(keyboardMenuPosition());
        return;
    }
    QTreeView::keyPressEvent(event);
}

QPoint FileListView::keyboardMenuPosition() const
{
    const QRect item = visualRect(currentIndex());
    const bool shown = item.isValid() && viewport()->rect().contains(item.bottomLeft());
    return viewport()->mapToGlobal(shown ? item.bottomLeft() : QPoint(0, 0));
}

void FileListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit doubleClickedAnywhere();
}

void FileListView::mousePressEvent(QMouseEvent* event)
{
    QTreeView::mousePressEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit itemClick();
    emit mouseDown();
}

// With a button held the list neither drags a selection along nor scrolls by itself:
// carrying an item decides both.
void FileListView::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMove(event->position().toPoint());
    if (event->buttons() == Qt::NoButton)
        QTreeView::mouseMoveEvent(event);
}

void FileListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeView::mouseReleaseEvent(event);
    emit mouseUp();
}

// A list that takes no drops for the moment (another action holds the window) refuses them.
void FileListView::dragEnterEvent(QDragEnterEvent* event)
{
    RefuseOrLeaveAlone(event, acceptDrops());
}

void FileListView::dragMoveEvent(QDragMoveEvent* event)
{
    RefuseOrLeaveAlone(event, acceptDrops());
}

void FileListView::dropEvent(QDropEvent* event)
{
    if (!acceptDrops() || !CanTakeAsCopy(event)) {
        event->ignore();
        return;
    }
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.append(LocalPath(url));
    TakeAsCopy(event);
    emit filesDropped(paths);
}

} // namespace tarvos
