// Every test program keeps the trash of its runs to itself: the data folder, where the
// home trash lies, is a temporary folder of the process's own, so that no test puts a
// file into the trash of the user who runs it. Programs the tests start inherit it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <cstdlib>
#endif

namespace {

class OwnTrash : public ::testing::Environment
{
public:
    void SetUp() override
    {
#ifndef _WIN32
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvos-test-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        setenv("XDG_DATA_HOME", m_folder.c_str(), 1);
#endif
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::string m_folder;
};

[[maybe_unused]] ::testing::Environment* const Registered = ::testing::AddGlobalTestEnvironment(new OwnTrash);

} // namespace
