/*
 * Drives a four-step form, from account, amount, group and payees, and then the list of created
 * transfers. Continuing from a step checks its input and prepares the next: the amount step picks
 * the groups that suit the account, the group step fills in missing payee amounts, and the last
 * step asks for the PIN before anything is sent. Creation fills m_results; confirmation is a
 * separate action that updates those rows as answers arrive. Coroutines hold a guarded pointer to
 * the controller and check it after waiting, because the page may be gone by then.
 */
#include "group_transfer_controller.h"
#include "transfer_kind.h"

#include "internal_transfer_controller.h"
#include "transfers_logging.h"

#include "account_filters.h"
#include "amount_rules.h"
#include "amount_in_words.h"
#include "digit_formatters.h"
#include "popup_service.h"

#include <QCoreApplication>

namespace zivra::transfers {

namespace {

const QString kCloseAnyway = QStringLiteral("The created transfers are not confirmed and will not be sent. Close anyway?");

// Tells text that is no number apart from a real zero; the caller decides what to use instead.
std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty() ? std::optional<double>(value) : std::nullopt;
}

QString amountTextOf(const std::optional<CurrencyAmount> &amount)
{
    if (!amount || !amount->amount)
        return QString();
    // Fixed notation with the shortest exact digits, as this text is checked again as typed input:
    // 1500000 stays "1500000", where the default format would give "1.5e+06".
    return QString::number(*amount->amount, 'f', QLocale::FloatingPointShortest);
}

} // namespace

// Any name other than "gift" falls back to the plain group transfer.
GroupTransferType groupTransferTypeOf(const QString &name)
{
    return name == QLatin1String("gift") ? GroupTransferType::gift : GroupTransferType::group;
}

// The sender captures the batches by reference and is copied into running coroutines, so the
// batches object must outlive both the controller and any request still under way.
GroupTransferController::GroupTransferController(InstructionPorts ports, GroupBatches &batches,
                                                 GroupTransferType type, QObject *parent)
    : TransferFormController(ports.forms, 4, {}, parent)
    , m_instructionPorts(ports)
    , m_sendBatch([&batches](QList<BatchPart> parts) { return batches.send(std::move(parts)); })
    , m_type(type)
{
}

GroupTransferController::~GroupTransferController() = default;

QString GroupTransferController::title() const
{
    return tr(gift() ? QStringLiteral("Send gift") : QStringLiteral("Group transfer"));
}

QString GroupTransferController::fromCurrency() const
{
    return accountCurrency(m_from);
}

QVariantList GroupTransferController::accounts() const
{
    QVariantList out;
    // The tile helper takes a whole account, while only ids are stored here, so each id is wrapped
    // with the balance it carries.
    for (const AccountId &id : m_accounts) {
        Account account;
        account.id = id;
        account.availableBalance = id.balance;
        out.append(accountTile(account));
    }
    return out;
}

int GroupTransferController::accountIndex() const
{
    for (int i = 0; i < m_accounts.size(); ++i) {
        // The second test keeps an id without a value from matching an unset from account, since
        // two empty optionals compare equal.
        if (m_accounts.at(i).value == m_from.value && m_from.value)
            return i;
    }
    return -1;
}

// Stays empty on the account step itself; the label appears once that step is passed.
QString GroupTransferController::fromLabel() const
{
    if (m_step < 1 || !m_from.value)
        return QString();
    return m_from.label ? *m_from.label : m_from.displayText();
}

void GroupTransferController::setAmountText(const QString &text)
{
    // Whole units: a point is refused with a message, never dropped.
    bool point = false;
    const QString digits = keptWholeText(m_amountText, text, &point);
    m_amountText = digits;
    // Empty text counts as 0, which also makes amountWords() return nothing.
    m_amount = numberOf(digits).value_or(0.0);
    m_amountError = point ? tr(QStringLiteral("Whole numbers only")) : amountProblem(digits);
    Q_EMIT amountChanged();
}

// An empty result means the amount is accepted. The amount field and the payees' own amounts share
// this check, and it depends on the currency of the chosen account.
QString GroupTransferController::amountProblem(const QString &text) const
{
    return validateAmountText(text, std::nullopt, fromCurrency(), 0, {}, [this](const QString &key) { return tr(key); });
}

// Errors are held by position in the chosen group's full payee list, with an empty string for a
// payee without a problem.
void GroupTransferController::setPayeeErrors(const QStringList &errors)
{
    if (errors == m_payeeErrors)
        return;
    m_payeeErrors = errors;
    Q_EMIT payeeErrorsChanged();
}

QString GroupTransferController::amountWords() const
{
    if (m_amount <= 0.0)
        return QString();
    const QString language = m_ports.locale.languageCode();
    return amountInWords(fromCurrency(), tr(fromCurrency() + QStringLiteral("-Full")), m_amountText, language);
}

QVariantList GroupTransferController::purposeItems() const
{
    return m_purpose.rows([this](const QString &key) { return tr(key); });
}

QStringList GroupTransferController::purposeLabels() const
{
    return m_purpose.labels([this](const QString &key) { return tr(key); });
}

void GroupTransferController::setPurposeIndex(int index)
{
    // The order matters: choose() changes the selection, so it runs only for a different index,
    // and a refused index leaves the template as it was.
    if (index == m_purpose.index() || !m_purpose.choose(index))
        return;
    m_template.purpose = m_purpose.current()->code;
    Q_EMIT purposesChanged();
}

QVariantList GroupTransferController::groups() const
{
    QVariantList out;
    for (const PayeeGroup &group : m_eligible) {
        out.append(QVariantMap{{QStringLiteral("name"), tr(group.name.value_or(QString()))},
                               {QStringLiteral("count"), int(group.listPayees.value_or(QList<Payee>()).size())}});
    }
    return out;
}

QString GroupTransferController::groupLabel() const
{
    // The group is named only from the payee step on, and a stale or unset index gives an empty
    // label instead of reading outside the list.
    if (m_step < 3 || m_groupIndex < 0 || m_groupIndex >= m_eligible.size())
        return QString();
    return tr(m_eligible.at(m_groupIndex).name.value_or(QString()));
}

// Points into m_eligible, so edits land in the working copy and not in m_groups. The pointer holds
// only until m_eligible is rebuilt or changed; use it at once and don't keep it across a wait.
Payee *GroupTransferController::payeeAt(int index)
{
    if (m_groupIndex < 0 || m_groupIndex >= m_eligible.size())
        return nullptr;
    std::optional<QList<Payee>> &list = m_eligible[m_groupIndex].listPayees;
    if (!list || index < 0 || index >= list->size())
        return nullptr;
    return &(*list)[index];
}

QVariantList GroupTransferController::payees() const
{
    QVariantList out;
    if (m_groupIndex < 0 || m_groupIndex >= m_eligible.size())
        return out;
    for (const Payee &payee : m_eligible.at(m_groupIndex).listPayees.value_or(QList<Payee>())) {
        out.append(QVariantMap{
            {QStringLiteral("title"), tr(payee.nickName.value_or(QString())) + QStringLiteral(" - ")
                                          + payee.accountName.value_or(QString())},
            {QStringLiteral("subtitle"), payee.accountNumber.value_or(QString())},
            {QStringLiteral("key"), payee.id.value_or(QString()) + payee.accountNumber.value_or(QString())},
            {QStringLiteral("ticked"), m_selected.contains(payee.id.value_or(QString()))},
            {QStringLiteral("amount"), amountTextOf(payee.amount)},
        });
    }
    return out;
}

// Follows the order of the group, not the order of ticking. This order decides how the payees are
// cut into batches.
QList<Payee> GroupTransferController::selectedPayees() const
{
    QList<Payee> out;
    if (m_groupIndex < 0 || m_groupIndex >= m_eligible.size())
        return out;
    for (const Payee &payee : m_eligible.at(m_groupIndex).listPayees.value_or(QList<Payee>())) {
        if (m_selected.contains(payee.id.value_or(QString())))
            out.append(payee);
    }
    return out;
}

// Groups and accounts are fetched only while there are no accounts, so a repeated call after
// success keeps the chosen account and refreshes just the purposes. The state shown for an empty
// account list depends on the connection: Empty when online, Error when offline.
QCoro::Task<> GroupTransferController::loadGroupTransferData()
{
    QPointer<GroupTransferController> self(this);
    if (m_accounts.isEmpty()) {
        QList<PayeeGroup> groups = co_await m_ports.payees.fetchGroups(QStringLiteral("INTERNAL"));
        if (!self)
            co_return;
        m_groups = std::move(groups);
        const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
        if (!self)
            co_return;
        QList<AccountId> ids;
        for (const Account &account : fetched.accounts) {
            if (account.status.value_or(QString()) == QLatin1String("ACTIVE") && isCashAccount(account)
                && offersGroupTransfer(account) && account.id) {
                AccountId id = *account.id;
                // The id's own balance wins; the account's available balance only fills a gap. The
                // balance check before sending reads it from the id.
                if (!id.balance)
                    id.balance = account.availableBalance;
                ids.append(id);
            }
        }
        const bool online = m_ports.window.isOnline();
        if (!ids.isEmpty()) {
            m_accounts = ids;
            m_from = ids.first();
            setListState(PageState::Success);
        } else if (online) {
            setListState(PageState::Empty);
        } else {
            setListState(PageState::Error);
        }
        Q_EMIT accountsChanged();
    }
    QList<Purpose> purposes = co_await m_ports.lists.fetchPurposes(paymentTypeOf(TransferKind::Internal));
    if (!self)
        co_return;
    m_purpose.offer(std::move(purposes));
    // The emptiness test must come first, because current() has no purpose to read when the list
    // is empty.
    m_template.purpose = m_purpose.isEmpty() ? std::nullopt : m_purpose.current()->code;
    Q_EMIT purposesChanged();
}

void GroupTransferController::setSelectedAccount(int index)
{
    if (m_busy || index < 0 || index >= m_accounts.size())
        return;
    m_from = m_accounts.at(index);
    Q_EMIT accountsChanged();
    // The amount's currency and its wording come from the account, so they have to be read again
    // too.
    Q_EMIT amountChanged();
}

// Ticks every payee of the group to begin with. Old errors are cleared because their positions
// belong to the previously chosen group.
void GroupTransferController::selectGroup(int index)
{
    if (m_busy || index < 0 || index >= m_eligible.size())
        return;
    m_groupIndex = index;
    m_selected.clear();
    setPayeeErrors({});
    for (const Payee &payee : m_eligible.at(index).listPayees.value_or(QList<Payee>()))
        m_selected.append(payee.id.value_or(QString()));
    Q_EMIT groupsChanged();
    // As if "Continue" had been pressed on the Group step.
    setStep(2);
    // Runs the group step's own branch, so picking a group fills in the amounts and lands on the
    // payee step without another press.
    runDetached(continueStep());
}

void GroupTransferController::togglePayee(bool ticked, int index)
{
    Payee *payee = payeeAt(index);
    if (!payee)
        return;
    const QString id = payee->id.value_or(QString());
    // Removing first keeps the id in the list at most once, even if the same row is ticked twice.
    m_selected.removeAll(id);
    if (ticked)
        m_selected.append(id);
    Q_EMIT payeesChanged();
}

void GroupTransferController::setPayeeAmount(int index, const QString &text)
{
    Payee *payee = payeeAt(index);
    if (!payee)
        return;
    const QString typed = latinDigits(text);
    if (!acceptsAmountTyping(typed, fromCurrency()))
        return; // the field's validator keeps such a text out
    const std::optional<double> value = typedAmountValue(typed);
    // Typing clears the message of this row alone; the others stay until the next check.
    if (index < m_payeeErrors.size() && !m_payeeErrors.at(index).isEmpty()) {
        QStringList errors = m_payeeErrors;
        errors[index].clear();
        setPayeeErrors(errors);
    }
    if (!value) {
        // No amount is stored instead of zero, so the group step can fill in the common amount if
        // the user goes back and continues again.
        payee->amount.reset();
    } else {
        CurrencyAmount amount;
        amount.amount = *value;
        amount.currency = fromCurrency();
        payee->amount = amount;
    }
}

void GroupTransferController::continueGroupTransfer()
{
    // A press while transfers are being created is dropped, so no second PIN request starts.
    if (!m_busy)
        runDetached(continueStep());
}

QCoro::Task<> GroupTransferController::continueStep()
{
    m_ports.window.dismissKeyboard();
    switch (m_step) {
    case 0:
        if (m_from.value)
            setStep(1);
        else
            showError(QStringLiteral("From Account is Empty"));
        break;
    case 1: {
        m_amountError = amountProblem(m_amountText);
        if (!m_amountError.isEmpty()) {
            Q_EMIT amountChanged();
            break;
        }
        CurrencyAmount amount;
        amount.amount = m_amount;
        amount.currency = fromCurrency();
        // Becomes the default for payees without an amount of their own. The groups are then
        // rebuilt from m_groups, so passing this step again discards the earlier group choice,
        // ticks and typed payee amounts.
        m_template.amount = amount;
        m_groupIndex = -1;
        m_selected.clear();
        m_eligible = eligibleGroups(m_groups, m_from);
        Q_EMIT groupsChanged();
        if (m_eligible.isEmpty()) {
            showError(QStringLiteral("You don't have a groups with a correct payee account type!"));
            break;
        }
        setStep(2);
        break;
    }
    case 2: {
        if (m_groupIndex < 0) {
            showError(QStringLiteral("You should select the group!"));
            break;
        }
        // Relies on eligible groups having a payee list, as it is read without a test. Amounts
        // already set are kept: with a common amount of 500, payees holding 200 and nothing end up
        // with 200 and 500.
        for (Payee &payee : *m_eligible[m_groupIndex].listPayees) {
            if (!payee.amount)
                payee.amount = m_template.amount;
        }
        Q_EMIT payeesChanged();
        setStep(3);
        break;
    }
    default: {
        const QList<Payee> chosen = selectedPayees();
        if (chosen.isEmpty()) {
            showError(QStringLiteral("no payees selected please select them first"));
            break;
        }
        // Each chosen payee's amount by the rule of every amount field; the
        // refusal shows under the field.
        QStringList errors;
        bool refused = false;
        // Walks the whole group and not just the ticked payees, so the errors line up with the
        // rows; an unticked payee gets an empty entry and can't block the step.
        for (const Payee &payee : m_eligible.at(m_groupIndex).listPayees.value_or(QList<Payee>())) {
            const bool ticked = m_selected.contains(payee.id.value_or(QString()));
            errors.append(ticked ? amountProblem(amountTextOf(payee.amount)) : QString());
            refused = refused || !errors.last().isEmpty();
        }
        setPayeeErrors(errors);
        if (refused)
            break;
        // Compares the sum over the ticked payees, since each amount may fit the balance alone
        // while the total does not.
        if (!coveredByBalance(payeesTotal(chosen), m_from.balance)) {
            showError(QStringLiteral("You don't have enough balance in your account!"));
            break;
        }
        QPointer<GroupTransferController> self(this);
        // Nothing is sent here: creation starts from the callback, which does nothing if the form
        // has been closed meanwhile. A false result means the PIN could not be asked for.
        const bool shown = m_ports.flow.askPin([self] {
            if (self)
                runDetached(self->sendGroupTransfer());
        });
        if (!shown)
            showError(QStringLiteral("Unknown error"));
    }
    }
    co_return;
}

// Creates the transfers but confirms none. The busy flag is set before the first wait, so a second
// call returns at once and account, group and step can't change during the run.
QCoro::Task<> GroupTransferController::sendGroupTransfer()
{
    QPointer<GroupTransferController> self(this);
    if (m_busy)
        co_return;
    setBusy(true);
    m_ports.popups.showPleaseWait();
    // Works on a copy, so the template stays usable if the creation fails and the user tries
    // again.
    TransferPayout payout = m_template;
    payout.debitAccountId = m_from;
    std::optional<Purpose> purpose = m_purpose.current();
    if (gift()) {
        payout.remarks = QStringLiteral("Gift internal fund transfer");
        // A gift goes out under the purpose "OTHER" when the list offers it; without it the
        // selected purpose stays.
        for (const Purpose &p : m_purpose.items()) {
            if (p.code == QLatin1String("OTHER"))
                purpose = p;
        }
    } else {
        payout.remarks = QStringLiteral("Groups internal fund transfer");
    }
    payout.purpose = purpose ? purpose->code : std::nullopt;
    payout.purposeText = purpose ? purpose->description : std::nullopt;
    // Taken before the wait, so ticks changed during the run don't alter what is sent.
    const QList<Payee> chosen = selectedPayees();
    const GroupRun run = co_await runGroupTransferBatches(m_sendBatch, payout, chosen);
    if (!self)
        co_return;
    setBusy(false);
    m_ports.popups.closePopups(QVariant());
    // A refused run leaves m_results untouched and shows the refusing reply's message; the form
    // stays where it is.
    if (!run.ok) {
        showAlert(m_ports.popups, apiErrorMessage(run.reply));
        co_return;
    }
    qCInfo(lcTransfers) << "group transfer created" << run.results.size() << "transfers";
    m_results = run.results;
    m_confirming = false;
    m_failures = false;
    Q_EMIT resultsChanged();
}

QVariantList GroupTransferController::resultRows() const
{
    QVariantList rows;
    const std::function<QString(const QString &)> translate = [this](const QString &key) { return tr(key); };
    for (const GroupResult &result : m_results)
        rows.append(resultRow(result, translate));
    return rows;
}

void GroupTransferController::confirmGroupTransfers()
{
    // Blocks a second confirmation while one runs, and also after full success, because
    // m_confirming then stays set. After failures m_confirming is cleared and m_failures set,
    // which opens the way for another try.
    if (!m_confirming || m_failures)
        runDetached(confirmTransfers());
}

QCoro::Task<> GroupTransferController::confirmTransfers()
{
    QPointer<GroupTransferController> self(this);
    if (m_results.isEmpty())
        co_return;
    m_confirming = true;
    m_failures = false;
    // Marking has to come before the copy below is taken, since only results flagged as pending
    // become confirmation parts.
    for (GroupResult &result : m_results)
        markForConfirmation(result);
    Q_EMIT resultsChanged();
    // Named, not a temporary in the awaited call: GCC 12 destroys such a
    // lambda's captures twice.
    std::function<void(QList<GroupResult>)> onAnswer = [self](QList<GroupResult> answer) {
        if (!self)
            return;
        // Answers are merged into the current rows one chunk at a time, so the list shows progress
        // before the last chunk is done.
        for (const GroupResult &row : answer)
            mergeConfirmation(self->m_results, row);
        Q_EMIT self->resultsChanged();
    };
    const QList<GroupResult> sent = m_results;
    co_await confirmGroupTransferSlices(m_sendBatch, sent, onAnswer);
    if (!self)
        co_return;
    // Whatever a refused batch left pending is not being sent any more.
    for (GroupResult &result : m_results)
        result.pending = false;
    m_failures = hasFailures(m_results);
    // Clearing the flag allows a retry and also makes askCloseAnyway() ask again if unconfirmed
    // transfers remain.
    if (m_failures)
        m_confirming = false;
    Q_EMIT resultsChanged();
    m_instructionPorts.home.reload();
}

QCoro::Task<bool> GroupTransferController::askCloseAnyway()
{
    // No question is needed when nothing is left unconfirmed, nor once confirming has begun
    // without ending in failures.
    if (!hasUnconfirmed(m_results) || m_confirming)
        co_return true;
    const bool yes = co_await m_instructionPorts.dialogs.ask(tr(kCloseAnyway), tr(QStringLiteral("Yes")));
    co_return yes;
}

QCoro::Task<bool> GroupTransferController::closeResults()
{
    QPointer<GroupTransferController> self(this);
    const bool yes = co_await askCloseAnyway();
    // Refusing the question keeps the results, and the caller learns from false that they are
    // still there.
    if (!self || !yes)
        co_return false;
    m_results.clear();
    m_confirming = false;
    m_failures = false;
    Q_EMIT resultsChanged();
    co_return true;
}

void GroupTransferController::discardGroupTransferResults()
{
    QCoro::connect(closeResults(), this, [](bool) {});
}

void GroupTransferController::leave()
{
    QPointer<GroupTransferController> self(this);
    // Only announces the decision; the results are not cleared here, unlike in closeResults().
    QCoro::connect(askCloseAnyway(), this, [self](bool yes) {
        if (self && yes)
            Q_EMIT self->leaveConfirmed();
    });
}

// Going back clears nothing by itself. From the payee step the ticks and amounts survive a return
// through the group step, until the amount step is continued again or a group is picked anew.
void GroupTransferController::previous()
{
    if (!m_busy && m_step > 0)
        setStep(m_step - 1);
}

} // namespace zivra::transfers
