#pragma once

#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>

#include <functional>

namespace tarvos {

class FileList;
class FileListView;

// Carrying an item up and down the list with the mouse: the item last clicked trades
// texts with every item the pointer reaches while a button is held on the list.
class ItemDrag
{
public:
    // screenPointer gives the pointer's position on the screen, in pixels; dragCursorFile
    // is the image the list's pointer takes while an item is picked.
    ItemDrag(FileListView& view, FileList& items, std::function<QPoint()> screenPointer, QString dragCursorFile);

    void ItemClick();
    void MouseDown();
    void MouseMove(QPoint position);
    void MouseUp();

private:
    void exchange(int hoverPosition);
    void scrollNextTo(int hoverPosition);

    FileListView& m_view;
    FileList& m_items;
    std::function<QPoint()> m_screenPointer;
    QString m_dragCursorFile;
    // DragActive: from a press on the list to the next release on it.
    bool m_dragActive = false;
    // DragItem: the carried item; none once that item is removed from the list.
    QPersistentModelIndex m_dragItem;
    // HoverItem: the item under the pointer, during one movement only.
    QPersistentModelIndex m_hoverItem;
};

} // namespace tarvos
