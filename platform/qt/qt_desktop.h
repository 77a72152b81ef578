/*
 * Declares QtDesktop, which answers Desktop with Qt dialogs, QDesktopServices, QStandardPaths and
 * a Mersenne Twister. Each dialog is parented to m_owner, which may be null and can be replaced
 * with setDialogOwner before the next dialog.
 */
#pragma once

#include "platform/qt/desktop.h"

#include <random>

namespace tarvos {

// The real desktop on Qt.
class QtDesktop : public Desktop
{
public:
    explicit QtDesktop(QWidget* dialogOwner = nullptr);

    void setDialogOwner(QWidget* owner) { m_owner = owner; }

    int messageBox(const QString& text, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFileDialog(const QString& title, const QString& filter) override;
    void seedRandom(unsigned seed) override;
    double randomNumber() override;
    void openUrl(const QUrl& url) override;
    QPoint cursorPos() override;
    QString desktopFolder() override;
    void endProgram() override;
    QString browseForFolder(const QString& title, const QString& startFolder) override;

private:
    QWidget* m_owner;
    // Built with mt19937's default seed, so the same sequence comes out on every run until
    // seedRandom is called.
    std::mt19937 m_random;
};

} // namespace tarvos
