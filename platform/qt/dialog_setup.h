#pragma once

#include <QString>

class QFileDialog;
class QInputDialog;
class QMessageBox;

namespace tarvos {

// How the desktop's dialogs are dressed before they are shown, kept apart so that a
// dialog can be looked at without showing it. Titles stand exactly as given; texts are
// plain text, never markup.

// The program's texts carry Windows line ends: a carriage return, alone or before a
// line feed, becomes the line break that Qt shows.
QString WithLineBreaks(const QString& text);

// style as Desktop::Style: no icon or the exclamation, OK alone or Yes and No.
void SetUpMessageBox(QMessageBox& box, const QString& text, int style, const QString& title);
void SetUpInputDialog(QInputDialog& dialog, const QString& prompt, const QString& title, const QString& defaultText);
// Several existing files selectable; filter as "description|patterns|".
void SetUpOpenFileDialog(QFileDialog& dialog, const QString& title, const QString& filter);

} // namespace tarvos
