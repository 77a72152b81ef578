#include "rename/copy_batch.h"

#include "folders/path_rules.h"
#include "platform/card_letter_case.h"
#include "platform/event_pump.h"
#include "platform/path_parts.h"
#include "platform/platform_error.h"
#include "rename/copy_reason.h"
#include "rename/naming_rule.h"
#include "rename/run_record.h"

#include <algorithm>

namespace tarvos {

namespace {

bool BlankAfterTrim(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

std::size_t NameKey(const std::string& path)
{
    return std::hash<std::string>()(LookAlikeName(FileNamePart(path)));
}

} // namespace

CopyBatch::CopyBatch(const FileSystem& fileSystem, EventPump& pump, ListedItems listed)
    : m_fileSystem(fileSystem)
    , m_pump(pump)
    , m_betweenItems(pump, std::chrono::milliseconds(10))
    , m_listed(std::move(listed))
    , m_journal(fileSystem)
{
}

// A run that ends early still leaves no notes: its waiting copies keep names that say
// what they are.
CopyBatch::~CopyBatch()
{
    m_workers.reset();
    m_journal.close();
}

Recovery CopyBatch::open(const std::string& folder)
{
    // A hundred thousand records would otherwise be moved as the list of them grows.
    const std::size_t count = static_cast<std::size_t>(std::max(m_listed.count(), 0));
    m_items.reserve(count);
    m_copies.reserve(count);
    // Spelled as the folder of a target in it, so that the two meet in one record.
    return folderOf(CleanPath(InFolder(folder, "*"))).recovery;
}

CopyBatch::Folder& CopyBatch::folderOf(const std::string& target)
{
    const std::string path = FolderPart(target);
    if (const auto known = m_folderAt.find(path); known != m_folderAt.end())
        return *known->second;
    const std::optional<FileIdentity> identity =
        IsFolder(path, m_fileSystem) ? m_fileSystem.identity(path) : std::nullopt;
    if (identity) {
        if (const auto same = m_folderWith.find(*identity); same != m_folderWith.end())
            return *(m_folderAt[path] = same->second);
    }
    Folder& folder = *m_folders.emplace_back(std::make_unique<Folder>());
    m_folderAt[path] = &folder;
    if (identity) {
        m_folderWith[*identity] = &folder;
        take(folder, path, target);
    }
    return folder;
}

// A folder is taken once a run: it is locked, what a killed run left there is finished,
// and its names are read.
void CopyBatch::take(Folder& folder, const std::string& path, const std::string& target)
{
    folder.exists = true;
    try {
        folder.lock = m_fileSystem.lockFolder(path);
        if (!folder.lock)
            folder.recovery = {Recovery::Outcome::Busy, {}};
        else
            folder.recovery = TidyLockedFolder(path, m_fileSystem);
    } catch (const PlatformError&) {
        // A folder where no lock can be made (read-only, or a file system without them)
        // can take no notes either; each copy then meets the cause on its own.
    }
    try {
        for (const std::string& name : m_fileSystem.entryNames(path))
            folder.names.insert(NameKey(name));
    } catch (const PlatformError&) {
        // A folder that cannot be listed may still take copies; each name is then looked
        // at on its own.
        folder.names.insert(NameKey(target));
    }
}

std::vector<Recovery> CopyBatch::recoveries() const
{
    std::vector<Recovery> finished;
    for (const std::unique_ptr<Folder>& folder : m_folders) {
        if (folder->recovery.outcome == Recovery::Outcome::Finished)
            finished.push_back(folder->recovery);
    }
    return finished;
}

void CopyBatch::noteName(const std::string& path)
{
    folderOf(path).names.insert(NameKey(path));
}

std::size_t CopyBatch::addItem(const std::string& source)
{
    m_items.push_back({});
    m_items.back().source = source;
    return m_items.size() - 1;
}

// The one place where an item changes state, and with it the indexes of copies.
void CopyBatch::enter(std::size_t index, GuardItem::State state)
{
    GuardItem& item = m_items[index];
    using State = GuardItem::State;
    const auto forget = [index](std::unordered_map<FileIdentity, std::size_t>& map, const FileIdentity& file) {
        if (const auto entry = map.find(file); entry != map.end() && entry->second == index)
            map.erase(entry);
    };
    if (item.state == State::Copied || item.state == State::Waiting)
        forget(m_copies, item.copy);
    if (item.state == State::Waiting)
        forget(m_waitingFor, item.heldAtTarget);
    item.state = state;
    if (state == State::Copied || state == State::Waiting)
        m_copies[item.copy] = index;
    if (state == State::Waiting)
        m_waitingFor[item.heldAtTarget] = index;
}

void CopyBatch::notCopied(std::size_t index, std::string reason)
{
    enter(index, GuardItem::State::NotCopied);
    m_items[index].reason = std::move(reason);
}

// The later of two items with the same new name keeps it.
void CopyBatch::supersede(std::size_t earlier, std::size_t later)
{
    if (m_items[earlier].state == GuardItem::State::Waiting)
        m_superseded.push_back(earlier);
    enter(earlier, GuardItem::State::Replaced);
    m_items[earlier].replacedBy = later;
}

void CopyBatch::skip(const std::string& source, const std::string& reason)
{
    notCopied(addItem(source), reason);
}

void CopyBatch::CopyIfPossible(const std::string& source, const std::string& target)
{
    const std::size_t index = addItem(source);
    if (BlankAfterTrim(source) || BlankAfterTrim(target))
        return notCopied(index, "it has no file name");
    GuardItem& item = m_items[index];
    item.source = CleanPath(source);
    item.target = CleanPath(target);
    Folder& folder = folderOf(item.target);
    if (!folder.exists)
        return notCopied(index, NoFolderReason);
    if (folder.recovery.outcome == Recovery::Outcome::Busy)
        return notCopied(index, FolderBusyReason);
    if (folder.recovery.outcome == Recovery::Outcome::Untrusted)
        return notCopied(index, FolderUntrustedReason);
    const std::size_t name = NameKey(item.target);
    if (!folder.names.contains(name)) {
        folder.names.insert(name);
        return copyToFreeName(index);
    }
    waitForCopies();
    decide(index);
}

void CopyBatch::copyToFreeName(std::size_t index)
{
    if (!m_workers)
        m_workers = std::make_unique<CopyWorkers>(m_fileSystem);
    enter(index, GuardItem::State::Copying);
    if (m_record)
        m_record->copy(m_items[index].target, m_items[index].source);
    takeIn(m_workers->add(index, m_items[index].source, m_items[index].target, pause()));
}

// A name that the listing showed free but that was taken when the copy came to it is
// decided as any taken name, once every copy under way is done.
void CopyBatch::waitForCopies()
{
    if (m_workers)
        takeIn(m_workers->finishAll(pause()));
}

void CopyBatch::takeIn(const std::vector<CopyWorkers::Result>& results)
{
    std::vector<std::size_t> takenMeanwhile;
    for (const CopyWorkers::Result& result : results) {
        if (result.failure) {
            try {
                std::rethrow_exception(result.failure);
            } catch (const PlatformError& error) {
                notCopied(result.item, ReasonFor(error, m_items[result.item].source));
            } catch (const std::exception& error) {
                notCopied(result.item, std::string("it could not be copied (") + error.what() + ")");
            }
        } else if (result.copy) {
            m_items[result.item].copy = *result.copy;
            enter(result.item, GuardItem::State::Copied);
        } else {
            enter(result.item, GuardItem::State::Listed);
            takenMeanwhile.push_back(result.item);
        }
    }
    if (takenMeanwhile.empty())
        return;
    waitForCopies();
    for (const std::size_t index : takenMeanwhile)
        decide(index);
}

void CopyBatch::decide(std::size_t index)
{
    GuardItem& item = m_items[index];
    item.photo = m_fileSystem.identity(item.source);
    std::optional<Entry> taken;
    try {
        taken = m_fileSystem.entry(item.target);
    } catch (const PlatformError& error) {
        return notCopied(index, ReasonFor(error, item.source));
    }
    if (!taken)
        return copyOver(index, std::nullopt);
    TakenName facts{*taken, isListed(item.target, *taken), found(m_copies, taken->identity),
                    found(m_waitingFor, taken->identity)};
    // Only a file of another's is read: its bytes decide whether it must be kept.
    facts.sameBytesAsPhoto = taken->kind == Entry::Kind::File && !taken->readOnly && !facts.listed && !facts.copyOf
        && m_fileSystem.sameContent(item.target, item.source);
    const Decision decision = DecideTakenName(item, facts, m_items);
    switch (decision.kind) {
    case Decision::Kind::Refuse: return notCopied(index, decision.reason);
    case Decision::Kind::CopyOver: return copyOver(index, decision.supersedes);
    case Decision::Kind::SetAsideThenCopy: return setAsideThenCopy(index);
    case Decision::Kind::Wait: return copyToWait(index, *taken, decision.supersedes);
    case Decision::Kind::InPlace:
        if (const std::optional<std::string> failure = respell(index))
            return notCopied(index, *failure);
        enter(index, GuardItem::State::InPlace);
        if (decision.supersedes)
            supersede(*decision.supersedes, index);
        return;
    }
}

// On a file system that ignores letter case, a new name that differs from the photo's
// own only in letter case is the photo itself, under a spelling the user asked for: the
// file is renamed to it. Gives why it could not be.
std::optional<std::string> CopyBatch::respell(std::size_t index)
{
    const GuardItem& item = m_items[index];
    const std::string name = FileNamePart(item.source);
    const std::string newName = FileNamePart(item.target);
    if (name == newName || LookAlikeName(name) != LookAlikeName(newName))
        return std::nullopt;
    try {
        // A link whose name differs only in letter case is another name, never a spelling.
        const std::optional<Entry> photo = m_fileSystem.entry(item.source);
        if (!photo || photo->kind != Entry::Kind::File || photo->identity != *item.photo)
            return std::nullopt;
        if (m_record)
            m_record->respell(item.source, item.target);
        m_fileSystem.moveOnto(item.source, item.target);
        // Some systems answer such a rename with success and keep the old spelling.
        const std::vector<std::string> names = m_fileSystem.entryNames(FolderPart(item.source));
        if (std::find(names.begin(), names.end(), newName) == names.end())
            return std::string("the file system kept the old spelling of its name");
    } catch (const PlatformError& error) {
        return "its name could not be given the new spelling (" + ReasonFor(error, item.source) + ")";
    }
    return std::nullopt;
}

// A listed item's path is never replaced before the end of the run, whatever file stands
// there now: an editor may have saved over it, and a link there leads to another photo.
bool CopyBatch::isListed(const std::string& target, const Entry& entry)
{
    if (!m_listedPaths) {
        m_listedPaths.emplace();
        const int count = m_listed.count();
        for (int position = 1; position <= count; ++position) {
            const std::string path = CleanPath(m_listed.text(position));
            m_listedPaths->insert(path);
            if (const std::optional<FileIdentity> photo = m_fileSystem.identity(path))
                m_listedPhotos.insert(*photo);
        }
    }
    return m_listedPaths->contains(target) || (entry.kind != Entry::Kind::Link && m_listedPhotos.contains(entry.identity));
}

std::optional<std::size_t> CopyBatch::found(const std::unordered_map<FileIdentity, std::size_t>& index,
                                            const FileIdentity& file) const
{
    const auto at = index.find(file);
    return at == index.end() ? std::nullopt : std::optional(at->second);
}

void CopyBatch::copyOver(std::size_t index, std::optional<std::size_t> replacing)
{
    GuardItem& item = m_items[index];
    if (m_record)
        m_record->copyOver(item.target, item.source);
    try {
        item.copy = *m_fileSystem.copyFile(item.source, item.target, true, pause());
    } catch (const PlatformError& error) {
        return notCopied(index, ReasonFor(error, item.source));
    }
    enter(index, GuardItem::State::Copied);
    if (replacing)
        supersede(*replacing, index);
}

// Nothing another put at a new name is gone for good: it is set aside first, and the copy
// then takes the free name.
void CopyBatch::setAsideThenCopy(std::size_t index)
{
    if (const std::optional<std::string> failure = setAside(index))
        return notCopied(index, *failure);
    GuardItem& item = m_items[index];
    if (m_record)
        m_record->copy(item.target, item.source);
    std::optional<FileIdentity> copy;
    try {
        copy = m_fileSystem.copyFile(item.source, item.target, false, pause());
    } catch (const PlatformError& error) {
        putBack(index);
        return notCopied(index, ReasonFor(error, item.source));
    }
    if (!copy)
        return notCopied(index, "another file took its new name as the run came to it, and was left there");
    item.copy = *copy;
    enter(index, GuardItem::State::Copied);
}

// An item without its copy leaves its new name as it found it, where the file set aside
// can be put back; otherwise the end message says where it is.
void CopyBatch::putBack(std::size_t index)
{
    GuardItem& item = m_items[index];
    try {
        if (item.setAside == GuardItem::SetAside::Trash)
            m_fileSystem.restoreFromTrash(item.trashedPath, item.target);
        else if (!m_fileSystem.entry(item.target))
            m_fileSystem.moveOnto(item.keptAs, item.target);
        else
            return;
        item.setAside = GuardItem::SetAside::None;
        if (m_record)
            m_record->putBack(item.target);
    } catch (const PlatformError&) {
        // It stays where it was set aside, which the end message names.
    }
}

// To the trash, or where the volume has none, beside it under a name that says what it
// is. Gives why it could not be; the file is then left at the name.
std::optional<std::string> CopyBatch::setAside(std::size_t index)
{
    GuardItem& item = m_items[index];
    if (m_record)
        m_record->setAside(item.target);
    try {
        const Trashed trashed = m_fileSystem.moveToTrash(item.target);
        if (trashed.outcome == Trashed::Outcome::Trashed) {
            item.setAside = GuardItem::SetAside::Trash;
            item.trashedPath = trashed.trashedPath;
            if (m_record)
                m_record->trashed(item.target, item.trashedPath);
            return std::nullopt;
        }
        for (int number = 1;; ++number) {
            const std::string kept = KeptName(item.target, number);
            if (m_fileSystem.entry(kept))
                continue;
            m_fileSystem.moveOnto(item.target, kept);
            noteName(kept);
            item.setAside = GuardItem::SetAside::Beside;
            item.keptAs = kept;
            if (m_record)
                m_record->kept(item.target, kept);
            return std::nullopt;
        }
    } catch (const PlatformError& error) {
        return "the file already at its new name could not be put in the trash ("
            + SystemWords(error) + "), so it was left there";
    }
}

void CopyBatch::copyToWait(std::size_t index, const Entry& listedPhoto, std::optional<std::size_t> supersedes)
{
    GuardItem& item = m_items[index];
    item.heldAtTarget = listedPhoto.identity;
    item.replacesLink = listedPhoto.kind == Entry::Kind::Link;
    if (!item.photo)
        return notCopied(index, "the file is missing");
    std::optional<std::string> failure;
    try {
        failure = makeWaitingCopy(index);
    } catch (const PlatformError& error) {
        failure = ReasonFor(error, item.source);
    }
    if (failure)
        return notCopied(index, *failure);
    enter(index, GuardItem::State::Waiting);
    if (supersedes)
        supersede(*supersedes, index);
}

// The waiting copy is made under a name that was free, and noted only once it is whole
// and its bytes are known, so that the notes never claim a file the run did not make.
// Gives why it could not be made.
std::optional<std::string> CopyBatch::makeWaitingCopy(std::size_t index)
{
    GuardItem& item = m_items[index];
    for (int number = 1; item.waitingPath.empty(); ++number) {
        const std::string name = WaitingName(item.target, number);
        // Noted once made, as a name found taken is another's: the run's notes in the
        // folder take the copy back should the run be stopped before this line.
        if (const std::optional<FileIdentity> copy = m_fileSystem.copyFile(item.source, name, false, pause())) {
            item.copy = *copy;
            item.waitingPath = name;
            if (m_record)
                m_record->wait(name, item.source);
        }
        noteName(name);
    }
    const std::optional<ContentDigest> digest = m_fileSystem.contentDigest(item.waitingPath);
    try {
        if (!digest)
            throw PlatformError::fromErrno(EIO, item.waitingPath);
        item.waitingDigest = *digest;
        m_journal.noteWaiting({PlacingStep::Action::Discard, item.waitingPath, *digest, {}, {}, item.source});
    } catch (const PlatformError& error) {
        // Unnoted, the copy would outlive the run with nothing to say whose it is.
        try {
            if (m_fileSystem.sameContent(item.waitingPath, item.source)) {
                m_fileSystem.removeFile(item.waitingPath);
                return ReasonFor(error, item.source);
            }
        } catch (const PlatformError&) {
        }
        return ReasonFor(error, item.source) + "; its copy is kept as " + item.waitingPath;
    }
    return std::nullopt;
}

FileSystem::BetweenChunks CopyBatch::pause() const
{
    return [this] { m_pump.processPendingEvents(); };
}

} // namespace tarvos
