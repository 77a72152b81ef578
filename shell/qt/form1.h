#pragma once

#include "filelist/qt/item_drag.h"
#include "platform/event_pump.h"
#include "shell/qt/error_report.h"
#include "shell/qt/form1_controls.h"
#include "shell/qt/sample_files.h"
#include "shell/qt/skin_framework.h"

#include <QCursor>
#include <QString>
#include <QWidget>

#include <optional>

namespace tarvos {

class Desktop;
class ErrorTrap;
class FileSystem;
class SettingsStore;

// The maker's home page, a build option; empty when the build opens none.
QString MakerHomePage();

// What the main window reaches outside itself.
struct Form1Services
{
    Desktop& desktop;
    SettingsStore& settings;
    const FileSystem& fileSystem;
    QString programFolder;
    QString homePage = MakerHomePage();
};

// The main window. Creating it runs Form_Load; closing it ends the program.
class Form1 : public QWidget, private EventPump
{
    Q_OBJECT

public:
    // The window's pointer values; the hourglass doubles as the busy state.
    enum Pointer { DefaultPointer = 0, Hourglass = 11, CustomPointer = 99 };

    explicit Form1(const Form1Services& services, QWidget* parent = nullptr);

    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    bool isBusy() const { return m_mousePointer == Hourglass; }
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

    void processPendingEvents() override;
    // While a run copies the listed files, nothing may change the list under it.
    bool listLocked() const { return m_renaming; }
    void setRenaming(bool renaming);

    Form1Services m_services;
    ErrorReport m_errorReport;
    Form1Controls m_controls;
    SkinFramework m_skin;
    SampleFiles m_samples;
    std::optional<ItemDrag> m_itemDrag;
    std::optional<QCursor> m_handCursor;
    QString m_appTitle;
    int m_mousePointer = DefaultPointer;
    bool m_renaming = false;
    bool m_closeRequested = false;
};

} // namespace tarvos
