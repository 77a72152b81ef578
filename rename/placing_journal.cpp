/*
 * Keeps a journal in each folder where a run leaves waiting copies, and replays it after a run is
 * killed. A run notes each waiting copy as the step that takes it back through noteWaiting.
 * writePlan then appends the whole placing plan to every journal and flushes each folder, and
 * close removes the journals. RecoverInterruptedRun reads a journal back and, depending on whether
 * the plan was written whole, carries out either the plan or only the take-back steps; it counts
 * what became of each copy and removes the journal. TidyFolder takes the folder lock first, and
 * the name and message helpers build what files and people are shown.
 */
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
    // An empty keeper, or a keeper that is the path itself, proves nothing: the bytes must also be
    // found in a different file.
    return !keeper.empty() && keeper != path && fileSystem.sameContent(path, keeper);
}

// The killed run gave this copy its name itself: the copy is gone, and its new name
// holds its bytes.
bool PlacedBeforeTheKill(const PlacingStep& step, const FileSystem& fileSystem)
{
    // The waiting name must be gone and the target must hold exactly the digest noted for the
    // waiting copy, so a target changed since then is not counted.
    return step.action == PlacingStep::Action::Place && !fileSystem.entry(step.waiting)
        && fileSystem.contentDigest(step.target) == step.waitingDigest;
}

// A copy that cannot be looked at may still be there, and is then said to be kept.
bool MayStillWait(const std::string& waiting, const FileSystem& fileSystem)
{
    try {
        return fileSystem.entry(waiting).has_value();
    } catch (const PlatformError&) {
        // An error counts as present, so the copy is reported as kept rather than silently
        // dropped.
        return true;
    }
}

// Each step is counted by what became of its copy; a copy gone otherwise (taken back by
// the killed run, or removed by the user) is no longer this recovery's to tell of.
void CarryOutAll(const std::vector<PlacingStep>& steps, const FileSystem& fileSystem, Recovery& recovery)
{
    for (const PlacingStep& step : steps) {
        try {
            // A false from CarryOut means the files differ from the plan; the second test still
            // counts a Place step that the killed run had already done.
            if (CarryOut(step, fileSystem) || PlacedBeforeTheKill(step, fileSystem)) {
                // Place steps count as placed photos; every other action counts as a copy taken
                // back.
                ++(step.action == PlacingStep::Action::Place ? recovery.placed : recovery.takenBack);
                continue;
            }
        } catch (const PlatformError&) {
            // The copy keeps its waiting name, which says what it is.
        }
        // Reached both when CarryOut refused and when it threw; only a copy that may still be on
        // disk is listed.
        if (MayStillWait(step.waiting, fileSystem))
            recovery.kept.push_back(step.waiting);
    }
}

// A recovery that keeps thousands of copies names the first few, so that its message
// stays readable.
constexpr std::size_t NamedCopies = 10;

std::string WhatWasDone(const Recovery& recovery, RecoveredBy by)
{
    const bool atStart = by == RecoveredBy::Start;
    std::string text = atStart ? "Tarvos was stopped while it renamed photos in " + recovery.folder
                               : "An earlier run was stopped while it renamed photos in " + recovery.folder;
    // With photos placed, the text reports the finished renaming and then any copies removed; with
    // only removals, it says that no photo took its new name.
    if (recovery.placed > 0) {
        text += std::string(atStart ? ". It has now finished renaming them: " : ". Tarvos finished it first: ")
            + Counted(recovery.placed, "photo has its new name.", "photos have their new names.");
        if (recovery.takenBack > 0)
            text += " " + Counted(recovery.takenBack, "waiting copy was removed, and its photo keeps the name it had.",
                                  "waiting copies were removed, and their photos keep the names they had.");
    } else if (recovery.takenBack > 0) {
        const std::string copies = Counted(recovery.takenBack, "waiting copy", "waiting copies");
        text += ", before any of them took its new name. "
            + (atStart ? "It has now removed its " + copies
                       + ", so every photo keeps the name it had. Start the run again to rename them."
                       : "Tarvos first removed its " + copies
                       + ", so this run began with every photo under the name it had.");
    } else {
        // Nothing was placed or removed: the sentence ends here, and RecoveryText adds the kept
        // copies after it.
        text += ".";
    }
    return text;
}

} // namespace

bool CarryOut(const PlacingStep& step, const FileSystem& fileSystem)
{
    const std::optional<Entry> waiting = fileSystem.entry(step.waiting);
    // The waiting copy must still be a file holding the digest noted when it was made, or the step
    // is refused before anything changes.
    if (!waiting || waiting->kind != Entry::Kind::File || fileSystem.contentDigest(step.waiting) != step.waitingDigest)
        return false;
    if (step.action == PlacingStep::Action::Discard) {
        // A Discard removes the waiting copy only while a different keeper holds the same bytes.
        if (!KeeperHolds(step.keeper, step.waiting, fileSystem))
            return false;
        fileSystem.removeFile(step.waiting);
        return true;
    }
    // A target that exists must be as planned: a file with the noted replaced digest whose bytes
    // are also in the keeper, or, where nothing was to be replaced, a link.
    if (const std::optional<Entry> present = fileSystem.entry(step.target)) {
        const bool asPlanned = step.replaced
            ? present->kind == Entry::Kind::File && fileSystem.contentDigest(step.target) == *step.replaced
                && KeeperHolds(step.keeper, step.target, fileSystem)
            : present->kind == Entry::Kind::Link;
        if (!asPlanned)
            return false;
    }
    // The target is free or as planned, so the waiting copy takes its name.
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
    // The journal lives in the waiting copy's own folder; the first note there creates it.
    append(folder, WaitLine(takeBack, folder));
}

void PlacingJournal::writePlan(const std::vector<PlacingStep>& steps)
{
    // Every folder that already has a journal gets an entry, even with no steps, so PlanText is
    // appended to each journal.
    std::map<std::string, std::vector<PlacingStep>> plans;
    for (const auto& [folder, journal] : m_journals)
        plans[folder];
    for (const PlacingStep& step : steps)
        plans[FolderPart(step.waiting)].push_back(step);
    for (const auto& [folder, plan] : plans)
        append(folder, PlanText(plan, folder));
    // Flushing comes after every append, so each folder is flushed once, with its text already
    // written.
    for (const auto& [folder, plan] : plans)
        m_fileSystem.flushToDisk(folder);
}

std::vector<std::string> PlacingJournal::close()
{
    std::vector<std::string> left;
    for (auto& [folder, journal] : m_journals) {
        // The log object is destroyed before its file is removed.
        journal.reset();
        try {
            m_fileSystem.removeFile(JournalIn(folder));
        } catch (const PlatformError&) {
            // A failure is collected and the loop goes on to the other folders.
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
        // The header is written once, when a folder's journal is created, before any other text.
        found->second->append(NotesHeader());
    }
    found->second->append(text);
}

Recovery RecoverInterruptedRun(const std::string& folder, const FileSystem& fileSystem)
{
    if (folder.empty())
        return {};
    const std::string journal = JournalIn(folder);
    // The read is bounded by MostNotesBytes; a missing journal means NothingLeft.
    const OwnTextFile file = fileSystem.readOwnTextFile(journal, MostNotesBytes);
    if (file.status == OwnTextFile::Status::Missing)
        return {};
    // A refused file is not parsed; its reason becomes the Untrusted recovery's why.
    if (file.status == OwnTextFile::Status::Refused)
        return {Recovery::Outcome::Untrusted, file.whyRefused};
    std::string why;
    const std::optional<Notes> notes = ReadNotes(file.text, folder, why);
    if (!notes)
        return {Recovery::Outcome::Untrusted, why};
    Recovery recovery(Recovery::Outcome::Finished, {});
    recovery.folder = WithoutSeparators(folder);
    // A plan written whole is finished; otherwise only the take-back steps run, so every photo
    // keeps its name.
    CarryOutAll(notes->planWhole ? notes->plan : notes->takeBack, fileSystem, recovery);
    // The journal goes even when copies are kept, because recovery.kept names them; a failing
    // removal throws.
    fileSystem.removeFile(journal);
    return recovery;
}

Recovery TidyLockedFolder(const std::string& folder, const FileSystem& fileSystem)
{
    const Recovery recovery = RecoverInterruptedRun(folder, fileSystem);
    // The notes are replayed before the hidden remains are removed.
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
    // A null lock means another run holds the folder, so its notes are left to it.
    if (!lock)
        return {Recovery::Outcome::Busy, {}};
    return TidyLockedFolder(folder, fileSystem);
}

namespace {

// newName with openMark, its number from the second on and ")" before its extension, cut
// short where the whole would be longer than a file system allows.
std::string MarkedName(const std::string& newName, const char* openMark, int number)
{
    // Example: "a/b.jpg" with number 1 gives "a/b" + openMark + ")" + ".jpg"; with number 3 the
    // mark ends " 3)" instead.
    const std::string folder = FolderPart(newName);
    const std::string name = FileNamePart(newName);
    const auto dot = name.rfind('.');
    // Requiring dot > 0 means a name such as ".hidden" has no extension and is all stem.
    const bool hasExtension = dot != std::string::npos && dot > 0;
    std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : "";
    const std::string mark = std::string(openMark) + (number > 1 ? " " + std::to_string(number) + ")" : ")");
    // Cut at the start of a character, so that what remains is still valid text.
    while (!stem.empty() && stem.size() + mark.size() + extension.size() > MostNameBytes) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are dropped first and
        // then its lead byte goes. The mark and extension are never cut, and the loop stops once
        // the stem is empty, even if the name is still too long.
        while (!stem.empty() && (static_cast<unsigned char>(stem.back()) & 0xC0) == 0x80)
            stem.pop_back();
        if (!stem.empty())
            stem.pop_back();
    }
    return folder + stem + mark + extension;
}

} // namespace

std::string Counted(std::size_t count, const std::string& one, const std::string& many)
{
    // Example: Counted(2, "copy", "copies") gives "2 copies"; a count of zero also takes the many
    // form.
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string WaitingName(const std::string& newName, int number)
{
    return MarkedName(newName, WaitingMark, number);
}

std::string KeptName(const std::string& newName, int number)
{
    return MarkedName(newName, ReplacedMark, number);
}

std::string MovedAsideName(const std::string& name, int number)
{
    return MarkedName(name, MovedAsideMark, number);
}


std::string UntrustedNotesText(const std::string& folder, const std::string& why)
{
    return "\"" + std::string(PlacingJournal::FileName) + "\" in " + folder
        + " does not prove to be the notes Tarvos wrote for you (" + why
        + "), so Tarvos leaves it and every file it names alone. Move it out of that folder to rename into it.";
}

std::string RecoveryText(const Recovery& recovery, RecoveredBy by)
{
    // Any outcome but Finished, or a Finished recovery with nothing counted or kept, gives empty
    // text.
    if (recovery.outcome != Recovery::Outcome::Finished
        || (recovery.placed == 0 && recovery.takenBack == 0 && recovery.kept.empty()))
        return {};
    std::string text = WhatWasDone(recovery, by);
    // At most NamedCopies copies are named; with 13 kept, 10 lines follow and then "... and 3 more
    // copies."
    for (std::size_t i = 0; i < recovery.kept.size() && i < NamedCopies; ++i)
        text += "\nThe copy " + recovery.kept[i]
            + " was kept under its waiting name: Tarvos could not prove that its photo is anywhere else.";
    if (recovery.kept.size() > NamedCopies)
        text += "\n... and " + Counted(recovery.kept.size() - NamedCopies, "more copy.", "more copies.");
    return text;
}

} // namespace tarvos
