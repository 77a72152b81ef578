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

// The list's menu: the orders of the whole list, the moves of its selected item, the
// preview of every new name, each also on a key of its own where the menu shows it, and
// the take back of the last run. An entry that cannot apply is disabled: on an empty
// list, with nothing selected, at the list's end, with no run to take back, and while
// another action holds the window (busy).
class ListMenu : public QObject
{
    Q_OBJECT

public:
    // runToTakeBack is asked each time the menu opens.
    ListMenu(FileListView& view, std::function<bool()> busy, std::function<bool()> runToTakeBack = {});
    ~ListMenu() override;

    // Enables each entry as the list, its selection and the window now allow.
    void refresh();
    void showAt(QPoint globalPosition);
    QMenu& menu() { return *m_menu; }

signals:
    void orderChosen(tarvos::ListOrderKind kind);
    void moveChosen(tarvos::ListMove move);
    void previewChosen();
    void takeBackChosen();

private:
    QAction* addEntry(const QString& text, const char* name);

    FileListView& m_view;
    std::function<bool()> m_busy;
    QMenu* m_menu;
    std::array<QAction*, 4> m_orders{};
    std::array<QAction*, 4> m_moves{};
    QAction* m_preview = nullptr;
    std::function<bool()> m_runToTakeBack;
    QAction* m_takeBack = nullptr;
};

} // namespace tarvos
