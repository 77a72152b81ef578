/*
 * Carries one item along the list, driven by the view's mouse signals: a press on an item gives
 * ItemClick, then MouseDown. ItemClick picks the selected item, and each MouseMove while active
 * swaps the carried text with the hovered item's and may scroll. MouseUp ends the carrying. The
 * carried item is a persistent index that is moved to the hover row after each swap, so it stays
 * on its text.
 */
#include "filelist/qt/item_drag.h"

#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "platform/platform_error.h"
#include "platform/qt/cursor_file.h"

#include <utility>

namespace tarvos {

namespace {

// Screen rows between which an exchange scrolls nothing.
constexpr int ScrollUpBelowRow = 305;
constexpr int ScrollDownBeyondRow = 364;

} // namespace

ItemDrag::ItemDrag(FileListView& view, FileList& items, std::function<QPoint()> screenPointer,
                   QString dragCursorFile)
    : m_view(view)
    , m_items(items)
    , m_screenPointer(std::move(screenPointer))
    , m_dragCursorFile(std::move(dragCursorFile))
{
}

// Without its image file the list keeps the pointer it has.
void ItemDrag::ItemClick()
{
    try {
        m_view.viewport()->setCursor(LoadCursorFile(m_dragCursorFile));
    } catch (const PlatformError&) {
    }
    const int selected = m_view.selectedPosition();
    // With nothing selected the index is invalid, so later moves exchange nothing.
    m_dragItem = selected > 0 ? QPersistentModelIndex(m_items.index(selected - 1)) : QPersistentModelIndex();
}

void ItemDrag::MouseDown()
{
    m_dragActive = true;
}

void ItemDrag::MouseMove(QPoint position)
{
    if (!m_dragActive)
        return;
    // The held button keeps the pointer's movements coming from outside the list too;
    // only an item that is shown under the pointer counts.
    if (m_view.viewport()->rect().contains(position))
        m_hoverItem = m_view.indexAt(position);
    if (m_hoverItem.isValid() && m_dragItem.isValid()) {
        const int hoverPosition = m_hoverItem.row() + 1;
        // Items with equal text are never swapped, which also covers the carried item hovering
        // over itself.
        if (m_items.itemText(m_dragItem.row() + 1) != m_items.itemText(hoverPosition)) {
            exchange(hoverPosition);
            scrollNextTo(hoverPosition);
        }
    }
    m_hoverItem = QPersistentModelIndex();
}

void ItemDrag::MouseUp()
{
    m_dragActive = false;
    m_view.viewport()->setCursor(Qt::ArrowCursor);
}

void ItemDrag::exchange(int hoverPosition)
{
    const int dragPosition = m_dragItem.row() + 1;
    const QString carried = m_items.itemText(dragPosition);
    m_items.setItemText(dragPosition, m_items.itemText(hoverPosition));
    m_items.setItemText(hoverPosition, carried);
    m_view.selectPosition(hoverPosition);
    // The carried text now sits at hoverPosition, so the index and the selection move there.
    m_dragItem = m_items.index(hoverPosition - 1);
}

void ItemDrag::scrollNextTo(int hoverPosition)
{
    // For example, a pointer at screen row 300 scrolls to the item above the hovered one, and at
    // row 400 to the item below. Between rows 305 and 364 nothing scrolls.
    const int row = m_screenPointer().y();
    if (row < ScrollUpBelowRow) {
        if (hoverPosition >= 2)
            m_view.scrollTo(m_items.index(hoverPosition - 2));
    } else if (row > ScrollDownBeyondRow) {
        if (m_items.count() >= hoverPosition + 1)
            m_view.scrollTo(m_items.index(hoverPosition));
    }
}

} // namespace tarvos
