// Times "Order by Date Taken" on 10,000 small JPEGs (reading on two threads, then the
// order) against `exiv2 -g Exif.Photo.DateTimeOriginal -Pv` over the same files in one
// process, both with a warm cache, and "Order by Name" on 100,000 paths against a plain
// byte sort of the same paths. Then the same order from the list's menu in the window:
// its time, and the longest the window's event loop did not turn meanwhile.

#include "bench/bench_window.h"
#include "filelist/list_order.h"
#include "filelist/qt/file_list.h"
#include "filelist/photo_time.h"
#include "support/temp_tree.h"
#include "support/test_photos.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace tarvos;

namespace {

constexpr int Photos = 10'000;
constexpr int Paths = 100'000;
constexpr int Threads = 2;
constexpr int Rounds = 5;

template<typename Work>
double Seconds(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of each, taken in turns, so that other work on the machine weighs on both alike.
template<typename Work, typename Reference>
std::pair<double, double> BestInTurns(Work work, Reference reference)
{
    double bestWork = 1e9, bestReference = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        bestReference = std::min(bestReference, Seconds(reference));
        bestWork = std::min(bestWork, Seconds(work));
    }
    return {bestWork, bestReference};
}

std::string TwoDigits(int value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// Dates over a year, shuffled against the names, each with its sub-seconds.
std::vector<std::string> WritePhotos(const TempTree& tree)
{
    std::mt19937 random(7);
    std::vector<std::string> paths;
    for (int i = 0; i < Photos; ++i) {
        const std::string path = tree.path("p" + std::to_string(i) + ".jpg");
        const std::string date = "2023:" + TwoDigits(1 + random() % 12) + ":" + TwoDigits(1 + random() % 28) + " "
            + TwoDigits(random() % 24) + ":" + TwoDigits(random() % 60) + ":" + TwoDigits(random() % 60);
        WritePhoto(path, PhotoKind::Jpeg,
                   {{"Exif.Photo.DateTimeOriginal", date}, {"Exif.Photo.SubSecTimeOriginal", TwoDigits(i % 100)}});
        paths.push_back(path);
    }
    return paths;
}

void ReadAndOrderByDateTaken(const std::vector<std::string>& paths)
{
    const auto times = ReadPhotoTimes(paths, PhotoMetadata::native(), FileSystem::native(), Threads,
                                      [](std::size_t, std::size_t) { return true; });
    if (!times || OrderByDateTaken(paths, *times).withoutDateTaken != 0)
        std::fprintf(stderr, "a date taken was not read\n");
}

void ExivCommand(const TempTree& tree)
{
    const std::string command =
        "cd '" + tree.root() + "' && exiv2 -g Exif.Photo.DateTimeOriginal -Pv p*.jpg > /dev/null";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "exiv2 failed\n");
}

// Paths as a large collection holds them: albums of events of photos, in random order.
std::vector<std::string> ManyPaths()
{
    std::mt19937 random(11);
    std::vector<std::string> paths;
    for (int i = 0; i < Paths; ++i) {
        paths.push_back("/home/anna/Pictures/Album " + std::to_string(random() % 40) + "/Event "
                        + std::to_string(random() % 50) + "/IMG_" + std::to_string(random() % 10'000)
                        + (random() % 2 ? ".JPG" : ".jpg"));
    }
    return paths;
}

struct WindowFigures
{
    double seconds;
    double longestGapMilliseconds;
};

// The order chosen from the list's menu, on the photos listed in the order they were written.
WindowFigures OrderInTheWindow(BenchWindow& window, const std::vector<std::string>& photos)
{
    FileList& list = window.form().fileList();
    list.clear();
    QStringList items;
    for (const std::string& photo : photos)
        items.append(QString::fromStdString(photo));
    list.AddToFileList(items);
    QApplication::processEvents();
    const EventGapMeter gaps;
    QElapsedTimer timer;
    timer.start();
    window.form().findChild<QAction*>(QStringLiteral("OrderByDateTaken"))->trigger();
    return {timer.nsecsElapsed() / 1e9, gaps.longestGapMilliseconds()};
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication application(argc, argv);
    const TempTree tree;
    std::printf("writing %d photos ...\n", Photos);
    const std::vector<std::string> photos = WritePhotos(tree);

    // Warm the cache for both.
    ExivCommand(tree);
    ReadAndOrderByDateTaken(photos);
    const auto [byDateTaken, exiv2] =
        BestInTurns([&] { ReadAndOrderByDateTaken(photos); }, [&] { ExivCommand(tree); });

    const std::vector<std::string> paths = ManyPaths();
    const auto [byName, byBytes] = BestInTurns([&] { OrderByName(paths); }, [&] {
        std::vector<std::string> sorted = paths;
        std::sort(sorted.begin(), sorted.end());
    });

    std::printf("Order by Name, %d paths:           %.3f s  (a byte sort of them %.3f s)\n", Paths, byName, byBytes);
    std::printf("exiv2 -g DateTimeOriginal, %d photos: %.3f s\n", Photos, exiv2);
    std::printf("Order by Date Taken, %d photos:       %.3f s  (%d threads)\n", Photos, byDateTaken, Threads);
    BenchWindow window;
    WindowFigures inWindow{1e9, 0};
    for (int round = 0; round < Rounds; ++round) {
        const WindowFigures figures = OrderInTheWindow(window, photos);
        inWindow = {std::min(inWindow.seconds, figures.seconds),
                    std::max(inWindow.longestGapMilliseconds, figures.longestGapMilliseconds)};
    }
    std::printf("Order by Date Taken from the list's menu, %d photos: %.3f s, longest event gap %.0f ms\n", Photos,
                inWindow.seconds, inWindow.longestGapMilliseconds);
    std::printf("ratio=%.2f\n", byDateTaken / exiv2);
    return 0;
}
