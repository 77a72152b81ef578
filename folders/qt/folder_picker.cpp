/*
 * Opens the desktop's folder dialog, then tidies the chosen path with Qt and gives it native
 * separators; a cancel passes through as empty text.
 */
#include "folders/qt/folder_picker.h"

#include "platform/qt/desktop.h"

#include <QDir>

namespace tarvos {

QString BrowseForFolder(Desktop& desktop, const QString& title, const QString& startFolder)
{
    const QString chosen = desktop.browseForFolder(title, startFolder);
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(QDir::cleanPath(chosen));
}

} // namespace tarvos
