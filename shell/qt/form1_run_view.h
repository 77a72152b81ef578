#pragma once

#include "rename/rename_run_view.h"
#include "shell/qt/paint_pacer.h"

class Desktop;
class Form1;
struct Form1Controls;

// The main window as the rename run sees it: the list, the three boxes, the bar, the
// pointer and the message box.
class Form1RunView : public RenameRunView
{
public:
    Form1RunView(Form1& form, const Form1Controls& controls, Desktop& desktop);

    int itemCount() const override;
    std::string itemText(int position) const override;
    std::string prefix() const override;
    std::string countFormat() const override;
    std::string destination() const override;
    bool stopRequested() const override;

    void setBarText(const std::string& text) override;
    void setBarPosition(double percent) override;
    void setMousePointer(int pointer) override;
    void showMessage(const std::string& text) override;

private:
    Form1& m_form;
    const Form1Controls& m_controls;
    Desktop& m_desktop;
    PaintPacer m_pacer;
};
