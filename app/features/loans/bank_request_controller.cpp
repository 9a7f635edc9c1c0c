/*
 * Walks the customer through the request form, holding his choices in m_entries and leaving the
 * step rules and request bodies to free functions. Loading fills the lists and preselects their
 * first entries. The select methods then change an entry together with its index, and
 * continueRequest either advances, alerts or submits. A successful submit clears the typed fields,
 * returns to the first step and loads again. The coroutines are started detached, so each one
 * checks through a QPointer that the controller still exists after a wait before it touches
 * members.
 */
#include "bank_request_controller.h"

#include "digit_formatters.h"

#include "loans_services.h"

#include "account_filters.h"
#include "clock.h"
#include "popup_service.h"
#include "ports.h"

#include <QCoreApplication>
#include <QPointer>

namespace zivra::loans {

namespace {

// Steps count from 0: type, account, details, delivery. The value must agree with the cases in
// continueBankRequest.
constexpr int kDeliveryStep = 3;
// Each load returns to this branch, whatever was chosen before.
const QString kDefaultBranch = QStringLiteral("402");

QString enumPath(const char *name)
{
    return QStringLiteral("enumerations/") + QLatin1String(name);
}

} // namespace

BankRequestController::BankRequestController(BankRequestPorts ports, std::function<void()> onSuccess, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_onSuccess(std::move(onSuccess))
{
    // Preselected so that a book type is set even if the customer never touches that list.
    m_entries.chequeBookType = chequeBookTypes().first();
}

// Hides QObject::tr on purpose of lookup: inside this class a plain tr call goes through the text
// port.
QString BankRequestController::tr(const QString &key) const
{
    return m_ports.text.translate(key);
}

// Returns four entries, one per step, with an empty string where there is nothing to sum up yet.
// The account and the details appear only once their step is passed, because the first account is
// preselected and would otherwise show as if it had been chosen.
QStringList BankRequestController::subtitles() const
{
    QStringList out{QString(), QString(), QString(), QString()};
    const int type = typeIndex();
    if (type >= 0)
        out[0] = typeLabels().at(type);
    if (m_step > 1 && m_entries.account && m_entries.account->id)
        out[1] = m_entries.account->id->label.value_or(m_entries.account->id->displayText());
    // The details sum up as the customer chose them: the count and the
    // book, or the reason and the name on the card.
    if (m_step > 2) {
        QStringList parts;
        if (isDebitCard()) {
            const QStringList reasons = reasonLabels();
            if (m_reasonIndex >= 0 && m_reasonIndex < reasons.size())
                parts.append(reasons.at(m_reasonIndex));
            parts.append(m_entries.nameOnCard.trimmed());
        } else {
            parts.append(m_entries.chequeBookCount.trimmed());
            const QStringList books = chequeBookTypeLabels();
            const int book = chequeBookTypeIndex();
            if (book >= 0 && book < books.size())
                parts.append(books.at(book));
        }
        // Blank parts go before joining, so no separator is left dangling. With labels that
        // translate to themselves, a count of 2 and the first book give "2 - Cheque book with 25
        // leaves".
        parts.removeAll(QString());
        out[2] = parts.join(QStringLiteral(" - "));
    }
    return out;
}

QStringList BankRequestController::typeLabels() const
{
    QStringList out;
    for (const ServiceRequestType &t : serviceRequestTypes())
        out.append(sentenceCase(tr(t.label)));
    return out;
}

// Gives -1 when the stored key matches no known type, which the view gets as no selection.
int BankRequestController::typeIndex() const
{
    const QList<ServiceRequestType> types = serviceRequestTypes();
    for (int i = 0; i < types.size(); ++i) {
        if (types.at(i).key == m_entries.typeKey)
            return i;
    }
    return -1;
}

QVariantList BankRequestController::accountItems() const
{
    QVariantList out;
    for (const Account &a : m_accounts) {
        QVariantMap item;
        item.insert(QStringLiteral("label"), a.id ? a.id->label.value_or(a.id->displayText()) : QString());
        item.insert(QStringLiteral("accountNumber"), a.id ? a.id->value.value_or(QString()) : QString());
        // The balance key is left out when there is no amount, so a missing balance differs from a
        // balance of zero.
        if (a.availableBalance && a.availableBalance->amount)
            item.insert(QStringLiteral("balance"), *a.availableBalance->amount);
        item.insert(QStringLiteral("currency"), accountCurrencyCode(a));
        out.append(item);
    }
    return out;
}

// Keeps only the characters that are 0 to 9 after latinDigits, so signs, points and spaces never
// reach the count check. The signal fires even when the digits end up the same, which tells a
// field still showing a rejected character to read the value again.
void BankRequestController::setChequeBookCount(const QString &text)
{
    QString digits;
    for (const QChar c : latinDigits(text)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    m_entries.chequeBookCount = digits;
    m_countChecked = true;
    emit changed();
}

// Stays silent until the count was edited or Continue was tried, so a fresh form shows no error.
QString BankRequestController::countError() const
{
    if (!m_countChecked)
        return {};
    const RuleMessage m = checkChequeBookCount(m_entries.chequeBookCount);
    return m.isEmpty() ? QString() : tr(m.key);
}

QStringList BankRequestController::chequeBookTypeLabels() const
{
    QStringList out;
    for (const ChequeBookType &t : chequeBookTypes())
        out.append(sentenceCase(tr(t.label)));
    return out;
}

// Books are matched by their leaves text alone, so that text has to stay unique among the types.
int BankRequestController::chequeBookTypeIndex() const
{
    const QList<ChequeBookType> types = chequeBookTypes();
    for (int i = 0; i < types.size(); ++i) {
        if (types.at(i).leaves == m_entries.chequeBookType.leaves)
            return i;
    }
    return -1;
}

QStringList BankRequestController::reasonLabels() const
{
    QStringList out;
    // Uses the description, then the code, then an empty string. One label is added per reason
    // even if blank, which keeps positions equal to m_reasonIndex.
    for (const EnumRepresentation &r : m_reasons)
        out.append(sentenceCase(tr(r.description.value_or(r.code.value_or(QString())))));
    return out;
}

void BankRequestController::setNameOnCard(const QString &text)
{
    // An unchanged text must not set m_nameChecked, or the required error would show before the
    // customer typed anything.
    if (text == m_entries.nameOnCard)
        return;
    m_entries.nameOnCard = text;
    m_nameChecked = true;
    emit changed();
}

QString BankRequestController::nameError() const
{
    if (!m_nameChecked)
        return {};
    const RuleMessage m = checkNameOnCard(m_entries.nameOnCard);
    return m.isEmpty() ? QString() : tr(m.key);
}

QStringList BankRequestController::deliveryLabels() const
{
    return {tr(deliveryOptionLabel(DeliveryOption::Branch)), tr(deliveryOptionLabel(DeliveryOption::MyAddress))};
}

// Shows the raw type until the type names have loaded, and afterwards too for a type without a
// described match. If several entries match, the last one wins.
QStringList BankRequestController::addressLabels() const
{
    QStringList out;
    for (const PartyAddress &a : m_addresses) {
        const QString type = a.type.value_or(QString());
        QString label = type;
        for (const EnumRepresentation &e : m_addressTypes) {
            if (e.code == a.type && e.description)
                label = *e.description;
        }
        out.append(sentenceCase(tr(label)));
    }
    return out;
}

QStringList BankRequestController::branchCodes() const
{
    return branchCodeList();
}

QVariantList BankRequestController::branchItems() const
{
    QVariantList out;
    for (const QString &code : branchCodeList())
        out.append(QVariantMap{{QStringLiteral("text"), tr(code)}, {QStringLiteral("value"), code}});
    return out;
}

// An unknown key leaves the form at its type step. A known one starts at step 1, and since
// m_typeFromRoute also raises the first step, the customer cannot go back to change the type.
void BankRequestController::applyRouteType(const QString &key)
{
    const std::optional<ServiceRequestType> type = findServiceRequestType(key);
    if (!type)
        return;
    m_typeFromRoute = true;
    m_entries.typeKey = type->key;
    m_step = bankRequestFirstStep(true);
    emit changed();
}

void BankRequestController::load()
{
    // The context is qApp, not this, because the coroutine may outlive the controller and does its
    // own check for that.
    QCoro::connect(loadAccounts(), qApp, [] {});
}

QCoro::Task<> BankRequestController::loadAccounts()
{
    // Only one account fetch runs at a time; a call made meanwhile does nothing.
    if (m_loading)
        co_return;
    m_loading = true;
    QPointer<BankRequestController> self(this);
    // Reset before the delayed lookup starts, since that lookup reads the branch code from the
    // entries. The old location goes too, so it cannot be paired with the default code.
    m_entries.branchCode = kDefaultBranch;
    m_entries.branchLocation.reset();
    // These two run beside the account fetch and announce their own results, in whatever order the
    // replies come.
    QCoro::connect(branchAfterPause(), qApp, [] {});
    QCoro::connect(loadReasons(), qApp, [] {});

    const QList<Account> all = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    m_loading = false;
    m_accounts.clear();
    for (const Account &a : all) {
        if (isActiveCashAccount(a))
            m_accounts.append(a);
    }
    // Addresses are requested only after the accounts have arrived, even if none of them is
    // eligible.
    QCoro::connect(loadAddresses(), qApp, [] {});
    if (m_accounts.isEmpty()) {
        m_accountIndex = -1;
        m_entries.account.reset();
        m_pageState = PageState::Empty;
    } else {
        // The index and the copied entry are set together; selectAccount keeps the same pairing.
        // An empty list clears both, and the Empty state then makes continueRequest do nothing.
        m_accountIndex = 0;
        m_entries.account = m_accounts.first();
        m_pageState = PageState::Success;
    }
    emit changed();
}

QCoro::Task<> BankRequestController::branchAfterPause()
{
    QPointer<BankRequestController> self(this);
    co_await m_ports.clock.sleep(500);
    if (!self)
        co_return;
    // The branch code is read after the pause, so a branch chosen meanwhile is the one looked up.
    // No popup is shown for this lookup.
    co_await loadBranchLocations(false);
}

QCoro::Task<> BankRequestController::loadReasons()
{
    QPointer<BankRequestController> self(this);
    const QList<EnumRepresentation> reasons =
        co_await m_ports.server.fetchEnumeration(enumPath("debitCardApplicationReason"));
    if (!self)
        co_return;
    m_reasons = reasons;
    // Without reasons the entry is blank and the index -1, and the details step of a debit card
    // then ends in an alert.
    m_reasonIndex = m_reasons.isEmpty() ? -1 : 0;
    m_entries.reason = m_reasons.isEmpty() ? EnumRepresentation{} : m_reasons.first();
    emit changed();
}

QCoro::Task<> BankRequestController::loadAddresses()
{
    QPointer<BankRequestController> self(this);
    std::optional<Party> party = co_await m_ports.server.fetchMyParty();
    if (!self)
        co_return;
    m_party = std::move(party);
    // Published in two stages: the addresses are shown at once, and a second signal follows when
    // the type names arrive.
    m_addresses = profileAddresses(m_party);
    m_addressIndex = m_addresses.isEmpty() ? -1 : 0;
    m_entries.address = m_addresses.isEmpty() ? PartyAddress{} : m_addresses.first();
    emit changed();
    const QList<EnumRepresentation> types = co_await m_ports.server.fetchEnumeration(enumPath("addressType"));
    if (!self)
        co_return;
    m_addressTypes = types;
    emit changed();
}

// Finds the location behind the current branch code. With show set, the customer sees a wait popup
// and an alert on failure; without it the result is only stored.
QCoro::Task<> BankRequestController::loadBranchLocations(bool show)
{
    QPointer<BankRequestController> self(this);
    Popups &popups = m_ports.popups;
    // Kept from before the wait to recognise a late reply. If branch A is chosen and then B, A's
    // reply no longer matches and changes neither the location nor the popups.
    const QString code = m_entries.branchCode;
    if (show)
        popups.showPleaseWait();
    const QList<BranchLocation> locations = co_await m_ports.server.fetchBranchLocations(code);
    if (!self)
        co_return;
    // A later choice of branch has its own lookup.
    if (code != m_entries.branchCode)
        co_return;
    if (!locations.isEmpty()) {
        // Only the first location of a branch is used.
        m_entries.branchLocation = locations.first();
        if (show)
            popups.closePopups(QVariant());
        co_return;
    }
    // With no location stored, continueBankRequest refuses delivery to the branch, so the form
    // cannot be sent that way.
    m_entries.branchLocation.reset();
    if (show)
        co_await popups.showErrorAlert(QStringLiteral("This branch not provide this request"));
}

void BankRequestController::selectType(int index)
{
    const QList<ServiceRequestType> types = serviceRequestTypes();
    if (index < 0 || index >= types.size())
        return;
    m_entries.typeKey = types.at(index).key;
    // Moves on only from the first step; changing the type later keeps the customer where he is.
    if (m_step == 0)
        m_step = 1;
    emit changed();
}

void BankRequestController::selectAccount(int index)
{
    if (index < 0 || index >= m_accounts.size())
        return;
    m_accountIndex = index;
    m_entries.account = m_accounts.at(index);
    // Choosing an account on its own step also advances, without a press on Continue.
    if (m_step == 1)
        m_step = 2;
    emit changed();
}

void BankRequestController::selectChequeBookType(int index)
{
    const QList<ChequeBookType> types = chequeBookTypes();
    if (index < 0 || index >= types.size())
        return;
    m_entries.chequeBookType = types.at(index);
    // Advances only when the count is already valid: with a count of 3 the choice leads to
    // delivery, with an empty count it stays on the details.
    if (m_step == 2 && checkChequeBookCount(m_entries.chequeBookCount).isEmpty())
        m_step = kDeliveryStep;
    emit changed();
}

// Does not advance, since the name on the card belongs to the same step.
void BankRequestController::selectReason(int index)
{
    if (index < 0 || index >= m_reasons.size())
        return;
    m_reasonIndex = index;
    m_entries.reason = m_reasons.at(index);
    emit changed();
}

void BankRequestController::selectDelivery(int index)
{
    // Index 1 means the address and every other index means the branch, which mirrors
    // deliveryIndex.
    m_entries.delivery = index == 1 ? DeliveryOption::MyAddress : DeliveryOption::Branch;
    emit changed();
}

void BankRequestController::selectAddress(int index)
{
    if (index < 0 || index >= m_addresses.size())
        return;
    m_addressIndex = index;
    m_entries.address = m_addresses.at(index);
    emit changed();
}

void BankRequestController::selectBranch(const QString &code)
{
    if (code == m_entries.branchCode || !branchCodeList().contains(code))
        return;
    // Dropped before the new lookup starts, so the new code is never held with the old branch's
    // address. Until the reply arrives, Continue with branch delivery gives an alert.
    m_entries.branchLocation.reset();
    m_entries.branchCode = code;
    emit changed();
    QCoro::connect(loadBranchLocations(true), qApp, [] {});
}

// Does nothing unless the page has loaded and no request is being sent. On the details step a bad
// field shows its own error and stops here; otherwise continueBankRequest decides what follows.
void BankRequestController::continueRequest()
{
    if (m_pageState != PageState::Success || m_sending)
        return;
    // The fields of the details step check themselves first.
    if (m_step == 2 && isChequeBook()) {
        // Set before the check so that countError starts to report, even if the field was never
        // touched.
        m_countChecked = true;
        if (!checkChequeBookCount(m_entries.chequeBookCount).isEmpty()) {
            emit changed();
            return;
        }
    }
    if (m_step == 2 && isDebitCard()) {
        m_nameChecked = true;
        if (!checkNameOnCard(m_entries.nameOnCard).isEmpty()) {
            emit changed();
            return;
        }
    }
    const StepOutcome outcome = continueBankRequest(m_step, m_entries);
    switch (outcome.kind) {
    case StepOutcome::Alert:
        emit changed();
        QCoro::connect(m_ports.popups.showErrorAlert(outcome.alert), qApp, [](const QVariant &) {});
        return;
    case StepOutcome::Advance:
        ++m_step;
        emit changed();
        return;
    case StepOutcome::Submit:
        QCoro::connect(submit(), qApp, [] {});
        return;
    }
}

// Stops at the first step, which is 1 instead of 0 when the type came from the route.
void BankRequestController::previous()
{
    if (!showsPrevious() || m_sending)
        return;
    --m_step;
    emit changed();
}

// Sends the request for the chosen account and shows the result. The checks come before m_sending
// is set, so an early return cannot leave the form locked.
QCoro::Task<> BankRequestController::submit()
{
    if (m_sending || !m_entries.account)
        co_return;
    const bool cheque = isChequeBook();
    if (!cheque && !isDebitCard())
        co_return;
    const std::optional<QString> path =
        bankRequestPath(*m_entries.account, cheque ? QStringLiteral("chequeBooks") : QStringLiteral("debitCards"));
    if (!path)
        co_return;
    // Set before the first wait, so a second call in the meantime returns at the top.
    m_sending = true;
    QPointer<BankRequestController> self(this);
    Popups &popups = m_ports.popups;
    popups.showPleaseWait();
    // The body is built before the wait, so choices changed while the request is under way do not
    // alter it.
    const QJsonObject body = cheque ? chequeBookRequestBody(m_entries) : debitCardRequestBody(m_entries);
    const ApiResponse reply = co_await m_ports.server.postBankRequest(*path, body);
    if (!self)
        co_return;
    // Cleared for both results. After a failure the entries and the step stay, so the customer can
    // try again.
    m_sending = false;
    if (reply.isSuccess()) {
        SuccessDialogOptions done;
        done.message = cheque ? QStringLiteral("The cheque book request has been sent successfully")
                              : QStringLiteral("The debit card request has been sent successfully");
        co_await popups.showSuccessDialog(done);
        // Checked a second time because the page may close while the success dialog is open.
        if (!self)
            co_return;
        resetAfterSubmit();
        // Runs last, when the form is already reset, so the callback finds no leftovers of the
        // sent request.
        if (m_onSuccess)
            m_onSuccess();
        co_return;
    }
    const std::optional<QString> title =
        reply.status && reply.status->message ? reply.status->message->title : std::nullopt;
    // Built before the wait: this compiler mishandles a conditional
    // expression among an awaited call's arguments.
    std::optional<QString> trimmed;
    if (title)
        trimmed = title->trimmed();
    const QString text = tr(bankRequestFailureText(trimmed, reply.messages.value_or(QStringList())));
    co_await popups.showErrorAlert(text);
}

// Clears the typed fields and their error flags, but keeps the type, the cheque book type and the
// delivery choice. The load that follows sets the branch, account, reason and address again.
void BankRequestController::resetAfterSubmit()
{
    m_step = bankRequestFirstStep(m_typeFromRoute);
    m_entries.chequeBookCount.clear();
    m_entries.nameOnCard.clear();
    m_countChecked = false;
    m_nameChecked = false;
    emit changed();
    load();
}

} // namespace zivra::loans
