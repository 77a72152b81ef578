#pragma once

#include <QString>

namespace tarvos {

class Desktop;

// The folder the user confirms in the folder dialog opened at startFolder, in the
// system's separators and without a trailing separator except for a root; the empty
// text when the user cancels.
QString BrowseForFolder(Desktop& desktop, const QString& title, const QString& startFolder);

} // namespace tarvos
