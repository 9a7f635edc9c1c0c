// The home request: "switch/home" with the stored signature, the stored
// default account and the version-note marks; the sections completed from
// the home cache when the server leaves them out because the signature is
// current, and one retry without the signature when a fresh reply has none.
#pragma once

#include "home_sections.h"

#include "account.h"
#include "api_response.h"
#include "cache_stage.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

#include <functional>
#include <memory>

namespace zivra::home {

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
    // Orders and keeps the reply's accounts (the accounts cache).
    std::function<QList<Account>(const QList<Account> &)> sortAndCacheAccounts;
    // A reply made from the cached sections while the request still runs.
    std::function<void(const HomeReply &)> onCached;
};

// The process-wide store of the home and sub-home replies: memory only,
// since the replies hold balances; logout empties it.
std::shared_ptr<MemoryCacheStore> homeCacheStore();
void clearHomeCache();

// The entry of a home request is found by its signature: the stored entry
// is re-keyed to the signature of its reply, which the next request sends.
QString homeCacheKey(const http::RequestOptions &request);

// Sixteen seconds, as every home and sub-home request.
inline constexpr int kHomeTimeoutMs = 16000;

QCoro::Task<HomeReply> fetchHomeData(HomeFetchOptions options, int retry = 0);

// The reply body as an object ({} when it is not one).
QJsonObject replyBody(const http::Response &response);
HomeReply readHomeReply(const QJsonObject &body, bool quickAccessAllowed, const QStringList &quickAccessTags);

} // namespace zivra::home
