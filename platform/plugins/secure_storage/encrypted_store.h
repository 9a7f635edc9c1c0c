// The secure store's file: all pairs as one AES-256-GCM sealed document,
// written atomically. A file that fails authentication is reported and
// treated as empty; it is never half-read.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace plugins {

class EncryptedStore
{
public:
    enum class LoadState { Empty, Loaded, Rejected };

    // key: 32 bytes.
    EncryptedStore(QString filePath, QByteArray key);

    LoadState load();
    LoadState loadState() const { return m_state; }
    bool contains(const QString &key) const { return m_values.contains(key); }
    std::optional<QString> value(const QString &key) const;
    const QMap<QString, QString> &values() const { return m_values; }
    bool set(const QString &key, const QString &value);
    bool remove(const QString &key);
    bool clear();

private:
    bool save();
    QString m_path;
    QByteArray m_key;
    QMap<QString, QString> m_values;
    LoadState m_state = LoadState::Empty;
};

// The store's key: in a file readable only by the user (created with 0600
// inside a 0700 folder). Empty when it cannot be read or made.
QByteArray loadOrCreateKey(const QString &keyFilePath);

QByteArray seal(const QByteArray &key, const QByteArray &plain);
// Empty optional when the data is truncated, tampered with or sealed with another key.
std::optional<QByteArray> unseal(const QByteArray &key, const QByteArray &sealed);

} // namespace plugins
