#include "rename/copy_batch.h"

#include "folders/path_rules.h"
#include "platform/event_pump.h"
#include "platform/platform_error.h"
#include "rename/naming_rule.h"

namespace {

// The end-of-run message names at most this many items, so that it stays readable
// after a run of thousands that went wrong.
constexpr std::size_t NamedItems = 10;

bool BlankAfterTrim(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

CopyBatch::CopyBatch(const FileSystem& fileSystem, EventPump& pump)
    : m_fileSystem(fileSystem)
    , m_pump(pump)
{
}

void CopyBatch::noteListedSources(const std::vector<std::string>& sources)
{
    m_noted.reserve(sources.size());
    m_items.reserve(sources.size());
    m_listedSources.reserve(sources.size());
    m_sourcesToCome.reserve(sources.size());
    for (const std::string& source : sources) {
        NotedSource& noted = m_noted.emplace_back(NotedSource{CleanPath(source), std::nullopt});
        noted.identity = m_fileSystem.identity(noted.path);
        if (noted.identity) {
            m_listedSources.insert(*noted.identity);
            ++m_sourcesToCome[*noted.identity];
        }
    }
}

// The identity noted for this item when the run began, unless its text has changed
// since, as a reorder during the run would.
std::optional<FileIdentity> CopyBatch::sourceIdentity(const std::string& source) const
{
    const std::size_t index = m_items.size() - 1;
    if (index < m_noted.size() && m_noted[index].path == source)
        return m_noted[index].identity;
    return m_fileSystem.identity(source);
}

void CopyBatch::CopyIfPossible(const std::string& source, const std::string& target)
{
    const std::size_t index = m_items.size();
    Item& item = m_items.emplace_back();
    item.source = source;
    item.target = target;
    if (BlankAfterTrim(source) || BlankAfterTrim(target))
        return notCopied(index, "it has no file name");

    item.source = CleanPath(source);
    item.target = CleanPath(target);
    item.sourceIdentity = sourceIdentity(item.source);
    if (item.sourceIdentity) {
        m_listedSources.insert(*item.sourceIdentity);
        if (auto toCome = m_sourcesToCome.find(*item.sourceIdentity); toCome != m_sourcesToCome.end() && toCome->second > 0)
            --toCome->second;
    }
    if (!IsFile(item.source, m_fileSystem))
        return notCopied(index, "the file is missing");
    if (!IsFolder(FolderPart(item.target), m_fileSystem))
        return notCopied(index, "the destination folder does not exist");
    CopyWithOverwrite(index);
}

// A target that already is the source (the same folder and name, or reached through a
// link or another letter case) is left as it is: there is nothing to copy.
void CopyBatch::CopyWithOverwrite(std::size_t index)
{
    Item& item = m_items[index];
    const std::optional<FileIdentity> existing = m_fileSystem.identity(item.target);
    if (item.sourceIdentity && existing == item.sourceIdentity) {
        item.state = State::InPlace;
        return;
    }
    switch (mayReplace(existing, true)) {
    case Replacing::Now: return copyNow(index, existing);
    case Replacing::Later: return copyToWait(index);
    case Replacing::Never: return notCopied(index, takenReason(item.target));
    }
}

void CopyBatch::copyNow(std::size_t index, const std::optional<FileIdentity>& replaced)
{
    const Item& item = m_items[index];
    try {
        const FileIdentity copy = m_fileSystem.copyOnto(item.source, item.target, pause());
        noteReplaced(replaced, index);
        becameCopy(index, copy);
    } catch (const std::exception& error) {
        notCopied(index, reasonFor(error, item.source));
    }
}

void CopyBatch::copyToWait(std::size_t index)
{
    Item& item = m_items[index];
    try {
        item.temporary = m_fileSystem.copyToTemporaryFile(item.source, FolderPart(item.target), pause());
        item.state = State::Waiting;
        if (item.sourceIdentity)
            ++m_liveCopies[*item.sourceIdentity];
    } catch (const std::exception& error) {
        notCopied(index, reasonFor(error, item.source));
    }
}

void CopyBatch::finish()
{
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        if (m_items[index].state == State::Waiting)
            giveWaitingCopyItsName(index);
    }
}

void CopyBatch::giveWaitingCopyItsName(std::size_t index)
{
    Item& item = m_items[index];
    const std::optional<FileIdentity> existing = m_fileSystem.identity(item.target);
    if (existing) {
        if (const auto owner = m_copyOwners.find(*existing); owner != m_copyOwners.end() && owner->second > index) {
            const std::size_t later = owner->second;
            if (!removeWaitingCopy(index))
                return notCopied(index, "a later item took the same new name; the copy is kept as " + item.temporary);
            item.state = State::Replaced;
            item.replacedBy = later;
            return;
        }
    }
    if (mayReplace(existing, false) != Replacing::Now)
        return dropWaitingCopy(index, takenReason(item.target));
    try {
        m_fileSystem.moveOnto(item.temporary, item.target);
    } catch (const std::exception& error) {
        return dropWaitingCopy(index, reasonFor(error, item.source));
    }
    if (item.sourceIdentity)
        --m_liveCopies[*item.sourceIdentity];
    noteReplaced(existing, index);
    if (const auto copy = m_fileSystem.identity(item.target))
        becameCopy(index, *copy);
    else
        item.state = State::Copied;
}

void CopyBatch::dropWaitingCopy(std::size_t index, const std::string& reason)
{
    if (removeWaitingCopy(index))
        notCopied(index, reason);
    else
        notCopied(index, reason + "; the copy is kept as " + m_items[index].temporary);
}

// A waiting copy that is all that is left of its photo stays under its temporary name.
bool CopyBatch::removeWaitingCopy(std::size_t index)
{
    Item& item = m_items[index];
    if (item.sourceIdentity)
        --m_liveCopies[*item.sourceIdentity];
    if (!survivesWithout(item))
        return false;
    try {
        m_fileSystem.removeFile(item.temporary);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// What a target holds may be replaced, unless it is a listed photo whose content would
// then exist nowhere else: one still to be copied waits for its copy, one without any
// copy is kept.
CopyBatch::Replacing CopyBatch::mayReplace(const std::optional<FileIdentity>& existing, bool laterItemsToCome) const
{
    if (!existing)
        return Replacing::Now;
    if (const auto owner = m_copyOwners.find(*existing); owner != m_copyOwners.end())
        return survivesWithout(m_items[owner->second]) ? Replacing::Now : Replacing::Never;
    if (!m_listedSources.contains(*existing))
        return Replacing::Now;
    if (const auto toCome = m_sourcesToCome.find(*existing); toCome != m_sourcesToCome.end() && toCome->second > 0)
        return laterItemsToCome ? Replacing::Later : Replacing::Never;
    return liveCopies(*existing) > 0 ? Replacing::Now : Replacing::Never;
}

// Whether item's photo still exists somewhere once item's own copy is gone.
bool CopyBatch::survivesWithout(const Item& item) const
{
    if (!item.sourceIdentity)
        return true;
    const int others = liveCopies(*item.sourceIdentity) - (item.state == State::Copied ? 1 : 0);
    return !m_replacedOriginals.contains(*item.sourceIdentity) || others > 0;
}

int CopyBatch::liveCopies(const FileIdentity& source) const
{
    const auto found = m_liveCopies.find(source);
    return found == m_liveCopies.end() ? 0 : found->second;
}

void CopyBatch::becameCopy(std::size_t index, const FileIdentity& copy)
{
    Item& item = m_items[index];
    item.state = State::Copied;
    item.copyIdentity = copy;
    m_copyOwners[copy] = index;
    if (item.sourceIdentity)
        ++m_liveCopies[*item.sourceIdentity];
}

void CopyBatch::noteReplaced(const std::optional<FileIdentity>& existing, std::size_t by)
{
    if (!existing)
        return;
    if (const auto owner = m_copyOwners.find(*existing); owner != m_copyOwners.end()) {
        Item& earlier = m_items[owner->second];
        earlier.state = State::Replaced;
        earlier.replacedBy = by;
        if (earlier.sourceIdentity)
            --m_liveCopies[*earlier.sourceIdentity];
        m_copyOwners.erase(owner);
    }
    if (m_listedSources.contains(*existing))
        m_replacedOriginals.insert(*existing);
}

void CopyBatch::notCopied(std::size_t index, std::string reason)
{
    m_items[index].state = State::NotCopied;
    m_items[index].reason = std::move(reason);
}

std::string CopyBatch::reasonFor(const std::exception& error, const std::string& source) const
{
    const auto* platformError = dynamic_cast<const PlatformError*>(&error);
    switch (platformError ? platformError->number() : 0) {
    case PlatformError::PermissionDenied:
        return m_fileSystem.canRead(source) ? "the destination folder is not writable" : "the file cannot be read";
    case PlatformError::DiskFull: return "the disk is full";
    case PlatformError::PathNotFound: return "the file or the destination folder has gone";
    default: return std::string("it could not be copied (") + error.what() + ")";
    }
}

std::string CopyBatch::takenReason(const std::string& target) const
{
    return "its new name " + target + " is a listed photo that has no other copy";
}

FileSystem::BetweenChunks CopyBatch::pause() const
{
    return [this] { m_pump.processPendingEvents(); };
}

std::string CopyBatch::shortfall(int itemCount) const
{
    std::size_t copied = 0;
    std::vector<std::string> missed;
    for (const Item& item : m_items) {
        if (item.state == State::Copied || item.state == State::InPlace)
            ++copied;
        else if (item.state == State::Replaced)
            missed.push_back(item.source + ": its copy was replaced by that of " + m_items[item.replacedBy].source
                             + ", which got the same name");
        else
            missed.push_back(item.source + ": " + item.reason);
    }
    if (missed.empty() && copied == static_cast<std::size_t>(itemCount))
        return {};
    std::string text = std::to_string(copied) + " of " + std::to_string(itemCount) + " files copied.";
    if (!missed.empty())
        text += " Not copied:";
    for (std::size_t i = 0; i < missed.size() && i < NamedItems; ++i)
        text += "\n" + missed[i];
    if (missed.size() > NamedItems)
        text += "\n... and " + std::to_string(missed.size() - NamedItems) + " more.";
    return text;
}
