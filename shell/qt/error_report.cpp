/*
 * Reports an error in a message box with an exclamation icon. The box holds the description, then
 * the location followed by the step number, then a request to email a screenshot to the address
 * given by TARVOS_SUPPORT_EMAIL.
 */
#include "shell/qt/error_report.h"

#include "platform/qt/desktop.h"

namespace tarvos {

ErrorReport::ErrorReport(Desktop& desktop)
    : m_desktop(desktop)
{
}

void ErrorReport::reportError(const std::string& description, const std::string& location, int step)
{
    const QString text = QString::fromStdString(description) + QStringLiteral("\r\n")
        + QString::fromStdString(location) + QStringLiteral("at line ") + QString::number(step)
        + QStringLiteral("\r\r") + QStringLiteral("Please email screenshot of this message to ")
        + QStringLiteral(TARVOS_SUPPORT_EMAIL);
    m_desktop.messageBox(text, Desktop::OkOnly | Desktop::Exclamation, QStringLiteral("Application Error"));
}

} // namespace tarvos
