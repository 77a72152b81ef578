/*
 * Sets up a test's main window, its settings and its program folder, and exposes the window's
 * controls. SetUp points user-scope QSettings at a temporary folder and makes the settings store.
 * start() then builds the window from the fixture's members. restart() rebuilds the window and
 * store on the same folder. Tests add items and drops through the window's own list, and
 * storedSetting reads the settings file directly.
 */
#include "support/form1_fixture.h"

#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "platform/file_system.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>

namespace tarvos {

void Form1Fixture::SetUp()
{
    // ADD_FAILURE records a failure but lets the test go on, so one unscripted dialog does not
    // hide later checks.
    m_desktop.setComplaint([](const std::string& what) { ADD_FAILURE() << what; });
    ASSERT_TRUE(m_settingsFolder.isValid());
    ASSERT_TRUE(m_programFolder.isValid());
    m_programPath = m_programFolder.filePath(QStringLiteral("Tarvos"));
    ASSERT_TRUE(QDir().mkpath(m_programPath));
    // This must come before any user-scope QSettings is made, so that those settings files go
    // under the temporary folder and not the real user's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    m_settings = std::make_unique<SettingsStore>();
}

void Form1Fixture::TearDown()
{
    // The window is destroyed first, so any window still open afterwards was left by the code
    // under test.
    m_form.reset();
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty()) << "a window was left open";
}

Form1& Form1Fixture::start()
{
    // Form1Services is given references to fixture members, so those members must outlive m_form;
    // TearDown resets m_form first.
    m_form = std::make_unique<Form1>(
        Form1Services{m_desktop, *m_settings, *m_fileSystem, *m_photoMetadata, m_programPath, m_homePage, m_dataFolder});
    m_form->show();
    return *m_form;
}

Form1& Form1Fixture::restart()
{
    // The old window is closed and destroyed before a new store object replaces the one it was
    // given.
    m_form->close();
    m_form.reset();
    m_settings = std::make_unique<SettingsStore>();
    return start();
}

void Form1Fixture::moveProgramFolder(const QString& newName)
{
    const QString moved = m_programFolder.filePath(newName);
    // If the rename fails, for example because newName already exists, the assertion returns from
    // here and m_programPath keeps the old path.
    ASSERT_TRUE(QDir().rename(m_programPath, moved));
    m_programPath = moved;
}

QString Form1Fixture::settingsFile() const
{
    return m_settingsFolder.filePath(QStringLiteral("Quenlar/Quenlar.conf"));
}

QString Form1Fixture::storedSetting(const QString& key, const QString& fallback) const
{
    QSettings onDisk(settingsFile(), QSettings::IniFormat);
    // Keys sit under the group "Tarvos", so key "X" is read as "Tarvos/X"; if the key is absent,
    // fallback comes back unchanged.
    return onDisk.value(QStringLiteral("Tarvos/") + key, fallback).toString();
}

FileListView* Form1Fixture::listView() const
{
    return control<FileListView>("ListView1");
}

void CreateWorkedExample(const TempTree& files)
{
    files.createFile("Pics/IMG_0001.JPG", "first photo");
    files.createFile("Pics/IMG_0002.JPG", "second photo");
    files.createFile("Other/DSC5.jpeg", "third photo");
    files.createDir("Party");
}

QStringList Form1Fixture::listedItems() const
{
    QStringList items;
    // List positions are 1-based, so a list of 3 items is read at positions 1, 2 and 3.
    for (int position = 1; position <= m_form->fileList().count(); ++position)
        items.append(m_form->fileList().itemText(position));
    return items;
}

void Form1Fixture::addItems(const QStringList& paths)
{
    for (const QString& path : paths)
        m_form->fileList().AddToFileList(path);
}

bool Form1Fixture::offerDrop(QMimeData& data)
{
    QWidget* viewport = listView()->viewport();
    const QPoint at(10, 10);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    // Whether the drop is taken is judged from the enter and move events, before the drop is sent.
    // The drop is still delivered when the list refused it.
    const bool taken = enter.isAccepted() && move.isAccepted() && move.dropAction() != Qt::IgnoreAction;
    QDropEvent drop(at, offered, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    return taken;
}

} // namespace tarvos
