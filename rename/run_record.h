#pragma once

#include "platform/file_system.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tarvos {

// The record of the last run, kept in the per-user data folder (never among the photos),
// from which the run can be taken back. Each change is noted before it is made, so that
// a run killed on the way can be taken back too; a waiting copy is noted once made, as
// the run's notes in its folder take it back should the run be stopped first. Each line ends with a hash of the record
// up to it: a record edited by hand, cut in its middle or written by another program
// does not prove itself, and is not obeyed.

inline constexpr const char* RunRecordFileName = "last run.txt";
// A record of a hundred thousand copies takes about 40 MB; anything far larger is none.
inline constexpr std::size_t MostRecordBytes = 128u << 20;

// Lines that prove they follow each other as written: each ends with a tab and the hash
// of the line before it joined with its own text.
class ChainedLines
{
public:
    explicit ChainedLines(std::unique_ptr<FileSystem::Log> log);
    void append(const std::vector<std::string>& fields);

private:
    std::unique_ptr<FileSystem::Log> m_log;
    std::string m_chain;
};

// The fields of every line, once each proves itself and the first is firstLine; empty
// with why set otherwise. A last line without its end was cut short by a kill and is
// left out.
std::optional<std::vector<std::vector<std::string>>> ReadChainedLines(const std::string& text,
                                                                      const std::string& firstLine, std::string& why);

// Notes the changes of one run as the run makes them. Never throws: where a line cannot
// be written, the record is removed, so that no take back acts on half of it, and
// failure() says why.
class RunRecord
{
public:
    // Starts the record in dataFolder in place of the last one. Empty while another
    // window's run holds the data folder: that run's record stays the last.
    static std::unique_ptr<RunRecord> start(const FileSystem& fileSystem, const std::string& dataFolder);
    ~RunRecord();

    // A copy to a name that was free, or free once its file was set aside.
    void copy(const std::string& target, const std::string& source);
    // A copy over the run's own earlier copy, or over a file with the photo's bytes.
    void copyOver(const std::string& target, const std::string& source);
    void setAside(const std::string& target);
    void trashed(const std::string& target, const std::string& trashedPath);
    void kept(const std::string& target, const std::string& keptAs);
    // The file set aside is back at target, which the run left as it found it.
    void putBack(const std::string& target);
    // A waiting copy made beside its new name.
    void wait(const std::string& waiting, const std::string& source);
    // The waiting copy takes target's name; what target held (a listed photo's bytes, empty
    // for a link) is then held by the file that will be at keeper.
    void place(const std::string& waiting, const std::string& target, const std::optional<ContentDigest>& replaced,
               const std::string& keeper);
    // A photo's own name given another spelling.
    void respell(const std::string& from, const std::string& to);
    void end();

    // Empty while the record is whole.
    const std::string& failure() const { return m_failure; }

private:
    RunRecord(const FileSystem& fileSystem, std::string path, std::unique_ptr<FileSystem::FolderLock> lock);
    void note(const std::vector<std::string>& fields, std::initializer_list<const std::string*> inFolders);
    void noteFolderOf(const std::string& path);

    const FileSystem& m_fileSystem;
    std::string m_path;
    std::unique_ptr<FileSystem::FolderLock> m_lock;
    std::unique_ptr<ChainedLines> m_lines;
    std::unordered_set<std::string> m_folders;
    std::string m_failure;
};

// One name in a destination folder that the run changed, as the record tells it.
struct RecordedName
{
    // What the name held before the run.
    enum class Before {
        Free,
        // A file with the very bytes of the photo at sameBytesAs, which the run copied
        // over it.
        SameBytes,
        // A file moved to the trash (at setAsideAt) or kept beside (setAsideAt).
        Trashed,
        Kept,
        // The run was stopped as it set the file there aside: where it went is not known.
        SetAside,
        // A listed photo, whose bytes the run's copy at keeper holds.
        Listed,
        // A link, a name only.
        Link,
        // The photo at spelledAs, under another spelling of its name.
        OtherSpelling,
    };

    std::string path;
    Before before = Before::Free;
    std::string setAsideAt;
    std::optional<ContentDigest> listedBytes;
    std::string keeper;
    std::string spelledAs;
    std::string sameBytesAs;
    // The photo whose copy the run left at this name; empty when none is there.
    std::string copyOf;
    // A waiting copy's name: the copy was to take its new name in the placing.
    bool placed = false;
};

// What a record says, once every line of it proves itself.
struct RecordedRun
{
    // The destination folders, the first the run's own.
    std::vector<std::string> folders;
    // In the order the run first changed them.
    std::vector<RecordedName> names;
};

std::optional<RecordedRun> ReadRunRecord(const std::string& text, std::string& why);

} // namespace tarvos
