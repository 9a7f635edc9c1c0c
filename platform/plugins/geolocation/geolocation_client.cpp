/*
 * Asks for the location permission and the position over the geolocation channel, as coroutines.
 * An error reply, an unhandled call or a result of the wrong type all end in one plain answer:
 * "deniedForever" for a permission, none for a position.
 */
#include "geolocation_client.h"

#include "geolocation_channel.h"

#include "engine/method_call.h"

namespace plugins {

namespace {

// None when the key is missing or its value is not held as a double.
std::optional<double> number(const engine::ValueMap &map, const char *key)
{
    const auto it = map.find(engine::Value(std::string(key)));
    if (it == map.end())
        return std::nullopt;
    if (const double *d = it->second.get<double>())
        return *d;
    return std::nullopt;
}

} // namespace

// Both permission calls come through here and differ only in the method name sent.
QCoro::Task<QString> GeolocationClient::permission(std::string method)
{
    engine::AwaitedCall call{m_messenger, kGeolocationChannel, std::move(method), engine::Value()};
    const engine::MethodReply reply = co_await call;
    if (reply.kind != engine::MethodReply::Kind::Success)
        co_return QStringLiteral("deniedForever");
    const std::string *answer = reply.result.get<std::string>();
    co_return answer ? QString::fromStdString(*answer) : QStringLiteral("deniedForever");
}

QCoro::Task<QString> GeolocationClient::checkPermission()
{
    return permission("checkPermission");
}

QCoro::Task<QString> GeolocationClient::requestPermission()
{
    return permission("requestPermission");
}

QCoro::Task<std::optional<GeolocationClient::Point>> GeolocationClient::currentPosition()
{
    engine::AwaitedCall call{m_messenger, kGeolocationChannel, "getCurrentPosition", engine::Value()};
    const engine::MethodReply reply = co_await call;
    if (reply.kind != engine::MethodReply::Kind::Success)
        co_return std::nullopt;
    const auto *map = reply.result.get<engine::ValueMap>();
    if (!map)
        co_return std::nullopt;
    const std::optional<double> lat = number(*map, "latitude");
    const std::optional<double> lng = number(*map, "longitude");
    // The limits themselves are accepted: latitude 90 passes, while 90.5 gives none for the whole
    // point.
    if (!lat || !lng || *lat < -90 || *lat > 90 || *lng < -180 || *lng > 180)
        co_return std::nullopt;
    co_return Point{*lat, *lng};
}

} // namespace plugins
