/*
 * Builds the list's menu from two tables of order and move entries plus the preview and take back
 * entries, and turns each chosen entry into a signal. The move and preview actions are also added
 * to the view, so their keys work without the menu. refresh sets which entries are enabled. It
 * runs on every change of the model's rows, reset, layout or selection, and as the menu opens,
 * where take back is also asked of runToTakeBack.
 */
#include "filelist/qt/list_menu.h"

#include "filelist/qt/file_list_view.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>

namespace tarvos {

namespace {

// One order entry: the kind its signal carries, its shown text, and the object name its action
// gets.
struct OrderEntry
{
    ListOrderKind kind;
    const char* text;
    const char* name;
};

// Four entries, one for each slot of m_orders.
constexpr OrderEntry OrderEntries[] = {
    {ListOrderKind::DateTaken, "Order by Date Taken", "OrderByDateTaken"},
    {ListOrderKind::Name, "Order by Name", "OrderByName"},
    {ListOrderKind::FileDate, "Order by File Date", "OrderByFileDate"},
    {ListOrderKind::Reverse, "Reverse Order", "ReverseOrder"},
};

struct MoveEntry
{
    ListMove move;
    const char* text;
    const char* name;
    QKeyCombination key;
};

// Also four, filling m_moves; each key is Alt with an arrow, Home or End.
constexpr MoveEntry MoveEntries[] = {
    {ListMove::Up, "Move Up", "MoveUp", Qt::ALT | Qt::Key_Up},
    {ListMove::Down, "Move Down", "MoveDown", Qt::ALT | Qt::Key_Down},
    {ListMove::ToTop, "Move to Top", "MoveToTop", Qt::ALT | Qt::Key_Home},
    {ListMove::ToBottom, "Move to Bottom", "MoveToBottom", Qt::ALT | Qt::Key_End},
};

} // namespace

ListMenu::ListMenu(FileListView& view, std::function<bool()> busy, std::function<bool()> runToTakeBack)
    : QObject(&view)
    , m_view(view)
    , m_busy(std::move(busy))
    , m_menu(new QMenu(&view))
    , m_runToTakeBack(std::move(runToTakeBack))
{
    m_menu->setObjectName(QStringLiteral("ListMenu"));
    m_menu->setAccessibleName(QStringLiteral("List"));
    // The lambda copies the entry's kind, so each action emits its own kind.
    for (std::size_t at = 0; at < std::size(OrderEntries); ++at) {
        const OrderEntry& entry = OrderEntries[at];
        m_orders[at] = addEntry(QString::fromLatin1(entry.text), entry.name);
        connect(m_orders[at], &QAction::triggered, this, [this, kind = entry.kind] { emit orderChosen(kind); });
    }
    m_menu->addSeparator();
    for (std::size_t at = 0; at < std::size(MoveEntries); ++at) {
        const MoveEntry& entry = MoveEntries[at];
        m_moves[at] = addEntry(QString::fromLatin1(entry.text), entry.name);
        // The keys work on the list without the menu too.
        m_moves[at]->setShortcut(QKeySequence(entry.key));
        // The key acts only while the list itself has focus.
        m_moves[at]->setShortcutContext(Qt::WidgetShortcut);
        m_view.addAction(m_moves[at]);
        connect(m_moves[at], &QAction::triggered, this, [this, move = entry.move] { emit moveChosen(move); });
    }
    m_menu->addSeparator();
    m_preview = addEntry(QStringLiteral("Preview All New Names\u2026"), "PreviewAllNewNames");
    // Anywhere in the window, so that it can be asked for while typing in a box.
    m_preview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_preview->setShortcutContext(Qt::WindowShortcut);
    m_view.addAction(m_preview);
    connect(m_preview, &QAction::triggered, this, &ListMenu::previewChosen);
    m_menu->addSeparator();
    m_takeBack = addEntry(QStringLiteral("Take Back Last Run"), "TakeBackLastRun");
    // It stays disabled until the menu opens and runToTakeBack reports a run.
    m_takeBack->setEnabled(false);
    connect(m_takeBack, &QAction::triggered, this, &ListMenu::takeBackChosen);
    // The record on disk is looked at only as the menu opens, not at each change of the list.
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        refresh();
        // An empty runToTakeBack keeps take back disabled and is never called, and neither is it
        // called while busy.
        m_takeBack->setEnabled(!m_busy() && m_runToTakeBack && m_runToTakeBack());
    });
    QAbstractItemModel* items = m_view.model();
    // Both insertions and removals refresh, so the order and move entries follow the row count.
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(items, changed, this, &ListMenu::refresh);
    connect(items, &QAbstractItemModel::modelReset, this, &ListMenu::refresh);
    connect(items, &QAbstractItemModel::layoutChanged, this, &ListMenu::refresh);
    connect(m_view.selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListMenu::refresh);
    refresh();
}

ListMenu::~ListMenu() = default;

QAction* ListMenu::addEntry(const QString& text, const char* name)
{
    QAction* action = m_menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void ListMenu::refresh()
{
    const bool free = !m_busy();
    // For example, with one item the orders stay disabled, as count > 1 fails, while preview is
    // enabled. With none selected, every move is disabled.
    const auto count = static_cast<std::size_t>(m_view.model()->rowCount());
    const int selected = m_view.selectedPosition();
    for (QAction* order : m_orders)
        order->setEnabled(free && count > 1);
    for (std::size_t at = 0; at < std::size(MoveEntries); ++at)
        m_moves[at]->setEnabled(free && selected > 0 &&
                                CanMove(count, static_cast<std::size_t>(selected - 1), MoveEntries[at].move));
    m_preview->setEnabled(free && count > 0);
    // When the window is free, take back is left as the menu's opening set it, since only that
    // opening asks whether a run exists.
    if (!free)
        m_takeBack->setEnabled(false);
}

void ListMenu::showAt(QPoint globalPosition)
{
    m_menu->popup(globalPosition);
}

} // namespace tarvos
