/*
 * Thin adapters that carry the shared ports to the application's own services: the secure store,
 * the popup functions, the window's router and the event bus. Navigation comes in two kinds:
 * AppNavigator holds one router through a QPointer, while LateNavigator builds such a navigator on
 * the spot for a call, from whatever currentRouter() finds then. The popup, storage and event
 * adapters hold no state and forward their arguments. AppPorts::instance() hands out the shared
 * set.
 */
#include "app_ports.h"
#include "app_context.h"

#include "session_store.h"
#include "state/router.h"

#include <QUrlQuery>

namespace zivra {

state::Router *currentRouter()
{
    AppContext *app = AppContext::instance();
    return app ? app->router() : nullptr;
}

QVariantMap currentRouteParameters()
{
    QVariantMap parameters;
    state::Router *router = currentRouter();
    if (state::RouteRecord *record = router ? router->current() : nullptr) {
        // Path parameters go in first and query values after them, so for a name found in both the
        // query wins. Without a router or a current route the map stays empty.
        parameters = record->params();
        for (auto it = record->query().cbegin(); it != record->query().cend(); ++it)
            parameters.insert(it.key(), it.value());
    }
    return parameters;
}

QCoro::Task<std::optional<QString>> AppSecureSettings::read(QString key)
{
    co_return co_await secureRead(std::move(key));
}

QCoro::Task<> AppSecureSettings::write(QString key, std::optional<QString> value)
{
    co_await secureWrite(std::move(key), std::move(value));
}

QCoro::Task<> AppSecureSettings::remove(QString key)
{
    co_await secureDelete(std::move(key));
}

void AppPopups::showPleaseWait()
{
    // The zivra:: prefix is needed: the bare name would find this method and call itself without
    // end.
    zivra::showPleaseWait();
}

void AppPopups::closePopups(const QVariant &result)
{
    zivra::closePopups(result);
}

bool AppPopups::isPopupOpen() const
{
    return zivra::isPopupOpen();
}

QCoro::Task<QVariant> AppPopups::showErrorAlert(QString message, AlertOptions options)
{
    return zivra::showErrorAlert(message, std::move(options));
}

QCoro::Task<QVariant> AppPopups::showCustomAlert(AlertOptions options, QUrl header)
{
    return zivra::showCustomAlert(std::move(options), std::move(header));
}

QCoro::Task<QVariant> AppPopups::showSuccessDialog(SuccessDialogOptions options)
{
    return zivra::showSuccessDialog(std::move(options));
}

QCoro::Task<QVariant> AppPopups::showInfoDialog(QString message, InfoDialogOptions options)
{
    return zivra::showInfoDialog(message, std::move(options));
}

QCoro::Task<QVariant> AppPopups::showBottomSheet(QUrl content, BottomSheetOptions options)
{
    return zivra::showBottomSheetDialog(content, std::move(options));
}

void AppNavigator::open(const QString &path, const QVariantMap &parameters)
{
    if (!m_router)
        return;
    QUrl location(path);
    QUrlQuery query;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        query.addQueryItem(it.key(), it.value().toString());
    // With {from: home}, the path /app/qr becomes /app/qr?from=home. Setting a query replaces one
    // already in the path, so a path written with its own query keeps it when no parameters are
    // given.
    if (!query.isEmpty())
        location.setQuery(query);
    m_router->push(location.toString());
}

bool AppNavigator::back(const QVariant &result)
{
    return m_router && m_router->back(result);
}

QCoro::Task<QVariant> AppNavigator::pushForResult(QString location)
{
    QPointer<state::Router> router = m_router;
    if (!router)
        co_return QVariant();
    co_return co_await router->pushForResult(std::move(location));
}

void AppNavigator::replaceAll(const QString &path)
{
    if (m_router)
        m_router->replaceAll(path);
}

void LateNavigator::open(const QString &path, const QVariantMap &parameters)
{
    AppNavigator(currentRouter()).open(path, parameters);
}

bool LateNavigator::back(const QVariant &result)
{
    return AppNavigator(currentRouter()).back(result);
}

QCoro::Task<QVariant> LateNavigator::pushForResult(QString location)
{
    // Kept in this coroutine's frame and awaited here, so the navigator lives until the result
    // arrives. The router is looked up once, at the call.
    AppNavigator navigator(currentRouter());
    co_return co_await navigator.pushForResult(std::move(location));
}

void LateNavigator::replaceAll(const QString &path)
{
    AppNavigator(currentRouter()).replaceAll(path);
}

void AppRefreshEvents::broadcast(const RefreshEvent &event)
{
    EventBus::instance().broadcast(event);
}

void AppRefreshEvents::subscribe(RefreshSubscriber *subscriber)
{
    EventBus::instance().subscribe(subscriber);
}

void AppRefreshEvents::unsubscribe(RefreshSubscriber *subscriber)
{
    EventBus::instance().unsubscribe(subscriber);
}

AppPorts &AppPorts::instance()
{
    static AppPorts ports;
    return ports;
}

} // namespace zivra
