/*
 * Runs the POSIX file system code against real cards: images formatted as exFAT or FAT and mounted
 * through MountedImage, each test skipping where no image can be made or mounted. One test reads
 * the up-case table straight out of a freshly formatted exFAT image and requires CardUpperCase to
 * agree on every 16-bit character. A table of spellings checks that PosixFileSystem treats two
 * names as one file exactly when the card does. A table of steps checks that copies and renames on
 * FAT keep the photo's modification time.
 */
#include "platform/card_letter_case.h"
#include "platform/posix/posix_file_system.h"
#include "support/mounted_image.h"
#include "support/named_cases.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>
#include <vector>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// Reads sizeof(Number) raw bytes at offset in host byte order; the value starts at zero, so any
// byte a short read misses stays zero.
template<typename Number>
Number Read(std::ifstream& image, std::uint64_t offset)
{
    Number value{};
    image.seekg(static_cast<std::streamoff>(offset));
    image.read(reinterpret_cast<char*>(&value), sizeof value);
    return value;
}

// The up-case table that mkfs.exfat writes on the card, every one of its 65,536
// characters; it is stored compressed, a run of characters that stay as they are being
// written as 0xFFFF and the run's length. Empty where mkfs.exfat is missing.
std::vector<char16_t> UpCaseTableOfAFreshCard(const TempTree& tree)
{
    const std::string file = tree.path("card.img");
    // The image is a 16 MiB file made by truncate; if either command fails, the empty table makes
    // the test skip.
    if (std::system(("truncate -s 16M '" + file + "' && mkfs.exfat '" + file + "' >/dev/null 2>&1").c_str()) != 0)
        return {};
    std::ifstream image(file, std::ios::binary);
    // Sizes are stored as powers of two: a shift of 9 would give 512-byte sectors, and the cluster
    // shift multiplies that again. The heap's start is stored in sectors.
    const std::uint64_t sector = 1ull << Read<std::uint8_t>(image, 108);
    const std::uint64_t cluster = sector << Read<std::uint8_t>(image, 109);
    const std::uint64_t heap = Read<std::uint32_t>(image, 88) * sector;
    // Cluster numbers begin at 2, so cluster 2 sits at the heap's start and cluster 5 three
    // clusters later.
    const auto clusterAt = [&](std::uint32_t number) { return heap + (number - 2) * cluster; };
    const std::uint64_t root = clusterAt(Read<std::uint32_t>(image, 96));
    std::uint64_t entry = root;
    // Entries are 32 bytes apart; the scan stays within the root's first cluster and stops on the
    // entry whose first byte is 0x82.
    while (entry < root + cluster && Read<std::uint8_t>(image, entry) != 0x82)
        entry += 32;
    // Running off the cluster means the entry was not found, and the empty table makes the test
    // skip.
    if (entry == root + cluster)
        return {};
    const std::uint64_t start = clusterAt(Read<std::uint32_t>(image, entry + 20));
    // The stored length is in bytes; halving it gives 16-bit units.
    const std::uint64_t units = Read<std::uint64_t>(image, entry + 24) / 2;
    std::vector<char16_t> table;
    for (std::uint64_t unit = 0; unit < units && table.size() < 0x10000; ++unit) {
        const auto value = Read<char16_t>(image, start + unit * 2);
        // A 0xFFFF in the last unit has no length after it, so it is kept as a character.
        if (value != 0xFFFF || unit + 1 == units) {
            table.push_back(value);
            continue;
        }
        // The next unit is the run's length. Each character in the run maps to itself, so its
        // value is its own index, table.size(): a run of 3 after 0x60 entries adds 0x60, 0x61 and
        // 0x62.
        const auto run = Read<std::uint16_t>(image, start + ++unit * 2);
        for (std::uint16_t i = 0; i < run; ++i)
            table.push_back(static_cast<char16_t>(table.size()));
    }
    return table;
}

TEST(PosixCardLetterCaseTest, FoldsEveryCharacterAsAFreshCardsOwnTable)
{
    const TempTree tree;
    const std::vector<char16_t> table = UpCaseTableOfAFreshCard(tree);
    if (table.empty())
        GTEST_SKIP() << "no exFAT card can be made here (mkfs.exfat is missing)";
    // The loop below indexes up to 0xFFFF, so the full size is asserted first.
    ASSERT_EQ(table.size(), 0x10000u);
    // The counter is a char32_t so it can pass 0xFFFF and end the loop; the ASSERT stops at the
    // first character that differs and prints it in hex.
    for (char32_t character = 0; character <= 0xFFFF; ++character)
        ASSERT_EQ(CardUpperCase(character), table[character]) << "U+" << std::hex << static_cast<unsigned>(character);
}

// One card mounted for a whole table, each case in a folder of its own on it.
template<MountedImage::Kind Kind, typename Case>
class OneCardTest : public ::testing::TestWithParam<Case>
{
protected:
    // The statics belong to each instantiation of the template, so the exFAT and FAT suites each
    // mount one card of their own. When mounting fails, s_whyNot receives the reason and s_card
    // stays empty.
    static void SetUpTestSuite() { s_card = MountedImage::mount(Kind, s_whyNot); }
    static void TearDownTestSuite() { s_card.reset(); }

    static inline std::unique_ptr<MountedImage> s_card;
    static inline std::string s_whyNot;
    // Counts folders across a suite's cases, so each case starts in a fresh folder where no
    // earlier file can clash.
    static inline int s_folders = 0;
};

struct SpellingCase
{
    const char* name;
    std::string existing;
    std::string other;
    // The expected answer, both from the card and from the program.
    bool sameFile;
};

// Two spellings on a real exFAT card: whether the card takes the second for the first
// file, and whether the program knows it as the same file.
class PosixCardSpellingTest : public OneCardTest<MountedImage::Kind::Exfat, SpellingCase>
{
};

TEST_P(PosixCardSpellingTest, KnowsTwoSpellingsAsOneFileExactlyWhereTheCardDoes)
{
    if (!s_card)
        GTEST_SKIP() << "no exFAT card here: " << s_whyNot;
    const std::string folder = s_card->root() + "/case" + std::to_string(++s_folders) + "/";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const std::string existing = folder + GetParam().existing;
    const std::string other = folder + GetParam().other;
    // O_EXCL makes creating the second name fail with EEXIST when the card resolves it to the
    // existing file; errno is read before close can change it.
    const int first = open(existing.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    ASSERT_GE(first, 0) << existing;
    close(first);
    const int second = open(other.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    const bool cardTakesOne = second < 0 && errno == EEXIST;
    if (second >= 0)
        close(second);
    // The row's expectation is proven on the card itself before the program is judged against it.
    ASSERT_EQ(cardTakesOne, GetParam().sameFile) << "the card itself answered otherwise";

    const PosixFileSystem fileSystem;
    // The identities of the two paths are compared whether or not the second file was created.
    EXPECT_EQ(fileSystem.identity(existing) == fileSystem.identity(other), GetParam().sameFile);
}

// Each row pairs a name with a spelling that differs only in case, and expects one file only where
// the card's own folding maps the two together.
const SpellingCase SpellingCases[] = {
    {"ascii_letters", "Birthday-001.jpg", "BIRTHDAY-001.JPG", true},
    {"turkish_capitals_and_small_dotted_i", "KI\xC5\x9E-1.jpg", "ki\xC5\x9F-1.jpg", true},
    {"turkish_dotless_i_and_capital_i", "KI\xC5\x9E-1.jpg", "K\xC4\xB1\xC5\x9F-1.jpg", false},
    {"long_s_and_s", "\xC5\xBF.jpg", "s.jpg", false},
    {"long_s_and_capital_s", "\xC5\xBF.jpg", "S.jpg", false},
    {"micro_sign_and_mu", "\xC2\xB5.jpg", "\xCE\xBC.jpg", false},
    {"mu_and_capital_mu", "\xCE\xBC.jpg", "\xCE\x9C.jpg", true},
    {"sharp_s_and_capital_sharp_s", "\xC3\x9F.jpg", "\xE1\xBA\x9E.jpg", false},
    {"kelvin_sign_and_k", "K.jpg", "\xE2\x84\xAA.jpg", false},
    {"title_case_dz_and_small_dz", "\xC7\x85.jpg", "\xC7\x86.jpg", false},
    {"small_dz_and_capital_dz", "\xC7\x86.jpg", "\xC7\x84.jpg", true},
    {"capital_a_with_stroke_and_its_small_letter", "\xC8\xBA.jpg", "\xE2\xB1\xA5.jpg", true},
    {"accented_letters", "\xC3\xA9t\xC3\xA9.jpg", "\xC3\x89T\xC3\x89.jpg", true},
};
INSTANTIATE_NAMED_CASES(Table, PosixCardSpellingTest, SpellingCases);

// A photo's date, years ago, on an even second as FAT records it.
constexpr std::time_t PhotoTime = 1394878830;

void Date(const std::string& path)
{
    // Access and modification times are both set to PhotoTime with zero nanoseconds; flag 0
    // follows symbolic links.
    const timespec times[2] = {{PhotoTime, 0}, {PhotoTime, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

std::time_t ModificationTime(const std::string& path)
{
    struct stat info {};
    // A failed stat gives 0, which never equals PhotoTime, so the test cannot pass by accident.
    return stat(path.c_str(), &info) == 0 ? info.st_mtim.tv_sec : 0;
}

struct TimeCase
{
    const char* name;
    enum class Step { Copy, Move } step;
    // A file of that name is there already.
    bool replacing;
};

// The FUSE driver of FAT cards stamps the current time on a file it renames; the photo's
// date must survive the program's copies and renames on a real FAT card.
class PosixFatTimeTest : public OneCardTest<MountedImage::Kind::Fat, TimeCase>
{
};

TEST_P(PosixFatTimeTest, KeepsThePhotosDate)
{
    if (!s_card)
        GTEST_SKIP() << "no FAT card here: " << s_whyNot;
    const std::string folder = s_card->root() + "/time" + std::to_string(++s_folders);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const TempTree tree;
    const bool copy = GetParam().step == TimeCase::Step::Copy;
    // A copy starts from a file in a temporary tree off the card; a rename starts on the card, in
    // the case's folder.
    const std::string photo = copy ? tree.path("IMG_0001.JPG") : folder + "/IMG_0001.JPG";
    const std::string target = folder + "/Birthday-001.JPG";
    // The temporary stream closes at the end of the statement, so the write is finished before
    // Date sets the time and cannot change it afterwards.
    std::ofstream(photo, std::ios::binary) << "a photo from years ago";
    Date(photo);
    if (GetParam().replacing)
        std::ofstream(target, std::ios::binary) << "an older copy";

    const PosixFileSystem fileSystem;
    if (copy)
        ASSERT_TRUE(fileSystem.copyFile(photo, target, GetParam().replacing, [] {}));
    else
        fileSystem.moveOnto(photo, target);
    // Only a kept date can match: the older copy at the target was written at the current time.
    EXPECT_EQ(ModificationTime(target), PhotoTime);
}

const TimeCase TimeCases[] = {
    {"copy_to_a_free_name", TimeCase::Step::Copy, false},
    {"copy_replacing_a_file", TimeCase::Step::Copy, true},
    {"rename_to_a_free_name", TimeCase::Step::Move, false},
    {"rename_replacing_a_file", TimeCase::Step::Move, true},
};
INSTANTIATE_NAMED_CASES(Table, PosixFatTimeTest, TimeCases);

} // namespace
