#pragma once

#include <QPoint>
#include <QString>
#include <QUrl>

class QWidget;

namespace tarvos {

// Everything the program asks of the desktop that a test must be able to answer:
// modal dialogs, the random draw, opening pages and folders, the pointer position,
// the desktop folder and the end of the process.
class Desktop
{
public:
    // Message box styles and answers, with the values the program compares.
    enum Style { OkOnly = 0, YesNo = 4, Exclamation = 48 };
    enum Answer { Ok = 1, Yes = 6, No = 7 };

    virtual ~Desktop() = default;

    virtual int messageBox(const QString& text, int style, const QString& title) = 0;
    // Cancel gives the empty text.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // The open-file dialog, several files selectable; filter as "description|patterns|".
    // The answer is the empty text on Cancel, one full path, or the folder followed by
    // each name, separated by NUL characters; throws PlatformError 20476 when that
    // answer does not fit 30000 characters.
    virtual QString openFileDialog(const QString& title, const QString& filter) = 0;

    // The folder-browsing dialog, opened at startFolder where that still exists; the
    // confirmed folder, or the empty text on Cancel.
    virtual QString browseForFolder(const QString& title, const QString& startFolder) = 0;

    // A number from 0 up to but excluding 1, from a generator seeded by seedRandom.
    virtual void seedRandom(unsigned seed) = 0;
    virtual double randomNumber() = 0;

    virtual void openUrl(const QUrl& url) = 0;
    virtual QPoint cursorPos() = 0;
    // Empty when the system has no desktop folder.
    virtual QString desktopFolder() = 0;
    virtual void endProgram() = 0;
};

} // namespace tarvos
