#pragma once

#include "platform/file_system.h"

namespace tarvos {

// The file system of Windows through the W calls: UTF-8 paths become UTF-16 here, in
// the long form from MAX_PATH on, and every failure carries the system's own text.
class WindowsFileSystem : public FileSystem
{
public:
    int attributes(const std::string& path) const override;
    bool openForQuery(const std::string& path) const override;
    bool isFolder(const std::string& path) const override;
    bool modificationTimeReadable(const std::string& path) const override;
    std::optional<ModificationTime> modificationTime(const std::string& path) const override;
    bool isRootFolder(const std::string& folder) const override;
    void forEachSubFolder(const std::string& folder,
                          const std::function<void(const std::string& name)>& visit) const override;
    std::vector<FoundFile> findFiles(const std::string& folder, const std::string& pattern) const override;
    std::vector<std::string> entryNames(const std::string& folder) const override;
    std::optional<FileIdentity> identity(const std::string& path) const override;
    std::optional<Entry> entry(const std::string& path) const override;
    std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                         const BetweenChunks& betweenChunks) const override;
    void moveOnto(const std::string& from, const std::string& to) const override;
    void removeFile(const std::string& path) const override;
    Trashed moveToTrash(const std::string& path) const override;
    void restoreFromTrash(const std::string& trashedPath, const std::string& originalPath) const override;
    void removeLeftovers(const std::string& folder) const override;
    bool sameContent(const std::string& one, const std::string& other) const override;
    std::optional<ContentDigest> contentDigest(const std::string& path) const override;
    std::unique_ptr<FolderLock> lockFolder(const std::string& folder) const override;
    bool mayHoldRunRemains(const std::string& folder) const override;
    bool folderLockHeld(const std::string& folder) const override;
    OwnTextFile readOwnTextFile(const std::string& path, std::size_t maxBytes) const override;
    std::unique_ptr<Log> createLog(const std::string& path) const override;
    // Flushes the whole volume where Windows allows it (to administrators); otherwise
    // every file in the folder that this process may write, then the folder's own
    // entries where the file system can flush them.
    void flushToDisk(const std::string& path) const override;
};

} // namespace tarvos
