#include "support/temp_tree.h"

#include "platform/file_system.h"
#include "platform/path_style.h"
#include "platform/platform_error.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#include "platform/windows/windows_path.h"
#include "platform/windows/windows_text.h"
#include <windows.h>
#else
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/xattr.h>
#endif

namespace tarvos {

namespace fs = std::filesystem;

namespace {

std::string RandomName()
{
    static std::mt19937_64 random{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = "tarvos-tree-";
    for (int i = 0; i < 8; ++i)
        name += digits[random() % 36];
    return name;
}

[[noreturn]] void Fail(const std::string& what, const std::string& path)
{
    throw std::runtime_error("cannot " + what + " " + path);
}

#ifdef _WIN32

// The W calls with the long form where a path needs it: trees here may be deeper than
// MAX_PATH, which std::filesystem does not reach on Windows.
bool MakeFolder(const std::string& path)
{
    return CreateDirectoryW(WidePath(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

void MakeFolders(const std::string& path)
{
    for (std::size_t end = path.find('\\', 3); end != std::string::npos; end = path.find('\\', end + 1))
        MakeFolder(path.substr(0, end));
    if (!MakeFolder(path))
        Fail("create", path);
}

void WriteWhole(const std::string& path, const std::string& content)
{
    const HANDLE file =
        CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool done = file != INVALID_HANDLE_VALUE
        && WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr)
        && written == content.size();
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!done)
        Fail("write", path);
}

std::string ReadWhole(const std::string& path)
{
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    std::string text;
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

template<typename Visit>
void ForEachName(const std::string& folder, Visit visit)
{
    WIN32_FIND_DATAW entry {};
    const HANDLE search = FindFirstFileW(WidePath(folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..")
            visit(Utf8Text(name), entry.dwFileAttributes);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

void RemoveEntry(const std::string& path, DWORD attributes)
{
    SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(WidePath(path).c_str());
    else
        DeleteFileW(WidePath(path).c_str());
}

void RemoveTree(const std::string& folder)
{
    ForEachName(folder, [&](const std::string& name, DWORD attributes) {
        const std::string path = folder + "\\" + name;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            RemoveTree(path);
        RemoveEntry(path, attributes);
    });
    RemoveEntry(folder, FILE_ATTRIBUTE_DIRECTORY);
}

#else

void MakeFolders(const std::string& path)
{
    fs::create_directories(path);
}

void WriteWhole(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary);
    if (!(file << content))
        Fail("write", path);
}

std::string ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

#endif

} // namespace

TempTree::TempTree()
{
#ifdef _WIN32
    wchar_t temporary[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temporary);
    std::string folder = Utf8Text(temporary);
#else
    std::string folder = fs::temp_directory_path().string();
#endif
    if (!folder.empty() && folder.back() == Separator())
        folder.pop_back();
    for (;;) {
        const std::string root = folder + Separator() + RandomName();
#ifdef _WIN32
        const bool made = CreateDirectoryW(WideText(root).c_str(), nullptr);
#else
        const bool made = fs::create_directory(root);
#endif
        if (made) {
            m_root = root;
            return;
        }
    }
}

TempTree::~TempTree()
{
#ifdef _WIN32
    RemoveTree(m_root);
#else
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
#endif
}

std::string TempTree::path(const std::string& relative) const
{
    std::string native = relative;
    std::replace(native.begin(), native.end(), '/', Separator());
    return relative.empty() ? m_root : m_root + Separator() + native;
}

std::string TempTree::folder(const std::string& relative) const
{
    return path(relative) + Separator();
}

void TempTree::createDir(const std::string& relative) const
{
    MakeFolders(path(relative));
}

void TempTree::createFile(const std::string& relative, const std::string& content) const
{
    const std::string file = path(relative);
    MakeFolders(file.substr(0, file.rfind(Separator())));
    WriteWhole(file, content);
}

void TempTree::createLink(const std::string& relative, const std::string& target) const
{
#ifdef _WIN32
    const std::string link = path(relative);
    const bool absolute = target.size() > 1 && target[1] == ':';
    const std::string reached = absolute ? target : link.substr(0, link.rfind('\\') + 1) + target;
    const DWORD attributes = GetFileAttributesW(WidePath(reached).c_str());
    const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    const DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE | (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    if (!CreateSymbolicLinkW(WidePath(link).c_str(), WideText(target).c_str(), flags))
        Fail("link", link);
#else
    fs::create_symlink(target, path(relative));
#endif
}

bool TempTree::setDosAttributes(const std::string& relative, int value) const
{
#ifdef _WIN32
    if (!SetFileAttributesW(WidePath(path(relative)).c_str(), static_cast<DWORD>(value)))
        return false;
#else
    char text[16];
    const int length = std::snprintf(text, sizeof text, "0x%x", value);
    if (lsetxattr(path(relative).c_str(), "user.DOSATTRIB", text, static_cast<size_t>(length), 0) != 0)
        return false;
#endif
    try {
        return FileSystem::native().attributes(path(relative)) == value;
    } catch (const PlatformError&) {
        return false;
    }
}

std::string TempTree::read(const std::string& relative) const
{
    return ReadWhole(path(relative));
}

std::vector<std::string> TempTree::names(const std::string& relative) const
{
    std::vector<std::string> found;
#ifdef _WIN32
    ForEachName(path(relative), [&](const std::string& name, DWORD) { found.push_back(name); });
#else
    for (const auto& entry : fs::directory_iterator(path(relative)))
        found.push_back(entry.path().filename().string());
#endif
    std::sort(found.begin(), found.end());
    return found;
}

void TempTree::remove(const std::string& relative) const
{
#ifdef _WIN32
    RemoveEntry(path(relative), GetFileAttributesW(WidePath(path(relative)).c_str()));
#else
    fs::remove(path(relative));
#endif
}

} // namespace tarvos
