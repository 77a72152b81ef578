/*
 * Reads a style sheet file as UTF-8 text and later applies it to the whole application. A failed
 * open throws PermissionDenied if the file exists, and FileNotFound otherwise.
 */
#include "shell/qt/skin_framework.h"

#include "platform/platform_error.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

namespace tarvos {

void SkinFramework::LoadSkin(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw PlatformError::withNumber(file.exists() ? PlatformError::PermissionDenied : PlatformError::FileNotFound);
    m_styleSheet = QString::fromUtf8(file.readAll());
}

void SkinFramework::Apply() const
{
    qApp->setStyleSheet(m_styleSheet);
}

} // namespace tarvos
