#pragma once

#include "platform/file_system.h"
#include "platform/photo_metadata.h"
#include "shell/qt/form1.h"
#include "shell/qt/settings_store.h"
#include "support/qt_printers.h"
#include "support/scripted_desktop.h"
#include "support/temp_tree.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

class QMimeData;

#include <gtest/gtest.h>

#include <memory>

namespace tarvos {

class FileSystem;
class FileListView;

// The photos of the rename run's worked example (Pics/IMG_0001.JPG, Pics/IMG_0002.JPG,
// Other/DSC5.jpeg) and its destination folder Party.
void CreateWorkedExample(const TempTree& files);

// A main window on a scripted desktop, with its own empty settings store and an empty
// program folder. Settings may be stored before start() to act as an earlier run's.
class Form1Fixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window, which runs its start-up.
    Form1& start();
    // Closes the window and starts a new one on the same settings, as a restart would.
    Form1& restart();

    QString programFile(const QString& relativePath) const { return QDir(m_programPath).filePath(relativePath); }
    // Moves the program's folder, as a user moves an unpacked program elsewhere.
    void moveProgramFolder(const QString& newName);
    QString settingsFile() const;
    // The value stored on disk, read by a fresh store as the next start would.
    QString storedSetting(const QString& key, const QString& fallback = QStringLiteral("<absent>")) const;

    template<typename Control>
    Control* control(const char* name) const
    {
        auto* found = m_form->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    QLabel* previewLine() const { return control<QLabel>("Label3"); }
    FileListView* listView() const;
    QStringList listedItems() const;
    void addItems(const QStringList& paths);
    // A drag over the list and a drop, as the window system delivers them to the list's
    // viewport; whether the list took it. A drop taken is handled once the event loop
    // runs again.
    bool offerDrop(QMimeData& data);

    ScriptedDesktop m_desktop;
    QString m_homePage = QStringLiteral("https://www.quenlar.example/tarvos/");
    // What the window works on; a test may set a stand-in before start().
    const FileSystem* m_fileSystem = &FileSystem::native();
    const PhotoMetadata* m_photoMetadata = &PhotoMetadata::native();
    std::unique_ptr<SettingsStore> m_settings;
    // The per-user data folder; empty unless a test sets one before start().
    QString m_dataFolder;
    std::unique_ptr<Form1> m_form;

private:
    QTemporaryDir m_settingsFolder;
    QTemporaryDir m_programFolder;
    QString m_programPath;
};

} // namespace tarvos
