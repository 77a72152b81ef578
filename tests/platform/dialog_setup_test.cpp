#include "platform/dialog_setup.h"

#include "platform/desktop.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

const QString Titles[] = {
    QStringLiteral("Application Error"),
    QStringLiteral("Tarvos"),
    QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"),
};

// The dialogs are only dressed here, never shown. Nothing may be added to a title, so
// that the window system shows it as the program gives it.
TEST(DialogSetupTest, EveryDialogTakesItsTitleExactly)
{
    for (const QString& title : Titles) {
        QMessageBox box;
        SetUpMessageBox(box, QStringLiteral("Done."), Desktop::OkOnly, title);
        EXPECT_EQ(box.windowTitle(), title);
        QInputDialog input;
        SetUpInputDialog(input, QStringLiteral("Enter file extension to load:"), title, QStringLiteral("*"));
        EXPECT_EQ(input.windowTitle(), title);
        QFileDialog files;
        SetUpOpenFileDialog(files, title, QStringLiteral("Images|*.jpg;*.png|"));
        EXPECT_EQ(files.windowTitle(), title);
    }
}

TEST(DialogSetupTest, MessageBoxStylesGiveTheirIconAndButtons)
{
    QMessageBox plain;
    SetUpMessageBox(plain, QStringLiteral("Done."), Desktop::OkOnly, QStringLiteral("Tarvos"));
    EXPECT_EQ(plain.icon(), QMessageBox::NoIcon);
    EXPECT_EQ(plain.standardButtons(), QMessageBox::Ok);

    QMessageBox error;
    SetUpMessageBox(error, QStringLiteral("Disk full"), Desktop::OkOnly | Desktop::Exclamation,
                    QStringLiteral("Application Error"));
    EXPECT_EQ(error.icon(), QMessageBox::Warning);
    EXPECT_EQ(error.standardButtons(), QMessageBox::Ok);

    QMessageBox question;
    SetUpMessageBox(question, QStringLiteral("Open the folder?"), Desktop::YesNo, QStringLiteral("Tarvos"));
    EXPECT_EQ(question.icon(), QMessageBox::NoIcon);
    EXPECT_EQ(question.standardButtons(), QMessageBox::Yes | QMessageBox::No);
}

TEST(DialogSetupTest, TheInputDialogAsksForTextWithItsDefault)
{
    QInputDialog input;
    SetUpInputDialog(input, QStringLiteral("Enter file extension to load:"), QStringLiteral("Tarvos"),
                     QStringLiteral("jpg"));
    EXPECT_EQ(input.inputMode(), QInputDialog::TextInput);
    EXPECT_EQ(input.labelText(), "Enter file extension to load:");
    EXPECT_EQ(input.textValue(), "jpg");
}

} // namespace
