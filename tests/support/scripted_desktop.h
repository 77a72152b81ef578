#pragma once

#include "platform/qt/desktop.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace tarvos {

// A desktop whose dialogs answer from a script and record what they were asked. A
// dialog that no answer was scripted for, or an answer never asked for, is told to the
// complaint (a test's failure); without one the dialog gives its default answer.
class ScriptedDesktop : public Desktop
{
public:
    struct Shown
    {
        QString text;
        int style;
        QString title;
    };
    struct Asked
    {
        QString prompt;
        QString title;
        QString defaultText;
    };

    ~ScriptedDesktop() override;

    void setComplaint(std::function<void(const std::string& what)> complaint) { m_complaint = std::move(complaint); }

    void answerMessageBox(int answer) { answerMessageBox(answer, {}); }
    // Runs while the box is up, as a user acting during the box would.
    void answerMessageBox(int answer, std::function<void()> whileShown);
    void answerInputBox(const QString& answer) { m_inputAnswers.push_back(answer); }
    // answer in the dialog's own form: empty, one path, or folder NUL name NUL name ...
    void answerFileDialog(const QString& answer) { m_fileDialogAnswers.push_back(answer); }
    // The next file dialog raises its error 20476, as for names that do not fit.
    void overflowFileDialog() { m_fileDialogAnswers.push_back(std::nullopt); }
    // answer as the dialog gives it: a folder, or the empty text for Cancel.
    void answerFolderDialog(const QString& folder) { m_folderAnswers.push_back(folder); }
    void setRandomNumbers(std::deque<double> numbers) { m_randomNumbers = std::move(numbers); }
    void setDesktopFolder(const QString& folder) { m_desktopFolder = folder; }
    void setCursorPos(QPoint position) { m_cursorPos = position; }

    const QList<Shown>& messageBoxes() const { return m_messageBoxes; }
    QStringList messageTexts() const;
    const QList<Asked>& inputBoxes() const { return m_inputBoxes; }
    // Title and start folder of each folder dialog shown.
    const QList<QStringList>& folderDialogs() const { return m_folderDialogs; }
    // Title and filter of each file dialog shown.
    const QList<QStringList>& fileDialogs() const { return m_fileDialogs; }
    const QList<QUrl>& openedUrls() const { return m_openedUrls; }
    bool programEnded() const { return m_programEnded; }
    QList<unsigned> seeds() const { return m_seeds; }

    int messageBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFileDialog(const QString& title, const QString& filter) override;
    void seedRandom(unsigned seed) override { m_seeds.append(seed); }
    double randomNumber() override;
    void openUrl(const QUrl& url) override { m_openedUrls.append(url); }
    QPoint cursorPos() override { return m_cursorPos; }
    QString desktopFolder() override { return m_desktopFolder; }
    void endProgram() override { m_programEnded = true; }
    QString browseForFolder(const QString& title, const QString& startFolder) override;

private:
    void complain(const std::string& what) const;

    struct MessageAnswer
    {
        int answer;
        std::function<void()> whileShown;
    };

    std::deque<MessageAnswer> m_messageAnswers;
    std::deque<QString> m_inputAnswers;
    std::deque<QString> m_folderAnswers;
    QList<QStringList> m_folderDialogs;
    std::deque<std::optional<QString>> m_fileDialogAnswers;
    QList<QStringList> m_fileDialogs;
    std::deque<double> m_randomNumbers;
    QList<Shown> m_messageBoxes;
    QList<Asked> m_inputBoxes;
    QList<QUrl> m_openedUrls;
    QList<unsigned> m_seeds;
    QString m_desktopFolder = QStringLiteral("/home/user/Desktop");
    QPoint m_cursorPos;
    bool m_programEnded = false;
    std::function<void(const std::string&)> m_complaint;
};

} // namespace tarvos
