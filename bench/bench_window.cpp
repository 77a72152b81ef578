#include "bench/bench_window.h"

#include "platform/file_system.h"

#include <QApplication>
#include <QSettings>

#include <sys/resource.h>

void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

BenchWindow::BenchWindow()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    m_settings = std::make_unique<SettingsStore>();
    m_form = std::make_unique<Form1>(
        Form1Services{desktop, *m_settings, FileSystem::native(), m_programFolder.path(), QString()});
    m_form->show();
    QApplication::processEvents();
}

double PeakMegabytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}
