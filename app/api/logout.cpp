/*
 * Signs the user out through a fixed sequence of server call, stored-state clean-up and shell
 * callbacks. The callbacks live in one process-wide set that setLogoutHooks replaces as a whole,
 * and a callback that is not set is skipped, so the sequence also runs without them. An expired
 * session takes the same path through sessionExpiredHandler.
 */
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
    // A missing hook counts as signed out, so without it no DELETE is sent and setAuthenticated is
    // not called.
    return hooks().isAuthenticated && hooks().isAuthenticated();
}

} // namespace

void setLogoutHooks(LogoutHooks h) { hooks() = std::move(h); }

QCoro::Task<> endServerSession()
{
    ApiRequestOptions options;
    options.method = QStringLiteral("DELETE");
    const QString path = QStringLiteral("session");
    co_await apiRequest(path, options);
}

QCoro::Task<> logout()
{
    call(hooks().showPleaseWait);
    if (authenticated())
        co_await endServerSession();
    // Each step stands alone: one failing never keeps the others from running.
    const std::optional<QString> none;
    co_await savePartyId(none);
    co_await clearSession();
    call(hooks().forgetCachedData);
    // The default account is the customer's: a visitor's home must not name it.
    for (const char *key : {"pin", "openId", "cache_signature", "userName", "default_account"}) {
        const QString name = QString::fromLatin1(key);
        co_await secureDelete(name);
    }
    call(hooks().resetUnitAndTheme);
    // Asked again instead of remembered from the start, because the state can change during the
    // awaits above.
    if (authenticated())
        call(hooks().setAuthenticated, false);
    call(hooks().closePopups);
    call(hooks().goToApp);
}

QCoro::Task<> sessionExpiredHandler()
{
    const bool loggedIn = co_await isLoggedIn();
    if (loggedIn && authenticated())
        co_await logout();
}

} // namespace zivra
