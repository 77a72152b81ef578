/*
 * Checks the helpers that dress Qt dialogs before they are shown, and no test ever shows a window.
 * A message box, a text input dialog and an open-file dialog each get their text, title and
 * options from one call. The message box's style flags, combined with |, choose its icon and
 * buttons. Carriage returns in a message or prompt become line feeds, as WithLineBreaks does on
 * its own over a table. Text is set as plain text, so markup reaches the user literally.
 */
#include "platform/qt/dialog_setup.h"

#include "platform/qt/desktop.h"
#include "support/named_cases.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

#include <gtest/gtest.h>

using namespace tarvos;

namespace {

using named_cases::PrintTo;

// Each title goes through all three set-up functions in turn; the long one, with a dash and
// parentheses, shows that nothing is trimmed or appended.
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
        // The message and style play no part here; only the title is compared.
        SetUpMessageBox(box, QStringLiteral("Done."), Desktop::OkOnly, title);
        EXPECT_EQ(box.windowTitle(), title);
        QInputDialog input;
        SetUpInputDialog(input, QStringLiteral("Enter file extension to load:"), title, QStringLiteral("*"));
        EXPECT_EQ(input.windowTitle(), title);
        QFileDialog files;
        // The filter uses the same description|patterns| form as the QtNameFilters tests.
        SetUpOpenFileDialog(files, title, QStringLiteral("Images|*.jpg;*.png|"));
        EXPECT_EQ(files.windowTitle(), title);
    }
}

// OkOnly alone gives no icon and a single Ok button. Adding Exclamation with | turns on the
// Warning icon without changing the buttons. YesNo gives Yes and No, again without an icon.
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
    // Text input mode is expected, with the default value already in the field as textValue().
    EXPECT_EQ(input.inputMode(), QInputDialog::TextInput);
    EXPECT_EQ(input.labelText(), "Enter file extension to load:");
    EXPECT_EQ(input.windowTitle(), "Tarvos");
    EXPECT_EQ(input.textValue(), "jpg");
}

// One row of the line-break table: the text given and the text expected once carriage returns have
// become line feeds.
struct LineEndCase
{
    const char* name;
    const char* text;
    const char* shown;
};

class LineBreakTest : public ::testing::TestWithParam<LineEndCase>
{
};

TEST_P(LineBreakTest, ACarriageReturnIsALineBreak)
{
    EXPECT_EQ(WithLineBreaks(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().shown));
}

// A CR LF pair counts as one break, while LF CR counts as two, because only the CR LF order is
// merged. A lone LF is kept, and a CR at the very start or end still becomes a break. "a:\r\r(b)"
// becomes "a:\n\n(b)", keeping the empty line.
const LineEndCase LineEndCases[] = {
    {"none", "Done.", "Done."},
    {"two_carriage_returns_leave_an_empty_line", "a:\r\r(b)", "a:\n\n(b)"},
    {"carriage_return_and_line_feed_is_one_break", "a\r\nb", "a\nb"},
    {"line_feed_alone_stays", "a\nb", "a\nb"},
    {"line_feed_then_carriage_return_are_two", "a\n\rb", "a\n\nb"},
    {"error_report", "Disk full\r\nin T.F.P at line 116\r\rPlease email",
     "Disk full\nin T.F.P at line 116\n\nPlease email"},
    {"at_the_ends", "\ra\r", "\na\n"},
};
INSTANTIATE_NAMED_CASES(Table, LineBreakTest, LineEndCases);

const QString ExtensionPrompt = QStringLiteral(
    "Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)");
const QString ExtensionPromptShown = QStringLiteral(
    "Enter file extension to load:\n\n(* for all files, txt for all txt files, doc for all doc files, etc.)");

// The label the user reads holds real line breaks: the first line, an empty one, the hint.
TEST(DialogSetupTest, TheInputPromptShowsItsCarriageReturnsAsLineBreaks)
{
    QInputDialog input;
    SetUpInputDialog(input, ExtensionPrompt, QStringLiteral("Tarvos"), QStringLiteral("*"));
    // findChild returns the first QLabel below the dialog, which here is the prompt; the ASSERT
    // stops the test before a null label is read.
    const auto* label = input.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), ExtensionPromptShown);
    // Splitting on line feeds gives three lines with an empty middle one, so each of the two
    // carriage returns made a break of its own.
    EXPECT_EQ(label->text().split(QLatin1Char('\n')),
              QStringList({"Enter file extension to load:", "",
                           "(* for all files, txt for all txt files, doc for all doc files, etc.)"}));
}

TEST(DialogSetupTest, TheMessageTextShowsItsCarriageReturnsAsLineBreaks)
{
    QMessageBox box;
    SetUpMessageBox(box,
                    QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."),
                    Desktop::OkOnly, QStringLiteral("Tarvos"));
    EXPECT_EQ(box.text(), "You've selected too many files to add.\n\nPlease try adding via the \"Add All\" button.");
}

// A name or prefix that looks like markup reaches the user as written.
TEST(DialogSetupTest, MessagesAndPromptsArePlainText)
{
    QMessageBox box;
    SetUpMessageBox(box, QStringLiteral("<u>Party</u>-001.jpg"), Desktop::OkOnly, QStringLiteral("Tarvos"));
    // Under Qt's default automatic text format a string like this could be taken for rich text;
    // plain text shows the tags as typed.
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.text(), "<u>Party</u>-001.jpg");

    QInputDialog input;
    SetUpInputDialog(input, QStringLiteral("<b>Extension</b>"), QStringLiteral("Tarvos"), QStringLiteral("*"));
    const auto* label = input.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), "<b>Extension</b>");
}

} // namespace
