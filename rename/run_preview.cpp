/*
 * Runs a whole rename against a file system wrapper that writes nothing, then turns what the run
 * did into one row per listed item, each with its new path, kind and plain words. PreviewRun
 * connects the run to three local objects: a view that passes on progress and keeps the first
 * message, an event pump that throws to cancel, and a reporter that collects errors. RowsOf maps
 * the run's end to rows, and the counts per kind follow from those rows. PendingRows gives rows
 * before any plan exists, and CountsText puts the counts into words.
 */
#include "rename/run_preview.h"

#include "common/error_trap.h"
#include "folders/path_rules.h"
#include "platform/error_reporter.h"
#include "platform/event_pump.h"
#include "platform/path_parts.h"
#include "rename/copy_reason.h"
#include "rename/naming_rule.h"
#include "rename/preview_file_system.h"

#include <cmath>
#include <stdexcept>

namespace tarvos {

namespace {

// The main window as the previewed run sees it: the request for the list and boxes, a
// stop when the preview is cancelled, its progress, and the message that stops it early.
class PreviewRunView : public RequestRunView
{
public:
    // Keeps references, not copies, of cancelled, progress and stopMessage, so each must outlive
    // the view; PreviewRun passes its own parameters and the preview's stopMessage.
    PreviewRunView(const RunRequest& request, const std::function<bool()>& cancelled,
                   const std::function<void(double)>& progress, std::string& stopMessage)
        : RequestRunView(request)
        , m_cancelled(cancelled)
        , m_progress(progress)
        , m_firstMessage(stopMessage)
    {
    }

    bool stopRequested() const override { return m_cancelled(); }
    void setBarPosition(double percent) override
    {
        // Once for each whole percent: the window need not hear of every item.
        if (std::floor(percent) != std::floor(m_lastPercent))
            m_progress(percent);
        m_lastPercent = percent;
    }
    void showMessage(const std::string& text) override
    {
        // Only the run's first message is kept; later ones are dropped.
        if (m_firstMessage.empty())
            m_firstMessage = text;
    }

private:
    const std::function<bool()>& m_cancelled;
    const std::function<void(double)>& m_progress;
    std::string& m_firstMessage;
    double m_lastPercent = -1;
};

// Thrown through the run, which takes it for no error of its own, to end a preview
// that is no longer wanted.
struct PreviewCancelled
{
};

// No window to serve between items: the run's pauses are where a cancel takes effect.
class CancellingEvents : public EventPump
{
public:
    explicit CancellingEvents(const std::function<bool()>& cancelled)
        : m_cancelled(cancelled)
    {
    }
    void processPendingEvents() override
    {
        // The exception leaves the run from its pause and is caught in PreviewRun, which then
        // returns an empty preview.
        if (m_cancelled())
            throw PreviewCancelled();
    }

private:
    const std::function<bool()>& m_cancelled;
};

class CollectedErrors : public ErrorReporter
{
public:
    explicit CollectedErrors(std::vector<std::string>& errors)
        : m_errors(errors)
    {
    }
    void reportError(const std::string& description, const std::string&, int step) override
    {
        // The second argument is ignored; the step is shown as the line number.
        m_errors.push_back(description + " (at line " + std::to_string(step) + ")");
    }

private:
    std::vector<std::string>& m_errors;
};

// Only the three folder stops have a reason. RowsOf returns early for both None and NoFiles and
// never passes them here, so the throw is reached only if a caller breaks that rule.
const char* ReasonForStop(RunEnd::Stop stop)
{
    switch (stop) {
    case RunEnd::Stop::NoFolder: return NoFolderReason;
    case RunEnd::Stop::FolderBusy: return FolderBusyReason;
    case RunEnd::Stop::FolderUntrusted: return FolderUntrustedReason;
    case RunEnd::Stop::None:
    case RunEnd::Stop::NoFiles: break;
    }
    throw std::logic_error("the run went on");
}

PreviewRow RowOf(const GuardItem& item)
{
    using Kind = PreviewRow::Kind;
    using State = GuardItem::State;
    PreviewRow row;
    row.newPath = item.target;
    switch (item.state) {
    case State::Copied:
        // A copied item is described by how it got its name: still waiting beside it, replacing a
        // file that was trashed or kept, or simply new.
        if (!item.waitingPath.empty())
            row.kind = Kind::Waits, row.words = "waits beside its new name until the listed photo there has its copy";
        else if (item.setAside == GuardItem::SetAside::Trash)
            row.kind = Kind::Replaces, row.words = "replaces the file already there, which goes to the trash";
        else if (item.setAside == GuardItem::SetAside::Beside)
            row.kind = Kind::Replaces, row.words = "replaces the file already there, which is kept beside it as "
                + FileNamePart(item.keptAs);
        else
            row.kind = Kind::New, row.words = "new";
        break;
    case State::InPlace: row.kind = Kind::InPlace, row.words = "already in place (it is this photo)"; break;
    case State::Replaced:
        row.kind = Kind::SharesName;
        // replacedBy is a zero-based index while rows count from one, so replacedBy 4 reads as
        // item 5.
        row.words = "shares its new name with item " + std::to_string(item.replacedBy + 1) + ": the later copy stays";
        break;
    case State::NotCopied: row.kind = Kind::NotCopied, row.words = item.reason; break;
    case State::Listed:
    case State::Copying:
    // Items still in these states get no kind or words, so their row stays Pending with empty
    // text.
    case State::Waiting: break;
    }
    return row;
}

} // namespace

bool NeedsAttention(PreviewRow::Kind kind)
{
    using Kind = PreviewRow::Kind;
    // Of the seven kinds, only these three are flagged; Pending, New, Waits and InPlace are not.
    return kind == Kind::Replaces || kind == Kind::SharesName || kind == Kind::NotCopied;
}

std::vector<PreviewRow> PendingRows(const RunRequest& request)
{
    std::vector<PreviewRow> rows(request.items.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        PreviewRow& row = rows[index];
        row.position = static_cast<int>(index + 1);
        row.photo = request.items[index];
        // A name that cannot be built leaves newPath empty and the row Pending; nothing is raised
        // here.
        try {
            const std::string newName = BuildNewName(row.photo, row.position, request.prefix, request.countFormat);
            row.newPath = CleanPath(request.destination + Separator() + newName);
        } catch (const std::exception&) {
            // The run reports it when it comes to the item.
        }
    }
    return rows;
}

RunPreview PreviewRun(const FileSystem& fileSystem, const RunRequest& request, const std::function<bool()>& cancelled,
                      const std::function<void(double percent)>& progress)
{
    RunPreview preview;
    // The run sees the file system only through this wrapper, which writes nothing.
    const PreviewFileSystem unwritten(fileSystem);
    CancellingEvents events(cancelled);
    PreviewRunView view(request, cancelled, progress, preview.stopMessage);
    CollectedErrors errors(preview.errors);
    ErrorTrap trap(errors, Form1Project, "Form1", "PushButton2_Click");
    RunEnd end;
    try {
        // The view, pump and reporter hold references to the locals above, all of which live until
        // this call returns.
        end = RenameRun(unwritten, events, view).run(trap);
    } catch (const PreviewCancelled&) {
        // A cancel drops everything, even a message or errors gathered so far.
        return {};
    }
    // A message shown after the run went on is not a stop message, so it is cleared.
    if (end.stop == RunEnd::Stop::None)
        preview.stopMessage.clear();
    preview.rows = RowsOf(end, request);
    for (const PreviewRow& row : preview.rows)
        ++preview.counts[static_cast<std::size_t>(row.kind)];
    return preview;
}

std::vector<PreviewRow> RowsOf(const RunEnd& end, const RunRequest& request)
{
    // With no files there is nothing to list.
    if (end.stop == RunEnd::Stop::NoFiles)
        return {};
    std::vector<PreviewRow> rows;
    if (end.stop != RunEnd::Stop::None) {
        // Any other stop ends the run before its first item: every row becomes NotCopied with the
        // stop's reason but still shows the new path the run would have given it.
        rows = PendingRows(request);
        for (PreviewRow& row : rows)
            row.kind = PreviewRow::Kind::NotCopied, row.words = ReasonForStop(end.stop);
        return rows;
    }
    rows.reserve(end.items.size());
    for (std::size_t index = 0; index < end.items.size(); ++index) {
        PreviewRow row = RowOf(end.items[index]);
        row.position = static_cast<int>(index + 1);
        // The request's own path is preferred; an item beyond the request's list falls back to the
        // source the run kept for it.
        row.photo = index < request.items.size() ? request.items[index] : end.items[index].source;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CountsText(const std::array<std::size_t, PreviewRow::KindCount>& counts)
{
    using Kind = PreviewRow::Kind;
    struct Words
    {
        Kind kind;
        const char* one;
        const char* many;
    };
    // The order of this table, not the enum's order, sets the order of the text, with Pending
    // last.
    static constexpr Words KindWords[] = {
        {Kind::New, "new", "new"},
        {Kind::Replaces, "replaces a file that goes to the trash", "replace files that go to the trash"},
        {Kind::Waits, "waits beside its new name", "wait beside their new names"},
        {Kind::InPlace, "already in place", "already in place"},
        {Kind::SharesName, "shares its new name with a later item", "share their new names with later items"},
        {Kind::NotCopied, "not copied", "not copied"},
        {Kind::Pending, "being worked out", "being worked out"},
    };
    std::string text;
    for (const Words& words : KindWords) {
        const std::size_t count = counts[static_cast<std::size_t>(words.kind)];
        if (count == 0)
            continue;
        // Kinds with no rows are skipped, and commas go only between parts: New 3 and NotCopied 1
        // give "3 new, 1 not copied", while all zeros give an empty string.
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + (count == 1 ? words.one : words.many);
    }
    return text;
}

} // namespace tarvos
