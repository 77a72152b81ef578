/*
 * Tests the file list's context menu, found by its object name "ListMenu". The checks cover its
 * entries and shortcuts, which entries are enabled for a given list size and selection, and the
 * Alt-key moves. The ordering commands run against table-backed photo metadata and a fake desktop
 * that records message boxes. The last tests check that the menu opens from the right button, the
 * Menu key and Shift+F10. The parameterised tables are named cases, and positions in them count
 * from 1.
 */
#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "filelist/qt/list_menu.h"
#include "support/form1_fixture.h"
#include "support/named_cases.h"
#include "support/table_sources.h"
#include "support/temp_tree.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <map>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// The ten non-separator entries in menu order; the preview entry ends in the single ellipsis
// character U+2026.
const QStringList MenuTexts = {"Order by Date Taken", "Order by Name", "Order by File Date", "Reverse Order",
                               "Move Up", "Move Down", "Move to Top", "Move to Bottom",
                               "Preview All New Names\u2026", "Take Back Last Run"};

class ListMenuTest : public Form1Fixture
{
protected:
    // Looks the menu up among the form's children by object name.
    QMenu& menu() const { return *m_form->findChild<QMenu*>(QStringLiteral("ListMenu")); }
    QList<QAction*> entries() const
    {
        QList<QAction*> found;
        for (QAction* action : menu().actions())
            if (!action->isSeparator())
                found.append(action);
        return found;
    }
    QAction* entry(const QString& text) const
    {
        for (QAction* action : entries())
            if (action->text() == text)
                return action;
        // Records a failure without stopping the test and returns null.
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }
    QStringList enabledEntries() const
    {
        QStringList enabled;
        for (QAction* action : entries())
            if (action->isEnabled())
                enabled.append(action->text());
        return enabled;
    }
    void listLetters(int count)
    {
        for (int at = 0; at < count; ++at)
            addItems({QString("/p/%1.jpg").arg(QChar('a' + at))});
    }
    // Takes a model row from 0, unlike the fixture's positions, which count from 1.
    QPoint itemAt(int row) const { return listView()->visualRect(listView()->model()->index(row, 0)).center(); }
};

TEST_F(ListMenuTest, OffersTheOrdersThenTheMovesWithTheirKeys)
{
    start();
    QStringList texts;
    for (QAction* action : entries())
        texts.append(action->text());
    EXPECT_EQ(texts, MenuTexts);
    EXPECT_EQ(entry("Move Up")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
    EXPECT_EQ(entry("Move Down")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Down));
    EXPECT_EQ(entry("Move to Top")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Home));
    EXPECT_EQ(entry("Move to Bottom")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_End));
    EXPECT_EQ(entry("Preview All New Names\u2026")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // 13 = 10 entries + 3 separators.
    EXPECT_EQ(menu().actions().size(), 13) << "a separator between orders, moves, the preview and the take back";
}

struct AvailabilityCase
{
    const char* name;
    int items;
    int selected; // from 1; 0 for none
    QStringList enabled;
};

class MenuAvailabilityTest : public ListMenuTest, public ::testing::WithParamInterface<AvailabilityCase>
{
};

TEST_P(MenuAvailabilityTest, DisablesWhatCannotApply)
{
    const AvailabilityCase& c = GetParam();
    start();
    listLetters(c.items);
    if (c.selected > 0)
        listView()->selectPosition(c.selected);
    EXPECT_EQ(enabledEntries(), c.enabled);
}

const QStringList Preview = {QStringLiteral("Preview All New Names\u2026")};
const QStringList Orders = {"Order by Date Taken", "Order by Name", "Order by File Date", "Reverse Order"};

// An empty list enables nothing, not even the preview; a single item allows only the preview;
// moves need a selection, and each entry is offered only where it can move the item.
const AvailabilityCase AvailabilityCases[] = {
    {"empty_list", 0, 0, {}},
    {"one_item_has_no_order_to_change", 1, 1, Preview},
    {"nothing_selected", 3, 0, Orders + Preview},
    {"first_selected", 3, 1, Orders + QStringList{"Move Down", "Move to Bottom"} + Preview},
    {"middle_selected", 3, 2, Orders + QStringList{"Move Up", "Move Down", "Move to Top", "Move to Bottom"} + Preview},
    {"last_selected", 3, 3, Orders + QStringList{"Move Up", "Move to Top"} + Preview},
};
INSTANTIATE_NAMED_CASES(Table, MenuAvailabilityTest, AvailabilityCases);

struct KeyCase
{
    const char* name;
    int selected;
    Qt::Key key;
    QString expected;
    int selectedAfter;
};

class MoveKeyTest : public ListMenuTest, public ::testing::WithParamInterface<KeyCase>
{
protected:
    // Character 3 of "/p/x.jpg" is the item's letter, so a list of four items reads like "abcd".
    QString order() const
    {
        QString letters;
        for (const QString& item : listedItems())
            letters += item.at(3);
        return letters;
    }
};

// The keys work on the list without the menu; the moved item stays selected.
TEST_P(MoveKeyTest, MovesTheSelectedItem)
{
    const KeyCase& c = GetParam();
    start();
    listLetters(4);
    // Keys reach a shortcut only in the active window, as a user's do.
    QApplication::setActiveWindow(m_form.get());
    listView()->setFocus();
    listView()->selectPosition(c.selected);
    // The shortcuts need Alt, so the keys are sent with the Alt modifier.
    QTest::keyClick(listView(), c.key, Qt::AltModifier);
    EXPECT_EQ(order(), c.expected);
    EXPECT_EQ(listView()->selectedPosition(), c.selectedAfter);
}

// "up" selects position 3 (c) and moves it to 2, giving acbd; the cases at the edges leave the
// order and the selection unchanged.
const KeyCase KeyCases[] = {
    {"up", 3, Qt::Key_Up, "acbd", 2},
    {"down", 2, Qt::Key_Down, "acbd", 3},
    {"to_top", 3, Qt::Key_Home, "cabd", 1},
    {"to_bottom", 2, Qt::Key_End, "acdb", 4},
    {"up_at_the_top_does_nothing", 1, Qt::Key_Up, "abcd", 1},
    {"down_at_the_bottom_does_nothing", 4, Qt::Key_Down, "abcd", 4},
    {"to_top_at_the_top_does_nothing", 1, Qt::Key_Home, "abcd", 1},
};
INSTANTIATE_NAMED_CASES(Table, MoveKeyTest, KeyCases);

// Photos from two cameras listed folder by folder, and a scan without a date taken: the
// list takes the order they were taken in, the scan placed by its file's date, and says so.
TEST_F(ListMenuTest, OrderByDateTakenPutsThePhotosInTheOrderTheyWereTaken)
{
    TempTree files;
    for (const char* name : {"camera/IMG_1.jpg", "camera/IMG_2.jpg", "phone/P_1.jpg", "phone/scan.png"})
        files.createFile(name, name);
    // All times fall on the same day, so only the hour differs: 9, 14 and 11.
    const auto at = [](int hour) { return ClockTime{2024, 5, 1, hour, 0, 0, 0}; };
    const TableMetadata metadata({{files.path("camera/IMG_1.jpg"), at(9)},
                                  {files.path("camera/IMG_2.jpg"), at(14)},
                                  {files.path("phone/P_1.jpg"), at(11)}});
    // The scan has no entry in the table, so it is the one photo without a date taken.
    m_photoMetadata = &metadata;
    start();
    const auto item = [&](const char* name) { return QString::fromStdString(files.path(name)); };
    addItems({item("camera/IMG_1.jpg"), item("camera/IMG_2.jpg"), item("phone/P_1.jpg"), item("phone/scan.png")});
    listView()->selectPosition(2);
    // Queues an OK answer for the message box that the ordering shows.
    m_desktop.answerMessageBox(Desktop::Ok);

    entry("Order by Date Taken")->trigger();

    // The scan's file was written just now, after every photo was taken.
    EXPECT_EQ(listedItems(),
              QStringList({item("camera/IMG_1.jpg"), item("phone/P_1.jpg"), item("camera/IMG_2.jpg"),
                           item("phone/scan.png")}));
    // Position 2 held IMG_2 (14:00), which moves to position 3.
    EXPECT_EQ(listView()->selectedPosition(), 3) << "the selected photo stays selected";
    EXPECT_EQ(m_desktop.messageTexts(),
              QStringList({"1 of the 4 files has no date taken; it was placed by the date its file was last changed."}));
    // The progress bar shows its initial text again after reading.
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->text(), "Progress Bar") << "the bar as it was";
    EXPECT_EQ(m_form->MousePointer(), Form1::DefaultPointer);
    EXPECT_EQ(previewLine()->text(), "Rename Preview:") << "the preview line is left alone";
}

TEST_F(ListMenuTest, OrderByNameAndReverseNeedNoReading)
{
    start();
    addItems({"/p/IMG_10.jpg", "/p/img_9.jpg", "/o/IMG_2.jpg"});
    entry("Order by Name")->trigger();
    // The /o folder sorts first; img_9 comes before IMG_10 because 9 is less than 10.
    EXPECT_EQ(listedItems(), QStringList({"/o/IMG_2.jpg", "/p/img_9.jpg", "/p/IMG_10.jpg"}));
    entry("Reverse Order")->trigger();
    EXPECT_EQ(listedItems(), QStringList({"/p/IMG_10.jpg", "/p/img_9.jpg", "/o/IMG_2.jpg"}));
    // Ordering by name or reversing shows no message.
    EXPECT_TRUE(m_desktop.messageTexts().isEmpty());
}

// The right button's press opens the menu, which takes its release: no item is carried
// when the pointer later moves over the list with no button held.
TEST_F(ListMenuTest, TheRightButtonOpensTheMenuAndCarriesNothing)
{
    start();
    listLetters(3);
    QWidget* viewport = listView()->viewport();
    // Right press, then the context-menu event that opens the menu, then a move with no button
    // held, which must exchange nothing.
    QTest::mousePress(viewport, Qt::RightButton, {}, itemAt(0));
    QContextMenuEvent opened(QContextMenuEvent::Mouse, itemAt(0), viewport->mapToGlobal(itemAt(0)));
    QApplication::sendEvent(viewport, &opened);
    EXPECT_TRUE(menu().isVisible());
    menu().hide();
    QMouseEvent moved(QEvent::MouseMove, itemAt(2), viewport->mapToGlobal(itemAt(2)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(viewport, &moved);
    EXPECT_EQ(listedItems(), QStringList({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}));
}

TEST_F(ListMenuTest, TheMenuKeyAndShiftF10OpenTheMenuAtTheSelectedItem)
{
    start();
    listLetters(3);
    listView()->setFocus();
    listView()->selectPosition(2);
    // A keyboard-reason event with empty positions, so the menu has to place itself by the
    // selection.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
    QApplication::sendEvent(listView()->viewport(), &menuKey);
    EXPECT_TRUE(menu().isVisible()) << "the Menu key";
    menu().hide();
    QTest::keyClick(listView(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(menu().isVisible()) << "Shift+F10";
    const QRect item = listView()->visualRect(listView()->model()->index(1, 0));
    // The point one pixel below and right of the selected item's bottom-left corner, in screen
    // coordinates, must lie inside the menu.
    EXPECT_TRUE(menu().geometry().contains(listView()->viewport()->mapToGlobal(item.bottomLeft()) + QPoint(1, 1)))
        << "at the selected item";
    menu().hide();
}

} // namespace
