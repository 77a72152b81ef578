#pragma once

#include <QString>

namespace tarvos {

// The optional skin: a Qt style sheet read from a file, then set on the whole program,
// so that its message boxes wear it too.
class SkinFramework
{
public:
    // Throws PlatformError when the file cannot be read.
    void LoadSkin(const QString& path);
    void Apply() const;

private:
    QString m_styleSheet;
};

} // namespace tarvos
