// Where the secure store's key is kept: the desktop's secret service where
// one runs, else a file only the user can read.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace plugins {

class KeyVault
{
public:
    enum class Found { Key, None, Unavailable };
    virtual ~KeyVault() = default;
    // Each answers later, on the UI thread, without blocking it.
    virtual void lookup(std::function<void(Found, QByteArray)> done) = 0;
    virtual void store(QByteArray key, std::function<void(bool)> done) = 0;
};

// The desktop's secret service (libsecret), or none where this build or
// this session has none.
std::unique_ptr<KeyVault> secretServiceVault(const QString &storeFolder);

// The store's key: from the vault; a key still in the file moves into the
// vault (the file goes once the vault holds it); a new key goes to the
// vault, and to the file only where the vault cannot take it.
void obtainStoreKey(const QString &keyFilePath, std::shared_ptr<KeyVault> vault,
                    std::function<void(QByteArray)> done);

} // namespace plugins
