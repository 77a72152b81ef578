#include "platform/event_pump.h"
#include "platform/platform_error.h"
#include "rename/copy_batch.h"
#include "rename/placing_journal.h"
#include "rename/run_outcome.h"
#include "rename/run_record.h"
#include "rename/take_back.h"
#include "support/forwarding_file_system.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>

using namespace tarvos;

namespace {

namespace fs = std::filesystem;

// The real file system, whose disk fills up at one chosen call that changes it.
class FailingAtFileSystem : public ForwardingFileSystem
{
public:
    explicit FailingAtFileSystem(int failAt)
        : m_failAt(failAt)
    {
    }

    std::optional<FileIdentity> copyFile(const std::string& source, const std::string& target, bool replace,
                                         const BetweenChunks& betweenChunks) const override
    {
        count(target);
        return ForwardingFileSystem::copyFile(source, target, replace, betweenChunks);
    }
    void moveOnto(const std::string& from, const std::string& to) const override
    {
        count(to);
        ForwardingFileSystem::moveOnto(from, to);
    }
    void removeFile(const std::string& path) const override
    {
        count(path);
        ForwardingFileSystem::removeFile(path);
    }
    std::unique_ptr<Log> createLog(const std::string& path) const override
    {
        count(path);
        return ForwardingFileSystem::createLog(path);
    }
    void flushToDisk(const std::string& path) const override
    {
        count(path);
        ForwardingFileSystem::flushToDisk(path);
    }

private:
    void count(const std::string& path) const
    {
        if (++m_calls == m_failAt)
            throw PlatformError::fromErrno(ENOSPC, path);
    }

    int m_failAt;
    mutable std::atomic<int> m_calls = 0;
};

std::string Read(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Every regular file under root, by its path relative to root.
std::map<std::string, std::string> Files(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (fs::is_regular_file(entry.symlink_status()))
            files[fs::relative(entry.path(), root).string()] = Read(entry.path());
    }
    return files;
}

// A folder state and a list, drawn so that photos share sizes and times, names fall on
// listed photos, on unlisted files, on links, on read-only files and on each other.
struct Case
{
    // Relative path to content; "link:" and "readonly:" as in the scenario table.
    std::map<std::string, std::string> files;
    std::vector<std::pair<std::string, std::string>> items;
    int failAt = 0;
};

Case Drawn()
{
    Case drawn;
    const int listed = *rc::gen::inRange(1, 6);
    const int unlisted = *rc::gen::inRange(0, 3);
    // Equal lengths, so that photos differ by their bytes alone.
    for (int i = 1; i <= listed; ++i)
        drawn.files["A/p" + std::to_string(i) + ".JPG"] = "photo " + std::to_string(*rc::gen::inRange(0, listed));
    for (int i = 1; i <= unlisted; ++i)
        drawn.files["A/u" + std::to_string(i) + ".JPG"] = "other " + std::to_string(i);
    drawn.files["B/q1.JPG"] = "photo 9";
    if (*rc::gen::arbitrary<bool>())
        drawn.files["A/link.JPG"] = "link:p1.JPG";
    if (*rc::gen::arbitrary<bool>())
        drawn.files["A/ro.JPG"] = "readonly:kept 1";
    // A photo that an earlier run left under a waiting name, and that is listed again.
    if (*rc::gen::arbitrary<bool>())
        drawn.files["A/p1 (Tarvos, waiting).JPG"] = "photo 8";
    std::vector<std::string> sources = {"B/q1.JPG"};
    std::vector<std::string> names = {"A/n1.JPG", "A/n2.JPG", "B/n3.JPG"};
    for (const auto& [path, content] : drawn.files) {
        names.push_back(path);
        if (path.starts_with("A/p") || path == "A/link.JPG")
            sources.push_back(path);
    }
    const int count = *rc::gen::inRange(1, 8);
    for (int i = 0; i < count; ++i)
        drawn.items.emplace_back(*rc::gen::elementOf(sources), *rc::gen::elementOf(names));
    drawn.failAt = *rc::gen::oneOf(rc::gen::just(0), rc::gen::inRange(1, 25));
    return drawn;
}

void Lay(const TempTree& tree, const Case& drawn)
{
    tree.createDir("A");
    tree.createDir("B");
    for (const auto& [path, content] : drawn.files) {
        if (content.starts_with("link:"))
            tree.createLink(path, content.substr(5));
        else
            tree.createFile(path, content.starts_with("readonly:") ? content.substr(9) : content);
        if (content.starts_with("readonly:"))
            chmod(tree.path(path).c_str(), 0444);
    }
    // One time for every file: only their bytes tell them apart.
    for (const auto& [path, content] : drawn.files) {
        struct timespec times[2] = {{1500000000, 0}, {1500000000, 0}};
        utimensat(AT_FDCWD, tree.path(path).c_str(), times, AT_SYMLINK_NOFOLLOW);
    }
}

TEST(GuardPropertyTest, NoPhotoIsLostAndTheEndMessageTellsTheTruth)
{
    const auto result = rc::check("a run on real files", [] {
        const Case drawn = Drawn();
        TempTree tree;
        Lay(tree, drawn);
        const std::map<std::string, std::string> before = Files(tree.root());
        std::map<std::string, std::string> photoOf;
        for (const auto& [source, target] : drawn.items)
            photoOf[source] = Read(fs::path(tree.path(source)));

        FailingAtFileSystem fileSystem(drawn.failAt);
        NoEvents events;
        std::vector<GuardItem> items;
        std::vector<std::string> notesLeft;
        {
            CopyBatch batch(fileSystem, events,
                            {[&] { return static_cast<int>(drawn.items.size()); },
                             [&](int position) { return tree.path(drawn.items.at(std::size_t(position) - 1).first); }});
            batch.open(tree.path("A"));
            for (const auto& [source, target] : drawn.items)
                batch.CopyIfPossible(tree.path(source), tree.path(target));
            batch.finish();
            items = batch.items();
            notesLeft = batch.notesLeft();
        }
        const std::map<std::string, std::string> after = Files(tree.root());

        const std::string message = EndMessage(items, static_cast<int>(items.size()), notesLeft);
        if (getenv("GUARD_DEBUG")) {
            for (auto& [p, c] : before) std::cerr << "BEFORE " << p << " = " << c << "\n";
            for (auto& [p, c] : after) std::cerr << "AFTER " << p << " = " << c.substr(0, 20) << "\n";
            for (auto& [s, t] : drawn.items) std::cerr << "ITEM " << s << " -> " << t << "\n";
            std::cerr << message << "\nfail at " << drawn.failAt << "\n";
        }
        // Every listed photo's bytes are still in some file.
        std::multiset<std::string> contents;
        for (const auto& [path, content] : after)
            contents.insert(content);
        for (const auto& [source, photo] : photoOf)
            RC_ASSERT(contents.contains(photo));
        // Each item with a copy has its photo under its new name.
        std::set<std::string> targets;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string target = drawn.items[i].second;
            targets.insert(target);
            if (items[i].hasCopy())
                RC_ASSERT(after.count(target) && after.at(target) == photoOf.at(drawn.items[i].first));
        }
        // Nothing but the new names and the waiting copies the end message names changed.
        for (const auto& [path, content] : before) {
            if (!targets.contains(path))
                RC_ASSERT(after.count(path) && after.at(path) == content);
        }
        for (const auto& [path, content] : after) {
            if (before.contains(path) || targets.contains(path) || path.ends_with(PlacingJournal::FileName))
                continue;
            RC_ASSERT(path.find(" (Tarvos, waiting") != std::string::npos);
            RC_ASSERT(message.find(tree.path(path)) != std::string::npos);
        }
        // Nothing of the run is left, and "Done." alone means every item has its copy.
        for (const auto& entry : fs::recursive_directory_iterator(tree.root())) {
            const std::string name = entry.path().filename().string();
            RC_ASSERT(!name.starts_with(".tarvos"));
            if (name == PlacingJournal::FileName)
                RC_ASSERT(message.find(entry.path().string()) != std::string::npos);
        }
        if (message == "Done.") {
            for (const GuardItem& item : items)
                RC_ASSERT(item.hasCopy());
        }
        // The next start finds nothing of the run to finish but notes the message named,
        // and changes nothing else.
        std::map<std::string, std::string> withoutNotes = after;
        for (const std::string folder : {"A", "B"}) {
            const std::string notes = folder + "/" + PlacingJournal::FileName;
            const Recovery::Outcome expected =
                withoutNotes.erase(notes) ? Recovery::Outcome::Finished : Recovery::Outcome::NothingLeft;
            RC_ASSERT(TidyFolder(tree.path(folder), FileSystem::native()).outcome == expected);
        }
        RC_ASSERT(Files(tree.root()) == withoutNotes);
    });
    EXPECT_TRUE(result);
}

// What a take back said it left: every path a message names is one of its lines.
bool Named(const std::string& message, const std::string& path)
{
    return message.find(path) != std::string::npos;
}

TEST(GuardPropertyTest, TakingBackARunLeavesEveryFileAsItWasOrNamesIt)
{
    const auto result = rc::check("a run on real files, then its take back", [] {
        const Case drawn = Drawn();
        TempTree tree;
        TempTree data;
        Lay(tree, drawn);
        const std::map<std::string, std::string> before = Files(tree.root());
        {
            const FailingAtFileSystem fileSystem(drawn.failAt);
            NoEvents events;
            const std::unique_ptr<RunRecord> record = RunRecord::start(FileSystem::native(), data.root());
            CopyBatch batch(fileSystem, events,
                            {[&] { return static_cast<int>(drawn.items.size()); },
                             [&](int position) { return tree.path(drawn.items.at(std::size_t(position) - 1).first); }});
            batch.open(tree.path("A"));
            batch.setRecord(record.get());
            for (const auto& [source, target] : drawn.items)
                batch.CopyIfPossible(tree.path(source), tree.path(target));
            batch.finish();
        }
        // What a failing run left of its notes is finished as the next start would.
        for (const std::string folder : {"A", "B"})
            TidyFolder(tree.path(folder), FileSystem::native());
        const std::map<std::string, std::string> afterRun = Files(tree.root());

        std::string message;
        bool refused = false;
        {
            TakeBack takeBack(FileSystem::native(), data.root());
            NoEvents events;
            refused = !takeBack.refusal().empty();
            message = refused ? takeBack.refusal() : takeBack.carryOut(events);
        }
        const std::map<std::string, std::string> after = Files(tree.root());
        if (getenv("GUARD_DEBUG")) {
            for (auto& [p, c] : before) std::cerr << "BEFORE " << p << " = " << c << "\n";
            for (auto& [p, c] : afterRun) std::cerr << "RUN " << p << " = " << c << "\n";
            for (auto& [p, c] : after) std::cerr << "AFTER " << p << " = " << c << "\n";
            for (auto& [s, t] : drawn.items) std::cerr << "ITEM " << s << " -> " << t << "\n";
            std::cerr << message << "\nfail at " << drawn.failAt << "\n";
        }
        // Each file is back as it was, or the message names where it stands; a file the
        // run made that is still there is named too.
        for (const auto& [path, content] : before) {
            if (!after.count(path) || after.at(path) != content)
                RC_ASSERT(Named(message, tree.path(path)));
        }
        for (const auto& [path, content] : after) {
            if (!before.count(path))
                RC_ASSERT(Named(message, tree.path(path)) || path.ends_with(PlacingJournal::FileName));
        }
        RC_ASSERT(!RunToTakeBack(FileSystem::native(), data.root()) || refused);
    });
    EXPECT_TRUE(result);
}

} // namespace
