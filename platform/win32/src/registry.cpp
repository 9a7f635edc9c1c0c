// HKEY_CURRENT_USER kept as one JSON file in the user's configuration folder.
// Every change rewrites the file through QSaveFile, so a crash leaves either
// the old or the new registry, never half of one. Key and value names compare
// without regard to case, as on Windows. A key marked "readOnly" in the file
// stands for a key whose access rights deny writing.
#include "registry_store.h"
#include "scheme_handler.h"
#include "win32_logging.h"
#include "win32/qt_bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstring>
#include <set>

// Serves the registry calls from a JSON file. Creating, opening, setting and querying first turn a
// handle and an optional subkey into a path, then load a fresh RegistryStore, so they see what was
// last saved. Calls that change something save the store before they report success. Open handles
// live in one shared set: a handle enters it on create or open, is looked up there before it is
// dereferenced, and leaves it in RegCloseKey.
struct HKEY__
{
    QString path; // below HKEY_CURRENT_USER, components joined with '\'
    // Rights asked for at open time. RegSetValueExW and RegQueryValueExW test them on later calls.
    REGSAM access = 0;
};

namespace {

std::set<HKEY__ *> &openKeys()
{
    static std::set<HKEY__ *> keys;
    return keys;
}

QString fromWide(LPCWSTR text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

// Dropping empty parts gives each key one spelling: "\Software\\Classes\" becomes
// "Software\Classes".
QString normalisedPath(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

// Resolves a handle plus subkey to a path below HKEY_CURRENT_USER. An empty result is legitimate,
// as it names the root itself, so failure is reported through valid instead.
QString joined(HKEY base, LPCWSTR subKey, bool *valid)
{
    *valid = true;
    QString root;
    if (base != HKEY_CURRENT_USER) {
        // Membership is tested by pointer value alone, so a closed or made-up handle is refused
        // without being read.
        if (!openKeys().count(base)) {
            *valid = false;
            return {};
        }
        root = base->path;
    }
    const QString sub = normalisedPath(fromWide(subKey));
    if (root.isEmpty())
        return sub;
    return sub.isEmpty() ? root : root + QLatin1Char('\\') + sub;
}

bool wantsWrite(REGSAM access)
{
    return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0;
}

// Makes a new handle on every call, even for a path that is already open, so each one needs its
// own RegCloseKey.
HKEY handOut(const QString &path, REGSAM access)
{
    auto *key = new HKEY__{path, access};
    openKeys().insert(key);
    return key;
}

} // namespace

namespace win32 {

std::string registryFilePath()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(config).filePath(QStringLiteral("zivralite/registry.json")).toStdString();
}

RegistryStore::RegistryStore()
{
    QFile file(QString::fromStdString(registryFilePath()));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        qCWarning(lcWin32) << "registry file is not readable, starting empty";
        return;
    }
    m_keys = document.object().value(QStringLiteral("keys")).toObject();
}

bool RegistryStore::save() const
{
    const QString path = QString::fromStdString(registryFilePath());
    // QSaveFile does not create missing folders, so the folder has to exist first.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QJsonObject root;
    root.insert(QStringLiteral("keys"), m_keys);
    file.write(QJsonDocument(root).toJson());
    // A failed write also surfaces here: commit then returns false and the previous file stays in
    // place.
    if (!file.commit())
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// The empty path is the root, which exists even when the file holds no keys.
bool RegistryStore::exists(const QString &path) const
{
    return path.isEmpty() || m_keys.contains(path.toLower());
}

bool RegistryStore::denied(const QString &path) const
{
    // A key that denies writing also denies it below itself.
    QString current = path;
    // Walks from the key up to its topmost ancestor: for "A\B\C" it looks up "a\b\c", "a\b" and
    // "a". Levels not in the store count as not marked.
    while (!current.isEmpty()) {
        if (m_keys.value(current.toLower()).toObject().value(QStringLiteral("readOnly")).toBool())
            return true;
        const int cut = current.lastIndexOf(QLatin1Char('\\'));
        current = cut < 0 ? QString() : current.left(cut);
    }
    return false;
}

// Adds the key and any missing ancestors. "Software\Classes" yields entries "software" and
// "software\classes", each keeping the caller's spelling under "name". Existing entries are left
// alone, and an empty path adds nothing.
void RegistryStore::create(const QString &path)
{
    QString current;
    for (const QString &part : path.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        current = current.isEmpty() ? part : current + QLatin1Char('\\') + part;
        if (!m_keys.contains(current.toLower())) {
            QJsonObject key;
            key.insert(QStringLiteral("name"), current);
            key.insert(QStringLiteral("values"), QJsonObject());
            m_keys.insert(current.toLower(), key);
        }
    }
}

// A missing key, missing value list or missing name each reads as an empty or undefined JSON
// value, so all of them end at the one isObject test.
std::optional<RegistryStore::Entry> RegistryStore::value(const QString &path, const QString &name) const
{
    const QJsonObject values = m_keys.value(path.toLower()).toObject().value(QStringLiteral("values")).toObject();
    const QJsonValue found = values.value(name.toLower());
    if (!found.isObject())
        return std::nullopt;
    const QJsonObject object = found.toObject();
    Entry entry;
    entry.type = static_cast<DWORD>(object.value(QStringLiteral("type")).toInteger());
    entry.data = QByteArray::fromBase64(object.value(QStringLiteral("data")).toString().toLatin1());
    return entry;
}

void RegistryStore::setValue(const QString &path, const QString &name, const Entry &entry)
{
    create(path);
    QJsonObject key = m_keys.value(path.toLower()).toObject();
    QJsonObject values = key.value(QStringLiteral("values")).toObject();
    QJsonObject object;
    object.insert(QStringLiteral("name"), name);
    object.insert(QStringLiteral("type"), static_cast<qint64>(entry.type));
    // Base64 lets arbitrary bytes, NULs included, survive in JSON text.
    object.insert(QStringLiteral("data"), QString::fromLatin1(entry.data.toBase64()));
    values.insert(name.toLower(), object);
    // The nested objects are copies, so they are put back from the inside out; without both
    // inserts the change would be lost. Other fields of the key, such as "readOnly", are carried
    // along.
    key.insert(QStringLiteral("values"), values);
    m_keys.insert(path.toLower(), key);
}

} // namespace win32

using win32::RegistryStore;

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, const void *,
                        PHKEY result, LPDWORD disposition)
{
    bool valid = false;
    const QString path = joined(key, subKey, &valid);
    if (!valid)
        return ERROR_INVALID_HANDLE;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    RegistryStore store;
    if (store.denied(path))
        return ERROR_ACCESS_DENIED;
    const bool existed = store.exists(path);
    // An existing key is opened without rewriting the file. If saving a new one fails, no handle
    // is given out.
    if (!existed) {
        store.create(path);
        if (!store.save())
            return ERROR_ACCESS_DENIED;
    }
    if (disposition)
        *disposition = existed ? 2 : 1; // REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY
    *result = handOut(path, access);
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    bool valid = false;
    const QString path = joined(key, subKey, &valid);
    if (!valid)
        return ERROR_INVALID_HANDLE;
    if (!result)
        return ERROR_INVALID_PARAMETER;
    RegistryStore store;
    if (!store.exists(path))
        return ERROR_FILE_NOT_FOUND;
    // Only a request to set values or create subkeys is refused here; a read-only key can still be
    // opened for reading.
    if (wantsWrite(access) && store.denied(path))
        return ERROR_ACCESS_DENIED;
    *result = handOut(path, access);
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE *data, DWORD size)
{
    // The predefined root is turned away before key is dereferenced, since it never came from
    // handOut.
    if (key == HKEY_CURRENT_USER || !openKeys().count(key))
        return ERROR_INVALID_HANDLE;
    if (!(key->access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (!data && size != 0)
        return ERROR_INVALID_PARAMETER;
    RegistryStore store;
    // Checked again because the file may have changed since the handle was opened.
    if (store.denied(key->path))
        return ERROR_ACCESS_DENIED;
    RegistryStore::Entry entry;
    entry.type = type;
    entry.data = QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString name = fromWide(valueName);
    store.setValue(key->path, name, entry);
    if (!store.save())
        return ERROR_ACCESS_DENIED;
    // Runs after the save, with the store that already holds the new value. Its outcome does not
    // affect the result returned.
    win32::onRegistryValueSet(store, key->path, name);
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size)
{
    bool valid = false;
    // With no subkey this gives the handle's own path.
    const QString path = joined(key, nullptr, &valid);
    if (!valid)
        return ERROR_INVALID_HANDLE;
    if (key != HKEY_CURRENT_USER && !(key->access & KEY_QUERY_VALUE))
        return ERROR_ACCESS_DENIED;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    const auto entry = RegistryStore().value(path, fromWide(valueName));
    if (!entry)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = entry->type;
    const auto needed = static_cast<DWORD>(entry->data.size());
    if (!data) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    // Sizes are in bytes. "abc" with its NUL takes 16 bytes with four-byte wchar_t; a buffer of 8
    // gets nothing copied, size set to 16 and ERROR_MORE_DATA.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, entry->data.constData(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegGetValueW(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD flags, LPDWORD type, PVOID data,
                     LPDWORD size)
{
    bool valid = false;
    const QString path = joined(key, subKey, &valid);
    if (!valid)
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    RegistryStore store;
    if (!store.exists(path))
        return ERROR_FILE_NOT_FOUND;
    const auto entry = store.value(path, fromWide(valueName));
    if (!entry)
        return ERROR_FILE_NOT_FOUND;
    // Strings and DWORDs pass on their own flag; other types need every bit of RRF_RT_ANY.
    const bool typeAllowed = (entry->type == REG_SZ && (flags & RRF_RT_REG_SZ))
        || (entry->type == REG_DWORD && (flags & RRF_RT_REG_DWORD)) || (flags & RRF_RT_ANY) == RRF_RT_ANY;
    if (!typeAllowed)
        return ERROR_UNSUPPORTED_TYPE;
    // Rejected before type, data or size is written, so a caller's four-byte variable is never
    // partly filled.
    if (entry->type == REG_DWORD && entry->data.size() != 4)
        return ERROR_INVALID_PARAMETER;
    if (type)
        *type = entry->type;
    const auto needed = static_cast<DWORD>(entry->data.size());
    if (!data) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, entry->data.constData(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key)
{
    if (key == HKEY_CURRENT_USER)
        return ERROR_SUCCESS;
    // Erasing first means delete runs only for a handle that was still registered.
    if (!openKeys().erase(key))
        return ERROR_INVALID_HANDLE;
    delete key;
    return ERROR_SUCCESS;
}
