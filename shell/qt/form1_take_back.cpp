// The window's side of "Take Back Last Run": asking first, and the hourglass meanwhile.
#include "shell/qt/form1.h"

#include "platform/qt/desktop.h"
#include "platform/qt/path_text.h"
#include "rename/qt/preview_window.h"
#include "rename/take_back.h"

namespace tarvos {

void Form1::ListView1_TakeBack()
{
    const auto action = m_oneAction.start();
    if (!action)
        return;
    TakeBack takeBack(m_services.fileSystem, TextToPath(m_services.dataFolder));
    if (!takeBack.refusal().empty()) {
        m_services.desktop.messageBox(PathToText(takeBack.refusal()), Desktop::OkOnly, m_appTitle);
        return;
    }
    if (m_services.desktop.messageBox(PathToText(takeBack.question()), Desktop::YesNo, m_appTitle) != Desktop::Yes)
        return;
    setMousePointer(Hourglass);
    const std::string message = takeBack.carryOut(*this);
    setMousePointer(DefaultPointer);
    m_services.desktop.messageBox(PathToText(message), Desktop::OkOnly, m_appTitle);
    if (m_preview)
        m_preview->requestChanged();
}

bool Form1::runToTakeBack() const
{
    return !m_services.dataFolder.isEmpty()
        && RunToTakeBack(m_services.fileSystem, TextToPath(m_services.dataFolder));
}

// A take back killed on its way is finished at the next start, and a message says so.
void Form1::finishStoppedTakeBack()
{
    if (m_services.dataFolder.isEmpty())
        return;
    const std::string text = FinishStoppedTakeBack(m_services.fileSystem, TextToPath(m_services.dataFolder));
    if (!text.empty())
        m_services.desktop.messageBox(PathToText(text), Desktop::OkOnly, m_appTitle);
}

} // namespace tarvos
