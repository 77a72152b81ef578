#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Which file a path reaches, whatever path text reaches it (links, letter case).
struct FileIdentity
{
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

template<>
struct std::hash<FileIdentity>
{
    std::size_t operator()(const FileIdentity& identity) const noexcept
    {
        return std::hash<std::uint64_t>()(identity.file * 1000003u ^ identity.device);
    }
};

// The program's one way to the file system. Paths are UTF-8 text; a failing call
// throws PlatformError unless its comment says otherwise.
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
    virtual bool isRootFolder(const std::string& folder) const = 0;
    // Calls visit with each direct sub-folder's name, in the order Windows lists a
    // folder (ListingOrderLess); a failure part-way throws after the names already read
    // have been visited.
    virtual void forEachSubFolder(const std::string& folder,
                                  const std::function<void(const std::string& name)>& visit) const = 0;
    // Names of the files (not folders) in folder that match pattern ("*" and "?",
    // letter case ignored) and open for queries, hidden and system files included, in
    // the order Windows lists a folder (ListingOrderLess). Answering the query open
    // from the listing itself spares a call per file on a large tree.
    virtual std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern) const = 0;
    virtual std::optional<FileIdentity> identity(const std::string& path) const = 0;
    // False on any failure.
    virtual bool canRead(const std::string& path) const = 0;

    // --- copies ---

    // Runs between two parts of a long copy, so that the caller can stay responsive.
    using BetweenChunks = std::function<void()>;
    // Copies source's content and modification time onto target, replacing any file
    // there. The copy is written beside target and takes its name only when complete:
    // a failure leaves target as it was and nothing else behind. Gives the copy's identity.
    virtual FileIdentity copyOnto(const std::string& source, const std::string& target,
                                  const BetweenChunks& betweenChunks) const = 0;
    // Copies source into a new file under an unused hidden name in folder; gives its path.
    // A failure leaves nothing behind.
    virtual std::string copyToTemporaryFile(const std::string& source, const std::string& folder,
                                            const BetweenChunks& betweenChunks) const = 0;
    // Gives the file from the name to in one step, replacing any file there.
    virtual void moveOnto(const std::string& from, const std::string& to) const = 0;
    virtual void removeFile(const std::string& path) const = 0;
};
