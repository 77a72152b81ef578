#pragma once

#include <QTreeView>

namespace tarvos {

class FileList;

// The list control in report style: one column with a header, single selection,
// unsorted. It reports the Delete key and every double-click, on an item or not, the
// mouse events that carry an item along the list, and the files dropped on it. It
// never starts a drag of its own items.
class FileListView : public QTreeView
{
    Q_OBJECT

public:
    FileListView(FileList* items, QWidget* parent = nullptr);

    // The selected item's position from 1, or 0 when none is selected.
    int selectedPosition() const;
    void selectPosition(int position);

signals:
    void deletePressed();
    void doubleClickedAnywhere();
    // A press on an item, after the item has become the selected one.
    void itemClick();
    void mouseDown();
    // position is in the list's viewport.
    void mouseMove(QPoint position);
    void mouseUp();
    // Local paths in the order of the drop's file list.
    void filesDropped(const QStringList& paths);
    // The list's menu is asked for, by the right button, the Menu key or Shift+F10, to
    // show at globalPosition.
    void menuAsked(QPoint globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPoint keyboardMenuPosition() const;
};

} // namespace tarvos
