/*
 * Loads the pages of sections kept under an id and opens the items tapped on them. A load goes
 * from reloadPage() through load() to the loader of the page's kind; fetchPage() gets the body,
 * and show() turns it into m_body, the section and offer models and the status. The agent page
 * fetches accounts after its reply, while the pay-later page fetches them first and holds taps
 * from openPnplService() until passGate() can judge them. The controller may be destroyed while a
 * coroutine waits, so members are used after an await only once a QPointer to it has been tested.
 */
#include "sub_home_controller.h"

#include "account_cards_model.h"
#include "home_logging.h"
#include "home_reply_cache.h"
#include "home_sections.h"

#include "account_filters.h"
#include "state/route.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zivra::home {


SubHomeController::SubHomeController(Kind kind, state::RouteRecord *route, SubHomeServices services, QObject *parent)
    : BaseController(services.events, parent)
    , m_kind(kind)
    , m_services(services)
{
    if (route) {
        const QVariantMap query = route->query();
        // The transfer page carries the id as a path or a query parameter.
        m_id = route->param(QStringLiteral("id"));
        // The path parameter wins; the query is read only when the path gave no id.
        if (m_id.isEmpty())
            m_id = query.value(QStringLiteral("id")).toString();
        m_from = query.value(QStringLiteral("from")).toString();
        m_titleAr = query.value(QStringLiteral("title_ar")).toString();
        m_titleEn = query.value(QStringLiteral("title_en")).toString();
    }
    HomeLocale *locale = &m_services.locale;
    // Any language other than "ar" is treated as "en", so the title comes from one of the two
    // query values.
    const QString language = locale->languageCode() == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
    m_title = language == QLatin1String("ar") ? m_titleAr : m_titleEn;
    // A story or tile that links the page without titles in its address
    // hands its own item over: its name titles the page.
    if (m_title.isEmpty() && route && route->argument().metaType() == QMetaType::fromType<ServiceItem>())
        m_title = localizedTitle(route->argument().value<ServiceItem>(), language);
    m_views.setText([locale](const QString &key) { return locale->translate(key); },
                    [locale] { return locale->languageCode(); });
    // The model is built on m_views and declared after it in the class, so it is destroyed first.
    // Keep that order.
    m_sectionsModel = std::make_unique<HomeSectionsModel>(m_views);
}

// Delegates to the general constructor and then fills m_pnpl, which is empty for a controller made
// the other way. Methods that need the pay-later services therefore test m_pnpl or m_autoHide
// first.
SubHomeController::SubHomeController(state::RouteRecord *route, SubHomeServices services, PnplServices pnpl,
                                     QObject *parent)
    : SubHomeController(Pnpl, route, services, parent)
{
    m_pnpl.emplace(pnpl);
    // The countdown's end hides the balance again.
    m_autoHide = std::make_unique<ProgressNotifier>(QStringLiteral("PNPLController"),
                                                    [this](bool running) { setBalanceHidden(!running); });
}

SubHomeController::~SubHomeController() = default;

void SubHomeController::onClose()
{
    if (m_autoHide)
        m_autoHide->stop();
    BaseController::onClose();
}

void SubHomeController::onRefreshEvent(const RefreshEvent &event)
{
    if (m_kind == Pnpl) {
        // Only a loaded home fetches the accounts again here; the base class still receives the
        // event, whatever its code.
        qCDebug(lcHome).noquote() << "onStateChanged:" << event.toVariant().toString();
        // The home reloaded: its accounts may have changed.
        if (event.is(RefreshCode::HomeLoaded))
            QCoro::connect(reloadPnplAccounts(), this, [] {});
    }
    BaseController::onRefreshEvent(event);
}

void SubHomeController::onStart()
{
    BaseController::onStart();
    reloadPage(false, true);
}

void SubHomeController::reload() { reloadPage(false, true); }

void SubHomeController::reloadPage(bool force, bool showLoading)
{
    // A QCoro task starts at once, so the load runs up to its first real wait before this returns.
    // Nobody awaits the result, and the empty callback only ties the task to this object.
    QCoro::connect(load(force, showLoading), this, [] {});
}

void SubHomeController::setStatus(int status)
{
    // An unchanged status emits nothing. loadPnplHome() has to allow for this when only the error
    // text changes.
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

// Makes a reply the page's content. The models are filled before the status turns to Success, so a
// view that reacts to statusChanged finds the new rows. A body without "services" gives an empty
// section list.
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
    m_offers.setRows(agentOffers(body.value(QLatin1String("offers")).toArray(), m_views.lang()));
    setStatus(PageState::Success);
    // accountsLoaded and home are announced through this signal too, so whatever they depend on
    // must be set before show() is called.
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
    // The switch has no default; this line covers a value outside the enum.
    return loadSubHome(force, showLoading);
}

// Requests the page and reports whether it failed, leaving it to the caller to show the body. An
// empty result means either that the page already holds its reply or that the controller is gone,
// and in both cases the caller stops.
QCoro::Task<std::optional<SubHomeController::PageReply>> SubHomeController::fetchPage(bool force, bool showLoading,
                                                                                      bool sendMore, bool timeout)
{
    QPointer<SubHomeController> self(this);
    // Only a body with a non-empty "accounts" array counts as already loaded. One with "accounts":
    // [] or no such key is requested again even without force.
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
    // Encoding keeps the id within one path segment: "a/b" becomes "switch/subHome/a%2Fb".
    const QString path = QStringLiteral("switch/subHome/") + QString::fromLatin1(QUrl::toPercentEncoding(m_id));
    // The page's last reply shows at once while the request runs.
    HomeReplyCache &cache = m_services.cache;
    const QString key = HomeReplyCache::pageKey(path);
    if (const std::optional<QJsonObject> kept = cache.find(key)) {
        // The kept reply only fills a page that has none yet, and only online. Showing it sets
        // m_body, so a later failure on the pay-later page finds content to keep.
        if (!m_body && m_services.session.isOnline())
            show(*kept);
    }
    const http::Response response = co_await m_services.api.request(path, options);
    const QJsonObject body = replyBody(response);
    const int code = response.statusCode.value_or(0);
    // A missing status code counts as 0. That, or any code outside these three such as 204 or 500,
    // leaves the cache untouched and marks the reply as failed.
    const bool received = code == 200 || code == 201 || code == 202;
    // Done before the controller is tested, so a page closed during the request still leaves its
    // reply for the next visit.
    if (received)
        cache.keep(key, body);
    if (!self)
        co_return std::nullopt;
    // A reply without a status is a page too; one with a failed status, or
    // no reply at all, is a failure.
    const bool failed = !received || (body.contains(QLatin1String("status")) && !ApiResponse::fromJson(body).isSuccess());
    co_return PageReply{body, failed};
}

QCoro::Task<> SubHomeController::loadSubHome(bool force, bool showLoading)
{
    QPointer<SubHomeController> self(this);
    const std::optional<PageReply> reply = co_await fetchPage(force, showLoading, true, true);
    if (self && reply)
        show(reply->body);
}

QCoro::Task<> SubHomeController::loadSectionPage(bool force, bool showLoading)
{
    // The sections go through the home's preparation in show().
    return loadSubHome(force, showLoading);
}

QCoro::Task<> SubHomeController::loadPnplHome(bool force, bool showLoading)
{
    QPointer<SubHomeController> self(this);
    // The same test as in fetchPage(), made earlier on purpose. Without it the page would switch
    // to Loading and fetch accounts, then get no reply from fetchPage() and stay in Loading.
    if (!force && m_body && !m_body->value(QLatin1String("accounts")).toArray().isEmpty())
        co_return;
    if (showLoading)
        setStatus(PageState::Loading);
    co_await fetchPnplAccounts();
    if (!self)
        co_return;
    const std::optional<PageReply> reply = co_await fetchPage(force, showLoading, false, false);
    if (!self || !reply)
        co_return;
    if (!reply->failed) {
        // errorText is announced by statusChanged, so it is cleared before show() changes the
        // status.
        m_errorText.clear();
        show(reply->body);
        co_return;
    }
    // A failure never replaces what is shown (a kept reply too).
    if (m_body) {
        // The fetch may have set Loading over content that is still there; this brings the content
        // back.
        setStatus(PageState::Success);
        co_return;
    }
    // Offline, the loading view says so and offers to try again.
    if (!m_services.session.isOnline()) {
        setStatus(PageState::Loading);
        co_return;
    }
    m_errorText = apiErrorMessage(ApiResponse::fromJson(reply->body));
    if (m_errorText.isEmpty())
        m_errorText = m_services.locale.translate(QStringLiteral("Unknown error"));
    // From Error to Error setStatus() stays silent, so the new text is announced here. From
    // another status setStatus() sends the signal itself, and either way it goes out once.
    if (m_status == PageState::Error)
        Q_EMIT statusChanged();
    setStatus(PageState::Error);
}

QCoro::Task<> SubHomeController::reloadPnplAccounts()
{
    QPointer<SubHomeController> self(this);
    setStatus(PageState::Loading);
    co_await fetchPnplAccounts();
    if (!self)
        co_return;
    // Restores the state that Loading covered: the content if there is a body, otherwise the last
    // error. With neither, no page load has ended in content or an error yet, and Loading stays.
    if (m_body)
        setStatus(PageState::Success);
    else if (!m_errorText.isEmpty())
        setStatus(PageState::Error);
}

// Fetches the accounts and then settles a waiting tap. Fetches can overlap, so m_accountFetches
// counts those under way and only the last to end handles the tap. With two running, the first end
// leaves 1 and the tap waits; the second leaves 0 and the tap goes on.
QCoro::Task<> SubHomeController::fetchPnplAccounts()
{
    QPointer<SubHomeController> self(this);
    ++m_accountFetches;
    const std::optional<QList<Account>> accounts = co_await m_services.api.fetchAccounts();
    if (!self)
        co_return;
    --m_accountFetches;
    // A failed fetch leaves the earlier accounts and the selection as they were.
    if (accounts)
        takePnplAccounts(*accounts);
    if (m_accountFetches > 0 || !m_waitingTap)
        co_return;
    // The tap is taken out before it is used, so it cannot pass the gate twice.
    const ServiceItem tapped = *std::exchange(m_waitingTap, std::nullopt);
    // Without accounts (the failure was shown) the tap is dropped.
    if (m_accountsFetched)
        passGate(tapped);
}

void SubHomeController::takePnplAccounts(const QList<Account> &accounts)
{
    m_accounts = accounts;
    // Set even when the list is empty or has no pay-later account: the gate can then give its
    // answer instead of holding taps.
    m_accountsFetched = true;
    const QList<Account> eligible = pnplAccounts();
    if (eligible.isEmpty())
        return;
    auto active = std::find_if(eligible.cbegin(), eligible.cend(),
                               [](const Account &a) { return a.status == QStringLiteral("ACTIVE"); });
    // The first active account wins, otherwise the first of the list: an inactive one followed by
    // an active one selects the second. The choice is made anew on each fetch and replaces one
    // made through selectAccount().
    m_selected = active != eligible.cend() ? *active : eligible.first();
    Q_EMIT selectedAccountChanged();
}

void SubHomeController::openPnplService(int handle)
{
    if (const ServiceItem *item = m_views.itemOf(handle))
        openPnplService(*item);
}

void SubHomeController::openPnplService(const ServiceItem &item)
{
    if (!m_pnpl)
        return;
    if (!m_accountsFetched) {
        // The tap waits for the accounts; a last one wins.
        m_waitingTap = item;
        // A fetch already under way will pick the tap up when it ends, so a second one is not
        // started.
        if (m_accountFetches == 0)
            QCoro::connect(fetchPnplAccounts(), this, [] {});
        return;
    }
    passGate(item);
}

// Decides what a tap leads to, trying the outcomes in order: open the service, offer to wake a
// dormant account, refuse, or ask to open a new account. It looks at all fetched accounts, not
// just the selected one.
void SubHomeController::passGate(const ServiceItem &item)
{
    const bool eligible = std::any_of(m_accounts.cbegin(), m_accounts.cend(), [](const Account &a) {
        return a.status == QStringLiteral("ACTIVE") && isPnplAccount(a);
    });
    if (eligible) {
        m_services.dashboard.openService(item);
        return;
    }
    // This is narrower than pnplAccounts(): the account must be a cash account as well. An
    // inactive pay-later account that is not one falls through to the cases below.
    auto dormant = std::find_if(m_accounts.cbegin(), m_accounts.cend(), [](const Account &a) {
        return a.status != QStringLiteral("ACTIVE") && isCashAccount(a) && isPnplAccount(a);
    });
    if (dormant != m_accounts.cend()) {
        showDormant(*dormant, item);
        return;
    }
    const HomeLocale &locale = m_services.locale;
    const QString required = locale.translate(QStringLiteral("You don't have the correct account type to complete this process!"))
        + QStringLiteral("\n ") + locale.translate(QStringLiteral("Required")) + QStringLiteral(" [")
        + locale.translate(QStringLiteral("Buy Now Pay Later Account")) + QStringLiteral("]");
    // A new account can be offered only to a holder of a YER cash account that lists YER among its
    // open currencies. A list with only USD, or no list at all, gives false.
    const bool canOpen = std::any_of(m_accounts.cbegin(), m_accounts.cend(), [](const Account &a) {
        if (!isCashAccount(a) || a.currencyCode != QStringLiteral("YER"))
            return false;
        const QList<CurrencyInfo> open = a.openCurrencies.value_or(QList<CurrencyInfo>());
        return std::any_of(open.cbegin(), open.cend(), [](const CurrencyInfo &c) { return c.code == QStringLiteral("YER"); });
    });
    Popups &popups = m_pnpl->popups;
    if (!canOpen) {
        const QString message = locale.translate(required);
        QCoro::connect(popups.showErrorAlert(message), this, [](QVariant) {});
        return;
    }
    QPointer<SubHomeController> self(this);
    InfoDialogOptions dialog;
    dialog.confirmText = QStringLiteral("Yes");
    // The item is captured by copy because the dialog outlives this call. The captures belong to
    // the lambda object, not to the coroutine's frame, so they are read before anything could
    // suspend.
    dialog.onConfirm = [self, item]() -> QCoro::Task<QVariant> {
        // The dialog closes first; the currency page opens after it.
        if (self)
            QCoro::connect(self->openPnplAccount(item), self.data(), [] {});
        co_return QVariant(true);
    };
    const QString question = required + QLatin1Char('\n') + locale.translate(QStringLiteral("Do you want to open now?"));
    QCoro::connect(popups.showInfoDialog(question, std::move(dialog)), this, [](QVariant) {});
}

// Tells the customer that the account is dormant. When the configuration names an activation
// channel, the alert also carries a panel whose callback continues in reactivateAndOpen().
void SubHomeController::showDormant(const Account &account, const ServiceItem &item)
{
    const HomeLocale &locale = m_services.locale;
    const QString number = account.id ? account.id->value.value_or(QString()) : QString();
    const QString message = locale.translate(QStringLiteral("Your account")) + QStringLiteral(" [") + number
        + QStringLiteral("] ") + locale.translate(QStringLiteral("in dormant status, please visit nearest branch to reactivate it!"));
    const CustomerConfig config = m_pnpl->home.customerConfig();
    AlertOptions alert;
    // Stays null when no activation is offered, and becomes null if the panel is deleted early;
    // the cleanup below relies on both.
    QPointer<QObject> panel;
    if (config.dormantActivateType != DormantActivateType::none) {
        QPointer<SubHomeController> self(this);
        panel = m_pnpl->home.createActivation(number, [self, item] {
            if (self)
                QCoro::connect(self->reactivateAndOpen(item), self.data(), [] {});
        }, this);
        alert.content = m_pnpl->home.activationPanelUrl();
        alert.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue(panel.data())},
                                   {QStringLiteral("accountNumber"), number},
                                   {QStringLiteral("channel"), dormantActivateTypeName(config.dormantActivateType)},
                                   {QStringLiteral("allowWeb"), config.allowTesaWeb.value_or(0) == 1}};
    }
    // The prompt's controller goes with its alert.
    QCoro::connect(m_pnpl->popups.showErrorAlert(message, alert), this, [panel](QVariant) {
        if (panel)
            panel->deleteLater();
    });
}

// The item is taken by value because it must live in the coroutine's frame while the currency page
// is open; a reference could dangle by then.
QCoro::Task<> SubHomeController::openPnplAccount(ServiceItem item)
{
    QPointer<SubHomeController> self(this);
    if (!m_pnpl)
        co_return;
    Navigator &navigator = m_pnpl->navigator;
    const QVariant result = co_await navigator.pushForResult(QStringLiteral("/app/currency/add/YER?product=PNPL"));
    if (!self)
        co_return;
    // The type is tested as well as the value, since toBool() is also true for most non-empty
    // strings. A page left without a result opens nothing.
    if (result.typeId() == QMetaType::Bool && result.toBool())
        m_services.dashboard.openService(item);
}

QCoro::Task<> SubHomeController::reactivateAndOpen(ServiceItem item)
{
    QPointer<SubHomeController> self(this);
    if (!m_pnpl)
        co_return;
    // These references are taken before the wait, so the code after it can reach the popups
    // without going through this object.
    Popups &popups = m_pnpl->popups;
    PnplHome &home = m_pnpl->home;
    HomeDashboard &dashboard = m_services.dashboard;
    popups.showPleaseWait();
    co_await home.loadHome();
    // Comes before the controller is tested: otherwise a page closed during the reload would leave
    // the wait popup on screen.
    popups.closePopups(QVariant());
    if (!self)
        co_return;
    // The service opens directly; passGate() is not asked again after the activation.
    dashboard.openService(item);
}

// Builds the card of the selected account, or an empty map when there is no account, id or number.
// The balance is in the map even while balanceHidden is true, so hiding it is left to whoever
// draws the card.
QVariantMap SubHomeController::selectedCard() const
{
    if (!m_selected || !m_selected->id || !m_selected->id->value)
        return {};
    HomeLocale *locale = &m_services.locale;
    // The home's card of the account, without its activation offer; the
    // type line names the account's type, not its nickname.
    AccountCard card = accountCards({*m_selected}, CustomerConfig(),
                                    [locale](const QString &key) { return locale->translate(key); })
                           .first();
    card.typeLabel = locale->translate(m_selected->id->typeCode());
    return QVariantMap{{"number", card.number},
                       {"label", card.label},
                       {"nickname", m_selected->accountNickname.value_or(QString())},
                       {"balance", card.balance},
                       {"currency", card.currency},
                       {"typeLabel", card.typeLabel},
                       {"branchCurrency", card.branchCurrency},
                       {"status", card.status},
                       {"active", card.active},
                       {"gold", card.gold}};
}

void SubHomeController::setBalanceHidden(bool hidden)
{
    if (m_balanceHidden == hidden)
        return;
    // The value changes before the countdown is started or stopped. The notifier's callback calls
    // this method again, and the comparison above then ends that call.
    m_balanceHidden = hidden;
    Q_EMIT balanceHiddenChanged();
    if (!m_autoHide)
        return;
    if (hidden)
        m_autoHide->stop();
    else
        m_autoHide->start();
}

bool SubHomeController::quickAccessAllowed() const
{
    // Pages without the pay-later services have no restriction here.
    return !m_pnpl || m_pnpl->home.quickAccessAllowed();
}

HomeController *SubHomeController::homeController() const { return m_pnpl ? m_pnpl->home.homeController() : nullptr; }

QList<Account> SubHomeController::pnplAccounts() const
{
    QList<Account> list;
    // Status plays no part, so dormant accounts are included.
    std::copy_if(m_accounts.cbegin(), m_accounts.cend(), std::back_inserter(list), isPnplAccount);
    return list;
}

void SubHomeController::selectAccount(const QString &number)
{
    for (const Account &a : std::as_const(m_accounts)) {
        // An account without a number never matches. If nothing matches, the selection stays and
        // no signal is sent.
        if (isPnplAccount(a) && a.id && a.id->value == number) {
            m_selected = a;
            Q_EMIT selectedAccountChanged();
            return;
        }
    }
}

// Fetches the reply and then the accounts, and shows the new reply only if at least one account is
// active. If all are inactive, an alert appears instead. With no accounts, the reply decides: a
// failed one offers a retry, a good one makes the page Empty, and offline nothing changes.
QCoro::Task<> SubHomeController::loadAgentHome(bool force, bool showLoading)
{
    QPointer<SubHomeController> self(this);
    const std::optional<PageReply> fetched = co_await fetchPage(force, showLoading, false, true);
    if (!self || !fetched)
        co_return;
    const QJsonObject body = fetched->body;
    // The agent page: its services open only with the customer's accounts.
    const std::optional<QList<Account>> accounts = co_await m_services.api.fetchAccounts();
    if (!self)
        co_return;
    if (accounts && !accounts->isEmpty()) {
        const bool anyActive = std::any_of(accounts->cbegin(), accounts->cend(),
                                           [](const Account &a) { return a.status == QStringLiteral("ACTIVE"); });
        if (anyActive) {
            // Filled before show(), whose sectionsChanged also announces accountsLoaded. An
            // account without an id adds a default one, so the list is never empty here.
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
            // The retry is forced and does not switch the page to Loading.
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
    // The flag counts only on the agent page; on the other kinds the item opens through the
    // dashboard even when it is set.
    if (agentItem && m_kind == Agent) {
        qCDebug(lcHome).noquote() << "agent item" << QJsonDocument(item->toJson()).toJson(QJsonDocument::Compact);
        m_services.launcher.openAgentItem(*item, accountsLoaded(), m_services.dashboard.launchState());
        return;
    }
    m_services.dashboard.openService(*item);
}

} // namespace zivra::home
