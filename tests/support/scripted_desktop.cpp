/*
 * Answers a window's dialogs from queues a test fills in advance, first in, first out, and records
 * every dialog asked. A dialog asked with an empty queue, or an answer left unused at destruction,
 * is passed to the complaint callback. Random numbers come from their own queue with a fixed
 * default.
 */
#include "support/scripted_desktop.h"

#include "platform/platform_error.h"

namespace tarvos {

ScriptedDesktop::~ScriptedDesktop()
{
    // Each dialog kind is checked separately, so a test left with unused answers of two kinds gets
    // two complaints.
    if (!m_messageAnswers.empty())
        complain("a scripted message box answer was never asked for");
    if (!m_inputAnswers.empty())
        complain("a scripted input box answer was never asked for");
    if (!m_folderAnswers.empty())
        complain("a scripted folder dialog answer was never asked for");
    if (!m_fileDialogAnswers.empty())
        complain("a scripted file dialog answer was never asked for");
}

void ScriptedDesktop::complain(const std::string& what) const
{
    // With no complaint set, problems go unreported and dialogs just give their defaults.
    if (m_complaint)
        m_complaint(what);
}

void ScriptedDesktop::answerMessageBox(int answer, std::function<void()> whileShown)
{
    m_messageAnswers.push_back({answer, std::move(whileShown)});
}

QStringList ScriptedDesktop::messageTexts() const
{
    QStringList texts;
    for (const Shown& shown : m_messageBoxes)
        texts.append(shown.text);
    return texts;
}

int ScriptedDesktop::messageBox(const QString& text, int style, const QString& title)
{
    // The box is recorded before it is answered, so messageBoxes() also lists unscripted ones.
    m_messageBoxes.append({text, style, title});
    if (m_messageAnswers.empty()) {
        complain("unscripted message box: " + text.toStdString());
        // All YesNo bits must be set to get No; any other style, for example a plain OK box, gets
        // Ok.
        return (style & YesNo) == YesNo ? No : Ok;
    }
    MessageAnswer answer = std::move(m_messageAnswers.front());
    m_messageAnswers.pop_front();
    // whileShown runs inside this call, before the answer is returned, as though the box were
    // still open.
    if (answer.whileShown)
        answer.whileShown();
    return answer.answer;
}

QString ScriptedDesktop::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    m_inputBoxes.append({prompt, title, defaultText});
    if (m_inputAnswers.empty()) {
        complain("unscripted input box: " + prompt.toStdString());
        return {};
    }
    const QString answer = m_inputAnswers.front();
    m_inputAnswers.pop_front();
    return answer;
}

QString ScriptedDesktop::openFileDialog(const QString& title, const QString& filter)
{
    m_fileDialogs.append({title, filter});
    if (m_fileDialogAnswers.empty()) {
        complain("unscripted file dialog: " + title.toStdString());
        return {};
    }
    const std::optional<QString> answer = m_fileDialogAnswers.front();
    m_fileDialogAnswers.pop_front();
    // An empty entry, queued by overflowFileDialog, throws PlatformError with FileNamesTooLong
    // instead of returning a path.
    if (!answer)
        throw PlatformError(PlatformError::FileNamesTooLong, "Buffer too small");
    return *answer;
}

QString ScriptedDesktop::browseForFolder(const QString& title, const QString& startFolder)
{
    m_folderDialogs.append({title, startFolder});
    if (m_folderAnswers.empty()) {
        complain("unscripted folder dialog: " + title.toStdString());
        return {};
    }
    const QString answer = m_folderAnswers.front();
    m_folderAnswers.pop_front();
    return answer;
}

double ScriptedDesktop::randomNumber()
{
    // With no numbers queued, every call returns 0.5.
    if (m_randomNumbers.empty())
        return 0.5;
    const double number = m_randomNumbers.front();
    m_randomNumbers.pop_front();
    return number;
}

} // namespace tarvos
