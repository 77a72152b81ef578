/*
 * Reads and writes string settings in the per-user native store, with every key prefixed by the
 * "Tarvos/" section; each write is synced at once, and a key never written reads as the fallback.
 */
#include "shell/settings_store.h"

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

void SettingsStore::write(const QString& key, const QString& value)
{
    m_settings.setValue(Section + key, value);
    m_settings.sync();
}
