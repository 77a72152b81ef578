#include "platform/photo_metadata.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

using namespace tarvos;

namespace {

// Opening a named pipe waits until something writes to it; the reading never opens one.
TEST(PosixPhotoMetadata, ANamedPipeHasNoDateTakenAndIsNotWaitedFor)
{
    const TempTree tree;
    ASSERT_EQ(mkfifo(tree.path("pipe.jpg").c_str(), 0600), 0);
    tree.createLink("link.jpg", tree.path("pipe.jpg"));
    EXPECT_EQ(PhotoMetadata::native().dateTaken(tree.path("pipe.jpg")), std::nullopt);
    EXPECT_EQ(PhotoMetadata::native().dateTaken(tree.path("link.jpg")), std::nullopt);
}

} // namespace
