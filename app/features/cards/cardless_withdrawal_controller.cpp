#include "cardless_withdrawal_controller.h"

#include "card_detached.h"
#include "card_rules.h"

#include "amount_in_words.h"
#include "amount_rules.h"
#include "api_response.h"
#include "ports.h"
#include "outcome_unknown.h"

#include <QCoreApplication>
#include <QPointer>

namespace zivra::cards {

namespace {

QString cardlessDigits(const QString &text, int maxLength)
{
    QString out;
    for (const QChar c : text) {
        if (c.isDigit() && c.digitValue() >= 0 && out.size() < maxLength)
            out += QChar(u'0' + c.digitValue());
    }
    return out;
}

// An alert not waited for.
void showCardlessAlert(Popups &popups, const QString &message)
{
    QCoro::connect(popups.showErrorAlert(message), qApp, [](const QVariant &) {});
}

} // namespace

CardlessWithdrawalController::CardlessWithdrawalController(CardlessPorts ports, const QString &routeType,
                                                           std::function<void()> onSuccess, QObject *parent)
    : state::Controller(parent)
    , m_ports(ports)
    , m_onSuccess(std::move(onSuccess))
    , m_routeType(routeType)
{
    m_entries.kind = cardLessTypeForForm(routeType.isEmpty() ? std::nullopt : std::optional<QString>(routeType));
    m_step = firstStep();
}

void CardlessWithdrawalController::onStart()
{
    loadCardlessAccounts();
}

QString CardlessWithdrawalController::tr(const QString &key) const
{
    return m_ports.card.locale.translate(key);
}

QString CardlessWithdrawalController::title() const
{
    return tr(cardlessTitleKey(m_routeType));
}

const Account *CardlessWithdrawalController::selected() const
{
    return m_accountIndex >= 0 && m_accountIndex < m_accounts.size() ? &m_accounts.at(m_accountIndex) : nullptr;
}

QString CardlessWithdrawalController::currency() const
{
    const Account *account = selected();
    return account ? accountChoiceCurrency(*account) : QString();
}

QStringList CardlessWithdrawalController::subtitles() const
{
    const Account *account = selected();
    return {cardlessKindSubtitle(m_entries, [this](const QString &key) { return tr(key); }),
            m_step >= 2 && account ? accountChoiceName(*account) : QString(), QString()};
}

QVariantList CardlessWithdrawalController::accountRows() const
{
    QVariantList rows;
    for (const Account &account : m_accounts)
        rows.append(accountChoiceRow(account));
    return rows;
}

void CardlessWithdrawalController::loadCardlessAccounts()
{
    if (!m_accounts.isEmpty() || m_loading)
        return;
    runDetached(loadAccounts());
}

QCoro::Task<> CardlessWithdrawalController::loadAccounts()
{
    QPointer<CardlessWithdrawalController> self(this);
    m_loading = true;
    const QList<Account> all = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    m_loading = false;
    const QList<Account> eligible = cardlessAccounts(all);
    // Offline with nothing loaded: the loading view offers "Try again".
    if (eligible.isEmpty() && !m_ports.card.server.isOnline())
        co_return;
    m_accounts = eligible;
    m_accountIndex = m_accounts.isEmpty() ? -1 : 0;
    m_pageState = m_accounts.isEmpty() ? PageState::Empty : PageState::Success;
    Q_EMIT pageStateChanged();
    Q_EMIT changed();
}

void CardlessWithdrawalController::selectAccount(int index)
{
    if (index < 0 || index >= m_accounts.size() || index == m_accountIndex)
        return;
    m_accountIndex = index;
    Q_EMIT changed();
}

void CardlessWithdrawalController::setPhone(const QString &text)
{
    const QString digits = cardlessDigits(text, 9);
    if (digits == m_entries.phone)
        return;
    m_entries.phone = digits;
    Q_EMIT changed();
}

void CardlessWithdrawalController::setReceiverPart(int part, const QString &text)
{
    if (part < 0 || part > 3 || m_entries.name.at(part) == text)
        return;
    m_entries.name[part] = text;
    Q_EMIT changed();
}

void CardlessWithdrawalController::setAmountText(const QString &text)
{
    // Bounded; a number too long to read gets the maximum message. Whole
    // units: a point or a stray character is refused, never dropped.
    bool point = false;
    QString digits = keptWholeText(m_entries.amount, text, &point);
    if (digits.size() > 30)
        digits = m_entries.amount;
    m_pointRefused = point;
    m_entries.amount = digits;
    Q_EMIT changed(); // also when refused: the field goes back to the kept text
}

void CardlessWithdrawalController::setNote(const QString &text)
{
    if (text == m_entries.note)
        return;
    m_entries.note = text;
    Q_EMIT changed();
}

QString CardlessWithdrawalController::amountWords() const
{
    const qint64 value = typedAmount(m_entries.amount);
    if (value < 1 || currency().isEmpty())
        return {};
    return amountInWords(currency(), tr(currency() + QStringLiteral("-Full")), m_entries.amount,
                         m_ports.card.locale.languageCode());
}

QStringList CardlessWithdrawalController::receiverErrorTexts() const
{
    if (!m_receiverChecked || !forOther())
        return {QString(), QString(), QString(), QString(), QString()};
    return receiverErrors(m_entries);
}

QString CardlessWithdrawalController::amountError() const
{
    if (m_pointRefused)
        return tr(QStringLiteral("Whole numbers only"));
    // Shown while typing, from the first character on.
    if (m_step < 2 || (m_entries.amount.isEmpty() && !m_receiverChecked))
        return {};
    const std::optional<RuleMessage> error = cardlessAmountError(m_entries.amount, currency());
    if (!error)
        return {};
    return error->argument.isEmpty() ? tr(error->key) : tr(error->key) + QLatin1Char(' ') + error->argument;
}

bool CardlessWithdrawalController::validate()
{
    m_receiverChecked = true;
    bool valid = true;
    if (forOther()) {
        for (const QString &error : receiverErrors(m_entries))
            valid = valid && error.isEmpty();
    }
    if (m_step >= 1 && !selected())
        valid = false;
    if (m_step >= 2 && cardlessAmountError(m_entries.amount, currency()))
        valid = false;
    Q_EMIT changed();
    return valid;
}

void CardlessWithdrawalController::continueOrder()
{
    if (m_sending || m_pageState != PageState::Success || !validate())
        return;
    if (m_step < 2) {
        m_step += 1;
        m_receiverChecked = false;
        Q_EMIT changed();
        return;
    }
    const Account *account = selected();
    const double balance = account->availableBalance ? account->availableBalance->amount.value_or(0.0) : 0.0;
    if (double(typedAmount(m_entries.amount)) > balance) {
        showCardlessAlert(m_ports.card.popups, tr(QStringLiteral("You don't have enough balance in your account!")));
        return;
    }
    QPointer<CardlessWithdrawalController> self(this);
    // Money leaves the account: the PIN first; it is checked here and never sent.
    m_ports.pin.ask([self] {
        if (self)
            runDetached(self->submitCardlessOrder());
    });
}

void CardlessWithdrawalController::previous()
{
    if (!showsPrevious() || m_sending)
        return;
    m_step -= 1;
    m_receiverChecked = false;
    Q_EMIT changed();
}

QCoro::Task<> CardlessWithdrawalController::submitCardlessOrder()
{
    QPointer<CardlessWithdrawalController> self(this);
    const Account *account = selected();
    if (m_sending || !account)
        co_return;
    m_sending = true;
    m_ports.card.popups.showPleaseWait();
    // Built before the wait: temporaries in an awaited call's arguments are
    // not safe with this compiler.
    const QJsonObject body = cardlessOrder(m_entries, *account).toJson();
    const QString target = QStringLiteral("switch/cardless");
    const QJsonObject reply = co_await m_ports.card.server.send(QStringLiteral("POST"), target, body, true);
    if (!self)
        co_return;
    const ApiResponse response = ApiResponse::fromJson(reply);
    if (isOutcomeUnknown(response)) {
        // The order may have been made: these entries are never sent again
        // (still sending until they are cleared). The customer is told where
        // to look, and the form ends as after an order (the orders' list
        // reads itself again).
        co_await m_ports.card.popups.showErrorAlert(apiErrorMessage(response));
        if (!self)
            co_return;
        m_sending = false;
        clearEntries();
        finishCardlessOrder();
        co_return;
    }
    m_sending = false;
    if (replyCode(reply) != QStringLiteral("0")) {
        // The entries stay: Continue sends again.
        const QString message = apiErrorMessage(response);
        co_await m_ports.card.popups.showErrorAlert(message);
        co_return;
    }
    QString message;
    if (response.status && response.status->message)
        message = response.status->message->title.value_or(response.status->message->detail.value_or(QString()));
    SuccessDialogOptions success;
    success.message = message.isEmpty() ? QString() : tr(message);
    co_await m_ports.card.popups.showSuccessDialog(std::move(success));
    if (self)
        finishCardlessOrder();
}

void CardlessWithdrawalController::finishCardlessOrder()
{
    if (!m_onSuccess) {
        m_ports.card.navigator.back(QVariant(true));
        return;
    }
    clearEntries();
    m_onSuccess();
}

void CardlessWithdrawalController::clearEntries()
{
    // The form starts over on its first step, of the same kind.
    const CardLessType kind = m_entries.kind;
    m_entries = CardlessEntries();
    m_entries.kind = kind;
    m_step = firstStep();
    m_receiverChecked = false;
    Q_EMIT changed();
}

void CardlessWithdrawalController::pickContactPhone()
{
    runDetached(pickContact());
}

QCoro::Task<> CardlessWithdrawalController::pickContact()
{
    QPointer<CardlessWithdrawalController> self(this);
    const std::optional<QString> number = co_await m_ports.contacts.pickPhone();
    if (!self || !number)
        co_return;
    // Kept as picked: a number that is still too long fails at Continue.
    if (*number != m_entries.phone) {
        m_entries.phone = *number;
        Q_EMIT changed();
    }
}

void CardlessWithdrawalController::duplicate(const CardlessWithdrawal &entry)
{
    if (m_sending)
        return;
    if (entry.receiverName) {
        m_entries.name = {entry.receiverName->first.value_or(QString()), entry.receiverName->second.value_or(QString()),
                          entry.receiverName->third.value_or(QString()), entry.receiverName->last.value_or(QString())};
    }
    m_entries.phone = entry.receiverPhone.value_or(QString());
    m_entries.note = entry.note.value_or(QString());
    const qint64 amount = entry.amount && entry.amount->amount ? qint64(*entry.amount->amount) : 0;
    m_entries.amount = amount >= 1 ? QString::number(amount) : QString();
    m_step = 1;
    m_receiverChecked = false;
    Q_EMIT changed();
}

} // namespace zivra::cards
