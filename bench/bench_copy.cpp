// Times "Start Renaming Images" on 1,000 files of 1 MiB, 20,000 files of 20 KiB and
// 100,000 files of 1 KiB against `cp -r` copying the same files to a fresh folder, in
// the same run. Both start from a warm page cache (cp copies each set once before any
// timing) and with nothing left to write back (sync before each timed copy); each side
// keeps its best of three. For each set it also prints the most memory the program held
// during a run, with the list filled, and the longest time its window did not handle
// events.

#include "bench/bench_window.h"
#include "filelist/qt/file_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

using namespace tarvos;

namespace {

constexpr int Rounds = 3;

struct FileSet
{
    const char* name;
    int files;
    std::size_t bytes;
};

constexpr FileSet Sets[] = {
    {"1,000 files of 1 MiB", 1000, 1024 * 1024},
    {"20,000 files of 20 KiB", 20000, 20 * 1024},
    {"100,000 files of 1 KiB", 100000, 1024},
};

struct RunFigures
{
    double seconds;
    double peakMegabytes;
    double longestGapMilliseconds;
};

QStringList WriteSet(const std::filesystem::path& folder, const FileSet& set)
{
    std::filesystem::create_directories(folder);
    std::mt19937_64 random(set.files);
    std::vector<std::uint64_t> content(set.bytes / sizeof(std::uint64_t));
    QStringList paths;
    for (int file = 1; file <= set.files; ++file) {
        for (auto& word : content)
            word = random();
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%05d.JPG", file);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(set.bytes));
        paths.append(QString::fromStdString((folder / name).string()));
    }
    return paths;
}

double CpSeconds(const std::filesystem::path& source, const std::filesystem::path& target)
{
    const std::string command = "cp -r '" + source.string() + "/.' '" + target.string() + "'";
    sync();
    QElapsedTimer timer;
    timer.start();
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "cp failed\n");
    return timer.nsecsElapsed() / 1e9;
}

RunFigures TarvosRun(Form1& form, ScriptedDesktop& desktop, const std::filesystem::path& target)
{
    std::filesystem::create_directories(target);
    form.findChild<QLineEdit*>(QStringLiteral("Text3"))->setText(QString::fromStdString(target.string()));
    sync();
    ResetPeakMemory();
    desktop.answerMessageBox(Desktop::Ok);
    const EventGapMeter gaps;
    QElapsedTimer timer;
    timer.start();
    form.findChild<QPushButton*>(QStringLiteral("PushButton2"))->click();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QString message = desktop.messageTexts().value(desktop.messageTexts().size() - 1);
    if (message != QStringLiteral("Done."))
        std::fprintf(stderr, "the run ended with: %s\n", qPrintable(message));
    return {seconds, PeakMegabytes(), gaps.longestGapMilliseconds()};
}

double MeasureSet(const FileSet& set, const std::filesystem::path& work, Form1& form, ScriptedDesktop& desktop)
{
    const auto source = work / "source";
    std::printf("%s: writing ...\n", set.name);
    std::fflush(stdout);
    const QStringList paths = WriteSet(source, set);
    form.fileList().clear();
    ResetPeakMemory();
    form.fileList().AddToFileList(paths);
    QApplication::processEvents();
    std::printf("%s: %.1f MB held with the list filled\n", set.name, PeakMegabytes());

    const auto warm = work / "warm";
    std::filesystem::create_directories(warm);
    CpSeconds(source, warm);
    std::filesystem::remove_all(warm);

    double cp = 1e9;
    RunFigures tarvos{1e9, 0, 0};
    for (int round = 0; round < Rounds; ++round) {
        const auto cpTarget = work / "cp";
        std::filesystem::create_directories(cpTarget);
        cp = std::min(cp, CpSeconds(source, cpTarget));
        std::filesystem::remove_all(cpTarget);

        const auto tarvosTarget = work / "tarvos";
        const RunFigures run = TarvosRun(form, desktop, tarvosTarget);
        tarvos = {std::min(tarvos.seconds, run.seconds), std::max(tarvos.peakMegabytes, run.peakMegabytes),
                  std::max(tarvos.longestGapMilliseconds, run.longestGapMilliseconds)};
        std::filesystem::remove_all(tarvosTarget);
    }
    std::filesystem::remove_all(source);
    const double ratio = tarvos.seconds / cp;
    std::printf("%s: cp -r %.3f s, Tarvos %.3f s, ratio %.2f; peak memory %.1f MB, longest event gap %.0f ms\n",
                set.name, cp, tarvos.seconds, ratio, tarvos.peakMegabytes, tarvos.longestGapMilliseconds);
    std::fflush(stdout);
    return ratio;
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir work;
    const std::filesystem::path workFolder = work.path().toStdString();
    BenchWindow window;

    // An argument picks the sets whose name holds it ("100,000"); none measures all.
    const std::string only = argc > 1 ? argv[1] : "";
    double worst = 0;
    for (const FileSet& set : Sets) {
        if (std::string(set.name).find(only) != std::string::npos)
            worst = std::max(worst, MeasureSet(set, workFolder, window.form(), window.desktop));
    }

    std::printf("ratio=%.2f\n", worst);
    return 0;
}
