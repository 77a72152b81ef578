/*
 * Presents the main window to the rename run. Each read returns the list's items or a box's text,
 * converted from display text to a path string. Each write updates the bar or shows a message box
 * through Desktop. setBusy pairs the paint pacer with the window's busy display.
 */
#include "shell/qt/form1_run_view.h"

#include "filelist/qt/file_list.h"
#include "platform/qt/desktop.h"
#include "platform/qt/path_text.h"
#include "platform/platform_error.h"
#include "shell/qt/form1_controls.h"

#include <QLineEdit>
#include <QProgressBar>

#include <cmath>

namespace tarvos {

Form1RunView::Form1RunView(RunWindow window, const Form1Controls& controls, Desktop& desktop)
    : m_window(std::move(window))
    , m_controls(controls)
    , m_desktop(desktop)
    , m_pacer(m_window.window)
{
}

int Form1RunView::itemCount() const
{
    return m_controls.items->count();
}

// Items can vanish while the run handles events, once the busy mark is gone.
std::string Form1RunView::itemText(int position) const
{
    // Positions are 1-based. One outside 1 to count throws InvalidArgument instead of reading an
    // item that is gone.
    if (position < 1 || position > m_controls.items->count())
        throw PlatformError::withNumber(PlatformError::InvalidArgument);
    return TextToPath(m_controls.items->itemText(position));
}

std::string Form1RunView::prefix() const
{
    return TextToPath(m_controls.Text1->text());
}

std::string Form1RunView::countFormat() const
{
    return TextToPath(m_controls.Text2->text());
}

std::string Form1RunView::destination() const
{
    return TextToPath(m_controls.Text3->text());
}

bool Form1RunView::stopRequested() const
{
    // A stop is asked for only through the window's close request.
    return m_window.closeRequested();
}

void Form1RunView::setBarText(const std::string& text)
{
    m_controls.setBarText(PathToText(text));
}

void Form1RunView::setBarPosition(double percent)
{
    // The percentage is rounded, so 99.6 shows as 100.
    m_controls.ProgressBar1->setValue(static_cast<int>(std::lround(percent)));
}

// The window paints at its own pace while the run keeps it busy.
void Form1RunView::setBusy(bool busy)
{
    // Stopping the pacer paints any repaint still waiting before the busy display is cleared.
    if (busy)
        m_pacer.start();
    else
        m_pacer.stop();
    m_window.showBusy(busy);
}

void Form1RunView::showMessage(const std::string& text)
{
    m_desktop.messageBox(PathToText(text), Desktop::OkOnly, m_window.appTitle);
}

} // namespace tarvos
