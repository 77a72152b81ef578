/*
 * Tests the FileList model on its own: path lookup with an exact, case-sensitive match, and
 * reorder, which moves every row in one layout change while a QItemSelectionModel keeps the
 * selected item selected.
 */
#include "filelist/qt/file_list.h"

#include <QItemSelectionModel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

TEST(FileListTest, IsInFileListComparesExactly)
{
    FileList list;
    EXPECT_FALSE(list.IsInFileList("/p/a.jpg"));
    list.AddToFileList("/p/a.jpg");
    EXPECT_TRUE(list.IsInFileList("/p/a.jpg"));
    // A path that differs only in letter case, in either the name or the extension, does not
    // match.
    EXPECT_FALSE(list.IsInFileList("/p/A.jpg"));
    EXPECT_FALSE(list.IsInFileList("/p/a.JPG"));
}

// One step for the whole list, with the selected item still selected where it went.
TEST(FileListTest, AReorderMovesEveryItemAtOnceAndTheSelectionFollowsItsItem)
{
    FileList list;
    list.AddToFileList(QStringList{"/p/a.jpg", "/p/b.jpg", "/p/c.jpg", "/p/d.jpg"});
    QItemSelectionModel selection(&list);
    selection.setCurrentIndex(list.index(1), QItemSelectionModel::ClearAndSelect);
    QSignalSpy layouts(&list, &FileList::layoutChanged);

    // Position i takes the item that was at order[i]: a,b,c,d becomes d,b,a,c, so b stays at row
    // 1.
    list.reorder({3, 1, 0, 2});

    EXPECT_EQ(layouts.count(), 1);
    const QStringList expected = {"/p/d.jpg", "/p/b.jpg", "/p/a.jpg", "/p/c.jpg"};
    // itemText counts positions from 1, while model rows count from 0.
    for (int position = 1; position <= 4; ++position)
        EXPECT_EQ(list.itemText(position), expected[position - 1]);
    ASSERT_EQ(selection.selectedIndexes().size(), 1);
    EXPECT_EQ(selection.selectedIndexes().first().row(), 1) << "b stayed in place";

    // {3,2,1,0} turns d,b,a,c into c,a,b,d, which moves b from row 1 to row 2.
    list.reorder({3, 2, 1, 0});
    EXPECT_EQ(selection.selectedIndexes().first().row(), 2) << "b followed";
    EXPECT_EQ(list.itemText(3), "/p/b.jpg");
}

} // namespace
