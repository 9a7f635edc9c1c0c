/*
 * Drives a three-step oil payment form, from choosing a type and an account to starting the
 * payment. start() loads the catalogue and then the accounts; choosing an account asks for an
 * exchange quote, and a successful quote moves the form one step on. next() on the last step
 * gathers the choices into an order and hands it to the payments port. The type, branch and
 * account are kept as indexes into the loaded lists, with -1 for no choice, so they must be reset
 * whenever those lists are replaced.
 */
#include "oil_payment_form_controller.h"

#include "account_filters.h"
#include "exchange_controller.h"
#include "feature_tables.h"
#include "page_state.h"
#include "ports.h"

#include <QPointer>

#include <algorithm>

namespace zivra::bills {

namespace {

constexpr int kLastStep = 2;
const char *const kHistoryName = "OilPaymentHistoryController";

void runDetached(QCoro::Task<> task)
{
    // The task is bound to the application object, not to the controller, so it may still be
    // running after the controller is gone. Coroutines that use members after a wait therefore
    // check a QPointer first.
    QCoro::connect(std::move(task), qApp, [] {});
}

QVariantMap accountTile(const Account &account)
{
    const AccountId id = account.id.value_or(AccountId());
    // The account's own available balance goes before the one stored in its id. If there is no
    // amount, the tile gets an empty value rather than 0.
    const std::optional<CurrencyAmount> balance = account.availableBalance ? account.availableBalance : id.balance;
    return {{QStringLiteral("label"), id.label ? *id.label : id.displayText()},
            {QStringLiteral("number"), id.displayText()},
            {QStringLiteral("balance"), balance && balance->amount ? QVariant(*balance->amount) : QVariant()},
            {QStringLiteral("currency"), accountCurrencyCode(account)}};
}

} // namespace

QString oilTypeTitle(const QString &name)
{
    if (name.isEmpty())
        return name;
    // "DIESEL" and "diesel" both become "Diesel".
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QList<Account> oilPaymentAccounts(const QList<Account> &accounts)
{
    QList<Account> eligible;
    for (const Account &account : accounts) {
        if (account.id && isActiveCashAccount(account) && offersOilPayment(account))
            eligible.append(account);
    }
    return eligible;
}

OilPaymentFormController::OilPaymentFormController(OilPaymentPorts ports, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_exchange(new flow::ExchangeController(ports.exchange, ports.popups, this))
    , m_status(PageState::Loading)
{
}

OilPaymentFormController::~OilPaymentFormController()
{
    // The events port was given `this`, so the subscription has to end before the object does;
    // without start() there is none to end.
    if (m_subscribed)
        m_ports.events.unsubscribe(this);
}

AmountExchange *OilPaymentFormController::exchange() const
{
    return m_exchange;
}

QString OilPaymentFormController::tr(const QString &key) const
{
    return m_ports.locale.translate(key);
}

QStringList OilPaymentFormController::typeNames() const
{
    QStringList names;
    for (const FuelType &t : m_catalogue.types)
        names.append(oilTypeTitle(tr(oilTypeTitle(t.name.value_or(QString())))));
    return names;
}

QStringList OilPaymentFormController::branchNames() const
{
    QStringList names;
    const QString language = m_ports.locale.languageCode();
    for (const OilRegion &r : m_catalogue.regions)
        names.append(r.localizedName(language));
    return names;
}

QVariantList OilPaymentFormController::branches() const
{
    QVariantList rows;
    const QStringList names = branchNames();
    for (int i = 0; i < names.size(); ++i) {
        // The value is the row's index, which is what setBranchIndex takes; branchNames keeps the
        // order of the regions, so the two lists line up.
        rows.append(QVariantMap{{QStringLiteral("text"), names.at(i)},
                                {QStringLiteral("value"), i},
                                {QStringLiteral("accountId"), m_catalogue.regions.at(i).accountId.value_or(QString())}});
    }
    return rows;
}

QString OilPaymentFormController::branchAccount() const
{
    return m_branch >= 0 && m_branch < m_catalogue.regions.size()
               ? m_catalogue.regions.at(m_branch).accountId.value_or(QString())
               : QString();
}

QVariantList OilPaymentFormController::accountTiles() const
{
    QVariantList tiles;
    for (const Account &account : m_accounts)
        tiles.append(accountTile(account));
    return tiles;
}

QStringList OilPaymentFormController::subtitles() const
{
    const QStringList types = typeNames();
    // A choice shows as a subtitle only once its step is reached or passed: the type from step 1,
    // the account also from step 1. The last step has no subtitle.
    const QString type = m_step > 0 && m_type >= 0 && m_type < types.size() ? types.at(m_type) : QString();
    const QString account = m_step >= 1 && m_account >= 0 && m_account < m_accounts.size()
                                ? m_accounts.at(m_account).id.value_or(AccountId()).displayText()
                                : QString();
    return {type, account, QString()};
}

void OilPaymentFormController::setStep(int step)
{
    // An index past the end lands on the nearest step: 3 becomes 2, which then counts as no change
    // if the form is already there.
    step = std::clamp(step, 0, kLastStep);
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
    Q_EMIT subtitlesChanged();
}

void OilPaymentFormController::setStatus(int status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void OilPaymentFormController::setTypeIndex(int index)
{
    if (index < 0 || index >= m_catalogue.types.size() || index == m_type)
        return;
    m_type = index;
    Q_EMIT selectionChanged();
    Q_EMIT subtitlesChanged();
}

void OilPaymentFormController::setBranchIndex(int index)
{
    if (index < 0 || index >= m_catalogue.regions.size() || index == m_branch)
        return;
    m_branch = index;
    // A new choice settles any complaint about the branch; selectionChanged announces both the
    // branch and its message.
    m_branchError.clear();
    Q_EMIT selectionChanged();
}

void OilPaymentFormController::setBranchError(const QString &text)
{
    if (text == m_branchError)
        return;
    m_branchError = text;
    Q_EMIT selectionChanged();
}

void OilPaymentFormController::setNote(const QString &text)
{
    if (text == m_note)
        return;
    m_note = text;
    Q_EMIT noteChanged();
}

void OilPaymentFormController::start()
{
    // start() may run again to reload, but subscribes only once.
    if (!m_subscribed) {
        m_ports.events.subscribe(this);
        m_subscribed = true;
    }
    runDetached(load());
}

void OilPaymentFormController::onRefreshEvent(const RefreshEvent &event)
{
    // A reload resets the customer's choices, so the returning network triggers one only while
    // there are no accounts and no load is under way.
    if (event.is(RefreshCode::NetworkBack) && m_accounts.isEmpty() && !m_loading)
        runDetached(load());
}

QCoro::Task<> OilPaymentFormController::load()
{
    QPointer<OilPaymentFormController> self(this);
    // Set before the first wait, so that a refresh event arriving meanwhile does not start a
    // second load.
    m_loading = true;
    const std::optional<OilPaymentCatalog> catalogue = co_await m_ports.server.fetchCatalog();
    if (!self)
        co_return;
    // Without a catalogue nothing is offered and nothing is chosen.
    m_catalogue = catalogue.value_or(OilPaymentCatalog());
    // The first type and the first branch are chosen in advance, unlike the account, which starts
    // without a choice.
    m_type = m_catalogue.types.isEmpty() ? -1 : 0;
    m_branch = m_catalogue.regions.isEmpty() ? -1 : 0;
    m_order = OilPaymentOrder();
    Q_EMIT catalogueChanged();
    Q_EMIT selectionChanged();
    Q_EMIT subtitlesChanged();
    const QList<Account> accounts = co_await m_ports.server.fetchAccounts();
    if (!self)
        co_return;
    m_loading = false;
    m_accounts = oilPaymentAccounts(accounts);
    // The old index referred to the previous list and could now point at a different account.
    m_account = -1;
    Q_EMIT accountsChanged();
    Q_EMIT selectionChanged();
    if (m_accounts.isEmpty()) {
        setStatus(PageState::Empty);
        co_return;
    }
    setStatus(PageState::Success);
    // The one account is chosen at once: the form waits at "From Account"
    // once its amount field is ready.
    if (m_accounts.size() == 1)
        chooseAccount(0);
}

void OilPaymentFormController::chooseAccount(int index)
{
    if (index < 0 || index >= m_accounts.size())
        return;
    m_account = index;
    Q_EMIT selectionChanged();
    Q_EMIT subtitlesChanged();
    // The amount left by duplicate() is used once: it is taken out here, so a later change of
    // account does not bring it back.
    std::optional<CurrencyAmount> amount = m_pendingAmount;
    m_pendingAmount.reset();
    runDetached(prepareFor(m_accounts.at(index), std::move(amount)));
}

// The parameters are taken by value because the coroutine outlasts its caller's statement, and
// m_accounts may be replaced while the quote is awaited.
QCoro::Task<> OilPaymentFormController::prepareFor(Account account, std::optional<CurrencyAmount> amount)
{
    QPointer<OilPaymentFormController> self(this);
    flow::ExchangeOptions options;
    options.initialAmount = std::move(amount);
    options.creditChoice = false;
    const std::optional<double> rate =
        co_await m_exchange->prepareExchange(account, Account(), QStringLiteral("PC_F_OIL_PAYMENT"), options);
    // A failed quote has shown its message; the form stays where it is.
    if (!self || !rate)
        co_return;
    // One step on, but never past the last: a choice made at "Information"
    // keeps it there.
    setStep(m_step + 1);
}

void OilPaymentFormController::previous()
{
    if (m_step > 0)
        setStep(m_step - 1);
}

void OilPaymentFormController::next()
{
    runDetached(continueStep());
}

QCoro::Task<> OilPaymentFormController::continueStep()
{
    if (m_step == 1 && m_account < 0) {
        co_await m_ports.popups.showErrorAlert(QStringLiteral("Please select account you want to send money from!"));
        co_return;
    }
    // Steps 0 and 1 only move on; everything below runs on the last step alone.
    if (m_step < kLastStep) {
        setStep(m_step + 1);
        co_return;
    }
    // The amount's message shows under its field, the branch's under the list.
    const std::optional<flow::AmountSnapshot> taken = m_exchange->takeAmount();
    // The branch is checked before the early return, so a missing amount and a missing branch are
    // reported together.
    setBranchError(m_branch < 0 ? QStringLiteral("This field is required") : QString());
    if (!taken || m_branch < 0)
        co_return;
    if (m_account < 0 || m_type < 0) {
        co_await m_ports.popups.showErrorAlert(QStringLiteral("Please select account you want to send money from!"));
        co_return;
    }
    OilPaymentOrder order;
    // Only the IdValue part of the account's id goes into the order.
    order.customerAccountId = static_cast<const IdValue &>(m_accounts.at(m_account).id.value_or(AccountId()));
    // The quote's debit side takes precedence; without a quote or such an amount, the amount taken
    // from the form is used.
    std::optional<CurrencyAmount> amount = taken->quote ? taken->quote->debitSideAmount() : std::nullopt;
    order.amount = amount ? amount : taken->amount;
    order.region = m_catalogue.regions.at(m_branch);
    order.remarks = m_note;
    order.type = m_catalogue.types.at(m_type).id;
    m_order = order;
    // The completion callback can come after the form is closed, so it holds a guarded pointer
    // instead of `this`.
    QPointer<OilPaymentFormController> self(this);
    const bool started = m_ports.payments.start(order, [self] {
        if (self)
            self->completed();
    });
    // A payment that could not start leaves the step and the choices as they are, so the customer
    // can try again.
    if (!started)
        co_await m_ports.popups.showErrorAlert(QStringLiteral("Unknown error"));
}

// Runs when the payments port reports the payment done. It clears the account, amount and note but
// keeps the type and branch, and resets the form before telling the history and the page, so
// listeners find it ready for another payment.
void OilPaymentFormController::completed()
{
    m_order = OilPaymentOrder();
    m_account = -1;
    m_pendingAmount.reset();
    m_exchange->setAmount(std::nullopt);
    m_note.clear();
    Q_EMIT noteChanged();
    Q_EMIT selectionChanged();
    setStep(0);
    // setStep emits nothing when the step is already 0, so the cleared account is announced here
    // as well.
    Q_EMIT subtitlesChanged();
    m_ports.events.broadcast(RefreshEvent(QString::fromLatin1(kHistoryName)));
    Q_EMIT paid();
}

// Finds the past payment's type and region again by id, since their positions in the catalogue may
// have changed. A missing type changes nothing; a missing region leaves the new type chosen but
// keeps the branch, account, note and amount. On success the form stands at step 1.
QCoro::Task<bool> OilPaymentFormController::duplicate(OilPaymentOrder past)
{
    int type = -1;
    for (int i = 0; i < m_catalogue.types.size() && type < 0; ++i) {
        if (m_catalogue.types.at(i).id == past.type)
            type = i;
    }
    if (type < 0) {
        co_await m_ports.popups.showErrorAlert(QStringLiteral("Can't duplicate this payment, because the type is not available anymore!"));
        co_return false;
    }
    m_type = type;
    Q_EMIT selectionChanged();
    int branch = -1;
    const std::optional<qint64> branchId = past.region ? past.region->id : std::nullopt;
    for (int i = 0; i < m_catalogue.regions.size() && branch < 0; ++i) {
        // Testing branchId first keeps a past payment without a region id from matching a region
        // that has none either.
        if (branchId && m_catalogue.regions.at(i).id == branchId)
            branch = i;
    }
    if (branch < 0) {
        Q_EMIT subtitlesChanged();
        co_await m_ports.popups.showErrorAlert(QStringLiteral("Can't duplicate this payment, because the region is not available anymore!"));
        co_return false;
    }
    m_branch = branch;
    m_branchError.clear();
    // The account is cleared on purpose: choosing one again is what requests a quote for the
    // copied amount.
    m_account = -1;
    setNote(past.remarks.value_or(QString()));
    m_exchange->setAmount(std::nullopt);
    // The amount waits for the account the customer chooses again.
    m_pendingAmount = past.amount;
    Q_EMIT selectionChanged();
    setStep(1);
    Q_EMIT subtitlesChanged();
    co_return true;
}

} // namespace zivra::bills
