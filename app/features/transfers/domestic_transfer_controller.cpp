/*
 * Runs the domestic transfer form through its steps: the operation (0), the debit account (1), the
 * bank and account number (2) and the amount (3). Starting it loads banks, purposes and accounts
 * in turn, then applies the presets and any repeat that came in meanwhile. Choices are kept in
 * members that buildRequest() and buildProcess() read when the transfer is made. Three flags
 * follow whether the number and bank still match the last applied favourite, and they decide
 * whether saving the payee is offered. Network work runs in coroutines that can outlast the
 * controller, so they check a guarded pointer after waiting, before touching members.
 */
#include "domestic_transfer_controller.h"
#include "transfer_kind.h"

#include "internal_transfer_controller.h"
#include "transfer_rules.h"
#include "transfers_logging.h"

#include "html_entities.h"
#include "process_kinds.h"

namespace zivra::transfers {

namespace {

const QString kRequired = QStringLiteral("This field is required");
const QString kLocalBank = QStringLiteral("LOCALBANK");
const QString kCommercial = QStringLiteral("COMM");

// "transfer" -> "Transfer": a value name as the form shows it.
QString capitalised(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1).toLower();
}

// Empty when the reply lacks a status, a message or a code, so callers can compare it directly.
QString resultCodeOf(const ApiResponse &reply)
{
    return reply.status && reply.status->message ? reply.status->message->code.value_or(QString()) : QString();
}

} // namespace

// The match is exact and case-sensitive; any other name, the empty one included, gives no
// operation, and then nothing is preselected.
std::optional<DomesticServiceType> domesticServiceTypeNamed(const QString &name)
{
    if (name == QLatin1String("transfer"))
        return DomesticServiceType::transfer;
    if (name == QLatin1String("payment"))
        return DomesticServiceType::payment;
    return std::nullopt;
}

QString domesticServiceTypeName(DomesticServiceType type)
{
    return type == DomesticServiceType::payment ? QStringLiteral("payment") : QStringLiteral("transfer");
}

// The bank code "domestic" names no bank and is stored as empty, which the rest of the class reads
// as no preset bank. An unknown service name likewise leaves the operation for the customer to
// choose.
DomesticTransferController::DomesticTransferController(TransferPorts ports, SuccessHandler onSuccess,
                                                       QString bankCode, QString service, QObject *parent)
    : TransferFormController(ports, 4, std::move(onSuccess), parent)
    , m_presetBankCode(bankCode == QLatin1String("domestic") ? QString() : bankCode)
    , m_presetOperation(domesticServiceTypeNamed(service))
{
}

DomesticTransferController::~DomesticTransferController() = default;

void DomesticTransferController::onStart()
{
    BaseController::onStart();
    runDetached(initDomesticTransfer());
}

void DomesticTransferController::reload()
{
    retry();
}

void DomesticTransferController::setStep(int step)
{
    if (!changeStep(step))
        return;
    // bankSubtitle() depends on the step, so the view has to read it again after a change.
    Q_EMIT banksChanged();
}

// operationLabel() indexes this list by the enum's value and chooseOperationType() casts a row
// back to the enum, so the order here must follow the enum's.
QStringList DomesticTransferController::operationLabels() const
{
    return {capitalised(tr(QStringLiteral("transfer"))), capitalised(tr(QStringLiteral("payment")))};
}

QString DomesticTransferController::operationLabel() const
{
    return m_operation ? operationLabels().value(int(*m_operation)) : QString();
}

QVariantList DomesticTransferController::debitChoices() const
{
    return m_debit.tiles();
}

int DomesticTransferController::debitIndex() const
{
    return m_debit.index();
}

QString DomesticTransferController::fromLabel() const
{
    return m_debit.label();
}

QVariantList DomesticTransferController::bankItems() const
{
    QVariantList items;
    for (int i = 0; i < m_banks.size(); ++i)
        items.append(QVariantMap{{QStringLiteral("text"), m_banks.at(i).text.value_or(QString())}, {QStringLiteral("value"), i}});
    return items;
}

// The bank is found by value and code together, since m_bank is a copy. It gives -1 when the
// chosen bank is not in the list now shown, as after a switch to a kind that has no banks.
int DomesticTransferController::bankIndex() const
{
    for (int i = 0; i < m_banks.size(); ++i) {
        if (m_banks.at(i).value == m_bank.value && m_banks.at(i).bankCode == m_bank.bankCode)
            return i;
    }
    return -1;
}

// With two banks offered the subtitle is empty up to step 2 and appears at step 3; with a single
// bank it shows from the start.
QString DomesticTransferController::bankSubtitle() const
{
    // Shown once the step is passed, or at once when there is nothing to choose.
    if (!m_bank.text || (m_step < 3 && m_banks.size() >= 2))
        return QString();
    return tr(QStringLiteral("In")) + QLatin1Char(' ') + *m_bank.text;
}

QString DomesticTransferController::purposeLabel() const
{
    const std::optional<Purpose> purpose = m_purpose.current();
    return purpose ? tr(purpose->description.value_or(QString())) : QString();
}

void DomesticTransferController::setAccountNumber(const QString &number)
{
    if (m_accountNumber == number)
        return;
    m_accountNumber = number;
    m_accountNumberError.clear();
    // The holder's name belongs to the number it was read for.
    m_beneficiary.clear();
    Q_EMIT accountNumberChanged();
    refreshAddToFavourites();
}

void DomesticTransferController::setAddToFavourites(bool value)
{
    if (m_addToFavourites == value)
        return;
    m_addToFavourites = value;
    Q_EMIT favouritesChanged();
}

void DomesticTransferController::setNote(const QString &note)
{
    if (m_note == note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

// The payee's bankCode is compared with the bank's value, not with the bank's own bankCode. While
// no favourite has been applied the payee's number is empty, and the answer is false.
bool DomesticTransferController::favouriteStillChosen() const
{
    return !m_payee.accountNumber.value_or(QString()).isEmpty() && m_accountNumber == m_payee.accountNumber.value_or(QString())
        && m_bank.value.value_or(QString()) == m_payee.bankCode.value_or(QString());
}

// Typing the favourite's number again, with its bank chosen, brings back the favourite state and
// hides the offer to save it. Leaving that state shows the offer but does not tick it.
void DomesticTransferController::refreshAddToFavourites()
{
    const bool favouriteAgain = favouriteStillChosen();
    m_typedAccount = !favouriteAgain;
    m_showAddToFavourites = !favouriteAgain;
    if (favouriteAgain)
        m_addToFavourites = false;
    Q_EMIT favouritesChanged();
}

QCoro::Task<> DomesticTransferController::initDomesticTransfer()
{
    // Becomes null when the controller is destroyed during a wait; each check below must come
    // before the next use of a member.
    QPointer<DomesticTransferController> self(this);
    QList<BankCode> banks = co_await m_ports.lists.fetchBankCodes();
    if (!self)
        co_return;
    m_allBanks = std::move(banks);
    showBanksOfKind(m_bankKind);
    // A first choice for the form; a preset bank replaces it further down.
    if (!m_banks.isEmpty())
        m_bank = m_banks.first();
    QList<Purpose> purposes = co_await m_ports.lists.fetchPurposes(paymentTypeOf(TransferKind::Domestic));
    if (!self)
        co_return;
    // None until the operation says which.
    m_purpose.offer(std::move(purposes));
    m_purpose.clearChoice();
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    m_debit.offered.clear();
    for (const Account &account : fetched.accounts) {
        if (isDomesticDebitAccount(account))
            m_debit.offered.append(account);
    }
    Q_EMIT accountsChanged();
    // This has to wait for the purposes and the accounts: selecting the operation picks a matching
    // purpose and, when just one debit account is offered, that account too.
    if (m_presetOperation)
        onOperationTypeSelected(*m_presetOperation);
    if (!m_presetBankCode.isEmpty()) {
        QList<BankCode> matching;
        for (const BankCode &bank : std::as_const(m_allBanks)) {
            // The preset is compared with bankCode, not value. Several banks may share the code;
            // all of them are then offered, and the first is chosen.
            if (bank.bankCode.value_or(QString()) == m_presetBankCode)
                matching.append(bank);
        }
        if (matching.isEmpty()) {
            m_ports.window.showErrorAndLeave(tr(QStringLiteral("The selected bank not exist!")));
            co_return;
        }
        m_banks = matching;
        m_bank = matching.first();
        m_bankKind = m_bank.bankType.value_or(kLocalBank);
    }
    Q_EMIT banksChanged();
    // While offline the list state is left as it was, so an empty result is not shown as a
    // customer without accounts.
    if (m_ports.window.isOnline())
        setListState(m_debit.offered.isEmpty() ? PageState::Empty : PageState::Success);
    // Must be set before the waiting repeat runs, or repeatTransfer() would only put the record
    // aside again.
    m_loaded = true;
    if (m_pendingRepeat) {
        TransferRecord record = std::move(*m_pendingRepeat);
        m_pendingRepeat.reset();
        co_await repeatTransfer(std::move(record));
    }
}

void DomesticTransferController::retry()
{
    // Once banks have been loaded this does nothing, so a reload does not disturb a form already
    // filled in.
    if (m_allBanks.isEmpty())
        runDetached(initDomesticTransfer());
}

void DomesticTransferController::chooseOperationType(int index)
{
    if (index == 0 || index == 1)
        onOperationTypeSelected(static_cast<DomesticServiceType>(index));
}

// Starts the recipient afresh, since a number entered for one operation is not kept for the other,
// and moves one step on. With a single debit account that account is selected as well, so from
// step 0 the form asks for step 1 and then step 2.
void DomesticTransferController::onOperationTypeSelected(DomesticServiceType type)
{
    m_accountNumber.clear();
    m_accountNumberError.clear();
    m_beneficiary.clear();
    m_operation = type;
    if (!m_purpose.isEmpty()) {
        // chooseWhere() keeps the earlier choice when nothing matches, so it is cleared first;
        // otherwise a purpose of the other operation could remain.
        m_purpose.clearChoice();
        m_purpose.chooseWhere([type](const Purpose &purpose) {
            const bool commercial = purpose.code.value_or(QString()) == kCommercial;
            // A payment takes the first purpose with the commercial code, a transfer the first one
            // without it. A purpose with no code counts as not commercial.
            return commercial == (type == DomesticServiceType::payment);
        });
    }
    Q_EMIT accountNumberChanged();
    Q_EMIT operationChanged();
    setStep(m_step + 1);
    if (m_debit.offered.size() == 1)
        selectDomesticDebitAccount(m_debit.offered.first());
}

// The step is counted from the current one, so this expects to be called at step 1, or right after
// the operation has moved the form there.
void DomesticTransferController::selectDomesticDebitAccount(const Account &account)
{
    m_debit.chosen = account;
    setStep(m_step + 1);
    Q_EMIT accountsChanged();
}

void DomesticTransferController::selectDebitAccount(int index)
{
    if (index >= 0 && index < m_debit.offered.size())
        selectDomesticDebitAccount(m_debit.offered.at(index));
}

// Changes only the list shown; m_bank stays, and the caller decides whether to choose another.
void DomesticTransferController::showBanksOfKind(const QString &kind)
{
    m_banks.clear();
    for (const BankCode &bank : std::as_const(m_allBanks)) {
        if (bank.bankType.value_or(QString()) == kind)
            m_banks.append(bank);
    }
}

void DomesticTransferController::selectBankKind(int index)
{
    const QString kind = index == 1 ? QStringLiteral("WALLET") : kLocalBank;
    showBanksOfKind(kind);
    m_bankKind = kind;
    // If other banks are loaded but none is of this kind, the chosen bank and the holder's name
    // stay. With no banks loaded at all, the current bank is selected again, which clears the
    // holder's name and refreshes the favourite flags.
    if (!m_banks.isEmpty())
        selectDomesticBank(m_banks.first());
    else if (m_allBanks.isEmpty())
        selectDomesticBank(m_bank);
    Q_EMIT banksChanged();
}

void DomesticTransferController::selectBank(int index)
{
    if (index >= 0 && index < m_banks.size())
        selectDomesticBank(m_banks.at(index));
}

// The holder's name was read at the former bank, so it goes. The bank is also part of the
// favourite check, which is why the flags are worked out again.
void DomesticTransferController::selectDomesticBank(const BankCode &bank)
{
    m_beneficiary.clear();
    m_bank = bank;
    Q_EMIT accountNumberChanged();
    Q_EMIT banksChanged();
    refreshAddToFavourites();
}

void DomesticTransferController::validateBeneficiary(bool markTyped)
{
    runDetached(validateAccount(markTyped));
}

// Reads the holder's name by registering a temporary payee: it finds or creates a payee group,
// adds the payee to it, takes the account name from the reply and then has the payee deleted. An
// empty number ends it with a message under the field before any request is sent.
QCoro::Task<> DomesticTransferController::validateAccount(bool markTyped)
{
    QPointer<DomesticTransferController> self(this);
    if (markTyped) {
        m_typedAccount = true;
        m_addToFavourites = false;
        Q_EMIT favouritesChanged();
    }
    if (m_accountNumber.isEmpty()) {
        m_accountNumberError = tr(kRequired);
        Q_EMIT accountNumberChanged();
        co_return;
    }
    m_ports.popups.showPleaseWait();
    m_beneficiary.clear();
    Q_EMIT accountNumberChanged();
    // The customer may edit the field during the waits; this copy is what was asked about, and the
    // name is shown only if the field still holds it.
    const QString number = m_accountNumber;
    const QList<PayeeGroup> groups = co_await m_ports.payees.fetchGroups(std::nullopt);
    if (!self)
        co_return;
    PayeeGroup target;
    if (!groups.isEmpty())
        target = groups.first();
    else
        target.name = QStringLiteral("temp");
    // Holds both for the new "temp" group and for a fetched group without an id. The reference
    // number of the creation reply then serves as the group's id.
    if (!target.groupId || target.groupId->isEmpty()) {
        const ApiResponse created = co_await m_ports.payees.createGroup(target);
        if (!self)
            co_return;
        if (!created.isSuccess()) {
            showAlert(m_ports.popups, created.errorMessage());
            co_return;
        }
        target.groupId = created.status ? created.status->referenceNumber : std::nullopt;
    }
    // The protocol checks an account only through a payee registration.
    Payee payee;
    payee.accountNumber = number;
    payee.nickName = QStringLiteral("temp");
    payee.accountName = QStringLiteral("temp");
    payee.bankCode = m_bank.value;
    payee.payeeType = QStringLiteral("INDIADOMESTIC");
    const ApiResponse reply = co_await m_ports.payees.addPayee(target.groupId.value_or(QString()), payee);
    if (!self)
        co_return;
    // The registration served only to read the holder: it does not stay.
    if (reply.payee && reply.payee->id) {
        Payee registered = *reply.payee;
        // Deleting takes the group from the payee, so the group used for the registration fills in
        // when the reply names none.
        registered.groupId = registered.groupId ? registered.groupId : target.groupId;
        // Runs detached so that the customer does not wait for the deletion. The payees port and
        // the payee are parameters, not captures: a coroutine keeps its parameters, while captures
        // would die with this temporary lambda at its first suspension. The port is held by
        // reference and must outlive the call.
        runDetached([](TransferPayees &payees, Payee registered) -> QCoro::Task<> {
            const ApiResponse deleted = co_await payees.deletePayee(registered);
            if (!deleted.isSuccess())
                qCWarning(lcTransfers) << "the checked account's payee was not deleted:" << deleted.errorMessage();
        }(m_ports.payees, std::move(registered)));
    }
    if (reply.isSuccess()) {
        // For a number edited meanwhile the name is dropped, but the waiting popup is still
        // closed.
        if (m_accountNumber == number) {
            m_beneficiary = reply.payee ? reply.payee->accountName.value_or(QString()) : QString();
            Q_EMIT accountNumberChanged();
        }
        m_ports.popups.closePopups(QVariant());
    } else if (resultCodeOf(reply) == QLatin1String("DIGX_WN_35")) {
        showError(QStringLiteral("This account not found in partner bank!"));
    } else {
        showAlert(m_ports.popups, reply.errorMessage());
    }
}

void DomesticTransferController::pickDomesticPayee()
{
    runDetached(pickPayee());
}

QCoro::Task<> DomesticTransferController::pickPayee()
{
    QPointer<DomesticTransferController> self(this);
    m_ports.window.dismissKeyboard();
    // Only the payees of one bank: the preset one when the kind has it, else the chosen one.
    QString filter = m_bank.value.value_or(QString());
    for (const BankCode &bank : std::as_const(m_banks)) {
        if (!m_presetBankCode.isEmpty() && bank.value.value_or(QString()) == m_presetBankCode)
            filter = m_presetBankCode;
    }
    const std::optional<Payee> chosen = co_await m_ports.prompts.pickFavourite(QStringLiteral("INDIADOMESTIC"), filter);
    if (!self || !chosen)
        co_return;
    const QString code = chosen->bankCode.value_or(QString());
    // Without a bank of its own the payee is used with the bank already chosen, and the form stays
    // at this step instead of asking for a quote.
    if (code.isEmpty()) {
        applyFavourite(*chosen);
        co_return;
    }
    // A payee stores its bank by the bank's value; links name banks by
    // their code: either names the bank.
    for (const BankCode &bank : std::as_const(m_banks)) {
        if (bank.value.value_or(QString()) == code || bank.bankCode.value_or(QString()) == code) {
            m_bankKind = bank.bankType.value_or(m_bankKind);
            m_bank = bank;
            Q_EMIT banksChanged();
            applyFavourite(*chosen);
            // The recipient is complete at this point, so the form goes straight on to the amount,
            // provided a debit account is chosen.
            co_await quoteDomesticTransfer();
            co_return;
        }
    }
}

// Keeps the payee in m_payee, which favouriteStillChosen() compares with later edits, and sets the
// flags for a favourite directly.
void DomesticTransferController::applyFavourite(const Payee &payee)
{
    m_accountNumber = payee.accountNumber.value_or(QString());
    m_accountNumberError.clear();
    m_beneficiary.clear();
    m_payee = payee;
    m_typedAccount = false;
    m_showAddToFavourites = false;
    m_addToFavourites = false;
    Q_EMIT accountNumberChanged();
    Q_EMIT favouritesChanged();
}

void DomesticTransferController::scanDomesticAccount()
{
    // The guarded pointer is passed as a parameter because the lambda object is gone once the
    // coroutine first suspends.
    runDetached([](QPointer<DomesticTransferController> self) -> QCoro::Task<> {
        if (!self || !self->m_ports.scanner.available())
            co_return;
        const std::optional<QString> text = co_await self->m_ports.scanner.scanAccountNumber();
        if (!self || !text)
            co_return;
        self->setAccountNumber(*text);
        // setAccountNumber() has already set the favourite flags for a new number; passing false
        // leaves them, so scanning a favourite's number keeps it a favourite.
        co_await self->validateAccount(false);
    }(this));
}

QCoro::Task<> DomesticTransferController::quoteDomesticTransfer()
{
    QPointer<DomesticTransferController> self(this);
    if (isEmptyAccount(m_debit.chosen))
        co_return;
    // An amount taken earlier belongs to the former quote and must not go out with a new one.
    m_amount.reset();
    flow::ExchangeOptions options;
    options.initialAmount = m_presetAmount;
    options.showRateLine = false;
    options.creditChoice = false;
    const std::optional<double> rate = co_await amountStep().prepareExchange(
        m_debit.chosen, domesticRialSide(m_debit.chosen), QStringLiteral("PC_F_DOM_NEFT"), options);
    if (!self || !rate)
        co_return;
    // The preset amount is used up only once the quote succeeds, so after a failed attempt the
    // next one still offers it.
    m_presetAmount.reset();
    setStep(3);
}

void DomesticTransferController::previous()
{
    if (m_step > 0)
        setStep(m_step - 1);
}

void DomesticTransferController::continueTransfer()
{
    runDetached(continueStep());
}

// Checks the field of the current step and moves on only when it is filled; an unfilled one leaves
// the step as it is, with or without a message.
QCoro::Task<> DomesticTransferController::continueStep()
{
    m_ports.window.dismissKeyboard();
    switch (m_step) {
    case 0:
        if (m_operation)
            setStep(1);
        break;
    case 1:
        if (isEmptyAccount(m_debit.chosen))
            showError(QStringLiteral("From Account is Empty"));
        else
            selectDomesticDebitAccount(m_debit.chosen);
        break;
    case 2:
        if (m_accountNumber.isEmpty()) {
            m_accountNumberError = tr(kRequired);
            Q_EMIT accountNumberChanged();
        } else {
            // The controller may be gone after this wait, so nothing that touches a member may
            // follow it without a check.
            co_await quoteDomesticTransfer();
        }
        break;
    default:
        // The amount first: its message shows under the field.
        m_amount = amountStep().takeAmount();
        // No value means the amount was not accepted; the step stays so that its message can be
        // read.
        if (!m_amount)
            break;
        if (isEmptyAccount(m_debit.chosen)) {
            showError(QStringLiteral("From Account is Empty"));
            setStep(0);
        } else {
            startFlow();
        }
    }
}

// Collects the request from the members without changing them. Without an amount taken beforehand
// or a purpose chosen, those fields stay unset, so continueStep() takes the amount first.
InternalTransferRequest DomesticTransferController::buildRequest() const
{
    InternalTransferRequest request;
    request.paymentType = paymentTypeOf(TransferKind::Domestic);
    Payee payee;
    payee.accountNumber = m_accountNumber;
    // The chosen favourite's own names while its number and bank stand;
    // else the holder the partner bank named (never the names of the payee
    // registered only to ask it), else the number itself.
    const bool favourite = favouriteStillChosen();
    // The nickname comes from the favourite alone; a typed account has none, even if a holder's
    // name was read for it.
    payee.nickName = favourite && m_payee.nickName ? decodeHtmlEntities(*m_payee.nickName) : QString();
    if (favourite && m_payee.accountName && !m_payee.accountName->isEmpty())
        payee.accountName = decodeHtmlEntities(*m_payee.accountName);
    else if (!m_beneficiary.isEmpty())
        payee.accountName = m_beneficiary;
    else
        payee.accountName = m_accountNumber;
    payee.transferMode = QStringLiteral("ACC");
    payee.bankCode = m_bank.value.value_or(QString());
    payee.network = QStringLiteral("NEFT");
    request.payee = payee;
    if (m_amount)
        request.payout.amount = m_amount->amount;
    const std::optional<Purpose> purpose = m_purpose.current();
    request.payout.purpose = purpose ? purpose->code : std::nullopt;
    request.payout.purposeText = purpose ? purpose->description : std::nullopt;
    request.payout.debitAccountId = m_debit.chosen.id.value_or(AccountId());
    return request;
}

TransferFormController::BuiltProcess DomesticTransferController::buildProcess()
{
    const InternalTransferRequest request = buildRequest();
    // The note travels whole with the confirmation.
    auto process = std::make_shared<flow::TransferProcess>(request, true, m_note);
    if (m_amount)
        process->setQuote(m_amount->quote);
    // Both are needed: the tick, and a number that was not taken from a favourite. A payee already
    // saved is therefore not offered for saving again.
    const bool savePayee = m_addToFavourites && m_typedAccount;
    if (savePayee) {
        Payee payee;
        payee.accountNumber = request.payee.accountNumber;
        payee.bankCode = request.payee.bankCode;
        payee.payeeType = QStringLiteral("INDIADOMESTIC");
        // The hook holds a copy of the payee and a reference to the prompts, not the controller,
        // so the prompts must outlive the process.
        process->afterSuccessHook = [&prompts = m_ports.prompts, payee]() { return prompts.askGroupFor(payee); };
    }
    flow::FlowStartOptions options;
    options.runFinishHook = savePayee;
    return {process, options};
}

// Goes back to the operation and drops the debit account. The operation, the account number and
// the note are not touched here.
void DomesticTransferController::startOver()
{
    setStep(0);
    m_debit.chosen = Account();
    // A preset bank stays the only choice; otherwise the local banks are shown again and the first
    // is chosen.
    if (m_presetBankCode.isEmpty()) {
        m_bankKind = kLocalBank;
        showBanksOfKind(kLocalBank);
        if (!m_banks.isEmpty())
            m_bank = m_banks.first();
    }
    Q_EMIT accountsChanged();
    Q_EMIT banksChanged();
}

void DomesticTransferController::repeatDomesticTransfer(TransferRecord record)
{
    runDetached(repeatTransfer(std::move(record)));
}

// Fills the form from an earlier transfer. Until the lists are loaded the record is put aside for
// initDomesticTransfer() to run; a later record replaces one still waiting.
QCoro::Task<> DomesticTransferController::repeatTransfer(TransferRecord record)
{
    if (!m_loaded) {
        m_pendingRepeat = std::move(record);
        co_return;
    }
    setStep(1);
    const QString code = record.bankCode.value_or(QString());
    // The record names its bank by bankCode, and only banks with that code are offered from here
    // on. Without a code the current bank stays.
    if (!code.isEmpty()) {
        QList<BankCode> matching;
        for (const BankCode &bank : std::as_const(m_allBanks)) {
            if (bank.bankCode.value_or(QString()) == code)
                matching.append(bank);
        }
        if (matching.isEmpty()) {
            m_ports.window.showErrorAndLeave(tr(QStringLiteral("The selected bank not exist!")));
            co_return;
        }
        m_banks = matching;
        m_bank = matching.first();
        m_bankKind = m_bank.bankType.value_or(kLocalBank);
        Q_EMIT banksChanged();
    }
    if (const auto type = domesticServiceTypeNamed(record.service.value_or(QString()))) {
        // Selecting the operation moves one step on, so it has to start from 0 to land on step 1;
        // from 1 it would pass over the debit account.
        setStep(0);
        onOperationTypeSelected(*type);
    }
    setNote(record.remarks.value_or(QString()));
    // Has to come after the operation, whose selection clears the account number.
    setAccountNumber(record.receiverNumber.value_or(QString()));
    // Kept until quoteDomesticTransfer() offers it as the initial amount. A record without an
    // amount clears a preset left from before.
    m_presetAmount = record.amount;
}

} // namespace zivra::transfers
