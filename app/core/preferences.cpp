/*
 * Reads and writes typed settings through one owned QSettings, giving an empty optional for a key
 * that is absent. Numbers and flags are parsed from their text, because an INI file hands plain
 * values back as strings; a value therefore reads the same before and after a restart. A single
 * process-wide pointer, held without ownership, lets other code reach the store.
 */
#include "preferences.h"

namespace zivra {

static Preferences *&sharedSlot()
{
    static Preferences *slot = nullptr;
    return slot;
}

std::unique_ptr<Preferences> Preferences::openUserStore()
{
    return std::make_unique<Preferences>(std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zivralite"), QStringLiteral("preferences")));
}

Preferences::Preferences(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{
}

std::optional<QString> Preferences::string(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

std::optional<int> Preferences::integer(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<bool> Preferences::boolean(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return std::nullopt;
    // Case and outer spaces do not count: " TRUE " and "1" both give true. Other text, such as
    // "yes", reads as absent, so a caller's value_or default applies.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

void Preferences::setString(const QString &key, const QString &value)
{
    m_settings->setValue(key, value);
}

void Preferences::setInteger(const QString &key, int value)
{
    m_settings->setValue(key, value);
}

void Preferences::setBoolean(const QString &key, bool value)
{
    m_settings->setValue(key, value);
}

void Preferences::remove(const QString &key)
{
    m_settings->remove(key);
}

void Preferences::sync()
{
    m_settings->sync();
}

Preferences *Preferences::shared()
{
    return sharedSlot();
}

void Preferences::setShared(Preferences *preferences)
{
    // Ownership stays with the caller, who must set null here before destroying the store, or
    // shared() returns a dangling pointer.
    sharedSlot() = preferences;
}

} // namespace zivra
