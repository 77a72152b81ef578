#include "rename/placing_journal.h"

#include "platform/path_parts.h"
#include "platform/platform_error.h"

namespace tarvos {

namespace {

std::string JournalIn(const std::string& folder)
{
    return InFolder(folder, PlacingJournal::FileName);
}

bool KeeperHolds(const std::string& keeper, const std::string& path, const FileSystem& fileSystem)
{
    return !keeper.empty() && keeper != path && fileSystem.sameContent(path, keeper);
}

void CarryOutAll(const std::vector<PlacingStep>& steps, const FileSystem& fileSystem)
{
    for (const PlacingStep& step : steps) {
        try {
            CarryOut(step, fileSystem);
        } catch (const PlatformError&) {
            // The copy keeps its waiting name, which says what it is.
        }
    }
}

} // namespace

bool CarryOut(const PlacingStep& step, const FileSystem& fileSystem)
{
    const std::optional<Entry> waiting = fileSystem.entry(step.waiting);
    if (!waiting || waiting->kind != Entry::Kind::File || fileSystem.contentDigest(step.waiting) != step.waitingDigest)
        return false;
    if (step.action == PlacingStep::Action::Discard) {
        if (!KeeperHolds(step.keeper, step.waiting, fileSystem))
            return false;
        fileSystem.removeFile(step.waiting);
        return true;
    }
    if (const std::optional<Entry> present = fileSystem.entry(step.target)) {
        const bool asPlanned = step.replaced
            ? present->kind == Entry::Kind::File && fileSystem.contentDigest(step.target) == *step.replaced
                && KeeperHolds(step.keeper, step.target, fileSystem)
            : present->kind == Entry::Kind::Link;
        if (!asPlanned)
            return false;
    }
    fileSystem.moveOnto(step.waiting, step.target);
    return true;
}

PlacingJournal::PlacingJournal(const FileSystem& fileSystem)
    : m_fileSystem(fileSystem)
{
}

void PlacingJournal::noteWaiting(const PlacingStep& takeBack)
{
    const std::string folder = FolderPart(takeBack.waiting);
    append(folder, WaitLine(takeBack, folder));
}

void PlacingJournal::writePlan(const std::vector<PlacingStep>& steps)
{
    std::map<std::string, std::vector<PlacingStep>> plans;
    for (const auto& [folder, journal] : m_journals)
        plans[folder];
    for (const PlacingStep& step : steps)
        plans[FolderPart(step.waiting)].push_back(step);
    for (const auto& [folder, plan] : plans)
        append(folder, PlanText(plan, folder));
    for (const auto& [folder, plan] : plans)
        m_fileSystem.flushToDisk(folder);
}

std::vector<std::string> PlacingJournal::close()
{
    std::vector<std::string> left;
    for (auto& [folder, journal] : m_journals) {
        journal.reset();
        try {
            m_fileSystem.removeFile(JournalIn(folder));
        } catch (const PlatformError&) {
            left.push_back(JournalIn(folder));
        }
    }
    m_journals.clear();
    return left;
}

void PlacingJournal::append(const std::string& folder, const std::string& text)
{
    auto found = m_journals.find(folder);
    if (found == m_journals.end()) {
        std::unique_ptr<FileSystem::Log> journal = m_fileSystem.createLog(JournalIn(folder));
        found = m_journals.emplace(folder, std::move(journal)).first;
        found->second->append(NotesHeader());
    }
    found->second->append(text);
}

Recovery RecoverInterruptedRun(const std::string& folder, const FileSystem& fileSystem)
{
    if (folder.empty())
        return {};
    const std::string journal = JournalIn(folder);
    const OwnTextFile file = fileSystem.readOwnTextFile(journal, MostNotesBytes);
    if (file.status == OwnTextFile::Status::Missing)
        return {};
    if (file.status == OwnTextFile::Status::Refused)
        return {Recovery::Outcome::Untrusted, file.whyRefused};
    std::string why;
    const std::optional<Notes> notes = ReadNotes(file.text, folder, why);
    if (!notes)
        return {Recovery::Outcome::Untrusted, why};
    CarryOutAll(notes->planWhole ? notes->plan : notes->takeBack, fileSystem);
    fileSystem.removeFile(journal);
    return {Recovery::Outcome::Finished, {}};
}

Recovery TidyLockedFolder(const std::string& folder, const FileSystem& fileSystem)
{
    const Recovery recovery = RecoverInterruptedRun(folder, fileSystem);
    fileSystem.removeLeftovers(folder);
    return recovery;
}

// Only a folder where a run left something is locked, so that a plain start writes
// nothing into the user's folder.
Recovery TidyFolder(const std::string& folder, const FileSystem& fileSystem)
{
    if (folder.empty() || !fileSystem.isFolder(folder)
        || (!fileSystem.entry(JournalIn(folder)) && !fileSystem.mayHoldRunRemains(folder)))
        return {};
    const std::unique_ptr<FileSystem::FolderLock> lock = fileSystem.lockFolder(folder);
    if (!lock)
        return {Recovery::Outcome::Busy, {}};
    return TidyLockedFolder(folder, fileSystem);
}

std::string WaitingName(const std::string& newName, int number)
{
    const std::string folder = FolderPart(newName);
    const std::string name = FileNamePart(newName);
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : "";
    const std::string mark = std::string(WaitingMark) + (number > 1 ? " " + std::to_string(number) + ")" : ")");
    // Cut at the start of a character, so that what remains is still valid text.
    while (!stem.empty() && stem.size() + mark.size() + extension.size() > MostNameBytes) {
        while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80)
            stem.pop_back();
        if (!stem.empty())
            stem.pop_back();
    }
    return folder + stem + mark + extension;
}

std::string UntrustedNotesText(const std::string& folder, const std::string& why)
{
    return "\"" + std::string(PlacingJournal::FileName) + "\" in " + folder
        + " does not prove to be the notes Tarvos wrote for you (" + why
        + "), so Tarvos leaves it and every file it names alone. Move it out of that folder to rename into it.";
}

} // namespace tarvos
