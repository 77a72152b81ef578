/*
 * A record of the sample file paths is kept in the Snapshot setting, scrambled with SampleKey and
 * stored as one Latin-1 character per byte. AddSampleFiles unscrambles the record and fits its
 * paths to the current program folder, rewriting the record if they changed. It then lists each
 * readable file not yet listed, says so when none was found, and offers to open the sample folder.
 */
#include "shell/qt/sample_files.h"

#include "filelist/qt/file_list.h"
#include "platform/qt/desktop.h"
#include "platform/file_system.h"
#include "platform/qt/path_text.h"
#include "shell/sample_record.h"
#include "shell/scramble_text.h"
#include "shell/qt/settings_store.h"

#include <QDir>
#include <QUrl>

namespace tarvos {

namespace {

// The stored setting holds one character per scrambled byte, its code the byte's value.
QString StoredForm(const std::string& scrambled)
{
    // Latin-1 maps each byte from 0 to 255 to the character of the same code, and ScrambledBytes
    // maps it back, so any byte survives storage.
    return QString::fromLatin1(scrambled.data(), static_cast<qsizetype>(scrambled.size()));
}

std::string ScrambledBytes(const QString& stored)
{
    return stored.toLatin1().toStdString();
}

} // namespace

SampleFiles::SampleFiles(SettingsStore& settings, const FileSystem& fileSystem, EventPump& events, Desktop& desktop,
                         const QString& programFolder)
    : m_settings(settings)
    , m_fileSystem(fileSystem)
    , m_events(events)
    , m_desktop(desktop)
    , m_programFolder(TextToPath(QDir::toNativeSeparators(programFolder)))
{
}

void SampleFiles::checkAtStartUp()
{
    // A missing key and an empty value both read as empty, so either one causes a new recording.
    if (m_settings.read(SettingsKey::Snapshot, QString()).isEmpty())
        RecordSamples();
}

void SampleFiles::RecordSamples()
{
    storeRecord(SampleRecordText(m_programFolder, m_fileSystem));
}

void SampleFiles::AddSampleFiles(FileList& list, const QString& appTitle)
{
    const std::string stored = ScrambledBytes(m_settings.read(SettingsKey::Snapshot, QString()));
    const std::vector<std::string> recorded = SampleRecordPaths(UnscrambleText(stored, SampleKey, m_events));
    const std::vector<std::string> paths = SamplePathsFollowingTheFolder(recorded, m_programFolder, m_fileSystem);
    // The setting is written only when the paths differ from the record.
    if (paths != recorded)
        storeRecord(JoinedSampleRecord(paths));
    bool found = false;
    for (const std::string& path : paths) {
        const QString item = PathToText(path);
        // A file whose modification time cannot be read counts as gone and is skipped.
        if (!m_fileSystem.modificationTimeReadable(path))
            continue;
        found = true;
        if (!list.IsInFileList(item))
            list.AddToFileList(item);
    }
    if (!found)
        m_desktop.messageBox(QStringLiteral("No sample files were found in the folder \"%1\".")
                                 .arg(PathToText(SampleFolder(m_programFolder))),
                             Desktop::OkOnly, appTitle);
    const int answer = m_desktop.messageBox(
        QStringLiteral("Would you like this software to open the folder where these sample files are stored (so "
                       "that you can view them before working with them)?"),
        Desktop::YesNo, appTitle);
    // The path gets forward slashes and a trailing '/' before becoming a file URL for the folder.
    if (answer == Desktop::Yes)
        m_desktop.openUrl(QUrl::fromLocalFile(
            QDir::fromNativeSeparators(PathToText(SampleFolder(m_programFolder))) + QLatin1Char('/')));
}

void SampleFiles::storeRecord(const std::string& record)
{
    m_settings.write(SettingsKey::Snapshot, StoredForm(ScrambleText(record, SampleKey, m_events)));
}

} // namespace tarvos
