/*
 * Tests how the main form adds files to its list: through the add dialog behind PushButton4, and
 * by dropping files, folders or other data on the list view. Form1Fixture supplies the form, a
 * scripted desktop that answers and records dialogs and message boxes, and helpers that read the
 * list and the preview line. TempTree builds real files for the drop tests. Adds from the dialog
 * refresh the rename preview; drops do not.
 */
#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "support/form1_fixture.h"
#include "support/temp_tree.h"
#include "support/named_cases.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// Separates the folder and the names in a multiple-selection answer from the dialog.
const QChar Nul(0);

class AddFilesTest : public Form1Fixture
{
protected:
    QString path(const char* relative) const { return QString::fromStdString(m_tree.path(relative)); }
    QList<QUrl> urls(std::initializer_list<const char*> relatives) const
    {
        QList<QUrl> list;
        for (const char* relative : relatives)
            list.append(QUrl::fromLocalFile(path(relative)));
        return list;
    }

    // The drop is handled at once, as the event loop would next.
    bool dragAndDrop(QMimeData& data)
    {
        // The result is whether the drop was taken; the posted events then let the listing show
        // the dropped files.
        const bool taken = offerDrop(data);
        QCoreApplication::sendPostedEvents();
        return taken;
    }
    bool drop(const QList<QUrl>& files)
    {
        QMimeData data;
        data.setUrls(files);
        return dragAndDrop(data);
    }

    TempTree m_tree;
};

// --- the "Add Image File(s)" dialog ---

TEST_F(AddFilesTest, TheDialogAsksWithItsTitleAndImageFilter)
{
    start();
    // An empty answer stands for Cancel.
    m_desktop.answerFileDialog("");
    button("PushButton4")->click();
    ASSERT_EQ(m_desktop.fileDialogs().size(), 1);
    // The filter is one description and pattern pair, each ended by "|".
    EXPECT_EQ(m_desktop.fileDialogs()[0],
              QStringList({"Add File(s) - Hold Ctrl to select multiple files",
                           "All Image Files (*.jpg;*.bmp;*.gif;*.png;*.jpeg;*.tif;*.tiff)|"
                           "*.jpg;*.bmp;*.gif;*.png;*.jpeg;*.tif;*.tiff|"}));
}

TEST_F(AddFilesTest, CancelListsNothingAndStillRefreshesThePreview)
{
    start();
    // The preview stays at its bare label until the refresh that follows the dialog, which happens
    // even when the dialog is cancelled.
    addItems({"/home/ann/Pics/IMG_0001.JPG"});
    ASSERT_EQ(previewLine()->text(), "Rename Preview:");
    m_desktop.answerFileDialog("");
    button("PushButton4")->click();
    EXPECT_EQ(listedItems(), QStringList({"/home/ann/Pics/IMG_0001.JPG"}));
    EXPECT_EQ(previewLine()->text(), "Rename Preview: /home/ann/Pics/Birthday-001.JPG");
}

TEST_F(AddFilesTest, OneFileIsListedExactlyAsReturned)
{
    start();
    // The doubled separator and the blank survive, because a single answer is not cleaned.
    m_desktop.answerFileDialog("/home/ann//Pics/IMG 1.JPG");
    button("PushButton4")->click();
    EXPECT_EQ(listedItems(), QStringList({"/home/ann//Pics/IMG 1.JPG"}));
    EXPECT_EQ(previewLine()->text(), "Rename Preview: /home/ann//Pics/Birthday-001.JPG");
}

TEST_F(AddFilesTest, SeveralFilesAreAppendedInTheDialogsOrder)
{
    start();
    addItems({"/old/x.jpg"});
    // A multiple selection answers the folder, then each name, separated by NUL characters. Each
    // name is joined to the folder and appended after what was already listed.
    m_desktop.answerFileDialog(QString("/home/ann/Pics") + Nul + "b.jpg" + Nul + "a.JPG");
    button("PushButton4")->click();
    EXPECT_EQ(listedItems(), QStringList({"/old/x.jpg", "/home/ann/Pics/b.jpg", "/home/ann/Pics/a.JPG"}));
}

TEST_F(AddFilesTest, SeveralFilesInARootFolderGetOneSeparator)
{
    start();
    // The root folder already ends with its separator, so "/" plus "a.jpg" gives "/a.jpg", not
    // "//a.jpg".
    m_desktop.answerFileDialog(QString("/") + Nul + "a.jpg" + Nul + "b.png");
    button("PushButton4")->click();
    EXPECT_EQ(listedItems(), QStringList({"/a.jpg", "/b.png"}));
}

TEST_F(AddFilesTest, TooManyFilesShowTheTwoLineMessageAndListNothing)
{
    start();
    addItems({"/p/a.jpg"});
    // The scripted dialog overflows, as when too many files are selected; the message it leads to
    // is answered with Ok.
    m_desktop.overflowFileDialog();
    m_desktop.answerMessageBox(Desktop::Ok);
    button("PushButton4")->click();

    ASSERT_EQ(m_desktop.messageBoxes().size(), 1);
    const auto& shown = m_desktop.messageBoxes().first();
    // The two line breaks are bare carriage returns.
    EXPECT_EQ(shown.text, "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button.");
    EXPECT_EQ(shown.style, Desktop::OkOnly);
    EXPECT_EQ(shown.title, "Tarvos");
    EXPECT_EQ(listedItems(), QStringList({"/p/a.jpg"}));
    EXPECT_EQ(previewLine()->text(), "Rename Preview:") << "the preview keeps its text";
}

// --- dropping files and folders on the list ---

TEST_F(AddFilesTest, ADroppedFileOfAnyKindIsListedAsDroppedWithoutAPreviewRefresh)
{
    // Neither name is an image type, since drops are not filtered by extension.
    m_tree.createFile("notes");
    m_tree.createFile("report.pdf");
    start();
    EXPECT_TRUE(drop(urls({"notes", "report.pdf"})));
    EXPECT_EQ(listedItems(), QStringList({path("notes"), path("report.pdf")}));
    EXPECT_EQ(previewLine()->text(), "Rename Preview:");
}

TEST_F(AddFilesTest, ADroppedFolderListsItsWholeTreeExceptTildeNamesAndHiddenArchivedFiles)
{
    // The expected order lists P's own files first, then those of A and B, then A1 one level
    // further down.
    for (const char* file : {"P/a.jpg", "P/~lock.doc", "P/.hidden.jpg", "P/A/b", "P/A/A1/c.tif", "P/B/d.png"})
        m_tree.createFile(file);
    start();
    drop(urls({"P"}));
    EXPECT_EQ(listedItems(), QStringList({path("P/a.jpg"), path("P/A/b"), path("P/B/d.png"), path("P/A/A1/c.tif")}))
        << "folder by folder, level by level, each in name order";
}

TEST_F(AddFilesTest, TwoDroppedFoldersListEachFileOnce)
{
    m_tree.createFile("P/a.jpg");
    m_tree.createFile("Q/b.jpg");
    m_tree.createFile("Q/S/c.jpg");
    start();
    drop(urls({"P", "Q"}));
    EXPECT_EQ(listedItems(), QStringList({path("P/a.jpg"), path("Q/b.jpg"), path("Q/S/c.jpg")}));
}

TEST_F(AddFilesTest, AFolderDroppedWithItsOwnSubFolderListsThatSubFolderTwice)
{
    m_tree.createFile("P/a.jpg");
    m_tree.createFile("P/S/b.jpg");
    start();
    // P/S is walked once as part of P and again on its own, so b.jpg appears twice; duplicates are
    // not removed.
    drop(urls({"P", "P/S"}));
    EXPECT_EQ(listedItems(), QStringList({path("P/a.jpg"), path("P/S/b.jpg"), path("P/S/b.jpg")}));
}

// A drag source told "moved" may delete what it dragged: a drop is taken as a copy
// whatever the source proposes, and refused when the source offers no copy.
struct ProposedCase
{
    const char* name;
    Qt::DropActions offered;
    Qt::KeyboardModifiers held;
    // Whether the enter and drop events are both expected to be accepted.
    bool taken;
};

class DropActionTest : public AddFilesTest, public ::testing::WithParamInterface<ProposedCase>
{
};

TEST_P(DropActionTest, TakesTheDropAsACopyOrNotAtAll)
{
    m_tree.createFile("a.jpg");
    start();
    QMimeData data;
    data.setUrls(urls({"a.jpg"}));
    QWidget* viewport = listView()->viewport();
    const ProposedCase& c = GetParam();
    QDragEnterEvent enter(QPoint(10, 10), c.offered, &data, Qt::LeftButton, c.held);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPoint(10, 10), c.offered, &data, Qt::LeftButton, c.held);
    QApplication::sendEvent(viewport, &drop);
    QCoreApplication::sendPostedEvents();
    // Acceptance must agree at enter and at drop in every case.
    EXPECT_EQ(enter.isAccepted(), c.taken);
    EXPECT_EQ(drop.isAccepted(), c.taken);
    if (c.taken)
        EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(listedItems(), c.taken ? QStringList({path("a.jpg")}) : QStringList());
}

// Shift makes Qt propose a move and Ctrl+Shift a link, yet both drops are taken as a copy. A
// source offering only Move is refused.
const ProposedCase ProposedCases[] = {
    {"move_proposed_with_shift", Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, true},
    {"link_proposed", Qt::CopyAction | Qt::LinkAction, Qt::ControlModifier | Qt::ShiftModifier, true},
    {"only_a_move_offered", Qt::MoveAction, Qt::NoModifier, false},
};
INSTANTIATE_NAMED_CASES(Proposed, DropActionTest, ProposedCases);

TEST_F(AddFilesTest, TheSameFileDroppedTwiceIsListedTwice)
{
    m_tree.createFile("a.jpg");
    start();
    drop(urls({"a.jpg"}));
    // A second drop is appended, not merged with the first.
    drop(urls({"a.jpg"}));
    EXPECT_EQ(listedItems(), QStringList({path("a.jpg"), path("a.jpg")}));
}

TEST_F(AddFilesTest, ADragOfTextWithoutFilesIsRefused)
{
    start();
    QMimeData text;
    text.setText(path("a.jpg"));
    EXPECT_FALSE(dragAndDrop(text));
    QMimeData page;
    // A web url names no local file, so this drop is refused as well.
    page.setUrls({QUrl("https://www.quenlar.example/photo.jpg")});
    EXPECT_FALSE(dragAndDrop(page));
    EXPECT_EQ(m_form->fileList().count(), 0);
}

} // namespace
