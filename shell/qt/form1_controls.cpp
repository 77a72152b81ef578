/*
 * Builds the main window's controls at positions given in twips, each converted by Twips, named
 * after its field and given mouse tracking through Place. Button, Label and WhiteBackground add
 * the shared font, caption and background setup. build must run before setBarText or pushButtons,
 * because the fields start null and only build fills them. Every widget is created with the form,
 * a frame or the list as its Qt parent, so it is deleted with that parent.
 */
#include "shell/qt/form1_controls.h"

#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "shell/qt/plain_text_progress_bar.h"
#include "shell/qt/wrap_anywhere_label.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tarvos {

namespace {

const QString ListTip = QStringLiteral(
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of window to reveal full names.");

// Converts the geometry from twips relative to the parent, so a top of 845 becomes (845 + 7) / 15
// = 56 pixels. It returns the pointer with its own type so callers keep the derived class.
template<typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    control->setMouseTracking(true);
    return control;
}

QFont ButtonFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    return font;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    // The button is parented in its constructor, so the caller never deletes it.
    auto* button = Place(new QPushButton(caption, parent), name, left, top, width, height);
    button->setFont(ButtonFont());
    // Enter presses the focused button, as on Windows; Qt does so only inside dialogs.
    button->setAutoDefault(true);
    return button;
}

// Without auto-fill the widget does not paint its Window colour and shows its parent through it.
void WhiteBackground(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    // Without auto-fill the new Window colour is never drawn.
    widget->setAutoFillBackground(true);
}

QLabel* Label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* label = Place(new QLabel(caption, parent), name, left, top, width, height);
    // Plain text keeps a caption from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    WhiteBackground(label);
    // A stand-in font that runs wider than the design's Arial must not cut the caption.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    return label;
}

} // namespace

void Form1Controls::build(QWidget* form)
{
    // Created in tab order, which is also the order in which focus moves.
    items = new FileList(form);
    // The list's model is created first, because the view takes it in its constructor.
    ListView1 = Place(new FileListView(items, form), "ListView1", 120, 120, 7800, 1815);
    // A list view gets its mouse events on its viewport, so tracking on the view alone would miss
    // them.
    ListView1->viewport()->setMouseTracking(true);
    ListView1->setToolTip(ListTip);
    ListView1->setAccessibleName(QStringLiteral("Image File(s)"));

    ProgressBar1 = Place(new PlainTextProgressBar(form), "ProgressBar1", 120, 6465, 7800, 405);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(true);
    ProgressBar1->setAlignment(Qt::AlignCenter);
    // This goes through setBarText so the bar's accessible name starts out equal to its text.
    setBarText(QStringLiteral("Progress Bar"));

    Frame1 = Place(new QGroupBox(QStringLiteral("Filename Options"), form), "Frame1", 120, 3030, 7800, 1335);
    WhiteBackground(Frame1);
    Label1 = Label(Frame1, "Label1", QStringLiteral("Filename Prefix:"), 240, 345, 1365, 225);
    Text1 = Place(new QLineEdit(QStringLiteral("Birthday"), Frame1), "Text1", 1800, 300, 5055, 375);
    Label2 = Label(Frame1, "Label2", QStringLiteral("Count Format:"), 360, 845, 1185, 225);
    Text2 = Place(new QLineEdit(QStringLiteral("-000"), Frame1), "Text2", 1800, 800, 5055, 375);

    // Two lines high: a long preview wraps into them rather than being cut at the edge.
    Label3 = Place(new WrapAnywhereLabel(QStringLiteral("Label3"), form), "Label3", 120, 4470, 7800, 480);
    // The preview shows a prefix such as "<u>Party</u>" as typed, not as markup.
    Label3->setTextFormat(Qt::PlainText);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setAutoFillBackground(true);
    QPalette previewPalette = Label3->palette();
    previewPalette.setColor(QPalette::WindowText, Qt::black);
    // The preview takes the form's text-entry background colour, not its window colour.
    previewPalette.setColor(QPalette::Window, form->palette().color(QPalette::Base));
    Label3->setPalette(previewPalette);

    PushButton4 = Button(form, "PushButton4", QStringLiteral("Add Image File(s)"), 120, 2040, 3840, 405);
    PushButton3 = Button(form, "PushButton3", QStringLiteral("Add All Image File(s) In Folder"), 4080, 2040, 3840, 405);
    PushButton2 = Button(form, "PushButton2", QStringLiteral("Start Renaming Images"), 120, 5940, 7800, 405);
    PushButton1 = Button(form, "PushButton1", QStringLiteral("Clear List"), 120, 2550, 3840, 405);
    PushButton5 = Button(form, "PushButton5", QStringLiteral("Load Sample/Example Files"), 4080, 2550, 3840, 405);

    Frame2 = Place(new QGroupBox(QStringLiteral("Save Results To This Folder"), form), "Frame2", 120, 5010, 7800, 810);
    WhiteBackground(Frame2);
    Text3 = Place(new QLineEdit(Frame2), "Text3", 240, 300, 6630, 345);
    // The "..." button sits to the right of Text3 inside Frame2, whose box spans 240 to 6870
    // twips.
    PushButton6 = Button(Frame2, "PushButton6", QStringLiteral("..."), 6960, 300, 600, 345);
    // Both help buttons belong to Frame1 and share the tops of Text1 (300) and Text2 (800), so
    // each sits at the right end of its row.
    PushButton7 = Button(Frame1, "PushButton7", QStringLiteral("?"), 6960, 300, 600, 345);
    PushButton8 = Button(Frame1, "PushButton8", QStringLiteral("?"), 6960, 800, 600, 345);

    // What a screen reader says for each control whose caption stands apart or says little.
    Text1->setAccessibleName(QStringLiteral("Filename Prefix"));
    Text2->setAccessibleName(QStringLiteral("Count Format"));
    Text3->setAccessibleName(QStringLiteral("Save Results To This Folder"));
    PushButton6->setAccessibleName(QStringLiteral("Choose folder"));
    PushButton7->setAccessibleName(QStringLiteral("Filename prefix help"));
    PushButton8->setAccessibleName(QStringLiteral("Count format help"));

    // Consecutive pairs are linked, so the first pass links ListView1 to Text1 and the last links
    // PushButton7 to PushButton8. Labels, frames and the bar are left out, so focus never stops on
    // them.
    QWidget* tabChain[] = {ListView1, Text1, Text2, PushButton4, PushButton3, PushButton2,
                           PushButton1, PushButton5, Text3, PushButton6, PushButton7, PushButton8};
    for (size_t i = 1; i < std::size(tabChain); ++i)
        QWidget::setTabOrder(tabChain[i - 1], tabChain[i]);
}

// A screen reader hears the bar's text as its name, as the eye reads it on the bar.
void Form1Controls::setBarText(const QString& text) const
{
    ProgressBar1->setFormat(text);
    // The name is read back from text(), which the plain-text bar returns unchanged, so the screen
    // reader hears exactly what is shown.
    ProgressBar1->setAccessibleName(ProgressBar1->text());
}

std::array<QPushButton*, 8> Form1Controls::pushButtons() const
{
    // The array is in numeric order, so index 0 is PushButton1, not in the order of creation or
    // focus.
    return {PushButton1, PushButton2, PushButton3, PushButton4, PushButton5, PushButton6, PushButton7, PushButton8};
}

} // namespace tarvos
