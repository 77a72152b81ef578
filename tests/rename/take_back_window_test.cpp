/*
 * Drives the main window through Form1Fixture. runTheExample sends three worked-example items into
 * Party and answers the run's closing box with Ok. The list menu's take-back entry is then read
 * after aboutToShow. The tests check the question and result boxes, the files left in each folder,
 * and when the entry is enabled, including after a restart.
 */
#include "filelist/qt/file_list_view.h"
#include "support/form1_fixture.h"
#include "support/temp_tree.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

using namespace tarvos;

namespace {

class TakeBackWindowTest : public Form1Fixture
{
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        CreateWorkedExample(m_files);
        m_files.createDir("data");
        m_dataFolder = QString::fromStdString(m_files.path("data"));
    }

    void runTheExample()
    {
        start();
        box("Text3")->setText(path("Party"));
        addItems({path("Pics/IMG_0001.JPG"), path("Pics/IMG_0002.JPG"), path("Other/DSC5.jpeg")});
        // Answers are queued before the click; this Ok is for the box the run ends with.
        m_desktop.answerMessageBox(Desktop::Ok);
        button("PushButton2")->click();
    }

    // The entry as the menu shows it when it opens.
    QAction* takeBackEntry() const
    {
        QMenu* menu = m_form->findChild<QMenu*>(QStringLiteral("ListMenu"));
        // Emitting aboutToShow lets the menu set the entry's state as it would when opened.
        emit menu->aboutToShow();
        return m_form->findChild<QAction*>(QStringLiteral("TakeBackLastRun"));
    }

    QString path(const std::string& relative) const { return QString::fromStdString(m_files.path(relative)); }

    TempTree m_files;
};

TEST_F(TakeBackWindowTest, AsksFirstAndNoLeavesTheCopies)
{
    runTheExample();
    ASSERT_TRUE(takeBackEntry()->isEnabled());
    m_desktop.answerMessageBox(Desktop::No);

    takeBackEntry()->trigger();

    // Box 0 is the run's own, and box 1 is the question, answered No, so all three copies stay.
    ASSERT_EQ(m_desktop.messageBoxes().size(), 2);
    EXPECT_EQ(m_desktop.messageBoxes()[1].text,
              "Take back the last run into " + path("Party")
                  + "? 3 copies will be removed and 0 replaced files put back.");
    EXPECT_EQ(m_desktop.messageBoxes()[1].style, Desktop::YesNo);
    EXPECT_EQ(m_files.names("Party").size(), 3u);
    EXPECT_TRUE(takeBackEntry()->isEnabled());
}

TEST_F(TakeBackWindowTest, TakesBackAfterARestartAndOnlyOnce)
{
    runTheExample();
    restart();
    // Yes answers the question and Ok the result, which is the third box after the run's.
    m_desktop.answerMessageBox(Desktop::Yes);
    m_desktop.answerMessageBox(Desktop::Ok);

    takeBackEntry()->trigger();

    ASSERT_EQ(m_desktop.messageBoxes().size(), 3);
    EXPECT_EQ(m_desktop.messageBoxes()[2].text,
              "The last run into " + path("Party") + " is taken back: 3 copies removed, 0 files put back.");
    EXPECT_EQ(m_desktop.messageBoxes()[2].style, Desktop::OkOnly);
    EXPECT_EQ(m_files.names("Party"), std::vector<std::string>{});
    // The copies are gone, while the listed photos stay in Pics.
    EXPECT_EQ(m_files.names("Pics"), (std::vector<std::string>{"IMG_0001.JPG", "IMG_0002.JPG"}));
    EXPECT_FALSE(takeBackEntry()->isEnabled());
}

TEST_F(TakeBackWindowTest, IsDisabledWithoutARunToTakeBack)
{
    start();
    EXPECT_FALSE(takeBackEntry()->isEnabled());
}

} // namespace
