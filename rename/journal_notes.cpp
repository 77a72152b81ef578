/*
 * Writes and reads the journal text that lets the end of a run be finished or taken back after a
 * kill. The writer gives the version line and header, one wait line per waiting copy, and then a
 * plan between a placing line and an end line. NotesReader reads such text back into Notes: wait
 * lines into takeBack and the plan's lines into plan. It gives nothing at the first line out of
 * shape. File names are written escaped, relative to the journal's folder, and read back only as
 * plain names in that folder.
 */
#include "rename/journal_notes.h"

#include "common/split_text.h"
#include "platform/path_parts.h"
#include "platform/temporary_name.h"
#include "rename/note_fields.h"


namespace tarvos {

namespace {

// Must be the text's exact first line; text of any other version is refused.
const std::string FirstLine = "Tarvos journal 2";
// Written once, before the plan exists, so it says both cases and how to tell them apart.
const std::string Header =
    "# Tarvos was stopped while it renamed photos in this folder.\n"
    "# Files named \"... (Tarvos, waiting).jpg\" are whole copies waiting for their new names.\n"
    "# When Tarvos starts again or renames into this folder, it reads this file:\n"
    "# if its last line is \"end\", it gives each photo its new name; if not, it removes\n"
    "# the waiting copies, and every photo keeps the name it had.\n";
// The first field of each line; the placing and end lines hold their tag alone.
const std::string WaitTag = "wait";
const std::string PlacingTag = "placing";
const std::string PlaceTag = "place";
const std::string DiscardTag = "discard";
const std::string EndTag = "end";

// Any longer line marks the journal as damaged.
constexpr std::size_t MostLineBytes = 16u << 10;

// A file of the journal's own folder is noted by its name alone; one elsewhere cannot be
// noted, and the step that needs it is then left to the run that planned it.
std::string Noted(const std::string& path, const std::string& folder)
{
    // Gives an empty field for a file in another folder. The reader refuses an empty waiting name
    // but takes an empty keeper to mean no keeper.
    return FolderPart(path) == WithSeparator(folder) ? EscapedField(FileNamePart(path)) : "";
}

std::string TakeBackLine(const std::string& tag, const PlacingStep& step, const std::string& folder)
{
    // Five fields: tag, waiting name, the digest's size and hash, and the keeper.
    return NoteLine({tag, Noted(step.waiting, folder), DigestFields(step.waitingDigest), Noted(step.keeper, folder)});
}

std::string StepLine(const PlacingStep& step, const std::string& folder)
{
    if (step.action == PlacingStep::Action::Discard)
        return TakeBackLine(DiscardTag, step, folder);
    // The name and digest are joined with their own tab, and a missing replaced digest is a lone
    // tab. So a place line always has eight fields: tag, waiting name, size, hash, target,
    // replaced size, replaced hash and keeper.
    const std::string waiting = Noted(step.waiting, folder) + "\t" + DigestFields(step.waitingDigest);
    const std::string replaced = step.replaced ? DigestFields(*step.replaced) : "\t";
    return NoteLine({PlaceTag, waiting, Noted(step.target, folder), replaced, Noted(step.keeper, folder)});
}

class NotesReader
{
public:
    explicit NotesReader(std::string folder)
        : m_folder(std::move(folder))
    {
    }

    // Empty, with why set, at the first line that is not as the program writes it.
    std::optional<Notes> read(const std::string& text)
    {
        std::vector<std::string> lines = SplitText(text, '\n');
        // A last line without its end was cut short by the kill: its step was never
        // planned, and its copy keeps its waiting name.
        lines.pop_back();
        // An empty text, or one that does not start with the version line, is refused.
        if (lines.empty() || lines.front() != FirstLine)
            return refuse("it was not written by this version of Tarvos");
        Notes notes;
        bool planning = false;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.size() > MostLineBytes)
                return refuse("it is damaged");
            // Comment lines may stand anywhere, even after end, so the header's words read as
            // nothing.
            if (line.starts_with("#"))
                continue;
            const std::vector<std::string> fields = SplitText(line, '\t');
            // Any other line after end means the text does not stop where the program stops it.
            if (notes.planWhole)
                return refuse("it is damaged");
            // A second placing line, or an end line before placing, falls through to the step
            // readers and fails there.
            if (line == PlacingTag && !planning) {
                planning = true;
                continue;
            }
            if (line == EndTag && planning) {
                notes.planWhole = true;
                continue;
            }
            // Before the placing line only wait lines are taken, as steps that take copies back;
            // after it only place and discard lines are taken.
            const std::optional<PlacingStep> step = planning ? planStep(fields) : waitStep(fields);
            if (!step)
                return refuse("it is damaged");
            (planning ? notes.plan : notes.takeBack).push_back(*step);
        }
        return notes;
    }

    const std::string& why() const { return m_why; }

private:
    std::optional<Notes> refuse(const std::string& why)
    {
        m_why = why;
        return std::nullopt;
    }

    std::optional<PlacingStep> waitStep(const std::vector<std::string>& fields) const
    {
        if (fields.size() != 5 || fields[0] != WaitTag)
            return std::nullopt;
        return discard(fields);
    }

    std::optional<PlacingStep> planStep(const std::vector<std::string>& fields) const
    {
        if (fields.size() == 5 && fields[0] == DiscardTag)
            return discard(fields);
        if (fields.size() != 8 || fields[0] != PlaceTag)
            return std::nullopt;
        const std::optional<std::string> waiting = waitingName(fields[1]);
        const std::optional<ContentDigest> digest = DigestOfFields(fields[2], fields[3]);
        const std::optional<std::string> target = name(fields[4]);
        // An empty keeper means nothing of a photo goes; a non-empty one must be a plain name in
        // the folder.
        const std::optional<std::string> keeper = fields[7].empty() ? std::optional<std::string>("") : name(fields[7]);
        // Both replaced fields empty means the name was free or held a link. If only one of them
        // is empty, DigestOfFields fails on it.
        const bool free = fields[5].empty() && fields[6].empty();
        const std::optional<ContentDigest> replaced = free ? std::nullopt : DigestOfFields(fields[5], fields[6]);
        if (!waiting || !digest || !target || target->empty() || !keeper || (!free && !replaced))
            return std::nullopt;
        return PlacingStep{PlacingStep::Action::Place, *waiting, *digest, *target, replaced, *keeper};
    }

    std::optional<PlacingStep> discard(const std::vector<std::string>& fields) const
    {
        const std::optional<std::string> waiting = waitingName(fields[1]);
        const std::optional<ContentDigest> digest = DigestOfFields(fields[2], fields[3]);
        const std::optional<std::string> keeper = fields[4].empty() ? std::optional<std::string>("") : name(fields[4]);
        if (!waiting || !digest || !keeper)
            return std::nullopt;
        return PlacingStep{PlacingStep::Action::Discard, *waiting, *digest, {}, {}, *keeper};
    }

    // A plain name in the journal's own folder, as the full path to act on.
    std::optional<std::string> name(const std::string& noted) const
    {
        // Refusing the journal's own name and the lock keeps every step from moving or removing
        // them, and IsPlainName keeps every step within the folder.
        const std::optional<std::string> plain = UnescapedField(noted);
        if (!plain || !IsPlainName(*plain) || *plain == JournalFileName || *plain == FolderLockName)
            return std::nullopt;
        return InFolder(m_folder, *plain);
    }

    std::optional<std::string> waitingName(const std::string& noted) const
    {
        const std::optional<std::string> path = name(noted);
        // Only a file whose name bears the waiting mark is taken as a step's waiting copy.
        if (!path || FileNamePart(*path).find(WaitingMark) == std::string::npos)
            return std::nullopt;
        return path;
    }

    std::string m_folder;
    std::string m_why;
};

} // namespace

std::string NotesHeader()
{
    return FirstLine + "\n" + Header;
}

std::string WaitLine(const PlacingStep& takeBack, const std::string& folder)
{
    return TakeBackLine(WaitTag, takeBack, folder);
}

// The end line comes last, so a plan cut short by a kill lacks it and reads as not whole.
std::string PlanText(const std::vector<PlacingStep>& steps, const std::string& folder)
{
    std::string plan = PlacingTag + "\n";
    for (const PlacingStep& step : steps)
        plan += StepLine(step, folder);
    return plan + EndTag + "\n";
}

std::optional<Notes> ReadNotes(const std::string& text, const std::string& folder, std::string& why)
{
    NotesReader reader(folder);
    std::optional<Notes> notes = reader.read(text);
    // why stays empty when the text is read whole.
    why = reader.why();
    return notes;
}

} // namespace tarvos
