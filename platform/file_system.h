#pragma once

#include "platform/clock_time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvos {

// Which file a path reaches, whatever path text reaches it (links, letter case).
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    // The upper half of a 128-bit file ID (ReFS on Windows); zero elsewhere.
    std::uint64_t fileHigh = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

} // namespace tarvos

template<>
struct std::hash<tarvos::FileIdentity>
{
    std::size_t operator()(const tarvos::FileIdentity& identity) const noexcept
    {
        return std::hash<std::uint64_t>()((identity.file ^ identity.fileHigh * 31u) * 1000003u ^ identity.device);
    }
};

namespace tarvos {

// Size and modification time: a copy carries both from its original, so two files with
// the same fingerprint are taken to hold the same photo.
struct Fingerprint
{
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;

    // FAT keeps times to two seconds, so a copy there may differ by one.
    bool sameAs(const Fingerprint& other) const
    {
        const std::int64_t apart = modifiedSeconds - other.modifiedSeconds;
        return size == other.size && apart >= -2 && apart <= 2;
    }
};

// When a file was last written, to the precision its file system keeps: the instant, and
// what the local clock showed then, by the time zone's rules for that date.
struct ModificationTime
{
    FileTime instant;
    ClockTime local;
};

// A file's size and a hash of its bytes: what a run notes of a file it made or will
// replace, so that a later start acts only on that same file.
struct ContentDigest
{
    std::int64_t size = 0;
    std::uint64_t hash = 0;
    friend bool operator==(const ContentDigest&, const ContentDigest&) = default;
};

// A small text file of the program's own, read only when it proves to be one.
struct OwnTextFile
{
    enum class Status {
        Missing,
        Read,
        // Not a regular file, a link, another user's, or larger than allowed: not read.
        Refused,
    };
    Status status = Status::Missing;
    std::string text;
    // Why it was refused, in plain words.
    std::string whyRefused;
};

// A file that a folder's listing found.
struct FoundFile
{
    std::string name;
    // Whether its attribute value is HiddenArchiveOnly (below); empty where the listing
    // cannot tell.
    std::optional<bool> hiddenArchiveOnly;
};

// Where a file moved to the trash went.
struct Trashed
{
    enum class Outcome {
        Trashed,
        // The file's volume has no trash, or none that can be made or written there: the
        // file was left where it was.
        NoTrash,
    };
    Outcome outcome = Outcome::Trashed;
    // The file's path inside the trash where the system tells it (Linux); empty otherwise.
    std::string trashedPath;
};

// What a name holds, looked at without following a link at the name itself.
struct Entry
{
    enum class Kind { File, Folder, Link, Other };
    Kind kind = Kind::File;
    FileIdentity identity;
    bool readOnly = false;
    Fingerprint fingerprint;
};

// The program's one way to the file system. Paths are UTF-8 text; a failing call
// throws PlatformError (with the path at fault) unless its comment says otherwise.
// copyFile and findFiles may run on several threads at once; every other call runs on one
// thread at a time for each caller (a run's preview makes its queries on a thread of its
// own, beside the window's).
class FileSystem
{
public:
    // The Windows attribute bits that the program compares.
    enum Attribute {
        ReadOnly = 1,
        Hidden = 2,
        System = 4,
        Directory = 16,
        Archive = 32,
        ReparsePoint = 1024,
    };

    virtual ~FileSystem() = default;

    static FileSystem& native();

    // --- queries ---

    virtual int attributes(const std::string& path) const = 0;
    // Opens the path for queries only (no read or write access); false on any failure
    // and for a folder.
    virtual bool openForQuery(const std::string& path) const = 0;
    // True when the path is a folder or a link to one; false on any failure.
    virtual bool isFolder(const std::string& path) const = 0;
    // False on any failure.
    virtual bool modificationTimeReadable(const std::string& path) const = 0;
    // When the file or folder that path reaches, following links, was last written;
    // empty on any failure.
    virtual std::optional<ModificationTime> modificationTime(const std::string& path) const = 0;
    virtual bool isRootFolder(const std::string& folder) const = 0;
    // Calls visit with each direct sub-folder's name, in the order Windows lists a
    // folder (ListingOrderLess); a failure part-way throws after the names already read
    // have been visited.
    virtual void forEachSubFolder(const std::string& folder,
                                  const std::function<void(const std::string& name)>& visit) const = 0;
    // The files (not folders) in folder that match pattern ("*" and "?", letter case
    // ignored) and open for queries, hidden and system files included, in the order
    // Windows lists a folder (ListingOrderLess). Answering the query open and the
    // attribute test from the listing itself spares calls for each file of a large tree.
    virtual std::vector<FoundFile> findFiles(const std::string& folder, const std::string& pattern) const = 0;
    // Every name in folder, of files, folders and links alike, in no particular order.
    virtual std::vector<std::string> entryNames(const std::string& folder) const = 0;
    // The file that path reaches, following links; empty when it reaches none.
    virtual std::optional<FileIdentity> identity(const std::string& path) const = 0;
    // What the name holds now; empty when nothing is there.
    virtual std::optional<Entry> entry(const std::string& path) const = 0;

    // --- copies and the names of files ---

    // Runs between two parts of a long copy, so that the caller can stay responsive.
    using BetweenChunks = std::function<void()>;
    // Copies source's content and modification time to target. The copy is written
    // beside target and takes its name only when complete, so a failure leaves target
    // as it was and nothing else behind. With replace, a file at target is replaced;
    // without, a taken name gives no copy and an empty result. Gives the copy's
    // identity. A source that is not a regular file is refused before it is read, and
    // one that does not end at the size it had when the copy began gives no copy.
    virtual std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                                 const BetweenChunks& betweenChunks) const = 0;
    // Gives the file from the name to in one step, replacing any file there.
    virtual void moveOnto(const std::string& from, const std::string& to) const = 0;
    virtual void removeFile(const std::string& path) const = 0;
    // Moves the file at path (a link as itself, never what it leads to) to the trash of
    // its volume as the desktop does, so that the file manager can put it back: never a
    // copy. A folder is refused. NoTrash where the volume has none (a removable drive on
    // Windows, a Linux volume where no trash can be made or written); the file is then
    // left where it was, as it is on any failure.
    virtual Trashed moveToTrash(const std::string& path) const = 0;
    // Moves a file that moveToTrash put at trashedPath back to originalPath, only while
    // that name is free (nothing there is ever replaced), and then forgets it in the trash.
    // It moves nothing, and throws, unless the trash's own note of the file names
    // originalPath. Throws when the name is taken, the file left in the trash; throws also
    // when the file is back but the trash's note of it cannot be removed. Windows tells no
    // trashed path, so there it always throws.
    virtual void restoreFromTrash(const std::string& trashedPath, const std::string& originalPath) const = 0;
    // Removes the hidden temporary files that copies cut short (the program killed) left
    // in folder: only names the program gives them, regular files of this user. Call it
    // only while holding the folder's lock, which every live run into it holds.
    virtual void removeLeftovers(const std::string& folder) const = 0;
    // True when one, not followed through a link, and other, followed, are two regular
    // files with the same bytes: other then keeps those bytes when one goes. False for
    // one file reached twice and on any failure.
    virtual bool sameContent(const std::string& one, const std::string& other) const = 0;
    // The digest of a regular file, not followed through a link; empty on any failure.
    virtual std::optional<ContentDigest> contentDigest(const std::string& path) const = 0;

    // --- one run at a time in a folder ---

    // Held while a run may change a folder; released when destroyed, and by the system
    // when the process ends, so that a lock that can be taken proves its last holder gone.
    class FolderLock
    {
    public:
        virtual ~FolderLock() = default;
    };
    // Empty when another process holds the folder's lock.
    virtual std::unique_ptr<FolderLock> lockFolder(const std::string& folder) const = 0;
    // Whether another process holds the folder's lock now; takes nothing and creates nothing.
    virtual bool folderLockHeld(const std::string& folder) const = 0;
    // Whether a run, live or killed, may have left hidden temporary files in folder;
    // false only where none can be there. Cheap whatever the folder holds.
    virtual bool mayHoldRunRemains(const std::string& folder) const = 0;

    // --- small text files that must survive a power cut ---

    // A text file that grows at its end while it is open. It is written through one
    // handle, as some card file systems write a file only while it is first open.
    class Log
    {
    public:
        virtual ~Log() = default;
        virtual void append(const std::string& text) = 0;
    };

    // Reads a file only when it is a regular file, not a link, of this user, and of at
    // most maxBytes; it is opened without waiting, so a named pipe is refused, not read.
    virtual OwnTextFile readOwnTextFile(const std::string& path, std::size_t maxBytes) const = 0;
    // Creates the file for adding to its end; throws when a file of that name exists.
    virtual std::unique_ptr<Log> createLog(const std::string& path) const = 0;
    // Returns once everything written to the file system that holds path is on disk.
    virtual void flushToDisk(const std::string& path) const = 0;
};

// An attribute value of exactly hidden + archive (34), as the temporary files of office
// programs carry, and which adding a folder passes over; exact on purpose.
constexpr bool HiddenArchiveOnly(int attributes)
{
    return attributes == (FileSystem::Hidden | FileSystem::Archive);
}

} // namespace tarvos
