#include "platform/qt/folder_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace {

// The start folder of the dialog being shown; the dialog is modal, so one suffices.
QString PickerStartFolder;

// Runs once the dialog is up. A start folder that has gone since leaves the dialog at
// its default selection, without a word.
void BrowseCallback(QFileDialog& dialog)
{
    if (QFileInfo(PickerStartFolder).isDir())
        dialog.setDirectory(PickerStartFolder);
}

} // namespace

QString ShowFolderDialog(QWidget* owner, const QString& title, const QString& startFolder)
{
    PickerStartFolder = startFolder;
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A zero timer fires inside the dialog's own loop, after it has been shown.
    QTimer::singleShot(0, &dialog, [&dialog] { BrowseCallback(dialog); });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}
