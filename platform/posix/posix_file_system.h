#pragma once

#include "platform/file_system.h"
#include "platform/posix/posix_file_copy.h"

#include <mutex>
#include <dirent.h>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace tarvos {

// The file system of Linux and other POSIX systems, with Windows attribute values
// built from each file and the read-only, hidden and system bits of its user.DOSATTRIB
// where Samba or Wine left one.
class PosixFileSystem : public FileSystem
{
public:
    explicit PosixFileSystem(CopyRoutes routes = {});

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
    void flushToDisk(const std::string& path) const override;

private:
    // A file system that ignores letter case (FAT and exFAT cards) may give each spelling
    // of one name its own inode number, so its files are known by their path folded as
    // the card folds names (CardUpperCaseName).
    bool ignoresLetterCase(dev_t device, const std::string& path) const;
    FileIdentity identityOn(const struct stat& info, const std::string& path, bool followLastLink) const;
    std::optional<bool> hiddenArchiveOnly(int folderFd, dev_t device, const std::string& folder,
                                          const dirent& entry) const;
    // FAT and exFAT cards hold no user attributes: after the first refusal, their files
    // are not asked again.
    bool mayHoldUserAttributes(dev_t device) const;
    // Whether the device is a file system in user space, asked once per device.
    bool onFuse(dev_t device, const std::string& path) const;
    void noteNoUserAttributes(dev_t device) const;

    CopyRoutes m_routes;
    // Copies on several threads learn of new devices too.
    mutable std::mutex m_ignoresCaseMutex;
    mutable std::unordered_map<dev_t, bool> m_ignoresCase;
    mutable std::mutex m_fuseMutex;
    mutable std::unordered_map<dev_t, bool> m_fuse;
    mutable std::mutex m_userAttributesMutex;
    mutable std::unordered_set<dev_t> m_withoutUserAttributes;
};

} // namespace tarvos
