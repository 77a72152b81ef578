/*
 * Runs the main window's handlers. The constructor builds the controls and connects the handlers,
 * then Form_Load fills the boxes from the settings, then the window finishes an interrupted run
 * and a stopped take back. A handler that changes the list or the files, or lets events run, takes
 * a hold from m_oneAction and returns at once if it gets none. Shorter handlers only ask held().
 * Most handlers run their work as numbered steps of an ErrorTrap named after the handler. The
 * pointer follows the mouse through event filters, but it is not changed while it shows the
 * hourglass.
 */
#include "shell/qt/form1.h"

#include "rename/qt/preview_window.h"

#include "filelist/dialog_selection.h"
#include "filelist/dropped_files.h"
#include "filelist/qt/file_list.h"
#include "filelist/qt/file_list_view.h"
#include "filelist/qt/list_menu.h"
#include "folders/qt/folder_picker.h"
#include "folders/folder_tree_files.h"
#include "folders/folder_walk.h"
#include "folders/listing_read_ahead.h"
#include "common/paced_events.h"
#include "platform/qt/desktop.h"
#include "common/error_trap.h"
#include "platform/file_system.h"
#include "platform/path_parts.h"
#include "platform/qt/path_text.h"
#include "platform/platform_error.h"
#include "rename/naming_rule.h"
#include "rename/placing_journal.h"
#include "rename/rename_run.h"
#include "shell/app_title.h"
#include "platform/qt/cursor_file.h"
#include "shell/qt/form1_run_view.h"
#include "shell/qt/settings_store.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>

namespace tarvos {

namespace {

// Shown as the window title, and in shortened form as m_appTitle in message boxes.
const QString ProductTitle = QStringLiteral("Tarvos");

// A walk lets the window handle its events at most this often.
constexpr auto WalkEventInterval = std::chrono::milliseconds(5);

// Each path is turned into display text by PathToText. Reserving the room first avoids regrowing
// the list for a tree of many files.
QStringList ToQStringList(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list.append(PathToText(text));
    return list;
}

} // namespace

QString MakerHomePage()
{
    return QStringLiteral(TARVOS_HOME_PAGE);
}

// The order of the steps below matters. The controls must exist before the drag helper takes the
// list and its items. The handlers are connected before Form_Load, so filling the boxes there runs
// their change handlers. The interrupted run is looked for only after Form_Load, because it reads
// the destination box that Form_Load fills.
Form1::Form1(const Form1Services& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_errorReport(services.desktop)
    , m_oneAction([this](bool held) {
        // While an action holds the window, the list refuses drops and the menu is refreshed.
        // m_listMenu stays null until connectHandlers creates it, hence the check.
        m_controls.ListView1->setAcceptDrops(!held);
        if (m_listMenu)
            m_listMenu->refresh();
    })
    , m_samples(services.settings, services.fileSystem, *this, services.desktop, services.programFolder)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setBold(true);
    setFont(font);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    // Without auto fill, the white Window colour in the palette would not be painted.
    setAutoFillBackground(true);
    setFixedSize(Twips(8040), Twips(6990));
    // Mouse tracking makes move events arrive with no button pressed, which the pointer feedback
    // needs.
    setMouseTracking(true);

    m_controls.build(this);
    // The drag helper reads the cursor position through the desktop and takes its icon from the
    // program folder.
    m_itemDrag.emplace(*m_controls.ListView1, *m_controls.items, [this] { return m_services.desktop.cursorPos(); },
                       besideProgram(QStringLiteral("drag.ico")));
    connectHandlers();
    Form_Load();
    finishInterruptedRun();
    finishStoppedTakeBack();
}

void Form1::connectHandlers()
{
    // The filters send each control's mouse moves to pointerMovedOver. The list's viewport is
    // filtered rather than the list itself, because a scroll area's mouse events go to its
    // viewport.
    for (QPushButton* button : m_controls.pushButtons())
        button->installEventFilter(this);
    for (QWidget* widget : {static_cast<QWidget*>(m_controls.Label3), static_cast<QWidget*>(m_controls.Text1),
                            static_cast<QWidget*>(m_controls.Text2), static_cast<QWidget*>(m_controls.Frame1),
                            static_cast<QWidget*>(m_controls.Frame2), m_controls.ListView1->viewport()})
        widget->installEventFilter(this);

    connect(m_controls.ListView1, &FileListView::deletePressed, this, &Form1::ListView1_KeyDown);
    connect(m_controls.ListView1, &FileListView::doubleClickedAnywhere, this, &Form1::ListView1_DblClick);
    connect(m_controls.ListView1, &FileListView::itemClick, this, [this] { m_itemDrag->ItemClick(); });
    // Only the start of a drag and its moves are refused while an action holds; item clicks and
    // the mouse release still reach the drag helper.
    connect(m_controls.ListView1, &FileListView::mouseDown, this, [this] {
        if (!m_oneAction.held())
            m_itemDrag->MouseDown();
    });
    connect(m_controls.ListView1, &FileListView::mouseMove, this, [this](QPoint at) {
        if (!m_oneAction.held())
            m_itemDrag->MouseMove(at);
    });
    connect(m_controls.ListView1, &FileListView::mouseUp, this, [this] { m_itemDrag->MouseUp(); });
    // The menu asks whether an action holds, and whether a recorded run can be taken back, to
    // decide what it offers.
    m_listMenu = new ListMenu(
        *m_controls.ListView1, [this] { return m_oneAction.held(); }, [this] { return runToTakeBack(); });
    connect(m_controls.ListView1, &FileListView::menuAsked, m_listMenu, &ListMenu::showAt);
    connect(m_listMenu, &ListMenu::orderChosen, this, &Form1::ListView1_Order);
    connect(m_listMenu, &ListMenu::moveChosen, this, &Form1::ListView1_Move);
    connectPreview();
    connect(m_listMenu, &ListMenu::takeBackChosen, this, &Form1::ListView1_TakeBack);
    // The file manager is let go before a dropped folder is walked.
    connect(m_controls.ListView1, &FileListView::filesDropped, this, &Form1::ListView1_OLEDragDrop,
            Qt::QueuedConnection);
    connect(m_controls.PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(m_controls.PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(m_controls.PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(m_controls.PushButton6, &QPushButton::clicked, this, &Form1::PushButton6_Click);
    connect(m_controls.PushButton4, &QPushButton::clicked, this, &Form1::PushButton4_Click);
    connect(m_controls.PushButton5, &QPushButton::clicked, this, &Form1::PushButton5_Click);
    connect(m_controls.PushButton7, &QPushButton::clicked, this, &Form1::PushButton7_Click);
    connect(m_controls.PushButton8, &QPushButton::clicked, this, &Form1::PushButton8_Click);
    connect(m_controls.Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    connect(m_controls.Text2, &QLineEdit::textChanged, this, &Form1::Text2_Change);
    connect(m_controls.Text3, &QLineEdit::textChanged, this, &Form1::Text3_Change);
}

// --- start-up and shutdown ---

void Form1::Form_Load()
{
    ErrorTrap trap = trapFor("Form_Load");
    trap.step(100, [&] { ApplySkin(); });
    trap.step(104, [&] {
        setWindowTitle(ProductTitle);
        setWindowIcon(QIcon(QPixmap::fromImage(ReadImage(QStringLiteral(":/tarvos.png"), "png"))));
        SetAppTitle();
    });
    // When the cursor file is missing, m_handCursor stays empty and setMousePointer shows the
    // arrow for CustomPointer.
    const QString handCursorFile = besideProgram(QStringLiteral("HAND-M.CUR"));
    if (trap.test(106, [&] { return PathExists(handCursorFile); }))
        trap.step(108, [&] { m_handCursor = LoadCursorFile(handCursorFile); });
    trap.step(110, [&] { MaybeOpenHomePage(); });
    trap.step(110, [&] { m_samples.checkAtStartUp(); });
    trap.step(126, [&] { m_samples.checkAtStartUp(); });
    trap.step(128, [&] { m_controls.items->setHeaderData(0, Qt::Horizontal, QStringLiteral("Image File(s)"), Qt::DisplayRole); });
    trap.step(130, [&] { m_controls.ListView1->header()->resizeSection(0, Twips(7000)); });
    // The box starts empty, so the default "Birthday" differs and is set. Text1_Change then writes
    // it into the settings, so the default is stored from then on.
    trap.step(132, [&] { setBoxText(m_controls.Text1, m_services.settings.read(SettingsKey::Text1, QStringLiteral("Birthday"))); });
    trap.step(134, [&] { setBoxText(m_controls.Text2, m_services.settings.read(SettingsKey::Text2, QStringLiteral("-000"))); });
    trap.step(136, [&] {
        QPalette palette = m_controls.Label3->palette();
        palette.setColor(QPalette::Window, QColor(255, 255, 255));
        m_controls.Label3->setPalette(palette);
    });
    trap.step(138, [&] { m_controls.Label3->setText(QStringLiteral("Rename Preview:")); });
    trap.step(140, [&] {
        const QString desktop = DesktopFolder();
        // With no stored destination, the box gets the desktop folder, which DesktopFolder returns
        // with a trailing separator.
        setBoxText(m_controls.Text3, m_services.settings.read(SettingsKey::Text3, desktop));
    });
}

// Closing during a run lets the run stop after the file in progress and give its
// waiting copies their names first; the run then ends the program.
// A run killed in the folder the destination box names is finished at the next start,
// unless another window's run holds that folder, and a message says what became of its
// photos. Notes there that do not prove to be ours are left alone, and a message says so;
// where the notes cannot be read, the copies keep the waiting names that say what they
// are, and the next run into that folder tries again.
void Form1::finishInterruptedRun()
{
    // The folder is the one the destination box names after Form_Load. If TidyFolder fails with a
    // PlatformError, no message is shown; an empty text also shows none.
    const std::string folder = TextToPath(m_controls.Text3->text());
    Recovery recovery;
    try {
        recovery = TidyFolder(folder, m_services.fileSystem);
    } catch (const PlatformError&) {
        return;
    }
    const std::string text = recovery.outcome == Recovery::Outcome::Untrusted
        ? UntrustedNotesText(folder, recovery.why)
        : RecoveryText(recovery, RecoveredBy::Start);
    if (!text.empty())
        m_services.desktop.messageBox(PathToText(text), Desktop::OkOnly, m_appTitle);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The run's view reads m_closeRequested through the callback that PushButton2_Click gives it,
    // and Form_Unload is called once the run returns.
    if (m_renaming) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

void Form1::Form_Unload()
{
    m_services.desktop.endProgram();
}

void Form1::ApplySkin()
{
    // A skin is applied only when x/o.cjs beside the program is a file. The window, the frames and
    // the labels first get the system's button face colour as their background.
    const QString skinFile = besideProgram(QStringLiteral("x/o.cjs"));
    if (!QFileInfo(skinFile).isFile())
        return;
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_controls.Frame1),
                            static_cast<QWidget*>(m_controls.Frame2), static_cast<QWidget*>(m_controls.Label1),
                            static_cast<QWidget*>(m_controls.Label2), static_cast<QWidget*>(m_controls.Label3)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, buttonFace);
        widget->setPalette(palette);
    }
    m_skin.LoadSkin(skinFile);
    m_skin.Apply();
}

void Form1::SetAppTitle()
{
    // Kept for the message boxes alone: given to Qt as the display name, it would be
    // appended to every window title.
    m_appTitle = QString::fromStdString(ShortenedAppTitle(ProductTitle.toStdString()));
}

void Form1::MaybeOpenHomePage()
{
    // The generator is seeded with the seconds since midnight, so each start draws differently.
    m_services.desktop.seedRandom(static_cast<unsigned>(QTime(0, 0).secsTo(QTime::currentTime())));
    // If randomNumber returns a value in [0, 1), draw is 1 to 100. For example, 0.065 gives 6 + 1
    // = 7, and the page opens, so about one start in a hundred opens it. An empty home page opens
    // nothing.
    const int draw = static_cast<int>(m_services.desktop.randomNumber() * 100) + 1;
    if (draw == 7 && !m_services.homePage.isEmpty())
        m_services.desktop.openUrl(QUrl(m_services.homePage));
}

bool Form1::PathExists(const QString& path) const
{
    // A path counts as existing when its modification time can be read.
    return m_services.fileSystem.modificationTimeReadable(TextToPath(path));
}

// Where the system names no desktop folder, or names one that does not exist (many
// Linux systems have none), the home folder is the default instead: the first run must
// not be sent to a folder that is not there.
QString Form1::DesktopFolder() const
{
    QString folder = m_services.desktop.desktopFolder();
    folder = QDir::toNativeSeparators(folder);
    if (folder.isEmpty() || !m_services.fileSystem.isFolder(TextToPath(folder)))
        folder = QDir::toNativeSeparators(QDir::homePath());
    // The folder is returned ending with a separator, the same form PushButton6_Click gives the
    // box.
    return PathToText(WithSeparator(TextToPath(folder)));
}

QString Form1::besideProgram(const QString& relativePath) const
{
    // The parts are joined with '/' and then converted, so on Windows "C:/App" and "drag.ico"
    // become "C:\App\drag.ico".
    return QDir::toNativeSeparators(m_services.programFolder + QLatin1Char('/') + relativePath);
}

// A box's change behaviour runs only when its text really changes.
void Form1::setBoxText(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

// --- pointer ---

void Form1::setMousePointer(int pointer)
{
    // The requested value is kept even when the arrow stands in for a missing hand cursor, so
    // MousePointer still reports CustomPointer.
    m_mousePointer = pointer;
    if (pointer == Hourglass)
        setCursor(Qt::WaitCursor);
    else if (pointer == CustomPointer && m_handCursor)
        setCursor(*m_handCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void Form1::mouseMoveEvent(QMouseEvent* event)
{
    pointerMovedOver(this, event);
    QWidget::mouseMoveEvent(event);
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        pointerMovedOver(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    // The base result is returned, so each filtered event still reaches its control.
    return QWidget::eventFilter(watched, event);
}

// A move that a control leaves unhandled travels on to its parents; only the control
// that is really under the pointer decides, so controls without feedback change nothing.
void Form1::pointerMovedOver(QWidget* widget, QMouseEvent* event)
{
    // While the hourglass shows, moving the mouse never replaces it.
    if (m_mousePointer == Hourglass || widget->childAt(event->position().toPoint()) != nullptr)
        return;
    const auto buttons = m_controls.pushButtons();
    const bool overButton = std::find(buttons.begin(), buttons.end(), widget) != buttons.end();
    // The buttons get the hand; every other control that decides gets the default pointer.
    setMousePointer(overButton ? CustomPointer : DefaultPointer);
}

// --- file list removal ---

void Form1::ListView1_KeyDown()
{
    removeSelectedItem();
}

void Form1::ListView1_DblClick()
{
    // Unlike the Delete key, a double click also updates the preview caption.
    removeSelectedItem();
    RefreshPreview();
}

// With items but none selected there is nothing to remove, rather than a failure.
void Form1::removeSelectedItem()
{
    if (m_oneAction.held() || m_controls.items->count() == 0)
        return;
    // Positions start at 1; the list reports 0 or less when nothing is selected.
    const int position = m_controls.ListView1->selectedPosition();
    if (position > 0)
        m_controls.items->removeItem(position);
}

void Form1::PushButton1_Click()
{
    ErrorTrap trap = trapFor("PushButton1_Click");
    // Clearing is refused while an action holds. RefreshPreview does nothing on an empty list, so
    // the caption keeps its last text.
    if (trap.test(100, [&] { return !m_oneAction.held(); }))
        trap.step(102, [&] { m_controls.items->clear(); });
}

// --- rename run ---

// A second start while a run is on does nothing.
void Form1::PushButton2_Click()
{
    // The hold lives in action until the handler returns, which covers the run, the preview notice
    // and the unload.
    const auto action = m_oneAction.start();
    if (!action)
        return;
    ErrorTrap trap = trapFor("PushButton2_Click");
    // The view turns the run's busy state into the hourglass, asks whether closing was requested,
    // and titles its messages with m_appTitle.
    Form1RunView view({*this, [this](bool busy) { setMousePointer(busy ? Hourglass : DefaultPointer); },
                       [this] { return m_closeRequested; }, m_appTitle},
                      m_controls, m_services.desktop);
    // While m_renaming is set, closeEvent defers closing instead of ending the program mid-run.
    m_renaming = true;
    RenameRun(m_services.fileSystem, *this, view, TextToPath(m_services.dataFolder)).run(trap);
    m_renaming = false;
    // A preview window that was already made is told, after the run, through requestChanged.
    if (m_preview)
        m_preview->requestChanged();
    if (m_closeRequested)
        Form_Unload();
}

// --- adding files ---

void Form1::PushButton4_Click()
{
    const auto action = m_oneAction.start();
    if (!action)
        return;
    ErrorTrap trap = trapFor("PushButton4_Click");
    QString answer;
    // Only FileNamesTooLong is caught, to show advice instead; every other error is rethrown to
    // the trap.
    bool tooManyFiles = false;
    trap.step(100, [&] {
        try {
            answer = m_services.desktop.openFileDialog(
                QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"),
                QStringLiteral("All Image Files (*.jpg;*.bmp;*.gif;*.png;*.jpeg;*.tif;*.tiff)|"
                               "*.jpg;*.bmp;*.gif;*.png;*.jpeg;*.tif;*.tiff|"));
        } catch (const PlatformError& error) {
            if (error.number() != PlatformError::FileNamesTooLong)
                throw;
            tooManyFiles = true;
        }
    });
    if (tooManyFiles) {
        m_services.desktop.messageBox(
            QStringLiteral("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."),
            Desktop::OkOnly, m_appTitle);
        // Nothing is added in that case, and returning ends the hold through its destructor.
        return;
    }
    trap.step(102, [&] { m_controls.items->AddToFileList(ToQStringList(SelectedFiles(TextToPath(answer)))); });
    trap.step(104, [&] { RefreshPreview(); });
}

void Form1::ListView1_OLEDragDrop(const QStringList& paths)
{
    const auto action = m_oneAction.start();
    if (!action)
        return;
    // The walk lets the window handle its events about every 5 ms, which is why the drop takes a
    // hold: those events could start another action. Walk errors go to m_errorReport, since no
    // trap is used here.
    PacedEvents events(*this, WalkEventInterval);
    const WalkServices walk{m_services.fileSystem, events, m_errorReport};
    // Each dropped path is expanded and added on its own, in the order the paths were dropped.
    for (const QString& path : paths)
        m_controls.items->AddToFileList(ToQStringList(DroppedFiles(TextToPath(path), walk)));
}

void Form1::PushButton5_Click()
{
    const auto action = m_oneAction.start();
    if (!action)
        return;
    ErrorTrap trap = trapFor("PushButton5_Click");
    trap.step(100, [&] { m_samples.AddSampleFiles(*m_controls.items, m_appTitle); });
}

// --- adding a folder tree and choosing the destination ---

void Form1::PushButton3_Click()
{
    const auto action = m_oneAction.start();
    if (!action)
        return;
    ErrorTrap trap = trapFor("PushButton3_Click");
    QString extension;
    trap.step(100, [&] {
        // The prompt offers the last extension saved, or "*" when none is saved.
        extension = m_services.desktop.inputBox(
            QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, doc for all doc files, etc.)"),
            m_appTitle, m_services.settings.read(SettingsKey::Extension, QStringLiteral("*")));
    });
    trap.step(100, [&] {
        if (!extension.isEmpty())
            m_services.settings.write(SettingsKey::Extension, extension);
    });
    // An empty extension ends the handler with only the preview refresh.
    if (!trap.test(102, [&] { return extension.isEmpty(); })) {
        trap.step(104, [&] { m_services.settings.write(SettingsKey::Extension, extension); });
        QString folder;
        trap.step(106, [&] {
            folder = BrowseForFolder(m_services.desktop, QStringLiteral("Please select folder:"),
                                     m_services.settings.read(SettingsKey::LastFolder));
        });
        if (!trap.test(108, [&] { return folder.isEmpty(); })) {
            trap.step(334, [&] { m_services.settings.write(SettingsKey::LastFolder, folder); });
            // The hourglass shows only while the tree is added.
            trap.step(110, [&] { setMousePointer(Hourglass); });
            addFolderTree(trap, folder, extension);
            trap.step(132, [&] { setMousePointer(DefaultPointer); });
        }
    }
    // The preview is refreshed on every path through the handler, including a cancel.
    trap.step(134, [&] { RefreshPreview(); });
}

// The whole batch goes into the list at once: the adding runs without pauses anyway,
// and one insertion keeps a tree of many thousand files quick.
void Form1::addFolderTree(ErrorTrap& trap, const QString& folder, const QString& extension)
{
    std::vector<std::string> folders;
    // Each folder's files are listed on other threads as soon as the walk finds it.
    ListingReadAhead listings("*." + TextToPath(extension), m_services.fileSystem);
    trap.step(112, [&] {
        // The chosen folder, with a separator added, is the first folder, and its listing starts
        // before the walk does.
        folders.push_back(TextToPath(folder) + Separator());
        listings.add(folders.back());
    });
    PacedEvents events(*this, WalkEventInterval);
    // Each folder the walk finds is handed to the read-ahead through this callback at once.
    const WalkServices walk{m_services.fileSystem, events, m_errorReport,
                            [&](const std::string& found) { listings.add(found); }};
    trap.step(114, [&] { GetSubDirectories2016(folders, true, walk); });
    // The files of every folder are gathered from the read-ahead listings into one batch.
    const std::vector<std::string> files = FolderTreeFiles(folders, listings, m_services.fileSystem, &trap);
    trap.step(128, [&] { m_controls.items->AddToFileList(ToQStringList(files)); });
}

void Form1::PushButton6_Click()
{
    // Choosing the destination takes no hold, because it only sets the box text.
    ErrorTrap trap = trapFor("PushButton6_Click");
    QString folder;
    trap.step(100, [&] {
        folder = BrowseForFolder(m_services.desktop, QStringLiteral("Please select folder:"),
                                 m_services.settings.read(SettingsKey::LastFolderDot));
    });
    if (trap.test(102, [&] { return folder.isEmpty(); }))
        return;
    trap.step(104, [&] { m_services.settings.write(SettingsKey::LastFolderDot, folder); });
    const QChar separator = QLatin1Char(Separator());
    // A trailing separator is added when missing, so "C:\Photos" becomes "C:\Photos\", and then
    // Text3_Change saves it.
    if (trap.test(104, [&] { return !folder.endsWith(separator); }))
        trap.step(106, [&] { m_controls.Text3->setText(folder + separator); });
    else
        trap.step(108, [&] { m_controls.Text3->setText(folder); });
}

// --- naming rule, preview and tips ---

void Form1::RefreshPreview()
{
    if (m_controls.items->count() == 0)
        return;
    // The caption is worked out from the first item and the two naming boxes.
    const std::string caption = PreviewCaption(TextToPath(m_controls.items->itemText(1)),
                                               TextToPath(m_controls.Text1->text()),
                                               TextToPath(m_controls.Text2->text()));
    m_controls.Label3->setText(PathToText(caption));
}

void Form1::Text1_Change()
{
    // The box is saved on each change.
    m_services.settings.write(SettingsKey::Text1, m_controls.Text1->text());
    RefreshPreview();
}

void Form1::Text2_Change()
{
    m_services.settings.write(SettingsKey::Text2, m_controls.Text2->text());
    RefreshPreview();
}

void Form1::Text3_Change()
{
    // The destination does not enter the caption, so no preview refresh follows.
    m_services.settings.write(SettingsKey::Text3, m_controls.Text3->text());
}

void Form1::PushButton7_Click()
{
    showTip("PushButton7_Click", QStringLiteral("This is the first part of the new filename. It can be any text you want."));
}

void Form1::PushButton8_Click()
{
    showTip("PushButton8_Click",
            QStringLiteral("These 0s represent the number of digits after the prefix words. If you want double digits "
                           "you can use 00, if you want triple digits you can use 000, etc."));
}

// The tip is shown inside a trap named after the button's handler.
void Form1::showTip(const char* procedure, const QString& tip)
{
    ErrorTrap trap = trapFor(procedure);
    trap.step(100, [&] { m_services.desktop.messageBox(tip, Desktop::OkOnly, m_appTitle); });
}

ErrorTrap Form1::trapFor(const char* procedure)
{
    // Every trap of this window reports through m_errorReport with the project, the form name and
    // the handler's name.
    return ErrorTrap(m_errorReport, Form1Project, "Form1", procedure);
}

// PacedEvents built with this window reaches this override, which lets Qt handle every pending
// event. That is why the handlers that walk folders take a hold first.
void Form1::processPendingEvents()
{
    QCoreApplication::processEvents();
}

} // namespace tarvos
