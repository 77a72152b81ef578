/*
 * Crosses every long action of the main form with every other action a user might try, giving 6 ×
 * 11 = 66 named cases. Each case checks that the other action, tried during a chosen round of
 * event handling inside the long one, changes nothing. The fixture lists three photos, names a
 * destination, and lays out a folder tree to walk, a photo to drop and a sample beside the
 * program. run starts a long action with its dialogs already answered and calls watch so that
 * EventRounds is armed just before events are handled. tryOther performs the intruding action.
 * listedAfter, copiesAfter and messagesAfter give the state the long action alone would leave.
 */
#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "support/event_rounds.h"
#include "support/form1_fixture.h"
#include "support/named_cases.h"
#include "support/table_sources.h"
#include "support/temp_tree.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// The question LoadSample asks. Because a sample exists beside the program, this question is the
// only message that action leaves, and run answers it with No.
const QString SampleQuestion = QStringLiteral(
    "Would you like this software to open the folder where these sample files are stored (so that you can view "
    "them before working with them)?");

// The actions that let the window handle its events while they work.
enum class LongAction { Run, AddAllWalk, DroppedFolderWalk, LoadSample, OrderByDateTaken, TakeBack };

// What a user may try at any moment, each of which changes the list or the files or
// starts a long action of its own.
enum class OtherAction {
    StartRun,
    AddAll,
    AddImageFiles,
    LoadSample,
    Drop,
    ClearList,
    DeleteKey,
    DoubleClick,
    CarryItem,
    OrderByName,
    MoveUpKey
};

struct LongActionRow
{
    const char* name;
    LongAction action;
    // The round of event handling inside the action at which the other action is tried.
    int round;
};

struct OtherActionRow
{
    const char* name;
    OtherAction action;
};

// Run and LoadSample are probed at their second round of event handling; all the other long
// actions are probed at their first.
const LongActionRow LongActions[] = {
    {"run", LongAction::Run, 2},
    {"add_all_walk", LongAction::AddAllWalk, 1},
    {"dropped_folder_walk", LongAction::DroppedFolderWalk, 1},
    {"load_sample", LongAction::LoadSample, 2},
    {"order_by_date_taken", LongAction::OrderByDateTaken, 1},
    {"take_back", LongAction::TakeBack, 1},
};

const OtherActionRow OtherActions[] = {
    {"start_run", OtherAction::StartRun},
    {"add_all", OtherAction::AddAll},
    {"add_image_files", OtherAction::AddImageFiles},
    {"load_sample", OtherAction::LoadSample},
    {"drop", OtherAction::Drop},
    {"clear_list", OtherAction::ClearList},
    {"delete_key", OtherAction::DeleteKey},
    {"double_click", OtherAction::DoubleClick},
    {"carry_item", OtherAction::CarryItem},
    {"order_by_name", OtherAction::OrderByName},
    {"move_up_key", OtherAction::MoveUpKey},
};

struct OneActionCase
{
    std::string name;
    LongActionRow during;
    OtherActionRow tried;
};

// Builds the cross product in table order and names each case from the two row names, for example
// "run_holds_off_start_run".
std::vector<OneActionCase> EveryPair()
{
    std::vector<OneActionCase> cases;
    for (const LongActionRow& during : LongActions)
        for (const OtherActionRow& tried : OtherActions)
            cases.push_back({std::string(during.name) + "_holds_off_" + tried.name, during, tried});
    return cases;
}

// Three photos listed, a destination, a tree to walk and a sample photo beside the
// program: every other action would change something if it were let through.
class OneActionTest : public Form1Fixture, public ::testing::WithParamInterface<OneActionCase>
{
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        CreateWorkedExample(m_files);
        m_files.createFile("Walk/top.jpg", "walked photo");
        m_files.createFile("Walk/Sub/deep.jpg", "deeper photo");
        m_files.createFile("Extra/dropped.jpg", "dropped photo");
        // The Samples folder beside the program holds sample.jpg, so LoadSample finds a sample and
        // skips the notice it gives when there is none.
        ASSERT_TRUE(QDir(programFile(".")).mkpath("Samples"));
        QFile sample(programFile("Samples/sample.jpg"));
        ASSERT_TRUE(sample.open(QIODevice::WriteOnly));
        m_photoMetadata = &m_takenInListedOrder;
        m_files.createDir("data");
        m_dataFolder = path("data");
    }

    // Absolute path of an entry in the temporary tree, as a QString for comparison with the form's
    // texts.
    QString path(const std::string& relative) const { return QString::fromStdString(m_files.path(relative)); }
    QStringList names(const std::string& folder) const
    {
        QStringList found;
        for (const std::string& name : m_files.names(folder))
            found.append(QString::fromStdString(name));
        return found;
    }
    QStringList listedAtStart() const
    {
        return {path("Pics/IMG_0001.JPG"), path("Pics/IMG_0002.JPG"), path("Other/DSC5.jpeg")};
    }
    QAction* listEntry(const char* name) const { return m_form->findChild<QAction*>(QString::fromLatin1(name)); }
    // Centre of a row's cell in viewport coordinates, where the mouse events are aimed.
    QPoint itemAt(int row) const { return listView()->visualRect(listView()->model()->index(row, 0)).center(); }
    // Returns whether the list accepted a drop of one local file or folder URL. The Drop action
    // expects false while a long action is on.
    bool offerDropOf(const std::string& relative)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path(relative))});
        return offerDrop(data);
    }

    // Starts the long action and lets it run to its end; watch is called just before
    // the action handles its first events.
    void run(LongAction action, const std::function<void()>& watch)
    {
        switch (action) {
        case LongAction::Run:
            // The OK answers the "Done." box at the end of the run.
            m_desktop.answerMessageBox(Desktop::Ok);
            watch();
            button("PushButton2")->click();
            break;
        case LongAction::AddAllWalk:
            // "*" answers the pattern question and path("Walk") the folder choice, so the walk
            // finds top.jpg and then Sub/deep.jpg.
            m_desktop.answerInputBox("*");
            m_desktop.answerFolderDialog(path("Walk"));
            watch();
            button("PushButton3")->click();
            break;
        case LongAction::DroppedFolderWalk:
            // The walk of the dropped folder runs from posted events, which are delivered only
            // after watch has armed the rounds.
            ASSERT_TRUE(offerDropOf("Walk"));
            watch();
            QCoreApplication::sendPostedEvents();
            break;
        case LongAction::LoadSample:
            // No answers the question about opening the folder of sample files.
            m_desktop.answerMessageBox(Desktop::No);
            watch();
            button("PushButton5")->click();
            break;
        case LongAction::OrderByDateTaken:
            watch();
            listEntry("OrderByDateTaken")->trigger();
            break;
        case LongAction::TakeBack:
            // A full run into Party comes first, with its "Done." answered. Then come Yes to the
            // take-back question and OK to its report. Only the take-back itself is watched.
            m_desktop.answerMessageBox(Desktop::Ok);
            button("PushButton2")->click();
            m_desktop.answerMessageBox(Desktop::Yes);
            m_desktop.answerMessageBox(Desktop::Ok);
            // The entry is enabled as the menu opens, where the record is looked at.
            emit m_form->findChild<QMenu*>(QStringLiteral("ListMenu"))->aboutToShow();
            watch();
            listEntry("TakeBackLastRun")->trigger();
            break;
        }
    }

    // Performs the other action through the same clicks, keys and menu entries a user would use.
    // The list holds the three starting rows at this point, so rows 0 to 2 exist.
    void tryOther(OtherAction action)
    {
        QWidget* viewport = listView()->viewport();
        switch (action) {
        case OtherAction::StartRun:
            button("PushButton2")->click();
            break;
        case OtherAction::AddAll:
            button("PushButton3")->click();
            break;
        case OtherAction::AddImageFiles:
            button("PushButton4")->click();
            break;
        case OtherAction::LoadSample:
            button("PushButton5")->click();
            break;
        case OtherAction::Drop:
            EXPECT_FALSE(offerDropOf("Extra/dropped.jpg")) << "the list takes no drop meanwhile";
            break;
        case OtherAction::ClearList:
            button("PushButton1")->click();
            break;
        case OtherAction::DeleteKey:
            // Positions count from 1, so this selects the first row, which Delete would remove.
            listView()->selectPosition(1);
            QTest::keyClick(listView(), Qt::Key_Delete);
            break;
        case OtherAction::DoubleClick:
            // When the form is idle, a double-click on a row removes that row.
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, itemAt(0));
            break;
        case OtherAction::CarryItem: {
            // A press on the last row, a move with the left button held to the first row and a
            // release there would carry the item up the list.
            QTest::mousePress(viewport, Qt::LeftButton, {}, itemAt(2));
            // A move event reports no button of its own, with LeftButton among the buttons still
            // held.
            QMouseEvent carry(QEvent::MouseMove, itemAt(0), viewport->mapToGlobal(itemAt(0)), Qt::NoButton,
                              Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &carry);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, itemAt(0));
            break;
        }
        case OtherAction::OrderByName:
            listEntry("OrderByName")->trigger();
            break;
        // Alt+Up on the second row would move it up. Focus is set first so the key reaches the
        // list.
        case OtherAction::MoveUpKey:
            listView()->setFocus();
            listView()->selectPosition(2);
            QTest::keyClick(listView(), Qt::Key_Up, Qt::AltModifier);
            break;
        }
    }

    // Both walks append Walk's two photos in the order found. LoadSample appends the sample path
    // in native separators. The other long actions leave the three starting rows.
    QStringList listedAfter(LongAction action) const
    {
        switch (action) {
        case LongAction::AddAllWalk:
        case LongAction::DroppedFolderWalk:
            return listedAtStart() + QStringList{path("Walk/top.jpg"), path("Walk/Sub/deep.jpg")};
        case LongAction::LoadSample:
            return listedAtStart() + QStringList{QDir::toNativeSeparators(programFile("Samples/sample.jpg"))};
        case LongAction::Run:
        case LongAction::OrderByDateTaken:
        case LongAction::TakeBack:
            break;
        }
        return listedAtStart();
    }
    // Only a run leaves copies. The default prefix Birthday with count format -000 numbers the
    // three files 001 to 003, each keeping its own extension. A take-back removes those copies
    // again.
    QStringList copiesAfter(LongAction action) const
    {
        if (action == LongAction::Run)
            return {"Birthday-001.JPG", "Birthday-002.JPG", "Birthday-003.jpeg"};
        return {};
    }
    // The texts of the message boxes, in the order shown. The take-back run replaced nothing in
    // Party, so its reports count 3 copies removed and 0 files put back.
    QStringList messagesAfter(LongAction action) const
    {
        if (action == LongAction::Run)
            return {"Done."};
        if (action == LongAction::LoadSample)
            return {SampleQuestion};
        if (action == LongAction::TakeBack)
            return {"Done.",
                    "Take back the last run into " + path("Party")
                        + "? 3 copies will be removed and 0 replaced files put back.",
                    "The last run into " + path("Party") + " is taken back: 3 copies removed, 0 files put back."};
        return {};
    }

    // Declared before the metadata table because that table's paths are read from m_files while
    // the fixture is constructed.
    TempTree m_files;
    // The listed photos were taken in the order they are listed: an order by date taken
    // changes nothing of its own.
    const TableMetadata m_takenInListedOrder{{{m_files.path("Pics/IMG_0001.JPG"), {2020, 1, 1, 10, 0, 0, 0}},
                                              {m_files.path("Pics/IMG_0002.JPG"), {2020, 1, 1, 11, 0, 0, 0}},
                                              {m_files.path("Other/DSC5.jpeg"), {2020, 1, 1, 12, 0, 0, 0}}}};
};

// The other action, tried in the middle of the long one, does nothing: the list, the
// copies and the messages end as the long action alone leaves them, no dialog is even
// asked for (the scripted desktop reports one), and a later start is not turned away.
TEST_P(OneActionTest, TheOtherActionDoesNothingWhileTheLongOneIsOn)
{
    const OneActionCase& c = GetParam();
    start();
    // Keys reach the list's shortcuts only in the active window, as a user's do.
    QApplication::setActiveWindow(m_form.get());
    box("Text3")->setText(path("Party"));
    addItems(listedAtStart());
    // The rounds are armed only inside watch, so the setup and dialogs before the long action's
    // own events are not counted as rounds.
    std::optional<EventRounds> rounds;
    bool tried = false;
    QStringList listedMeanwhile;
    run(c.during.action, [&] {
        // Each round of event handling reports its number. Only the chosen round tries the other
        // action, and it records the list at that moment.
        rounds.emplace([&](int round) {
            if (round != c.during.round)
                return;
            tryOther(c.tried.action);
            tried = true;
            listedMeanwhile = listedItems();
        });
    });
    // Delivers events still posted so that their effects land before the checks, then disarms the
    // rounds.
    QCoreApplication::sendPostedEvents();
    rounds.reset();

    ASSERT_TRUE(tried) << "the long action handled no events at round " << c.during.round;
    EXPECT_EQ(listedMeanwhile, listedAtStart());
    EXPECT_EQ(listedItems(), listedAfter(c.during.action));
    EXPECT_EQ(names("Party"), copiesAfter(c.during.action));
    EXPECT_EQ(m_desktop.messageTexts(), messagesAfter(c.during.action));
    EXPECT_TRUE(m_desktop.fileDialogs().isEmpty());

    // A fresh LoadSample press, answered No, must add exactly its own question on top of the long
    // action's messages.
    m_desktop.answerMessageBox(Desktop::No);
    button("PushButton5")->click();
    EXPECT_EQ(m_desktop.messageTexts().size(), messagesAfter(c.during.action).size() + 1)
        << "once the long action is over, the window takes the next action";
}

INSTANTIATE_NAMED_CASES(Table, OneActionTest, EveryPair());

} // namespace
