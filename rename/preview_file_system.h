#pragma once

#include "platform/file_system.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarvos {

// A file system that answers as if every change asked of it had been made, and changes
// nothing: it reads through to the real one and keeps the copies, moves and removals in
// memory. A rename run carried out on it is the run's own plan, written nowhere: no copy,
// no lock, no notes. A copy is checked as far as the run would find out before reading
// a byte (the photo is there and a regular file, the new name fits the file system).
class PreviewFileSystem : public FileSystem
{
public:
    explicit PreviewFileSystem(const FileSystem& real);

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
    bool folderLockHeld(const std::string& folder) const override;
    bool mayHoldRunRemains(const std::string& folder) const override;

    OwnTextFile readOwnTextFile(const std::string& path, std::size_t maxBytes) const override;
    std::unique_ptr<Log> createLog(const std::string& path) const override;
    void flushToDisk(const std::string& path) const override;

private:
    // A file the preview made or moved: under which name, and the real file whose bytes
    // it holds.
    struct Made
    {
        std::string path;
        Entry entry;
        std::string contentPath;
        FileIdentity content;
    };
    // What a path holds in the preview: a file it made, nothing (the preview moved or
    // removed the real file), or whatever the real file system holds.
    struct Found
    {
        const Made* made = nullptr;
        bool gone = false;
    };

    Found find(const std::string& path) const;
    Made contentOf(const std::string& source, const std::optional<Entry>& entry) const;
    std::string key(const std::string& path) const;
    bool ignoresLetterCase(const std::string& folder) const;
    bool sameRealFile(const std::string& one, const std::string& other) const;
    // The name holds nothing from now on.
    void forget(const std::string& path) const;
    void put(Made made, const std::string& target) const;
    std::string realContentPath(const std::string& path) const;

    const FileSystem& m_real;
    // Copies are asked for from several threads at once.
    mutable std::recursive_mutex m_mutex;
    mutable std::unordered_map<std::string, Made> m_made;
    mutable std::unordered_set<std::string> m_gone;
    mutable std::unordered_map<std::string, bool> m_ignoresCase;
    mutable std::string m_lastFolderText;
    mutable std::string m_lastFolder;
    mutable bool m_lastIgnoresCase = false;
    mutable std::uint64_t m_nextFile = 0;
};

} // namespace tarvos
