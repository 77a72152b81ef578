#pragma once

#include "platform/qt/desktop.h"
#include "shell/qt/form1.h"
#include "shell/qt/settings_store.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>

#include <memory>

// Answers every dialog at once: message boxes with OK, the extension prompt and the
// folder dialog with what the measurement chose.
class BenchDesktop : public Desktop
{
public:
    QString extension;
    QString folder;
    QString lastMessage;

    int messageBox(const QString& text, int, const QString&) override
    {
        lastMessage = text;
        return Ok;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return extension; }
    QString openFileDialog(const QString&, const QString&) override { return QString(); }
    QString browseForFolder(const QString&, const QString&) override { return folder; }
    void seedRandom(unsigned) override {}
    double randomNumber() override { return 0.5; }
    void openUrl(const QUrl&) override {}
    QPoint cursorPos() override { return {}; }
    QString desktopFolder() override { return QString(); }
    void endProgram() override {}
};

// Call before the QApplication is made: the measurements need no display.
void UseOffscreenPlatform();

// The main window as the program shows it, with its settings and program folder in
// temporary folders, so that a measurement never touches the user's own.
class BenchWindow
{
public:
    BenchWindow();

    BenchDesktop desktop;
    Form1& form() { return *m_form; }

private:
    QTemporaryDir m_settingsFolder;
    QTemporaryDir m_programFolder;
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
