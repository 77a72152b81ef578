/*
 * Tests the conversion of chosen file paths into the single answer string the program takes from a
 * file dialog, and of |-separated filter text into Qt name filters. An empty list, as on cancel,
 * gives empty text, and one path comes back whole. Several paths give their deepest common folder,
 * then each name relative to it after a NUL, in the order given.
 */
#include "platform/qt/file_dialog_answer.h"

#include "platform/platform_error.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

// The separator placed before each name in a multi-file answer.
const QChar Nul(0);

TEST(FileDialogAnswer, CancelGivesTheEmptyText)
{
    EXPECT_EQ(FileDialogAnswer({}), "");
}

TEST(FileDialogAnswer, OneFileIsItsFullPath)
{
    EXPECT_EQ(FileDialogAnswer({"/home/ann/Pics/IMG 1.JPG"}), "/home/ann/Pics/IMG 1.JPG");
}

TEST(FileDialogAnswer, SeveralFilesAreTheirFolderAndNamesInOrder)
{
    EXPECT_EQ(FileDialogAnswer({"/home/ann/Pics/b.jpg", "/home/ann/Pics/a.jpg"}),
              QString("/home/ann/Pics") + Nul + "b.jpg" + Nul + "a.jpg");
    EXPECT_EQ(FileDialogAnswer({"/a.jpg", "/b.jpg"}), QString("/") + Nul + "a.jpg" + Nul + "b.jpg");
}

TEST(FileDialogAnswer, FilesFromSeveralFoldersAreNamedFromTheFolderHoldingThemAll)
{
    EXPECT_EQ(FileDialogAnswer({"/home/ann/Pics/a.jpg", "/home/ann/Trip/Day 1/b.jpg"}),
              QString("/home/ann") + Nul + "Pics/a.jpg" + Nul + "Trip/Day 1/b.jpg");
    // Two sibling folders whose names share their first letters still meet only at their parent,
    // because the common folder ends at a separator and never inside a name.
    EXPECT_EQ(FileDialogAnswer({"/home/ann/a.jpg", "/home/annie/b.jpg"}),
              QString("/home") + Nul + "ann/a.jpg" + Nul + "annie/b.jpg")
        << "a folder is not a prefix of a longer name";
}

// "/p" and 299 names of 99 characters, each after a NUL, take 29902 characters; a last
// name of 97 fills the answer to exactly 30000.
TEST(FileDialogAnswer, AnAnswerOfMoreThan30000CharactersRaisesError20476)
{
    QStringList files;
    for (int i = 0; i < 299; ++i)
        files.append(QString("/p/%1").arg(i, 99, 10, QChar('0')));
    files.append("/p/" + QString(97, QChar('x')));
    ASSERT_EQ(FileDialogAnswer(files).size(), FileDialogAnswerLimit) << "exactly the limit still fits";

    // One more character makes 30,001, past FileDialogAnswerLimit, so the call must throw
    // PlatformError with number 20476.
    files.last() += "x";
    try {
        FileDialogAnswer(files);
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), 20476);
    }
}

TEST(QtNameFilters, KeepsTheDescriptionAndGivesThePatternsAsQtReadsThem)
{
    // Each description|patterns| pair becomes the description followed by its patterns in
    // parentheses, with semicolons turned into spaces. The description is kept even when it
    // already lists the patterns.
    EXPECT_EQ(QtNameFilters("All Image Files (*.jpg;*.png)|*.jpg;*.png|"),
              QStringList({"All Image Files (*.jpg;*.png) (*.jpg *.png)"}));
    EXPECT_EQ(QtNameFilters("Pictures|*.jpg|Everything|*.*|"), QStringList({"Pictures (*.jpg)", "Everything (*.*)"}));
}

} // namespace
