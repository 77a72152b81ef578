/*
 * Passes every FileSystem call on to an inner file system with the same arguments and returns its
 * result unchanged. A subclass overrides only the calls it needs to watch or alter, and each of
 * those can still reach the inner system through this class's version. No state is kept besides
 * the inner reference.
 */
#pragma once

#include "platform/file_system.h"

namespace tarvos {

// A file system that hands every call to another one; stand-ins derive from it and
// change only the calls they are about.
class ForwardingFileSystem : public FileSystem
{
public:
    // Only a reference is stored, so the inner file system must outlive this object; by default it
    // binds to FileSystem::native().
    explicit ForwardingFileSystem(const FileSystem& inner = FileSystem::native())
        : m_inner(inner)
    {
    }

    int attributes(const std::string& path) const override { return m_inner.attributes(path); }
    bool openForQuery(const std::string& path) const override { return m_inner.openForQuery(path); }
    bool isFolder(const std::string& path) const override { return m_inner.isFolder(path); }
    // Results pass through untouched, including an empty optional or a false value, and an
    // exception thrown by the inner call propagates to the caller.
    bool modificationTimeReadable(const std::string& path) const override
    {
        return m_inner.modificationTimeReadable(path);
    }
    std::optional<ModificationTime> modificationTime(const std::string& path) const override
    {
        return m_inner.modificationTime(path);
    }
    bool isRootFolder(const std::string& folder) const override { return m_inner.isRootFolder(folder); }
    // The visitor is handed on as given, so it is called by the inner system once for each
    // sub-folder that system reports.
    void forEachSubFolder(const std::string& folder,
                          const std::function<void(const std::string& name)>& visit) const override
    {
        m_inner.forEachSubFolder(folder, visit);
    }
    std::vector<FoundFile> findFiles(const std::string& folder, const std::string& pattern) const override
    {
        return m_inner.findFiles(folder, pattern);
    }
    std::vector<std::string> entryNames(const std::string& folder) const override { return m_inner.entryNames(folder); }
    std::optional<FileIdentity> identity(const std::string& path) const override { return m_inner.identity(path); }
    std::optional<Entry> entry(const std::string& path) const override { return m_inner.entry(path); }
    // The betweenChunks callback goes to the inner copy unchanged; a subclass can wrap it to act
    // between chunks, as KillingFileSystem does.
    std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                         const BetweenChunks& betweenChunks) const override
    {
        return m_inner.copyFile(source, target, replace, betweenChunks);
    }
    void moveOnto(const std::string& from, const std::string& to) const override { m_inner.moveOnto(from, to); }
    void removeFile(const std::string& path) const override { m_inner.removeFile(path); }
    // The Trashed value the inner system returns comes back as is, so a caller can later pass its
    // path to restoreFromTrash.
    Trashed moveToTrash(const std::string& path) const override { return m_inner.moveToTrash(path); }
    void restoreFromTrash(const std::string& trashedPath, const std::string& originalPath) const override
    {
        m_inner.restoreFromTrash(trashedPath, originalPath);
    }
    void removeLeftovers(const std::string& folder) const override { m_inner.removeLeftovers(folder); }
    bool sameContent(const std::string& one, const std::string& other) const override
    {
        return m_inner.sameContent(one, other);
    }
    std::optional<ContentDigest> contentDigest(const std::string& path) const override
    {
        return m_inner.contentDigest(path);
    }
    // Ownership of the lock object passes straight from the inner system to the caller.
    std::unique_ptr<FolderLock> lockFolder(const std::string& folder) const override
    {
        return m_inner.lockFolder(folder);
    }
    bool folderLockHeld(const std::string& folder) const override { return m_inner.folderLockHeld(folder); }
    bool mayHoldRunRemains(const std::string& folder) const override { return m_inner.mayHoldRunRemains(folder); }
    // The byte limit is passed on unchanged, so any enforcement of it happens in the inner system.
    OwnTextFile readOwnTextFile(const std::string& path, std::size_t maxBytes) const override
    {
        return m_inner.readOwnTextFile(path, maxBytes);
    }
    std::unique_ptr<Log> createLog(const std::string& path) const override { return m_inner.createLog(path); }
    void flushToDisk(const std::string& path) const override { m_inner.flushToDisk(path); }

private:
    // A const reference: every forwarded call uses the inner system's const interface.
    const FileSystem& m_inner;
};

} // namespace tarvos
