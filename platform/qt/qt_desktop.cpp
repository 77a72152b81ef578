#include "platform/qt/qt_desktop.h"

#include "platform/qt/dialog_setup.h"
#include "platform/qt/file_dialog_answer.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdlib>

namespace tarvos {

QtDesktop::QtDesktop(QWidget* dialogOwner)
    : m_owner(dialogOwner)
{
}

int QtDesktop::messageBox(const QString& text, int style, const QString& title)
{
    QMessageBox box(m_owner);
    SetUpMessageBox(box, text, style, title);
    const int pressed = box.exec();
    if ((style & YesNo) == YesNo)
        return pressed == QMessageBox::Yes ? Yes : No;
    return Ok;
}

QString QtDesktop::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dialog(m_owner);
    SetUpInputDialog(dialog, prompt, title, defaultText);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

// A new dialog each time, so that it opens with an empty file name in the folder the
// platform chooses.
QString QtDesktop::openFileDialog(const QString& title, const QString& filter)
{
    QFileDialog dialog(m_owner);
    SetUpOpenFileDialog(dialog, title, filter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return FileDialogAnswer(dialog.selectedFiles());
}

void QtDesktop::seedRandom(unsigned seed)
{
    m_random.seed(seed);
}

double QtDesktop::randomNumber()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random);
}

void QtDesktop::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

QPoint QtDesktop::cursorPos()
{
    return QCursor::pos();
}

QString QtDesktop::desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

void QtDesktop::endProgram()
{
    // Every setting was written when it changed: nothing is left to save.
    std::_Exit(0);
}

// Only folders can be confirmed. A start folder that has gone since leaves the dialog at
// its own default, without a word.
QString QtDesktop::browseForFolder(const QString& title, const QString& startFolder)
{
    QFileDialog dialog(m_owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (QFileInfo(startFolder).isDir())
        dialog.setDirectory(startFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace tarvos
