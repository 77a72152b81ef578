/*
 * Gives the benchmarks their common window and meters. BenchWindow points QSettings at a temporary
 * folder before it makes the settings store and the form. The memory figures read the process's
 * high-water mark from /proc. EventGapMeter always keeps one user event posted to itself, so it
 * can time each turn of the event loop.
 */
#include "bench/bench_window.h"

#include "platform/file_system.h"
#include "platform/photo_metadata.h"

#include <QApplication>
#include <QSettings>

#include <algorithm>
#include <fstream>
#include <string>

namespace tarvos {

void UseOffscreenPlatform()
{
    // A platform the caller has already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

BenchWindow::BenchWindow()
{
    // This must come before the SettingsStore is made, so the store opens the temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    m_settings = std::make_unique<SettingsStore>();
    m_form = std::make_unique<Form1>(
        Form1Services{desktop, *m_settings, FileSystem::native(), PhotoMetadata::native(), m_programFolder.path(), QString(),
                      m_dataFolder.path()});
    m_form->show();
    QApplication::processEvents();
}

double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

EventGapMeter::EventGapMeter()
{
    m_clock.start();
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

void EventGapMeter::customEvent(QEvent*)
{
    const qint64 now = m_clock.nsecsElapsed();
    // m_last starts at 0, when the clock started, so the first gap counts from construction.
    m_longest = std::max(m_longest, now - m_last);
    m_last = now;
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
}

} // namespace tarvos
