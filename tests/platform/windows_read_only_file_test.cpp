/*
 * Checks ReadOnlyFile against what a path can reach on Windows. A table of cases each builds its
 * target, whether a file, folder, device or named pipe, and reports whether an open is expected.
 * Handles each target needs are kept in a vector that outlives the ReadOnlyFile. A second fixture
 * holds one ten-byte file open through a separate handle. It shows which sharing modes let
 * ReadOnlyFile open, read and map the file, and that its own open does not block others from
 * writing, renaming or deleting.
 */
#include "platform/read_only_file.h"

#include "platform/windows/windows_handle.h"
#include "platform/windows/windows_path.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <windows.h>

using namespace tarvos;

// Real files on the C: drive, and what else a path reaches on Windows.
namespace {

using named_cases::PrintTo;

// An explicit count keeps unterminated buffers and mapped memory from being read past their end.
std::string Text(const void* bytes, std::size_t count)
{
    return {static_cast<const char*>(bytes), count};
}

struct WindowsOpeningCase
{
    const char* name;
    // Makes what the path reaches, with the handles that must stay open for it, and
    // gives the path.
    std::function<std::string(const TempTree& tree, std::vector<WindowsHandle>& held)> make;
    bool opens;
};

class WindowsReadOnlyFileOpeningTest : public ::testing::TestWithParam<WindowsOpeningCase>
{
protected:
    TempTree m_tree;
};

TEST_P(WindowsReadOnlyFileOpeningTest, OpensOnlyARegularFileWithoutWaiting)
{
    const WindowsOpeningCase& c = GetParam();
    // Declared before the file, so the held handles are destroyed after it and stay open for the
    // whole check.
    std::vector<WindowsHandle> held;
    const std::string path = c.make(m_tree, held);
    // The test needs the constructor to return even for a pipe, so an open that would wait on a
    // server counts as a failure.
    const ReadOnlyFile file(path);
    EXPECT_EQ(file.isOpen(), c.opens) << path;
}

std::string PipeName()
{
    // Pipe names are shared across the machine; the process id keeps test processes run side by
    // side from meeting on one pipe.
    return "\\\\.\\pipe\\tarvos-read-only-file-" + std::to_string(GetCurrentProcessId());
}

// A pipe whose one instance waits for a reader to connect.
std::string WaitingPipe(std::vector<WindowsHandle>& held)
{
    const std::string name = PipeName();
    // Outbound with a maximum of one instance, so the pipe can be read from the client side and
    // taken by a single connection, with 4096-byte buffers.
    held.emplace_back(CreateNamedPipeW(WidePath(name).c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                       4096, 4096, 0, nullptr));
    if (!held.back().isOpen())
        throw std::runtime_error("cannot make the pipe " + name);
    return name;
}

const WindowsOpeningCase WindowsOpeningCases[] = {
    {"path_longer_than_max_path",
     [](const TempTree& tree, std::vector<WindowsHandle>&) {
         // Each folder name is 120 characters, within a single name's limit, so only the whole
         // path is long.
         const std::string relative = std::string(120, 'a') + "/" + std::string(120, 'b') + "/photo.jpg";
         tree.createFile(relative, "bytes");
         return tree.path(relative);
     },
     true},
    {"name_beyond_the_basic_plane",
     [](const TempTree& tree, std::vector<WindowsHandle>&) {
         tree.createFile("\xF0\x9F\x93\xB7 2021.jpg", "bytes");
         return tree.path("\xF0\x9F\x93\xB7 2021.jpg");
     },
     true},
    {"folder_with_a_trailing_separator",
     [](const TempTree& tree, std::vector<WindowsHandle>&) {
         tree.createDir("Fotos");
         // folder gives the path with its trailing separator, as the case's name says.
         return tree.folder("Fotos");
     },
     false},
    {"drive_root", [](const TempTree&, std::vector<WindowsHandle>&) { return std::string("C:\\"); }, false},
    {"null_device", [](const TempTree&, std::vector<WindowsHandle>&) { return std::string("NUL"); }, false},
    {"pipe_waiting_for_a_reader",
     [](const TempTree&, std::vector<WindowsHandle>& held) { return WaitingPipe(held); }, false},
    {"pipe_whose_only_instance_is_taken",
     [](const TempTree&, std::vector<WindowsHandle>& held) {
         const std::string name = WaitingPipe(held);
         // The client takes the only instance with no sharing, so a further open finds the pipe
         // busy.
         held.emplace_back(CreateFileW(WidePath(name).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
         if (!held.back().isOpen())
             throw std::runtime_error("cannot connect to " + name);
         return name;
     },
     false},
    {"missing_pipe", [](const TempTree&, std::vector<WindowsHandle>&) { return PipeName(); }, false},
    {"name_longer_than_any_file_system_holds",
     [](const TempTree& tree, std::vector<WindowsHandle>&) { return tree.path(std::string(256, 'a') + ".jpg"); },
     false},
};
INSTANTIATE_NAMED_CASES(Table, WindowsReadOnlyFileOpeningTest, WindowsOpeningCases);

// --- files other programs hold open ---

class WindowsReadOnlyFileTest : public ::testing::Test
{
protected:
    // Ten known bytes, so offsets read back as digits: offset 2 with count 3 gives "234".
    void SetUp() override { m_tree.createFile("photo.jpg", "0123456789"); }

    WindowsHandle openPhoto(DWORD access, DWORD sharing) const
    {
        return WindowsHandle(CreateFileW(WidePath(m_tree.path("photo.jpg")).c_str(), access, sharing, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    }

    TempTree m_tree;
};

// As an editor holds a photo it saves: writing, and letting others read.
TEST_F(WindowsReadOnlyFileTest, AFileAnotherProgramHoldsOpenForWritingIsReadAndMapped)
{
    // The other program writes and allows only reading, so ReadOnlyFile must ask for read access
    // alone and share writing.
    const WindowsHandle writer = openPhoto(GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_TRUE(writer.isOpen());
    ReadOnlyFile file(m_tree.path("photo.jpg"));
    ASSERT_TRUE(file.isOpen());
    char buffer[16] = {};
    EXPECT_EQ(file.readAt(2, buffer, 3).bytes, 3u);
    EXPECT_EQ(Text(buffer, 3), "234");
    const std::byte* mapped = file.map();
    ASSERT_NE(mapped, nullptr);
    // The mapping starts at the file's first byte and shows all ten.
    EXPECT_EQ(Text(mapped, 10), "0123456789");
}

TEST_F(WindowsReadOnlyFileTest, AFileAnotherProgramHoldsWithoutSharingDoesNotOpen)
{
    // Sharing 0 refuses every later open, so isOpen must be false.
    const WindowsHandle holder = openPhoto(GENERIC_READ, 0);
    ASSERT_TRUE(holder.isOpen());
    const ReadOnlyFile file(m_tree.path("photo.jpg"));
    EXPECT_FALSE(file.isOpen());
}

// Reading dates for the list must not stand in the way of a program that writes, renames
// or removes the photo meanwhile.
TEST_F(WindowsReadOnlyFileTest, WhileOpenTheFileIsWrittenRenamedAndRemovedByOthers)
{
    const ReadOnlyFile file(m_tree.path("photo.jpg"));
    ASSERT_TRUE(file.isOpen());
    {
        // This open only succeeds if ReadOnlyFile shared write access; the writer closes at the
        // end of the block.
        const WindowsHandle writer = openPhoto(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(writer.isOpen());
        DWORD written = 0;
        // Writes "ab" over "01" at offset 0.
        ASSERT_TRUE(WriteFile(writer.get(), "ab", 2, &written, nullptr));
    }
    char buffer[4] = {};
    EXPECT_EQ(file.readAt(0, buffer, 4).bytes, 4u);
    // The read after the writer closed sees its two bytes followed by the unchanged "23".
    EXPECT_EQ(Text(buffer, 4), "ab23");
    // The rename with flags 0 and the delete after it succeed only if ReadOnlyFile's handle shares
    // deletion.
    EXPECT_TRUE(MoveFileExW(WidePath(m_tree.path("photo.jpg")).c_str(), WidePath(m_tree.path("renamed.jpg")).c_str(),
                            0));
    EXPECT_TRUE(DeleteFileW(WidePath(m_tree.path("renamed.jpg")).c_str()));
}

} // namespace
