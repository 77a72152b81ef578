#include "shell/qt/settings_store.h"

namespace tarvos {

namespace {
const QString Section = QStringLiteral("Tarvos/");
}

SettingsStore::SettingsStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenlar"), QStringLiteral("Quenlar"))
{
}

QString SettingsStore::read(const QString& key, const QString& fallback) const
{
    const QVariant value = m_settings.value(Section + key);
    return value.isValid() ? value.toString() : fallback;
}

// A value that is stored already needs no writing: every start sets the three boxes,
// and rewriting the file each time would cost the start two waits for the disk.
void SettingsStore::write(const QString& key, const QString& value)
{
    const QVariant stored = m_settings.value(Section + key);
    if (stored.isValid() && stored.toString() == value)
        return;
    m_settings.setValue(Section + key, value);
    m_settings.sync();
}

} // namespace tarvos
