/*
 * Collects a recurring payment in five steps (type, from, to, schedule, amount), then creates it
 * at the bank, shows its details and confirms it after the PIN. The ids and the amount gather in
 * m_instruction as the steps pass, while frequency, purpose, schedule and note are merged into a
 * copy just before sending. Choosing a destination also sets m_kind, which decides the limits, the
 * side of the amount and the kind passed to both the create and the confirm request. The entry
 * points for choosing a type or an account, continuing and going back do nothing while m_busy is
 * set, so a pending request keeps the state it started with. Creating and confirming are two
 * requests linked by the instruction id in m_created.
 */
#include "standing_instruction_controller.h"
#include "transfer_kind.h"

#include "instruction_requests.h"
#include "internal_transfer_controller.h"
#include "transfer_rules.h"
#include "transfers_logging.h"

#include "account_filters.h"
#include "flow_services.h"

#include <QCoreApplication>

namespace zivra::transfers {

namespace {

const QString kNoReceiver =
    QStringLiteral("Account number not correct or not have a correct type of account to receive the money!");
const QString kRequired = QStringLiteral("This field is required");

// An empty result means no id or no value in it; indexIn and the customer lookup both treat that
// as having no number.
QString numberOf(const Account &account)
{
    return account.id ? account.id->value.value_or(QString()) : QString();
}

// Number and payee id must both agree, so two saved payees with the same account number stay
// separate rows. An account with neither gives -1; without that test an empty choice would select
// the first row that also lacks both.
int indexIn(const QList<Account> &list, const Account &account)
{
    const QString number = numberOf(account);
    const QString payee = payeeIdOf(account);
    if (number.isEmpty() && payee.isEmpty())
        return -1;
    for (int i = 0; i < list.size(); ++i) {
        if (numberOf(list.at(i)) == number && payeeIdOf(list.at(i)) == payee)
            return i;
    }
    return -1;
}

QVariantList tilesOf(const QList<Account> &accounts)
{
    QVariantList out;
    for (const Account &account : accounts)
        out.append(accountTile(account));
    return out;
}

} // namespace

StandingInstructionController::StandingInstructionController(InstructionPorts ports,
                                                             std::function<void()> onSuccess, QObject *parent)
    : TransferFormController(ports.forms, 5, std::move(onSuccess), parent)
    , m_instructionPorts(ports)
{
}

StandingInstructionController::~StandingInstructionController() = default;

Translate StandingInstructionController::translator() const
{
    // The function holds a reference to the locale and not to this controller, so it may be used
    // for as long as the locale exists.
    return [&locale = m_ports.locale](const QString &key) { return locale.translate(key); };
}

void StandingInstructionController::pleaseWait()
{
    m_ports.popups.showPleaseWait();
}

void StandingInstructionController::closePopups()
{
    m_ports.popups.closePopups(QVariant());
}

void StandingInstructionController::setStep(int step)
{
    if (!changeStep(step))
        return;
    // Both signals are needed, since the account labels and the setup summary appear or vanish
    // with the step alone.
    Q_EMIT accountsChanged();
    Q_EMIT setupChanged();
}

QVariantList StandingInstructionController::processTypeChips() const
{
    return QVariantList{
        QVariantMap{{QStringLiteral("value"), int(Self)},
                    {QStringLiteral("label"), tr(QStringLiteral("InstructionType.self"))},
                    {QStringLiteral("selected"), m_type == Self}},
        QVariantMap{{QStringLiteral("value"), int(ToPayee)},
                    {QStringLiteral("label"), tr(QStringLiteral("InstructionType.payee"))},
                    {QStringLiteral("selected"), m_type == ToPayee}},
    };
}

QString StandingInstructionController::processTypeLabel() const
{
    // The summary texts each wait until their own step is passed: the type from step 1, the from
    // account from step 2, the to account from step 3 and the schedule from step 4.
    if (m_type == NoType || m_step == 0)
        return QString();
    return tr(m_type == Self ? QStringLiteral("InstructionType.self") : QStringLiteral("InstructionType.payee"));
}

QVariantList StandingInstructionController::fromChoices() const { return tilesOf(m_fromChoices); }
QVariantList StandingInstructionController::toChoices() const { return tilesOf(m_toChoices); }
int StandingInstructionController::fromIndex() const { return indexIn(m_fromChoices, m_from); }
int StandingInstructionController::toIndex() const { return indexIn(m_toChoices, m_to); }

QString StandingInstructionController::fromLabel() const
{
    if (m_step <= 1 || isEmptyAccount(m_from))
        return QString();
    return accountTile(m_from).value(QStringLiteral("label")).toString();
}

QString StandingInstructionController::toLabel() const
{
    if (m_step <= 2 || isEmptyAccount(m_to))
        return QString();
    return accountTile(m_to).value(QStringLiteral("label")).toString();
}

QStringList StandingInstructionController::frequencyLabels() const
{
    return m_frequency.labels(translator());
}

void StandingInstructionController::setFrequencyIndex(int index)
{
    if (index != m_frequency.index() && m_frequency.choose(index))
        Q_EMIT setupChanged();
}

void StandingInstructionController::chooseEndKind(int index)
{
    if (m_schedule.chooseEndKind(index == 0))
        Q_EMIT setupChanged();
}

void StandingInstructionController::setInstances(const QString &text)
{
    // Checked while typing.
    if (m_schedule.setInstances(text, translator()))
        Q_EMIT setupChanged();
}

QString StandingInstructionController::setupSummary() const
{
    if (m_step <= 3)
        return QString();
    // value() gives an empty text for an index outside the list, such as -1 while no frequency is
    // chosen.
    const QString frequency = frequencyLabels().value(m_frequency.index());
    return scheduleSummary(frequency, m_schedule.startDate, m_schedule.endsOnDate, m_schedule.endDate,
                           m_schedule.instances, translator());
}

QVariantList StandingInstructionController::purposeItems() const
{
    return m_purpose.rows([this](const QString &key) { return tr(key); });
}

QVariantList StandingInstructionController::frequencyItems() const
{
    return m_frequency.rows([this](const QString &key) { return tr(key); });
}

QStringList StandingInstructionController::purposeLabels() const
{
    return m_purpose.labels(translator());
}

void StandingInstructionController::setPurposeIndex(int index)
{
    if (index != m_purpose.index() && m_purpose.choose(index))
        Q_EMIT purposesChanged();
}

void StandingInstructionController::setNote(const QString &note)
{
    if (m_note == note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

QVariant StandingInstructionController::pickerDates(const QString &which) const
{
    return m_schedule.pickerDates(which, m_instructionPorts.calendar.today());
}

void StandingInstructionController::setPickedDate(const QString &which, const QDate &date)
{
    if (m_schedule.setPickedDate(which, date))
        Q_EMIT setupChanged();
}

// Fetches one list after the other and announces the first two as they arrive, so the dropdowns
// can fill before the accounts are there. The page's state is set only at the end, from the
// accounts.
QCoro::Task<> StandingInstructionController::initStandingInstruction()
{
    QPointer<StandingInstructionController> self(this);
    QList<EnumRepresentation> frequencies = co_await m_ports.lists.fetchPaymentFrequencies();
    if (!self)
        co_return;
    m_frequency.offer(std::move(frequencies));
    Q_EMIT setupChanged();
    QList<Purpose> purposes = co_await m_ports.lists.fetchPurposes(paymentTypeOf(TransferKind::Internal));
    if (!self)
        co_return;
    m_purpose.offer(std::move(purposes));
    Q_EMIT purposesChanged();
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    QList<Account> own;
    for (const Account &account : fetched.accounts) {
        if (isActiveCashAccount(account))
            own.append(account);
    }
    // An empty list can mean a customer without a fitting account or a failed fetch. Being offline
    // decides: no accounts offline gives Error, no accounts online gives Empty. The Error path
    // returns before m_own is replaced, so accounts from an earlier load are kept.
    const bool online = m_ports.window.isOnline();
    if (own.isEmpty() && !online) {
        setListState(PageState::Error);
        co_return;
    }
    m_own = std::move(own);
    setListState(m_own.isEmpty() ? PageState::Empty : PageState::Success);
}

// Refilters the loaded accounts for the chosen type without a new fetch. A value other than the
// two types clears the type and leaves the step as it is.
void StandingInstructionController::chooseProcessType(int type)
{
    if (m_busy)
        return;
    if (type != Self && type != ToPayee) {
        m_type = NoType;
        Q_EMIT processTypeChanged();
        return;
    }
    m_type = type;
    m_fromChoices.clear();
    for (const Account &account : m_own) {
        if (type == Self ? offersSelfTransfer(account) : offersInternalTransfer(account))
            m_fromChoices.append(account);
    }
    // A from account chosen earlier survives a change of type only if the new type offers it too;
    // otherwise an account missing from the tiles could still be continued with.
    if (indexIn(m_fromChoices, m_from) < 0)
        m_from = Account();
    Q_EMIT processTypeChanged();
    Q_EMIT accountsChanged();
    setStep(1);
}

void StandingInstructionController::chooseFromAccount(int index)
{
    if (!m_busy && index >= 0 && index < m_fromChoices.size())
        runDetached(selectFromAccount(m_fromChoices.at(index)));
}

void StandingInstructionController::chooseToAccount(int index)
{
    if (!m_busy && index >= 0 && index < m_toChoices.size())
        runDetached(selectToAccount(m_toChoices.at(index)));
}

// Own destinations come from the loaded accounts at once, while payees are fetched behind the wait
// popup. The step moves only after the destinations are in place.
QCoro::Task<> StandingInstructionController::selectFromAccount(Account account)
{
    QPointer<StandingInstructionController> self(this);
    m_from = account;
    m_instruction.debitAccountId = account.id;
    // The destinations depend on the source and the type, so the earlier one is dropped, even when
    // continue on step 1 passes the same source again.
    m_to = Account();
    m_toChoices.clear();
    Q_EMIT accountsChanged();
    if (m_type == Self) {
        m_toChoices = ownInstructionDestinations(m_own, m_from);
        Q_EMIT accountsChanged();
        setStep(2);
        co_return;
    }
    setBusy(true);
    pleaseWait();
    const QList<PayeeGroup> groups = co_await m_ports.payees.fetchGroups(QStringLiteral("INTERNAL"));
    if (!self)
        co_return;
    m_toChoices = payeeRows(groups, translator());
    setBusy(false);
    Q_EMIT accountsChanged();
    setStep(2);
    closePopups();
}

// Settles the destination in one of three ways: an own account is checked against the currency
// areas, a payee that is not internal is taken as it is, and an internal payee is looked up at the
// bank first. The account must be a copy, because continue on step 2 passes m_to itself, which is
// cleared below before it is set again.
QCoro::Task<> StandingInstructionController::selectToAccount(Account account)
{
    QPointer<StandingInstructionController> self(this);
    // A new destination starts the schedule over.
    m_schedule.clear();
    m_instruction.instances.reset();
    Q_EMIT setupChanged();
    setBusy(true);
    pleaseWait();
    if (m_type == Self) {
        const AreasResponse areas = co_await m_ports.lists.fetchCurrencyAreas();
        if (!self)
            co_return;
        setBusy(false);
        closePopups();
        // A refused pair leaves the form on step 2 with m_to, m_kind and the instruction's ids
        // unchanged.
        if (!m_from.id || !account.id || !areaAllowsTransfer(areas.areas, *m_from.id, *account.id)) {
            showError(QStringLiteral("Cross currency transfer is not allowed."));
            co_return;
        }
        m_to = account;
        m_instruction.creditAccountId = account.id;
        m_instruction.payeeId.reset();
        m_kind = InstructionKind::SelfTransfer;
        Q_EMIT accountsChanged();
        setStep(3);
        co_return;
    }
    // Cleared so that an empty m_to after the branches means that no receiver was found.
    m_to = Account();
    if (!isInternalPayeeRow(account)) {
        m_kind = InstructionKind::DomesticTransfer;
        m_to = account;
        // Here the payee id alone names the receiver; a credit account id left from an earlier
        // choice would still be sent.
        m_instruction.creditAccountId.reset();
        m_instruction.payeeId = payeeIdOf(account);
    } else {
        m_kind = InstructionKind::InternalFundTransfer;
        const QString customer = customerNumberOf(numberOf(account));
        // (No co_await inside a conditional expression: GCC 12 gets its temporaries wrong.)
        ApiResponse reply;
        // Without a customer number the reply stays empty, the loop below finds nothing and the
        // form reports that there is no receiver.
        if (!customer.isEmpty())
            reply = co_await m_ports.accounts.lookupCustomerAccounts(customer);
        if (!self)
            co_return;
        for (const Account &candidate : reply.accounts.value_or(QList<Account>())) {
            // The account with the payee's number counts only if it can also take cash and lies in
            // the same rial region as the source. A customer with three accounts of which one has
            // that number thus yields one candidate at most to test for the other two conditions,
            // unless numbers repeat.
            if (isCashOutAccount(candidate) && sameRialRegion(candidate, m_from) && sameAccountNumber(candidate, account)) {
                // m_to keeps the payee's row, so that toIndex() still finds it by number and payee
                // id, while the request gets the id of the account the bank returned.
                m_to = account;
                m_instruction.creditAccountId = candidate.id;
                m_instruction.payeeId = payeeIdOf(account);
                break;
            }
        }
    }
    setBusy(false);
    closePopups();
    Q_EMIT accountsChanged();
    if (isEmptyAccount(m_to)) {
        showError(kNoReceiver);
        co_return;
    }
    setStep(3);
}

// Both checks run before the result is formed, so a missing frequency and a wrong schedule show
// their errors together.
bool StandingInstructionController::validateSetup()
{
    m_frequency.setError(m_frequency.index() < 0 ? tr(kRequired) : QString());
    const bool scheduled = m_schedule.validate(translator());
    Q_EMIT setupChanged();
    return m_frequency.error().isEmpty() && scheduled;
}

void StandingInstructionController::continueTransfer()
{
    if (!m_busy)
        runDetached(continueStandingInstruction());
}

// Steps 1 and 2 run the same selection as a tap on a tile. Continuing from step 1 therefore
// fetches the payees again and drops the destination, and continuing from step 2 starts the
// schedule over.
QCoro::Task<> StandingInstructionController::continueStandingInstruction()
{
    if (m_busy)
        co_return;
    m_ports.window.dismissKeyboard();
    switch (m_step) {
    case 0:
        if (m_type != NoType)
            setStep(1);
        break;
    case 1:
        if (isEmptyAccount(m_from))
            showError(QStringLiteral("From Account is Empty"));
        else
            co_await selectFromAccount(m_from);
        break;
    case 2:
        if (isEmptyAccount(m_to))
            showError(QStringLiteral("To Account is Empty"));
        else
            co_await selectToAccount(m_to);
        break;
    case 3:
        if (validateSetup())
            co_await quoteInstruction();
        break;
    default: {
        // The amount first: its message shows under the field.
        const std::optional<flow::AmountSnapshot> taken = amountStep().takeAmount();
        if (!taken)
            break;
        // A domestic transfer is sent with the amount of the debit side, the other two kinds with
        // that of the credit side; quoteInstruction makes the same split when it sets
        // creditChoice.
        const bool debitSide = m_kind == InstructionKind::DomesticTransfer;
        if (taken->quote)
            m_instruction.amount = debitSide ? taken->quote->debitSideAmount() : taken->quote->creditSideAmount();
        co_await submitInstruction();
    }
    }
}

// Prepares the amount step for the chosen kind, and opens it only if a rate came back.
QCoro::Task<> StandingInstructionController::quoteInstruction()
{
    QPointer<StandingInstructionController> self(this);
    QString limits = QStringLiteral("PC_F_SELF");
    Account to = m_to;
    if (m_kind == InstructionKind::InternalFundTransfer) {
        limits = QStringLiteral("PC_F_INTRNL");
        // m_to is the payee's row here, so the quote gets an account holding just the id found by
        // the lookup. For a domestic transfer no credit account is known and an empty one is
        // passed.
        to = Account();
        to.id = m_instruction.creditAccountId;
    } else if (m_kind == InstructionKind::DomesticTransfer) {
        limits = QStringLiteral("PC_F_DOM_NEFT");
        to = Account();
    }
    const bool debitSide = m_kind == InstructionKind::DomesticTransfer;
    // The accounts may have changed since the last quote, so its amount must not stay in the
    // instruction.
    m_instruction.amount.reset();
    flow::ExchangeOptions options;
    options.creditChoice = !debitSide;
    setBusy(true);
    const std::optional<double> rate = co_await amountStep().prepareExchange(m_from, to, limits, options);
    if (!self)
        co_return;
    setBusy(false);
    // Without a rate the exchange service has said why; the step stays.
    if (rate)
        setStep(4);
}

// Works on a copy, so m_instruction keeps only what the steps put there and can be filled again
// after a failure. Purpose and remarks are reset before they are set, which leaves them out when
// there is nothing to send. A purpose picked for a payee, for example, is not sent once the type
// is changed to Self.
PaymentInstruction StandingInstructionController::filledInstruction() const
{
    PaymentInstruction out = m_instruction;
    out.type = QStringLiteral("REC");
    if (const std::optional<EnumRepresentation> frequency = m_frequency.current())
        out.frequency = frequency->value;
    out.purpose.reset();
    const std::optional<Purpose> purpose = m_purpose.current();
    if (m_type == ToPayee && purpose)
        out.purpose = purpose->code;
    m_schedule.applyTo(out);
    out.remarks.reset();
    if (!m_note.isEmpty())
        out.remarks = m_note;
    return out;
}

// Creates the instruction and lets the customer check its details, then asks for the PIN. Nothing
// is confirmed here: that happens in the PIN callback, with the id kept in m_created.
QCoro::Task<> StandingInstructionController::submitInstruction()
{
    QPointer<StandingInstructionController> self(this);
    const PaymentInstruction instruction = filledInstruction();
    // A missing amount, a missing number in it, zero and a negative value all end here before any
    // request is made.
    if (!instruction.amount || instruction.amount->amount.value_or(0.0) <= 0.0) {
        showError(kRequired);
        co_return;
    }
    setBusy(true);
    pleaseWait();
    const PaymentInstruction created = co_await createPaymentInstruction(m_instructionPorts.api, instruction, m_kind);
    if (!self)
        co_return;
    closePopups();
    // A reply without a status counts as a failure. The form stays on the amount step and
    // m_created is not touched.
    if (!created.status || !created.status->isSuccess()) {
        setBusy(false);
        showErrorText(instructionErrorText(created, translator()));
        co_return;
    }
    m_created = created;
    const bool confirmed = co_await m_instructionPorts.dialogs.showDetails(instructionDetailsRows(created, m_frequency.items(), translator()));
    if (!self)
        co_return;
    // Released before the PIN prompt, as the request is over; confirmPaymentInstruction sets it
    // again for its own. If the details are declined, the form stays on the amount step and can be
    // continued.
    setBusy(false);
    if (!confirmed)
        co_return;
    // The callback can run after this coroutine has ended and the form is gone, so it holds the
    // guarded pointer and not this.
    const bool shown = m_ports.flow.askPin([self] {
        if (self)
            runDetached(self->confirmPaymentInstruction());
    });
    if (!shown)
        showError(QStringLiteral("Unknown error"));
}

// Needs the id from a successful create and stops with an error without one. The kind must still
// be the one the instruction was created with, since it is passed along with the id.
QCoro::Task<> StandingInstructionController::confirmPaymentInstruction()
{
    QPointer<StandingInstructionController> self(this);
    if (!m_created || !m_created->instructionId || m_created->instructionId->isEmpty()) {
        showError(QStringLiteral("Unknown error"));
        co_return;
    }
    setBusy(true);
    pleaseWait();
    const PaymentInstruction reply =
        co_await confirmPaymentInstructionRequest(m_instructionPorts.api, m_kind, *m_created->instructionId);
    if (!self)
        co_return;
    closePopups();
    if (!reply.status || !reply.status->isSuccess()) {
        setBusy(false);
        showErrorText(instructionErrorText(reply, translator()));
        co_return;
    }
    qCInfo(lcTransfers) << "standing instruction confirmed";
    co_await m_instructionPorts.dialogs.showSuccess(tr(QStringLiteral("Operation successful")));
    if (!self)
        co_return;
    setBusy(false);
    // Cleared only after the success dialog is closed. succeeded() comes last, so whatever it
    // triggers finds the form on step 0 with no created instruction pending.
    m_instruction = PaymentInstruction();
    m_created.reset();
    setStep(0);
    succeeded();
}

void StandingInstructionController::previous()
{
    // Going back changes the step alone; the choices stay until a selection replaces them.
    if (!m_busy && m_step > 0)
        setStep(m_step - 1);
}

} // namespace zivra::transfers
