/*
 * Tests for the rename run started by PushButton2, which copies each listed file into the folder
 * in Text3 under a prefix and a three-digit number, keeping each file's extension, while the
 * source files and the list stay as they were. The run is driven through the fixture's widgets and
 * a scripted desktop that records message boxes. EventRounds hooks into the event processing the
 * run does once per file, so a test can inspect or poke the window mid-run by round number. Each
 * message box the run raises needs an answer queued on m_desktop beforehand.
 */
#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "support/event_rounds.h"
#include "support/form1_fixture.h"
#include "support/temp_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProgressBar>
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <functional>

using namespace tarvos;

namespace {

// Adds a temporary file tree holding the worked example to Form1Fixture, plus helpers that turn
// paths relative to that tree into the strings the window shows.
class RenameRunWindowTest : public Form1Fixture
{
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        CreateWorkedExample(m_files);
    }

    // Points the destination at the example's Party folder and lists three files from two folders.
    // Their list order decides the numbers 001, 002 and 003.
    Form1& startWithTheExample()
    {
        Form1& form = start();
        box("Text3")->setText(path("Party"));
        addItems({path("Pics/IMG_0001.JPG"), path("Pics/IMG_0002.JPG"), path("Other/DSC5.jpeg")});
        return form;
    }

    QString path(const std::string& relative) const { return QString::fromStdString(m_files.path(relative)); }
    std::string content(const std::string& relative) const { return m_files.read(relative); }
    QStringList names(const std::string& folder) const
    {
        QStringList found;
        for (const std::string& name : m_files.names(folder))
            found.append(QString::fromStdString(name));
        return found;
    }

    QProgressBar* bar() const { return control<QProgressBar>("ProgressBar1"); }

    TempTree m_files;
};

TEST_F(RenameRunWindowTest, TheWorkedExampleShowsEachFileOnTheBarAndEndsWithDone)
{
    Form1& form = startWithTheExample();
    QStringList barTexts;
    QList<int> pointers;
    QList<int> barValues;
    QObject::connect(bar(), &QProgressBar::valueChanged, [&](int value) { barValues.append(value); });
    // Called with the round number once per file. At that point the bar already names the file but
    // the file has not been copied yet.
    EventRounds rounds([&](int) {
        barTexts.append(bar()->format());
        pointers.append(form.MousePointer());
    });
    QString barAtDone;
    int pointerAtDone = -1;
    // The callback runs while the Done box is up, so it captures the bar and pointer as the user
    // sees them at that moment.
    m_desktop.answerMessageBox(Desktop::Ok, [&] {
        barAtDone = bar()->format() + " " + QString::number(bar()->value());
        pointerAtDone = form.MousePointer();
    });

    button("PushButton2")->click();

    EXPECT_EQ(barTexts, QStringList({"Processing: IMG_0001.JPG", "Processing: IMG_0002.JPG", "Processing: DSC5.jpeg"}));
    EXPECT_EQ(pointers, QList<int>({Form1::Hourglass, Form1::Hourglass, Form1::Hourglass}));
    // Each step is the share of files done, rounded: 1 of 3 gives 33, 2 of 3 gives 66.67 and so
    // 67, 3 of 3 gives 100. The bar is then reset to 0 before Done is shown.
    EXPECT_EQ(barValues, QList<int>({33, 67, 100, 0}));
    EXPECT_EQ(barAtDone, "Progress Bar 0");
    EXPECT_EQ(pointerAtDone, Form1::DefaultPointer);
    ASSERT_EQ(m_desktop.messageBoxes().size(), 1);
    EXPECT_EQ(m_desktop.messageBoxes()[0].text, "Done.");
    EXPECT_EQ(m_desktop.messageBoxes()[0].style, Desktop::OkOnly);
    EXPECT_EQ(m_desktop.messageBoxes()[0].title, form.appTitle());
    // Numbering starts at 001 and keeps each source extension's case, so .JPG and .jpeg survive
    // unchanged.
    EXPECT_EQ(names("Party"), QStringList({"Birthday-001.JPG", "Birthday-002.JPG", "Birthday-003.jpeg"}));
    EXPECT_EQ(content("Party/Birthday-001.JPG"), "first photo");
    EXPECT_EQ(content("Party/Birthday-003.jpeg"), "third photo");
    EXPECT_EQ(listedItems(), QStringList({path("Pics/IMG_0001.JPG"), path("Pics/IMG_0002.JPG"), path("Other/DSC5.jpeg")}));
    // The run copies rather than moves, so the originals remain in Pics.
    EXPECT_EQ(names("Pics"), QStringList({"IMG_0001.JPG", "IMG_0002.JPG"}));
}

TEST_F(RenameRunWindowTest, AnEmptyListIsRefusedFirstThenAMissingFolder)
{
    Form1& form = start();
    box("Text3")->setText(path("gone"));
    // One scripted answer is queued for each click, because each refused click shows exactly one
    // box.
    m_desktop.answerMessageBox(Desktop::Ok);
    button("PushButton2")->click();
    addItems({path("Pics/IMG_0001.JPG")});
    m_desktop.answerMessageBox(Desktop::Ok);
    button("PushButton2")->click();

    // The empty list is checked before the folder, so the missing folder only surfaces once a file
    // is listed.
    EXPECT_EQ(m_desktop.messageTexts(),
              QStringList({"No files added.", "Folder does not exist. Please select another folder."}));
    for (const auto& shown : m_desktop.messageBoxes()) {
        EXPECT_EQ(shown.style, Desktop::OkOnly);
        EXPECT_EQ(shown.title, form.appTitle());
    }
    // A refused run never touches the bar text or the pointer.
    EXPECT_EQ(bar()->format(), "Progress Bar");
    EXPECT_EQ(form.MousePointer(), Form1::DefaultPointer);
}

TEST_F(RenameRunWindowTest, RemovalActionsLeaveTheListAloneDuringARun)
{
    startWithTheExample();
    const QStringList listed = listedItems();
    QStringList duringRun;
    // Acts only in the first round, after one file has started, so the run is certainly still
    // going.
    EventRounds rounds([&](int round) {
        if (round != 1)
            return;
        // Delete on a selected row, a double-click on a row and PushButton1 are all tried as
        // removals, and none may alter the list.
        listView()->selectPosition(1);
        QTest::keyClick(listView(), Qt::Key_Delete);
        QTest::mouseDClick(listView()->viewport(), Qt::LeftButton, {},
                           listView()->visualRect(listView()->model()->index(0, 0)).center());
        button("PushButton1")->click();
        duringRun = listedItems();
    });
    m_desktop.answerMessageBox(Desktop::Ok);

    button("PushButton2")->click();

    EXPECT_EQ(duringRun, listed);
    EXPECT_EQ(listedItems(), listed);
    // Blocking removals does not stop the run: all three copies are still made.
    EXPECT_EQ(names("Party"), QStringList({"Birthday-001.JPG", "Birthday-002.JPG", "Birthday-003.jpeg"}));
}

// Every way of changing the list does nothing while a run copies its files: no dialog
// is even asked for, which the scripted desktop would report.
TEST_F(RenameRunWindowTest, NothingChangesTheListWhileARunIsOn)
{
    startWithTheExample();
    const QStringList listed = listedItems();
    QStringList duringRun;
    bool dropTaken = true;
    EventRounds rounds([&](int round) {
        if (round != 1)
            return;
        for (const char* name : {"PushButton1", "PushButton2", "PushButton3", "PushButton4", "PushButton5"})
            button(name)->click();
        QWidget* viewport = listView()->viewport();
        const auto itemAt = [&](int row) { return listView()->visualRect(listView()->model()->index(row, 0)).center(); };
        // Press on row 2, move to row 0 with the button held, and release, imitating an internal
        // drag that would reorder the list.
        QTest::mousePress(viewport, Qt::LeftButton, {}, itemAt(2));
        QMouseEvent carry(QEvent::MouseMove, itemAt(0), viewport->mapToGlobal(itemAt(0)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &carry);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, itemAt(0));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path("Other/DSC5.jpeg"))});
        // An external file drag must be refused outright while the run is on.
        QDragEnterEvent enter(itemAt(0), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        dropTaken = enter.isAccepted();
        duringRun = listedItems();
    });
    m_desktop.answerMessageBox(Desktop::Ok);

    button("PushButton2")->click();

    EXPECT_EQ(duringRun, listed);
    EXPECT_FALSE(dropTaken);
    EXPECT_EQ(listedItems(), listed);
    EXPECT_EQ(m_desktop.messageTexts(), QStringList({"Done."}));
    EXPECT_EQ(content("Party/Birthday-001.JPG"), "first photo");
    EXPECT_EQ(content("Party/Birthday-003.jpeg"), "third photo");
    // Drops are accepted again once the run has finished.
    EXPECT_TRUE(listView()->acceptDrops());
}

TEST_F(RenameRunWindowTest, APrefixTypedDuringTheRunNamesTheFilesStillToCome)
{
    startWithTheExample();
    EventRounds rounds([&](int round) {
        // Round 2 comes after the first file was named but before the second, so only files two
        // and three pick up the new prefix.
        if (round == 2)
            box("Text1")->setText("Party");
    });
    m_desktop.answerMessageBox(Desktop::Ok);

    button("PushButton2")->click();

    EXPECT_EQ(names("Party"), QStringList({"Birthday-001.JPG", "Party-002.JPG", "Party-003.jpeg"}));
    // The prefix typed mid-run is also stored as a setting.
    EXPECT_EQ(storedSetting("Text1"), "Party");
}

TEST_F(RenameRunWindowTest, DoneSaysWhichFilesGotNoCopy)
{
    startWithTheExample();
    // The second source is deleted after listing, so its copy fails while the run goes on.
    m_files.remove("Pics/IMG_0002.JPG");
    m_desktop.answerMessageBox(Desktop::Ok);

    button("PushButton2")->click();

    // The count covers successful copies, and each failure is listed by its full source path with
    // a reason.
    EXPECT_EQ(m_desktop.messageTexts(), QStringList({"Done.\n\n2 of 3 files copied. Not copied:\n"
                                                     + path("Pics/IMG_0002.JPG") + ": the file is missing"}));
    // Numbers follow list position, not the count of copies, so the gap at 002 stays.
    EXPECT_EQ(names("Party"), QStringList({"Birthday-001.JPG", "Birthday-003.jpeg"}));
}

} // namespace
