/*
 * Loads the home reply and spreads it over the page: sections, account cards, rates, latest
 * transactions, notifications and the shell. loadHome() lets one load run at a time and runLoad()
 * fetches; a good reply goes through applyReply(), which settles the selected account and counters
 * before setHomeData() stores it and rebuilds the models. A cached reply takes the shorter way
 * through setHomeData() alone. Later changes edit m_reply in place and call refreshViews(), so the
 * held reply is the source of what is drawn. Coroutines check a QPointer after a wait before they
 * use members.
 */
#include "home_controller.h"

#include "home_layout.h"
#include "home_logging.h"
#include "quick_access_store.h"

#include "mailbox_message.h"
#include "shell_layout.h"

#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QLocale>

namespace zivra::home {


namespace {

// The account whose latest transactions the home shows first: the stored
// one when the picker offers it, else the picker's first; a gold account
// only when the customer holds nothing else (the picker leaves gold out).
AccountId transactionsAccount(const QList<Account> &accounts, const std::optional<QString> &stored)
{
    // These point into accounts, which must not be empty, as first() is the last resort below;
    // applyReply() checks that. With a stored gold account G in [G, A, B] the result is A; with B
    // stored it is B; in [G1, G2] with G2 stored it is G2.
    const Account *firstOffered = nullptr;
    const Account *storedGold = nullptr;
    for (const Account &account : accounts) {
        const bool isStored = stored && account.id && account.id->value == stored;
        if (account.isGoldAccount()) {
            if (isStored)
                storedGold = &account;
            // A stored gold account doesn't end the search, because an ordinary account further on
            // still goes before it.
            continue;
        }
        if (isStored)
            return *account.id;
        if (!firstOffered)
            firstOffered = &account;
    }
    const Account *chosen = firstOffered ? firstOffered : storedGold ? storedGold : &accounts.first();
    return chosen->id.value_or(AccountId());
}

// The home asks for its latest transactions by count, and shows no more
// than it asked for, however many rows a reply brings.
constexpr int kLatestTransactionCount = 6;

QList<TransactionItem> latestOf(QList<TransactionItem> items)
{
    if (items.size() > kLatestTransactionCount)
        items.resize(kLatestTransactionCount);
    return items;
}

} // namespace

HomeController::HomeController(HomeServices services, QObject *parent)
    : BaseController(services.events, parent)
    , m_services(services)
    , m_pasteCode(std::make_unique<flow::PasteCodeController>(services.codes))
{
    // The picker's texts follow the accounts, the selection and the mask.
    connect(this, &HomeController::homeDataChanged, this, &HomeController::transactionChoicesChanged);
    connect(this, &HomeController::transactionsChanged, this, &HomeController::transactionChoicesChanged);
    connect(this, &HomeController::balancesHiddenChanged, this, &HomeController::transactionChoicesChanged);
    HomeLocale *locale = &m_services.locale;
    // Both callbacks ask the locale on each call, so later texts follow a change of language.
    m_views.setText([locale](const QString &key) { return locale->translate(key); },
                    [locale] { return locale->languageCode(); });
    m_sections = std::make_unique<HomeSectionsModel>(m_views);
    m_cards = std::make_unique<AccountCardsModel>();
    m_transactionRows = std::make_unique<LatestTransactionsModel>();
    m_fxAreas = std::make_unique<RateAreasModel>();
    QPointer<HomeController> self(this);
    // When the notifier reports that it no longer runs, the balances are masked again. The
    // QPointer covers a report that comes after the controller is gone.
    m_notifier = std::make_unique<ProgressNotifier>(QStringLiteral("HomeController"), [self](bool running) {
        if (self)
            self->setBalancesHidden(!running);
    });
}

HomeController::~HomeController() = default;

void HomeController::onStart()
{
    QPointer<HomeController> self(this);
    m_services.shell.setMenuIndex(-1);
    // The lambda takes its values as parameters, not captures: parameters live in the coroutine's
    // frame, while captures would go with the temporary lambda at the first wait. secure is a
    // reference and must outlive the reads.
    [](QPointer<HomeController> self, SecureSettings &secure) -> QCoro::Task<> {
        const auto area = co_await secure.read(QStringLiteral("selectedFxArea"));
        const auto account = co_await secure.read(QStringLiteral("default_account"));
        if (!self)
            co_return;
        // Both stored choices are in place before loadHome(), because applyReply() compares the
        // reply with them.
        if (area)
            self->m_selectedFxArea = *area;
        if (account)
            self->m_selectedAccount.value = *account;
        self->m_selectedAccount.label = self->m_selectedAccount.displayText();
        co_await self->loadHome();
    }(self, m_services.secure);
    BaseController::onStart();
}

void HomeController::onClose()
{
    m_notifier->stop();
    BaseController::onClose();
}

// Not forced: once a reply with accounts is held, runLoad() returns without fetching. Callers that
// need fresh data use the other overload with force.
void HomeController::reload() { this->reload(false, true); }

void HomeController::reload(bool force, bool showLoading)
{
    QCoro::connect(loadHome(force, showLoading), this, [] {});
}

bool HomeController::visitor() const { return !m_services.session.isAuthenticated(); }

QString HomeController::lang() const { return m_services.locale.languageCode(); }

QString HomeController::tr(const QString &key) const { return m_services.locale.translate(key); }

void HomeController::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

// The notifier's callback leads back here, and the early return on an equal value ends that
// circle. Showing the balances starts the notifier, hiding them stops it.
void HomeController::setBalancesHidden(bool hidden)
{
    if (m_balancesHidden == hidden)
        return;
    m_balancesHidden = hidden;
    Q_EMIT balancesHiddenChanged();
    if (hidden)
        m_notifier->stop();
    else
        m_notifier->start();
}

void HomeController::setCarouselPage(int page)
{
    if (m_carouselPage == page)
        return;
    m_carouselPage = page;
    Q_EMIT carouselPageChanged();
    // Turning the page stops the notifier started when the balances were shown.
    m_notifier->stop();
}

// --- loading ----------------------------------------------------------------

QCoro::Task<> HomeController::loadHome(bool force, bool showLoading)
{
    QPointer<HomeController> self(this);
    // Waiting requests merge into one follow-up: it is forced if one of them was, and shows
    // loading only if all of them wanted it. (false, true) followed by (true, false) runs as force
    // true, showLoading false.
    if (m_running) {
        // An older reply must not land after a newer one: join the follow-up.
        m_followForce = m_followUp ? (m_followForce || force) : force;
        m_followShowLoading = m_followUp ? (m_followShowLoading && showLoading) : showLoading;
        m_followUp = true;
        // A joined caller returns only when the follow-up has landed too, so it can rely on the
        // newer data.
        co_await qCoro(this, &HomeController::loadsFinished);
        co_return;
    }
    m_running = true;
    Q_EMIT loadingChanged();
    co_await runLoad(force, showLoading);
    // A loop, since more requests may join while the follow-up itself runs.
    while (self && self->m_followUp) {
        // Cleared before the run, so a request arriving during it counts as a new follow-up and
        // isn't lost.
        self->m_followUp = false;
        co_await self->runLoad(self->m_followForce, self->m_followShowLoading);
    }
    if (!self)
        co_return;
    // Reset before the signals, so a listener that loads again starts a run of its own instead of
    // waiting for a signal already sent.
    m_running = false;
    Q_EMIT loadingChanged();
    Q_EMIT loadsFinished();
}

QCoro::Task<> HomeController::runLoad(bool force, bool showLoading)
{
    QPointer<HomeController> self(this);
    // Only a held reply with accounts spares the fetch; one without them is asked for again even
    // when not forced.
    if (!force && m_reply && !m_reply->accounts().isEmpty())
        co_return;
    if (showLoading)
        setStatus(PageState::Loading);

    HomeFetchOptions options;
    options.buildNumber = m_services.buildNumber;
    options.quickAccessAllowed = m_services.preferences.quickAccessAllowed();
    // A visitor's empty list must not stand for the customer's accounts.
    options.keepAccounts = !visitor();
    // The cached reply fills the page only until a real one is held, and only online. It goes to
    // setHomeData(), not applyReply(), so it moves no menu entry, sends no broadcast and opens no
    // dialog.
    options.onCached = [self](const HomeReply &cached) {
        if (self && !self->m_reply && self->m_services.session.isOnline())
            self->setHomeData(cached);
    };
    const HomeReply reply = co_await fetchHomeData(
        HomeFetchPorts{m_services.api, m_services.secure, m_services.session, m_services.cache}, std::move(options));
    if (!self)
        co_return;
    // Counts finished fetches, failed ones included.
    ++m_loadCount;
    if (!reply.isSuccess() && visitor()) {
        // The visitor's home is the bank's public sections: its failure
        // shows in the page with its retry, and the sign-in stays free.
        m_errorText = apiErrorMessage(reply.response);
        // With an earlier reply held its page stays up, and only the error text changes.
        if (!m_reply)
            setStatus(PageState::Error);
        // setStatus() is silent when the status is already Error and isn't called when a reply is
        // held, so the new error text is announced here.
        Q_EMIT statusChanged();
        Q_EMIT homeDataChanged();
        co_return;
    }
    if (!reply.isSuccess()) {
        // Offline no alert opens. Online its button forces a new fetch without going back to the
        // loading state.
        if (m_services.session.isOnline()) {
            m_services.overlays.showAlert(apiErrorMessage(reply.response), QStringLiteral("Try again"),
                                          [self] { if (self) self->reload(true, false); }, {});
        }
        Q_EMIT homeDataChanged();
        co_return;
    }
    // The profile is stored first, so listeners of the broadcast in applyReply() find it in the
    // session.
    m_services.session.setCachedUserProfile(reply.response.userProfile);
    // applyReply() emits signals and broadcasts, whose listeners may end this controller; hence
    // the check of self after it.
    applyReply(reply);
    // The first load after an unlock tells the sidebar to catch up.
    if (self && m_services.session.takeUnlockPending())
        m_services.events.broadcast(QStringLiteral("NavigationSidebar"));
}

// The total is written to the held reply as well, so the reply and the bell's count agree. Where
// the reply has no notification part none is created.
void HomeController::setUnreadTotal(int total)
{
    if (m_reply && m_reply->response.notification)
        m_reply->response.notification->total = total;
    m_notificationCount = total;
    Q_EMIT homeDataChanged();
}

void HomeController::setUnreadCounts(const QList<NotificationCount> &counts)
{
    m_notificationItems.clear();
    qint64 total = 0;
    for (const NotificationCount &count : counts) {
        m_notificationItems.append(count);
        // Missing or negative counts add nothing: 3, none and -1 sum to 3.
        total += std::max<qint64>(0, count.unReadCount.value_or(0));
    }
    NotificationSummary summary;
    summary.total = total;
    summary.items = counts;
    // Once the summary is in the reply, bellTapped() opens the inbox directly.
    if (m_reply)
        m_reply->response.notification = summary;
    m_notificationCount = int(total);
    Q_EMIT homeDataChanged();
}

void HomeController::setNotificationSummary(const NotificationSummary &summary)
{
    // Without a list of boxes only the total is known; the entries held so far stay.
    if (!summary.items) {
        setUnreadTotal(int(summary.total.value_or(0)));
        return;
    }
    // The newest box first, as the home reply's are kept.
    QList<NotificationCount> counts = summary.items.value_or(QList<NotificationCount>());
    // [a, b, c] becomes [c, b, a], the order applyReply() gets by walking its array backwards.
    std::reverse(counts.begin(), counts.end());
    setUnreadCounts(counts);
}

void HomeController::applyReply(const HomeReply &reply)
{
    const QList<Account> accounts = reply.accounts();
    // An empty list leaves the known ids and the selection alone here; setHomeData() clears the
    // ids where the reply has no accounts field at all.
    if (!accounts.isEmpty()) {
        m_accountIds.clear();
        for (const Account &account : accounts)
            m_accountIds.append(account.id.value_or(AccountId()));
        m_selectedAccount = transactionsAccount(accounts, m_selectedAccount.value);
    }

    // A visitor has no accounts: the stored default account is a previous
    // customer's, whose history no session here may ask for.
    const bool signedIn = m_services.session.isAuthenticated();
    // The reply's rows are another account's when the one asked for is not
    // the one the picker shows (a gold account, an account gone).
    const bool itemsOfSelected = reply.body.contains(QLatin1String("items"))
        && (!reply.itemsAccount || reply.itemsAccount == m_selectedAccount.value);
    // The reply's rows, or none, are used when they belong to the selected account, and also when
    // nobody is signed in or no account is selected, since there is then no history to ask for.
    // Otherwise the selected account's rows are requested separately.
    if (itemsOfSelected || !signedIn || !m_selectedAccount.value || m_selectedAccount.value->isEmpty()) {
        m_transactionsLoading = false;
        m_transactions = latestOf(reply.response.items.value_or(QList<TransactionItem>()));
        publishTransactions();
        Q_EMIT transactionsChanged();
    } else {
        QCoro::connect(loadTransactionsInto(m_selectedAccount), this, [] {});
    }

    const QList<ExchangeRate> rates = reply.response.exchangeRates.value_or(QList<ExchangeRate>());
    auto area = std::find_if(rates.cbegin(), rates.cend(),
                             [this](const ExchangeRate &rate) { return rate.name.value_or(QString()) == m_selectedFxArea; });
    // The chosen area is kept while the rates still name it, otherwise the first takes over. With
    // "Aden" chosen and rates for "Sanaa" and "Aden" it stays "Aden"; without that entry it
    // becomes "Sanaa", and with no rates it is empty.
    const QString fx = area != rates.cend() ? area->name.value_or(QString())
        : rates.isEmpty()                   ? QString()
                                            : rates.first().name.value_or(QString());
    if (fx != m_selectedFxArea) {
        // Not written to the settings: only a choice made through selectFxArea() is stored.
        m_selectedFxArea = fx;
        Q_EMIT selectedFxAreaChanged();
    }

    // The newest notification first.
    m_notificationItems.clear();
    const QJsonArray notes = reply.body.value(QLatin1String("notification")).toObject().value(QLatin1String("items")).toArray();
    for (qsizetype i = notes.size() - 1; i >= 0; --i)
        m_notificationItems.append(NotificationCount::fromJson(notes.at(i).toObject()));
    // The bell shows the sum of the boxes the inbox shows as tabs (the
    // server's total only where it lists no boxes).
    const auto &summary = reply.response.notification;
    m_notificationCount = summary && summary->items ? unreadTotal(summary) : int(summary ? summary->total.value_or(0) : 0);
    m_notificationsEnabled = int(reply.response.config ? reply.response.config->notificationEnabled.value_or(0) : 0);

    const QJsonObject profile = reply.body.value(QLatin1String("userProfile")).toObject();
    m_firstName = profile.value(QLatin1String("firstName")).toString();
    // A profile without a customer type keeps the type known before.
    if (const auto type = readCustomerType(profile.value(QLatin1String("customerType"))))
        m_customerType = *type;

    // Comes after the ids, counters and customer type are set, because it emits homeDataChanged
    // and listeners read them all then.
    setHomeData(reply);
    // Home is highlighted once the first load has filled the sidebar; a
    // reload (after a payment, say) leaves the entry of the page shown.
    if (m_services.shell.menuIndex() <= 0)
        m_services.shell.setMenuIndex(0);
    m_services.events.broadcast(RefreshCode::HomeLoaded);
    m_services.bars.closeAll();
    m_services.shell.homeLoaded();

    // With the dormant alert up, the carousel isn't moved and no version dialog is prepared.
    if (dormantRule())
        return;
    QCoro::connect(movePinnedLater(), this, [] {});
    QCoro::connect(showVersionDialogsLater(), this, [] {});
}

void HomeController::setHomeData(std::optional<HomeReply> reply)
{
    // Without a reply the page becomes Empty only online; offline it stays as it was.
    if (!reply) {
        if (!m_services.session.isOnline())
            return;
        setStatus(PageState::Empty);
        return;
    }
    m_reply = std::move(reply);
    if (!m_reply->response.accounts)
        m_accountIds.clear();
    // Sections and rates are rebuilt before Success is set, so the page appears with its rows
    // already in place.
    rebuildSections();
    publishRates();
    setStatus(PageState::Success);
    Q_EMIT homeDataChanged();
}

// Returns true when it has shown the alert, that is when accounts exist and none is ACTIVE. It
// reads m_reply without a check, so setHomeData() must have run before. A customer without
// accounts isn't held up.
bool HomeController::dormantRule()
{
    const QList<Account> accounts = m_reply->accounts();
    if (accounts.isEmpty())
        return false;
    const bool anyActive = std::any_of(accounts.cbegin(), accounts.cend(),
                                       [](const Account &a) { return a.status == QStringLiteral("ACTIVE"); });
    if (anyActive)
        return false;
    const CustomerConfig config = m_reply->response.config.value_or(CustomerConfig());
    // Left empty when the bank offers no reactivation, and the alert then carries only its text
    // and the sign-out.
    QVariantMap activation;
    if (config.dormantActivateType != DormantActivateType::none) {
        QList<Account> dormant;
        for (const Account &a : accounts) {
            if (a.status == QStringLiteral("DORMANT"))
                dormant.append(a);
        }
        // Without a dormant account there is nothing to activate: the alert alone.
        if (!dormant.isEmpty()) {
            // A dormant YER account goes first: of dormant USD and YER accounts, in either order,
            // the YER one is offered. Without one the first dormant account is taken.
            auto yer = std::find_if(dormant.cbegin(), dormant.cend(),
                                    [](const Account &a) { return a.currencyCode == QStringLiteral("YER"); });
            const Account &chosen = yer != dormant.cend() ? *yer : dormant.first();
            activation = {{"account", chosen.id ? chosen.id->value.value_or(QString()) : QString()},
                          {"channel", dormantActivateTypeName(config.dormantActivateType)},
                          {"allowWeb", config.allowTesaWeb.value_or(0) == 1}};
        }
    }
    // The alert stays while the home is shown; signing out is the way on.
    HomeSession *session = &m_services.session;
    m_services.overlays.showAlert(
        QStringLiteral("Your all accounts in dormant status, please visit nearest branch to reactivate it!"),
        QStringLiteral("Sign out"), [session] { session->signOut(); }, activation);
    return true;
}

QCoro::Task<> HomeController::movePinnedLater()
{
    QPointer<HomeController> self(this);
    const double width = m_services.shell.windowWidth();
    // With side navigation there is no narrow carousel to move.
    if (hasSideNavigation(width) || m_accountIds.isEmpty())
        co_return;
    const QString pinned = m_services.shell.pinnedAccount();
    int index = -1;
    // Counts only accounts that aren't gold, as the narrow carousel leaves gold cards out. In [G,
    // A, B] with G gold and B pinned the index is 1, not 2.
    int position = 0;
    for (const AccountId &id : m_accountIds) {
        if (isGoldAccountId(id))
            continue;
        if (!pinned.isEmpty() && id.value == pinned) {
            index = position;
            break;
        }
        ++position;
    }
    // Nothing pinned (or not among the cards): the carousel stays where it is.
    if (index < 0)
        co_return;
    co_await m_services.clock.sleep(kCarouselDelayMs);
    if (!self)
        co_return;
    // The signal asks the view to move; setCarouselPage() then records the page here, so both name
    // the same card.
    Q_EMIT carouselMoveRequested(index);
    setCarouselPage(index);
}

QCoro::Task<> HomeController::showVersionDialogsLater()
{
    QPointer<HomeController> self(this);
    // Taken before the first wait, because the writes at the end may run when this controller no
    // longer exists.
    SecureSettings &secure = m_services.secure;
    co_await m_services.clock.sleep(kVersionDelayMs);
    if (!self || !m_reply)
        co_return;
    // An open popup isn't covered. Nothing is stored in that case, so a later load can still offer
    // the dialog.
    if (m_services.popups.isPopupOpen())
        co_return;
    const auto storedNew = co_await secure.read(QStringLiteral("appVersionNewUpdates"));
    const auto storedHistories = co_await secure.read(QStringLiteral("appVersionHistories"));
    // The stored versions were read across two more waits, so the controller and the reply are
    // checked once more before use.
    if (!self || !m_reply)
        co_return;
    const auto dialog = versionDialogFor(m_reply->response.appVersionNewUpdates.value_or(QList<AppVersionNote>()),
                                         m_reply->response.appVersionHistories.value_or(QList<AppVersionNote>()), storedNew,
                                         storedHistories, m_services.buildNumber, tr(QStringLiteral("Version")));
    if (!dialog)
        co_return;
    // A copy in the coroutine's frame, which stays valid while the dialog is open.
    const VersionDialog shown = *dialog;
    // The ports outlive the home: the choice is kept even if it went.
    co_await m_services.overlays.showVersionDialog(shown);
    // The new-updates value is written only when the dialog carries one; the histories value is
    // written each time a dialog was shown.
    if (shown.storeNewUpdates)
        co_await secure.write(QStringLiteral("appVersionNewUpdates"), shown.storeNewUpdates);
    co_await secure.write(QStringLiteral("appVersionHistories"), shown.storeHistories);
}

// --- transactions -----------------------------------------------------------

QCoro::Task<> HomeController::loadTransactionsInto(AccountId account)
{
    co_await loadSelectedAccountTransactions(std::move(account));
}

// Takes the account by value, because callers pass m_selectedAccount itself or an element of a
// list that may be gone after the first wait.
QCoro::Task<QList<TransactionItem>> HomeController::loadSelectedAccountTransactions(AccountId account)
{
    QPointer<HomeController> self(this);
    SecureSettings &secure = m_services.secure;
    HomeApi &api = m_services.api;
    m_transactionsLoading = true;
    Q_EMIT transactionsChanged();
    // Compared before m_selectedAccount is replaced below, as this needs the old value. Loading
    // the account already selected leaves the stored signature alone.
    if (account.value != m_selectedAccount.value)
        co_await secure.remove(QStringLiteral("cache_signature"));
    if (!self)
        co_return {};
    m_selectedAccount = account;
    TransactionSearchCriteria criteria;
    criteria.searchBy = SearchByPeriod::unknown; // "LNT": the last N
    criteria.noOfTransactions = kLatestTransactionCount;
    const QList<TransactionItem> list = co_await api.accountTransactions(account.value.value_or(QString()), criteria);
    if (!self)
        co_return list;
    m_transactions = latestOf(list);
    // The rows are published before the loading flag falls, so the end of loading never shows the
    // previous account's rows.
    publishTransactions();
    m_transactionsLoading = false;
    Q_EMIT transactionsChanged();
    // An account becomes the stored default only when rows came back, so an empty result isn't
    // remembered for the next start. From here on only locals are used, not members.
    if (!list.isEmpty())
        co_await secure.write(QStringLiteral("default_account"), account.value.value_or(QString()));
    co_return list;
}

// A number that isn't among the known ids changes nothing.
void HomeController::selectTransactionsAccount(const QString &number)
{
    for (const AccountId &id : m_accountIds) {
        if (id.value == number) {
            QCoro::connect(loadTransactionsInto(id), this, [] {});
            return;
        }
    }
}

// The list behind the picker. Each entry is sure to have an id with a value, and the methods below
// read both without checking; the filter here must keep that promise.
QList<Account> HomeController::transactionAccounts() const
{
    QList<Account> offered;
    if (!m_reply)
        return offered;
    for (const Account &account : m_reply->accounts()) {
        if (!account.isGoldAccount() && account.id && account.id->value)
            offered.append(account);
    }
    return offered;
}

// One text per entry of transactionAccounts(), in the same order, so a row in the picker is also
// the index chooseTransactionsAccount() expects.
QStringList HomeController::transactionChoices() const
{
    QStringList texts;
    for (const Account &account : transactionAccounts()) {
        const AccountId &id = *account.id;
        // Accounts of one branch and type differ in their currency, which
        // the masked number hides: the nickname or the currency tells them apart.
        const QString nickname = accountNickname(account);
        const QString name = nickname.isEmpty()
            ? id.displayText() + QStringLiteral(" - ") + tr(accountCurrency(id))
            : nickname;
        texts.append(name + QStringLiteral(" - ") + maskRange(m_balancesHidden, id.value->toUpper(), 3, 13));
    }
    return texts;
}

// -1 when the selected account isn't offered, as with a gold account or before a reply is held.
int HomeController::transactionChoiceIndex() const
{
    const QList<Account> offered = transactionAccounts();
    for (qsizetype i = 0; i < offered.size(); ++i) {
        if (offered.at(i).id->value == m_selectedAccount.value)
            return int(i);
    }
    return -1;
}

QString HomeController::transactionChoiceText() const
{
    const int index = transactionChoiceIndex();
    if (index >= 0)
        return transactionChoices().at(index);
    const QString number = selectedAccount().toUpper();
    if (number.isEmpty())
        return QString();
    // An account outside the picker, such as a gold one, still gets a text, built from its own
    // label and number.
    return selectedAccountLabel() + QStringLiteral(" - ") + maskRange(m_balancesHidden, number, 3, 13);
}

void HomeController::chooseTransactionsAccount(int choice)
{
    const QList<Account> offered = transactionAccounts();
    // The picker may hold an older list than the reply does now, so an index outside the range is
    // ignored.
    if (choice < 0 || choice >= offered.size())
        return;
    QCoro::connect(loadTransactionsInto(*offered.at(choice).id), this, [] {});
}

// The rows hold translated texts, so a change of language needs this to run again; refreshViews()
// does that.
void HomeController::publishTransactions()
{
    const auto translate = [this](const QString &key) { return tr(key); };
    QList<TransactionRow> rows;
    rows.reserve(m_transactions.size());
    for (const TransactionItem &item : m_transactions)
        rows.append(transactionRow(item, translate));
    m_transactionRows->setRows(std::move(rows));
}

void HomeController::publishRates()
{
    const QList<ExchangeRate> areas = m_reply ? m_reply->response.exchangeRates.value_or(QList<ExchangeRate>())
                                              : QList<ExchangeRate>();
    m_fxAreas->setAreas(rateAreas(areas, [this](const QString &key) { return tr(key); }));
}

// --- what the views draw ----------------------------------------------------

const QList<HomeSection> &HomeController::homeSections() const { return m_reply ? m_reply->sections : m_noSections; }

bool HomeController::hasHeader() const
{
    const auto &sections = homeSections();
    return std::any_of(sections.cbegin(), sections.cend(), [](const HomeSection &s) { return s.type() == QLatin1String("header"); });
}

int HomeController::passwordExpiryDays() const
{
    // 0 stands for a missing reply, profile or value as well as for no days left.
    if (!m_reply || !m_reply->response.userProfile)
        return 0;
    return int(m_reply->response.userProfile->pwdExpiryWarningDays.value_or(0));
}

QString HomeController::customerBadge() const
{
    return customerTypeShowsBadge(m_customerType) ? tr(customerTypeName(m_customerType)).toUpper() : QString();
}

void HomeController::rebuildSections()
{
    // The stories ring places the status story's avatar among its entries.
    std::optional<QString> statusIcon;
    // No value means there is no status story, while an empty text means a story without an icon;
    // the two must stay apart.
    if (m_reply && m_reply->response.story)
        statusIcon = m_reply->response.story->icon.value_or(QString());
    m_sections->setSections(homeSections(), quickAccessAllowed(), statusIcon);
    if (m_sections->placesStatus())
        placeStatusStory();
    const CustomerConfig config = m_reply ? m_reply->response.config.value_or(CustomerConfig()) : CustomerConfig();
    // All accounts go in, gold ones too; the model itself decides which of them it shows.
    m_cards->setCards(home::accountCards(m_reply ? m_reply->accounts() : QList<Account>(), config,
                                         [this](const QString &key) { return tr(key); }));
}

const ServiceItem *HomeController::itemOf(int handle) const { return m_views.itemOf(handle); }

void HomeController::openItem(int handle)
{
    // A handle without an item gives a null pointer, and the tap then does nothing.
    if (const ServiceItem *item = itemOf(handle))
        openServiceItem(*item);
}

void HomeController::openServiceItem(const ServiceItem &item, bool fromSidebar)
{
    m_services.launcher.open(item, fromSidebar, launchState());
}

// Gathered at the moment an item is opened, so it reflects the accounts and profile held then.
LaunchState HomeController::launchState() const
{
    LaunchState state;
    state.hasAccounts = !m_accountIds.isEmpty();
    if (m_reply && m_reply->response.userProfile)
        state.userSignature = m_reply->response.userProfile->userSignature.value_or(QString());
    return state;
}

void HomeController::selectFxArea(const QString &name)
{
    if (m_selectedFxArea != name) {
        m_selectedFxArea = name;
        Q_EMIT selectedFxAreaChanged();
    }
    // Written even when the area was already selected: applyReply() may have picked it without
    // storing it, and choosing it by hand should make it last.
    QCoro::connect(m_services.secure.write(QStringLiteral("selectedFxArea"), name), this, [] {});
}

void HomeController::hideQuickSection()
{
    m_services.preferences.setQuickAccessAllowed(false);
    if (m_reply) {
        // The entry is taken out of both the sections and the services of the held reply, so
        // rebuilding from it doesn't bring the section back. The saved preference covers later
        // fetches.
        m_reply->sections.removeIf([](const HomeSection &s) { return s.type() == QLatin1String("quickSection"); });
        if (m_reply->response.services)
            m_reply->response.services->removeIf([](const ServiceItem &s) { return s.type == QStringLiteral("quickSection"); });
    }
    refreshViews();
}

bool HomeController::greetingShown() const
{
    return !m_firstName.isEmpty() && m_services.preferences.greetingAllowed();
}

QString HomeController::greeting() const
{
    return greetingKey(m_services.locale.now());
}

void HomeController::closeGreeting()
{
    m_services.preferences.setGreetingAllowed(false);
    refreshViews();
}

// One account is pinned at a time. Tapping the pinned one stores an empty number, which unpins it;
// tapping another replaces it.
void HomeController::togglePin(const QString &number)
{
    const QString pinned = m_services.shell.pinnedAccount();
    m_services.shell.setPinnedAccount(!pinned.isEmpty() && pinned == number ? QString() : number);
}

void HomeController::bellTapped()
{
    MessageBars &bars = m_services.bars;
    // Capturing this is fine here, since the lambda is only called before bellTapped() returns.
    const auto openInbox = [this] {
        m_services.bars.closeAll();
        m_services.navigator.open(QStringLiteral("/app/profile/notifications"));
    };
    // The order decides: with notifications loaded the inbox opens for anyone; a signed-in guest
    // is pointed to the upgrade; another signed-in customer is told to wait; without a sign-in the
    // inbox opens.
    if (m_reply && m_reply->response.notification) {
        openInbox();
        return;
    }
    const bool signedIn = m_services.session.isAuthenticated();
    const bool nonCustomer = m_customerType == CustomerType::guest || m_customerType == CustomerType::unauthenticated;
    if (nonCustomer && signedIn) {
        // A bar already on screen is left there, so repeated taps don't stack more of them.
        if (!bars.isShowing()) {
            // The bar's button may be pressed much later, so its callback holds a QPointer instead
            // of this.
            QPointer<HomeController> self(this);
            bars.show(QStringLiteral("Upgrade your account"), QStringLiteral("This feature require a bank account"),
                      QStringLiteral("Upgrade Now"), [self] {
                          if (!self)
                              return;
                          self->m_services.navigator.open(QStringLiteral("/app/profile/upgrade"));
                          self->m_services.bars.closeAll();
                      });
        }
        return;
    }
    if (signedIn) {
        if (!bars.isShowing())
            bars.show(QStringLiteral("Please wait.."), QStringLiteral("Until your notifications loaded!"), QString(), {});
        return;
    }
    openInbox();
}

// Rebuilds the sections, cards, transactions and rates from what is held, without a request.
// Needed after edits to m_reply and whenever translated texts must be made again.
void HomeController::refreshViews()
{
    rebuildSections();
    publishTransactions();
    publishRates();
    Q_EMIT homeDataChanged();
}

QCoro::Task<> HomeController::applyQuickAccess()
{
    QPointer<HomeController> self(this);
    const QStringList tags = co_await readQuickAccessTags(m_services.secure, m_services.session);
    if (!self || !m_reply)
        co_return;
    // Changes the sections inside the held reply, so the rebuild that follows draws the saved
    // quick access entries.
    applySavedQuickAccess(m_reply->sections, m_services.preferences.quickAccessAllowed(), tags);
    refreshViews();
}

} // namespace zivra::home
