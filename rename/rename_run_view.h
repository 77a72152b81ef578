#pragma once

#include <string>

namespace tarvos {

// What the rename run reads from the main window and shows on it.
class RenameRunView
{
public:
    virtual ~RenameRunView() = default;

    virtual int itemCount() const = 0;
    // The text of the list item at position, counted from 1.
    virtual std::string itemText(int position) const = 0;
    virtual std::string prefix() const = 0;
    virtual std::string countFormat() const = 0;
    virtual std::string destination() const = 0;
    // The user closed the window: the run ends after the file in progress.
    virtual bool stopRequested() const = 0;

    virtual void setBarText(const std::string& text) = 0;
    virtual void setBarPosition(double percent) = 0;
    // The window shows the hourglass, its busy mark, while busy.
    virtual void setBusy(bool busy) = 0;
    // A message box with an OK button only and no icon, under the application's title.
    virtual void showMessage(const std::string& text) = 0;
};

} // namespace tarvos
