#pragma once

#include "platform/file_system.h"

// The file system of Linux and other POSIX systems, with Windows attribute values
// built from each file (or taken from its user.DOSATTRIB where Samba or Wine left one).
class PosixFileSystem : public FileSystem
{
public:
    int attributes(const std::string& path) const override;
    bool openForQuery(const std::string& path) const override;
    bool isFolder(const std::string& path) const override;
    bool modificationTimeReadable(const std::string& path) const override;
    bool isRootFolder(const std::string& folder) const override;
    void forEachSubFolder(const std::string& folder,
                          const std::function<void(const std::string& name)>& visit) const override;
    std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern) const override;
    std::optional<FileIdentity> identity(const std::string& path) const override;
    bool canRead(const std::string& path) const override;
    FileIdentity copyOnto(const std::string& source, const std::string& target,
                          const BetweenChunks& betweenChunks) const override;
    std::string copyToTemporaryFile(const std::string& source, const std::string& folder,
                                    const BetweenChunks& betweenChunks) const override;
    void moveOnto(const std::string& from, const std::string& to) const override;
    void removeFile(const std::string& path) const override;
};
