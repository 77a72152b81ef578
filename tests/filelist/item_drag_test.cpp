/*
 * Drives drag-reordering in the file list view by sending synthetic mouse events straight to its
 * viewport, on top of the Form1 fixture. While the left button is held, the carried item trades
 * places with whatever item the pointer passes over. The tests check the swaps, that the selection
 * follows the carried item, pointer and cursor feedback, and scrolling. Scrolling depends on the
 * fake desktop's cursor screen row, not on the event position, so each test sets m_desktop's
 * cursor position before it moves.
 */
#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "support/form1_fixture.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTest>

using namespace tarvos;

namespace {

// Screen rows: above 305 and below 364 an exchange scrolls the neighbour into view.
const QPoint HighOnScreen(400, 300);
// Lies between rows 305 and 364, so a drag with the default cursor position never scrolls.
const QPoint MidScreen(400, 330);
// Below row 364, in the zone where an exchange scrolls the next item into view.
const QPoint LowOnScreen(400, 370);

class ItemDragTest : public Form1Fixture
{
protected:
    // Lists /p/1.jpg to /p/count.jpg and puts the desktop cursor in the zone where nothing
    // scrolls.
    void startWith(int count)
    {
        start();
        QStringList items;
        for (int i = 1; i <= count; ++i)
            items.append(QString("/p/%1.jpg").arg(i));
        addItems(items);
        m_desktop.setCursorPos(MidScreen);
    }
    QWidget* viewport() const { return listView()->viewport(); }
    // Positions count from 1; the result is the centre of that item's rectangle in viewport
    // coordinates.
    QPoint over(int position) const { return listView()->visualRect(m_form->fileList().index(position - 1)).center(); }
    // A point near the viewport's bottom-left corner, which the tests use as a spot over no item.
    QPoint emptySpace() const { return QPoint(5, viewport()->height() - 3); }

    void send(QEvent::Type type, QPoint at, Qt::MouseButtons held)
    {
        // A move event carries Qt::NoButton as its button and the held buttons separately; a press
        // or release names the left button.
        QMouseEvent event(type, at, viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          held, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
    void press(QPoint at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void moveHeld(QPoint at) { send(QEvent::MouseMove, at, Qt::LeftButton); }
    // A release leaves no button held.
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void click(int position)
    {
        press(over(position));
        release(over(position));
    }

    int scrollPosition() const { return listView()->verticalScrollBar()->value(); }
    bool whollyVisible(int position) const
    {
        return viewport()->rect().contains(listView()->visualRect(m_form->fileList().index(position - 1)));
    }
    QStringList numbers() const
    {
        QStringList result;
        for (const QString& item : listedItems())
            result.append(item.mid(3, item.size() - 7));
        return result;
    }
};

TEST_F(ItemDragTest, TheCarriedItemTradesPlacesWithEachItemPassed)
{
    startWith(5);
    press(over(3));
    // Moving over the carried item's own position swaps nothing; 4 and then 5 each trade once,
    // giving 1 2 4 3 5 and then 1 2 4 5 3.
    moveHeld(over(3));
    moveHeld(over(4));
    moveHeld(over(5));
    EXPECT_EQ(numbers(), QStringList({"1", "2", "4", "5", "3"}));
    EXPECT_EQ(listView()->selectedPosition(), 5) << "the selection follows the carried file";
    release(over(5));
    // Reordering leaves the rename preview line at its initial text.
    EXPECT_EQ(previewLine()->text(), "Rename Preview:") << "a reorder does not refresh the preview";
}

TEST_F(ItemDragTest, AJumpOverSeveralItemsSwapsOnlyTwo)
{
    startWith(5);
    press(over(1));
    // Passing straight from 1 to 4 swaps only those two; 2 and 3 stay where they are.
    moveHeld(over(4));
    EXPECT_EQ(numbers(), QStringList({"4", "2", "3", "1", "5"}));
}

TEST_F(ItemDragTest, EmptySpaceChangesNothingAndTheDragGoesOnAfterwards)
{
    startWith(3);
    press(over(1));
    moveHeld(emptySpace());
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3"}));
    moveHeld(over(2));
    EXPECT_EQ(numbers(), QStringList({"2", "1", "3"}));
}

TEST_F(ItemDragTest, APointerOutsideTheListReachesNoItem)
{
    startWith(30);
    // Item 10 is scrolled to the top, so rows exist above and below the viewport; points at y = -4
    // and just past its height must hit none of them.
    listView()->scrollTo(m_form->fileList().index(9), QAbstractItemView::PositionAtTop);
    press(over(11));
    moveHeld(QPoint(over(11).x(), -4));
    moveHeld(QPoint(over(11).x(), viewport()->height() + 4));
    EXPECT_EQ(numbers().mid(8, 4), QStringList({"9", "10", "11", "12"}));
}

TEST_F(ItemDragTest, AnItemHoldingTheSamePathIsPassedOver)
{
    start();
    addItems({"/p/a.jpg", "/p/b.jpg", "/p/a.jpg", "/p/c.jpg"});
    press(over(1));
    // Position 3 holds the same path as the carried item, so nothing is exchanged and the
    // selection stays at 1.
    moveHeld(over(3));
    EXPECT_EQ(listedItems(), QStringList({"/p/a.jpg", "/p/b.jpg", "/p/a.jpg", "/p/c.jpg"}));
    EXPECT_EQ(listView()->selectedPosition(), 1);
    moveHeld(over(4));
    // Over position 4 the carried item trades with c, so both copies of a end up together.
    EXPECT_EQ(listedItems(), QStringList({"/p/c.jpg", "/p/b.jpg", "/p/a.jpg", "/p/a.jpg"}));
}

TEST_F(ItemDragTest, AfterTheReleaseMovementsExchangeNothingUntilTheNextPress)
{
    startWith(4);
    // The click's release ends carrying, so a later move with the button held exchanges nothing.
    click(1);
    moveHeld(over(2));
    EXPECT_EQ(numbers(), QStringList({"1", "2", "3", "4"}));

    // A press over empty space starts carrying again with item 1, the item last clicked.
    press(emptySpace());
    moveHeld(over(3));
    EXPECT_EQ(numbers(), QStringList({"3", "2", "1", "4"})) << "a press anywhere carries the item last clicked";
}

TEST_F(ItemDragTest, AnItemRemovedSinceItWasClickedIsCarriedNoMore)
{
    startWith(4);
    click(2);
    // Delete removes the selected item 2, which was also the item to carry.
    QTest::keyClick(listView(), Qt::Key_Delete);
    ASSERT_EQ(numbers(), QStringList({"1", "3", "4"}));
    press(emptySpace());
    moveHeld(over(1));
    moveHeld(over(3));
    EXPECT_EQ(numbers(), QStringList({"1", "3", "4"}));

    click(1);
    // After this button and the two additions, numbers() shows only 7 and 8, so the list was
    // emptied and no earlier item is carried.
    button("PushButton1")->click();
    addItems({"/p/7.jpg", "/p/8.jpg"});
    press(emptySpace());
    moveHeld(over(2));
    EXPECT_EQ(numbers(), QStringList({"7", "8"})) << "a cleared list forgets the carried item";
}

TEST_F(ItemDragTest, EveryMovementFirstGivesThePointerFeedback)
{
    startWith(3);
    press(over(1));
    // A custom pointer is reset to the default by the next move.
    m_form->setMousePointer(Form1::CustomPointer);
    moveHeld(over(2));
    EXPECT_EQ(m_form->MousePointer(), Form1::DefaultPointer);
    // An hourglass survives the move, and the exchange still happens.
    m_form->setMousePointer(Form1::Hourglass);
    moveHeld(over(3));
    EXPECT_EQ(m_form->MousePointer(), Form1::Hourglass);
    EXPECT_EQ(numbers(), QStringList({"2", "3", "1"})) << "reordering goes on while busy";
}

TEST_F(ItemDragTest, TheListsPointerIsTheDragImageAfterAClickAndTheArrowAfterARelease)
{
    // With drag.ico copied into the program's folder, a press gives the viewport a bitmap cursor
    // and a release gives it back the arrow.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVOS_SOURCE_DIR "/assets/drag.ico"), programFile("drag.ico")));
    startWith(2);
    press(over(1));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::BitmapCursor);
    release(over(1));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ItemDragTest, WithoutTheDragImageTheListKeepsItsPointer)
{
    startWith(2);
    press(over(1));
    // Without the icon file the viewport's cursor is never set, and no message box is shown.
    EXPECT_FALSE(viewport()->testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(m_desktop.messageBoxes().isEmpty());
}

// --- scrolling by the pointer's screen row ---

TEST_F(ItemDragTest, AboveRow305AnExchangeScrollsThePreviousItemIntoView)
{
    startWith(30);
    // Position 4 is now at the top, so position 3 lies above the viewport.
    listView()->scrollTo(m_form->fileList().index(3), QAbstractItemView::PositionAtTop);
    ASSERT_FALSE(whollyVisible(3));
    press(over(5));
    m_desktop.setCursorPos(HighOnScreen);
    // Carrying 5 over 4 puts positions 3 to 5 in the order 3 5 4; with the cursor high, position 3
    // is scrolled into view.
    moveHeld(over(4));
    EXPECT_EQ(numbers().mid(2, 3), QStringList({"3", "5", "4"}));
    EXPECT_TRUE(whollyVisible(3));
}

TEST_F(ItemDragTest, AboveRow305AnExchangeAtTheFirstPositionScrollsNothing)
{
    startWith(30);
    // Unscrolled list: at position 1 there is no previous item, so the scroll value stays 0.
    press(over(2));
    m_desktop.setCursorPos(HighOnScreen);
    moveHeld(over(1));
    EXPECT_EQ(numbers().mid(0, 2), QStringList({"2", "1"}));
    EXPECT_EQ(scrollPosition(), 0);
}

TEST_F(ItemDragTest, BelowRow364AnExchangeScrollsTheNextItemIntoView)
{
    startWith(30);
    int last = 1;
    // Finds the last wholly visible position, so that the exchange lands on the bottom edge of the
    // view.
    while (whollyVisible(last + 1))
        ++last;
    press(over(last - 1));
    m_desktop.setCursorPos(LowOnScreen);
    moveHeld(over(last));
    EXPECT_TRUE(whollyVisible(last + 1));
    EXPECT_GT(scrollPosition(), 0);
}

TEST_F(ItemDragTest, BelowRow364AnExchangeAtTheLastPositionScrollsNothing)
{
    startWith(30);
    // Scrolled to the end, so no next item exists below position 30 and the scroll value must stay
    // the same.
    listView()->scrollToBottom();
    const int bottom = scrollPosition();
    press(over(29));
    m_desktop.setCursorPos(LowOnScreen);
    moveHeld(over(30));
    EXPECT_EQ(numbers().mid(28), QStringList({"30", "29"}));
    EXPECT_EQ(scrollPosition(), bottom);
}

TEST_F(ItemDragTest, FromRow305To364NothingScrolls)
{
    startWith(30);
    listView()->scrollTo(m_form->fileList().index(3), QAbstractItemView::PositionAtTop);
    const int before = scrollPosition();
    // Both boundary rows, 305 and 364, fall in the zone that does not scroll.
    for (const QPoint screen : {QPoint(0, 305), QPoint(0, 364)}) {
        // The first pass swaps 5 and 4; in the second, position 5 holds the original 4, which
        // trades back.
        press(over(5));
        m_desktop.setCursorPos(screen);
        moveHeld(over(4));
        release(over(4));
        EXPECT_EQ(scrollPosition(), before) << "screen row " << screen.y();
    }
    EXPECT_EQ(numbers().mid(3, 2), QStringList({"4", "5"})) << "two exchanges, back and forth";
}

} // namespace
