/*
 * Finds the store's 32-byte key and hands it to a callback. obtainStoreKey() asks the vault first,
 * moves a key found in the file into it, and falls back to the file when there is no vault, the
 * vault does not answer or it will not keep the key. The libsecret vault works asynchronously: a
 * request puts its callback on the heap, and the matching finish function takes it over and frees
 * it. An empty key given to the callback means that none could be read or made.
 */
#include "key_vault.h"

#include "encrypted_store.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QLoggingCategory>

#include <openssl/rand.h>

#ifdef ZIVRA_HAVE_LIBSECRET
// GLib's headers use "signals" as a name; Qt defines it as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")
#endif

namespace plugins {

Q_DECLARE_LOGGING_CATEGORY(lcSecureStorage)

namespace {

// Unlike loadOrCreateKey(), this never creates or replaces the file; a missing, unreadable or
// wrongly sized one gives an empty key.
QByteArray readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = file.readAll();
    return key.size() == 32 ? key : QByteArray();
}

QByteArray newKey()
{
    QByteArray key(32, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), int(key.size())) != 1)
        return {};
    return key;
}

#ifdef ZIVRA_HAVE_LIBSECRET

// The single attribute, "store", carries the folder, so stores in different folders have separate
// entries. The null pair ends the attribute list.
const SecretSchema *schema()
{
    static const SecretSchema s = {"com.qvz.zivralite.SecureStorage",
                                   SECRET_SCHEMA_NONE,
                                   {{"store", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

class SecretServiceVault : public KeyVault
{
public:
    explicit SecretServiceVault(QString folder) : m_folder(folder.toUtf8()) {}

    void lookup(std::function<void(Found, QByteArray)> done) override
    {
        // libsecret carries user data as a bare pointer, so the callback moves to the heap;
        // looked() owns it from there and frees it on each return path.
        auto *callback = new std::function<void(Found, QByteArray)>(std::move(done));
        secret_password_lookup(schema(), nullptr, &SecretServiceVault::looked, callback, "store", m_folder.constData(),
                               nullptr);
    }

    void store(QByteArray key, std::function<void(bool)> done) override
    {
        auto *callback = new std::function<void(bool)>(std::move(done));
        // The secret is text: the key travels hex-encoded.
        const QByteArray text = key.toHex();
        secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, "Zivra Deza secure storage", text.constData(),
                              nullptr, &SecretServiceVault::stored, callback, "store", m_folder.constData(), nullptr);
    }

private:
    static void looked(GObject *, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<std::function<void(Found, QByteArray)>> done(
            static_cast<std::function<void(Found, QByteArray)> *>(data));
        GError *error = nullptr;
        gchar *text = secret_password_lookup_finish(result, &error);
        if (error) {
            qCWarning(lcSecureStorage) << "the secret service did not answer:" << error->message;
            g_error_free(error);
            (*done)(Found::Unavailable, {});
            return;
        }
        // No error and no text means the service answered but has no entry. None lets the caller
        // store a key there, whereas Unavailable sends it to the file.
        if (!text) {
            (*done)(Found::None, {});
            return;
        }
        // 64 hex digits give 32 bytes. fromHex() skips invalid characters instead of failing, so
        // the length check afterwards is what turns a garbled entry into None.
        const QByteArray key = QByteArray::fromHex(QByteArray(text));
        secret_password_free(text);
        (*done)(key.size() == 32 ? Found::Key : Found::None, key.size() == 32 ? key : QByteArray());
    }

    static void stored(GObject *, GAsyncResult *result, gpointer data)
    {
        std::unique_ptr<std::function<void(bool)>> done(static_cast<std::function<void(bool)> *>(data));
        GError *error = nullptr;
        const bool ok = secret_password_store_finish(result, &error);
        if (error) {
            qCWarning(lcSecureStorage) << "the secret service did not keep the key:" << error->message;
            g_error_free(error);
        }
        (*done)(ok && !error);
    }

    // The folder as UTF-8, the attribute value that lookup() and store() must share to find the
    // same entry.
    QByteArray m_folder;
};

#endif

} // namespace

std::unique_ptr<KeyVault> secretServiceVault(const QString &storeFolder)
{
#ifdef ZIVRA_HAVE_LIBSECRET
    // The secret service is reached over the session bus; its answers come
    // through GLib's main loop, which only Qt's GLib dispatcher runs.
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // A null result sends obtainStoreKey() down its file path.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !dispatcher
        || !dispatcher->inherits("QEventDispatcherGlib"))
        return nullptr;
    return std::make_unique<SecretServiceVault>(storeFolder);
#else
    Q_UNUSED(storeFolder);
    return nullptr;
#endif
}

// Without a vault, done runs before this function returns; otherwise it runs when the vault
// answers. Callers must cope with both.
void obtainStoreKey(const QString &keyFilePath, std::shared_ptr<KeyVault> vault, std::function<void(QByteArray)> done)
{
    if (!vault) {
        done(loadOrCreateKey(keyFilePath));
        return;
    }
    // The lambda holds the vault too, which keeps it alive until store() has been called from
    // inside the answer.
    vault->lookup([keyFilePath, vault, done](KeyVault::Found found, QByteArray key) {
        if (found == KeyVault::Found::Key) {
            // A file a failed earlier move left behind holds the same secret.
            if (QFile::exists(keyFilePath) && readKeyFile(keyFilePath) == key)
                QFile::remove(keyFilePath);
            done(key);
            return;
        }
        if (found == KeyVault::Found::Unavailable) {
            done(loadOrCreateKey(keyFilePath));
            return;
        }
        // The file's key is preferred to a new one, because a store already sealed with it opens
        // with no other.
        const QByteArray fromFile = readKeyFile(keyFilePath);
        const QByteArray moving = fromFile.isEmpty() ? newKey() : fromFile;
        if (moving.isEmpty()) {
            done({});
            return;
        }
        // fromFile goes along to tell a moved key from a new one. If the vault refuses a new key,
        // it is dropped and loadOrCreateKey() supplies the key instead; nothing has been sealed
        // with the dropped one, as done has not run yet.
        vault->store(moving, [keyFilePath, moving, fromFile, done](bool kept) {
            if (!kept) {
                // The file keeps (or gets) the key.
                done(fromFile.isEmpty() ? loadOrCreateKey(keyFilePath) : fromFile);
                return;
            }
            // The file goes only after the vault has confirmed; until then it may be the only
            // copy.
            if (!fromFile.isEmpty())
                QFile::remove(keyFilePath);
            done(moving);
        });
    });
}

} // namespace plugins
