/*
 * Holds one withdrawal order while it is filled in and sends it. loadWithdrawalForm() settles the
 * branch and the account to debit, the setters take what is typed, and submit() checks the
 * quantity, then moves one step on or posts. Loading and posting are coroutines, so each checks a
 * QPointer to the controller after a wait before it touches a member. A successful order clears
 * the form once its dialog closes and then calls the page back; a failed one leaves the form
 * filled. duplicate() fills the same fields from an earlier order without sending anything.
 */
#include "gold_withdrawal_controller.h"

#include "gold_rules.h"

#include "account_filters.h"
#include "amount_in_words.h"
#include "amount_rules.h"
#include "digit_formatters.h"
#include "formatting.h"
#include "response_status.h"

namespace zivra::gold {

GoldWithdrawalController::GoldWithdrawalController(GoldPorts ports, QString routeAccount, Done onDone, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_routeAccount(std::move(routeAccount))
    , m_onDone(std::move(onDone))
{
}

GoldWithdrawalController::~GoldWithdrawalController() = default;

void GoldWithdrawalController::setStatus(PageState::Value status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

// The translated name is recased to one leading capital ("MAIN BRANCH" becomes "Main branch"),
// while value keeps the raw code, which is what setSelectedBranch() accepts.
QVariantList GoldWithdrawalController::branches() const
{
    QVariantList rows;
    for (const QString &code : branchCodeList()) {
        const QString name = tr(code);
        rows.append(QVariantMap{{QStringLiteral("text"), name.left(1).toUpper() + name.mid(1).toLower()},
                                {QStringLiteral("value"), code}});
    }
    return rows;
}

void GoldWithdrawalController::setSelectedBranch(const QString &branch)
{
    // A code outside branchCodeList() is ignored, so the selection can't name a branch the
    // dropdown lacks.
    if (m_selectedBranch == branch || !branchCodeList().contains(branch))
        return;
    m_selectedBranch = branch;
    Q_EMIT branchesChanged();
}

QString GoldWithdrawalController::standardSubtitle() const
{
    return tr(currencyFullNameKey(m_selectedAccount.value.value_or(QString()))) + QLatin1Char(' ');
}

void GoldWithdrawalController::setQuantityText(const QString &text)
{
    // Digits are brought to one form first; the separator is still looked for as a full stop and
    // as the Arabic decimal separator, U+066B.
    const QString typed = latinDigits(text);
    if (typed.contains(QLatin1Char('.')) || typed.contains(QChar(0x066B))) {
        // Whole grams only: the point is refused where it can be seen, not
        // dropped so that 0.5 becomes 05.
        m_quantityError = tr(QStringLiteral("Whole grams only"));
        // m_quantityText keeps its old value; the signal makes a bound field read it again beside
        // the error.
        Q_EMIT quantityChanged();
        return;
    }
    const QString digits = keptAmountText(m_quantityText, typed, QString(), true);
    // The error counts as well as the text. After a refused point the text is still "5" but an
    // error is held, so typing "5" again has to pass here for the message to go.
    if (m_quantityText == digits && !m_quantityError.isEmpty() == !withdrawalQuantityError(digits, {}).isEmpty())
        return;
    m_quantityText = digits;
    m_quantityError = withdrawalQuantityError(digits, [this](const QString &key) { return tr(key); });
    Q_EMIT quantityChanged();
}

QString GoldWithdrawalController::quantityWords() const
{
    // toInt() gives 0 for empty or unreadable text, which ends in no words at all.
    const int quantity = m_quantityText.toInt();
    if (quantity < 1)
        return QString();
    const QString number = m_selectedAccount.value.value_or(QString());
    const QString code = accountCurrency(m_selectedAccount);
    const QString unit = tr(code) + QLatin1Char(' ') + tr(currencyFullNameKey(number));
    return amountInWords(code, unit, m_quantityText, m_ports.text.languageCode());
}

void GoldWithdrawalController::setNote(const QString &note)
{
    // Remarks never set differ from an empty note, so a first empty note is still stored and
    // signalled.
    if (m_request.remarks && *m_request.remarks == note)
        return;
    m_request.remarks = note;
    Q_EMIT noteChanged();
}

void GoldWithdrawalController::retry()
{
    if (m_accounts.isEmpty())
        QCoro::connect(loadWithdrawalForm(), this, [] {});
}

QCoro::Task<> GoldWithdrawalController::loadWithdrawalForm()
{
    QPointer<GoldWithdrawalController> self(this);
    if (!m_accounts.isEmpty())
        co_return;
    // The first branch is preselected before the fetch, so the dropdown has a value while the
    // accounts load; a branch already chosen or duplicated stays.
    if (m_selectedBranch.isEmpty() && !branchCodeList().isEmpty()) {
        m_selectedBranch = branchCodeList().first();
        Q_EMIT branchesChanged();
    }
    setStatus(PageState::Loading);
    const QList<Account> accounts = co_await m_ports.server.fetchAccounts();
    if (!self)
        co_return;
    QList<AccountId> ids;
    // The id is read without a check, so isWithdrawalAccount() must accept only accounts that have
    // one.
    for (const Account &a : accounts) {
        if (isWithdrawalAccount(a, m_routeAccount))
            ids.append(*a.id);
    }
    if (ids.isEmpty()) {
        // Offline, an empty list says nothing about the customer's accounts, so the status stays
        // at Loading and retry() can run the load again.
        if (m_ports.server.isOnline())
            setStatus(PageState::Empty);
        co_return;
    }
    m_accounts = ids;
    // Set before the status changes, because standardSubtitle is read again on statusChanged.
    // quantityChanged follows since the quantity's words use this account's currency.
    m_selectedAccount = ids.first();
    setStatus(PageState::Success);
    Q_EMIT quantityChanged();
}

void GoldWithdrawalController::submit()
{
    QCoro::connect(submitGoldWithdrawal(), this, [] {});
}

QCoro::Task<> GoldWithdrawalController::submitGoldWithdrawal()
{
    QPointer<GoldWithdrawalController> self(this);
    // No wait lies between this check and m_sending being set, so a second tap can't post the
    // order twice.
    if (m_sending)
        co_return;
    // Validation: the message shows under the field.
    m_quantityError = withdrawalQuantityError(m_quantityText, [this](const QString &key) { return tr(key); });
    Q_EMIT quantityChanged();
    if (!m_quantityError.isEmpty())
        co_return;
    CurrencyAmount amount;
    amount.amount = double(m_quantityText.toInt());
    amount.currency = accountCurrency(m_selectedAccount);
    m_request.amount = amount;
    if (!m_request.remarks)
        m_request.remarks = QString();
    // Step 1 is the one that posts. From step 0 the first call checks the quantity, moves to 1 and
    // returns; the next call goes on to the balance check and the request.
    if (m_step != 1) {
        m_step += 1;
        Q_EMIT stepChanged();
        co_return;
    }
    if (exceedsBalance(*amount.amount, m_selectedAccount)) {
        showGoldAlert(m_ports.popups, tr(QStringLiteral("You don't have enough balance in your account!")));
        co_return;
    }
    m_sending = true;
    m_ports.popups.showPleaseWait();
    // Taken at sending time, so the current selection replaces any ids duplicate() copied into the
    // request.
    m_request.branchId = m_selectedBranch;
    m_request.debitAccountId = m_selectedAccount;
    const QJsonObject reply = co_await m_ports.server.send(QStringLiteral("POST"), QStringLiteral("switch/gold"), m_request.toJson());
    if (!self)
        co_return;
    m_sending = false;
    m_ports.popups.closePopups(QVariant());
    const std::optional<ResponseStatus> status = ResponseStatus::fromEnvelope(reply);
    // A reply without a readable status counts as a failure.
    if (!status || !status->isSuccess()) {
        // The form keeps what was typed.
        showGoldAlert(m_ports.popups, envelopeErrorMessage(status, readEnvelopeMessages(reply)));
        co_return;
    }
    SuccessDialogOptions options;
    options.message = tr(status->message && status->message->detail ? *status->message->detail : QString());
    co_await m_ports.popups.showSuccessDialog(options);
    if (!self)
        co_return;
    // Branch and account stay selected for a next order; the request, quantity and step start
    // over.
    m_request = GoldWithdrawalRequest();
    m_quantityText.clear();
    m_quantityError.clear();
    m_step = 1;
    Q_EMIT quantityChanged();
    Q_EMIT noteChanged();
    Q_EMIT stepChanged();
    // Called last, when the form is already reset; an empty std::function would throw if called.
    if (m_onDone)
        m_onDone();
}

void GoldWithdrawalController::duplicate(const GoldWithdrawalRequest &order)
{
    const WithdrawalDraft draft = duplicateOrder(order);
    m_request.branchId = draft.request.branchId;
    m_request.debitAccountId = draft.request.debitAccountId;
    m_request.remarks = draft.request.remarks;
    // An older order may name a branch no longer listed; the current selection then stays.
    if (!draft.selectedBranch.isEmpty() && branchCodeList().contains(draft.selectedBranch))
        m_selectedBranch = draft.selectedBranch;
    // A quantity below 1 leaves the field empty instead of showing 0. The request's amount isn't
    // copied, as submitGoldWithdrawal() works it out again from this text.
    m_quantityText = draft.quantity >= 1 ? QString::number(draft.quantity) : QString();
    m_quantityError.clear();
    m_step = draft.step;
    Q_EMIT branchesChanged();
    Q_EMIT quantityChanged();
    Q_EMIT noteChanged();
    Q_EMIT stepChanged();
}

} // namespace zivra::gold
