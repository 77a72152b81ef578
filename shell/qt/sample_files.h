#pragma once

#include <QString>

#include <string>

namespace tarvos {

class Desktop;
class EventPump;
class FileList;
class FileSystem;
class SettingsStore;

// The sample photos beside the program: recorded once, scrambled, in the settings, and
// later put into the file list from that record.
class SampleFiles
{
public:
    SampleFiles(SettingsStore& settings, const FileSystem& fileSystem, EventPump& events, Desktop& desktop,
                const QString& programFolder);

    // Makes the record while none is stored, so that an empty sample folder is looked at
    // again until it holds files.
    void checkAtStartUp();
    void RecordSamples();
    // Appends each recorded file that still exists and is not listed yet, then offers to
    // open the sample folder. The record follows the program's folder when it was moved,
    // and a record of which no file is left is said so.
    void AddSampleFiles(FileList& list, const QString& appTitle);

private:
    void storeRecord(const std::string& record);

    SettingsStore& m_settings;
    const FileSystem& m_fileSystem;
    EventPump& m_events;
    Desktop& m_desktop;
    std::string m_programFolder;
};

} // namespace tarvos
