#include "rename/placing_journal.h"

#include "common/split_text.h"
#include "platform/path_parts.h"
#include "platform/platform_error.h"
#include "rename/naming_rule.h"

#include <cstdlib>

namespace tarvos {

namespace {

const std::string Header =
    "Tarvos was stopped while it gave photos their new names in this folder.\n"
    "Files named \"... (Tarvos, waiting).jpg\" are whole copies waiting for their new names.\n"
    "Tarvos finishes the job when it starts again or renames into this folder.\n"
    "\n";
const std::string WaitTag = "wait";
const std::string PlacingTag = "placing";
const std::string PlaceTag = "place";
const std::string DiscardTag = "discard";

// Names on POSIX may hold tabs and line ends, which the journal uses between fields.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '%': escaped += "%25"; break;
        case '\t': escaped += "%09"; break;
        case '\n': escaped += "%0A"; break;
        case '\r': escaped += "%0D"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string Unescaped(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            plain += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Files in the journal's own folder are noted by name, so that a card that comes back
// under another mount point is still finished.
std::string Noted(const std::string& path, const std::string& folder)
{
    return FolderPart(path) == folder ? Escaped(FileNamePart(path)) : Escaped(path);
}

std::string Resolved(const std::string& noted, const std::string& folder)
{
    const std::string path = Unescaped(noted);
    return path.empty() || path.find(Separator()) != std::string::npos ? path : folder + path;
}

std::string JournalIn(const std::string& folder)
{
    return folder + PlacingJournal::FileName;
}

std::string Line(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields)
        line += (line.empty() ? "" : "\t") + field;
    return line + "\n";
}

std::string StepLine(const PlacingStep& step, const std::string& folder)
{
    if (step.action == PlacingStep::Action::Discard)
        return Line({DiscardTag, Noted(step.waiting, folder), Noted(step.keeper, folder)});
    const std::string size = step.replaced ? std::to_string(step.replaced->size) : "";
    const std::string time = step.replaced ? std::to_string(step.replaced->modifiedSeconds) : "";
    return Line({PlaceTag, Noted(step.waiting, folder), Noted(step.target, folder), size, time,
                 Noted(step.keeper, folder)});
}

std::optional<PlacingStep> ParsedStep(const std::vector<std::string>& fields, const std::string& folder)
{
    if (fields.size() == 3 && fields[0] == DiscardTag)
        return PlacingStep{PlacingStep::Action::Discard, Resolved(fields[1], folder), {}, {},
                           Resolved(fields[2], folder)};
    if (fields.size() == 6 && fields[0] == PlaceTag) {
        std::optional<Fingerprint> replaced;
        if (!fields[3].empty())
            replaced = Fingerprint{std::atoll(fields[3].c_str()), std::atoll(fields[4].c_str())};
        return PlacingStep{PlacingStep::Action::Place, Resolved(fields[1], folder), Resolved(fields[2], folder),
                           replaced, Resolved(fields[5], folder)};
    }
    // A wait line: before the placing began, the copy is taken back if its photo is
    // still where it was read from.
    if (fields.size() == 4 && fields[0] == WaitTag)
        return PlacingStep{PlacingStep::Action::Discard, Resolved(fields[1], folder), {}, {},
                           Resolved(fields[3], folder)};
    return std::nullopt;
}

bool KeeperHolds(const std::string& keeper, const Fingerprint& content, const FileSystem& fileSystem)
{
    const std::optional<Entry> kept = fileSystem.entry(keeper);
    return kept && kept->kind == Entry::Kind::File && kept->fingerprint.sameAs(content);
}

// The steps a journal holds: those of its placing once that was planned, else the taking
// back of every copy it noted as waiting. A line cut short by the kill is left out, and
// with it the step it would have been: its copy keeps its waiting name.
std::vector<PlacingStep> StepsIn(const std::string& journal, const std::string& folder)
{
    const std::vector<std::string> lines = SplitText(journal, '\n');
    bool placing = false;
    for (const std::string& line : lines)
        placing = placing || line == PlacingTag;
    std::vector<PlacingStep> steps;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = SplitText(line, '\t');
        if (placing == (fields[0] != WaitTag)) {
            if (const std::optional<PlacingStep> step = ParsedStep(fields, folder))
                steps.push_back(*step);
        }
    }
    return steps;
}

} // namespace

bool CarryOut(const PlacingStep& step, const FileSystem& fileSystem)
{
    const std::optional<Entry> waiting = fileSystem.entry(step.waiting);
    if (!waiting)
        return true;
    if (step.action == PlacingStep::Action::Discard) {
        if (!KeeperHolds(step.keeper, waiting->fingerprint, fileSystem))
            return false;
        fileSystem.removeFile(step.waiting);
        return true;
    }
    if (const std::optional<Entry> present = fileSystem.entry(step.target)) {
        if (!step.replaced || !present->fingerprint.sameAs(*step.replaced))
            return false;
        if (!step.keeper.empty() && !KeeperHolds(step.keeper, *step.replaced, fileSystem))
            return false;
    }
    fileSystem.moveOnto(step.waiting, step.target);
    return true;
}

PlacingJournal::PlacingJournal(const FileSystem& fileSystem)
    : m_fileSystem(fileSystem)
{
}

void PlacingJournal::noteWaiting(const std::string& waiting, const std::string& target, const std::string& source)
{
    const std::string folder = FolderPart(waiting);
    append(folder, Line({WaitTag, Noted(waiting, folder), Noted(target, folder), Noted(source, folder)}));
}

void PlacingJournal::writePlan(const std::vector<PlacingStep>& steps)
{
    std::map<std::string, std::string> plans;
    for (const auto& [folder, journal] : m_journals)
        plans[folder] = PlacingTag + "\n";
    for (const PlacingStep& step : steps) {
        const std::string folder = FolderPart(step.waiting);
        plans[folder] += StepLine(step, folder);
    }
    for (const auto& [folder, plan] : plans)
        append(folder, plan);
    for (const auto& [folder, plan] : plans)
        m_fileSystem.flushToDisk(folder);
}

void PlacingJournal::close()
{
    for (auto& [folder, journal] : m_journals) {
        journal.reset();
        m_fileSystem.removeFile(JournalIn(folder));
    }
    m_journals.clear();
}

// A journal left by a killed run into the same folder is finished first, so that a new
// one starts on a folder in order.
void PlacingJournal::append(const std::string& folder, const std::string& text)
{
    auto found = m_journals.find(folder);
    if (found == m_journals.end()) {
        RecoverInterruptedRun(folder, m_fileSystem);
        std::unique_ptr<FileSystem::Log> journal = m_fileSystem.openLog(JournalIn(folder));
        journal->append(Header);
        found = m_journals.emplace(folder, std::move(journal)).first;
    }
    found->second->append(text);
}

void RecoverInterruptedRun(const std::string& folder, const FileSystem& fileSystem)
{
    if (folder.empty())
        return;
    const std::string inFolder = WithSeparator(folder);
    const std::optional<std::string> journal = fileSystem.readTextFile(JournalIn(inFolder));
    if (!journal)
        return;
    for (const PlacingStep& step : StepsIn(*journal, inFolder)) {
        try {
            CarryOut(step, fileSystem);
        } catch (const PlatformError&) {
            // The copy keeps its waiting name, which says what it is.
        }
    }
    fileSystem.removeFile(JournalIn(inFolder));
}

std::string WaitingName(const std::string& newName, int number)
{
    const std::string folder = FolderPart(newName);
    const std::string name = FileNamePart(newName);
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : "";
    const std::string mark = number > 1 ? " (Tarvos, waiting " + std::to_string(number) + ")" : " (Tarvos, waiting)";
    return folder + stem + mark + extension;
}

} // namespace tarvos
