/*
 * Turns the application's reads, writes and removals into awaited calls on the secure-storage
 * channel. Each coroutine suspends until the reply arrives and reduces it to an optional or a
 * bool, so the reason for an error does not reach the caller.
 */
#include "secure_storage_client.h"

#include "secure_storage_channel.h"

#include "engine/method_call.h"

namespace plugins {

namespace {

// A pointer for value lets an empty text still be sent, while null leaves the entry out.
engine::Value keyArguments(const QString &key, const QString *value = nullptr)
{
    engine::ValueMap map;
    map.emplace(engine::Value("key"), engine::Value(key.toStdString()));
    if (value)
        map.emplace(engine::Value("value"), engine::Value(value->toStdString()));
    return engine::Value(std::move(map));
}

} // namespace

QCoro::Task<std::optional<QString>> SecureStorageClient::read(QString key)
{
    engine::AwaitedCall call{m_messenger, kSecureStorageChannel, "read", keyArguments(key)};
    const engine::MethodReply reply = co_await call;
    if (reply.kind != engine::MethodReply::Kind::Success)
        co_return std::nullopt;
    // An absent key arrives as a success without a string and ends as nullopt, like a failure.
    if (const auto *text = reply.result.get<std::string>())
        co_return QString::fromStdString(*text);
    co_return std::nullopt;
}

QCoro::Task<bool> SecureStorageClient::write(QString key, QString value)
{
    engine::AwaitedCall call{m_messenger, kSecureStorageChannel, "write", keyArguments(key, &value)};
    const engine::MethodReply reply = co_await call;
    co_return reply.kind == engine::MethodReply::Kind::Success;
}

// Also true for an absent key, which the store counts as removed.
QCoro::Task<bool> SecureStorageClient::remove(QString key)
{
    engine::AwaitedCall call{m_messenger, kSecureStorageChannel, "delete", keyArguments(key)};
    const engine::MethodReply reply = co_await call;
    co_return reply.kind == engine::MethodReply::Kind::Success;
}

} // namespace plugins
