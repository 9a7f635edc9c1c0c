#include "secure_storage_client.h"

#include "secure_storage_channel.h"

#include "engine/channels.h"

#include <coroutine>
#include <memory>

namespace plugins {

namespace {

// Awaits one method call's reply on the channel.
struct CallAwaiter
{
    engine::BinaryMessenger *messenger;
    std::string method;
    engine::Value arguments;
    std::shared_ptr<engine::MethodReply> reply = std::make_shared<engine::MethodReply>();

    bool await_ready() const noexcept { return messenger == nullptr; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The channel lives until its reply has come.
        auto channel = std::make_shared<engine::MethodChannel>(messenger, kSecureStorageChannel);
        auto out = reply;
        channel->invokeMethod(method, arguments, [out, handle, channel](const engine::MethodReply &answer) mutable {
            *out = answer;
            channel.reset();
            handle.resume();
        });
    }
    engine::MethodReply await_resume() const { return *reply; }
};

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
    CallAwaiter call{m_messenger, "read", keyArguments(key)};
    const engine::MethodReply reply = co_await call;
    if (reply.kind != engine::MethodReply::Kind::Success)
        co_return std::nullopt;
    if (const auto *text = reply.result.get<std::string>())
        co_return QString::fromStdString(*text);
    co_return std::nullopt;
}

QCoro::Task<bool> SecureStorageClient::write(QString key, QString value)
{
    CallAwaiter call{m_messenger, "write", keyArguments(key, &value)};
    const engine::MethodReply reply = co_await call;
    co_return reply.kind == engine::MethodReply::Kind::Success;
}

QCoro::Task<bool> SecureStorageClient::remove(QString key)
{
    CallAwaiter call{m_messenger, "delete", keyArguments(key)};
    const engine::MethodReply reply = co_await call;
    co_return reply.kind == engine::MethodReply::Kind::Success;
}

} // namespace plugins
