// Times the preview of a run of 100,000 photos into a folder that holds last year's
// 1,000 names, against the run's own time to its first copy on the same list, and
// against a floor: what no preview can do without (one look at each photo, each new
// name made, one listing of the destination). Then the preview in the window: the time
// to its first rows and to its whole plan, and the longest the main window's event loop
// did not turn meanwhile.

#include "bench/bench_window.h"
#include "filelist/qt/file_list.h"
#include "folders/path_rules.h"
#include "platform/path_parts.h"
#include "rename/naming_rule.h"
#include "rename/qt/preview_model.h"
#include "rename/qt/preview_window.h"
#include "rename/rename_run.h"
#include "rename/request_run_view.h"
#include "rename/run_preview.h"
#include "common/error_trap.h"
#include "platform/event_pump.h"
#include "support/forwarding_file_system.h"
#include "support/recording_reporter.h"
#include "support/temp_tree.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace tarvos;

namespace {

// The 100,000 photos go into folders of 1,000 each, which makes 100 card folders, Card/0 to
// Card/99, each holding IMG_0.JPG to IMG_999.JPG.
constexpr int Photos = 100'000;
constexpr int PhotosPerFolder = 1'000;
// The destination starts with the names made for counts 1 to 1,000, and Preview checks that its
// third count equals this number.
constexpr int TakenNames = 1'000;
constexpr int Rounds = 3;
// The request, last year's names, Floor and the window's text fields all take this prefix and
// count format, so each side makes the same names.
const char* const Prefix = "Birthday";
const char* const CountFormat = "-000000";

using Clock = std::chrono::steady_clock;

// Seconds on the steady clock from start to now, as a fraction.
double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Builds the request with no items yet, the prefix, the count format and the Birthday folder as
// destination, then writes the photos and last year's names.
RunRequest WritePhotos(const TempTree& tree)
{
    RunRequest request{{}, Prefix, CountFormat, tree.path("Birthday")};
    for (int folder = 0; folder < Photos / PhotosPerFolder; ++folder) {
        tree.createDir("Card/" + std::to_string(folder));
        for (int photo = 0; photo < PhotosPerFolder; ++photo) {
            const std::string path = tree.path("Card/" + std::to_string(folder) + "/IMG_" + std::to_string(photo) + ".JPG");
            // Each photo holds its own path, so no two files have the same content and none is
            // empty.
            std::ofstream(path) << path;
            request.items.push_back(path);
        }
    }
    // The counts 1 to 1,000 are the ones Floor gives the first thousand items, since item index 0
    // gets count 1.
    for (int n = 1; n <= TakenNames; ++n)
        tree.createFile("Birthday/" + BuildNewName("x.JPG", n, Prefix, CountFormat), "last year");
    return request;
}

// The run ends once its first copy is made.
class UntilFirstCopy : public RequestRunView
{
public:
    // Holds only a reference to the time, so the optional it names must outlive the view.
    UntilFirstCopy(const RunRequest& request, const std::optional<Clock::time_point>& firstCopy)
        : RequestRunView(request)
        , m_firstCopy(firstCopy)
    {
    }
    // Reports a stop as soon as the file system has stamped the time of the first copy.
    bool stopRequested() const override { return m_firstCopy.has_value(); }

private:
    const std::optional<Clock::time_point>& m_firstCopy;
};

// Notes when the run's first copy begins.
class FirstCopyNoted : public ForwardingFileSystem
{
public:
    // It is mutable because copyFile is const and the run reaches it through a const file system.
    mutable std::optional<Clock::time_point> firstCopy;

    std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                         const BetweenChunks& betweenChunks) const override
    {
        // Only the first call stamps the time, so later copies leave it as it is.
        if (!firstCopy)
            firstCopy = Clock::now();
        return ForwardingFileSystem::copyFile(source, target, replace, betweenChunks);
    }
};

// Measures from the start of the run to the moment copyFile is first entered, not to the end of
// that copy.
double RunToFirstCopy(const RunRequest& request, const TempTree& tree)
{
    const FirstCopyNoted fileSystem;
    UntilFirstCopy view(request, fileSystem.firstCopy);
    NoEvents events;
    RecordingReporter reporter;
    // Errors go to a RecordingReporter, so nothing is shown. The trap names the main window's
    // handler.
    ErrorTrap trap(reporter, Form1Project, "Form1", "PushButton2_Click");
    const Clock::time_point start = Clock::now();
    // NoEvents stands in for the window's event pump, so the run handles no events while it is
    // timed.
    RenameRun(fileSystem, events, view).run(trap);
    const double seconds = std::chrono::duration<double>(*fileSystem.firstCopy - start).count();
    // Writes back last year's first name, which the run has put into the trash. The next round and
    // the next preview then find all 1,000 taken names again.
    tree.createFile("Birthday/" + BuildNewName("x.JPG", 1, Prefix, CountFormat), "last year");
    return seconds;
}

double Preview(const RunRequest& request)
{
    const Clock::time_point start = Clock::now();
    // The stop callback always answers false and the progress callback ignores its value, so the
    // preview always runs to its end.
    const RunPreview preview = PreviewRun(FileSystem::native(), request, [] { return false; }, [](double) {});
    const double seconds = Since(start);
    // A correct preview has one row per item, and its third count equals the 1,000 names already
    // taken.
    if (preview.rows.size() != request.items.size() || preview.counts[2] != TakenNames)
        std::fprintf(stderr, "the preview is not what it should be\n");
    return seconds;
}

// What any preview of this run must do: look at each photo, make each new name, and list
// the destination once.
double Floor(const RunRequest& request)
{
    const Clock::time_point start = Clock::now();
    const FileSystem& fileSystem = FileSystem::native();
    // The results add up in found so that the loop's work is used. The sum counts the
    // destination's entries, the items that exist and the lengths of the target paths.
    std::size_t found = fileSystem.entryNames(request.destination).size();
    for (std::size_t index = 0; index < request.items.size(); ++index) {
        found += fileSystem.entry(request.items[index]).has_value();
        // The target path is the destination, a separator and the new name, cleaned as one path.
        // The count is index + 1, so the first item gets count 1.
        found += CleanPath(request.destination + Separator()
                           + BuildNewName(request.items[index], static_cast<long long>(index + 1), request.prefix,
                                          request.countFormat))
                     .size();
    }
    const double seconds = Since(start);
    if (found == 0)
        std::fprintf(stderr, "nothing found\n");
    return seconds;
}

// Times in seconds from the trigger: to the first model reset that has rows, and to the planned
// signal. The gap is in milliseconds.
struct WindowFigures
{
    double firstRows;
    double planned;
    double longestGapMilliseconds;
};

// Fills the list and the prefix, count and destination fields, then handles events so the window
// has taken them before the timer starts.
WindowFigures PreviewInTheWindow(BenchWindow& window, const RunRequest& request)
{
    QStringList items;
    for (const std::string& item : request.items)
        items.append(QString::fromStdString(item));
    window.form().fileList().clear();
    window.form().fileList().AddToFileList(items);
    window.form().findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(Prefix);
    window.form().findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(CountFormat);
    window.form().findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QString::fromStdString(request.destination));
    QApplication::processEvents();

    const EventGapMeter gaps;
    const Clock::time_point start = Clock::now();
    window.form().findChild<QAction*>(QStringLiteral("PreviewAllNewNames"))->trigger();
    // The preview window is found under the same object name as the action that opens it.
    auto* preview = window.form().findChild<PreviewWindow*>(QStringLiteral("PreviewAllNewNames"));
    std::optional<double> firstRows;
    QEventLoop loop;
    // Only the first reset that leaves rows in the model sets firstRows; later resets leave it
    // unchanged.
    QObject::connect(&preview->model(), &QAbstractItemModel::modelReset, &loop, [&] {
        if (!firstRows && preview->model().rowCount() > 0)
            firstRows = Since(start);
    });
    // The planned signal ends the local loop, and with it the measurement.
    QObject::connect(preview, &PreviewWindow::planned, &loop, &QEventLoop::quit);
    loop.exec();
    // firstRows stays 0 if no reset with rows came before the plan was done.
    const WindowFigures figures{firstRows.value_or(0), Since(start), gaps.longestGapMilliseconds()};
    // Closing the preview lets the next round open it afresh.
    preview->close();
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    const TempTree tree;
    // The run to its first copy puts last year's first photo into the trash: one of the tree's own.
    setenv("XDG_DATA_HOME", tree.path("data").c_str(), 1);
    std::printf("writing %d photos and %d of last year's names ...\n", Photos, TakenNames);
    const RunRequest request = WritePhotos(tree);

    double preview = 1e9, firstCopy = 1e9, floor = 1e9;
    // One untimed preview warms the cache before the rounds.
    Preview(request);
    // The three measurements take turns in each round, and each keeps its best time.
    for (int round = 0; round < Rounds; ++round) {
        firstCopy = std::min(firstCopy, RunToFirstCopy(request, tree));
        preview = std::min(preview, Preview(request));
        floor = std::min(floor, Floor(request));
    }
    std::printf("preview of %d items:                    %.3f s\n", Photos, preview);
    std::printf("the run until its first copy:              %.3f s\n", firstCopy);
    std::printf("floor (each photo looked at, each name made): %.3f s\n", floor);

    BenchWindow window;
    // The two times keep their best over the rounds, while the event gap keeps its worst.
    WindowFigures inWindow{1e9, 1e9, 0};
    for (int round = 0; round < Rounds; ++round) {
        const WindowFigures figures = PreviewInTheWindow(window, request);
        inWindow = {std::min(inWindow.firstRows, figures.firstRows), std::min(inWindow.planned, figures.planned),
                    std::max(inWindow.longestGapMilliseconds, figures.longestGapMilliseconds)};
    }
    std::printf("in the window: first rows after %.3f s, whole plan after %.3f s, longest event gap %.0f ms\n",
                inWindow.firstRows, inWindow.planned, inWindow.longestGapMilliseconds);
    // A preview of 0.5 s against 0.25 s to the first copy prints ratio=2.00.
    std::printf("ratio=%.2f\n", preview / firstCopy);
    return 0;
}
