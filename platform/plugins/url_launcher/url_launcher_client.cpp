/*
 * Turns each client method into one call on the URL-launcher channel and reduces the reply to a
 * plain value. Failures raise nothing: the bool methods give false and openFile gives an empty
 * string, so callers cannot tell a refusal from a failed call where the answer is a bool.
 */
#include "url_launcher_client.h"

#include "url_launcher_channel.h"

#include "engine/method_call.h"

namespace plugins {

namespace {

engine::Value urlArguments(const QString &url, const QString *mode = nullptr)
{
    engine::ValueMap map;
    map.emplace(engine::Value("url"), engine::Value(url.toStdString()));
    if (mode)
        map.emplace(engine::Value("mode"), engine::Value(mode->toStdString()));
    return engine::Value(std::move(map));
}

// True only for a successful reply that holds the bool true; an error, an unanswered call or a
// value of another type counts as false.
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
    engine::AwaitedCall call{m_messenger, kUrlLauncherChannel, "openFile", engine::Value(std::move(map))};
    const engine::MethodReply reply = co_await call;
    if (reply.kind != engine::MethodReply::Kind::Success)
        co_return QString();
    // "refused" and "noApplication" arrive here as successful replies; only a failed call or a
    // result that is no string gives the empty string.
    const std::string *outcome = reply.result.get<std::string>();
    co_return outcome ? QString::fromStdString(*outcome) : QString();
}

QCoro::Task<bool> UrlLauncherClient::showFolder(QString path)
{
    engine::ValueMap map;
    map.emplace(engine::Value("path"), engine::Value(path.toStdString()));
    engine::AwaitedCall call{m_messenger, kUrlLauncherChannel, "showFolder", engine::Value(std::move(map))};
    co_return answeredTrue(co_await call);
}

QCoro::Task<bool> UrlLauncherClient::canLaunch(QString url)
{
    engine::AwaitedCall call{m_messenger, kUrlLauncherChannel, "canLaunch", urlArguments(url)};
    co_return answeredTrue(co_await call);
}

QCoro::Task<bool> UrlLauncherClient::launch(QString url, QString mode)
{
    // The pointer to mode is used only while the map is built, before the coroutine suspends.
    engine::AwaitedCall call{m_messenger, kUrlLauncherChannel, "launch", urlArguments(url, &mode)};
    co_return answeredTrue(co_await call);
}

} // namespace plugins
