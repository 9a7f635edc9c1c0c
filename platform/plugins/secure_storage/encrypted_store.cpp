/*
 * Keeps string pairs in memory and writes them as one sealed JSON document. load() unseals the
 * whole file and fills the map; reads are then answered from memory. A change edits the map first,
 * has save() seal and rewrite the whole document, and undoes the edit when that fails. The key
 * comes from the caller, and loadOrCreateKey() can supply one from a file. With a key that is not
 * 32 bytes long nothing seals or unseals, so any change that reaches save() fails.
 */
#include "encrypted_store.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

#include <sys/stat.h>

namespace plugins {

Q_LOGGING_CATEGORY(lcSecureStorage, "zivra.plugins.secure_storage")

namespace {

// Leads the sealed file and is also fed to the cipher as associated data, so the tag covers it;
// seal() and unseal() must use the same bytes.
const QByteArray kMagic = "ZSS1";
constexpr int kIvSize = 12;
constexpr int kTagSize = 16;

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // An empty result stands for failure, so callers must test for it; the buffer would otherwise
    // hold uninitialised bytes.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), size) != 1)
        return {};
    return bytes;
}

} // namespace

// The result is 4 bytes of magic, 12 of IV, the cipher text and 16 of tag. GCM adds no padding, so
// 10 bytes of plain text give 42. Empty means failure, since even empty input yields 32 bytes.
QByteArray seal(const QByteArray &key, const QByteArray &plain)
{
    // A fresh IV for each call: GCM loses both secrecy and authentication when a key meets the
    // same IV twice.
    const QByteArray iv = randomBytes(kIvSize);
    if (key.size() != 32 || iv.isEmpty())
        return {};
    QByteArray cipher(plain.size(), Qt::Uninitialized);
    QByteArray tag(kTagSize, Qt::Uninitialized);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    int final = 0;
    // The order matters: cipher, then IV length, then key and IV. The update with a null output
    // takes the magic as associated data and must precede the plain text; the tag exists only
    // after the final step.
    const bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) == 1
        && EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData())) == 1
        && EVP_EncryptUpdate(ctx, nullptr, &length, reinterpret_cast<const unsigned char *>(kMagic.constData()), int(kMagic.size())) == 1
        && EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(cipher.data()), &length,
                             reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) == 1
        && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(cipher.data()) + length, &final) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return {};
    return kMagic + iv + cipher + tag;
}

std::optional<QByteArray> unseal(const QByteArray &key, const QByteArray &sealed)
{
    // At least 32 bytes must be there, or the slices below would overlap; exactly 32 leaves an
    // empty cipher text.
    if (key.size() != 32 || sealed.size() < kMagic.size() + kIvSize + kTagSize || !sealed.startsWith(kMagic))
        return std::nullopt;
    const QByteArray iv = sealed.mid(kMagic.size(), kIvSize);
    const QByteArray cipher = sealed.mid(kMagic.size() + kIvSize, sealed.size() - kMagic.size() - kIvSize - kTagSize);
    QByteArray tag = sealed.right(kTagSize);
    QByteArray plain(cipher.size(), Qt::Uninitialized);
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    int final = 0;
    // Decrypted bytes land in plain before they are authenticated. Only the final call checks the
    // tag, so plain may be handed out only when the whole chain succeeded.
    const bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kIvSize, nullptr) == 1
        && EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData())) == 1
        && EVP_DecryptUpdate(ctx, nullptr, &length, reinterpret_cast<const unsigned char *>(kMagic.constData()), int(kMagic.size())) == 1
        && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(plain.data()), &length,
                             reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size())) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(plain.data()) + length, &final) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return plain;
}

// Returns the file's 32 bytes, or writes and returns new ones when the file is absent or has
// another length. A file that exists but cannot be opened gives an empty key instead, so a key
// that may still be good is not replaced.
QByteArray loadOrCreateKey(const QString &keyFilePath)
{
    const QFileInfo info(keyFilePath);
    QDir().mkpath(info.absolutePath());
    ::chmod(QFile::encodeName(info.absolutePath()).constData(), 0700);
    QFile file(keyFilePath);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray key = file.readAll();
        if (key.size() == 32)
            return key;
        qCWarning(lcSecureStorage) << "the store's key file is damaged; starting a new store";
        file.close();
    }
    const QByteArray key = randomBytes(32);
    if (key.isEmpty())
        return {};
    // Created readable by the user only before any byte is written.
    const mode_t previous = ::umask(077);
    // QSaveFile fills a temporary file and renames it on commit(), so a failed write leaves no
    // half key at the path. The umask is process-wide, hence it is put back straight afterwards.
    QSaveFile out(keyFilePath);
    const bool ok = out.open(QIODevice::WriteOnly) && out.write(key) == key.size() && out.commit();
    ::umask(previous);
    if (!ok)
        return {};
    QFile::setPermissions(keyFilePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return key;
}

EncryptedStore::EncryptedStore(QString filePath, QByteArray key)
    : m_path(std::move(filePath))
    , m_key(std::move(key))
{
}

// Starts from an empty map each time, so a Rejected result leaves no values from an earlier load.
EncryptedStore::LoadState EncryptedStore::load()
{
    m_values.clear();
    QFile file(m_path);
    if (!file.exists())
        return m_state = LoadState::Empty;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSecureStorage) << "the secure store cannot be read; treating it as empty";
        return m_state = LoadState::Rejected;
    }
    const auto plain = unseal(m_key, file.readAll());
    // The JSON parser sees only text that passed authentication.
    const QJsonDocument document = plain ? QJsonDocument::fromJson(*plain) : QJsonDocument();
    if (!plain || !document.isObject()) {
        qCWarning(lcSecureStorage) << "the secure store failed its integrity check; treating it as empty";
        return m_state = LoadState::Rejected;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            m_values.insert(it.key(), it.value().toString());
    }
    return m_state = LoadState::Loaded;
}

std::optional<QString> EncryptedStore::value(const QString &key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

// The new value goes in before save(), which writes m_values as it stands. On failure, previous
// tells an overwritten key, which gets its old value back, from a new one, which is taken out
// again.
bool EncryptedStore::set(const QString &key, const QString &value)
{
    const auto previous = this->value(key);
    m_values.insert(key, value);
    if (save())
        return true;
    if (previous)
        m_values.insert(key, *previous);
    else
        m_values.remove(key);
    return false;
}

// Removing an absent key succeeds without touching the file.
bool EncryptedStore::remove(const QString &key)
{
    const auto previous = value(key);
    if (!previous)
        return true;
    m_values.remove(key);
    if (save())
        return true;
    m_values.insert(key, *previous);
    return false;
}

// The file is not deleted: an empty object is sealed in its place, so the next load() reports
// Loaded, not Empty.
bool EncryptedStore::clear()
{
    const auto previous = m_values;
    m_values.clear();
    if (save())
        return true;
    m_values = previous;
    return false;
}

// Fails before touching the disk when seal() returns nothing. A successful write sets the state to
// Loaded, even after an earlier Rejected, because the file now matches the map.
bool EncryptedStore::save()
{
    QJsonObject object;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        object.insert(it.key(), it.value());
    const QByteArray sealed = seal(m_key, QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (sealed.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const mode_t previous = ::umask(077);
    // A crash mid-write leaves the old file in place.
    QSaveFile file(m_path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(sealed) == sealed.size() && file.commit();
    ::umask(previous);
    if (!ok)
        qCWarning(lcSecureStorage) << "the secure store could not be written";
    else
        m_state = LoadState::Loaded;
    return ok;
}

} // namespace plugins
