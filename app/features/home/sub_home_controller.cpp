#include "sub_home_controller.h"

#include "home_controller.h"
#include "home_logging.h"

#include "popup_service.h"
#include "request_operations.h"
#include "state/route.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zivra {

using namespace home;

SubHomeController::SubHomeController(Kind kind, state::RouteRecord *route, QObject *parent)
    : BaseController(parent)
    , m_kind(kind)
{
    if (route) {
        m_id = route->param(QStringLiteral("id"));
        const QVariantMap query = route->query();
        m_from = query.value(QStringLiteral("from")).toString();
        m_titleAr = query.value(QStringLiteral("title_ar")).toString();
        m_titleEn = query.value(QStringLiteral("title_en")).toString();
    }
    m_title = m_titleEn;
}

void SubHomeController::setText(SectionViews::Translate translate, std::function<QString()> languageCode)
{
    if (languageCode)
        m_title = languageCode() == QLatin1String("ar") ? m_titleAr : m_titleEn;
    m_views.setText(std::move(translate), std::move(languageCode));
}

void SubHomeController::onStart()
{
    BaseController::onStart();
    reloadPage(false, true);
}

void SubHomeController::reload() { reloadPage(false, true); }

void SubHomeController::reloadPage(bool force, bool showLoading)
{
    QCoro::connect(load(force, showLoading), this, [] {});
}

void SubHomeController::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void SubHomeController::show(const QJsonObject &body)
{
    m_body = body;
    m_sections = processHomeSections(ServiceItem::listFromJson(body.value(QLatin1String("services"))).value_or(QList<ServiceItem>()));
    m_sectionViews = m_views.build(m_sections);
    m_offers.clear();
    for (const QJsonValue &offer : body.value(QLatin1String("offers")).toArray()) {
        const QJsonObject o = offer.toObject();
        const QJsonValue name = o.value(QLatin1String("name"));
        const QString language = m_views.lang();
        m_offers.append(QVariantMap{{"title", name.isObject() ? name.toObject().value(language).toString() : name.toString()},
                                    {"icon", o.value(QLatin1String("icon")).toString()}});
    }
    setStatus(PageState::Success);
    Q_EMIT sectionsChanged();
}

QCoro::Task<> SubHomeController::load(bool force, bool showLoading)
{
    QPointer<SubHomeController> self(this);
    if (!force && m_body && !m_body->value(QLatin1String("accounts")).toArray().isEmpty())
        co_return;
    if (showLoading)
        setStatus(PageState::Loading);
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    options.timeout = kHomeTimeoutMs;
    if (m_kind == SubHome)
        options.data = QJsonObject{{QStringLiteral("more"), fromMore() ? QStringLiteral("true") : QStringLiteral("false")}};
    options.useCache = true;
    options.cacheStore = homeCacheStore();
    options.onCachedResponse = [self](http::Response cached, http::RequestOptions &) -> QCoro::Task<std::optional<bool>> {
        if (self && !self->m_body && (!self->m_online || self->m_online()))
            self->show(replyBody(cached));
        co_return true;
    };
    const QString path = QStringLiteral("switch/subHome/") + QString::fromLatin1(QUrl::toPercentEncoding(m_id));
    const http::Response response = co_await apiRequest(path, options);
    if (!self)
        co_return;
    const QJsonObject body = replyBody(response);
    if (m_kind == SubHome) {
        show(body);
        co_return;
    }
    // The agent page: its services open only with the customer's accounts.
    std::optional<QList<Account>> accounts;
    if (m_fetchAccounts)
        accounts = co_await m_fetchAccounts();
    if (!self)
        co_return;
    if (accounts && !accounts->isEmpty()) {
        const bool anyActive = std::any_of(accounts->cbegin(), accounts->cend(),
                                           [](const Account &a) { return a.status == QStringLiteral("ACTIVE"); });
        if (anyActive) {
            m_accountIds.clear();
            for (const Account &a : *accounts)
                m_accountIds.append(a.id.value_or(AccountId()));
            show(body);
        } else if (m_alert) {
            m_alert(QStringLiteral("Your all accounts in dormant status, please visit nearest branch to reactivate it!"), {}, {});
        }
        co_return;
    }
    const ApiResponse reply = ApiResponse::fromJson(body);
    const bool online = !m_online || m_online();
    if (!reply.isSuccess() && online) {
        if (m_alert)
            m_alert(apiErrorMessage(reply), QStringLiteral("Try again"), [self] {
                if (self)
                    self->reloadPage(true, false);
            });
    } else if (online) {
        setStatus(PageState::Empty);
    }
}

QVariantList SubHomeController::cardItems(int sectionIndex, int columns, bool allowMore)
{
    return m_views.cardItems(m_sections, sectionIndex, columns, allowMore);
}

void SubHomeController::openItem(int handle, bool agentItem)
{
    const ServiceItem *item = m_views.itemOf(handle);
    if (!item)
        return;
    if (agentItem && m_kind == Agent) {
        qCDebug(lcHome).noquote() << "agent item" << QJsonDocument(item->toJson()).toJson(QJsonDocument::Compact);
        if (m_agentOpener)
            m_agentOpener(*item, accountsLoaded());
        return;
    }
    if (HomeController *home = m_home ? m_home() : nullptr)
        home->openServiceItem(*item);
}

} // namespace zivra
