#pragma once

#include "filelist/list_move.h"
#include "filelist/list_ordering.h"
#include "filelist/qt/item_drag.h"
#include "platform/event_pump.h"
#include "shell/one_action_at_a_time.h"
#include "shell/qt/error_report.h"
#include "shell/qt/form1_controls.h"
#include "shell/qt/sample_files.h"
#include "shell/qt/skin_framework.h"

#include <QCursor>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace tarvos {

class Desktop;
class ErrorTrap;
class FileSystem;
class ListMenu;
class PreviewWindow;
class PhotoMetadata;
class SettingsStore;

// The maker's home page, a build option; empty when the build opens none.
QString MakerHomePage();

// What the main window reaches outside itself.
struct Form1Services
{
    Desktop& desktop;
    SettingsStore& settings;
    const FileSystem& fileSystem;
    const PhotoMetadata& photoMetadata;
    QString programFolder;
    QString homePage = MakerHomePage();
    // The per-user data folder, where the record of the last run is kept; empty: runs
    // are not recorded and cannot be taken back.
    QString dataFolder = {};
};

// The main window. Creating it runs Form_Load; closing it ends the program.
class Form1 : public QWidget, private EventPump
{
    Q_OBJECT

public:
    // The window's pointer values.
    enum Pointer { DefaultPointer = 0, Hourglass = 11, CustomPointer = 99 };

    explicit Form1(const Form1Services& services, QWidget* parent = nullptr);

    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    const QString& appTitle() const { return m_appTitle; }

    FileList& fileList() { return *m_controls.items; }
    void RefreshPreview();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void finishInterruptedRun();
    void Form_Unload();
    void ApplySkin();
    void SetAppTitle();
    void MaybeOpenHomePage();
    bool PathExists(const QString& path) const;
    QString DesktopFolder() const;
    QString besideProgram(const QString& relativePath) const;
    void setBoxText(QLineEdit* box, const QString& text);
    void pointerMovedOver(QWidget* widget, QMouseEvent* event);

    // The error trap of a handler of this window, named procedure.
    ErrorTrap trapFor(const char* procedure);
    void connectHandlers();
    void ListView1_KeyDown();
    void ListView1_DblClick();
    void removeSelectedItem();
    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton3_Click();
    void addFolderTree(ErrorTrap& trap, const QString& folder, const QString& extension);
    void PushButton6_Click();
    void PushButton4_Click();
    void ListView1_OLEDragDrop(const QStringList& paths);
    void PushButton5_Click();
    void PushButton7_Click();
    void PushButton8_Click();
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void showTip(const char* procedure, const QString& tip);
    void ListView1_Order(ListOrderKind kind);
    void ListView1_Move(ListMove move);
    void ListView1_Preview();
    void connectPreview();
    void ListView1_TakeBack();
    bool runToTakeBack() const;
    void finishStoppedTakeBack();
    std::vector<std::string> listedPaths() const;

    void processPendingEvents() override;

    Form1Services m_services;
    ErrorReport m_errorReport;
    Form1Controls m_controls;
    // Every handler that changes the list or the files, or handles the window's events
    // while it works, asks here first; the list takes no drops while one is on.
    OneActionAtATime m_oneAction;
    SkinFramework m_skin;
    SampleFiles m_samples;
    std::optional<ItemDrag> m_itemDrag;
    // The list's menu of orders and moves, beside the controls of the design.
    ListMenu* m_listMenu = nullptr;
    // "Preview All New Names", made when first asked for.
    PreviewWindow* m_preview = nullptr;
    std::optional<QCursor> m_handCursor;
    QString m_appTitle;
    int m_mousePointer = DefaultPointer;
    // Closing during a run only asks the run to stop.
    bool m_renaming = false;
    bool m_closeRequested = false;
};

} // namespace tarvos
