#pragma once

#include <QSettings>
#include <QString>

namespace tarvos {

// Keys of the per-user settings store; no other key is read or written.
namespace SettingsKey {
inline const QString Text1 = QStringLiteral("Text1");
inline const QString Text2 = QStringLiteral("Text2");
inline const QString Text3 = QStringLiteral("Text3");
inline const QString LastFolder = QStringLiteral("LastFolder");
inline const QString Extension = QStringLiteral("Extension");
inline const QString LastFolderDot = QStringLiteral("LastFolderDot");
inline const QString Snapshot = QStringLiteral("Snapshot");
}

// The per-user settings store: every value is text under application "Quenlar",
// section "Tarvos". Each write reaches the disk at once, so a crash keeps it.
class SettingsStore
{
public:
    SettingsStore();

    // fallback is returned only for a key that does not exist; an empty value stays empty.
    QString read(const QString& key, const QString& fallback = QString()) const;
    void write(const QString& key, const QString& value);

private:
    mutable QSettings m_settings;
};

} // namespace tarvos
