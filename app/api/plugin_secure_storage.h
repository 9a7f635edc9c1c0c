// The application's secure storage: the secure-storage plug-in over its channel.
#pragma once

#include "secure_storage.h"
#include "secure_storage_client.h"

namespace zivra {

// Adapts the plug-in client to the SecureStorage interface. Each call moves its arguments into the
// client and returns the client's task unchanged, so results and failures reach the caller just as
// the client gives them.
class PluginSecureStorage : public SecureStorage
{
public:
    explicit PluginSecureStorage(engine::BinaryMessenger *messenger) : m_client(messenger) {}
    QCoro::Task<std::optional<QString>> read(QString key) override { return m_client.read(std::move(key)); }
    QCoro::Task<bool> write(QString key, QString value) override { return m_client.write(std::move(key), std::move(value)); }
    QCoro::Task<bool> remove(QString key) override { return m_client.remove(std::move(key)); }

private:
    plugins::SecureStorageClient m_client;
};

} // namespace zivra
