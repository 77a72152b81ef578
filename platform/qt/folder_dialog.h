#pragma once

#include <QString>

class QWidget;

// The system's folder-browsing dialog: only folders can be confirmed. It opens at
// startFolder when that is an existing folder, else at its own default. Gives the
// confirmed folder, or the empty text on Cancel.
QString ShowFolderDialog(QWidget* owner, const QString& title, const QString& startFolder);
