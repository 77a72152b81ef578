#include "rename/copy_batch.h"

#include "folders/path_rules.h"
#include "platform/event_pump.h"
#include "platform/platform_error.h"
#include "platform/unicode_text.h"
#include "rename/naming_rule.h"

#include <algorithm>

namespace tarvos {

namespace {

bool BlankAfterTrim(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

// The replacement character that a name takes where its bytes were no valid text.
bool HoldsUnreadableName(const std::string& path)
{
    return path.find("\xEF\xBF\xBD") != std::string::npos;
}

} // namespace

// Which waiting copies take their names; the others are taken back, each with why.
struct CopyBatch::Plan
{
    std::unordered_map<std::size_t, std::string> takenBack;
};

CopyBatch::CopyBatch(const FileSystem& fileSystem, EventPump& pump, int itemCount,
                     std::function<std::string(int position)> listedSource)
    : m_fileSystem(fileSystem)
    , m_pump(pump)
    , m_betweenItems(pump, std::chrono::milliseconds(10))
    , m_itemCount(itemCount)
    , m_listedSource(std::move(listedSource))
    , m_journal(fileSystem)
{
    m_items.reserve(static_cast<std::size_t>(std::max(itemCount, 0)));
    m_outcomes.reserve(static_cast<std::size_t>(std::max(itemCount, 0)));
}

namespace {

std::size_t NameKey(const std::string& path)
{
    return std::hash<std::string>()(UpperCaseName(FileNamePart(path)));
}

} // namespace

std::size_t CopyBatch::addItem(const std::string& source)
{
    m_items.emplace_back();
    m_outcomes.push_back({ItemOutcome::State::NotCopied, source, {}, 0});
    return m_items.size() - 1;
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
    const std::string from = CleanPath(source);
    m_outcomes[index].source = from;
    m_items[index].target = CleanPath(target);
    Folder& folder = folderOf(m_items[index].target);
    if (!folder.exists)
        return notCopied(index, "the destination folder does not exist");
    const std::size_t name = NameKey(m_items[index].target);
    if (!folder.names.contains(name)) {
        folder.names.insert(name);
        if (!m_workers)
            m_workers = std::make_unique<CopyWorkers>(m_fileSystem);
        std::vector<std::size_t> takenMeanwhile;
        takeIn(m_workers->add(index, from, m_items[index].target, pause()), takenMeanwhile);
        if (takenMeanwhile.empty())
            return;
        waitForCopies();
        for (const std::size_t taken : takenMeanwhile)
            decide(taken, m_outcomes[taken].source);
        return;
    }
    waitForCopies();
    decide(index, from);
}

// The folder is looked at once a run: whether it exists, and which names it holds.
CopyBatch::Folder& CopyBatch::folderOf(const std::string& target)
{
    const std::string path = FolderPart(target);
    const auto [found, fresh] = m_folders.try_emplace(path);
    if (fresh && IsFolder(path, m_fileSystem)) {
        found->second.exists = true;
        try {
            for (const std::string& name : m_fileSystem.entryNames(path))
                found->second.names.insert(NameKey(name));
        } catch (const PlatformError&) {
            // A folder that cannot be listed may still take copies; each name is then
            // looked at on its own.
            found->second.names.insert(NameKey(target));
        }
    }
    return found->second;
}

void CopyBatch::noteName(const std::string& path)
{
    folderOf(path).names.insert(NameKey(path));
}

// A name that the listing showed free but that was taken when the copy came to it is
// decided as any taken name, once every copy under way is done.
void CopyBatch::waitForCopies()
{
    if (!m_workers)
        return;
    std::vector<std::size_t> takenMeanwhile;
    takeIn(m_workers->finishAll(pause()), takenMeanwhile);
    for (const std::size_t index : takenMeanwhile)
        decide(index, m_outcomes[index].source);
}

void CopyBatch::takeIn(const std::vector<CopyWorkers::Result>& results, std::vector<std::size_t>& takenMeanwhile)
{
    for (const CopyWorkers::Result& result : results) {
        if (result.copy || result.failure)
            takeIn(result);
        else
            takenMeanwhile.push_back(result.item);
    }
}

void CopyBatch::takeIn(const CopyWorkers::Result& result)
{
    if (result.failure) {
        try {
            std::rethrow_exception(result.failure);
        } catch (const PlatformError& error) {
            notCopied(result.item, reasonFor(error, m_outcomes[result.item].source));
        } catch (const std::exception& error) {
            notCopied(result.item, std::string("it could not be copied (") + error.what() + ")");
        }
        return;
    }
    m_items[result.item].copy = *result.copy;
    m_outcomes[result.item].state = ItemOutcome::State::Copied;
    setHolds(result.item, true);
}

// Copies made to free names were made without looking at their photo; the placing of
// waiting copies needs to know which photos they hold.
void CopyBatch::notePhotosOfCopies()
{
    for (std::size_t index = 0; index < m_items.size(); ++index) {
        if (m_items[index].photo || m_outcomes[index].state != ItemOutcome::State::Copied)
            continue;
        m_betweenItems.processPendingEvents();
        m_items[index].photo = m_fileSystem.identity(m_outcomes[index].source);
        if (m_items[index].photo)
            setHolds(index, true);
    }
}

// A name already taken is replaced only when that costs no photo: a listed photo waits
// for the end of the run, and a name that is the photo itself needs no copy. A link
// there is a name, not the photo it leads to.
void CopyBatch::decide(std::size_t index, const std::string& source)
{
    Item& item = m_items[index];
    item.photo = m_fileSystem.identity(source);
    std::optional<Entry> taken;
    try {
        taken = m_fileSystem.entry(item.target);
    } catch (const PlatformError& error) {
        return notCopied(index, reasonFor(error, source));
    }
    if (!taken || taken->kind == Entry::Kind::Link)
        return copyNow(index, source, std::nullopt);
    if (taken->kind == Entry::Kind::Folder)
        return notCopied(index, "a folder of that name is in the destination");
    if (item.photo && taken->identity == *item.photo) {
        m_outcomes[index].state = ItemOutcome::State::InPlace;
        return;
    }
    if (taken->readOnly)
        return notCopied(index, "a read-only file of that name is in the destination");
    if (const std::optional<std::size_t> owner = copyOwner(taken->identity)) {
        if (waits(*owner))
            return notCopied(index, "its new name is taken by a copy waiting for its own name");
        return copyNow(index, source, *owner);
    }
    if (isListedPhoto(taken->identity))
        return copyToWait(index, source, *taken);
    copyNow(index, source, std::nullopt);
}

void CopyBatch::copyNow(std::size_t index, const std::string& source, std::optional<std::size_t> replacing)
{
    Item& item = m_items[index];
    try {
        const std::optional<FileIdentity> copy = m_fileSystem.copyFile(source, item.target, true, pause());
        item.copy = *copy;
    } catch (const PlatformError& error) {
        return notCopied(index, reasonFor(error, source));
    }
    if (replacing) {
        m_outcomes[*replacing].state = ItemOutcome::State::Replaced;
        m_outcomes[*replacing].replacedBy = index;
        setHolds(*replacing, false);
    }
    m_outcomes[index].state = ItemOutcome::State::Copied;
    setHolds(index, true);
}

// The copy is noted before it is made, so that a run killed meanwhile is taken back.
void CopyBatch::copyToWait(std::size_t index, const std::string& source, const Entry& listedPhoto)
{
    Item& item = m_items[index];
    auto waiting = std::make_unique<WaitingCopy>();
    waiting->heldAtTarget = listedPhoto.identity;
    waiting->targetFingerprint = listedPhoto.fingerprint;
    try {
        for (int number = 1; waiting->path.empty(); ++number) {
            const std::string name = WaitingName(item.target, number);
            m_journal.noteWaiting(name, item.target, source);
            if (const std::optional<FileIdentity> copy = m_fileSystem.copyFile(source, name, false, pause())) {
                item.copy = *copy;
                waiting->path = name;
            }
            noteName(name);
        }
        waiting->fingerprint = m_fileSystem.entry(waiting->path).value_or(Entry{}).fingerprint;
    } catch (const PlatformError& error) {
        return notCopied(index, reasonFor(error, source));
    }
    item.waiting = std::move(waiting);
    m_outcomes[index].state = ItemOutcome::State::Copied;
    setHolds(index, true);
    m_waiting.push_back(index);
}

// The one place where what holds a photo changes.
void CopyBatch::setHolds(std::size_t index, bool holds)
{
    const Item& item = m_items[index];
    if (m_ownersGathered && holds)
        m_copyOwners[item.copy] = index;
    else if (m_ownersGathered)
        m_copyOwners.erase(item.copy);
    if (!item.photo)
        return;
    Photo& photo = m_photos.try_emplace(*item.photo, Photo{{}, false, m_outcomes[index].source}).first->second;
    auto& heldBy = photo.heldBy;
    if (holds)
        heldBy.push_back(index);
    else
        heldBy.erase(std::remove(heldBy.begin(), heldBy.end(), index), heldBy.end());
}

void CopyBatch::notCopied(std::size_t index, std::string reason)
{
    m_outcomes[index].state = ItemOutcome::State::NotCopied;
    m_outcomes[index].reason = std::move(reason);
}

std::optional<std::size_t> CopyBatch::copyOwner(const FileIdentity& file)
{
    if (!m_ownersGathered) {
        m_ownersGathered = true;
        for (std::size_t index = 0; index < m_items.size(); ++index) {
            const ItemOutcome::State state = m_outcomes[index].state;
            if (state == ItemOutcome::State::Copied)
                m_copyOwners[m_items[index].copy] = index;
        }
    }
    const auto owner = m_copyOwners.find(file);
    return owner == m_copyOwners.end() ? std::nullopt : std::optional(owner->second);
}

bool CopyBatch::waits(std::size_t index) const
{
    return m_items[index].waiting && !m_items[index].waiting->placed;
}

bool CopyBatch::isListedPhoto(const FileIdentity& file)
{
    if (!m_listedPhotos) {
        m_listedPhotos.emplace();
        for (int position = 1; position <= m_itemCount; ++position) {
            if (const auto listed = m_fileSystem.identity(CleanPath(m_listedSource(position))))
                m_listedPhotos->insert(*listed);
        }
    }
    return m_listedPhotos->contains(file);
}

void CopyBatch::finish()
{
    waitForCopies();
    if (m_waiting.empty())
        return;
    notePhotosOfCopies();
    carryOut(planPlacing());
    m_journal.close();
}

int CopyBatch::holders(const FileIdentity& photo) const
{
    const auto found = m_photos.find(photo);
    if (found == m_photos.end())
        return 1;
    return static_cast<int>(found->second.heldBy.size()) + (found->second.originalReplaced ? 0 : 1);
}

// A waiting copy takes its name only where what that name holds is held by another
// file too. Refusing one copy may leave a photo that another copy counted on with a
// holder less, so the placing is tried again without it until none is refused.
CopyBatch::Plan CopyBatch::planPlacing() const
{
    Plan plan;
    for (;;) {
        std::unordered_map<FileIdentity, int> count;
        const auto holdersOf = [&](const FileIdentity& photo) -> int& {
            const auto [found, fresh] = count.try_emplace(photo, 0);
            if (fresh)
                found->second = holders(photo);
            return found->second;
        };
        for (const auto& [index, reason] : plan.takenBack)
            --holdersOf(*m_items[index].photo);
        std::unordered_map<FileIdentity, std::size_t> placedAt;
        bool refused = false;
        for (const std::size_t index : m_waiting) {
            if (plan.takenBack.contains(index))
                continue;
            const WaitingCopy& item = *m_items[index].waiting;
            const auto placed = placedAt.find(item.heldAtTarget);
            const FileIdentity replaced = placed == placedAt.end() ? item.heldAtTarget : *m_items[placed->second].photo;
            if (holdersOf(replaced) < 2) {
                const std::string& target = m_items[index].target;
                plan.takenBack[index] = placed == placedAt.end()
                    ? "its new name " + target + " is a listed photo that has no other copy"
                    : "its new name " + target + " holds the only copy of " + m_outcomes[placed->second].source;
                refused = true;
                break;
            }
            --holdersOf(replaced);
            placedAt[item.heldAtTarget] = index;
        }
        if (!refused)
            return plan;
    }
}

std::string CopyBatch::pathOf(std::size_t index) const
{
    return waits(index) ? m_items[index].waiting->path : m_items[index].target;
}

void CopyBatch::carryOut(const Plan& plan)
{
    std::vector<PlacingStep> steps;
    std::vector<std::size_t> stepItems;
    std::vector<std::optional<std::size_t>> stepReplaces;
    // Copies taken back go first, while every original still holds its photo.
    for (const std::size_t index : m_waiting) {
        if (!plan.takenBack.contains(index))
            continue;
        notCopied(index, plan.takenBack.at(index));
        setHolds(index, false);
        steps.push_back({PlacingStep::Action::Discard, m_items[index].waiting->path, {}, {}, m_outcomes[index].source});
        stepItems.push_back(index);
        stepReplaces.push_back(std::nullopt);
    }
    std::unordered_map<FileIdentity, std::size_t> placedAt;
    for (const std::size_t index : m_waiting) {
        if (plan.takenBack.contains(index))
            continue;
        Item& item = m_items[index];
        WaitingCopy& waiting = *item.waiting;
        PlacingStep step{PlacingStep::Action::Place, waiting.path, item.target, waiting.targetFingerprint, {}};
        std::optional<std::size_t> replacing;
        FileIdentity photo = waiting.heldAtTarget;
        if (const auto placed = placedAt.find(waiting.heldAtTarget); placed != placedAt.end()) {
            replacing = placed->second;
            photo = *m_items[*replacing].photo;
            step.replaced = m_items[*replacing].waiting->fingerprint;
            m_outcomes[*replacing].state = ItemOutcome::State::Replaced;
            m_outcomes[*replacing].replacedBy = index;
            setHolds(*replacing, false);
        } else {
            m_photos.try_emplace(photo, Photo{{}, false, item.target}).first->second.originalReplaced = true;
        }
        const Photo& held = m_photos.at(photo);
        if (!held.heldBy.empty())
            step.keeper = pathOf(held.heldBy.front());
        else if (!held.originalReplaced)
            step.keeper = held.originalPath;
        steps.push_back(step);
        stepItems.push_back(index);
        stepReplaces.push_back(replacing);
        placedAt[waiting.heldAtTarget] = index;
        waiting.placed = true;
    }
    m_journal.writePlan(steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        m_betweenItems.processPendingEvents();
        std::string failure;
        try {
            if (!CarryOut(steps[i], m_fileSystem))
                failure = steps[i].action == PlacingStep::Action::Place
                    ? "its new name no longer held what it held when the run began"
                    : "";
            else
                continue;
        } catch (const PlatformError& error) {
            failure = reasonFor(error, m_outcomes[stepItems[i]].source);
        }
        const std::size_t index = stepItems[i];
        if (steps[i].action == PlacingStep::Action::Place) {
            notCopied(index, failure);
            if (stepReplaces[i])
                m_outcomes[*stepReplaces[i]].state = ItemOutcome::State::Copied;
        }
        m_outcomes[index].reason += (m_outcomes[index].reason.empty() ? "" : "; ") + std::string("its copy is kept as ")
            + steps[i].waiting;
    }
}

std::string CopyBatch::reasonFor(const PlatformError& error, const std::string& source) const
{
    const bool atSource = error.path() == source;
    using Cause = PlatformError::Cause;
    switch (error.cause()) {
    case Cause::NotFound:
        if (!atSource)
            return "the destination folder has gone";
        return HoldsUnreadableName(source) ? "its name cannot be read" : "the file is missing";
    case Cause::PermissionDenied:
        return atSource ? "the file cannot be read (permission denied)"
                        : "the destination folder cannot be written (permission denied)";
    case Cause::DiskFull: return "the disk is full";
    case Cause::NameTooLong: return atSource ? "the path is too long" : "the new name is too long for this file system";
    case Cause::PathTooLong: return "the path is too long";
    case Cause::IsAFolder: return atSource ? "it is a folder" : "a folder of that name is in the destination";
    case Cause::NotARegularFile: return "it is not a regular file";
    case Cause::ChangedWhileCopied: return "the file changed while it was copied";
    case Cause::Other: break;
    }
    return "it could not be copied (" + (error.systemText().empty() ? error.description() : error.systemText()) + ")";
}

FileSystem::BetweenChunks CopyBatch::pause() const
{
    return [this] { m_pump.processPendingEvents(); };
}

} // namespace tarvos
