/*
 * Checks that Return, keypad Enter and Space each click the focused push button exactly once, for
 * each of the eight buttons. Each row scripts the answers to the dialogs that one press of its
 * button opens. The test therefore queues a fresh set of answers before every key, so each press
 * runs to its end and the form is ready for the next key.
 */
#include "support/form1_fixture.h"
#include "support/named_cases.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

struct ButtonCase
{
    const char* name;
    // Answers the dialogs that one press of the button opens, so that it does nothing.
    std::function<void(ScriptedDesktop&)> answerOnePress;
};

class ButtonKeysTest : public Form1Fixture, public ::testing::WithParamInterface<ButtonCase>
{
};

// Return, the keypad's Enter and Space each press the focused button once.
TEST_P(ButtonKeysTest, EnterAndSpacePressTheFocusedButton)
{
    const ButtonCase& c = GetParam();
    start();
    QPushButton* pushButton = button(c.name);
    pushButton->setFocus();
    // The spy keeps counting across the three keys, so the expected totals climb: 1 after Return,
    // 2 after keypad Enter, 3 after Space.
    QSignalSpy clicks(pushButton, &QPushButton::clicked);

    // Answers are scripted again before each key because every press opens its dialogs anew.
    c.answerOnePress(m_desktop);
    QTest::keyClick(pushButton, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1) << "Return";
    c.answerOnePress(m_desktop);
    // Keypad Enter is a different key event from Return: Key_Enter with KeypadModifier.
    QTest::keyClick(pushButton, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 2) << "keypad Enter";
    c.answerOnePress(m_desktop);
    QTest::keyClick(pushButton, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 3) << "Space";
}

const ButtonCase ButtonCases[] = {
    {"PushButton1", [](ScriptedDesktop&) {}},
    {"PushButton2", [](ScriptedDesktop& desktop) { desktop.answerMessageBox(Desktop::Ok); }},
    {"PushButton3", [](ScriptedDesktop& desktop) { desktop.answerInputBox(QString()); }},
    {"PushButton4", [](ScriptedDesktop& desktop) { desktop.answerFileDialog(QString()); }},
    // No sample beside the program: a notice, then the question.
    {"PushButton5",
     [](ScriptedDesktop& desktop) {
         desktop.answerMessageBox(Desktop::Ok);
         desktop.answerMessageBox(Desktop::No);
     }},
    {"PushButton6", [](ScriptedDesktop& desktop) { desktop.answerFolderDialog(QString()); }},
    {"PushButton7", [](ScriptedDesktop& desktop) { desktop.answerMessageBox(Desktop::Ok); }},
    {"PushButton8", [](ScriptedDesktop& desktop) { desktop.answerMessageBox(Desktop::Ok); }},
};
INSTANTIATE_NAMED_CASES(Table, ButtonKeysTest, ButtonCases);

} // namespace
