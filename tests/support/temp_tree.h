#pragma once

#include <string>
#include <vector>

namespace tarvos {

// A folder tree in a fresh temporary folder, removed with everything in it at the end.
// Paths are given relative to the tree's root with "/" between names, and come back in
// the system's own form (with "\" on Windows) and in UTF-8.
class TempTree
{
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // The root without a trailing separator.
    const std::string& root() const { return m_root; }
    std::string path(const std::string& relative) const;
    // The folder's path with the trailing separator that folder lists carry.
    std::string folder(const std::string& relative) const;

    void createDir(const std::string& relative) const;
    void createFile(const std::string& relative, const std::string& content = "") const;
    void createLink(const std::string& relative, const std::string& target) const;
    // Gives the file the Windows attribute value on disk: with SetFileAttributesW on
    // Windows, elsewhere in user.DOSATTRIB as Samba and Wine record it. False where the
    // file does not then read as that value (no user attributes here, or bits that the
    // file system keeps no record of).
    bool setDosAttributes(const std::string& relative, int value) const;

    std::string read(const std::string& relative) const;
    // The names in the folder, in byte order.
    std::vector<std::string> names(const std::string& relative = "") const;
    void remove(const std::string& relative) const;

private:
    std::string m_root;
};

} // namespace tarvos
