#include "sub_home_controller.h"

#include "home_controller.h"
#include "home_logging.h"

#include "account_filters.h"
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
        const QVariantMap query = route->query();
        // The transfer page carries the id as a path or a query parameter.
        m_id = route->param(QStringLiteral("id"));
        if (m_id.isEmpty())
            m_id = query.value(QStringLiteral("id")).toString();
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
    const QList<ServiceItem> services = ServiceItem::listFromJson(body.value(QLatin1String("services"))).value_or(QList<ServiceItem>());
    // Only the transfer page's sections are prepared as the home's (their
    // trending item taken out); the others are drawn as they come.
    if (m_kind == SectionPage) {
        m_sections = processHomeSections(services);
    } else {
        m_sections.clear();
        for (const ServiceItem &service : services)
            m_sections.append(HomeSection{service, std::nullopt});
    }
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
    switch (m_kind) {
    case SubHome:
        return loadSubHome(force, showLoading);
    case SectionPage:
        return loadSectionPage(force, showLoading);
    case Agent:
        return loadAgentHome(force, showLoading);
    case Pnpl:
        return loadPnplHome(force, showLoading);
    }
    return loadSubHome(force, showLoading);
}

QCoro::Task<std::optional<QJsonObject>> SubHomeController::fetchPage(bool force, bool showLoading, bool sendMore, bool timeout)
{
    QPointer<SubHomeController> self(this);
    if (!force && m_body && !m_body->value(QLatin1String("accounts")).toArray().isEmpty())
        co_return std::nullopt;
    if (showLoading)
        setStatus(PageState::Loading);
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    if (timeout)
        options.timeout = kHomeTimeoutMs;
    if (sendMore)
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
        co_return std::nullopt;
    co_return replyBody(response);
}

QCoro::Task<> SubHomeController::loadSubHome(bool force, bool showLoading)
{
    QPointer<SubHomeController> self(this);
    const std::optional<QJsonObject> body = co_await fetchPage(force, showLoading, true, true);
    if (self && body)
        show(*body);
}

QCoro::Task<> SubHomeController::loadSectionPage(bool force, bool showLoading)
{
    // The sections go through the home's preparation in show().
    return loadSubHome(force, showLoading);
}

QCoro::Task<> SubHomeController::loadPnplHome(bool force, bool showLoading)
{
    QPointer<SubHomeController> self(this);
    std::optional<QList<Account>> accounts;
    if (m_fetchAccounts)
        accounts = co_await m_fetchAccounts();
    if (!self)
        co_return;
    if (accounts)
        takePnplAccounts(*accounts);
    const std::optional<QJsonObject> body = co_await fetchPage(force, showLoading, false, false);
    if (self && body)
        show(*body);
}

void SubHomeController::takePnplAccounts(const QList<Account> &accounts)
{
    m_accounts = accounts;
    Q_EMIT pnplAccountsChanged();
    QList<Account> eligible;
    for (const Account &a : accounts) {
        if (isPnplAccount(a))
            eligible.append(a);
    }
    if (eligible.isEmpty())
        return;
    auto active = std::find_if(eligible.cbegin(), eligible.cend(),
                               [](const Account &a) { return a.status == QStringLiteral("ACTIVE"); });
    m_selected = active != eligible.cend() ? *active : eligible.first();
    Q_EMIT selectedAccountChanged();
}

QVariantList SubHomeController::pnplAccounts() const
{
    QVariantList list;
    for (const Account &a : m_accounts) {
        if (!isPnplAccount(a))
            continue;
        const AccountId id = a.id.value_or(AccountId());
        list.append(QVariantMap{{"number", id.value.value_or(QString())},
                                {"label", id.label.value_or(id.displayValue.value_or(QString()))},
                                {"status", a.status.value_or(QString())}});
    }
    return list;
}

void SubHomeController::selectAccount(const QString &number)
{
    for (const Account &a : std::as_const(m_accounts)) {
        if (isPnplAccount(a) && a.id && a.id->value == number) {
            m_selected = a;
            Q_EMIT selectedAccountChanged();
            return;
        }
    }
}

QCoro::Task<> SubHomeController::loadAgentHome(bool force, bool showLoading)
{
    QPointer<SubHomeController> self(this);
    const std::optional<QJsonObject> fetched = co_await fetchPage(force, showLoading, false, true);
    if (!self || !fetched)
        co_return;
    const QJsonObject body = *fetched;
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
