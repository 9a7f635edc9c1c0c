/*
 * Leads a customer through sending a gift in four steps: the account, the amount with date and
 * occasion, the kind of receiver, and the receivers themselves with the final checks. Loading
 * fetches the payee groups, then the accounts, and for an answered gift request also that request,
 * which presets payee, amount and occasion. Continue and Previous read the current step, check its
 * input and move it. The groups list, the selected group and the ticked receivers hold separate
 * copies of the same payees, matched by id, so a changed amount must be written to each copy that
 * shows or sums it.
 */
#include "gift_send_controller.h"

#include "gift_rules.h"
#include "gifts_logging.h"

#include "account_filters.h"
#include "amount_in_words.h"
#include "amount_rules.h"
#include "date_text.h"
#include "formatting.h"
#include "html_entities.h"

#include <QJsonDocument>
#include <QLocale>

#include <algorithm>

namespace zivra::gifts {

namespace {

const QString kNoPayees = QStringLiteral("no payees selected please select them first");

QList<PayeeGroup> deepCopy(const QList<PayeeGroup> &groups)
{
    // Written to JSON and read back: edits of the wizard never reach the
    // groups as loaded.
    // A payee without its group's id gets it: it is that group's member.
    QList<PayeeGroup> copies;
    // The filled-in group id matters later: applyAddedPayee() finds the group of a saved payee by
    // the payee's own groupId.
    for (const PayeeGroup &group : groups) {
        PayeeGroup copy = PayeeGroup::fromJson(group.toJson());
        QList<Payee> payees = copy.listPayees.value_or(QList<Payee>());
        for (Payee &p : payees) {
            if (!p.groupId || p.groupId->isEmpty())
                p.groupId = copy.groupId;
        }
        if (copy.listPayees)
            copy.listPayees = payees;
        copies.append(copy);
    }
    return copies;
}

// An empty phone matches nobody. Without that check a payee with no transferValue, read here as an
// empty text, would match a request that carries no phone.
bool hasPhone(const Payee &payee, const QString &phone)
{
    return !phone.isEmpty() && payee.transferValue.value_or(QString()) == phone;
}

// A payee without an id is the same as nobody, not even as itself. Ticking, amounts and the
// duplicate checks rest on this comparison, so they work only for payees that have an id.
bool sameId(const Payee &a, const Payee &b)
{
    return a.id && b.id && *a.id == *b.id;
}

QString payeeLine(const Payee &payee)
{
    const QString phone = payee.transferValue.value_or(QString());
    return payee.nickName.value_or(QString()) + (phone.isEmpty() ? QString() : QStringLiteral(" - ") + phone);
}

// Turns the number from the view into a kind. The range check relies on newPayee being the lowest
// and groupPayee the highest value of the enumeration, with no gaps between them; a new kind has
// to keep to that.
std::optional<GiftPayeeType> kindOf(int kind)
{
    if (kind < int(GiftPayeeType::newPayee) || kind > int(GiftPayeeType::groupPayee))
        return std::nullopt;
    return GiftPayeeType(kind);
}

} // namespace

GiftSendController::GiftSendController(GiftPorts ports, QVariantMap parameters, std::optional<AccountId> giftsAccount,
                                       QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_parameters(std::move(parameters))
    , m_giftsAccount(std::move(giftsAccount))
    , m_exchange(new flow::ExchangeController(ports.exchange, ports.popups, this))
{
    // The contains() check keeps the member's own default when the parameter is absent, whatever
    // the reader makes of an empty text.
    if (const std::optional<GiftPayeeType> kind =
            readGiftPayeeType(m_parameters.value(QStringLiteral("giftPayeeType")).toString());
        kind && m_parameters.contains(QStringLiteral("giftPayeeType")))
        m_payeeKind = *kind;
    m_payee.transferValue = QString();
    connect(m_exchange, &flow::ExchangeController::amountValueChanged, this, &GiftSendController::onExchangeChanged);
    connect(m_exchange, &flow::ExchangeController::stateChanged, this, &GiftSendController::onExchangeChanged);
    load();
}

GiftSendController::~GiftSendController() = default;

bool GiftSendController::goldMode() const
{
    return m_giftsAccount && isGoldAccountId(*m_giftsAccount);
}

QString GiftSendController::title() const
{
    return m_payeeKind == GiftPayeeType::groupPayee ? QStringLiteral("Group gift") : QStringLiteral("Person gift");
}

// Signals only a real change: the same state with another error text still counts as one.
void GiftSendController::setPageState(PageState::Value state, const QString &error)
{
    if (state == m_pageState && error == m_errorText)
        return;
    m_pageState = state;
    m_errorText = error;
    Q_EMIT pageStateChanged();
}

// The summaries are signalled too because summaries() fills a line only once its step has been
// passed.
void GiftSendController::setStep(int step)
{
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT currentStepChanged();
    Q_EMIT summariesChanged();
}

void GiftSendController::changed()
{
    Q_EMIT groupsChanged();
    Q_EMIT summariesChanged();
}

void GiftSendController::alert(const QString &key)
{
    m_ports.popups.showErrorAlert(m_ports.window.translate(key));
}

// Stores the translated text, not the key. An empty key removes the field's entry, so a field
// without an error has none in the map; callers pass an empty key to clear a message once its
// field is edited.
void GiftSendController::setFieldError(const QString &field, const QString &key)
{
    const QString text = key.isEmpty() ? QString() : m_ports.window.translate(key);
    if (m_fieldErrors.value(field).toString() == text)
        return;
    if (text.isEmpty())
        m_fieldErrors.remove(field);
    else
        m_fieldErrors.insert(field, text);
    Q_EMIT fieldErrorsChanged();
}

// Points into m_accounts, or is null when the index is out of range. The pointer is good only
// until the list changes, so fetch it again after a co_await instead of keeping it.
const Account *GiftSendController::selectedAccount() const
{
    return m_accountIndex >= 0 && m_accountIndex < m_accounts.size() ? &m_accounts.at(m_accountIndex) : nullptr;
}

QString GiftSendController::currency() const
{
    const Account *account = selectedAccount();
    return account ? accountCurrencyCode(*account) : QString();
}

// Zero becomes "no amount" rather than an amount of 0: inCurrency(0) is empty, inCurrency(500) on
// a rial account is 500 YER. The steps test m_giftAmount for presence and rely on this.
std::optional<CurrencyAmount> GiftSendController::inCurrency(double value) const
{
    if (value == 0)
        return std::nullopt;
    CurrencyAmount amount;
    amount.amount = value;
    amount.currency = currency();
    return amount;
}

// A suggested group counts as selected although it has no id yet; applyAddedPayee() gives it one
// from the first payee saved into it.
bool GiftSendController::groupSelected() const
{
    return (m_selectedGroup.groupId && !m_selectedGroup.groupId->isEmpty()) || m_selectedGroup.isSuggested;
}

// --- load --------------------------------------------------------------------

void GiftSendController::load()
{
    runDetached(runLoad());
}

QCoro::Task<QList<PayeeGroup>> GiftSendController::fetchGroups()
{
    return m_ports.payees.fetchPeerGroups();
}

// Runs once at a time, and not again once accounts are there; after a failed or empty load it may
// be started anew. The controller can be destroyed while a request is under way, so each co_await
// is followed by a look at the guarded pointer before a member is touched.
QCoro::Task<> GiftSendController::runLoad()
{
    if (!m_accounts.isEmpty() || m_loading)
        co_return;
    QPointer<GiftSendController> self(this);
    m_loading = true;
    setPageState(PageState::Loading);
    const QList<PayeeGroup> groups = co_await fetchGroups();
    if (!self)
        co_return;
    // Two sets are kept: m_serverGroups as loaded, and m_groups as the working copy the wizard
    // reorders and puts amounts on. Step 1 rebuilds the second from the first.
    m_serverGroups = groups;
    m_groups = deepCopy(groups);
    if (m_groups.isEmpty())
        m_groups = defaultRelationGroups();
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    m_loading = false;
    QList<Account> eligible;
    for (const Account &a : fetched.accounts) {
        if (a.status.value_or(QString()) == QLatin1String("ACTIVE") && allowsGifts(a))
            eligible.append(a);
    }
    // Accounts in the currency of the gifts account come first. Without a gifts account, or when
    // no eligible account has that currency, the cash accounts are offered instead, so the two
    // sets are never mixed.
    QList<Account> kept;
    if (m_giftsAccount) {
        const QString wanted = m_giftsAccount->accountCurrency();
        for (const Account &a : std::as_const(eligible)) {
            if (a.currencyCode.value_or(QString()) == wanted)
                kept.append(a);
        }
    }
    if (kept.isEmpty()) {
        for (const Account &a : std::as_const(eligible)) {
            if (isCashAccount(a))
                kept.append(a);
        }
    }
    // The groups are shown before the request branch below, which may still wait for the server or
    // end in an error.
    changed();
    if (!m_parameters.contains(QStringLiteral("giftRequestId"))) {
        publishAccounts(kept);
        co_return;
    }
    const QString requestId = m_parameters.value(QStringLiteral("giftRequestId")).toString();
    // The whole text has to be a number: "42" passes, while "42a" and an empty text do not. No
    // request is sent for an id that fails.
    bool number = false;
    requestId.toLongLong(&number);
    m_giftRequestId = requestId;
    if (!number) {
        // A link whose request id is no number cannot be answered.
        setPageState(PageState::Error, QStringLiteral("Unknown error"));
        co_return;
    }
    co_await loadGiftRequest(kept);
}

// Loads the request being answered and presets the wizard from it, then narrows the accounts and
// publishes them. Publishing comes last because it can move the wizard past step 0, and that step
// reads the request's amount.
QCoro::Task<> GiftSendController::loadGiftRequest(QList<Account> accounts)
{
    QPointer<GiftSendController> self(this);
    const ApiResponse reply = co_await m_ports.server.send(
        QStringLiteral("GET"), QStringLiteral("gift/request/") + flow::pathSegment(*m_giftRequestId), std::nullopt);
    if (!self)
        co_return;
    // A successful reply without a request in it is treated as a failure too, with the general
    // message since the reply has none of its own.
    if (!reply.isSuccess() || !reply.giftRequest) {
        const QString message = reply.isSuccess() ? QStringLiteral("Unknown error") : reply.errorMessage();
        m_ports.popups.showErrorAlert(m_ports.window.translate(message));
        // The page says it too: it never stays loading.
        setPageState(PageState::Error, message);
        co_return;
    }
    m_giftRequest = reply.giftRequest;
    const QString phone = m_giftRequest->partyPhone.value_or(QString());
    // A requester whose phone is already saved is taken as that existing payee, with the group
    // selected. Otherwise the name and phone of the request stand in as if typed for a new payee.
    if (!selectGroupOfPhone(phone)) {
        m_payeeKind = GiftPayeeType::newPayee;
        m_payee = Payee();
        m_payee.nickName = m_giftRequest->partyName.value_or(QString());
        m_payee.accountNumber = phone;
        m_payee.transferValue = phone;
    } else {
        m_receivers = {m_payee};
    }
    m_giftAmount = m_giftRequest->amount;
    m_occasion = m_giftRequest->type.value_or(GiftType::other);
    m_remarks = m_giftRequest->remarks;
    Q_EMIT payeeKindChanged();
    Q_EMIT payeeChanged();
    Q_EMIT occasionChanged();
    changed();
    // A gift that answers a request is paid from an account in the request's currency. If none is
    // left, the empty list goes to publishAccounts(), which decides what the page shows.
    if (m_giftRequest->amount && !m_giftRequest->amount->currency.isEmpty()) {
        QList<Account> same;
        for (const Account &a : std::as_const(accounts)) {
            if (accountCurrencyCode(a) == m_giftRequest->amount->currency)
                same.append(a);
        }
        accounts = same;
    }
    publishAccounts(accounts);
}

// Looks for the first group with a payee of that phone. On a match it moves the group to the front
// of m_groups, puts the matching payee first in it, selects both and switches to the
// existing-payee kind; without a match nothing changes and false is returned.
bool GiftSendController::selectGroupOfPhone(const QString &phone)
{
    for (int g = 0; g < m_groups.size(); ++g) {
        QList<Payee> payees = m_groups.at(g).listPayees.value_or(QList<Payee>());
        if (std::none_of(payees.cbegin(), payees.cend(), [&phone](const Payee &p) { return hasPhone(p, phone); }))
            continue;
        // The partition is stable, so the others keep their order: with C holding the phone, A, B,
        // C becomes C, A, B.
        std::stable_partition(payees.begin(), payees.end(), [&phone](const Payee &p) { return hasPhone(p, phone); });
        // Removing a group inside the loop is fine only because this branch returns without
        // another turn.
        PayeeGroup group = m_groups.takeAt(g);
        group.listPayees = payees;
        m_groups.prepend(group);
        m_selectedGroup = group;
        m_payeeKind = GiftPayeeType::existingPayee;
        m_payee = payees.first();
        Q_EMIT payeeKindChanged();
        Q_EMIT payeeChanged();
        changed();
        return true;
    }
    return false;
}

void GiftSendController::publishAccounts(const QList<Account> &accounts)
{
    if (accounts.isEmpty()) {
        // Offline an empty list changes nothing: the loading view stays with its "Try again".
        if (m_ports.window.isOnline())
            setPageState(PageState::Empty);
        return;
    }
    m_accounts = accounts;
    m_accountIndex = 0;
    Q_EMIT accountsChanged();
    Q_EMIT accountIndexChanged();
    setPageState(PageState::Success);
    if (m_accounts.size() == 1) {
        // After the page is shown, the only account passes its step.
        QPointer<GiftSendController> self(this);
        // The pointer is passed as a parameter, not captured: the coroutine keeps its parameters
        // while suspended, but the lambda object and its captures are gone after this statement.
        // The step is checked again after the pause because the customer may already have gone on.
        runDetached([](QPointer<GiftSendController> self) -> QCoro::Task<> {
            co_await self->m_ports.clock.sleep(0);
            if (self && self->m_step == 0)
                self->onContinue();
        }(self));
    }
}

// --- the wizard --------------------------------------------------------------

QVariantList GiftSendController::accounts() const
{
    // An unknown balance is handed over as an invalid value, so the view can tell it from a
    // balance of 0. The label is the nickname, else the id's label, else the id's display text.
    QVariantList rows;
    for (const Account &account : m_accounts) {
        const AccountId id = account.id.value_or(AccountId());
        const QString nickname = account.accountNickname.value_or(QString());
        const std::optional<CurrencyAmount> balance = account.availableBalance;
        rows.append(QVariantMap{
            {QStringLiteral("label"), !nickname.isEmpty() ? nickname : id.label ? *id.label : id.displayText()},
            {QStringLiteral("number"), id.displayText()},
            {QStringLiteral("balance"), balance && balance->amount ? QVariant(*balance->amount) : QVariant()},
            {QStringLiteral("currency"), accountCurrencyCode(account)},
        });
    }
    return rows;
}

// The account can change only on step 0. The quick amounts, the gift amount's currency and the
// exchange are set up from it when that step is left, and would no longer fit another account.
void GiftSendController::selectAccount(int index)
{
    if (index < 0 || index >= m_accounts.size() || m_step != 0)
        return;
    // Only the ticks move: the tiles stay (a new list would rebuild them).
    m_accountIndex = index;
    Q_EMIT accountIndexChanged();
}

QVariantList GiftSendController::quickAmountItems() const
{
    QVariantList items;
    for (int i = 0; i < m_quickAmounts.size(); ++i) {
        const CurrencyAmount &entry = m_quickAmounts.at(i);
        const QString text = isFreeAmount(entry)
            ? m_ports.window.translate(entry.currency)
            : formatAmountWithCurrency(entry, [this](const QString &k) { return m_ports.window.translate(k); });
        items.append(QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("value"), i}});
    }
    return items;
}

// An index outside the list counts as the free entry, so the amount is then taken from the field
// and no missing quick entry is read.
bool GiftSendController::freeAmount() const
{
    return m_quickIndex < 0 || m_quickIndex >= m_quickAmounts.size() || isFreeAmount(m_quickAmounts.at(m_quickIndex));
}

// Choosing 2000 sets both the gift amount and m_amount to 2000 in the account's currency and fills
// the field. Choosing the free entry leaves no gift amount, sets m_amount to 0 and clears the
// field.
void GiftSendController::chooseQuickAmount(int index)
{
    if (index < 0 || index >= m_quickAmounts.size())
        return;
    m_ports.window.dismissKeyboard();
    const CurrencyAmount entry = m_quickAmounts.at(index);
    m_giftAmount = isFreeAmount(entry) ? std::nullopt : inCurrency(entry.amountValue());
    m_amount = entry.amountValue();
    // Set before the field is filled: onExchangeChanged() listens to the field and asks
    // freeAmount(), which reads this index.
    m_quickIndex = index;
    m_exchange->setAmount(m_giftAmount ? m_giftAmount->amount : std::nullopt);
    Q_EMIT amountChanged();
    Q_EMIT summariesChanged();
}

// Prepares the exchange from the chosen account to a copy of it in rials. The gift amount must be
// set beforehand, since it becomes the field's initial amount.
void GiftSendController::prepareExchange()
{
    const Account *from = selectedAccount();
    if (!from)
        return;
    Account to = *from;
    if (to.id) {
        const QString number = to.id->value.value_or(QString());
        // Replaces the three characters at positions 10 to 12 and keeps the rest:
        // "0123456789SAR456" becomes "0123456789YER456".
        to.id = to.id->copyWith(number.left(10) + QStringLiteral("YER") + number.mid(13));
    }
    flow::ExchangeOptions options;
    options.initialAmount = m_giftAmount;
    options.showRateLine = false;
    options.creditChoice = false;
    options.debitChoice = true;
    QCoro::connect(m_exchange->prepareExchange(*from, to, QStringLiteral("PC_F_GIFT"), options), this, [] {});
}

// Takes over what the amount field reports, on step 1 only, because the exchange stays connected
// for the controller's whole life. With a quick entry chosen, m_amount follows the field but the
// gift amount stays that of the entry.
void GiftSendController::onExchangeChanged()
{
    if (m_step != 1)
        return;
    m_amount = m_exchange->amountValue();
    const CurrencyAmount &converted = m_exchange->converted();
    if (!freeAmount())
        return;
    // Without a usable conversion, or with one into the account's own currency, the typed number
    // counts in the account's currency: 100 typed on a SAR account is 100 SAR. Otherwise the
    // converted amount becomes the gift amount.
    if (converted.currency.isEmpty() || converted.currency == currency() || !converted.amount)
        m_giftAmount = inCurrency(m_amount);
    else
        m_giftAmount = converted;
    Q_EMIT summariesChanged();
}

void GiftSendController::setSendLater(bool later)
{
    if (later == m_sendLater)
        return;
    m_sendLater = later;
    setFieldError(QStringLiteral("sendDate"), QString());
    Q_EMIT sendDateChanged();
}

QString GiftSendController::sendDateText() const
{
    return m_atDate ? formatDateTimeMinutes(*m_atDate) : QString();
}

QDate GiftSendController::firstSendDay() const
{
    return gifts::firstSendDate(QDateTime::currentDateTime()).date();
}

QDate GiftSendController::lastSendDay() const
{
    return gifts::lastSendDate(QDateTime::currentDateTime()).date();
}

// Only asks the view to open a picker, starting at the day chosen before or else at the first one
// allowed. The answer comes back through setSendDate(), which works out the bounds again from the
// time at that moment.
void GiftSendController::pickSendDate()
{
    m_ports.popups.closePopups(QVariant());
    const QDateTime now = QDateTime::currentDateTime();
    const QDate first = gifts::firstSendDate(now).date();
    Q_EMIT sendDateRequested(m_atDate ? m_atDate->date() : first, first, gifts::lastSendDate(now).date());
}

void GiftSendController::setSendDate(const QDate &day, int hour, int minute)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime picked(day, QTime(hour, minute));
    // Only a day the picker offers: from a day after now to the decade's last.
    if (!picked.isValid() || day < gifts::firstSendDate(now).date() || day > gifts::lastSendDate(now).date())
        return;
    // A refused day returns above and leaves the earlier date and its error text as they were.
    m_atDate = picked;
    setFieldError(QStringLiteral("sendDate"), QString());
    Q_EMIT sendDateChanged();
}

QVariantList GiftSendController::occasionItems() const
{
    QVariantList items;
    for (GiftType type : {GiftType::friday, GiftType::eidAlfitr, GiftType::eidAladha, GiftType::engagement,
                          GiftType::success, GiftType::other}) {
        const QString text = m_ports.window.translate(giftTypeName(type));
        items.append(QVariantMap{{QStringLiteral("text"), text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1).toLower()},
                                 {QStringLiteral("value"), int(type)}});
    }
    return items;
}

// The range check relies on friday being the first and other the last occasion in the enumeration.
void GiftSendController::setOccasion(int occasion)
{
    if (occasion < int(GiftType::friday) || occasion > int(GiftType::other) || occasion == int(m_occasion))
        return;
    m_occasion = GiftType(occasion);
    setFieldError(QStringLiteral("remarks"), QString());
    Q_EMIT occasionChanged();
}

void GiftSendController::setRemarks(const QString &remarks)
{
    if (remarks == m_remarks.value_or(QString()))
        return;
    m_remarks = remarks;
    setFieldError(QStringLiteral("remarks"), QString());
    Q_EMIT occasionChanged();
}

void GiftSendController::setNickName(const QString &name)
{
    if (name == m_payee.nickName.value_or(QString()))
        return;
    m_payee.nickName = name;
    setFieldError(QStringLiteral("nickName"), QString());
    Q_EMIT payeeChanged();
}

void GiftSendController::setPhone(const QString &phone)
{
    if (phone == m_payee.transferValue.value_or(QString()))
        return;
    // Both fields carry the phone, as they do for a picked contact and for a requester. The checks
    // and the search for a saved payee read transferValue; the rows fall back to accountNumber.
    m_payee.accountNumber = phone;
    m_payee.transferValue = phone;
    setFieldError(QStringLiteral("phone"), QString());
    Q_EMIT payeeChanged();
}

void GiftSendController::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT groupsChanged();
}

QVariantList GiftSendController::groups() const
{
    QVariantList rows;
    for (const PayeeGroup &group : m_groups) {
        rows.append(QVariantMap{{QStringLiteral("name"), m_ports.window.translate(group.name.value_or(QString()))},
                                {QStringLiteral("count"), int(group.listPayees.value_or(QList<Payee>()).size())}});
    }
    return rows;
}

// Finds the selected group's row by id, or by name for a suggested group that has none. A
// remembered position would not do, because m_groups is reordered by selectGroupOfPhone() and
// rebuilt after a reload. No selection gives -1.
int GiftSendController::groupIndex() const
{
    for (int i = 0; i < m_groups.size(); ++i) {
        const PayeeGroup &g = m_groups.at(i);
        if (m_selectedGroup.groupId && g.groupId == m_selectedGroup.groupId)
            return i;
        if (!m_selectedGroup.groupId && m_selectedGroup.isSuggested && !g.groupId && g.name == m_selectedGroup.name)
            return i;
    }
    return -1;
}

// The typed text is dropped from view as soon as the amount is changed in another way, because its
// value then no longer equals the amount. A payee without an amount reads "0".
QString GiftSendController::payeeAmountText(const Payee &payee) const
{
    const std::optional<double> amount = payee.amount ? payee.amount->amount : std::nullopt;
    // The text as typed while it still stands for the payee's amount.
    const auto typed = m_payeeAmountTexts.constFind(payee.id.value_or(QString()));
    if (typed != m_payeeAmountTexts.cend() && typedAmountValue(*typed) == amount)
        return *typed;
    return amount ? amountTextOf(*amount) : QStringLiteral("0");
}

QVariantList GiftSendController::groupPayees() const
{
    QVariantList rows;
    for (const Payee &payee : m_selectedGroup.listPayees.value_or(QList<Payee>())) {
        // Ticks are not stored on the rows: a row is ticked when a receiver has its id.
        const bool ticked = std::any_of(m_receivers.cbegin(), m_receivers.cend(),
                                        [&payee](const Payee &r) { return sameId(r, payee); });
        const QString value = payee.transferValue.value_or(payee.accountNumber.value_or(QString()));
        rows.append(QVariantMap{
            {QStringLiteral("title"), payee.nickName.value_or(QString())},
            {QStringLiteral("subtitle"), m_ports.window.translate(value)},
            {QStringLiteral("ticked"), ticked},
            {QStringLiteral("amount"),
             payeeAmountText(payee)},
        });
    }
    return rows;
}

// One flat list over all groups, narrowed by the search text without regard to case. choosePayee()
// counts rows with the same loops and the same filter, so a change to the order or the filter here
// must be made there too.
QVariantList GiftSendController::favourites() const
{
    QVariantList rows;
    const QString wanted = m_searchText.toLower();
    for (const PayeeGroup &group : m_groups) {
        for (const Payee &payee : group.listPayees.value_or(QList<Payee>())) {
            if (!wanted.isEmpty() && !payee.nickName.value_or(QString()).toLower().contains(wanted))
                continue;
            const QString value = payee.transferValue.value_or(payee.accountNumber.value_or(QString()));
            rows.append(QVariantMap{{QStringLiteral("title"), payee.nickName.value_or(QString())},
                                    {QStringLiteral("subtitle"), m_ports.window.translate(value)},
                                    {QStringLiteral("chosen"), sameId(payee, m_payee)}});
        }
    }
    return rows;
}

QString GiftSendController::totalText() const
{
    CurrencyAmount total;
    total.amount = receiversTotal(m_receivers);
    total.currency = currency();
    return m_ports.window.translate(QStringLiteral("Total")) + QLatin1Char(' ')
        + formatAmountWithCurrency(total, [this](const QString &k) { return m_ports.window.translate(k); });
}

// One line for each of the four steps, empty until that step has been passed; the last one stays
// empty. Returning to an earlier step empties the later lines again without clearing the choices
// behind them.
QStringList GiftSendController::summaries() const
{
    QStringList lines(4);
    const Account *account = selectedAccount();
    if (m_step >= 1 && account) {
        const QString nickname = account->accountNickname.value_or(QString());
        const AccountId id = account->id.value_or(AccountId());
        lines[0] = !nickname.isEmpty() ? nickname : id.label ? *id.label : id.displayText();
    }
    if (m_step >= 2 && m_giftAmount)
        lines[1] = formatAmountWithCurrency(*m_giftAmount, [this](const QString &k) { return m_ports.window.translate(k); });
    if (m_step >= 3) {
        if (m_payeeKind == GiftPayeeType::groupPayee) {
            const QString name = m_selectedGroup.name.value_or(QString());
            lines[2] = !name.isEmpty() ? m_ports.window.translate(name)
                                       : m_ports.window.translate(QStringLiteral("GiftPayeeType.groupPayee"));
        } else if (!m_payee.transferValue.value_or(QString()).isEmpty()) {
            lines[2] = payeeLine(m_payee);
        }
    }
    return lines;
}

QString GiftSendController::explanationLines() const
{
    QStringList lines;
    for (const Payee &payee : m_receivers)
        lines.append(payee.nickName.value_or(QString()) + QStringLiteral(": ") + payee.transferValue.value_or(QString()));
    return lines.join(QLatin1Char('\n'));
}

// Fills in only the amounts that are missing, so what the customer typed for a payee survives:
// with a gift of 1000, a row without an amount gets 1000 and a row at 500 keeps 500.
void GiftSendController::giveGroupAmounts()
{
    QList<Payee> payees = m_selectedGroup.listPayees.value_or(QList<Payee>());
    for (Payee &p : payees) {
        if (!p.amount)
            p.amount = m_giftAmount;
    }
    m_selectedGroup.listPayees = payees;
    // The ticked payees are copies: they take their row's amount too, or the
    // total would read 0 and Continue refuse the amounts the rows show.
    for (Payee &r : m_receivers) {
        auto row = std::find_if(payees.cbegin(), payees.cend(), [&r](const Payee &p) { return sameId(p, r); });
        if (!r.amount && row != payees.cend())
            r.amount = row->amount;
    }
}

void GiftSendController::onContinue()
{
    runDetached(runContinue());
}

// Handles Continue for the current step. A failed check returns without moving the step, so the
// customer stays where the error is shown. The method calls itself where a step needs no input or
// its missing receiver has just been added. While the payee editor or a review is open it does
// nothing.
QCoro::Task<> GiftSendController::runContinue()
{
    if (m_busy || reviewing())
        co_return;
    QPointer<GiftSendController> self(this);
    m_ports.window.dismissKeyboard();
    switch (m_step) {
    case 0: {
        if (!selectedAccount())
            co_return;
        // When a request is answered the list holds just the free entry, so the amount always
        // comes from the field, preset here with the requested one. The list is never empty, which
        // first() below relies on.
        m_quickAmounts = quickGiftAmounts(currency(), m_giftRequest.has_value());
        m_quickIndex = 0;
        if (m_giftRequest && m_giftRequest->amount && m_giftRequest->amount->amount)
            m_amount = *m_giftRequest->amount->amount;
        else
            m_amount = m_quickAmounts.first().amountValue();
        m_giftAmount = inCurrency(m_amount);
        Q_EMIT amountChanged();
        // The step is set before the exchange is prepared, because onExchangeChanged() ignores
        // whatever arrives while the step is not 1.
        setStep(1);
        prepareExchange();
        co_return;
    }
    case 1: {
        if (freeAmount()) {
            // The amount field's own checks (limits, decimals) first.
            const std::optional<flow::AmountSnapshot> taken = m_exchange->takeAmount();
            if (!taken)
                co_return;
            // A gift amount already set by onExchangeChanged() is kept, since it may be a
            // converted one. Only when there is none is the typed number taken in the account's
            // currency.
            if (!m_giftAmount)
                m_giftAmount = inCurrency(m_amount);
        } else {
            m_giftAmount = inCurrency(m_quickAmounts.at(m_quickIndex).amountValue());
        }
        // Both fields are checked before returning, so both messages can show at once. A date is
        // needed only for a gift sent later, remarks only for the occasion "other", and remarks of
        // blanks alone count as empty.
        const bool noDate = m_sendLater && !m_atDate;
        const bool noRemarks = m_occasion == GiftType::other && m_remarks.value_or(QString()).trimmed().isEmpty();
        setFieldError(QStringLiteral("sendDate"), noDate ? QStringLiteral("This field is required") : QString());
        setFieldError(QStringLiteral("remarks"), noRemarks ? QStringLiteral("This field is required") : QString());
        if (noDate || noRemarks)
            co_return;
        if (!m_giftAmount || m_giftAmount->amountValue() == 0) {
            m_ports.popups.showErrorAlert(m_ports.window.translate(QStringLiteral("amount can not be 0")));
            co_return;
        }
        // The receiver is known from the request, so step 2 is passed at once by continuing again.
        // Its checks still run: a requester taken as a new payee with a name missing or a phone of
        // the wrong length leaves the wizard on step 2 with the field errors.
        if (m_giftRequest) {
            giveGroupAmounts();
            for (Payee &r : m_receivers) {
                if (!r.amount)
                    r.amount = m_giftAmount;
            }
            setStep(2);
            co_await runContinue();
            co_return;
        }
        // Without a request the receiver step starts from fresh copies. Payee amounts from an
        // earlier pass would otherwise remain after the gift amount was changed, because
        // giveGroupAmounts() does not replace an amount that is already there.
        m_selectedGroup = PayeeGroup();
        m_groups = deepCopy(m_serverGroups);
        if (m_groups.isEmpty())
            m_groups = defaultRelationGroups();
        changed();
        setStep(2);
        co_return;
    }
    case 2: {
        if (m_payeeKind == GiftPayeeType::groupPayee) {
            if (!groupSelected()) {
                alert(QStringLiteral("You should select the group!"));
                co_return;
            }
            giveGroupAmounts();
        } else if (m_payeeKind == GiftPayeeType::existingPayee) {
            m_receivers.clear();
            // A payee found through a request stays chosen. Without a request the customer picks
            // one on step 3, so an earlier choice is cleared.
            if (!m_giftRequest) {
                m_selectedGroup = PayeeGroup();
                m_payee = Payee();
                Q_EMIT payeeChanged();
            }
        } else {
            const QString phone = m_payee.transferValue.value_or(QString());
            const bool noName = m_payee.nickName.value_or(QString()).trimmed().isEmpty();
            // The length is checked on the text as typed: 8 or 10 characters are refused, 9 pass.
            const QString phoneError = phone.isEmpty()      ? QStringLiteral("This field is required")
                                       : phone.size() != 9 ? QStringLiteral("Phone number must be 9 digits")
                                                            : QString();
            setFieldError(QStringLiteral("nickName"), noName ? QStringLiteral("This field is required") : QString());
            setFieldError(QStringLiteral("phone"), phoneError);
            if (noName || !phoneError.isEmpty())
                co_return;
            m_receivers.clear();
            m_selectedGroup = PayeeGroup();
            // If the phone typed is already saved, this turns the new payee into the existing one
            // and selects its group, so step 3 takes the path for existing payees instead of
            // adding the person twice. The result is not needed because the kind has been switched
            // inside.
            selectGroupOfPhone(phone);
        }
        changed();
        setStep(3);
        co_return;
    }
    case 3:
        break;
    default:
        co_return;
    }

    // Step 3: the receivers, the checks and the explanation.
    if (m_payeeKind == GiftPayeeType::existingPayee) {
        m_receivers.clear();
        m_selectedGroup = PayeeGroup();
        if (m_payee.id) {
            co_await applyAddedPayee(QVariant(m_payee.toJson().toVariantMap()), false);
            if (!self)
                co_return;
        }
    }
    // For a group or an existing payee an empty list means that nobody was chosen. A new person is
    // not saved yet: the editor opens with the selected group, and the saved person then becomes
    // the receiver.
    if (m_receivers.isEmpty()) {
        if (m_payeeKind != GiftPayeeType::newPayee) {
            m_ports.popups.showErrorAlert(kNoPayees);
            co_return;
        }
        if (!groupSelected()) {
            alert(QStringLiteral("You should select the group!"));
            co_return;
        }
        m_busy = true;
        const QVariant added = co_await m_ports.payees.openAddPayee(m_selectedGroup, m_payee, true);
        if (!self)
            co_return;
        // Cleared before the method calls itself below, which would otherwise return at its first
        // check.
        m_busy = false;
        if (!added.isValid() || added.isNull())
            co_return;
        QList<Payee> payees = m_selectedGroup.listPayees.value_or(QList<Payee>());
        // These members are in the list before the reload, so applyAddedPayee() keeps their
        // amounts and does not make them receivers. Payees that appear only afterwards, such as
        // the person just saved, join.
        for (Payee &p : payees)
            p.amount = m_giftAmount;
        m_selectedGroup.listPayees = payees;
        co_await applyAddedPayee(added, true);
        // Without a receiver by now, continuing again would only open the editor a second time.
        if (!self || m_receivers.isEmpty())
            co_return;
        co_await runContinue();
        co_return;
    }
    const Account *account = selectedAccount();
    const double total = receiversTotal(m_receivers);
    // An unknown balance counts as 0, so a gift above 0 is refused rather than sent unchecked. The
    // sum over all receivers is what counts: three at 1000 against a balance of 2500 makes 3000
    // and stops here.
    const double balance = account && account->availableBalance ? account->availableBalance->amountValue() : 0;
    if (total > balance) {
        alert(QStringLiteral("You don't have enough balance in your account!"));
        co_return;
    }
    if (!receiversHaveAmounts(m_receivers)) {
        m_ports.popups.showErrorAlert(m_ports.window.translate(QStringLiteral("amount can not be 0")));
        co_return;
    }
    // The minimum is for the whole gift, by currency and number of receivers, so it is compared
    // with the total and not with a single amount.
    const double minimum = minimumGiftTotal(currency(), int(m_receivers.size()));
    if (total < minimum) {
        m_ports.popups.showErrorAlert(m_ports.window.translate(QStringLiteral("Minimum amount is")) + QLatin1Char(' ')
                                      + plainAmountText(minimum));
        co_return;
    }
    // Answering a request takes an extra confirmation that names the requester. Only an answer of
    // true goes on; "Close" gives false, and an invalid answer reads as false too.
    if (m_giftRequest && m_giftRequest->id) {
        AlertOptions question;
        question.closeText = QStringLiteral("Close");
        question.onClose = [] () -> QCoro::Task<QVariant> { co_return false; };
        question.confirmText = QStringLiteral("Accept");
        question.onConfirm = [] () -> QCoro::Task<QVariant> { co_return true; };
        const QString text = m_ports.window.translate(
            QStringLiteral("Are you sure you want send a gift to %s. The amount will be deducted from your account."));
        const QVariant yes = co_await m_ports.popups.showErrorAlert(
            QString(text).replace(QStringLiteral("%s"), QLatin1Char(' ') + m_giftRequest->partyName.value_or(QString())),
            question);
        if (!self || !yes.toBool())
            co_return;
    }
    // The last confirmation lists each receiver with name and phone. Any result but the confirming
    // true leaves the wizard on step 3 with its choices kept, and runSend() is not reached.
    AlertOptions explanation;
    explanation.content = QUrl(QStringLiteral("qrc:/Zivra/Gifts/GiftSendExplanation.qml"));
    explanation.contentProperties = {{QStringLiteral("lines"), explanationLines()},
                                     {QStringLiteral("goldMode"), goldMode()}};
    explanation.closeText = QString();
    explanation.confirmText = QStringLiteral("Continue");
    explanation.onConfirm = [] () -> QCoro::Task<QVariant> { co_return true; };
    const QVariant go = co_await m_ports.popups.showCustomAlert(explanation, QUrl());
    if (!self || !go.toBool())
        co_return;
    m_ports.popups.closePopups(QVariant());
    co_await runSend();
}

void GiftSendController::onPrevious()
{
    runDetached(runPrevious());
}

QCoro::Task<> GiftSendController::runPrevious()
{
    if (m_busy || reviewing())
        co_return;
    if (m_step == 3) {
        // For an answered request step 2 was passed without the customer, so going back skips it
        // as well.
        setStep(m_giftRequest ? 1 : 2);
    } else if (m_step == 2) {
        // The field is filled while the step is still 2, so a change it reports at once is ignored
        // by onExchangeChanged() and the gift amount stays as it was.
        m_exchange->setAmount(m_amount);
        setStep(1);
    } else if (m_step == 1) {
        setStep(0);
    }
    co_return;
}

void GiftSendController::selectPayeeKind(int kind)
{
    if (const std::optional<GiftPayeeType> k = kindOf(kind))
        runDetached(runSelectPayeeKind(*k));
}

// Clears what belongs to another kind before switching. For a group the receivers may stay,
// because chooseGroup() replaces them; for a new person the typed fields start empty.
QCoro::Task<> GiftSendController::runSelectPayeeKind(GiftPayeeType kind)
{
    QPointer<GiftSendController> self(this);
    if (kind == GiftPayeeType::groupPayee) {
        m_selectedGroup = PayeeGroup();
    } else if (kind == GiftPayeeType::newPayee) {
        m_selectedGroup = PayeeGroup();
        m_receivers.clear();
        m_payee = Payee();
        m_payee.transferValue = QString();
        Q_EMIT payeeChanged();
    }
    m_payeeKind = kind;
    Q_EMIT payeeKindChanged();
    changed();
    if (kind == GiftPayeeType::existingPayee) {
        // Choosing a saved payee moves on by itself.
        co_await m_ports.clock.sleep(100);
        // The controller may be gone after the pause, hence the check. Continue then runs step 2,
        // which clears the receivers and opens the choice of a saved payee.
        if (self)
            self->onContinue();
    }
}

void GiftSendController::pickContact()
{
    runDetached(runPickContact());
}

QCoro::Task<> GiftSendController::runPickContact()
{
    QPointer<GiftSendController> self(this);
    // An empty result leaves the name and phone typed so far untouched.
    const std::optional<std::pair<QString, QString>> picked = co_await m_ports.payees.pickContactPhone();
    if (!self || !picked)
        co_return;
    m_payee.nickName = picked->first;
    m_payee.accountNumber = picked->second;
    m_payee.transferValue = picked->second;
    Q_EMIT payeeChanged();
}

void GiftSendController::chooseGroup(int index)
{
    if (index < 0 || index >= m_groups.size() || m_payeeKind != GiftPayeeType::groupPayee || m_step != 2)
        return;
    m_selectedGroup = m_groups.at(index);
    // The whole group starts ticked. These copies may have no amount yet; the Continue below runs
    // step 2, where giveGroupAmounts() fills both the rows and the receivers.
    m_receivers = m_selectedGroup.listPayees.value_or(QList<Payee>());
    changed();
    onContinue();
}

// Picks the group a new person will be saved into. Once there is a receiver the choice is closed,
// since the person then already belongs to a group.
void GiftSendController::chooseGroupForPerson(int index)
{
    if (index < 0 || index >= m_groups.size() || !m_receivers.isEmpty())
        return;
    m_selectedGroup = m_groups.at(index);
    changed();
}

// The index is a row of favourites() as filtered now, not a position within a group: if the search
// leaves only the third payee, that payee is row 0. An index past the last row changes nothing.
void GiftSendController::choosePayee(int index)
{
    int row = 0;
    const QString wanted = m_searchText.toLower();
    for (const PayeeGroup &group : std::as_const(m_groups)) {
        for (const Payee &payee : group.listPayees.value_or(QList<Payee>())) {
            if (!wanted.isEmpty() && !payee.nickName.value_or(QString()).toLower().contains(wanted))
                continue;
            if (row++ == index) {
                m_payee = payee;
                Q_EMIT payeeChanged();
                changed();
                return;
            }
        }
    }
}

// The payee is taken out first and then added again if ticked, so ticking twice cannot list
// someone twice. The receiver is a copy of the row with its present amount, and it goes to the end
// of the list.
void GiftSendController::togglePayee(bool on, int index)
{
    const QList<Payee> payees = m_selectedGroup.listPayees.value_or(QList<Payee>());
    if (index < 0 || index >= payees.size())
        return;
    const Payee &payee = payees.at(index);
    m_receivers.erase(std::remove_if(m_receivers.begin(), m_receivers.end(),
                                     [&payee](const Payee &r) { return sameId(r, payee); }),
                      m_receivers.end());
    if (on)
        m_receivers.append(payee);
    changed();
}

// Changes one row's amount and the copy among the receivers, if the payee is ticked; without the
// second write the total and the checks would use the old amount. Rows without an amount are
// refused, since there is nothing yet to edit.
void GiftSendController::setPayeeAmount(int index, const QString &text)
{
    QList<Payee> payees = m_selectedGroup.listPayees.value_or(QList<Payee>());
    if (index < 0 || index >= payees.size() || !payees.at(index).amount)
        return;
    Payee &payee = payees[index];
    const QString id = payee.id.value_or(QString());
    // The text before the edit is the one typed last or, for a first edit, the present amount as
    // text. keptAmountText() gets it together with the new text and decides what stays; that
    // result is stored and read as the number.
    const QString before = m_payeeAmountTexts.value(id, payee.amount->amount ? amountTextOf(*payee.amount->amount) : QString());
    const QString kept = keptAmountText(before, text, currency());
    m_payeeAmountTexts.insert(id, kept);
    payee.amount->amount = typedAmountValue(kept);
    m_selectedGroup.listPayees = payees;
    for (Payee &r : m_receivers) {
        if (sameId(r, payee))
            r.amount = payee.amount;
    }
    changed();
}

// Adds a group from either place it is offered. For a new person the typed payee goes into the
// editor and the wizard continues afterwards; otherwise the editor starts empty and the step
// stays.
void GiftSendController::addGroup()
{
    runDetached(runAddGroup(m_payeeKind == GiftPayeeType::newPayee));
}

QCoro::Task<> GiftSendController::runAddGroup(bool person)
{
    QPointer<GiftSendController> self(this);
    m_busy = true;
    // Built before the await: a conditional temporary among an awaited
    // call's arguments is destroyed twice by this compiler.
    const Payee typed = person ? m_payee : Payee();
    const QVariant added = co_await m_ports.payees.openAddPayee(PayeeGroup(), typed, false);
    if (!self)
        co_return;
    m_busy = false;
    if (!person) {
        co_await applyAddedPayee(added, false);
        co_return;
    }
    // Nothing was saved, so the typed person and the selection remain as they are.
    if (!added.isValid() || added.isNull())
        co_return;
    // The editor made a new group with the person in it: that group is the
    // person's (with no group chosen the saved person would be dropped).
    if (added.metaType() == QMetaType::fromType<QVariantMap>() && !groupSelected()) {
        const Payee saved = Payee::fromJson(QJsonObject::fromVariantMap(added.toMap()));
        if (saved.groupId && !saved.groupId->isEmpty()) {
            m_selectedGroup = PayeeGroup();
            // The id alone is enough here: applyAddedPayee() looks the group up in the reloaded
            // list and replaces this placeholder with the full one.
            m_selectedGroup.groupId = saved.groupId;
        }
    }
    co_await applyAddedPayee(added, true);
    if (self)
        co_await runContinue();
}

void GiftSendController::addGroupPayee()
{
    runDetached(runAddGroupPayee());
}

QCoro::Task<> GiftSendController::runAddGroupPayee()
{
    QPointer<GiftSendController> self(this);
    m_busy = true;
    const QVariant added = co_await m_ports.payees.openAddPayee(m_selectedGroup, Payee(), false);
    if (!self)
        co_return;
    m_busy = false;
    co_await applyAddedPayee(added, false);
}

// Brings the result of the payee editor into the wizard. A text is the id of a group to select, a
// map is a payee as JSON. A text always reloads the groups, a payee only when asked. Afterwards
// the selected group and its entry in m_groups are equal again, and payees new to the selection
// have the gift amount.
QCoro::Task<> GiftSendController::applyAddedPayee(QVariant item, bool reload)
{
    QPointer<GiftSendController> self(this);
    const bool isText = item.metaType() == QMetaType::fromType<QString>();
    std::optional<Payee> payee;
    if (item.metaType() == QMetaType::fromType<QVariantMap>())
        payee = Payee::fromJson(QJsonObject::fromVariantMap(item.toMap()));
    if (isText || reload) {
        const QList<PayeeGroup> groups = co_await fetchGroups();
        if (!self)
            co_return;
        m_serverGroups = groups;
        m_groups = deepCopy(groups);
    }
    // Remembered before the selection is replaced, as it tells the rows already shown from the new
    // ones below.
    const PayeeGroup before = m_selectedGroup;
    // An existing payee brings its own group along. A suggested group has no id until a payee is
    // saved into it, so it takes the id of that payee; otherwise the search below would be
    // skipped.
    if (payee && (m_payeeKind == GiftPayeeType::existingPayee || (!m_selectedGroup.groupId && m_selectedGroup.isSuggested)))
        m_selectedGroup.groupId = payee->groupId;
    if ((m_selectedGroup.groupId && !m_selectedGroup.groupId->isEmpty()) || isText) {
        // A text names the group itself. After a reload the payee's own group is taken, which may
        // differ from the one selected before; without a reload the selected group stays.
        const std::optional<QString> wanted = isText ? std::optional<QString>(item.toString())
            : (reload && payee)                      ? payee->groupId
                                                     : m_selectedGroup.groupId;
        auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                  [&wanted](const PayeeGroup &g) { return wanted && g.groupId == wanted; });
        // A group that is not in the list leaves nothing selected, so the next Continue asks for a
        // group again where one is needed.
        if (found == m_groups.end()) {
            m_selectedGroup = PayeeGroup();
        } else {
            QList<Payee> list = found->listPayees.value_or(QList<Payee>());
            // A payee saved a moment ago that the reloaded group does not
            // list yet is still the one chosen.
            if (payee && payee->id && std::none_of(list.cbegin(), list.cend(), [&payee](const Payee &p) { return sameId(p, *payee); }))
                list.append(*payee);
            const QList<Payee> earlier = before.listPayees.value_or(QList<Payee>());
            for (Payee &p : list) {
                auto known = std::find_if(earlier.cbegin(), earlier.cend(), [&p](const Payee &e) { return sameId(e, p); });
                // A payee listed before keeps its amount and its tick as they were. With a gift of
                // 1000, a member set to 500 stays at 500, and one added now gets 1000 and is
                // ticked.
                if (known != earlier.cend()) {
                    p.amount = known->amount;
                    continue;
                }
                p.amount = m_giftAmount;
                // For an existing payee the group is only the place where it was found: the other
                // members get an amount but do not become receivers.
                const bool joins = m_payeeKind != GiftPayeeType::existingPayee || (payee && sameId(p, *payee));
                if (joins && std::none_of(m_receivers.cbegin(), m_receivers.cend(),
                                          [&p](const Payee &r) { return sameId(r, p); }))
                    m_receivers.append(p);
            }
            // Written to the group in m_groups first and then copied into the selection, so a
            // later choice of the same group shows the added payee too.
            found->listPayees = list;
            m_selectedGroup = *found;
        }
    }
    changed();
    if (m_ports.popups.isPopupOpen())
        m_ports.popups.closePopups(QVariant());
}

void GiftSendController::back()
{
    // During a review, going back ends only the review and the page stays open.
    if (reviewing()) {
        cancelReview();
        return;
    }
    // Queued: the page leaves after this call, not inside it.
    QMetaObject::invokeMethod(this, &std::remove_reference_t<decltype(*this)>::closeRequested, Qt::QueuedConnection);
}

} // namespace zivra::gifts
