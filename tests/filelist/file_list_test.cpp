#include "filelist/qt/file_list.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

TEST(FileListTest, IsInFileListComparesExactly)
{
    FileList list;
    EXPECT_FALSE(list.IsInFileList("/p/a.jpg"));
    list.AddToFileList("/p/a.jpg");
    EXPECT_TRUE(list.IsInFileList("/p/a.jpg"));
    EXPECT_FALSE(list.IsInFileList("/p/A.jpg"));
    EXPECT_FALSE(list.IsInFileList("/p/a.JPG"));
}

} // namespace
