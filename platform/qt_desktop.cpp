/*
 * Implements Desktop on Qt widgets, building each message box, input box and file dialog inline;
 * folder browsing goes through ShowFolderDialog. Every dialog is modal, parented to m_owner, and
 * blocks until it is closed. Answers are reduced to Desktop's values: Ok, Yes or No for message
 * boxes, and the empty text for a cancelled dialog.
 */
#include "platform/qt_desktop.h"

#include "platform/file_dialog_answer.h"
#include "platform/folder_dialog.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdlib>

QtDesktop::QtDesktop(QWidget* dialogOwner)
    : m_owner(dialogOwner)
{
}

int QtDesktop::messageBox(const QString& text, int style, const QString& title)
{
    QMessageBox box(m_owner);
    box.setWindowTitle(title);
    box.setText(text);
    // The masks read single bits, so a style of 52 (Exclamation plus YesNo) gives the warning icon
    // together with Yes and No.
    box.setIcon((style & Exclamation) == Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    if ((style & YesNo) == YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes gives Yes (6); any other way of closing the box gives No (7).
        return box.exec() == QMessageBox::Yes ? Yes : No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    // An OK-only box answers Ok however it was closed.
    box.exec();
    return Ok;
}

QString QtDesktop::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool accepted = false;
    // The accepted flag tells Cancel apart from an accepted text, although both can end as the
    // empty text.
    const QString answer = QInputDialog::getText(m_owner, title, prompt, QLineEdit::Normal, defaultText, &accepted);
    return accepted ? answer : QString();
}

// A new dialog each time, so that it opens with an empty file name in the folder the
// platform chooses.
QString QtDesktop::openFileDialog(const QString& title, const QString& filter)
{
    QFileDialog dialog(m_owner, title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOptions(QFileDialog::ReadOnly | QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(QtNameFilters(filter));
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
    // The distribution excludes 1.0, which gives the range Desktop promises.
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

QString QtDesktop::browseForFolder(const QString& title, const QString& startFolder)
{
    // The start folder is handed on as given; ShowFolderDialog applies it only if it is still a
    // folder.
    return ShowFolderDialog(m_owner, title, startFolder);
}
