#include "sub_home_controller.h"

#include "home_logging.h"
#include "home_reply_cache.h"

#include "account_filters.h"
#include "state/route.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zivra {

using namespace home;

SubHomeController::SubHomeController(Kind kind, state::RouteRecord *route, SubHomeServices services, QObject *parent)
    : BaseController(parent)
    , m_kind(kind)
    , m_services(services)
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
    HomeLocale *locale = &m_services.locale;
    m_title = locale->languageCode() == QLatin1String("ar") ? m_titleAr : m_titleEn;
    m_views.setText([locale](const QString &key) { return locale->translate(key); },
                    [locale] { return locale->languageCode(); });
    m_sectionsModel = std::make_unique<HomeSectionsModel>(m_views);
}

QVariantList SubHomeController::sections() const
{
    QVariantList list;
    for (int row = 0; row < m_sectionsModel->count(); ++row)
        list.append(m_sectionsModel->section(row));
    return list;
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
    m_sectionsModel->setSections(m_sections, true);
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
    const QString path = QStringLiteral("switch/subHome/") + QString::fromLatin1(QUrl::toPercentEncoding(m_id));
    // The page's last reply shows at once while the request runs.
    HomeReplyCache &cache = m_services.cache;
    const QString key = HomeReplyCache::pageKey(path);
    if (const std::optional<QJsonObject> kept = cache.find(key)) {
        if (!m_body && m_services.session.isOnline())
            show(*kept);
    }
    const http::Response response = co_await m_services.api.request(path, options);
    const QJsonObject body = replyBody(response);
    const int code = response.statusCode.value_or(0);
    if (code == 200 || code == 201 || code == 202)
        cache.keep(key, body);
    if (!self)
        co_return std::nullopt;
    co_return body;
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
    const std::optional<QList<Account>> accounts = co_await m_services.api.fetchAccounts();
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
    const std::optional<QList<Account>> accounts = co_await m_services.api.fetchAccounts();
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
        } else {
            m_services.overlays.showAlert(
                QStringLiteral("Your all accounts in dormant status, please visit nearest branch to reactivate it!"), {}, {}, {});
        }
        co_return;
    }
    const ApiResponse reply = ApiResponse::fromJson(body);
    const bool online = m_services.session.isOnline();
    if (!reply.isSuccess() && online) {
        m_services.overlays.showAlert(apiErrorMessage(reply), QStringLiteral("Try again"), [self] {
            if (self)
                self->reloadPage(true, false);
        }, {});
    } else if (online) {
        setStatus(PageState::Empty);
    }
}

void SubHomeController::openItem(int handle, bool agentItem)
{
    const ServiceItem *item = m_views.itemOf(handle);
    if (!item)
        return;
    if (agentItem && m_kind == Agent) {
        qCDebug(lcHome).noquote() << "agent item" << QJsonDocument(item->toJson()).toJson(QJsonDocument::Compact);
        m_services.launcher.openAgentItem(*item, accountsLoaded(), m_services.dashboard.launchState());
        return;
    }
    m_services.dashboard.openService(*item);
}

} // namespace zivra
