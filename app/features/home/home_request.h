// The home request: "switch/home" with the stored signature, the stored
// default account and the version-note marks; the sections completed from
// the home cache when the server leaves them out because the signature is
// current, and one retry without the signature when a fresh reply has none.
#pragma once

#include "home_sections.h"

#include "account.h"
#include "api_response.h"
#include "http/stage.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace zivra {
class SecureSettings;
}

namespace zivra::home {

class HomeApi;
class HomeReplyCache;
class HomeSession;

// One home reply as the home uses it: the envelope, its body and the
// prepared sections.
struct HomeReply
{
    ApiResponse response;
    QJsonObject body;
    QList<HomeSection> sections;
    // The account whose latest transactions ("items") the request asked for.
    std::optional<QString> itemsAccount;

    bool isSuccess() const { return response.isSuccess(); }
    QList<Account> accounts() const { return response.accounts.value_or(QList<Account>()); }
};

struct HomeFetchOptions
{
    int buildNumber = 1;
    bool quickAccessAllowed = true;
    // Orders and keeps the reply's accounts (the accounts cache); a
    // visitor's empty list must not stand for the customer's.
    bool keepAccounts = true;
    // A reply made from the cached sections while the request still runs.
    std::function<void(const HomeReply &)> onCached;
};

// What a home request reaches; compose owns them, they outlive the request.
struct HomeFetchPorts
{
    HomeApi &api;
    SecureSettings &secure;
    HomeSession &session;
    HomeReplyCache &cache;
};

// Sixteen seconds, as every home and sub-home request.
inline constexpr int kHomeTimeoutMs = 16000;

QCoro::Task<HomeReply> fetchHomeData(HomeFetchPorts ports, HomeFetchOptions options, int retry = 0);

// The reply body as an object ({} when it is not one).
QJsonObject replyBody(const http::Response &response);
HomeReply readHomeReply(const QJsonObject &body, bool quickAccessAllowed, const QStringList &quickAccessTags);

} // namespace zivra::home
