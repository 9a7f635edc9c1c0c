#include "app_gold_services.h"

#include "accounts_cache.h"
#include "api_service.h"
#include "app_context.h"
#include "app_controller.h"
#include "request_operations.h"

namespace zivra::gold {

bool AppGoldServer::isOnline() const
{
    AppContext *app = AppContext::instance();
    return !app || !app->controller() || app->controller()->networkStatus();
}

QCoro::Task<QList<Account>> AppGoldServer::fetchAccounts()
{
    const AccountsResult result = co_await zivra::fetchAccounts();
    co_return result.accounts;
}

QCoro::Task<QJsonObject> AppGoldServer::send(QString method, QString path, std::optional<QJsonObject> data)
{
    const bool once = method == QLatin1String("POST") && path == QLatin1String("switch/gold");
    const JsonReply reply = co_await sendJson(apiService(), std::move(method), std::move(path), std::move(data), once);
    co_return reply.body;
}

} // namespace zivra::gold
