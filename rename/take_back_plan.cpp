#include "rename/take_back_plan.h"

#include "platform/path_parts.h"
#include "rename/note_fields.h"
#include "rename/placing_journal.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

namespace tarvos {

namespace {

using Before = RecordedName::Before;
using Action = TakeBackStep::Action;

constexpr std::array<std::pair<Action, const char*>, 7> ActionTags{{
    {Action::MoveAside, "aside"},
    {Action::Remove, "remove"},
    {Action::Restore, "restore"},
    {Action::PutBack, "putback"},
    {Action::MoveIn, "movein"},
    {Action::CopyIn, "copyin"},
    {Action::Respell, "respell"},
}};

const std::string FolderTag = "folder";
const std::string CountTag = "count";
const std::string LeftTag = "left";
const std::string StepTag = "step";
const std::string PlannedTag = "planned";
const std::string DoneTag = "did";

// Where each listed photo's bytes wait for its name, and the plan made so far.
class Planner
{
public:
    Planner(const RecordedRun& run, const FoundOnDisk& found)
        : m_run(run)
        , m_exists(found.exists)
        , m_found(found)
    {
        m_plan.folders = run.folders;
    }

    TakeBackPlan plan()
    {
        for (const RecordedName& name : m_run.names)
            m_named[name.path] = &name;
        // A listed photo still holding its own bytes never lost them, or has them back
        // already from a copy of the same bytes: its name keeps what it holds.
        for (const RecordedName& name : m_run.names) {
            if (name.before == Before::Listed && name.listedBytes && m_found.digest(name.path) == name.listedBytes)
                m_neverReplaced.insert(name.path);
        }
        for (const RecordedName& name : m_run.names) {
            if (name.before == Before::Listed && !m_neverReplaced.contains(name.path))
                findBytes(name);
        }
        for (const RecordedName& name : m_run.names)
            removeCopy(name);
        for (const RecordedName& name : m_run.names) {
            if (name.before == Before::SameBytes && name.copyOf != name.sameBytesAs)
                copyBack(name);
        }
        for (const RecordedName& name : m_run.names)
            bringBack(name);
        // Copies first, while the bytes they are made from still stand where planned.
        for (const Action fill : {Action::CopyIn, Action::MoveIn}) {
            for (const TakeBackStep& step : m_fills) {
                if (step.action == fill)
                    m_plan.steps.push_back(step);
            }
        }
        m_plan.putBack += m_fills.size();
        for (const RecordedName& name : m_run.names) {
            if (name.before == Before::OtherSpelling && m_exists(name.path))
                m_plan.steps.push_back({Action::Respell, name.path, name.spelledAs, {}, {}});
        }
        return m_plan;
    }

private:
    // Where a replaced photo's bytes are, and how they come back to its name: the copy
    // that holds them leaves its own name first, as that name may be another photo's to
    // have back; a copy whose name held those bytes before the run, or that another
    // photo's name takes already, stays, and a copy of it comes back instead.
    void findBytes(const RecordedName& name)
    {
        if (!name.listedBytes || name.keeper.empty() || !m_exists(name.keeper)) {
            m_plan.left.push_back(name.path + " does not get its photo back: the run left no copy of it to bring back.");
            return;
        }
        const auto named = m_named.find(name.keeper);
        const bool keeperStays = m_neverReplaced.contains(name.keeper)
            || (named != m_named.end() && named->second->before == Before::SameBytes);
        if (const auto moved = m_asideOf.find(name.keeper); moved != m_asideOf.end() || keeperStays) {
            const std::string& from = moved != m_asideOf.end() ? moved->second : name.keeper;
            m_bytesAt[name.path] = from;
            m_fills.push_back({Action::CopyIn, from, name.path, name.listedBytes, {}});
            return;
        }
        std::string aside;
        for (int number = 1; aside.empty() || m_exists(aside) || m_taken.contains(aside); ++number)
            aside = MovedAsideName(name.path, number);
        m_taken.insert(aside);
        m_asideOf[name.keeper] = aside;
        m_bytesAt[name.path] = aside;
        m_plan.steps.push_back({Action::MoveAside, name.keeper, aside, name.listedBytes, {}});
        m_fills.push_back({Action::MoveIn, aside, name.path, name.listedBytes, name.keeper});
    }

    // A name that held a photo's very bytes before the run, and a later copy of another
    // photo after it, gets those bytes back as a copy of that photo.
    void copyBack(const RecordedName& name)
    {
        const auto moved = m_bytesAt.find(name.sameBytesAs);
        const std::string& from = moved != m_bytesAt.end() ? moved->second : name.sameBytesAs;
        const std::optional<ContentDigest> bytes =
            moved != m_bytesAt.end() ? m_named.at(name.sameBytesAs)->listedBytes : m_found.digest(from);
        if (!bytes) {
            m_plan.left.push_back(name.path + " does not get its photo back: " + from + " no longer holds it.");
            return;
        }
        m_fills.push_back({Action::CopyIn, from, name.path, bytes, {}});
    }

    void removeCopy(const RecordedName& name)
    {
        if (name.copyOf.empty() || (name.before == Before::SameBytes && name.copyOf == name.sameBytesAs)
            || m_asideOf.contains(name.path) || m_neverReplaced.contains(name.path))
            return;
        if (!m_exists(name.path)) {
            // A waiting copy that took its new name is found there.
            if (!name.placed)
                m_plan.left.push_back("No copy was found at " + name.path
                                      + ": it was renamed or removed since the run, or never made.");
            return;
        }
        const auto bytes = m_bytesAt.find(name.copyOf);
        const std::string keeper = bytes == m_bytesAt.end() ? name.copyOf : bytes->second;
        m_plan.steps.push_back({Action::Remove, name.path, {}, {}, keeper});
        ++m_plan.copies;
    }

    void bringBack(const RecordedName& name)
    {
        switch (name.before) {
        case Before::Trashed:
            if (name.setAsideAt.empty())
                return m_plan.left.push_back("The file that stood at " + name.path
                                             + " is in the Recycle Bin: put it back from there.");
            if (!m_exists(name.setAsideAt))
                return m_plan.left.push_back("The file that stood at " + name.path + " is no longer in the trash.");
            m_plan.steps.push_back({Action::Restore, name.setAsideAt, name.path, {}, {}});
            ++m_plan.putBack;
            return;
        case Before::Kept:
            if (!m_exists(name.setAsideAt))
                return m_plan.left.push_back("The file that stood at " + name.path + " is no longer at "
                                             + name.setAsideAt + ".");
            m_plan.steps.push_back({Action::PutBack, name.setAsideAt, name.path, {}, {}});
            ++m_plan.putBack;
            return;
        case Before::SetAside:
            return m_plan.left.push_back("The file that stood at " + name.path
                                         + " was on its way to the trash when the run was stopped: look for it there.");
        case Before::Link:
            return m_plan.left.push_back(name.path + " was a link, which is not made again.");
        case Before::Free:
        case Before::SameBytes:
        case Before::Listed:
        case Before::OtherSpelling: return;
        }
    }

    const RecordedRun& m_run;
    const std::function<bool(const std::string&)>& m_exists;
    const FoundOnDisk& m_found;
    // Listed photos that still hold their own bytes: the run was stopped before its copy
    // took their name, and that copy still waits beside it.
    std::unordered_set<std::string> m_neverReplaced;
    TakeBackPlan m_plan;
    std::unordered_map<std::string, const RecordedName*> m_named;
    // Each replaced photo's name, and where its bytes are while the copies go.
    std::unordered_map<std::string, std::string> m_bytesAt;
    // Each copy moved aside, and the name it waits under.
    std::unordered_map<std::string, std::string> m_asideOf;
    std::unordered_set<std::string> m_taken;
    // The steps that bring the replaced photos' bytes back to their names.
    std::vector<TakeBackStep> m_fills;
};

const char* TagOf(Action action)
{
    for (const auto& [known, tag] : ActionTags) {
        if (known == action)
            return tag;
    }
    return "";
}

std::optional<Action> ActionOf(const std::string& tag)
{
    for (const auto& [action, known] : ActionTags) {
        if (tag == known)
            return action;
    }
    return std::nullopt;
}

// Reads a written plan back, each path checked to be one the take back may change.
class PlanReader
{
public:
    std::optional<WrittenPlan> read(const std::vector<std::vector<std::string>>& lines)
    {
        WrittenPlan written;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::optional<std::vector<std::string>> fields = UnescapedFields(lines[i]);
            if (!fields || !take(*fields, written))
                return std::nullopt;
        }
        if (written.done > written.plan.steps.size() || written.plan.folders.empty())
            return std::nullopt;
        return written;
    }

private:
    bool take(const std::vector<std::string>& fields, WrittenPlan& written)
    {
        const std::string& tag = fields[0];
        TakeBackPlan& plan = written.plan;
        if (tag == DoneTag && fields.size() == 2 && written.whole && fields[1] == std::to_string(written.done + 1))
            return ++written.done, true;
        if (written.whole)
            return false;
        if (tag == PlannedTag && fields.size() == 1)
            return written.whole = true;
        if (tag == FolderTag && fields.size() == 2 && !fields[1].empty() && plan.steps.empty()) {
            plan.folders.push_back(fields[1]);
            m_folders.insert(WithSeparator(fields[1]));
            return true;
        }
        if (tag == CountTag && fields.size() == 3 && IsCount(fields[1]) && IsCount(fields[2])) {
            plan.copies = std::stoull(fields[1]);
            plan.putBack = std::stoull(fields[2]);
            return true;
        }
        if (tag == LeftTag && fields.size() == 2)
            return plan.left.push_back(fields[1]), true;
        if (tag == StepTag && fields.size() == 7)
            return step(fields, plan);
        return false;
    }

    bool step(const std::vector<std::string>& fields, TakeBackPlan& plan) const
    {
        const std::optional<Action> action = ActionOf(fields[1]);
        const bool noBytes = fields[4].empty() && fields[5].empty();
        const std::optional<ContentDigest> bytes = noBytes ? std::nullopt : DigestOfFields(fields[4], fields[5]);
        if (!action || (!noBytes && !bytes))
            return false;
        const TakeBackStep step{*action, fields[2], fields[3], bytes, fields[6]};
        const bool movesBytes =
            *action == Action::MoveAside || *action == Action::MoveIn || *action == Action::CopyIn;
        // A file in the trash comes back only where the trash's own note names its place.
        const bool fromAnywhere = *action == Action::Restore && !step.from.empty();
        if (movesBytes != bytes.has_value() || !(fromAnywhere || inFolder(step.from))
            || (*action == Action::Remove ? !step.to.empty() || step.keeper.empty() : !inFolder(step.to))
            || (*action == Action::MoveIn && !inFolder(step.keeper)))
            return false;
        plan.steps.push_back(step);
        return true;
    }

    static bool IsCount(const std::string& text)
    {
        return !text.empty() && text.size() < 16 && text.find_first_not_of("0123456789") == std::string::npos;
    }

    bool inFolder(const std::string& path) const
    {
        return m_folders.contains(FolderPart(path)) && IsPlainName(FileNamePart(path));
    }

    std::unordered_set<std::string> m_folders;
};

} // namespace

const std::string TakeBackPlanFirstLine = "Tarvos taking back 1";

TakeBackPlan PlanTakeBack(const RecordedRun& run, const FoundOnDisk& found)
{
    return Planner(run, found).plan();
}

std::vector<std::vector<std::string>> PlanLines(const TakeBackPlan& plan)
{
    std::vector<std::vector<std::string>> lines{{TakeBackPlanFirstLine}};
    for (const std::string& folder : plan.folders)
        lines.push_back({FolderTag, folder});
    lines.push_back({CountTag, std::to_string(plan.copies), std::to_string(plan.putBack)});
    for (const std::string& left : plan.left)
        lines.push_back({LeftTag, left});
    for (const TakeBackStep& step : plan.steps) {
        const std::string bytes = step.bytes ? DigestFields(*step.bytes) : "\t";
        const std::string size = bytes.substr(0, bytes.find('\t'));
        const std::string hash = bytes.substr(bytes.find('\t') + 1);
        lines.push_back({StepTag, TagOf(step.action), step.from, step.to, size, hash, step.keeper});
    }
    lines.push_back({PlannedTag});
    for (std::vector<std::string>& line : lines) {
        for (std::string& field : line)
            field = EscapedField(field);
    }
    return lines;
}

std::vector<std::string> StepDoneLine(std::size_t step)
{
    return {DoneTag, std::to_string(step)};
}

std::optional<WrittenPlan> ReadTakeBackPlan(const std::string& text, std::string& why)
{
    const std::optional<std::vector<std::vector<std::string>>> lines =
        ReadChainedLines(text, TakeBackPlanFirstLine, why);
    if (!lines)
        return std::nullopt;
    std::optional<WrittenPlan> written = PlanReader().read(*lines);
    if (!written)
        why = "it is damaged";
    return written;
}

} // namespace tarvos
