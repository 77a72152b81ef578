/*
 * Writes the record of one run's changes as tab-separated lines, each closed by a hash chained
 * over every line before it, and reads such a record back into the names the run changed.
 * RunRecord::start takes the data folder's lock, replaces any earlier record and writes two header
 * lines. Each later note first writes a folder line for any folder not yet noted, then the change
 * itself. Any write failure drops the log and deletes the file, after which notes do nothing. On
 * reading, ReadChainedLines proves the chain and the first line, and RecordReader folds the rest,
 * in order, into a RecordedRun.
 */
#include "rename/run_record.h"

#include "common/split_text.h"
#include "platform/content_digest.h"
#include "platform/path_parts.h"
#include "platform/platform_error.h"
#include "rename/copy_reason.h"
#include "rename/journal_notes.h"
#include "rename/note_fields.h"

#include <cinttypes>
#include <cstdio>
#include <unordered_map>
#include <utility>

namespace tarvos {

namespace {

const std::string FirstLine = "Tarvos run record 1";
const std::string About = "# Tarvos reads this file to take back its last run. Changed by hand, it is refused.";
const std::string FolderTag = "folder";
const std::string CopyTag = "copy";
const std::string CopyOverTag = "over";
const std::string SetAsideTag = "aside";
const std::string TrashedTag = "trashed";
const std::string KeptTag = "kept";
const std::string PutBackTag = "back";
const std::string WaitTag = "wait";
const std::string PlaceTag = "place";
const std::string RespellTag = "respell";
const std::string EndTag = "end";

// The longest line, hash included, that ReadChainedLines accepts: 32 KiB.
constexpr std::size_t MostLineBytes = 32u << 10;

// Hashes the previous hash followed by the new text and prints the 64-bit result as 16 zero-padded
// hex digits; the first line chains from the empty string.
std::string ChainAfter(const std::string& chain, const std::string& text)
{
    DigestBuilder builder;
    builder.add(chain.data(), chain.size());
    builder.add(text.data(), text.size());
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016" PRIx64, builder.digest().hash);
    return hex;
}

} // namespace

ChainedLines::ChainedLines(std::unique_ptr<FileSystem::Log> log)
    : m_log(std::move(log))
{
}

void ChainedLines::append(const std::vector<std::string>& fields)
{
    std::string line = NoteLine(fields);
    // The last character of NoteLine's text is dropped so the tab and hash can go before the line
    // end written below.
    line.pop_back();
    // The hash covers only the fields and their tabs, yet through m_chain it depends on every
    // earlier line, so a removed, reordered or edited line breaks every hash after it.
    m_chain = ChainAfter(m_chain, line);
    m_log->append(line + "\t" + m_chain + "\n");
}

std::optional<std::vector<std::vector<std::string>>> ReadChainedLines(const std::string& text,
                                                                      const std::string& firstLine, std::string& why)
{
    std::vector<std::string> lines = SplitText(text, '\n');
    // Drops what follows the last line end: empty for a whole file, or the unfinished tail of a
    // line cut off by a kill.
    lines.pop_back();
    std::vector<std::vector<std::string>> read;
    std::string chain;
    for (const std::string& line : lines) {
        const auto tab = line.rfind('\t');
        // A line fails if it is too long, has no tab, or its stored hash differs from the one
        // rebuilt from the previous hash and its text.
        if (line.size() > MostLineBytes || tab == std::string::npos
            || line.substr(tab + 1) != ChainAfter(chain, line.substr(0, tab))) {
            // A failure on the very first line points to another writer or format; any later
            // failure means lines were changed after writing.
            why = read.empty() ? "it was not written by this version of Tarvos" : "it was changed after Tarvos wrote it";
            return std::nullopt;
        }
        chain = line.substr(tab + 1);
        read.push_back(SplitText(line.substr(0, tab), '\t'));
        // The first line must be a single field equal to firstLine, so a record in another format
        // is refused even when its chain holds.
        if (read.size() == 1 && read.front() != std::vector<std::string>{firstLine}) {
            why = "it was not written by this version of Tarvos";
            return std::nullopt;
        }
    }
    // Reached when no whole line was read.
    if (read.empty()) {
        why = "it is empty";
        return std::nullopt;
    }
    return read;
}

std::unique_ptr<RunRecord> RunRecord::start(const FileSystem& fileSystem, const std::string& dataFolder)
{
    std::unique_ptr<FileSystem::FolderLock> lock;
    const std::string path = InFolder(dataFolder, RunRecordFileName);
    // Every path returns this object; a failed start leaves m_lines null, so each later note does
    // nothing and failure() says why.
    std::unique_ptr<RunRecord> record(new RunRecord(fileSystem, path, nullptr));
    try {
        record->m_lock = fileSystem.lockFolder(dataFolder);
        if (!record->m_lock) {
            record->m_failure = "another Tarvos window is renaming photos, and its run is the one Tarvos can take back";
            return record;
        }
        // The previous record is removed first, so the log is created fresh at the path.
        if (fileSystem.entry(path))
            fileSystem.removeFile(path);
        record->m_lines = std::make_unique<ChainedLines>(fileSystem.createLog(path));
        record->m_lines->append({FirstLine});
        record->m_lines->append({About});
        // Flushed before the run's first change, so the header is on disk before anything it
        // describes.
        fileSystem.flushToDisk(path);
    } catch (const PlatformError& error) {
        record->m_lines.reset();
        record->m_failure = "its record could not be written (" + ReasonFor(error, {}) + ")";
    }
    return record;
}

RunRecord::RunRecord(const FileSystem& fileSystem, std::string path, std::unique_ptr<FileSystem::FolderLock> lock)
    : m_fileSystem(fileSystem)
    , m_path(std::move(path))
    , m_lock(std::move(lock))
{
}

RunRecord::~RunRecord()
{
    if (!m_lines)
        return;
    // The log is released before the flush, so the flush covers every line written.
    m_lines.reset();
    try {
        m_fileSystem.flushToDisk(m_path);
    } catch (const PlatformError&) {
        // Each line was written before its change; only a power cut now could cost the last.
    }
}

void RunRecord::note(const std::vector<std::string>& fields, std::initializer_list<const std::string*> inFolders)
{
    if (!m_lines)
        return;
    try {
        // Folder lines are written before the change that needs them, because the reader refuses a
        // path whose folder it has not yet seen.
        for (const std::string* path : inFolders)
            noteFolderOf(*path);
        std::vector<std::string> escaped;
        for (const std::string& field : fields)
            escaped.push_back(EscapedField(field));
        m_lines->append(escaped);
    } catch (const PlatformError& error) {
        // A record missing a line must not be used to take the run back, so the log is dropped,
        // which makes later notes do nothing, and the file is removed.
        m_lines.reset();
        m_failure = "its record could not be written (" + ReasonFor(error, {}) + ")";
        try {
            m_fileSystem.removeFile(m_path);
        } catch (const PlatformError&) {
            m_failure += ", and what was written of it could not be removed";
        }
    }
}

void RunRecord::noteFolderOf(const std::string& path)
{
    // The folder is stored without trailing separators and written once per record; the reader
    // adds the separator back when it compares.
    const std::string folder = WithoutSeparators(FolderPart(path));
    if (m_folders.insert(folder).second)
        m_lines->append({FolderTag, EscapedField(folder)});
}

void RunRecord::copy(const std::string& target, const std::string& source)
{
    note({CopyTag, target, source}, {&target});
}

void RunRecord::copyOver(const std::string& target, const std::string& source)
{
    note({CopyOverTag, target, source}, {&target});
}

void RunRecord::setAside(const std::string& target)
{
    note({SetAsideTag, target}, {&target});
}

void RunRecord::trashed(const std::string& target, const std::string& trashedPath)
{
    note({TrashedTag, target, trashedPath}, {&target});
}

void RunRecord::kept(const std::string& target, const std::string& keptAs)
{
    note({KeptTag, target, keptAs}, {&target, &keptAs});
}

void RunRecord::putBack(const std::string& target)
{
    note({PutBackTag, target}, {&target});
}

void RunRecord::wait(const std::string& waiting, const std::string& source)
{
    note({WaitTag, waiting, source}, {&waiting});
}

void RunRecord::place(const std::string& waiting, const std::string& target,
                      const std::optional<ContentDigest>& replaced, const std::string& keeper)
{
    // A digest splits into two fields; with none, the single tab splits into two empty fields,
    // which the reader takes to mean a link.
    const std::vector<std::string> bytes = SplitText(replaced ? DigestFields(*replaced) : "\t", '\t');
    // An empty keeper has no folder to note, so it is left out of the folder list.
    if (keeper.empty())
        note({PlaceTag, waiting, target, bytes[0], bytes[1], keeper}, {&waiting, &target});
    else
        note({PlaceTag, waiting, target, bytes[0], bytes[1], keeper}, {&waiting, &target, &keeper});
}

void RunRecord::respell(const std::string& from, const std::string& to)
{
    note({RespellTag, from, to}, {&from, &to});
}

void RunRecord::end()
{
    // The reader refuses any line after this one.
    note({EndTag}, {});
}

namespace {

// Folds the lines into what each name held before the run and holds after it.
class RecordReader
{
public:
    std::optional<RecordedRun> read(const std::vector<std::vector<std::string>>& lines)
    {
        // Starts at 1 because ReadChainedLines already checked the first line; any line after end,
        // or any line take rejects, makes the whole record damaged.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (m_ended || !take(lines[i]))
                return refuse("it is damaged");
        }
        // Folder lines are written only along with a change, so a record with none noted no
        // change.
        if (m_run.folders.empty())
            return refuse("the run changed nothing");
        return m_run;
    }

    const std::string& why() const { return m_why; }

private:
    std::optional<RecordedRun> refuse(const std::string& why)
    {
        m_why = why;
        return std::nullopt;
    }

    bool take(const std::vector<std::string>& raw)
    {
        const std::optional<std::vector<std::string>> unescaped = UnescapedFields(raw);
        if (!unescaped)
            return false;
        const std::vector<std::string>& fields = *unescaped;
        const std::string& tag = fields[0];
        // A comment line, such as the About line, must be a single field.
        if (tag.starts_with("#"))
            return fields.size() == 1;
        if (tag == EndTag && fields.size() == 1)
            return m_ended = true;
        if (tag == FolderTag && fields.size() == 2)
            return folder(fields[1]);
        if ((tag == CopyTag || tag == WaitTag || tag == CopyOverTag) && fields.size() == 3)
            return copy(fields[1], fields[2], tag == CopyOverTag);
        if (tag == SetAsideTag && fields.size() == 2)
            return setAside(fields[1]);
        if (tag == TrashedTag && fields.size() == 3)
            return setAsideTo(fields[1], RecordedName::Before::Trashed, fields[2]);
        // Unlike the trash path, which is only checked to be a path, a kept name must lie in one
        // of the run's folders, matching the folders kept writes.
        if (tag == KeptTag && fields.size() == 3)
            return inFolder(fields[2]) && setAsideTo(fields[1], RecordedName::Before::Kept, fields[2]);
        if (tag == PutBackTag && fields.size() == 2)
            return putBack(fields[1]);
        if (tag == PlaceTag && fields.size() == 6)
            return place(fields);
        if (tag == RespellTag && fields.size() == 3)
            return respell(fields[1], fields[2]);
        return false;
    }

    bool folder(const std::string& path)
    {
        if (path.empty() || path.find('\0') != std::string::npos)
            return false;
        m_run.folders.push_back(path);
        // Stored with its separator, the form that inFolder compares FolderPart against.
        m_folders.insert(WithSeparator(path));
        return true;
    }

    // A path the take back may change: a plain name in one of the run's folders.
    bool inFolder(const std::string& path) const
    {
        // The journal's own file name is never a name the take back may change.
        return m_folders.contains(FolderPart(path)) && IsPlainName(FileNamePart(path))
            && FileNamePart(path) != JournalFileName;
    }

    static bool isPath(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

    RecordedName* named(const std::string& path)
    {
        const auto found = m_index.find(path);
        return found == m_index.end() ? nullptr : &m_run.names[found->second];
    }

    // The given Before is used only on a path's first change; later changes find the existing
    // entry, and m_index keeps the entries in first-change order.
    RecordedName& firstChange(const std::string& path, RecordedName::Before before)
    {
        if (RecordedName* known = named(path))
            return *known;
        m_index[path] = m_run.names.size();
        m_run.names.push_back({});
        m_run.names.back().path = path;
        m_run.names.back().before = before;
        return m_run.names.back();
    }

    bool copy(const std::string& target, const std::string& source, bool over)
    {
        if (!inFolder(target) || !isPath(source))
            return false;
        // copy and wait lines make a free name, and over lines make a name that held the same
        // bytes.
        RecordedName& name = firstChange(target, over ? RecordedName::Before::SameBytes : RecordedName::Before::Free);
        // sameBytesAs keeps the first source while copyOf follows the latest: over A then over B
        // leaves sameBytesAs A and copyOf B.
        if (name.before == RecordedName::Before::SameBytes && name.sameBytesAs.empty())
            name.sameBytesAs = source;
        name.copyOf = source;
        return true;
    }

    // A name is set aside only where no copy of the run stands: a copy noted there before
    // never took it, as another file took the name first.
    bool setAside(const std::string& target)
    {
        if (!inFolder(target))
            return false;
        RecordedName& name = firstChange(target, RecordedName::Before::SetAside);
        // A name first seen as Trashed, Kept, Listed, Link or OtherSpelling keeps what it was.
        if (name.before == RecordedName::Before::Free || name.before == RecordedName::Before::SameBytes) {
            name.before = RecordedName::Before::SetAside;
            name.copyOf.clear();
            name.sameBytesAs.clear();
        }
        return true;
    }

    bool setAsideTo(const std::string& target, RecordedName::Before before, const std::string& at)
    {
        RecordedName* name = named(target);
        // trashed and kept lines must follow an aside line for the same name; otherwise the line
        // is refused.
        if (!name || name->before != RecordedName::Before::SetAside || !isPath(at))
            return false;
        name->before = before;
        name->setAsideAt = at;
        return true;
    }

    // The name holds what it held before, and no copy of the run.
    bool putBack(const std::string& target)
    {
        RecordedName* name = named(target);
        // Only a name set aside to a known place can be put back; it then counts as free again,
        // with no copy of the run.
        if (!name || (name->before != RecordedName::Before::Trashed && name->before != RecordedName::Before::Kept))
            return false;
        name->before = RecordedName::Before::Free;
        name->setAsideAt.clear();
        name->copyOf.clear();
        return true;
    }

    bool place(const std::vector<std::string>& fields)
    {
        const std::string& waiting = fields[1];
        const std::string& target = fields[2];
        const std::string& keeper = fields[5];
        RecordedName* copy = named(waiting);
        // Two empty digest fields mark a link; any other pair must parse as a digest or the line
        // is refused.
        const bool link = fields[3].empty() && fields[4].empty();
        const std::optional<ContentDigest> bytes = link ? std::nullopt : DigestOfFields(fields[3], fields[4]);
        // waiting must be a name the record already gave a copy, as a wait line does.
        if (!copy || copy->copyOf.empty() || !inFolder(target) || (!link && !bytes)
            || (!keeper.empty() && !inFolder(keeper)))
            return false;
        // The waiting copy is found where it stands: under its waiting name when the run
        // was stopped before it took the new one.
        const std::string source = copy->copyOf;
        // The waiting name keeps its entry, marked placed, while target now names the same copy.
        copy->placed = true;
        const RecordedName::Before before = link ? RecordedName::Before::Link : RecordedName::Before::Listed;
        RecordedName& name = firstChange(target, before);
        // A listed photo's name holds no copy of the run before its placing: a copy noted
        // there never took it.
        if (name.before == RecordedName::Before::Free || name.before == RecordedName::Before::SameBytes) {
            name.before = before;
            name.sameBytesAs.clear();
        }
        // listedBytes and keeper are set on every placing, even when target was known before.
        name.listedBytes = bytes;
        name.keeper = keeper;
        name.copyOf = source;
        return true;
    }

    bool respell(const std::string& from, const std::string& to)
    {
        // Both spellings must be plain names in the same one of the run's folders.
        if (!inFolder(from) || !inFolder(to) || FolderPart(from) != FolderPart(to))
            return false;
        // spelledAs is set even when to already has an entry, whose Before then stays as first
        // seen.
        firstChange(to, RecordedName::Before::OtherSpelling).spelledAs = from;
        return true;
    }

    RecordedRun m_run;
    std::unordered_set<std::string> m_folders;
    std::unordered_map<std::string, std::size_t> m_index;
    bool m_ended = false;
    std::string m_why;
};

} // namespace

std::optional<RecordedRun> ReadRunRecord(const std::string& text, std::string& why)
{
    // why comes from the chain check when that fails, and otherwise from the reader.
    const std::optional<std::vector<std::vector<std::string>>> lines = ReadChainedLines(text, FirstLine, why);
    if (!lines)
        return std::nullopt;
    RecordReader reader;
    std::optional<RecordedRun> run = reader.read(*lines);
    if (!run)
        why = reader.why();
    return run;
}

} // namespace tarvos
