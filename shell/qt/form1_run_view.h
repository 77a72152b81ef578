#pragma once

#include "rename/rename_run_view.h"
#include "shell/qt/paint_pacer.h"

#include <QString>

#include <functional>

class QWidget;

namespace tarvos {

class Desktop;
struct Form1Controls;

// What of the main window beyond its controls the run reaches.
struct RunWindow
{
    QWidget& window;
    std::function<void(bool busy)> showBusy;
    std::function<bool()> closeRequested;
    QString appTitle;
};

// The main window as the rename run sees it: the list, the three boxes, the bar, the
// pointer and the message box.
class Form1RunView : public RenameRunView
{
public:
    Form1RunView(RunWindow window, const Form1Controls& controls, Desktop& desktop);

    int itemCount() const override;
    std::string itemText(int position) const override;
    std::string prefix() const override;
    std::string countFormat() const override;
    std::string destination() const override;
    bool stopRequested() const override;

    void setBarText(const std::string& text) override;
    void setBarPosition(double percent) override;
    void setBusy(bool busy) override;
    void showMessage(const std::string& text) override;

private:
    RunWindow m_window;
    const Form1Controls& m_controls;
    Desktop& m_desktop;
    PaintPacer m_pacer;
};

} // namespace tarvos
