/*
 * Drives the page of one deposit account: it loads the account, turns it into rows, and runs the
 * currency opening, the nickname change and the activation. The loaded account sits in m_account
 * and the currencies on offer in m_openable; accountChanged makes refreshRows rebuild the models
 * from both, so a change to either shows only after that signal. The flows are coroutines started
 * without waiting for them. The page can be closed while one is suspended, so they check a
 * QPointer to the controller before using members again and reach the services through a copy of
 * m_ports.
 */
#include "account_details_controller.h"

#include "accounts_logging.h"
#include "document_files.h"

#include "api_response.h"
#include "date_text.h"
#include "formatting.h"
#include "html_entities.h"
#include "popup_service.h"

#include <QJsonArray>
#include <QLocale>

#include <cmath>
#include <QUrl>

namespace zivra::accounts {

using namespace std::chrono_literals;

namespace {

AccountDetailRow row(const char *key, const QString &label, const QString &value)
{
    return {QLatin1String(key), label, value};
}

// Missing text becomes an empty string; "&amp;" becomes "&".
QString decoded(const std::optional<QString> &text) { return text ? decodeHtmlEntities(*text) : QString(); }

} // namespace

// Builds the body for one account, as an array with a single entry. A missing id is sent as JSON
// null, while an id that is there without a value is sent as an empty string.
QJsonObject nicknameBody(const Account &account, const QString &nickname)
{
    QJsonObject entry;
    entry.insert(QStringLiteral("partyId"), account.partyId ? QJsonValue(account.partyId->value.value_or(QString()))
                                                            : QJsonValue());
    entry.insert(QStringLiteral("accountNickname"), nickname);
    entry.insert(QStringLiteral("accountNumber"), account.id ? QJsonValue(account.id->value.value_or(QString()))
                                                             : QJsonValue());
    entry.insert(QStringLiteral("accountType"), account.type ? QJsonValue(*account.type) : QJsonValue());
    return QJsonObject{{QStringLiteral("accountNicknameDTOs"), QJsonArray{entry}}};
}

// Keeps the order of the open currencies, and a missing list counts as empty. With USD and SAR
// open and USD excluded the result is SAR; with withoutExcluded false it is both.
QList<CurrencyInfo> openableCurrenciesOf(const Account &account, bool withoutExcluded)
{
    QList<CurrencyInfo> out;
    const QList<CurrencyInfo> excluded = account.excludeCurrencies.value_or(QList<CurrencyInfo>());
    for (const CurrencyInfo &c : account.openCurrencies.value_or(QList<CurrencyInfo>())) {
        if (!withoutExcluded || !excluded.contains(c))
            out.append(c);
    }
    return out;
}

// Without a customer config the channel counts as none, so nothing is offered. A missing status
// does not equal "DORMANT" and fails as well.
bool offersActivation(const Account &account, const std::optional<CustomerConfig> &config)
{
    const DormantActivateType channel = config ? config->dormantActivateType : DormantActivateType::none;
    return channel != DormantActivateType::none && account.status == QLatin1String("DORMANT") && isCashAccount(account);
}

AccountDetailsController::AccountDetailsController(AccountsPorts ports, QString accountNumber, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_number(std::move(accountNumber))
    , m_basics(new DetailRowsModel(this))
    , m_details(new DetailRowsModel(this))
    , m_balances(new DetailRowsModel(this))
    , m_openableModel(new ChoiceListModel(this))
{
    // Connected in the constructor, ahead of any outside listener, so with direct connections the
    // models are already rebuilt when a later listener hears the signal.
    connect(this, &AccountDetailsController::accountChanged, this, &AccountDetailsController::refreshRows);
}

void AccountDetailsController::refreshRows()
{
    m_basics->setRows(basics());
    m_details->setRows(details());
    m_balances->setRows(balances());
    m_openableModel->setRows(openableCurrencyChoices());
}

void AccountDetailsController::onStart()
{
    BaseController::onStart();
    QCoro::connect(loadAccountDetails(), this, [] {});
}

// Does nothing once an account has been loaded; retry() loads in either case.
void AccountDetailsController::reload()
{
    if (!m_account)
        QCoro::connect(loadAccountDetails(), this, [] {});
}

void AccountDetailsController::retry() { QCoro::connect(loadAccountDetails(), this, [] {}); }

// Hides QObject::tr within this class, so the texts here come from the application's locale rather
// than from Qt's translators.
QString AccountDetailsController::tr(const QString &key) const
{
    return m_ports.locale.translate(key);
}

void AccountDetailsController::setStatus(PageState::Value status, const QString &error)
{
    // Status and error text are both set before the signal, so a listener reads a matching pair.
    m_status = status;
    m_errorText = error;
    Q_EMIT statusChanged();
}

// Looks the account up in the full account list. A failed fetch and an account that is not in the
// list both give nullopt, so callers cannot tell them apart. The number is taken by value because
// it is still compared after the wait, and no member is used from there on.
QCoro::Task<std::optional<Account>> AccountDetailsController::cachedEntry(QString number)
{
    AccountsPorts services = m_ports;
    const std::optional<QList<Account>> accounts = co_await services.api.fetchAccounts();
    if (!accounts)
        co_return std::nullopt;
    for (const Account &a : *accounts) {
        if (a.id && a.id->value == number)
            co_return a;
    }
    co_return std::nullopt;
}

QCoro::Task<> AccountDetailsController::loadAccountDetails()
{
    QPointer<AccountDetailsController> self(this);
    AccountsPorts services = m_ports;
    ApiRequestOptions options;
    options.method = QStringLiteral("GET");
    // Encoding keeps the number a single path segment: "12/3" becomes "12%2F3".
    const QString path = QStringLiteral("accounts/demandDeposit/") + QString::fromLatin1(QUrl::toPercentEncoding(m_number));
    const http::Response response = co_await services.api.request(path, options);
    // The controller may have been deleted during the request; touching a member then would be a
    // use after free.
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::fromJson(replyObject(response));
    // Read once after the reply, so the error branch and the success branch judge by the same
    // answer.
    const bool online = services.api.isOnline();
    if (!reply.isSuccess()) {
        // While offline the loading view shows the offline notice instead.
        if (online)
            setStatus(PageState::Error, apiErrorMessage(reply));
        co_return;
    }
    const std::optional<Account> account = reply.account;
    // The currencies on offer come from the account list and not from this reply, so a second
    // fetch is needed, and it is made only for an active cash account.
    if (account && account->status == QLatin1String("ACTIVE") && isCashAccount(*account)) {
        QString number;
        if (account->id)
            number = account->id->value.value_or(QString());
        const std::optional<Account> entry = co_await cachedEntry(number);
        if (!self)
            co_return;
        // Cleared first, so an account missing from the list offers nothing.
        m_openable.clear();
        if (entry)
            m_openable = openableCurrenciesOf(*entry);
    }
    // Offline, even a successful reply leaves m_account and the status as they were.
    if (!online)
        co_return;
    // The order matters: accountChanged fills the models from m_account, and only then does the
    // status turn to Success, so the page does not open on old rows. A successful reply without an
    // account gives Empty.
    m_account = account;
    Q_EMIT accountChanged();
    setStatus(account ? PageState::Success : PageState::Empty);
}

QString AccountDetailsController::nickname() const
{
    return m_account ? decoded(m_account->accountNickname) : QString();
}

QString AccountDetailsController::nicknameText() const
{
    // An absent nickname and an empty one both show the placeholder text.
    const QString name = nickname();
    return name.isEmpty() ? tr(QStringLiteral("No nikename set for this account")) : name;
}

QString AccountDetailsController::amountRowText(const std::optional<CurrencyAmount> &amount) const
{
    // A missing amount is shown as zero, and a missing or empty currency as YER. The code goes
    // through the translations before it is put beside the number.
    const double value = amount ? amount->amount.value_or(0.0) : 0.0;
    const QString code = amount && !amount->currency.isEmpty() ? amount->currency : QStringLiteral("YER");
    return currencyPatternText(value, tr(code));
}

QList<AccountDetailRow> AccountDetailsController::basics() const
{
    if (!m_account)
        return {};
    const Account &a = *m_account;
    // The display name wins whenever it is present, even if empty; the party name is used only
    // when it is absent.
    const QString customer = a.displayName ? decoded(a.displayName) : decoded(a.partyName);
    return {row("nickname", tr(QStringLiteral("Nikename")), nicknameText()),
            row("customerName", tr(QStringLiteral("Customer Name")), customer),
            row("accountNumber", tr(QStringLiteral("Account Number")), a.id ? a.id->value.value_or(QString()) : QString()),
            row("netBalance", tr(QStringLiteral("Net Balance")), amountRowText(a.currentBalance)),
            row("openingDate", tr(QStringLiteral("Opening Date")), a.openingDate ? formatDate(*a.openingDate) : QString())};
}

QList<AccountDetailRow> AccountDetailsController::details() const
{
    if (!m_account)
        return {};
    const Account &a = *m_account;
    // The branch name comes first, then the address parts that are not empty, one to a line. The
    // address is nested in optional levels, so each must be checked before the next is read.
    QStringList branch;
    if (a.branchAddressDTO) {
        branch << decoded(a.branchAddressDTO->branchName);
        if (a.branchAddressDTO->branchAddress && a.branchAddressDTO->branchAddress->postalAddress) {
            const auto &p = *a.branchAddressDTO->branchAddress->postalAddress;
            for (const std::optional<QString> &line : {p.line1, p.line2, p.line3, p.line4, p.city, p.country}) {
                if (line && !line->isEmpty())
                    branch << decodeHtmlEntities(*line);
            }
        }
    }
    return {row("customerId", tr(QStringLiteral("Customer ID")), a.partyId ? a.partyId->value.value_or(QString()) : QString()),
            // The server's codes ("SINGLE", "ACTIVE") are keys of their own.
            row("holdingPattern", tr(QStringLiteral("Holding Pattern")), tr(decoded(a.holdingPattern))),
            row("branch", tr(QStringLiteral("Branch")), branch.join(QLatin1Char('\n'))),
            row("status", tr(QStringLiteral("Status")), tr(a.status.value_or(QString())))};
}

QList<AccountDetailRow> AccountDetailsController::balances() const
{
    if (!m_account)
        return {};
    const Account &a = *m_account;
    return {row("availableBalance", tr(QStringLiteral("Available Balance")), amountRowText(a.availableBalance)),
            row("holdAmount", tr(QStringLiteral("Amount on Hold")), amountRowText(a.holdAmount)),
            row("unclearFund", tr(QStringLiteral("Unclear Funds")), amountRowText(a.unclearFund)),
            row("overdraftLimit", tr(QStringLiteral("Overdraft Limit")),
                amountRowText(a.overDraftLimit ? a.overDraftLimit->sanctionedLimitAmount : std::nullopt)),
            row("fundsAdvanceLimit", tr(QStringLiteral("Advance Against Unclear Funds Limit")),
                amountRowText(a.fundsAdvanceLimit))};
}

bool AccountDetailsController::canActivate() const
{
    // The config is asked for on each call, so the answer follows the account and config of the
    // moment.
    return m_account && offersActivation(*m_account, m_ports.home.customerConfig());
}

QList<ChoiceRow> AccountDetailsController::openableCurrencyChoices() const
{
    QList<ChoiceRow> out;
    for (const CurrencyInfo &c : m_openable) {
        ChoiceRow choice;
        choice.key = c.code;
        // The full name has a key of its own: USD is looked up as "USD-Full".
        choice.label = tr(c.code + QStringLiteral("-Full"));
        out.append(choice);
    }
    return out;
}

void AccountDetailsController::openCurrencyAccount(const QString &code)
{
    QCoro::connect(runCurrencyOpening(code), this, [] {});
}

QCoro::Task<> AccountDetailsController::runCurrencyOpening(QString code)
{
    QPointer<AccountDetailsController> self(this);
    AccountsPorts services = m_ports;
    // The number is copied before the page is pushed, because m_account can be replaced while that
    // page is open; the later lookup then still concerns the account the opening was started for.
    QString number;
    if (m_account && m_account->id)
        number = m_account->id->value.value_or(QString());
    // For USD and account 123 this gives "/app/currency/add/USD?account=123".
    const QString location = QStringLiteral("/app/currency/add/") + QString::fromLatin1(QUrl::toPercentEncoding(code))
        + QStringLiteral("?account=") + QString::fromLatin1(QUrl::toPercentEncoding(number));
    const QVariant result = co_await services.navigator.pushForResult(location);
    // Only a result of true means that an account was opened; leaving the page in another way
    // changes nothing here.
    if (!self || result != QVariant(true))
        co_return;
    // The page shows loading during the pause and the lookup that follows, and the account list is
    // fetched only after the pause.
    setStatus(PageState::Loading);
    co_await services.clock.sleep(1000);
    if (!self)
        co_return;
    const std::optional<Account> entry = co_await cachedEntry(number);
    if (!self)
        co_return;
    // After an opening the whole list of the refreshed entry is offered.
    m_openable.clear();
    if (entry)
        m_openable = openableCurrenciesOf(*entry, false);
    Q_EMIT accountChanged();
    // The opening does not touch m_account, so the status goes back to what that account allows.
    setStatus(m_account ? PageState::Success : PageState::Empty);
}

void AccountDetailsController::editNickname()
{
    // The form is filled from the account's nickname, so there is nothing to edit before the first
    // load.
    if (!m_account)
        return;
    PopupView view{QUrl(QStringLiteral("qrc:/Zivra/Accounts/NicknameForm.qml")),
                   {{QStringLiteral("controller"), QVariant::fromValue(this)},
                    {QStringLiteral("nickname"), m_account->accountNickname.value_or(QString())}}};
    QCoro::connect(showCustomView(m_ports.popups, std::move(view)), this, [] {});
}

void AccountDetailsController::saveNickname(const QString &text)
{
    QCoro::connect(runNicknameSave(text), this, [] {});
}

QCoro::Task<> AccountDetailsController::runNicknameSave(QString text)
{
    QPointer<AccountDetailsController> self(this);
    AccountsPorts services = m_ports;
    // Tested before the waiting popup is shown, so this early return cannot leave it on screen.
    if (!m_account)
        co_return;
    services.popups.showPleaseWait();
    ApiRequestOptions options;
    options.method = QStringLiteral("POST");
    // The body is built before the wait, from the account as it is when the save starts.
    options.data = nicknameBody(*m_account, text);
    const http::Response response = co_await services.api.request(QStringLiteral("accountNickname"), options);
    const ApiResponse reply = ApiResponse::fromJson(replyObject(response));
    // This branch uses only the reply and the copied ports, so it runs without checking the
    // controller and the error appears even if the page has closed.
    if (!reply.isSuccess()) {
        co_await services.popups.showErrorAlert(apiErrorMessage(reply));
        co_return;
    }
    // Closing comes before the check of the controller, so it happens even when the page has gone
    // in the meantime.
    services.popups.closePopups(QVariant());
    if (!self || !self->m_account)
        co_return;
    setStatus(PageState::Loading);
    // The new name is written into the loaded account instead of loading it again; accountChanged
    // then rebuilds the nickname row.
    m_account->accountNickname = text;
    Q_EMIT accountChanged();
    setStatus(PageState::Success);
}

void AccountDetailsController::activateNow()
{
    // Passing this test means that the account is loaded and a config with an activation channel
    // exists, which the lines below rely on.
    if (!canActivate())
        return;
    const std::optional<CustomerConfig> config = m_ports.home.customerConfig();
    QPointer<AccountDetailsController> self(this);
    // The callback holds a QPointer, so a panel that reports back after the page has closed does
    // nothing. Only the value 1 of allowTesaWeb turns the web way on; a missing value counts as
    // off.
    const PopupView panel = m_ports.home.activationPanel(
        m_account->id->value.value_or(QString()), config->dormantActivateType, config->allowTesaWeb.value_or(0) == 1,
        [self] {
            if (self)
                QCoro::connect(self->activationDone(), self.data(), [] {});
        },
        this);
    QCoro::connect(showInfoView(m_ports.popups, tr(QStringLiteral("Please visit nearest branch to reactivate it!")), panel),
                   this, [] {});
}

// Starts the home reload without waiting for it, then loads this account again, so canActivate is
// judged by the new status. Loading is set first, and loadAccountDetails replaces it with the
// outcome.
QCoro::Task<> AccountDetailsController::activationDone()
{
    QPointer<AccountDetailsController> self(this);
    AccountsPorts services = m_ports;
    setStatus(PageState::Loading);
    // The reload runs on whether or not the page is still there.
    QCoro::connect(services.home.loadHome(true, false), this, [] {});
    co_await loadAccountDetails();
    Q_UNUSED(self)
}

} // namespace zivra::accounts
