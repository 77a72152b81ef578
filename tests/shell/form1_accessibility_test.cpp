/*
 * Checks what assistive technology hears from the main form. One test compares each control's
 * accessible name with the words a person would use. The other follows the progress bar's name
 * through a two-file renaming run. SpokenName reads a name through Qt's accessibility interface,
 * and Texts turns Qt string lists into standard strings so that gtest can compare them and print
 * any mismatch.
 */
#include "support/form1_fixture.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace tarvos;

namespace {

// What assistive technology is told a control is called.
QString SpokenName(QWidget* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    return accessible == nullptr ? QStringLiteral("<none>") : accessible->text(QAccessible::Name);
}

std::vector<std::string> Texts(const QStringList& texts)
{
    std::vector<std::string> converted;
    for (const QString& text : texts)
        converted.push_back(text.toStdString());
    return converted;
}

struct SpokenControl
{
    const char* objectName;
    const char* spoken;
};

const SpokenControl SpokenControls[] = {
    {"ListView1", "Image File(s)"},
    {"Text1", "Filename Prefix"},
    {"Text2", "Count Format"},
    {"PushButton4", "Add Image File(s)"},
    {"PushButton3", "Add All Image File(s) In Folder"},
    {"PushButton2", "Start Renaming Images"},
    {"PushButton1", "Clear List"},
    {"PushButton5", "Load Sample/Example Files"},
    {"Text3", "Save Results To This Folder"},
    {"PushButton6", "Choose folder"},
    {"PushButton7", "Filename prefix help"},
    {"PushButton8", "Count format help"},
    {"ProgressBar1", "Progress Bar"},
};

class Form1AccessibilityTest : public Form1Fixture
{
};

TEST_F(Form1AccessibilityTest, EveryControlHasANameAPersonWouldSay)
{
    start();
    for (const SpokenControl& control : SpokenControls)
        EXPECT_EQ(SpokenName(this->control<QWidget>(control.objectName)).toStdString(), control.spoken)
            << control.objectName;
}

TEST_F(Form1AccessibilityTest, TheBarsNameFollowsItsTextThroughARun)
{
    // Two real files in a temporary folder give the run something to copy; each file holds its own
    // name as content.
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"}) {
        QFile photo(files.filePath(name));
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.write(name);
    }
    start();
    // The destination box is set to the folder that holds the photos themselves.
    box("Text3")->setText(files.path());
    addItems({files.filePath("IMG_0001.JPG"), files.filePath("IMG_0002.JPG")});
    auto* bar = control<QProgressBar>("ProgressBar1");
    QStringList spoken;
    QStringList shown;
    // The bar moves once a file is copied, and to 0 at the end, before its text is reset.
    QObject::connect(bar, &QProgressBar::valueChanged, [&] {
        spoken.append(SpokenName(bar));
        shown.append(bar->text());
    });
    // One OK answers the message box that ends the run.
    m_desktop.answerMessageBox(Desktop::Ok);

    button("PushButton2")->click();

    // Three changes: one for each copied file, then the move to 0. That last change still carries
    // the second file's text because the text is reset only afterwards.
    EXPECT_EQ(Texts(spoken), std::vector<std::string>({"Processing: IMG_0001.JPG", "Processing: IMG_0002.JPG",
                                                        "Processing: IMG_0002.JPG"}));
    EXPECT_EQ(Texts(spoken), Texts(shown));
    // After the run, the name is back to the bar's design text.
    EXPECT_EQ(SpokenName(bar).toStdString(), "Progress Bar");
}

} // namespace
