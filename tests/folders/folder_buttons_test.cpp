/*
 * Tests two buttons on Form1 through Form1Fixture. PushButton3 asks for an extension in an input
 * box and then for a folder. It walks that folder's tree, appends the matching files to the list
 * and refreshes the rename preview. PushButton6 asks for a destination folder and puts it into
 * Text3. The scripted desktop supplies the answers set before each click and records every prompt.
 * Stored settings provide the default extension and start folders, and a faulty file system over a
 * temporary tree injects failures.
 */
#include "platform/platform_error.h"
#include "support/faulty_file_system.h"
#include "support/form1_fixture.h"
#include "support/temp_tree.h"
#include "support/named_cases.h"

#include <QTimer>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

const QString ExtensionPrompt =
    QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)");
const QString FolderTitle = QStringLiteral("Please select folder:");

// "Add All Image File(s) In Folder" and "..." on a window that works on a temporary
// tree through the real file system, with faults where a test sets them.
class FolderButtonsTest : public Form1Fixture
{
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        // The window uses the faulty file system unless a test switches to the native one before
        // start().
        m_fileSystem = &m_faulty;
    }

    QString path(const std::string& relative) const { return QString::fromStdString(m_tree.path(relative)); }
    QStringList paths(std::initializer_list<const char*> relatives) const
    {
        QStringList result;
        for (const char* relative : relatives)
            result.append(path(relative));
        return result;
    }
    void markAttributes(const std::string& relative, int value)
    {
        // Where the platform cannot set these attributes on the real file, the faulty file system
        // reports the value for that path instead.
        if (!m_tree.setDosAttributes(relative, value))
            m_faulty.setAttributes(m_tree.path(relative), value);
    }
    void addAll(const QString& extension, const QString& folder)
    {
        // Answers are set before the click, because the click asks for them.
        m_desktop.answerInputBox(extension);
        m_desktop.answerFolderDialog(folder);
        button("PushButton3")->click();
    }
    void chooseDestination(const QString& folder)
    {
        m_desktop.answerFolderDialog(folder);
        button("PushButton6")->click();
    }

    TempTree m_tree;
    FaultyFileSystem m_faulty;
};

TEST_F(FolderButtonsTest, AddAllAppendsTheMatchingFilesOfTheTreeFolderByFolder)
{
    for (const char* file : {"P/b.jpg", "P/a.JPG", "P/x.png", "P/A/c.jpg", "P/B/d.jpg", "P/A/A1/e.jpeg", "P/A/A1/f.jpg"})
        m_tree.createFile(file);
    Form1& form = start();
    addAll("jpg", path("P"));

    // Trace: P's own files come first, a.JPG matching jpg regardless of case and x.png left out.
    // Then come P/A and P/B, then P/A/A1, where e.jpeg does not match jpg.
    EXPECT_EQ(listedItems(), paths({"P/a.JPG", "P/b.jpg", "P/A/c.jpg", "P/B/d.jpg", "P/A/A1/f.jpg"}));
    ASSERT_EQ(m_desktop.inputBoxes().size(), 1);
    EXPECT_EQ(m_desktop.inputBoxes()[0].prompt, ExtensionPrompt);
    EXPECT_EQ(m_desktop.inputBoxes()[0].title, form.appTitle());
    EXPECT_EQ(m_desktop.inputBoxes()[0].defaultText, "*");
    // With no folder stored, the folder dialog starts at an empty path.
    EXPECT_EQ(m_desktop.folderDialogs(), (QList<QStringList>{{FolderTitle, ""}}));
    EXPECT_EQ(storedSetting("Extension"), "jpg");
    EXPECT_EQ(storedSetting("LastFolder"), path("P"));
    // The preview renames the first listed file and keeps its folder and its .JPG extension.
    EXPECT_EQ(previewLine()->text(), "Rename Preview: " + path("P/Birthday-001.JPG"));
    EXPECT_EQ(form.MousePointer(), Form1::DefaultPointer);
    EXPECT_TRUE(m_desktop.messageBoxes().isEmpty());
}

// On the real file system, with files and folders created out of order: the first
// photo listed is the first by name, so it is the one that gets number 1.
TEST_F(FolderButtonsTest, AddAllListsEachFolderInTheOrderWindowsListsIt)
{
    for (const char* file : {"P/IMG_0010.JPG", "P/IMG_0003.JPG", "P/img_0011.jpg", "P/IMG_0001.JPG", "P/_x.jpg",
                             "P/Trip/b.jpg", "P/album/IMG_0002.JPG", "P/album/a.jpg"})
        m_tree.createFile(file);
    // Switches to the native file system so the real listing order is checked.
    m_fileSystem = &FileSystem::native();
    start();
    addAll("jpg", path("P"));
    // Each folder's files come before its sub-folders, and names compare without regard to case:
    // album before Trip, a.jpg before IMG_0002.
    EXPECT_EQ(listedItems(), paths({"P/IMG_0001.JPG", "P/IMG_0003.JPG", "P/IMG_0010.JPG", "P/img_0011.jpg",
                                    "P/_x.jpg", "P/album/a.jpg", "P/album/IMG_0002.JPG", "P/Trip/b.jpg"}));
    EXPECT_EQ(previewLine()->text(), "Rename Preview: " + path("P/Birthday-001.JPG"));
}

TEST_F(FolderButtonsTest, StarAddsEveryFileAlsoWithoutExtensionAndTheSameFolderTwiceListsItTwice)
{
    m_tree.createFile("P/README");
    m_tree.createFile("P/a.jpg");
    start();
    addAll("*", path("P"));
    addAll("*", path("P"));
    // * also matches README, which has no extension. The second walk appends its files again
    // instead of skipping duplicates.
    EXPECT_EQ(listedItems(), paths({"P/a.jpg", "P/README", "P/a.jpg", "P/README"}));
}

TEST_F(FolderButtonsTest, TildeNamesAndHiddenArchivedFilesAreSkipped)
{
    for (const char* file : {"P/~temp.jpg", "P/hidden-archive.jpg", "P/hidden-system-archive.jpg", "P/hidden-only.jpg"})
        m_tree.createFile(file);
    markAttributes("P/hidden-archive.jpg", 34);
    markAttributes("P/hidden-system-archive.jpg", 38);
    markAttributes("P/hidden-only.jpg", 2);
    start();
    addAll("jpg", path("P"));
    // ~temp.jpg is dropped by its name. Of the attribute values, only 34 drops a file; 38 and 2
    // are kept.
    EXPECT_EQ(listedItems(), paths({"P/hidden-only.jpg", "P/hidden-system-archive.jpg"}));
}

TEST_F(FolderButtonsTest, ALinkBackToAnAncestorAddsEachFileOnce)
{
    m_tree.createFile("P/a.jpg");
    m_tree.createFile("P/A/b.jpg");
    // The link leads from P/A back to P. The walk does not enter it, so each file appears once.
    m_tree.createLink("P/A/up", m_tree.path("P"));
    start();
    addAll("*", path("P"));
    EXPECT_EQ(listedItems(), paths({"P/a.jpg", "P/A/b.jpg"}));
}

// An empty extension answer cancels before the folder dialog. storedExtension shows whether an
// extension answered before a cancelled folder dialog was still saved.
struct CancelCase
{
    const char* name;
    const char* extensionAnswer;
    bool folderAsked;
    const char* storedExtension;
};

class AddAllCancelTest : public FolderButtonsTest, public ::testing::WithParamInterface<CancelCase>
{
};

// Nothing is added, the start folder stays, and the preview line is refreshed all the same.
TEST_P(AddAllCancelTest, AddsNothingButRefreshesThePreview)
{
    const CancelCase& c = GetParam();
    m_tree.createFile("P/a.jpg");
    // These stored values become the prompt default and the start folder, and must be the same
    // afterwards.
    m_settings->write("Extension", "png");
    m_settings->write("LastFolder", path("Earlier"));
    start();
    addItems({"/pics/IMG_1.JPG"});
    // Adding items directly leaves the preview bare, so a filled preview after the cancelled click
    // shows that it was refreshed.
    ASSERT_EQ(previewLine()->text(), "Rename Preview:");

    m_desktop.answerInputBox(c.extensionAnswer);
    if (c.folderAsked)
        m_desktop.answerFolderDialog(QString());
    button("PushButton3")->click();

    EXPECT_EQ(listedItems(), QStringList{"/pics/IMG_1.JPG"});
    EXPECT_EQ(m_desktop.inputBoxes()[0].defaultText, "png");
    EXPECT_EQ(m_desktop.folderDialogs().size(), c.folderAsked ? 1 : 0);
    EXPECT_EQ(storedSetting("Extension"), c.storedExtension);
    EXPECT_EQ(storedSetting("LastFolder"), path("Earlier"));
    EXPECT_EQ(previewLine()->text(), "Rename Preview: /pics/Birthday-001.JPG");
}

const CancelCase CancelCases[] = {
    {"cancel_in_the_extension_prompt", "", false, "png"},
    {"cancel_in_the_folder_dialog", "tif", true, "tif"},
};
INSTANTIATE_NAMED_CASES(Table, AddAllCancelTest, CancelCases);

TEST_F(FolderButtonsTest, TheWalkShowsTheHourglassAndLetsTheWindowHandleEvents)
{
    m_tree.createDir("P/A");
    Form1& form = start();
    bool timerFired = false;
    // A zero-delay timer only fires once the event loop runs, so a true value at a listing shows
    // the window handled events before it.
    QTimer::singleShot(0, [&] { timerFired = true; });
    QList<int> pointers;
    QList<bool> firedBefore;
    m_faulty.onSubFolderListing([&](const std::string&) {
        pointers.append(form.MousePointer());
        firedBefore.append(timerFired);
    });
    addAll("*", path("P"));
    // One entry each for P and P/A, and the hourglass is shown at both.
    EXPECT_EQ(pointers, (QList<int>{Form1::Hourglass, Form1::Hourglass}));
    EXPECT_EQ(firedBefore, (QList<bool>{true, true}));
    EXPECT_EQ(form.MousePointer(), Form1::DefaultPointer);
}

TEST_F(FolderButtonsTest, AFailureInTheWalkIsReportedWithTheWalksLocation)
{
    m_tree.createFile("P/A/a.jpg");
    m_tree.createFile("P/A/A1/b.jpg");
    // The attributes of P/A fail to read once. Its files are still listed, but the walk does not
    // go below it.
    m_faulty.failAttributeRead(m_tree.path("P/A"), 1, PlatformError::PathFileAccess);
    start();
    // The OK answer is set before the click, which shows the message box.
    m_desktop.answerMessageBox(Desktop::Ok);
    addAll("*", path("P"));
    ASSERT_EQ(m_desktop.messageBoxes().size(), 1);
    EXPECT_EQ(m_desktop.messageBoxes()[0].title, "Application Error");
    EXPECT_EQ(m_desktop.messageBoxes()[0].style, Desktop::OkOnly | Desktop::Exclamation);
    EXPECT_TRUE(m_desktop.messageBoxes()[0].text.startsWith(
        "Path/File access error\r\nin DovrinTitle2021/08/31.AddFolder.GetSubDirectories2016 at line 116\r\r"));
    EXPECT_EQ(listedItems(), paths({"P/A/a.jpg"}))
        << "the folder whose attributes could not be read keeps its files but is not entered";
}

// The folder chosen, the value stored as LastFolderDot without a trailing separator, and the text
// that Text3 must get, which ends in exactly one separator.
struct DestinationCase
{
    const char* name;
    const char* chosen;
    const char* stored;
    const char* destination;
};

class DestinationTest : public FolderButtonsTest, public ::testing::WithParamInterface<DestinationCase>
{
};

TEST_P(DestinationTest, TheDestinationBoxGetsTheFolderWithOneTrailingSeparator)
{
    const DestinationCase& c = GetParam();
    // A value in Text1 that choosing the destination must leave alone.
    m_settings->write("Text1", "Party");
    start();
    chooseDestination(c.chosen);
    EXPECT_EQ(box("Text3")->text(), c.destination);
    EXPECT_EQ(storedSetting("Text3"), c.destination);
    EXPECT_EQ(storedSetting("LastFolderDot"), c.stored);
    EXPECT_EQ(box("Text1")->text(), "Party");
    EXPECT_EQ(m_desktop.folderDialogs(), (QList<QStringList>{{FolderTitle, ""}}));
}

// The root keeps its single separator in both the stored value and the box. A trailing separator
// given in the answer is stripped before storing.
const DestinationCase DestinationCases[] = {
    {"folder", "/srv/party", "/srv/party", "/srv/party/"},
    {"root", "/", "/", "/"},
    {"folder_given_with_a_trailing_separator", "/srv/party/", "/srv/party", "/srv/party/"},
};
INSTANTIATE_NAMED_CASES(Table, DestinationTest, DestinationCases);

TEST_F(FolderButtonsTest, CancellingTheDestinationDialogChangesNothing)
{
    // The stored destination folder is where the cancelled dialog must start.
    m_settings->write("Text3", "/srv/out/");
    m_settings->write("LastFolderDot", "/srv/out");
    start();
    chooseDestination(QString());
    EXPECT_EQ(box("Text3")->text(), "/srv/out/");
    EXPECT_EQ(storedSetting("LastFolderDot"), "/srv/out");
    EXPECT_EQ(m_desktop.folderDialogs(), (QList<QStringList>{{FolderTitle, "/srv/out"}}));
}

// Trace: the first run opens folder dialogs 0 and 1. After the restart, an empty extension answer
// cancels at once, without a folder dialog. Then png is entered and the folder dialog, number 2,
// opens at Photos and is cancelled. The destination dialog, number 3, opens at /srv/party. Input
// box 2 still offers jpg because the empty answer in box 1 was not stored.
TEST_F(FolderButtonsTest, TheTwoButtonsKeepSeparateStartFoldersAcrossARestart)
{
    m_tree.createDir("Photos");
    start();
    addAll("jpg", path("Photos"));
    chooseDestination("/srv/party");

    restart();
    m_desktop.answerInputBox(QString());
    button("PushButton3")->click();
    m_desktop.answerInputBox("png");
    m_desktop.answerFolderDialog(QString());
    button("PushButton3")->click();
    chooseDestination(QString());

    ASSERT_EQ(m_desktop.folderDialogs().size(), 4);
    EXPECT_EQ(m_desktop.folderDialogs()[2], (QStringList{FolderTitle, path("Photos")}));
    EXPECT_EQ(m_desktop.folderDialogs()[3], (QStringList{FolderTitle, "/srv/party"}));
    EXPECT_EQ(m_desktop.inputBoxes()[2].defaultText, "jpg") << "an empty answer is not kept";
}

} // namespace
