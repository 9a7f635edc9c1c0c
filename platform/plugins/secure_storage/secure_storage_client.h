// The application's end of the secure-storage channel.
#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

namespace engine {
class BinaryMessenger;
}

namespace plugins {

class SecureStorageClient
{
public:
    explicit SecureStorageClient(engine::BinaryMessenger *messenger) : m_messenger(messenger) {}
    // None when the key is absent or the call failed.
    QCoro::Task<std::optional<QString>> read(QString key);
    QCoro::Task<bool> write(QString key, QString value);
    QCoro::Task<bool> remove(QString key);

private:
    engine::BinaryMessenger *m_messenger;
};

} // namespace plugins
