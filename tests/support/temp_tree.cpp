#include "support/temp_tree.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/xattr.h>

TempTree::TempTree()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvos-tree-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_root = pattern;
}

TempTree::~TempTree()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::string TempTree::path(const std::string& relative) const
{
    return relative.empty() ? m_root : m_root + "/" + relative;
}

std::string TempTree::folder(const std::string& relative) const
{
    return path(relative) + "/";
}

void TempTree::createDir(const std::string& relative) const
{
    std::filesystem::create_directories(path(relative));
}

void TempTree::createFile(const std::string& relative, const std::string& content) const
{
    std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
    std::ofstream(path(relative), std::ios::binary) << content;
}

void TempTree::createLink(const std::string& relative, const std::string& target) const
{
    std::filesystem::create_symlink(target, path(relative));
}

bool TempTree::setDosAttributes(const std::string& relative, int value) const
{
    char text[16];
    const int length = std::snprintf(text, sizeof text, "0x%x", value);
    return lsetxattr(path(relative).c_str(), "user.DOSATTRIB", text, static_cast<size_t>(length), 0) == 0;
}
