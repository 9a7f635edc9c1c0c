/*
 * Runs the three-step form as a set of coroutines over shared choices: the load fills
 * m_debit.offered, choosing a debit account derives the credit choices from that same list, and
 * choosing a credit account checks the currency areas and gets a quote before step 2 opens. The
 * last continue takes the amount and the quote, and buildProcess then turns m_request into the
 * process to submit. Tapping a tile, pressing continue and repeating an earlier transfer all go
 * through the same two functions, selectSelfDebitAccount and chooseCreditAccount. The quote and
 * the amount belong to one pair of accounts and are dropped when a credit account is accepted.
 */
#include "self_transfer_controller.h"

#include "internal_transfer_controller.h"
#include "transfer_rules.h"

#include "formatting.h"
#include "process_kinds.h"

namespace zivra::transfers {

namespace {

// Empty both for an account without an id and for an id without a value, so a caller must rule out
// empty before it takes two equal numbers as a match.
QString numberOf(const Account &account)
{
    return account.id ? account.id->value.value_or(QString()) : QString();
}

} // namespace

SelfTransferController::SelfTransferController(TransferPorts ports, SuccessHandler onSuccess, QObject *parent)
    : TransferFormController(ports, 3, std::move(onSuccess), parent)
{
}

SelfTransferController::~SelfTransferController() = default;

void SelfTransferController::onStart()
{
    BaseController::onStart();
    runDetached(initSelfTransfer());
}

void SelfTransferController::reload()
{
    // Goes through retry(), so nothing is fetched while source accounts are already offered.
    retry();
}

void SelfTransferController::setStep(int step)
{
    if (!changeStep(step))
        return;
    // The labels depend on the step as well as on the accounts, so a step change has to announce
    // them too.
    Q_EMIT accountsChanged();
}

QVariantList SelfTransferController::debitChoices() const { return m_debit.tiles(); }
QVariantList SelfTransferController::creditChoices() const { return m_credit.tiles(); }
int SelfTransferController::debitIndex() const { return m_debit.index(); }
int SelfTransferController::creditIndex() const { return m_credit.index(); }

QString SelfTransferController::labelOf(const Account &account) const
{
    if (isEmptyAccount(account))
        return QString();
    const QString label = accountTile(account).value(QStringLiteral("label")).toString();
    return label + QStringLiteral(" - ") + tr(currencyFullNameKey(numberOf(account)));
}

QString SelfTransferController::fromLabel() const { return labelOf(m_debit.chosen); }
// After going back to step 0 a credit account is still set; the label is held back until step 1.
QString SelfTransferController::toLabel() const { return m_step >= 1 ? labelOf(m_credit.chosen) : QString(); }

void SelfTransferController::setNote(const QString &note)
{
    // The cut text is compared, so input that differs only past the limit emits nothing.
    const QString kept = cutNote(note);
    if (m_note == kept)
        return;
    m_note = kept;
    Q_EMIT noteChanged();
}

int SelfTransferController::noteLimit() const
{
    return kNoteLimit;
}

QCoro::Task<> SelfTransferController::initSelfTransfer()
{
    // The form can be destroyed while a reply is pending. The pointer is null then, and it is
    // tested after each await before a member is touched.
    QPointer<SelfTransferController> self(this);
    AreasResponse areas = co_await m_ports.lists.fetchCurrencyAreas();
    if (!self)
        co_return;
    m_areas = std::move(areas);
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    int active = 0;
    // Cleared first, or a second load would append the same accounts again.
    m_debit.offered.clear();
    for (const Account &account : fetched.accounts) {
        if (account.status.value_or(QString()) == QLatin1String("ACTIVE"))
            ++active;
        if (isSelfSourceAccount(account))
            m_debit.offered.append(account);
    }
    // The count is of active accounts before the cash and service filters.
    setListState(active >= 2 ? PageState::Success : PageState::Empty);
    Q_EMIT accountsChanged();
    // Set before the parked repeat runs; otherwise repeatTransfer would park the record again.
    m_loaded = true;
    if (m_pendingRepeat) {
        TransferRecord record = std::move(*m_pendingRepeat);
        m_pendingRepeat.reset();
        co_await repeatTransfer(std::move(record));
    }
}

void SelfTransferController::retry()
{
    if (m_debit.offered.isEmpty())
        runDetached(initSelfTransfer());
}

// Moves one step on from the current one, so it expects to start at step 0. The first credit
// choice is preselected and replaces an earlier one, also when continue on step 0 passes the
// account already chosen.
void SelfTransferController::selectSelfDebitAccount(const Account &account)
{
    m_debit.chosen = account;
    m_request.debitAccountId = account.id;
    m_credit.offered = selfCreditChoices(m_debit.offered, m_debit.chosen);
    if (!m_credit.offered.isEmpty())
        m_credit.chosen = m_credit.offered.first();
    else
        m_credit.chosen = Account();
    setStep(m_step + 1);
    Q_EMIT accountsChanged();
}

void SelfTransferController::selectDebitAccount(int index)
{
    if (index >= 0 && index < m_debit.offered.size())
        selectSelfDebitAccount(m_debit.offered.at(index));
}

void SelfTransferController::selectCreditAccount(int index)
{
    if (index >= 0 && index < m_credit.offered.size())
        runDetached(chooseCreditAccount(m_credit.offered.at(index), std::nullopt));
}

// The account is taken by value, because the caller's list may change while the quote is awaited.
// A pair the areas refuse leaves the earlier credit account in place, since m_credit is written
// only after the check.
QCoro::Task<> SelfTransferController::chooseCreditAccount(Account account, std::optional<CurrencyAmount> initialAmount)
{
    QPointer<SelfTransferController> self(this);
    if (isEmptyAccount(m_debit.chosen) || isEmptyAccount(account))
        co_return;
    // Without an area for an account only rials to rials pass.
    if (!areaAllowsTransfer(m_areas ? m_areas->areas : std::nullopt, *m_debit.chosen.id, *account.id)) {
        showError(QStringLiteral("Cross currency transfer is not allowed."));
        co_return;
    }
    m_credit.chosen = account;
    m_request.creditAccountId = account.id;
    Q_EMIT accountsChanged();
    // Cleared before the await, so a failed quote leaves no rate or amount of the earlier pair
    // behind.
    m_quote.reset();
    m_request.amount.reset();
    flow::ExchangeOptions options;
    options.initialAmount = std::move(initialAmount);
    const std::optional<double> rate =
        co_await amountStep().prepareExchange(m_debit.chosen, m_credit.chosen, QStringLiteral("PC_F_SELF"), options);
    // A failed quote has shown its message; the form stays on its step.
    if (!self || !rate)
        co_return;
    setStep(2);
}

void SelfTransferController::previous()
{
    if (m_step > 0)
        setStep(m_step - 1);
}

void SelfTransferController::continueTransfer()
{
    runDetached(continueStep());
}

QCoro::Task<> SelfTransferController::continueStep()
{
    m_ports.window.dismissKeyboard();
    switch (m_step) {
    case 0:
        if (isEmptyAccount(m_debit.chosen))
            showError(QStringLiteral("From Account is Empty"));
        else
            selectSelfDebitAccount(m_debit.chosen);
        break;
    case 1:
        if (isEmptyAccount(m_credit.chosen))
            showError(QStringLiteral("To Account is Empty"));
        else
            co_await chooseCreditAccount(m_credit.chosen, std::nullopt);
        break;
    default: {
        // The amount first: its message shows under the field.
        std::optional<flow::AmountSnapshot> taken = amountStep().takeAmount();
        if (!taken)
            break;
        m_quote = taken->quote;
        // The request carries the amount of the credit side; without a quote it stays empty.
        m_request.amount = m_quote ? m_quote->creditSideAmount() : std::nullopt;
        if (isEmptyAccount(m_debit.chosen)) {
            showError(QStringLiteral("From Account is Empty"));
            setStep(0);
        } else if (isEmptyAccount(m_credit.chosen)) {
            showError(QStringLiteral("To Account is Empty"));
            setStep(1);
        } else {
            startFlow();
        }
    }
    }
}

// Needs both chosen accounts to carry an id, as the remarks are built from the two ids, the note
// and the quoted rate. The ids are written again here, so the request follows the current choices.
TransferFormController::BuiltProcess SelfTransferController::buildProcess()
{
    m_request.debitAccountId = m_debit.chosen.id;
    m_request.creditAccountId = m_credit.chosen.id;
    m_request.remarks = selfTransferRemarks(m_note, *m_debit.chosen.id, *m_credit.chosen.id,
                                            m_quote ? m_quote->amountRate : std::nullopt);
    auto process = std::make_shared<flow::SelfTransferProcess>(m_request);
    process->setQuote(m_quote);
    return {process, flow::FlowStartOptions{}};
}

void SelfTransferController::repeatSelfTransfer(TransferRecord record)
{
    runDetached(repeatTransfer(std::move(record)));
}

// Before the load is done the record is only parked, and a later one replaces it. If the debit
// account is not offered, the form stays on step 0 with just the note filled in; if the receiver
// is not among the credit choices, it stops on step 1 with the first choice preselected.
QCoro::Task<> SelfTransferController::repeatTransfer(TransferRecord record)
{
    if (!m_loaded) {
        m_pendingRepeat = std::move(record);
        co_return;
    }
    setStep(0);
    setNote(record.remarks.value_or(QString()));
    const QString debitNumber = record.debitAccountId ? record.debitAccountId->value.value_or(QString()) : QString();
    int found = -1;
    // An empty number skips the loop, so it can't match an account that has no number either.
    for (int i = 0; i < m_debit.offered.size() && !debitNumber.isEmpty(); ++i) {
        if (numberOf(m_debit.offered.at(i)) == debitNumber) {
            found = i;
            break;
        }
    }
    if (found < 0)
        co_return;
    selectSelfDebitAccount(m_debit.offered.at(found));
    const QString receiver = record.receiverNumber.value_or(QString());
    for (const Account &candidate : std::as_const(m_credit.offered)) {
        if (!receiver.isEmpty() && numberOf(candidate) == receiver) {
            co_await chooseCreditAccount(candidate, record.amount);
            // Must return here: the list being walked may have changed during the await.
            co_return;
        }
    }
}

} // namespace zivra::transfers
