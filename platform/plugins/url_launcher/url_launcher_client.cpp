#include "url_launcher_client.h"

#include "url_launcher_channel.h"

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
        auto channel = std::make_shared<engine::MethodChannel>(messenger, kUrlLauncherChannel);
        auto out = reply;
        channel->invokeMethod(method, arguments, [out, handle, channel](const engine::MethodReply &answer) mutable {
            *out = answer;
            channel.reset();
            handle.resume();
        });
    }
    engine::MethodReply await_resume() const { return *reply; }
};

engine::Value urlArguments(const QString &url, const QString *mode = nullptr)
{
    engine::ValueMap map;
    map.emplace(engine::Value("url"), engine::Value(url.toStdString()));
    if (mode)
        map.emplace(engine::Value("mode"), engine::Value(mode->toStdString()));
    return engine::Value(std::move(map));
}

bool answeredTrue(const engine::MethodReply &reply)
{
    if (reply.kind != engine::MethodReply::Kind::Success)
        return false;
    const bool *yes = reply.result.get<bool>();
    return yes && *yes;
}

} // namespace

QCoro::Task<QString> UrlLauncherClient::openFile(QString path)
{
    engine::ValueMap map;
    map.emplace(engine::Value("path"), engine::Value(path.toStdString()));
    CallAwaiter call{m_messenger, "openFile", engine::Value(std::move(map))};
    const engine::MethodReply reply = co_await call;
    if (reply.kind != engine::MethodReply::Kind::Success)
        co_return QString();
    const std::string *outcome = reply.result.get<std::string>();
    co_return outcome ? QString::fromStdString(*outcome) : QString();
}

QCoro::Task<bool> UrlLauncherClient::canLaunch(QString url)
{
    CallAwaiter call{m_messenger, "canLaunch", urlArguments(url)};
    co_return answeredTrue(co_await call);
}

QCoro::Task<bool> UrlLauncherClient::launch(QString url, QString mode)
{
    CallAwaiter call{m_messenger, "launch", urlArguments(url, &mode)};
    co_return answeredTrue(co_await call);
}

} // namespace plugins
