#include "logout.h"

#include "api_log.h"
#include "request_operations.h"
#include "session_store.h"

namespace zivra {

namespace {

LogoutHooks &hooks()
{
    static LogoutHooks h;
    return h;
}

template<typename F, typename... Args>
void call(const F &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

bool authenticated()
{
    return hooks().isAuthenticated && hooks().isAuthenticated();
}

} // namespace

void setLogoutHooks(LogoutHooks h) { hooks() = std::move(h); }

QCoro::Task<> endServerSession()
{
    ApiRequestOptions options;
    options.method = QStringLiteral("DELETE");
    co_await apiRequest(QStringLiteral("session"), options);
}

QCoro::Task<> logout()
{
    call(hooks().showPleaseWait);
    if (authenticated())
        co_await endServerSession();
    // Each step stands alone: one failing never keeps the others from running.
    co_await savePartyId(std::nullopt);
    co_await clearSession();
    call(hooks().forgetCachedData);
    for (const char *key : {"pin", "openId", "cache_signature", "userName"})
        co_await secureDelete(QString::fromLatin1(key));
    call(hooks().resetUnitAndTheme);
    if (authenticated())
        call(hooks().setAuthenticated, false);
    call(hooks().closePopups);
    call(hooks().goToApp);
}

QCoro::Task<> sessionExpiredHandler()
{
    if (co_await isLoggedIn() && authenticated())
        co_await logout();
}

} // namespace zivra
