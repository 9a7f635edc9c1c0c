/*
 * Drives a three-step transfer form: step 0 takes the debit account, step 1 finds the receiver by
 * customer number, step 2 takes amount and purpose and starts the flow. Loading fills the debit
 * accounts and purposes; a lookup's reply is kept in m_lookup, from which the credit accounts are
 * rebuilt when the debit account changes. A quote for both chosen accounts leads from step 1 to
 * step 2. The work runs in detached coroutines that may outlast the controller, and a repeat
 * requested before loading ends waits in m_pendingRepeat.
 */
#include "internal_transfer_controller.h"
#include "transfer_kind.h"

#include "transfer_rules.h"
#include "transfers_logging.h"

#include "account_filters.h"
#include "html_entities.h"
#include "process_kinds.h"

#include <QCoro/QCoroTask>

namespace zivra::transfers {

namespace {

const QString kNotCorrect = QStringLiteral("Account number not correct!");
// The field takes a customer number only: the message says which number.
const QString kNotCustomerNumber = QStringLiteral("Customer number not correct! Enter the 7-digit customer number.");
const QString kNoReceiver =
    QStringLiteral("Account number not correct or not have a correct type of account to receive the money!");
const QString kRequired = QStringLiteral("This field is required");

QString accountNumberOf(const Account &account)
{
    return account.id ? account.id->value.value_or(QString()) : QString();
}

} // namespace


InternalTransferController::InternalTransferController(TransferPorts ports, SuccessHandler onSuccess,
                                                       QObject *parent)
    : TransferFormController(ports, 3, std::move(onSuccess), parent)
{
}

InternalTransferController::~InternalTransferController() = default;

void InternalTransferController::onStart()
{
    BaseController::onStart();
    runDetached(initInternalTransfer());
}

void InternalTransferController::reload()
{
    retry();
}

void InternalTransferController::setStep(int step)
{
    changeStep(step);
}

QVariantList InternalTransferController::debitChoices() const { return m_debit.tiles(); }
QVariantList InternalTransferController::creditChoices() const { return m_credit.tiles(); }
int InternalTransferController::debitIndex() const { return m_debit.index(); }
int InternalTransferController::creditIndex() const { return m_credit.index(); }

QString InternalTransferController::fromLabel() const
{
    return m_debit.label();
}

QString InternalTransferController::toLabel() const
{
    // The receiver is named from step 2 on, once an account is chosen. A known payee name goes
    // first, with the account's label in brackets after it.
    if (m_step < 2 || !m_credit.hasChoice())
        return QString();
    const QString label = m_credit.label();
    const QString name = m_payee.accountName.value_or(QString());
    return name.isEmpty() ? label : name + QStringLiteral(" (") + label + QLatin1Char(')');
}

QString InternalTransferController::beneficiaryName() const
{
    // Any missing level of the last lookup's reply gives an empty name; buildRequest then falls
    // back to the account number.
    if (!m_lookup || !m_lookup->party || !m_lookup->party->personalDetails)
        return QString();
    return m_lookup->party->personalDetails->fullName.value_or(QString());
}

void InternalTransferController::setAccountNumber(const QString &number)
{
    // Writing the same number again must not reach the lines below, which would drop the chosen
    // receiver.
    if (m_accountNumber == number)
        return;
    m_accountNumber = number;
    m_accountNumberError.clear();
    // The chosen account belongs to the old number. With it gone, Continue in step 1 looks the new
    // number up instead of quoting for the former receiver.
    m_credit.chosen = Account();
    // A typed number is no longer the saved payee's.
    m_payee = Payee();
    Q_EMIT accountNumberChanged();
    Q_EMIT accountsChanged();
}

void InternalTransferController::setNote(const QString &note)
{
    const QString kept = cutNote(note);
    // The comparison uses the note after cutNote, so a change that is cut away again sends no
    // signal.
    if (m_note == kept)
        return;
    m_note = kept;
    Q_EMIT noteChanged();
}

int InternalTransferController::noteLimit() const
{
    return kNoteLimit;
}

void InternalTransferController::setAddToFavourites(bool value)
{
    if (m_addToFavourites == value)
        return;
    m_addToFavourites = value;
    Q_EMIT favouritesChanged();
}

QVariantList InternalTransferController::purposeItems() const
{
    return m_purpose.rows([this](const QString &key) { return tr(key); });
}

QStringList InternalTransferController::purposeLabels() const
{
    return m_purpose.labels([this](const QString &key) { return tr(key); });
}

void InternalTransferController::setPurposeIndex(int index)
{
    if (m_purpose.choose(index))
        Q_EMIT purposesChanged();
}

QCoro::Task<> InternalTransferController::initInternalTransfer()
{
    // Turns null if the controller is destroyed while the coroutine waits, so it is tested after a
    // wait and before any member is touched.
    QPointer<InternalTransferController> self(this);
    AreasResponse areas = co_await m_ports.lists.fetchCurrencyAreas();
    if (!self)
        co_return;
    m_areas = std::move(areas);
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    m_debit.offered.clear();
    for (const Account &account : fetched.accounts) {
        if (isInternalDebitAccount(account))
            m_debit.offered.append(account);
    }
    m_accountNumber.clear();
    m_credit.chosen = Account();
    m_credit.offered.clear();
    // This must come before a debit account is selected below: refreshCreditAccounts would
    // otherwise offer the accounts of an earlier lookup again after a retry.
    m_lookup.reset();
    Q_EMIT accountNumberChanged();
    Q_EMIT accountsChanged();
    QList<Purpose> purposes = co_await m_ports.lists.fetchPurposes(paymentTypeOf(TransferKind::Internal));
    if (!self)
        co_return;
    m_purpose.offer(std::move(purposes));
    Q_EMIT purposesChanged();
    // Offline, the list state stays as it was, since an empty list then does not prove that there
    // are no accounts.
    if (m_ports.window.isOnline())
        setListState(m_debit.offered.isEmpty() ? PageState::Empty : PageState::Success);
    // A single account leaves nothing to choose, so it is selected at once, which also moves the
    // form on a step.
    if (m_debit.offered.size() == 1)
        selectTransferDebitAccount(m_debit.offered.first());
    // Set before the waiting repeat runs; otherwise repeatTransfer would put the record aside
    // again instead of filling the form.
    m_loaded = true;
    if (m_pendingRepeat) {
        auto [record, purpose] = std::move(*m_pendingRepeat);
        // The slot is emptied before the wait, so the same repeat cannot run a second time on a
        // later load.
        m_pendingRepeat.reset();
        co_await repeatTransfer(std::move(record), std::move(purpose));
    }
}

void InternalTransferController::retry()
{
    // The currency areas stand for the whole load: while they are missing or empty everything is
    // fetched again, and once they are there retry and reload do nothing.
    const bool areasLoaded = m_areas && m_areas->areas && !m_areas->areas->isEmpty();
    if (!areasLoaded)
        runDetached(initInternalTransfer());
}

void InternalTransferController::selectTransferDebitAccount(const Account &account)
{
    m_debit.chosen = account;
    // Needs the new debit account in place, because the credit accounts are filtered against it.
    // Continue in step 0 comes through here too, with the account already chosen, to refresh them
    // and move on.
    refreshCreditAccounts();
    setStep(m_step + 1);
    Q_EMIT accountsChanged();
}

void InternalTransferController::refreshCreditAccounts()
{
    // Works on the last lookup's reply, so changing the debit account needs no new request.
    // Without a lookup there is nothing to offer.
    m_credit.offered = m_lookup ? internalCreditChoices(m_lookup->accounts.value_or(QList<Account>()), m_debit.chosen)
                               : QList<Account>();
    for (Account &account : m_credit.offered) {
        // A label the account already has is kept; otherwise its nickname is used, and failing
        // that the id's display text.
        if (account.id && !account.id->label)
            account.id->label = account.accountNickname ? *account.accountNickname : account.id->displayText();
    }
    // Each refresh starts again from the first account, so an earlier choice among the credit
    // accounts does not survive it.
    m_credit.chosen = m_credit.offered.isEmpty() ? Account() : m_credit.offered.first();
    Q_EMIT accountsChanged();
}

void InternalTransferController::selectDebitAccount(int index)
{
    if (index >= 0 && index < m_debit.offered.size())
        selectTransferDebitAccount(m_debit.offered.at(index));
}

void InternalTransferController::selectCreditAccount(int index)
{
    if (index < 0 || index >= m_credit.offered.size())
        return;
    m_credit.chosen = m_credit.offered.at(index);
    Q_EMIT accountsChanged();
}

void InternalTransferController::validateCreditCustomer(bool markTyped)
{
    runDetached(validateCustomer(markTyped));
}

QCoro::Task<> InternalTransferController::validateCustomer(bool markTyped)
{
    QPointer<InternalTransferController> self(this);
    // True for a number the user typed, which may then be offered for saving. pickPayee passes
    // false and sets these flags itself.
    if (markTyped) {
        m_typedAccount = true;
        m_showAddToFavourites = true;
        m_addToFavourites = false;
        Q_EMIT favouritesChanged();
    }
    if (m_accountNumber.isEmpty()) {
        // Said under the field, as Continue does.
        m_accountNumberError = tr(kRequired);
        Q_EMIT accountNumberChanged();
        co_return;
    }
    // The former receiver goes before the number is checked, so a number that fails cannot leave
    // the old account chosen.
    m_credit.offered.clear();
    m_credit.chosen = Account();
    Q_EMIT accountsChanged();
    const std::optional<QString> customer = typedCustomerNumber(m_accountNumber);
    if (!customer) {
        showError(kNotCustomerNumber);
        co_return;
    }
    m_ports.popups.showPleaseWait();
    ApiResponse reply = co_await m_ports.accounts.lookupCustomerAccounts(*customer);
    if (!self)
        co_return;
    // Stored first, since refreshCreditAccounts reads its accounts from here.
    m_lookup = std::move(reply);
    refreshCreditAccounts();
    // Empty when the reply has no accounts, or none that internalCreditChoices accepts for the
    // chosen debit account.
    if (!m_credit.offered.isEmpty()) {
        m_ports.popups.closePopups(QVariant());
    } else {
        m_ports.popups.closePopups(QVariant());
        showError(kNoReceiver);
    }
}

void InternalTransferController::pickInternalPayee()
{
    runDetached(pickPayee());
}

QCoro::Task<> InternalTransferController::pickPayee()
{
    QPointer<InternalTransferController> self(this);
    m_ports.window.dismissKeyboard();
    const std::optional<Payee> chosen = co_await m_ports.prompts.pickFavourite(QStringLiteral("INTERNAL"), std::nullopt);
    if (!self || !chosen)
        co_return;
    const QString number = chosen->accountNumber.value_or(QString());
    // The lookup goes by customer, so the customer number is read out of the saved account number.
    // The full number is still needed below to rank the accounts found.
    const QString customer = customerNumberOf(number);
    if (customer.isEmpty()) {
        // No customer number can be read from it: say so rather than
        // leaving the form as it was.
        showError(kNotCorrect);
        co_return;
    }
    m_credit.offered.clear();
    m_accountNumber = customer;
    Q_EMIT accountNumberChanged();
    co_await validateCustomer(false);
    if (!self)
        co_return;
    // Set once the lookup is back: from here on toLabel and buildRequest take the names from the
    // payee. Saving is switched off, as the payee is a favourite already.
    m_payee = *chosen;
    m_typedAccount = false;
    m_showAddToFavourites = false;
    m_addToFavourites = false;
    Q_EMIT favouritesChanged();
    // The lookup chose the first account it offered. Ranking by the saved number can put another
    // one first, so the choice is made again.
    m_credit.offered = rankForPayee(m_credit.offered, number);
    m_credit.chosen = m_credit.offered.isEmpty() ? Account() : m_credit.offered.first();
    Q_EMIT accountsChanged();
}

void InternalTransferController::previous()
{
    if (m_step > 0)
        setStep(m_step - 1);
    Q_EMIT accountsChanged();
}

void InternalTransferController::continueTransfer()
{
    runDetached(continueStep());
}

QCoro::Task<> InternalTransferController::continueStep()
{
    m_ports.window.dismissKeyboard();
    switch (m_step) {
    case 0:
        if (isEmptyAccount(m_debit.chosen))
            showError(QStringLiteral("From Account is Empty"));
        else
            selectTransferDebitAccount(m_debit.chosen);
        break;
    case 1:
        // A chosen receiver goes straight to the quote, which moves the step. A number not looked
        // up yet is validated first and the form stays here, so it takes another Continue to reach
        // the quote.
        if (!isEmptyAccount(m_credit.chosen)) {
            co_await quoteInternalTransfer(std::nullopt);
        } else if (m_accountNumber.isEmpty()) {
            m_accountNumberError = tr(kRequired);
            Q_EMIT accountNumberChanged();
        } else {
            co_await validateCustomer(true);
        }
        break;
    case 2:
        // The amount first: its message shows under the field.
        m_amount = amountStep().takeAmount();
        if (!m_amount)
            break;
        // A purpose is required only when there are purposes to choose from; an empty list must
        // not block the transfer.
        if (!m_purpose.isEmpty() && !m_purpose.current()) {
            m_purpose.setError(tr(kRequired));
            Q_EMIT purposesChanged();
            break;
        }
        // The two empty checks have to precede the area check, which dereferences both account
        // ids. Each of them sends the user back to the step where the missing account is chosen.
        if (isEmptyAccount(m_debit.chosen)) {
            showError(QStringLiteral("From Account is Empty"));
            setStep(0);
        } else if (isEmptyAccount(m_credit.chosen)) {
            showError(QStringLiteral("To Account is Empty"));
            setStep(1);
        } else if (!areaAllowsTransfer(m_areas ? m_areas->areas : std::nullopt, *m_debit.chosen.id, *m_credit.chosen.id)) {
            showError(QStringLiteral("Cross currency transfer is not allowed."));
        } else {
            startFlow();
        }
        break;
    default:
        setStep(m_step + 1);
    }
}

QCoro::Task<> InternalTransferController::quoteInternalTransfer(std::optional<CurrencyAmount> initialAmount)
{
    QPointer<InternalTransferController> self(this);
    // The old amount was taken for an earlier quote, so it must not outlive a change of accounts.
    m_amount.reset();
    flow::ExchangeOptions options;
    options.initialAmount = std::move(initialAmount);
    const std::optional<double> rate =
        co_await amountStep().prepareExchange(m_debit.chosen, m_credit.chosen, QStringLiteral("PC_F_INTRNL"), options);
    // Without a rate the form stays on its current step.
    if (!self || !rate)
        co_return;
    // From step 1 this leads to step 2, the amount. From step 3 it goes back to 2 rather than
    // beyond the last step.
    setStep(m_step == 3 ? 2 : m_step + 1);
    Q_EMIT accountsChanged();
}

InternalTransferRequest InternalTransferController::buildRequest() const
{
    InternalTransferRequest request;
    request.paymentType = paymentTypeOf(TransferKind::Internal);
    Payee payee;
    payee.accountNumber = accountNumberOf(m_credit.chosen);
    // A saved payee's own names; else the holder the lookup named (the
    // bank keeps this name in its history), else the number itself.
    const bool saved = m_payee.accountName && !m_payee.accountName->isEmpty();
    // Names from the payee have their HTML entities decoded, while the lookup's name is passed on
    // as it came. A typed number has no nickname, so that stays empty.
    payee.nickName = m_payee.nickName ? decodeHtmlEntities(*m_payee.nickName) : QString();
    if (saved)
        payee.accountName = decodeHtmlEntities(*m_payee.accountName);
    else if (!beneficiaryName().isEmpty())
        payee.accountName = beneficiaryName();
    else
        payee.accountName = payee.accountNumber;
    payee.transferMode = QStringLiteral("ACC");
    request.payee = payee;
    if (m_amount)
        request.payout.amount = m_amount->amount;
    const std::optional<Purpose> purpose = m_purpose.current();
    // With no purpose chosen the code is left unset rather than sent as empty text.
    request.payout.purpose = purpose ? purpose->code : std::nullopt;
    request.payout.remarks = cutNote(m_note);
    request.payout.debitAccountId = m_debit.chosen.id.value_or(AccountId());
    return request;
}

TransferFormController::BuiltProcess InternalTransferController::buildProcess()
{
    const InternalTransferRequest request = buildRequest();
    auto process = std::make_shared<flow::TransferProcess>(request, true);
    // The quote goes along with the amount it was taken for.
    if (m_amount)
        process->setQuote(m_amount->quote);
    // Both are needed: the user asked for it, and the number was typed rather than picked from the
    // favourites.
    const bool savePayee = m_addToFavourites && m_typedAccount;
    if (savePayee) {
        Payee payee;
        payee.accountNumber = request.payee.accountNumber;
        payee.payeeType = QStringLiteral("INTERNAL");
        // The hook runs after this function has returned, so the payee is copied into it. The
        // prompts are held by reference and must still exist then; the controller itself is not
        // captured.
        process->afterSuccessHook = [&prompts = m_ports.prompts, payee]() { return prompts.askGroupFor(payee); };
    }
    flow::FlowStartOptions options;
    options.runFinishHook = savePayee;
    return {process, options};
}

void InternalTransferController::repeatInternalTransfer(TransferRecord record, std::optional<QString> purposeCode)
{
    runDetached(repeatTransfer(std::move(record), std::move(purposeCode)));
}

QCoro::Task<> InternalTransferController::repeatTransfer(TransferRecord record, std::optional<QString> purposeCode)
{
    if (!m_loaded) {
        // There is one slot, so a second repeat requested before loading ends replaces the first.
        m_pendingRepeat = std::make_pair(std::move(record), std::move(purposeCode));
        co_return;
    }
    if (purposeCode) {
        if (m_purpose.chooseWhere([&purposeCode](const Purpose &purpose) { return purpose.code == purposeCode; }))
            Q_EMIT purposesChanged();
    }
    // The steps are counted up from here: selecting the debit account makes it 1, and a successful
    // quote makes it 2.
    setStep(0);
    setNote(record.remarks.value_or(QString()));
    const QString debitNumber = record.debitAccountId ? record.debitAccountId->value.value_or(QString()) : QString();
    int found = -1;
    // With no debit number in the record the loop does not run; otherwise an account without a
    // number would match it.
    for (int i = 0; i < m_debit.offered.size() && !debitNumber.isEmpty(); ++i) {
        if (accountNumberOf(m_debit.offered.at(i)) == debitNumber) {
            found = i;
            break;
        }
    }
    // If the record's debit account is no longer offered, the form stays on step 0 with the note
    // filled in, and the user chooses another.
    if (found < 0)
        co_return;
    // This also rebuilds the credit accounts and resets their choice, so the receiver has to be
    // set after it.
    selectTransferDebitAccount(m_debit.offered.at(found));
    const QString receiver = record.receiverNumber.value_or(QString());
    AccountId id;
    id.value = receiver;
    id.displayValue = receiver;
    id.label = id.displayText();
    // The receiver is built from the record's number alone, without a lookup, so it need not be
    // among the offered credit accounts.
    m_credit.chosen = Account();
    m_credit.chosen.id = id;
    m_payee = Payee();
    // With a name here buildRequest treats the payee as saved and does not take the holder's name
    // from an earlier lookup.
    m_payee.accountName = record.receiverName && !record.receiverName->isEmpty() ? *record.receiverName : receiver;
    // Written directly, because setAccountNumber would clear the receiver and payee just set. The
    // field takes a customer number, while the chosen account keeps the full one.
    m_accountNumber = customerNumberOf(receiver);
    m_accountNumberError.clear();
    Q_EMIT accountNumberChanged();
    Q_EMIT accountsChanged();
    // A record without a receiver number cannot be quoted, so the form stops at step 1 for the
    // user to enter one.
    if (!receiver.isEmpty())
        co_await quoteInternalTransfer(record.amount);
}

} // namespace zivra::transfers
