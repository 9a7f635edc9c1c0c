/*
 * Sends the requests about the signed-in user and holds one profile for the whole process. Only
 * the profile getter fills that cache from the server; the setter and the forget function change
 * it directly. The party id and the two role questions read the cache and never send a request, so
 * their answers depend on a profile having been loaded before.
 */
#include "current_user.h"

#include "request_operations.h"

#include <QJsonDocument>
#include <QUrl>

namespace zivra {

namespace {

std::optional<UserProfile> &profileCache()
{
    static std::optional<UserProfile> cache;
    return cache;
}

// Text that is not a JSON object, such as an array or a broken body, becomes an empty object, so a
// lookup in it finds nothing instead of failing.
QJsonObject bodyOf(const http::Response &reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.dataText().toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

bool hasCustomerRole(const std::optional<QStringList> &roles)
{
    return roles && roles->contains(QStringLiteral("Customer"));
}

} // namespace

QCoro::Task<http::Response> requestCurrentUser(http::Headers headers)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.headers = std::move(headers);
    co_return co_await apiRequest(QStringLiteral("switch/me"), std::move(options));
}

QCoro::Task<ApiResponse> fetchCurrentUser(http::Headers headers)
{
    const http::Response reply = co_await requestCurrentUser(std::move(headers));
    co_return ApiResponse::parse(reply.dataText());
}

QCoro::Task<std::optional<UserProfile>> currentUserProfile(bool refresh)
{
    // A copy: returning the cache itself from a coroutine would move it out.
    if (!refresh && profileCache())
        co_return std::optional<UserProfile>(profileCache());
    const ApiResponse reply = co_await fetchCurrentUser();
    // The cache is replaced only once the reply is parsed; until then other readers still see the
    // old profile.
    profileCache() = reply.userProfile;
    co_return std::optional<UserProfile>(profileCache());
}

// The reference is to the cache itself, so a later set or forget shows through it. Copy the value
// to keep it across an await.
const std::optional<UserProfile> &cachedUserProfile()
{
    return profileCache();
}

void setCachedUserProfile(std::optional<UserProfile> profile)
{
    profileCache() = std::move(profile);
}

void forgetCachedUserProfile()
{
    profileCache().reset();
}

std::optional<QString> cachedPartyId()
{
    const auto &profile = profileCache();
    if (!profile || !profile->partyId || !profile->partyId->value)
        return std::nullopt;
    return profile->partyId->value;
}

bool isCustomerUser()
{
    const auto &profile = profileCache();
    return profile && hasCustomerRole(profile->roles);
}

// Not simply the opposite of the function above: with no profile or no roles list both are false.
// A list that is present but empty, or holds only other roles, gives true here.
bool isNonCustomerUser()
{
    const auto &profile = profileCache();
    if (!profile || !profile->roles)
        return false;
    return !hasCustomerRole(profile->roles);
}

QCoro::Task<std::optional<QList<RegisteredDevice>>> fetchDevices()
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    const QJsonObject body = bodyOf(co_await apiRequest(QStringLiteral("switch/device"), std::move(options)));
    const QJsonValue devices = body.value(QLatin1String("devices"));
    // None means the reply had no device array; an empty array still goes on to the list reader,
    // so the two cases stay apart.
    if (!devices.isArray())
        co_return std::nullopt;
    co_return RegisteredDevice::listFromJson(devices.toArray());
}

QCoro::Task<ApiResponse> deleteRegisteredDevice(QString deviceKey)
{
    ApiRequestOptions options;
    options.method = QStringLiteral("DELETE");
    // The key is the server's text: it must stay one path segment.
    const QString path = QStringLiteral("switch/device/") + QString::fromLatin1(QUrl::toPercentEncoding(deviceKey));
    // For a key of a/b the path is switch/device/a%2Fb; unescaped, the slash would add a segment
    // and address something else.
    const http::Response reply = co_await apiRequest(path, std::move(options));
    co_return ApiResponse::parse(reply.dataText());
}

QCoro::Task<std::optional<Party>> fetchMyParty()
{
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    const http::Response reply = co_await apiRequest(QStringLiteral("me/party"), std::move(options));
    co_return ApiResponse::parse(reply.dataText()).party;
}

} // namespace zivra
