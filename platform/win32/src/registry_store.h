// The registry file as a set of keys with typed values.
#pragma once

#include <windows.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace win32 {

class RegistryStore
{
public:
    struct Entry
    {
        DWORD type = REG_NONE;
        QByteArray data;
    };

    RegistryStore(); // reads the file; a missing or unreadable file is an empty registry
    bool save() const;

    bool exists(const QString &path) const;
    bool denied(const QString &path) const;
    void create(const QString &path);
    std::optional<Entry> value(const QString &path, const QString &name) const;
    void setValue(const QString &path, const QString &name, const Entry &entry);

private:
    QJsonObject m_keys;
};

} // namespace win32
