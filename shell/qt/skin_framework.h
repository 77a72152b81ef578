#pragma once

#include <QString>

class QWidget;

// The optional skin: a Qt style sheet read from a file. Calls follow the component's
// order: load, options, the two switches, apply to the main window.
class SkinFramework
{
public:
    enum Option { SkinDialogs = 1 };

    // Throws PlatformError when the file cannot be read.
    void LoadSkin(const QString& path, const QString& iniFileName);
    int options() const { return m_options; }
    void setOptions(int options) { m_options = options; }
    void setApplyColors(bool on) { m_applyColors = on; }
    void setApplyMetrics(bool on) { m_applyMetrics = on; }
    // With SkinDialogs set the sheet goes to the whole application, so that message
    // boxes wear it too; otherwise to the window alone.
    void ApplyWindow(QWidget* window) const;

private:
    QString m_styleSheet;
    int m_options = 0;
    bool m_applyColors = false;
    bool m_applyMetrics = false;
};
