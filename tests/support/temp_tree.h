#pragma once

#include <string>

// A folder tree in a fresh temporary folder, removed with everything in it at the end.
// Paths are given relative to the tree's root with "/" between names.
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
    // Records the Windows attribute value in user.DOSATTRIB, as Samba and Wine do;
    // false where the file system keeps no user attributes.
    bool setDosAttributes(const std::string& relative, int value) const;

private:
    std::string m_root;
};
