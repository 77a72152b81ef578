/*
 * Drives the main form through its fixture: defaults and stored settings at start, the rename
 * preview, removal from the list, the tip buttons, start-up error reports, skins, the home-page
 * draw, mouse pointers, closing, layout, tab order and fonts. Each test first arranges the
 * scripted desktop, the settings store or files beside the program, then starts the form. It acts
 * through Qt's test events and reads back controls, stored settings and the dialogs the desktop
 * recorded. Some tests restart the form to see what the settings carry over.
 */
#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "support/event_rounds.h"
#include "support/form1_fixture.h"
#include "support/named_cases.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QFileInfo>
#include <QTest>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// The closing line of a start-up error report.
const QString Email = QStringLiteral("Please email screenshot of this message to support@quenlar.example");

class Form1Test : public Form1Fixture
{
};

TEST_F(Form1Test, FirstStartWithNoSettingsShowsTheDefaults)
{
    QTemporaryDir desktop;
    ASSERT_TRUE(desktop.isValid());
    // A fresh temporary folder stands as the desktop, so the default destination is known: its
    // path with a trailing slash.
    m_desktop.setDesktopFolder(desktop.path());
    Form1& form = start();

    EXPECT_EQ(form.windowTitle(), "Tarvos");
    EXPECT_EQ(box("Text1")->text(), "Birthday");
    EXPECT_EQ(box("Text2")->text(), "-000");
    EXPECT_EQ(box("Text3")->text(), desktop.path() + "/");
    EXPECT_EQ(previewLine()->text(), "Rename Preview:");
    EXPECT_EQ(form.fileList().count(), 0);
    EXPECT_EQ(form.fileList().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Image File(s)");
    EXPECT_EQ(listView()->header()->count(), 1);
    EXPECT_EQ(listView()->header()->sectionSize(0), 467);
    // The computed destination is written to the store at start, unlike the two boxes that keep
    // their design text.
    EXPECT_EQ(storedSetting("Text3"), desktop.path() + "/");
    EXPECT_EQ(storedSetting("Text1"), "<absent>") << "a box that keeps its design text is not written";
    EXPECT_TRUE(m_desktop.messageBoxes().isEmpty());
}

// The application title is the message boxes' own; given to Qt as its display name it
// would be appended to every window title (" — Tarvos").
TEST_F(Form1Test, TheApplicationTitleIsAppendedToNoWindowTitle)
{
    Form1& form = start();
    EXPECT_EQ(form.appTitle(), "Tarvos");
    EXPECT_EQ(form.windowTitle(), "Tarvos");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName())
        << "no display name is set";
}

TEST_F(Form1Test, SettingsStoredAsEmptyComeBackEmpty)
{
    // An empty stored value counts as a value, not as absence, so the design texts Birthday and
    // -000 are not restored.
    m_settings->write("Text1", "");
    m_settings->write("Text2", "");
    m_settings->write("Text3", "");
    start();
    EXPECT_EQ(box("Text1")->text(), "");
    EXPECT_EQ(box("Text2")->text(), "");
    EXPECT_EQ(box("Text3")->text(), "");
}

TEST_F(Form1Test, EveryKeystrokeIsStoredAtOnceAndSurvivesARestart)
{
    start();
    box("Text1")->clear();
    QTest::keyClicks(box("Text1"), "Party");
    EXPECT_EQ(storedSetting("Text1"), "Party");
    // Backspace at the end of -000 leaves -00, and that single keystroke is already stored.
    QTest::keyClick(box("Text2"), Qt::Key_Backspace);
    EXPECT_EQ(storedSetting("Text2"), "-00");
    box("Text3")->clear();
    QTest::keyClicks(box("Text3"), "/srv/out");
    EXPECT_EQ(storedSetting("Text3"), "/srv/out");

    // restart builds a new form from the same store, so the three boxes show only what was
    // written.
    restart();
    EXPECT_EQ(box("Text1")->text(), "Party");
    EXPECT_EQ(box("Text2")->text(), "-00");
    EXPECT_EQ(box("Text3")->text(), "/srv/out");
}

TEST_F(Form1Test, AStartThatChangesNothingLeavesTheSettingsFileAlone)
{
    start();
    // This is written to the store now, so the restart reads Party back and has nothing new to
    // write.
    box("Text1")->setText("Party");
    // The store drops comments when it writes the file, so one added by hand shows
    // whether the file was written again.
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("; untouched\n");
    }
    restart();
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("; untouched"));
    EXPECT_EQ(box("Text1")->text(), "Party");
}

TEST_F(Form1Test, TheDesktopFolderIsComputedButTheSavedDestinationWins)
{
    // A saved destination is restored over the computed desktop folder.
    m_settings->write("Text3", "/srv/party/");
    start();
    EXPECT_EQ(box("Text3")->text(), "/srv/party/");
}

struct DesktopCase
{
    const char* name;
    const char* desktopFolder;
};

class MissingDesktopTest : public Form1Fixture, public ::testing::WithParamInterface<DesktopCase>
{
};

// A system without a desktop folder, or one that names a folder that is not there, falls
// back to the home folder, with no report, and still restores the saved destination.
TEST_P(MissingDesktopTest, TheHomeFolderIsTheDefaultDestination)
{
    m_desktop.setDesktopFolder(QString::fromUtf8(GetParam().desktopFolder));
    start();
    // The home-folder fallback is shown and stored at once, just as the desktop default is.
    EXPECT_EQ(box("Text3")->text(), QDir::toNativeSeparators(QDir::homePath()) + "/");
    EXPECT_EQ(storedSetting("Text3"), QDir::toNativeSeparators(QDir::homePath()) + "/");
    EXPECT_TRUE(m_desktop.messageBoxes().isEmpty());

    // Written after the first start, this value must win over the home fallback on the restart.
    m_settings->write("Text3", "/srv/party/");
    restart();
    EXPECT_EQ(box("Text3")->text(), "/srv/party/");
}

// An empty name and a path that cannot exist cover both ways of having no usable desktop folder.
const DesktopCase DesktopCases[] = {
    {"none_named", ""},
    {"named_but_missing", "/nonexistent-tarvos-test/Desktop"},
};
INSTANTIATE_NAMED_CASES(Table, MissingDesktopTest, DesktopCases);

TEST_F(Form1Test, PreviewFollowsTheFirstItemInItsOwnFolder)
{
    start();
    addItems({"/home/ann/Pics/IMG_0001.JPG", "/other/DSC5.jpeg"});
    box("Text3")->setText("/srv/out/");
    EXPECT_EQ(previewLine()->text(), "Rename Preview:") << "typing the destination never refreshes the preview";

    // End, then 0, makes the count format -0000. The first item's preview therefore reads
    // Birthday-0001 in that item's own folder, not in /srv/out/.
    QTest::keyClick(box("Text2"), Qt::Key_End);
    QTest::keyClicks(box("Text2"), "0");
    EXPECT_EQ(previewLine()->text(), "Rename Preview: /home/ann/Pics/Birthday-0001.JPG");

    // The slash in the prefix is kept as it is, so the preview name nests under Party.
    box("Text1")->setText("Party/Birthday");
    EXPECT_EQ(previewLine()->text(), "Rename Preview: /home/ann/Pics/Party/Birthday-0001.JPG")
        << "the preview shows the prefix whole";
}

TEST_F(Form1Test, PreviewIsKeptWhenTheListIsEmptied)
{
    start();
    addItems({"/p/a.jpg", "/p/b.jpg"});
    box("Text1")->setText("X");
    const QString shown = previewLine()->text();
    // Prefix X with the default -000 gives X-001, keeping a.jpg's folder and extension.
    ASSERT_EQ(shown, "Rename Preview: /p/X-001.jpg");

    // Position 1 is the first row.
    listView()->selectPosition(1);
    QTest::keyClick(listView(), Qt::Key_Delete);
    EXPECT_EQ(previewLine()->text(), shown) << "Delete does not refresh";
    button("PushButton1")->click();
    EXPECT_EQ(m_form->fileList().count(), 0);
    EXPECT_EQ(previewLine()->text(), shown);
    box("Text1")->setText("Y");
    EXPECT_EQ(previewLine()->text(), shown) << "an empty list leaves the preview alone";
}

TEST_F(Form1Test, DoubleClickRemovesTheSelectedItemAndRefreshes)
{
    start();
    addItems({"/p/a.jpg", "/q/b.png", "/r/c.gif"});
    // Position 1 selects the first row; the double-click on that same row removes it, and the
    // preview moves on to b.png.
    listView()->selectPosition(1);
    QTest::mouseDClick(listView()->viewport(), Qt::LeftButton, {}, listView()->visualRect(listView()->model()->index(0, 0)).center());
    EXPECT_EQ(listedItems(), QStringList({"/q/b.png", "/r/c.gif"}));
    EXPECT_EQ(previewLine()->text(), "Rename Preview: /q/Birthday-001.png");
}

TEST_F(Form1Test, DeleteRemovesTheSelectedItemWhateverTheModifiers)
{
    start();
    addItems({"/p/a.jpg", "/p/a.jpg", "/p/c.jpg"});
    // Position 2 is the second /p/a.jpg. Removing it leaves the first copy, so one entry goes per
    // Delete even when paths repeat.
    listView()->selectPosition(2);
    QTest::keyClick(listView(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(listedItems(), QStringList({"/p/a.jpg", "/p/c.jpg"})) << "the other copy of a path stays";
    listView()->selectPosition(2);
    QTest::keyClick(listView(), Qt::Key_Delete, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(listedItems(), QStringList({"/p/a.jpg"}));
    // Backspace is sent with nothing else changed, to show that only Delete removes.
    QTest::keyClick(listView(), Qt::Key_Backspace);
    EXPECT_EQ(listedItems(), QStringList({"/p/a.jpg"})) << "only Delete removes";
}

TEST_F(Form1Test, RemovalWithNothingSelectedRemovesNothing)
{
    start();
    addItems({"/p/a.jpg", "/p/b.jpg"});
    listView()->selectionModel()->clearSelection();
    QTest::keyClick(listView(), Qt::Key_Delete);
    // A point near the bottom of the viewport lies below both rows, so this double-click hits no
    // item.
    QTest::mouseDClick(listView()->viewport(), Qt::LeftButton, {}, QPoint(5, listView()->viewport()->height() - 3));
    EXPECT_EQ(listedItems(), QStringList({"/p/a.jpg", "/p/b.jpg"}));
    EXPECT_TRUE(m_desktop.messageBoxes().isEmpty());
}

TEST_F(Form1Test, RemovalOnAnEmptyListDoesNothing)
{
    start();
    QTest::keyClick(listView(), Qt::Key_Delete);
    QTest::mouseDClick(listView()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    button("PushButton1")->click();
    EXPECT_EQ(m_form->fileList().count(), 0);
    EXPECT_TRUE(m_desktop.messageBoxes().isEmpty());
}

// Busy is while a long action is on, here the walk of "Add All" with its hourglass.
TEST_F(Form1Test, RemovalActionsRefuseWhileBusyButDoubleClickStillRefreshes)
{
    Form1& window = start();
    addItems({"/p/a.jpg", "/p/b.jpg"});
    listView()->selectPosition(1);
    QTemporaryDir emptyFolder;
    ASSERT_TRUE(emptyFolder.isValid());
    // Starts at DefaultPointer so that a round that never runs cannot pass as Hourglass.
    int pointerWhileBusy = Form1::DefaultPointer;
    QStringList listedWhileBusy;
    QString previewWhileBusy;
    EventRounds rounds([&](int round) {
        if (round != 1)
            return;
        pointerWhileBusy = window.MousePointer();
        // The prefix and an item's text change behind the removal actions, so the refresh a
        // double-click still does has something new to show.
        box("Text1")->setText("Z");
        window.fileList().setItemText(1, "/moved/a.jpg");
        QTest::keyClick(listView(), Qt::Key_Delete);
        QTest::mouseDClick(listView()->viewport(), Qt::LeftButton, {},
                           listView()->visualRect(listView()->model()->index(0, 0)).center());
        button("PushButton1")->click();
        listedWhileBusy = listedItems();
        previewWhileBusy = previewLine()->text();
    });
    m_desktop.answerInputBox("*");
    // An empty folder makes the walk add nothing, so the list afterwards is exactly what the busy
    // round left.
    m_desktop.answerFolderDialog(emptyFolder.path());
    button("PushButton3")->click();

    EXPECT_EQ(pointerWhileBusy, Form1::Hourglass);
    // Delete, double-click and Clear List were all refused: both rows remain, one with its changed
    // text. The preview was still refreshed to show Z in the moved folder.
    EXPECT_EQ(listedWhileBusy, QStringList({"/moved/a.jpg", "/p/b.jpg"}));
    EXPECT_EQ(previewWhileBusy, "Rename Preview: /moved/Z-001.jpg");
    EXPECT_EQ(listedItems(), QStringList({"/moved/a.jpg", "/p/b.jpg"}));
}

TEST_F(Form1Test, TipButtonsShowTheirTipsUnderTheApplicationTitle)
{
    start();
    // One OK for each tip box, used in the order the boxes appear.
    m_desktop.answerMessageBox(Desktop::Ok);
    m_desktop.answerMessageBox(Desktop::Ok);
    button("PushButton7")->click();
    button("PushButton8")->click();
    ASSERT_EQ(m_desktop.messageBoxes().size(), 2);
    EXPECT_EQ(m_desktop.messageBoxes()[0].text,
              "This is the first part of the new filename. It can be any text you want.");
    EXPECT_EQ(m_desktop.messageBoxes()[1].text,
              "These 0s represent the number of digits after the prefix words. If you want double digits you can "
              "use 00, if you want triple digits you can use 000, etc.");
    for (const auto& shown : m_desktop.messageBoxes()) {
        EXPECT_EQ(shown.style, Desktop::OkOnly);
        EXPECT_EQ(shown.title, "Tarvos");
    }
}

TEST_F(Form1Test, AFailingStartUpStepIsReportedWithItsNumberAndStartUpGoesOn)
{
    // A file beside the program that is not a cursor makes one start-up step fail, and the OK
    // answers that step's report.
    QFile broken(programFile("HAND-M.CUR"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a cursor");
    broken.close();
    m_desktop.answerMessageBox(Desktop::Ok);

    start();

    ASSERT_EQ(m_desktop.messageBoxes().size(), 1);
    const auto& report = m_desktop.messageBoxes().first();
    // The report joins the error text, where it arose and the step's number with CR LF, then two
    // CRs before the closing line.
    EXPECT_EQ(report.text, "Invalid picture\r\nin Tarvos2021/08/31.Form1.Form_Load at line 108\r\r" + Email);
    EXPECT_EQ(report.title, "Application Error");
    EXPECT_EQ(report.style, Desktop::Exclamation);
    EXPECT_EQ(box("Text1")->text(), "Birthday") << "the later steps still ran";
    EXPECT_EQ(previewLine()->text(), "Rename Preview:");
}

TEST_F(Form1Test, SkinFileRecoloursFramesAndLabelsButNotThePreview)
{
    QDir(programFile(".")).mkpath("x");
    QFile skin(programFile("x/o.cjs"));
    ASSERT_TRUE(skin.open(QIODevice::WriteOnly));
    // Only the presence of this skin file is needed here. Its rule is cleared right after start,
    // so the checks read palettes alone.
    skin.write("QPushButton { color: navy; }");
    skin.close();

    start();
    // Dropping the style sheet leaves only the palettes the form set, so the colour checks are not
    // masked by style rules.
    qApp->setStyleSheet(QString());

    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    // With a skin, frames and labels take the system button-face colour while the preview line
    // stays white.
    EXPECT_EQ(control<QWidget>("Frame1")->palette().color(QPalette::Window), buttonFace);
    EXPECT_EQ(control<QWidget>("Label1")->palette().color(QPalette::Window), buttonFace);
    EXPECT_EQ(previewLine()->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(m_desktop.messageBoxes().isEmpty());
}

TEST_F(Form1Test, WithoutASkinFramesKeepTheirWhiteBackground)
{
    start();
    EXPECT_EQ(control<QWidget>("Frame1")->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(control<QWidget>("Label2")->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(previewLine()->palette().color(QPalette::Window), QColor(Qt::white));
}

struct DrawCase
{
    const char* name;
    double randomNumber;
    bool homePageSet;
    bool opened;
};


// Each row gives a random number, whether a home-page address is set, and whether the page should
// open. The case names give the draw each number yields.
class HomePageTest : public Form1Fixture, public ::testing::WithParamInterface<DrawCase>
{
};

TEST_P(HomePageTest, OpensTheHomePageOnlyOnADrawOfSeven)
{
    // Clearing the address must stop the opening even on a winning draw.
    if (!GetParam().homePageSet)
        m_homePage.clear();
    m_desktop.setRandomNumbers({GetParam().randomNumber});
    start();
    // Exactly one seed is taken at each start.
    EXPECT_EQ(m_desktop.seeds().size(), 1);
    EXPECT_EQ(m_desktop.openedUrls().size(), GetParam().opened ? 1 : 0);
    if (GetParam().opened)
        EXPECT_EQ(m_desktop.openedUrls().first(), QUrl(m_homePage));
}

const DrawCase DrawCases[] = {
    {"draw_7_opens", 0.065, true, true},
    {"draw_6_does_not", 0.059, true, false},
    {"draw_8_does_not", 0.07, true, false},
    {"draw_7_without_address_opens_nothing", 0.065, false, false},
};
INSTANTIATE_NAMED_CASES(Draws, HomePageTest, DrawCases);

TEST_F(Form1Test, PointerFollowsTheControlsButNeverReplacesTheHourglass)
{
    Form1& window = start();
    // Moves the real pointer onto the button; the hand-made move event that follows is what the
    // form's event handling reads.
    QTest::mouseMove(button("PushButton2"));
    QMouseEvent overButton(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button("PushButton2"), &overButton);
    EXPECT_EQ(window.MousePointer(), Form1::CustomPointer);

    QMouseEvent overList(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(listView()->viewport(), &overList);
    EXPECT_EQ(window.MousePointer(), Form1::DefaultPointer);

    // Setting Hourglass directly stands in for a long action. A later move over a button must
    // leave both the pointer value and the wait cursor in place.
    window.setMousePointer(Form1::Hourglass);
    QMouseEvent again(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button("PushButton1"), &again);
    EXPECT_EQ(window.MousePointer(), Form1::Hourglass);
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
}

TEST_F(Form1Test, HandPointerComesFromTheCursorFileBesideTheProgram)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVOS_SOURCE_DIR "/assets/HAND-M.CUR"), programFile("HAND-M.CUR")));
    Form1& window = start();
    window.setMousePointer(Form1::CustomPointer);
    EXPECT_EQ(window.cursor().shape(), Qt::BitmapCursor);
    // The bitmap cursor keeps the hotspot stored in the copied cursor file.
    EXPECT_EQ(window.cursor().hotSpot(), QPoint(10, 1));
    EXPECT_TRUE(m_desktop.messageBoxes().isEmpty());
}

TEST_F(Form1Test, WithoutTheCursorFileTheCustomPointerIsTheArrow)
{
    Form1& window = start();
    window.setMousePointer(Form1::CustomPointer);
    // With no cursor file beside the program, the custom pointer falls back to the arrow.
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Form1Test, ClosingTheWindowEndsTheProgramWithoutWritingSettings)
{
    Form1& window = start();
    // Read before closing so the check shows that closing writes nothing, not merely that the
    // value was never set.
    const QString before = storedSetting("Text1");
    window.close();
    EXPECT_TRUE(m_desktop.programEnded());
    EXPECT_EQ(storedSetting("Text1"), before);
}

TEST_F(Form1Test, WindowHasTheFixedSizeAndControlsOfItsDesign)
{
    Form1& window = start();
    EXPECT_EQ(window.size(), QSize(536, 466));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(listView()->geometry(), QRect(8, 8, 520, 121));
    EXPECT_EQ(button("PushButton2")->text(), "Start Renaming Images");
    EXPECT_EQ(button("PushButton2")->font().pointSizeF(), 11.25);
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->text(), "Progress Bar");
    EXPECT_EQ(listView()->toolTip(),
              "Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to "
              "reveal full names.");

    const char* tabOrder[] = {"ListView1", "Text1", "Text2", "PushButton4", "PushButton3", "PushButton2",
                              "PushButton1", "PushButton5", "Text3", "PushButton6", "PushButton7", "PushButton8"};
    QWidget* focus = control<QWidget>(tabOrder[0]);
    // Walks the focus chain from the list, skipping widgets that take no focus, such as labels and
    // frames, and expects the design's order.
    for (size_t i = 1; i < std::size(tabOrder); ++i) {
        focus = focus->nextInFocusChain();
        while (focus->focusPolicy() == Qt::NoFocus)
            focus = focus->nextInFocusChain();
        EXPECT_EQ(focus->objectName(), tabOrder[i]);
    }
}

// Windows gives item views, labels and boxes fonts of their own kind; the window's font
// still reaches each control, as the design has it.
TEST_F(Form1Test, EveryControlKeepsTheDesignFontWhateverFontsTheSystemGivesItsKind)
{
    const QFont applicationFont = QApplication::font();
    // Fonts set per class before start stand for a system that gives each kind of control its own
    // font.
    const QFont systemFont(QStringLiteral("Tahoma"), 8);
    for (const char* kind : {"QAbstractItemView", "QHeaderView", "QLabel", "QLineEdit", "QGroupBox", "QProgressBar",
                             "QPushButton"})
        QApplication::setFont(systemFont, kind);
    start();
    const char* controls[] = {"ListView1", "ProgressBar1", "Frame1", "Label1", "Text1", "Label2", "Text2", "Label3",
                              "Frame2", "Text3"};
    for (const char* name : controls) {
        const QFont font = control<QWidget>(name)->font();
        EXPECT_EQ(font.family(), "Arial") << name;
        EXPECT_EQ(font.pointSizeF(), 9) << name;
        EXPECT_TRUE(font.bold()) << name;
    }
    EXPECT_TRUE(listView()->header()->font().bold()) << "the column's header";
    // Every push button, found or listed, must keep the larger bold design font.
    for (QPushButton* pushButton : m_form->findChildren<QPushButton*>()) {
        EXPECT_EQ(pushButton->font().pointSizeF(), 11.25) << pushButton->objectName().toStdString();
        EXPECT_TRUE(pushButton->font().bold()) << pushButton->objectName().toStdString();
    }
    // Puts the application's own font back for the tests that follow.
    QApplication::setFont(applicationFont);
}

} // namespace
