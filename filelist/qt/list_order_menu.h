#pragma once

#include "filelist/list_move.h"
#include "filelist/list_ordering.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <functional>

class QAction;
class QMenu;

namespace tarvos {

class FileListView;

// The list's menu: the orders of the whole list and the moves of its selected item, each
// also on a key of its own where the menu shows it. An entry that cannot apply is
// disabled: on an empty list, with nothing selected, at the list's end, and while
// another action holds the window (busy).
class ListOrderMenu : public QObject
{
    Q_OBJECT

public:
    ListOrderMenu(FileListView& view, std::function<bool()> busy);
    ~ListOrderMenu() override;

    // Enables each entry as the list, its selection and the window now allow.
    void refresh();
    void showAt(QPoint globalPosition);
    QMenu& menu() { return *m_menu; }

signals:
    void orderChosen(tarvos::ListOrderKind kind);
    void moveChosen(tarvos::ListMove move);

private:
    QAction* addEntry(const QString& text, const char* name);

    FileListView& m_view;
    std::function<bool()> m_busy;
    QMenu* m_menu;
    std::array<QAction*, 4> m_orders{};
    std::array<QAction*, 4> m_moves{};
};

} // namespace tarvos
