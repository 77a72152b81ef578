/*
 * Checks that ReadOnlyFile opens only a regular file when a POSIX path reaches something else.
 * Each case's make function builds its target inside the test's own TempTree and returns the path
 * to open. The test constructs a ReadOnlyFile from that path and compares isOpen with the case's
 * expected value.
 */
#include "platform/read_only_file.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// What POSIX systems have besides files and folders. Opening a named pipe waits until
// something writes to it: a test that fails here hangs rather than fails.
struct PosixOpeningCase
{
    const char* name;
    // Makes what the path reaches, and gives the path.
    std::function<std::string(const TempTree& tree)> make;
    // Only the link to a regular file expects true; every other kind of target must stay closed.
    bool opens;
};

class PosixReadOnlyFileTest : public ::testing::TestWithParam<PosixOpeningCase>
{
protected:
    TempTree m_tree;
};

TEST_P(PosixReadOnlyFileTest, OpensOnlyARegularFileWithoutWaiting)
{
    const PosixOpeningCase& c = GetParam();
    const ReadOnlyFile file(c.make(m_tree));
    EXPECT_EQ(file.isOpen(), c.opens);
}

// It throws rather than asserting because a gtest ASSERT cannot appear in a function that returns
// a string, and a failed setup still has to stop the case.
std::string MakePipe(const TempTree& tree)
{
    if (mkfifo(tree.path("pipe.jpg").c_str(), 0600) != 0)
        throw std::runtime_error("cannot make a named pipe");
    return tree.path("pipe.jpg");
}

const PosixOpeningCase PosixOpeningCases[] = {
    {"named_pipe", MakePipe, false},
    {"link_to_a_named_pipe",
     [](const TempTree& tree) {
         tree.createLink("link.jpg", MakePipe(tree));
         return tree.path("link.jpg");
     },
     false},
    {"link_to_a_file",
     [](const TempTree& tree) {
         tree.createFile("photo.jpg", "bytes");
         // The link target is relative, so it resolves from the link's own folder in the tree.
         tree.createLink("link.jpg", "photo.jpg");
         return tree.path("link.jpg");
     },
     true},
    {"link_to_a_folder",
     [](const TempTree& tree) {
         tree.createDir("folder");
         tree.createLink("link.jpg", "folder");
         return tree.path("link.jpg");
     },
     false},
    {"link_to_nothing",
     [](const TempTree& tree) {
         tree.createLink("link.jpg", "missing.jpg");
         return tree.path("link.jpg");
     },
     false},
    {"character_device", [](const TempTree&) { return std::string("/dev/null"); }, false},
};
INSTANTIATE_NAMED_CASES(Table, PosixReadOnlyFileTest, PosixOpeningCases);

} // namespace
