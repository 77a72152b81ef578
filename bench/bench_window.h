#pragma once

#include "support/scripted_desktop.h"
#include "shell/qt/form1.h"
#include "shell/qt/settings_store.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace tarvos {

// Call before the QApplication is made: the measurements need no display.
void UseOffscreenPlatform();

// The main window as the program shows it, with its settings and program folder in
// temporary folders, so that a measurement never touches the user's own.
class BenchWindow
{
public:
    BenchWindow();

    // Answers what a measurement scripts before each click; the rest keep their defaults.
    ScriptedDesktop desktop;
    Form1& form() { return *m_form; }

private:
    QTemporaryDir m_settingsFolder;
    QTemporaryDir m_programFolder;
    // The per-user data folder, where the program keeps the record of each run.
    QTemporaryDir m_dataFolder;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<Form1> m_form;
};

// The most memory the process has held since the last reset, in megabytes.
double PeakMegabytes();
void ResetPeakMemory();

// The longest time the window's event loop did not turn while the meter was on: it posts
// itself an event, notes when the loop delivers it, and posts the next one.
class EventGapMeter : public QObject
{
public:
    EventGapMeter();
    double longestGapMilliseconds() const { return m_longest / 1e6; }

protected:
    void customEvent(QEvent* event) override;

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace tarvos
