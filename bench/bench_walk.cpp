// Times "Add All Image File(s) In Folder" on a tree of 100,000 files in 5,000 folders
// against `find DIR -type f` on the same tree, both with a warm cache, and prints the
// most memory the program held during it and the longest time its window did not
// handle events.

#include "bench/bench_window.h"
#include "filelist/qt/file_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace tarvos;

namespace {

constexpr int TopFolders = 8;
constexpr int SecondLevel = 24;
constexpr int ThirdLevel = 25;
constexpr int FilesPerFolder = 20;

void WriteFiles(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    for (int file = 1; file <= FilesPerFolder; ++file) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", file);
        std::ofstream(folder / name) << "x";
    }
}

// 8 + 192 + 4,800 folders below the root, each with 20 files.
void BuildTree(const std::filesystem::path& root)
{
    for (int a = 0; a < TopFolders; ++a) {
        const auto top = root / ("Album " + std::to_string(a));
        WriteFiles(top);
        for (int b = 0; b < SecondLevel; ++b) {
            const auto second = top / ("Event " + std::to_string(b));
            WriteFiles(second);
            for (int c = 0; c < ThirdLevel; ++c)
                WriteFiles(second / ("Roll " + std::to_string(c)));
        }
    }
}

double FindSeconds(const QString& tree)
{
    const std::string command = "find '" + tree.toStdString() + "' -type f > /dev/null";
    QElapsedTimer timer;
    timer.start();
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "find failed\n");
    return timer.nsecsElapsed() / 1e9;
}

struct AddAllTimes
{
    double total;
    double listFill;
    int items;
    double peakMegabytes;
    double longestGapMilliseconds;
};

AddAllTimes TimeAddAll(const QString& tree)
{
    BenchWindow window;
    window.desktop.answerInputBox(QStringLiteral("*"));
    window.desktop.answerFolderDialog(tree);
    Form1& form = window.form();

    QElapsedTimer timer;
    qint64 fillStart = 0;
    QObject::connect(&form.fileList(), &QAbstractItemModel::rowsAboutToBeInserted, [&] { fillStart = timer.nsecsElapsed(); });
    auto* button = form.findChild<QPushButton*>(QStringLiteral("PushButton3"));
    ResetPeakMemory();
    const EventGapMeter gaps;
    timer.start();
    button->click();
    // The list has taken the items once the window has laid them out and painted.
    QApplication::processEvents();
    const qint64 end = timer.nsecsElapsed();
    return {end / 1e9, (end - fillStart) / 1e9, form.fileList().count(), PeakMegabytes(),
            gaps.longestGapMilliseconds()};
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir work;
    const QString tree = work.filePath(QStringLiteral("Photos"));

    std::printf("building %d files in %d folders ...\n", (TopFolders + TopFolders * SecondLevel + TopFolders * SecondLevel * ThirdLevel) * FilesPerFolder,
                TopFolders + TopFolders * SecondLevel + TopFolders * SecondLevel * ThirdLevel);
    BuildTree(tree.toStdString());

    // Warm the cache for both, then keep the better of two runs each.
    FindSeconds(tree);
    TimeAddAll(tree);
    const double find = std::min(FindSeconds(tree), FindSeconds(tree));
    AddAllTimes best = TimeAddAll(tree);
    const AddAllTimes second = TimeAddAll(tree);
    if (second.total < best.total)
        best = second;

    std::printf("find -type f:            %.3f s\n", find);
    std::printf("Tarvos Add All:          %.3f s  (%d items)\n", best.total, best.items);
    std::printf("list taking the items:   %.3f s\n", best.listFill);
    std::printf("peak memory %.1f MB, longest event gap %.0f ms\n", best.peakMegabytes, best.longestGapMilliseconds);
    std::printf("ratio=%.2f\n", best.total / find);
    return 0;
}
