#pragma once

#include <QString>
#include <QStringList>

namespace tarvos {

// The open-file dialog's answer as the program reads it: the empty text, one full
// path, or the common folder followed by each name, all separated by NUL characters.
QString FileDialogAnswer(const QStringList& selectedFiles);

// Longest answer the dialog hands on; a longer one raises error 20476 instead.
inline constexpr qsizetype FileDialogAnswerLimit = 30000;

// A filter of "description|patterns|" pairs, patterns separated by ";", in the form a
// Qt file dialog takes: "description (patterns separated by blanks)".
QStringList QtNameFilters(const QString& filter);

} // namespace tarvos
