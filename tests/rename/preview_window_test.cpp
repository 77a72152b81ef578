/*
 * Drives the preview window through the main form. The fixture fills the boxes and the list with
 * three photos bound for an album that already holds the first new name. It opens the window from
 * its action and waits for the planned signal before reading rows from the window's model. The
 * tests cover the columns and summary text, the attention filter, and how edits to the boxes or
 * the list make the plan out of date and bring a new one. They also cover the stop reason for a
 * missing folder, keyboard use, copying selected rows, and the action being off for an empty list.
 */
#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "platform/qt/path_text.h"
#include "rename/qt/preview_model.h"
#include "rename/qt/preview_window.h"
#include "support/form1_fixture.h"
#include "support/temp_tree.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

// Last year's birthday in the album, and this year's three photos to go beside it.
class PreviewWindowTest : public Form1Fixture
{
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        // This existing file makes the first photo's row a replacement, and the one item that
        // needs attention.
        m_tree.createFile("Album/Birthday-001.JPG", "last year");
        // Another file already in the album. The before-and-after comparison of the album's names
        // checks that the preview leaves it alone.
        m_tree.createFile("Album/.hidden-note", "kept");
        for (const char* name : {"Pics/a.JPG", "Pics/b.JPG", "Pics/c.JPG"})
            m_tree.createFile(name, name);
        start();
        box("Text1")->setText(QStringLiteral("Birthday"));
        // With prefix Birthday and format -000, positions 1 to 3 give Birthday-001.JPG to
        // Birthday-003.JPG, each keeping its photo's extension.
        box("Text2")->setText(QStringLiteral("-000"));
        box("Text3")->setText(PathToText(m_tree.path("Album")));
        addItems({item("Pics/a.JPG"), item("Pics/b.JPG"), item("Pics/c.JPG")});
    }

    QString item(const char* relative) const { return PathToText(m_tree.path(relative)); }
    QAction* previewEntry() const { return control<QAction>("PreviewAllNewNames"); }
    // Found among the form's children by the same object name the action carries.
    PreviewWindow* window() const { return m_form->findChild<PreviewWindow*>(QStringLiteral("PreviewAllNewNames")); }

    // Opens the window from the list's menu and waits for its plan.
    PreviewWindow& openPreview()
    {
        previewEntry()->trigger();
        PreviewWindow* preview = window();
        EXPECT_NE(preview, nullptr);
        // The plan arrives after the trigger, so rows are read only once the planned signal has
        // come.
        waitForPlan(*preview);
        return *preview;
    }
    static void waitForPlan(PreviewWindow& preview)
    {
        QSignalSpy planned(&preview, &PreviewWindow::planned);
        // Waits up to 20 seconds. Because this is an ASSERT inside a void helper, a missing signal
        // ends only this helper, and the failure is recorded.
        ASSERT_TRUE(planned.wait(20000)) << "no plan came";
    }
    static QStringList column(const PreviewWindow& preview, int column)
    {
        QStringList texts;
        const QAbstractItemModel& model = preview.model();
        // Reads the display text of one column across the rows the model currently has, so a
        // filtered model yields only its remaining rows.
        for (int row = 0; row < model.rowCount(); ++row)
            texts.append(model.data(model.index(row, column), Qt::DisplayRole).toString());
        return texts;
    }

    TempTree m_tree;
};

TEST_F(PreviewWindowTest, ShowsWhatTheRunWillDoToEachPhotoAndWritesNothing)
{
    const std::vector<std::string> before = m_tree.names("Album");
    PreviewWindow& preview = openPreview();

    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(column(preview, PreviewModel::Position), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(preview, PreviewModel::NewName),
              (QStringList{"Birthday-001.JPG", "Birthday-002.JPG", "Birthday-003.JPG"}));
    EXPECT_EQ(column(preview, PreviewModel::Outcome),
              (QStringList{"replaces the file already there, which goes to the trash", "new", "new"}));
    // Only the replacing row counts as needing attention.
    EXPECT_EQ(preview.stateText(), "3 items: 2 new, 1 replaces a file that goes to the trash. 1 item needs attention.");
    EXPECT_EQ(m_tree.names("Album"), before) << "the preview wrote into the destination";
}

TEST_F(PreviewWindowTest, OnlyWhatNeedsAttentionLeavesTheOtherRowsOut)
{
    PreviewWindow& preview = openPreview();
    preview.findChild<QCheckBox*>(QStringLiteral("OnlyWhatNeedsAttention"))->setChecked(true);
    // With the filter on, only a.JPG's row remains, because its new name is already taken in the
    // album.
    EXPECT_EQ(column(preview, PreviewModel::Photo), QStringList{item("Pics/a.JPG")});
    preview.findChild<QCheckBox*>(QStringLiteral("OnlyWhatNeedsAttention"))->setChecked(false);
    // Turning the filter off brings back all three rows.
    EXPECT_EQ(preview.model().rowCount(), 3);
}

// A box changed while the window is open makes it out of date at once, and the preview
// is made again for the new text; so does the list.
TEST_F(PreviewWindowTest, FollowsTheBoxesAndTheList)
{
    PreviewWindow& preview = openPreview();
    box("Text1")->setText(QStringLiteral("Party"));
    // The state text changes as soon as the box does, before any new plan has come.
    EXPECT_TRUE(preview.stateText().startsWith("Out of date")) << preview.stateText().toStdString();
    waitForPlan(preview);
    EXPECT_EQ(column(preview, PreviewModel::NewName), (QStringList{"Party-001.JPG", "Party-002.JPG", "Party-003.JPG"}));
    // The Party names are all free in the album, so no row replaces anything.
    EXPECT_EQ(column(preview, PreviewModel::Outcome), (QStringList{"new", "new", "new"}));

    // Removing item 1 drops a.JPG, since the rows that follow are b.JPG and c.JPG.
    m_form->fileList().removeItem(1);
    EXPECT_TRUE(preview.stateText().startsWith("Out of date"));
    waitForPlan(preview);
    EXPECT_EQ(column(preview, PreviewModel::Photo), (QStringList{item("Pics/b.JPG"), item("Pics/c.JPG")}));
}

TEST_F(PreviewWindowTest, SaysWhyTheRunWillStopBeforeItCopiesAnything)
{
    // A folder that does not exist. Every row and the end of the state text carry the run's
    // refusal message.
    box("Text3")->setText(PathToText(m_tree.path("Nowhere")));
    PreviewWindow& preview = openPreview();
    EXPECT_EQ(column(preview, PreviewModel::Outcome),
              (QStringList(3, QStringLiteral("the destination folder does not exist"))));
    EXPECT_TRUE(preview.stateText().endsWith(
        QStringLiteral("The run will stop before it copies anything: \u201c"
                       "Folder does not exist. Please select another folder.\u201d")))
        << preview.stateText().toStdString();
}

// Ctrl+P opens it from a box too; Tab goes from the filter to the table, and Escape closes.
TEST_F(PreviewWindowTest, WorksFromTheKeyboard)
{
    // The form is made the active window so that Ctrl+P pressed in the box reaches it.
    QApplication::setActiveWindow(m_form.get());
    box("Text1")->setFocus();
    QTest::keyClick(box("Text1"), Qt::Key_P, Qt::ControlModifier);
    PreviewWindow* preview = window();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isVisible());
    waitForPlan(*preview);

    auto* filter = preview->findChild<QCheckBox*>(QStringLiteral("OnlyWhatNeedsAttention"));
    auto* table = preview->findChild<QTableView*>(QStringLiteral("PreviewTable"));
    // Tab order: the widget after the filter in the focus chain is the table.
    EXPECT_EQ(filter->nextInFocusChain(), table);
    EXPECT_EQ(table->accessibleName(), "New names");
    QStringList headers;
    for (int section = 0; section < PreviewModel::ColumnCount; ++section)
        headers.append(table->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString());
    EXPECT_EQ(headers, (QStringList{"Item", "Photo", "New name", "What the run will do"}));

    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(preview->model().rowCount(), 0) << "a closed preview keeps its rows";
}

// The rows a person selects go to the clipboard as lines a spreadsheet takes in.
TEST_F(PreviewWindowTest, CopiesTheSelectedRows)
{
    PreviewWindow& preview = openPreview();
    auto* table = preview.findChild<QTableView*>(QStringLiteral("PreviewTable"));
    QApplication::setActiveWindow(&preview);
    table->setFocus();
    // Row 0 plus Shift+Down selects the first two rows. Ctrl+C then writes each row as its columns
    // in header order, joined by tabs and ended by a newline.
    table->selectRow(0);
    QTest::keyClick(table, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "1\t" + item("Pics/a.JPG") + "\tBirthday-001.JPG\treplaces the file already there, which goes to the trash\n"
              "2\t" + item("Pics/b.JPG") + "\tBirthday-002.JPG\tnew\n");
}

TEST_F(PreviewWindowTest, IsNotOfferedForAnEmptyList)
{
    // The action's enabled state is checked straight after clear, without waiting for events.
    m_form->fileList().clear();
    EXPECT_FALSE(previewEntry()->isEnabled());
}

} // namespace
