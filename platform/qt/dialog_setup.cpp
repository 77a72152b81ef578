/*
 * Sets up Qt's message box, input dialog and open-file dialog from the program's arguments without
 * showing them; the caller runs exec afterwards. Every shown text passes through WithLineBreaks
 * and is set as plain text, so characters that look like markup appear as typed.
 */
#include "platform/qt/dialog_setup.h"

#include "platform/qt/desktop.h"
#include "platform/qt/file_dialog_answer.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace tarvos {

QString WithLineBreaks(const QString& text)
{
    QString shown = text;
    // Pairs go first so that each becomes one break: "a\r\nb" gives "a\nb" rather than "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void SetUpMessageBox(QMessageBox& box, const QString& text, int style, const QString& title)
{
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(WithLineBreaks(text));
    // Both tests mask single bits of style: 52, which is Exclamation 48 plus YesNo 4, gives a
    // warning icon with Yes and No; 0 gives no icon and OK alone.
    box.setIcon((style & Desktop::Exclamation) == Desktop::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons((style & Desktop::YesNo) == Desktop::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                                      : QMessageBox::Ok);
}

void SetUpInputDialog(QInputDialog& dialog, const QString& prompt, const QString& title, const QString& defaultText)
{
    dialog.setWindowTitle(title);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(WithLineBreaks(prompt));
    // The dialog has no call of its own for this; its one label is the prompt.
    if (auto* label = dialog.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        label->setTextFormat(Qt::PlainText);
    dialog.setTextValue(defaultText);
}

void SetUpOpenFileDialog(QFileDialog& dialog, const QString& title, const QString& filter)
{
    dialog.setWindowTitle(title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOptions(QFileDialog::ReadOnly | QFileDialog::HideNameFilterDetails);
    // Each description and pattern pair becomes one Qt filter: "Pictures|*.jpg;*.png|" gives
    // "Pictures (*.jpg *.png)".
    dialog.setNameFilters(QtNameFilters(filter));
}

} // namespace tarvos
