/*
 * Shows what a run would do without changing the disk. Reads pass through to the real file system,
 * while copies, moves and removals are recorded in m_made, for paths the preview has filled, and
 * m_gone, for paths it has emptied. Both are keyed by key(), which folds letter case where the
 * folder ignores it. Queries look in these maps through find before asking the real system. Copies
 * get identities on a device number that no real file uses and remember the real file that holds
 * their bytes, so content comparisons reach real bytes. Logs drop their text, and flushing does
 * nothing.
 */
#include "rename/preview_file_system.h"

#include "platform/card_letter_case.h"
#include "platform/path_length.h"
#include "platform/path_parts.h"
#include "platform/platform_error.h"
#include "platform/unicode_text.h"

#include <cerrno>
#include <limits>

namespace tarvos {

namespace {

// No file system numbers a file on this device, so the preview's copies never meet a
// real file's identity.
constexpr std::uint64_t PreviewDevice = std::numeric_limits<std::uint64_t>::max();

// The longest name of a file, in the units the system counts.
constexpr std::size_t LongestName = 255;

// The name with its ASCII letters in the other case: enough to ask a folder whether it
// tells the two apart.
std::string OtherCase(std::string name)
{
    // Only ASCII letters swap; example: "Img.JPG" becomes "iMG.jpg", and other bytes stay as they
    // are.
    for (char& c : name) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// A lock that holds nothing, given out only while the real folder lock is free.
class NoLock : public FileSystem::FolderLock
{
};

// Discards everything appended, so no journal reaches the disk.
class NoLog : public FileSystem::Log
{
public:
    void append(const std::string&) override {}
};

} // namespace

PreviewFileSystem::PreviewFileSystem(const FileSystem& real)
    : m_real(real)
{
}

// A folder on a card or on Windows takes two spellings of a name for one file; the
// preview's own files must meet under both as the real ones do.
bool PreviewFileSystem::ignoresLetterCase(const std::string& folder) const
{
    // Each folder text is tested once; the answer is cached in m_ignoresCase.
    if (const auto known = m_ignoresCase.find(folder); known != m_ignoresCase.end())
        return known->second;
    bool ignores =
#ifdef _WIN32
        true;
#else
        false;
#endif
    const std::string own = FileNamePart(WithoutSeparators(folder));
    // If the folder's own name has an ASCII letter, its other spelling is looked up from the
    // parent; finding the same real file means the folder ignores case.
    if (OtherCase(own) != own) {
        ignores = sameRealFile(folder, InFolder(ParentFolder(folder), OtherCase(own)));
    } else {
        // Otherwise the first entry with an ASCII letter is tested; a folder without one keeps the
        // platform default.
        try {
            for (const std::string& name : m_real.entryNames(folder)) {
                if (OtherCase(name) != name) {
                    ignores = sameRealFile(InFolder(folder, name), InFolder(folder, OtherCase(name)));
                    break;
                }
            }
        } catch (const PlatformError&) {
            // A folder that cannot be listed keeps the system's usual answer.
        }
    }
    return m_ignoresCase[folder] = ignores;
}

bool PreviewFileSystem::sameRealFile(const std::string& one, const std::string& other) const
{
    try {
        const std::optional<Entry> first = m_real.entry(one);
        const std::optional<Entry> second = m_real.entry(other);
        // Both spellings must exist with equal identity; a failing lookup answers false, which
        // overrides the platform default.
        return first && second && first->identity == second->identity;
    } catch (const PlatformError&) {
        return false;
    }
}

// Most paths of a run are in one folder: the last folder's answer is kept at hand.
std::string PreviewFileSystem::key(const std::string& path) const
{
    // The path is split into its name and its folder text as views, without copying.
    const std::string_view name = std::string_view(path).substr(path.size() - FileNamePart(path).size());
    const std::string_view folderText = std::string_view(path).substr(0, path.size() - name.size());
    if (folderText != m_lastFolderText) {
        m_lastFolderText = folderText;
        m_lastFolder = ParentFolder(path);
        m_lastIgnoresCase = ignoresLetterCase(m_lastFolder);
    }
    // In a case-ignoring folder the name goes through CardUpperCaseName, so "a.jpg" and "A.JPG"
    // share one key; elsewhere the key is the path itself.
    return m_lastIgnoresCase ? InFolder(m_lastFolder, CardUpperCaseName(name)) : path;
}

PreviewFileSystem::Found PreviewFileSystem::find(const std::string& path) const
{
    const std::string at = key(path);
    // put clears m_gone and forget clears m_made, so a key is in at most one map; a made entry is
    // checked first.
    if (const auto made = m_made.find(at); made != m_made.end())
        return {&made->second, false};
    return {nullptr, m_gone.contains(at)};
}

// What a copy of source would hold, or the failure the real copy meets before it reads;
// entry is what the real file system holds at source.
PreviewFileSystem::Made PreviewFileSystem::contentOf(const std::string& source, const std::optional<Entry>& entry) const
{
    const Found found = find(source);
    if (found.made)
        return *found.made;
    if (found.gone)
        throw PlatformError::fromErrno(ENOENT, source);
    if (!entry)
        throw PlatformError::fromErrno(ENOENT, source);
    // For a real file, the content identity is its own and its bytes are read at source.
    Made content{{}, *entry, source, entry->identity};
    // A link is followed: the content is the identity it reaches, and its kind becomes folder or
    // file from the target.
    if (entry->kind == Entry::Kind::Link) {
        const std::optional<FileIdentity> photo = m_real.identity(source);
        if (!photo)
            throw PlatformError::fromErrno(ENOENT, source);
        content.content = *photo;
        content.entry.kind = m_real.isFolder(source) ? Entry::Kind::Folder : Entry::Kind::File;
    }
    if (content.entry.kind == Entry::Kind::Folder)
        throw PlatformError::fromErrno(EISDIR, source);
    if (content.entry.kind == Entry::Kind::Other)
        throw PlatformError(PlatformError::PathFileAccess, "Path/File access error",
                            PlatformError::Cause::NotARegularFile, source, "not a regular file");
    return content;
}

void PreviewFileSystem::put(Made made, const std::string& target) const
{
    const std::string at = key(target);
    m_gone.erase(at);
    made.path = target;
    m_made[at] = std::move(made);
}

int PreviewFileSystem::attributes(const std::string& path) const
{
    return m_real.attributes(path);
}

bool PreviewFileSystem::openForQuery(const std::string& path) const
{
    return m_real.openForQuery(path);
}

bool PreviewFileSystem::isFolder(const std::string& path) const
{
    return m_real.isFolder(path);
}

bool PreviewFileSystem::modificationTimeReadable(const std::string& path) const
{
    return m_real.modificationTimeReadable(path);
}

std::optional<ModificationTime> PreviewFileSystem::modificationTime(const std::string& path) const
{
    return m_real.modificationTime(path);
}

bool PreviewFileSystem::isRootFolder(const std::string& folder) const
{
    return m_real.isRootFolder(folder);
}

void PreviewFileSystem::forEachSubFolder(const std::string& folder,
                                         const std::function<void(const std::string& name)>& visit) const
{
    m_real.forEachSubFolder(folder, visit);
}

std::vector<FoundFile> PreviewFileSystem::findFiles(const std::string& folder, const std::string& pattern) const
{
    return m_real.findFiles(folder, pattern);
}

std::vector<std::string> PreviewFileSystem::entryNames(const std::string& folder) const
{
    const std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (std::string& name : m_real.entryNames(folder)) {
        const std::string at = key(InFolder(folder, name));
        if (!m_gone.contains(at) && !m_made.contains(at))
            names.push_back(std::move(name));
    }
    for (const auto& [at, made] : m_made) {
        if (ParentFolder(made.path) == ParentFolder(InFolder(folder, "*")))
            names.push_back(FileNamePart(made.path));
    }
    return names;
}

std::optional<FileIdentity> PreviewFileSystem::identity(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    const Found found = find(path);
    if (found.made)
        return found.made->entry.identity;
    if (found.gone)
        return std::nullopt;
    return m_real.identity(path);
}

std::optional<Entry> PreviewFileSystem::entry(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    const Found found = find(path);
    if (found.made)
        return found.made->entry;
    if (found.gone)
        return std::nullopt;
    return m_real.entry(path);
}

// The real file system is asked before the lock is taken, so that copies on several
// threads wait on the disk side by side.
std::optional<FileIdentity> PreviewFileSystem::copyFile(const std::string& source, const std::string& target,
                                                        bool replace, const BetweenChunks&) const
{
    const std::optional<Entry> realSource = m_real.entry(source);
    const std::optional<Entry> realTarget = m_real.entry(target);
    const std::lock_guard lock(m_mutex);
    Made copy = contentOf(source, realSource);
    // Names and paths over the limits fail as a real copy would, counted in the system's own
    // units.
    if (SystemLength(FileNamePart(target)) > LongestName)
        throw PlatformError::fromErrno(ENAMETOOLONG, target);
    if (SystemLength(target) >= LongestPath)
        throw PlatformError(PlatformError::PathFileAccess, "Path/File access error", PlatformError::Cause::PathTooLong,
                            target);
    const Found found = find(target);
    // What is at target, as the preview sees it: its own file, nothing where it removed one, or
    // else the real entry.
    const std::optional<Entry> there = found.made ? found.made->entry : found.gone ? std::nullopt : realTarget;
    // An occupied target without replace gives no identity and records nothing.
    if (there && !replace)
        return std::nullopt;
    if (there && there->kind == Entry::Kind::Folder)
        throw PlatformError::fromErrno(EISDIR, target);
    // Each copy gets a fresh number on PreviewDevice; the fingerprint is kept, so its size carries
    // over.
    copy.entry = {Entry::Kind::File, {PreviewDevice, ++m_nextFile, 0}, false, copy.entry.fingerprint};
    const FileIdentity made = copy.entry.identity;
    put(std::move(copy), target);
    return made;
}

void PreviewFileSystem::moveOnto(const std::string& from, const std::string& to) const
{
    const std::lock_guard lock(m_mutex);
    const Found found = find(from);
    if (found.gone)
        throw PlatformError::fromErrno(ENOENT, from);
    Made moved;
    if (found.made) {
        moved = *found.made;
    } else {
        const std::optional<Entry> real = m_real.entry(from);
        if (!real)
            throw PlatformError::fromErrno(ENOENT, from);
        moved = {{}, *real, from, real->identity};
    }
    // The source is marked gone before put, so a move onto the same key leaves the file in place.
    const std::string at = key(from);
    m_made.erase(at);
    m_gone.insert(at);
    put(std::move(moved), to);
}

void PreviewFileSystem::removeFile(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    // entry sees the preview's own files, removed paths and real files alike.
    if (!entry(path))
        throw PlatformError::fromErrno(ENOENT, path);
    forget(path);
}

void PreviewFileSystem::forget(const std::string& path) const
{
    const std::string at = key(path);
    m_made.erase(at);
    m_gone.insert(at);
}

// The file leaves its name as it would for the trash; where the trash would keep it is
// not known without making the trash.
Trashed PreviewFileSystem::moveToTrash(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    const std::optional<Entry> there = entry(path);
    if (!there)
        throw PlatformError::fromErrno(ENOENT, path);
    if (there->kind == Entry::Kind::Folder)
        throw PlatformError::fromErrno(EISDIR, path);
    forget(path);
    // The outcome is Trashed with no location, since no trash was made.
    return {Trashed::Outcome::Trashed, {}};
}

void PreviewFileSystem::restoreFromTrash(const std::string& trashedPath, const std::string& originalPath) const
{
    const std::lock_guard lock(m_mutex);
    // An occupied original name is refused rather than overwritten.
    if (entry(originalPath))
        throw PlatformError::fromErrno(EEXIST, originalPath);
    moveOnto(trashedPath, originalPath);
}

void PreviewFileSystem::removeLeftovers(const std::string&) const
{
    // Only hidden files that no photo lives in: the preview shows nothing of them.
}

// The real file that holds what the preview has at path.
std::string PreviewFileSystem::realContentPath(const std::string& path) const
{
    const Found found = find(path);
    // A made file's bytes sit at its contentPath; any other path holds its own bytes.
    return found.made ? found.made->contentPath : path;
}

bool PreviewFileSystem::sameContent(const std::string& one, const std::string& other) const
{
    const std::lock_guard lock(m_mutex);
    const std::optional<Entry> first = entry(one);
    const std::optional<Entry> second = entry(other);
    // A missing file, a first path that is not a file, or one identity for both gives false: a
    // file is not a second holder of its own bytes.
    if (!first || !second || first->kind != Entry::Kind::File || first->identity == second->identity)
        return false;
    const Found foundFirst = find(one);
    const Found foundSecond = find(other);
    // With two real files, the real system compares them.
    if (!foundFirst.made && !foundSecond.made)
        return m_real.sameContent(one, other);
    const FileIdentity firstContent = foundFirst.made ? foundFirst.made->content : first->identity;
    const std::optional<FileIdentity> secondContent = foundSecond.made ? foundSecond.made->content : identity(other);
    // Equal content identities prove equal bytes without reading them.
    if (secondContent && firstContent == *secondContent)
        return true;
    // Otherwise the real files that hold the bytes are compared.
    return m_real.sameContent(realContentPath(one), realContentPath(other));
}

// A file the preview made has the digest of the bytes it holds, read from where they are.
std::optional<ContentDigest> PreviewFileSystem::contentDigest(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    const Found found = find(path);
    if (found.gone)
        return std::nullopt;
    if (!found.made)
        return m_real.contentDigest(path);
    // The digest pairs the fingerprint's size with a hash of the content identity, so two preview
    // files made from one photo give equal digests.
    const ContentDigest madeFrom{found.made->entry.fingerprint.size,
                                 std::hash<FileIdentity>()(found.made->content)};
    return madeFrom;
}

std::unique_ptr<FileSystem::FolderLock> PreviewFileSystem::lockFolder(const std::string& folder) const
{
    // A real lock held elsewhere gives null, which TidyFolder reports as Busy.
    if (m_real.folderLockHeld(folder))
        return nullptr;
    return std::make_unique<NoLock>();
}

bool PreviewFileSystem::folderLockHeld(const std::string& folder) const
{
    return m_real.folderLockHeld(folder);
}

bool PreviewFileSystem::mayHoldRunRemains(const std::string& folder) const
{
    return m_real.mayHoldRunRemains(folder);
}

OwnTextFile PreviewFileSystem::readOwnTextFile(const std::string& path, std::size_t maxBytes) const
{
    {
        const std::lock_guard lock(m_mutex);
        // A journal the preview removed reads as missing; the lock is released before the real
        // read.
        if (find(path).gone)
            return {OwnTextFile::Status::Missing, {}, {}};
    }
    return m_real.readOwnTextFile(path, maxBytes);
}

std::unique_ptr<FileSystem::Log> PreviewFileSystem::createLog(const std::string&) const
{
    return std::make_unique<NoLog>();
}

void PreviewFileSystem::flushToDisk(const std::string&) const
{
}

} // namespace tarvos
