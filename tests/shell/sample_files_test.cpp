/*
 * Drives Form1 through the sample-files feature. On first start, the files of the program folder's
 * Samples folder are stored scrambled in the Snapshot setting. PushButton5 appends the recorded
 * files that still exist and are not yet listed, then asks whether to open the folder. The
 * fixture's Desktop records message boxes and opened URLs and takes answers queued before each
 * click. recordedPaths reads the setting back through UnscrambleText and SampleRecordPaths, so the
 * tests compare plain paths across restarts, removals and a moved program folder.
 */
#include "filelist/qt/file_list.h"
#include "shell/sample_record.h"
#include "shell/scramble_text.h"
#include "support/form1_fixture.h"

#include <QDir>
#include <QFile>

using namespace tarvos;

namespace {

// This yes/no question follows every press of the sample button, whether or not anything was
// added.
const QString Question = QStringLiteral(
    "Would you like this software to open the folder where these sample files are stored (so that you can view "
    "them before working with them)?");

QString NoSampleFound(const QString& folder)
{
    // This notice comes before the question when nothing can be added, and it shows the folder
    // with native separators.
    return QStringLiteral("No sample files were found in the folder \"%1\".").arg(QDir::toNativeSeparators(folder));
}

// Its processPendingEvents does nothing, so reading the record back serves no window events.
class NoPump : public EventPump
{
public:
    void processPendingEvents() override {}
};

class SampleFilesTest : public Form1Fixture
{
protected:
    QString sample(const QString& name) const { return programFile("Samples/" + name); }
    // The Samples folder is made even for an empty list, and each name becomes an empty file; a
    // failed open fails the test and returns from this helper.
    void createSamples(const QStringList& names) const
    {
        QDir(programFile(".")).mkpath("Samples");
        for (const QString& name : names) {
            QFile file(sample(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        }
    }
    // The stored record, unscrambled: one character of the setting per scrambled byte.
    QStringList recordedPaths() const
    {
        NoPump events;
        // The setting holds one character per scrambled byte, so toLatin1 turns each character
        // back into its byte value.
        const std::string stored = storedSetting("Snapshot").toLatin1().toStdString();
        QStringList paths;
        for (const std::string& path : SampleRecordPaths(UnscrambleText(stored, SampleKey, events)))
            paths.append(QString::fromStdString(path));
        // The paths are sorted so that the comparison does not depend on the order of the record.
        paths.sort();
        return paths;
    }
    QStringList sortedItems() const
    {
        QStringList items = listedItems();
        items.sort();
        return items;
    }
    // The answer is queued before the click because the question is shown during it; No leaves the
    // folder unopened.
    void loadSamples(int answer = Desktop::No)
    {
        m_desktop.answerMessageBox(answer);
        button("PushButton5")->click();
    }
    // When no sample is found, a notice comes before the question.
    void loadNoSamples()
    {
        m_desktop.answerMessageBox(Desktop::Ok);
        loadSamples();
    }
};

TEST_F(SampleFilesTest, TheFirstStartRecordsTheSampleFolderScrambled)
{
    createSamples({"IMG_0001.JPG", "IMG_0002.jpg", "Fête d'été.jpg"});
    start();
    EXPECT_EQ(recordedPaths(),
              QStringList({sample("Fête d'été.jpg"), sample("IMG_0001.JPG"), sample("IMG_0002.jpg")}));
    EXPECT_NE(storedSetting("Snapshot"), sample("IMG_0001.JPG")) << "stored scrambled";
    EXPECT_TRUE(m_desktop.messageBoxes().isEmpty());
}

TEST_F(SampleFilesTest, TheButtonListsTheSamplesAndAsksAboutTheFolder)
{
    createSamples({"IMG_0001.JPG", "IMG_0002.jpg", "Fête d'été.jpg"});
    start();
    restart();
    addItems({"/p/x.jpg"});
    loadSamples();
    // The item listed beforehand stays first, because the samples are appended after it.
    EXPECT_EQ(listedItems().first(), "/p/x.jpg");
    EXPECT_EQ(sortedItems(),
              QStringList({"/p/x.jpg", sample("Fête d'été.jpg"), sample("IMG_0001.JPG"), sample("IMG_0002.jpg")}));
    ASSERT_EQ(m_desktop.messageBoxes().size(), 1);
    EXPECT_EQ(m_desktop.messageBoxes()[0].text, Question);
    EXPECT_EQ(m_desktop.messageBoxes()[0].style, Desktop::YesNo);
    EXPECT_EQ(m_desktop.messageBoxes()[0].title, "Tarvos");
    EXPECT_TRUE(m_desktop.openedUrls().isEmpty());
    EXPECT_EQ(previewLine()->text(), "Rename Preview:") << "the preview is not refreshed";
}

TEST_F(SampleFilesTest, YesOpensTheSampleFolder)
{
    createSamples({"a.jpg"});
    start();
    loadSamples(Desktop::Yes);
    ASSERT_EQ(m_desktop.openedUrls().size(), 1);
    // The folder is opened as a local-file URL that ends in a slash.
    EXPECT_EQ(m_desktop.openedUrls()[0], QUrl::fromLocalFile(programFile("Samples") + "/"));
}

TEST_F(SampleFilesTest, TheSecondPressAddsNothingButAsksAgain)
{
    createSamples({"a.jpg", "b.jpg"});
    start();
    loadSamples();
    loadSamples();
    EXPECT_EQ(sortedItems(), QStringList({sample("a.jpg"), sample("b.jpg")}));
    EXPECT_EQ(m_desktop.messageTexts(), QStringList({Question, Question}));
}

TEST_F(SampleFilesTest, ARemovedSampleItemIsAddedBackAlone)
{
    createSamples({"a.jpg", "b.jpg", "c.jpg"});
    start();
    loadSamples();
    // The test expects removeItem(2) to take out this second listed item, which the next press
    // must then append alone at the end.
    const QString removed = listedItems()[1];
    m_form->fileList().removeItem(2);
    loadSamples();
    EXPECT_EQ(listedItems().size(), 3);
    EXPECT_EQ(listedItems().last(), removed);
}

TEST_F(SampleFilesTest, OnlyRecordedFilesThatStillExistAreAdded)
{
    createSamples({"a.jpg", "b.jpg"});
    start();
    // a.jpg is gone and Birthday-001.jpg was never recorded, so only b.jpg may be added.
    ASSERT_TRUE(QFile::remove(sample("a.jpg")));
    createSamples({"Birthday-001.jpg"});
    restart();
    loadSamples();
    EXPECT_EQ(listedItems(), QStringList({sample("b.jpg")}));
}

TEST_F(SampleFilesTest, AnEmptySampleFolderLeavesTheRecordEmptyUntilFilesArrive)
{
    createSamples({});
    start();
    // An empty folder stores an empty record, which a later start fills once files arrive, while a
    // stored non-empty record is kept as it is.
    EXPECT_EQ(storedSetting("Snapshot"), "");
    loadNoSamples();
    EXPECT_EQ(m_form->fileList().count(), 0);
    EXPECT_EQ(m_desktop.messageTexts(), QStringList({NoSampleFound(programFile("Samples")), Question}));

    createSamples({"a.jpg"});
    restart();
    EXPECT_EQ(recordedPaths(), QStringList({sample("a.jpg")}));
}

TEST_F(SampleFilesTest, WithoutASampleFolderNothingIsRecordedAndTheButtonSaysSo)
{
    start();
    EXPECT_EQ(storedSetting("Snapshot"), "");
    loadNoSamples();
    EXPECT_EQ(m_form->fileList().count(), 0);
    EXPECT_EQ(m_desktop.messageTexts(), QStringList({NoSampleFound(programFile("Samples")), Question}));
    ASSERT_EQ(m_desktop.messageBoxes().size(), 2);
    // The notice is the first box, and it has only an Ok button.
    EXPECT_EQ(m_desktop.messageBoxes()[0].style, Desktop::OkOnly);
    EXPECT_EQ(m_desktop.messageBoxes()[0].title, "Tarvos");
}

TEST_F(SampleFilesTest, RecordedSamplesThatAreAllGoneAreSaidSo)
{
    createSamples({"a.jpg"});
    start();
    ASSERT_TRUE(QFile::remove(sample("a.jpg")));
    loadNoSamples();
    EXPECT_EQ(m_form->fileList().count(), 0);
    EXPECT_EQ(m_desktop.messageTexts(), QStringList({NoSampleFound(programFile("Samples")), Question}));
}

TEST_F(SampleFilesTest, SamplesAlreadyListedAreNoCauseForANotice)
{
    createSamples({"a.jpg"});
    start();
    loadSamples();
    loadSamples();
    EXPECT_EQ(m_desktop.messageTexts(), QStringList({Question, Question}));
}

// Unpacked in one folder, started once, then moved: the record follows the program's
// folder, and stays with it from then on.
TEST_F(SampleFilesTest, AfterTheProgramFolderMovedTheRecordFollowsIt)
{
    createSamples({"a.jpg", "b.jpg"});
    start();
    // The form is closed before its folder is moved under it.
    m_form->close();
    moveProgramFolder("Moved Tarvos");
    // This file in the moved Samples folder was never recorded, so it must not be added.
    createSamples({"Birthday-001.jpg"});
    restart();
    loadSamples();
    EXPECT_EQ(sortedItems(), QStringList({sample("a.jpg"), sample("b.jpg")}));
    EXPECT_EQ(recordedPaths(), QStringList({sample("a.jpg"), sample("b.jpg")}));
    EXPECT_EQ(m_desktop.messageTexts(), QStringList({Question}));
}

TEST_F(SampleFilesTest, TheRecordIsNotMadeAgainOnceStored)
{
    createSamples({"a.jpg"});
    start();
    const QString stored = storedSetting("Snapshot");
    createSamples({"b.jpg"});
    restart();
    EXPECT_EQ(storedSetting("Snapshot"), stored);
}

// A long record is stored and read back whole, without an error report.
TEST_F(SampleFilesTest, ARecordLongerThan32767CharactersIsStoredWithoutError)
{
    QStringList names;
    // There are 200 names of 184 characters, each joined with the folder path and a bar, so the
    // record is over 36,800 characters.
    for (int i = 0; i < 200; ++i)
        names.append(QString("%1.jpg").arg(i, 180, 10, QChar('0')));
    createSamples(names);
    start();
    const QString stored = storedSetting("Snapshot");
    EXPECT_GT(stored.size(), 32767);
    EXPECT_TRUE(m_desktop.messageBoxes().isEmpty());

    restart();
    loadSamples();
    EXPECT_EQ(m_form->fileList().count(), 200);
}

} // namespace
