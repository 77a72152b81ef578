/*
 * Checks that text from the user is never read as markup or as progress-bar placeholders in Form1.
 * The preview and the named labels report Qt::PlainText, and during a rename the bar shows file
 * names that hold percent signs exactly as they are.
 */
#include "support/form1_fixture.h"

#include <QDir>
#include <QFile>

using namespace tarvos;

namespace {

// Every text the window shows is plain text: names and prefixes that look like markup
// or like the progress bar's placeholders are shown as they are.
class PlainTextTest : public Form1Fixture
{
protected:
    QProgressBar* bar() const { return control<QProgressBar>("ProgressBar1"); }
};

TEST_F(PlainTextTest, ThePreviewShowsAPrefixThatLooksLikeMarkupAsTyped)
{
    start();
    addItems({"/pics/IMG_0001.JPG"});
    box("Text1")->setText("<u>Party</u>&amp;");
    EXPECT_EQ(previewLine()->text(), "Rename Preview: /pics/<u>Party</u>&amp;-001.JPG");
    EXPECT_EQ(previewLine()->textFormat(), Qt::PlainText);
}

TEST_F(PlainTextTest, EveryLabelOfTheWindowIsPlainText)
{
    start();
    for (const char* name : {"Label1", "Label2", "Label3"})
        EXPECT_EQ(control<QLabel>(name)->textFormat(), Qt::PlainText) << name;
}

TEST_F(PlainTextTest, TheBarShowsFileNamesWithPercentSignsAsTheyAre)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // In a QProgressBar's format, %p, %v and %m stand for the percentage, value and maximum, so
    // any of these names would show changed if it were used as the format unescaped.
    const QStringList names = {"100%pure.jpg", "%v of %m.jpg", "50%p.jpg"};
    QStringList items;
    for (const QString& name : names) {
        QFile file(files.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        items.append(file.fileName());
    }
    ASSERT_TRUE(QDir(files.path()).mkdir("Party"));
    start();
    box("Text3")->setText(files.filePath("Party"));
    addItems(items);
    QStringList shown;
    // The bar's text is collected at each value above zero, which the run reaches once per file,
    // so the reset to zero adds nothing.
    QObject::connect(bar(), &QProgressBar::valueChanged, [&](int value) {
        if (value > 0)
            shown.append(bar()->text());
    });
    // The answer is queued for the box the rename shows, so the click goes on without waiting for
    // a user.
    m_desktop.answerMessageBox(Desktop::Ok);
    button("PushButton2")->click();
    EXPECT_EQ(shown, QStringList({"Processing: 100%pure.jpg", "Processing: %v of %m.jpg", "Processing: 50%p.jpg"}));
    EXPECT_EQ(bar()->text(), "Progress Bar");
}

} // namespace
