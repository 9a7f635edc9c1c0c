/*
 * Runs the three-step form that asks another person for a gift: who is asked, which favourites
 * group holds them, then the amount and occasion. Construction starts a load that fetches payee
 * groups and accounts and derives the currencies on offer; an earlier request can prefill the form
 * and open it at the last step. Continue validates, then moves the step, reloads the groups or
 * posts the request, depending on step and payee kind. The chosen payee, group and step are shared
 * by these coroutines, so they check after a wait that the controller still exists, and a busy
 * flag holds navigation back while the payee editor or the server is awaited.
 */
#include "gift_request_controller.h"

#include "gift_rules.h"

#include "account_filters.h"
#include "amount_in_words.h"
#include "amount_rules.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>

namespace zivra::gifts {

namespace {

// Carried by the refresh event that is broadcast once a request has been sent.
const QString kRequestHistory = QStringLiteral("RequestedGiftHistoryController");

// An empty phone matches nobody. Without that test, a payee with no transfer value would read as
// "" and equal a blank phone.
bool phoneOf(const Payee &payee, const QString &phone)
{
    return !phone.isEmpty() && payee.transferValue.value_or(QString()) == phone;
}

// Wraps a fixed answer as a popup callback. The coroutine returns without suspending, so the
// captured value is read while the closure is still alive.
PopupCallback reply(QVariant value)
{
    return [value]() -> QCoro::Task<QVariant> { co_return value; };
}

// Copies a group's id onto those of its payees that have none, so a payee taken out of the list
// still tells which group it came from. With group id "7", a payee without an id gets "7" and one
// already marked "3" keeps it. reloadPeerGroups relies on this to find the group again.
QList<PayeeGroup> withGroupIds(QList<PayeeGroup> groups)
{
    for (PayeeGroup &g : groups) {
        QList<Payee> payees = g.listPayees.value_or(QList<Payee>());
        for (Payee &p : payees) {
            if (!p.groupId || p.groupId->isEmpty())
                p.groupId = g.groupId;
        }
        // A group that came without a payee list keeps none, rather than gaining an empty one.
        if (g.listPayees)
            g.listPayees = payees;
    }
    return groups;
}

} // namespace

// Starts the load itself, so no separate call is needed. The prefill is only kept here; runLoad
// applies it once groups and currencies are known.
GiftRequestController::GiftRequestController(GiftPorts ports, std::optional<GiftRequest> prefill,
                                             std::optional<AccountId> giftsAccount, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_prefill(std::move(prefill))
    , m_giftsAccount(std::move(giftsAccount))
{
    m_payee.transferValue = QString();
    load();
}

GiftRequestController::~GiftRequestController() = default;

bool GiftRequestController::goldMode() const
{
    return m_giftsAccount && isGoldAccountId(*m_giftsAccount);
}

// The summaries depend on the step, so a change announces the form as well as the step. Setting
// the current step again emits nothing.
void GiftRequestController::setStep(int step)
{
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT currentStepChanged();
    Q_EMIT formChanged();
}

void GiftRequestController::load()
{
    runDetached(runLoad());
}

QCoro::Task<> GiftRequestController::runLoad()
{
    // "Try again" reruns the start until the page is ready.
    if (m_loading || m_pageState == PageState::Success)
        co_return;
    // The controller may be destroyed while a fetch is awaited. The guarded pointer is tested
    // after each wait, before any member is touched.
    QPointer<GiftRequestController> self(this);
    m_loading = true;
    const QList<PayeeGroup> groups = co_await m_ports.payees.fetchPeerGroups();
    if (!self)
        co_return;
    // With no groups of their own, customers still get the default relation groups to choose from.
    m_groups = groups.isEmpty() ? defaultRelationGroups() : withGroupIds(groups);
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    // Cleared before the offline and empty exits below, since a later load would otherwise return
    // at once.
    m_loading = false;
    QList<Account> active;
    for (const Account &a : fetched.accounts) {
        if (a.status.value_or(QString()) == QLatin1String("ACTIVE"))
            active.append(a);
    }
    QList<Account> candidates;
    // With a gifts account given, only gift-enabled gold accounts in that account's currency
    // count. When none fits, or no gifts account was given, the active cash accounts are used
    // instead.
    if (m_giftsAccount) {
        for (const Account &a : std::as_const(active)) {
            if (allowsGifts(a) && a.isGoldAccount() && a.currencyCode.value_or(QString()) == m_giftsAccount->accountCurrency())
                candidates.append(a);
        }
    }
    if (candidates.isEmpty()) {
        for (const Account &a : std::as_const(active)) {
            if (isCashAccount(a))
                candidates.append(a);
        }
    }
    // Walks the currency table rather than the accounts, so the list follows the table's order and
    // two accounts in one currency give a single entry.
    m_currencies.clear();
    for (const CurrencyInfo &row : currencyTable()) {
        if (std::any_of(candidates.cbegin(), candidates.cend(),
                        [&row](const Account &a) { return accountCurrencyCode(a) == row.code; }))
            m_currencies.append(row);
    }
    // Must come before the empty check: a failed offline fetch that brought no accounts would
    // otherwise be shown as the customer having no fitting account.
    if (fetched.failure && !m_ports.window.isOnline()) {
        // Offline: the loading view stays with its "Try again".
        Q_EMIT formChanged();
        co_return;
    }
    if (m_currencies.isEmpty()) {
        // No account can carry the gift: say so rather than stay loading.
        m_pageState = PageState::Empty;
        Q_EMIT pageStateChanged();
        co_return;
    }
    // The first currency is the fallback, YER replaces it when on offer, and a prefilled amount's
    // currency, applied later, wins over both if it is in the list.
    m_currencyIndex = 0;
    for (int i = 0; i < m_currencies.size(); ++i) {
        if (m_currencies.at(i).code == QLatin1String("YER"))
            m_currencyIndex = i;
    }
    if (m_prefill) {
        const GiftRequest &p = *m_prefill;
        m_occasion = p.type.value_or(GiftType::other);
        if (p.amount) {
            for (int i = 0; i < m_currencies.size(); ++i) {
                if (m_currencies.at(i).code == p.amount->currency)
                    m_currencyIndex = i;
            }
            m_amount = p.amount->amount;
            m_amountText = p.amount->amount ? amountTextOf(*p.amount->amount) : QString();
        }
        m_occasionName = p.remarks;
        const IdValue sender = p.sender.value_or(IdValue());
        m_payee.nickName = sender.displayValue;
        m_payee.transferValue = sender.value.value_or(QString());
        m_payee.accountNumber = m_payee.transferValue;
        // The group is cleared first because selectGroupOfPhone changes nothing when it finds no
        // match. On a match the saved payee replaces the prefilled name and number.
        m_selectedGroup = PayeeGroup();
        selectGroupOfPhone(m_payee.transferValue.value_or(QString()));
        m_step = 2;
        Q_EMIT currentStepChanged();
    }
    m_pageState = PageState::Success;
    Q_EMIT pageStateChanged();
    Q_EMIT formChanged();
}

// Looks for a saved payee with this phone and, on the first match in group order, adopts the group
// and the payee and switches the kind to an existing payee. Returns false with the state untouched
// when nobody matches.
bool GiftRequestController::selectGroupOfPhone(const QString &phone)
{
    for (const PayeeGroup &g : std::as_const(m_groups)) {
        const QList<Payee> payees = g.listPayees.value_or(QList<Payee>());
        auto found = std::find_if(payees.cbegin(), payees.cend(), [&phone](const Payee &p) { return phoneOf(p, phone); });
        if (found == payees.cend())
            continue;
        m_selectedGroup = g;
        m_payeeKind = GiftPayeeType::existingPayee;
        m_payee = *found;
        return true;
    }
    return false;
}

void GiftRequestController::setNickName(const QString &name)
{
    m_payee.nickName = name;
    m_errors.remove(QStringLiteral("nickName"));
    Q_EMIT formChanged();
}

// Writes the number to both payee fields so they agree; phone matching and the request read the
// transfer value. Only the phone's error is dropped, other errors wait for the next validation.
void GiftRequestController::setPhone(const QString &phone)
{
    m_payee.transferValue = phone;
    m_payee.accountNumber = phone;
    m_errors.remove(QStringLiteral("phone"));
    Q_EMIT formChanged();
}

QVariantList GiftRequestController::groups() const
{
    QVariantList rows;
    for (const PayeeGroup &g : m_groups)
        rows.append(QVariantMap{{QStringLiteral("name"), tr(g.name.value_or(QString()))},
                                {QStringLiteral("count"), int(g.listPayees.value_or(QList<Payee>()).size())}});
    return rows;
}

// Groups are matched by id. A suggested group may have no id yet, and is then matched by name
// against groups that have none either. Gives -1 when no group is selected.
int GiftRequestController::groupIndex() const
{
    for (int i = 0; i < m_groups.size(); ++i) {
        const PayeeGroup &g = m_groups.at(i);
        if ((m_selectedGroup.groupId && g.groupId == m_selectedGroup.groupId)
            || (!m_selectedGroup.groupId && m_selectedGroup.isSuggested && !g.groupId && g.name == m_selectedGroup.name))
            return i;
    }
    return -1;
}

// Flattens the groups into one list, filtered by nickname without regard to case. choosePayee
// takes a row number of this filtered list, so both must keep the same filter and order.
QVariantList GiftRequestController::favourites() const
{
    QVariantList rows;
    const QString wanted = m_searchText.toLower();
    for (const PayeeGroup &g : m_groups) {
        for (const Payee &p : g.listPayees.value_or(QList<Payee>())) {
            if (!wanted.isEmpty() && !p.nickName.value_or(QString()).toLower().contains(wanted))
                continue;
            // The id must exist before it is compared: two missing ids are equal, and every payee
            // without one would show as chosen while the form's payee has none.
            rows.append(QVariantMap{{QStringLiteral("title"), p.nickName.value_or(QString())},
                                    {QStringLiteral("subtitle"), tr(p.transferValue.value_or(p.accountNumber.value_or(QString())))},
                                    {QStringLiteral("chosen"), p.id && p.id == m_payee.id}});
        }
    }
    return rows;
}

void GiftRequestController::setSearchText(const QString &text)
{
    m_searchText = text;
    Q_EMIT formChanged();
}

QVariantList GiftRequestController::currencyItems() const
{
    QVariantList items;
    // The value is the position in the currency list, which is what chooseCurrency takes.
    for (int i = 0; i < m_currencies.size(); ++i)
        items.append(QVariantMap{{QStringLiteral("text"), tr(m_currencies.at(i).code)}, {QStringLiteral("value"), i}});
    return items;
}

// The typed amount stays as it is; the new currency's minimum is applied at the next validation.
void GiftRequestController::chooseCurrency(int index)
{
    if (index < 0 || index >= m_currencies.size())
        return;
    m_ports.window.dismissKeyboard();
    m_currencyIndex = index;
    Q_EMIT formChanged();
}

// Falls back to YER while there is no valid selection, such as before the accounts have loaded.
QString GiftRequestController::amountCurrency() const
{
    return m_currencyIndex >= 0 && m_currencyIndex < m_currencies.size() ? m_currencies.at(m_currencyIndex).code
                                                                         : QStringLiteral("YER");
}

// The previous text and the currency decide how much of the new text is kept. The numeric amount
// is then read from the kept text, not from the raw input, so the field and the value sent cannot
// drift apart.
void GiftRequestController::setAmountText(const QString &text)
{
    const QString kept = keptAmountText(m_amountText, text, amountCurrency());
    m_amountText = kept;
    m_amount = typedAmountValue(kept);
    m_errors.remove(QStringLiteral("amount"));
    Q_EMIT formChanged();
}

QVariantList GiftRequestController::occasionItems() const
{
    QVariantList items;
    for (GiftType type : {GiftType::friday, GiftType::eidAlfitr, GiftType::eidAladha, GiftType::engagement,
                          GiftType::success, GiftType::other}) {
        // Only the first letter is raised after translation; the rest of the text keeps its case.
        // The value is the enum's number, which setOccasion takes back.
        const QString text = tr(giftTypeName(type));
        items.append(QVariantMap{{QStringLiteral("text"), text.left(1).toUpper() + text.mid(1)}, {QStringLiteral("value"), int(type)}});
    }
    return items;
}

void GiftRequestController::setOccasion(int occasion)
{
    // The number comes from outside as a plain int, so it is checked against the first and last
    // occasion before the cast.
    if (occasion < int(GiftType::friday) || occasion > int(GiftType::other))
        return;
    m_occasion = GiftType(occasion);
    Q_EMIT formChanged();
}

void GiftRequestController::setOccasionName(const QString &name)
{
    m_occasionName = name;
    m_errors.remove(QStringLiteral("occasionName"));
    Q_EMIT formChanged();
}

// Gives three lines, one per step, with steps not yet passed left empty. For a new payee at step 2
// without a group, the first line is "name - phone" and the second says that adding to a group was
// skipped. With a group, the first line is the payee kind and the second is "name - phone -
// group".
QStringList GiftRequestController::summaries() const
{
    QStringList lines(3);
    const bool noGroup = !m_selectedGroup.groupId || m_selectedGroup.groupId->isEmpty();
    const QString phone = m_payee.transferValue.value_or(QString());
    const QString person = m_payee.nickName.value_or(QString()) + (phone.isEmpty() ? QString() : QStringLiteral(" - ") + phone);
    if (m_step >= 1)
        lines[0] = m_step >= 2 && noGroup ? person : tr(enumText(m_payeeKind));
    if (m_step >= 1 && m_payeeKind == GiftPayeeType::newPayee) {
        lines[1] = m_step >= 2 && noGroup ? tr(QStringLiteral("Skip add to group")) : person;
        if (!noGroup)
            lines[1] += QStringLiteral(" - ") + tr(m_selectedGroup.name.value_or(QString()));
    } else if (m_step >= 2) {
        lines[1] = person;
    }
    return lines;
}

// Checks what the current step has reached, and collects all errors in one pass so that each field
// shows its own. A new payee's name and phone are checked again at later steps too. Old errors are
// cleared first, and the form is announced whatever the outcome.
bool GiftRequestController::validate()
{
    m_errors.clear();
    if (m_step >= 0 && m_payeeKind == GiftPayeeType::newPayee) {
        if (m_payee.nickName.value_or(QString()).trimmed().isEmpty())
            m_errors.insert(QStringLiteral("nickName"), tr(QStringLiteral("This field is required")));
        const QString phone = m_payee.transferValue.value_or(QString());
        if (phone.isEmpty())
            m_errors.insert(QStringLiteral("phone"), tr(QStringLiteral("This field is required")));
        else if (phone.size() < 9)
            m_errors.insert(QStringLiteral("phone"), tr(QStringLiteral("Phone number must be 9 digits")));
    }
    if (m_step >= 2) {
        const QString code = m_currencyIndex >= 0 ? m_currencies.at(m_currencyIndex).code : QString();
        const double minimum = minimumGiftAmount(code);
        // The amount is optional: blank text passes. Text that gives no number, or a number under
        // the currency's minimum, is refused. The English locale fixes the digits and separators
        // of the message, so 1000 is written "1,000" and 0.5 stays "0.5".
        if (!m_amountText.trimmed().isEmpty() && (!m_amount || *m_amount < minimum))
            m_errors.insert(QStringLiteral("amount"), tr(QStringLiteral("Minimum amount is")) + QLatin1Char(' ')
                                                          + QLocale(QLocale::English).toString(minimum, 'f', QLocale::FloatingPointShortest));
        if (m_occasion == GiftType::other && m_occasionName.value_or(QString()).trimmed().isEmpty())
            m_errors.insert(QStringLiteral("occasionName"), tr(QStringLiteral("This field is required")));
    }
    Q_EMIT formChanged();
    return m_errors.isEmpty();
}

// The person asked goes in as the sender, name as display value and phone as value, the same
// layout runLoad reads from a prefill. A blank amount is left out of the request altogether.
GiftRequest GiftRequestController::buildRequest() const
{
    GiftRequest request;
    if (m_occasionName && !m_occasionName->isEmpty())
        request.remarks = m_occasionName;
    if (m_amount && !m_amountText.trimmed().isEmpty() && m_currencyIndex >= 0) {
        CurrencyAmount amount;
        amount.amount = m_amount;
        amount.currency = m_currencies.at(m_currencyIndex).code;
        request.amount = amount;
    }
    request.sender = IdValue{m_payee.nickName, m_payee.transferValue};
    request.type = m_occasion;
    return request;
}

void GiftRequestController::onContinue()
{
    runDetached(runContinue());
}

// One call handles one press of Continue for the current step. An exit without setStep leaves the
// customer where they were.
QCoro::Task<> GiftRequestController::runContinue()
{
    if (m_busy)
        co_return;
    QPointer<GiftRequestController> self(this);
    m_ports.window.dismissKeyboard();
    if (!validate())
        co_return;
    if (m_step == 0) {
        // Drops a group left from an earlier pass, since the person may have changed after going
        // back.
        m_selectedGroup = PayeeGroup();
        if (m_payeeKind == GiftPayeeType::existingPayee) {
            // A payee without an id was typed, not picked from the favourites, so it is cleared
            // before the picking step.
            if (!m_payee.id) {
                m_payee = Payee();
                m_payee.transferValue = QString();
            }
            setStep(1);
            co_return;
        }
        // A typed phone that already belongs to a favourite needs no group, so the form goes
        // straight to step 2.
        if (selectGroupOfPhone(m_payee.transferValue.value_or(QString()))) {
            setStep(2);
            co_return;
        }
        InfoDialogOptions question;
        question.confirmText = QStringLiteral("Yes");
        question.onConfirm = reply(true);
        question.closeText = QStringLiteral("No");
        question.onClose = reply(false);
        const QVariant yes = co_await m_ports.popups.showInfoDialog(tr(QStringLiteral("Do you want to add this person to your favorites?")), question);
        // An invalid answer means neither button replied, and the form stays at step 0. Yes leads
        // to the group choice; No leads to step 2 with no group, which onPrevious later uses to
        // return to step 0.
        if (!self || !yes.isValid())
            co_return;
        setStep(yes.toBool() ? 1 : 2);
        co_return;
    }
    if (m_step == 1) {
        if (m_payeeKind == GiftPayeeType::existingPayee) {
            m_selectedGroup = PayeeGroup();
            // Passes the chosen payee as a map without asking for a fetch, so its group is looked
            // up among those already loaded.
            co_await reloadPeerGroups(false, QVariant(m_payee.toJson().toVariantMap()));
            if (!self)
                co_return;
            if (!m_payee.groupId) {
                m_ports.popups.showErrorAlert(QStringLiteral("no payees selected please select them first"));
                co_return;
            }
            setStep(2);
            co_return;
        }
        if (payeeHasGroup()) {
            setStep(2);
            co_return;
        }
        // A suggested group passes without an id; it receives one from the payee that the editor
        // saves.
        if ((!m_selectedGroup.groupId || m_selectedGroup.groupId->isEmpty()) && !m_selectedGroup.isSuggested) {
            m_ports.popups.showErrorAlert(tr(QStringLiteral("You should select the group!")));
            co_return;
        }
        m_busy = true;
        const QVariant added = co_await m_ports.payees.openAddPayee(m_selectedGroup, m_payee, true);
        if (!self)
            co_return;
        m_busy = false;
        // Nothing was saved, so step 1 stays open with the choices intact.
        if (!added.isValid() || added.isNull())
            co_return;
        co_await reloadPeerGroups(true, added);
        // The step is still 1, so running Continue again takes the branch for a payee that has a
        // group and moves to step 2. Testing for the group first keeps this from reopening the
        // editor.
        if (self && payeeHasGroup())
            co_await runContinue();
        co_return;
    }
    // Step 2: the notice, then the request.
    const GiftRequest request = buildRequest();
    AlertOptions notice;
    notice.content = QUrl(QStringLiteral("qrc:/Zivra/Gifts/GiftRequestNoticeSheet.qml"));
    notice.contentProperties = {{QStringLiteral("phone"), m_payee.transferValue.value_or(QString())}};
    notice.closeText = QString();
    notice.confirmText = QStringLiteral("Continue");
    notice.onConfirm = reply(true);
    const QVariant go = co_await m_ports.popups.showCustomAlert(notice, QUrl());
    if (!self || !go.toBool())
        co_return;
    co_await sendGiftRequest(request);
}

// Brings the selected group and payee in line with an item that is either text, taken as a group
// id, or a map, taken as a payee. Text always causes a fetch; a map does so only when `reload` is
// set.
QCoro::Task<> GiftRequestController::reloadPeerGroups(bool reload, QVariant item)
{
    QPointer<GiftRequestController> self(this);
    const bool isText = item.metaType() == QMetaType::fromType<QString>();
    std::optional<Payee> payee;
    if (item.metaType() == QMetaType::fromType<QVariantMap>())
        payee = Payee::fromJson(QJsonObject::fromVariantMap(item.toMap()));
    if (isText || reload) {
        m_ports.popups.showPleaseWait();
        const QList<PayeeGroup> groups = co_await m_ports.payees.fetchPeerGroups();
        if (!self)
            co_return;
        m_groups = withGroupIds(groups);
    }
    if (m_payeeKind == GiftPayeeType::existingPayee && payee)
        m_selectedGroup.groupId = payee->groupId;
    // A suggested group has no id until someone is saved into it. The saved payee's group id
    // becomes the group's, which lets the lookup below find it.
    if ((!m_selectedGroup.groupId || m_selectedGroup.groupId->isEmpty()) && m_selectedGroup.isSuggested && payee) {
        m_selectedGroup.groupId = payee->groupId;
        m_payee.id = payee->id;
        m_payee.groupId = payee->groupId;
    }
    if (!isText && payee && m_payeeKind == GiftPayeeType::newPayee && !m_payee.groupId) {
        // The editor saved the person into the group chosen.
        m_payee.id = payee->id;
        m_payee.groupId = payee->groupId;
    }
    if (m_selectedGroup.groupId && !m_selectedGroup.groupId->isEmpty()) {
        // Text names the group directly, and after a reload the saved payee's group counts.
        // Otherwise the group already selected is looked up again.
        const std::optional<QString> wanted = isText ? std::optional<QString>(item.toString())
            : (reload && payee)                      ? payee->groupId
                                                     : m_selectedGroup.groupId;
        auto found = std::find_if(m_groups.cbegin(), m_groups.cend(), [&wanted](const PayeeGroup &g) { return g.groupId == wanted; });
        // Takes the copy from the current list, so its payees are up to date. A group no longer in
        // the list leaves the selection empty.
        m_selectedGroup = found == m_groups.cend() ? PayeeGroup() : *found;
        // A group made with the person in it: the person is saved there.
        const QString phone = m_payee.transferValue.value_or(QString());
        for (const Payee &p : m_selectedGroup.listPayees.value_or(QList<Payee>())) {
            if (isText && !payeeHasGroup() && phoneOf(p, phone)) {
                m_payee.id = p.id;
                m_payee.groupId = p.groupId;
            }
        }
    }
    // The wait popup is shown only on the path that fetches, hence the check before closing.
    if (m_ports.popups.isPopupOpen())
        m_ports.popups.closePopups(QVariant());
    Q_EMIT formChanged();
}

QCoro::Task<> GiftRequestController::sendGiftRequest(GiftRequest request)
{
    QPointer<GiftRequestController> self(this);
    // While this is set, Continue and Previous return at once, so the request cannot be sent twice
    // or the step changed during the wait.
    m_busy = true;
    m_ports.popups.showPleaseWait();
    const ApiResponse answer = co_await m_ports.server.send(QStringLiteral("POST"), QStringLiteral("gift/request"),
                                                            giftRequestBody(request));
    if (!self)
        co_return;
    m_busy = false;
    if (!answer.isSuccess()) {
        // The form keeps its values: Continue sends again.
        m_ports.popups.showErrorAlert(answer.errorMessage());
        co_return;
    }
    m_ports.popups.closePopups(QVariant());
    AlertOptions sent;
    sent.content = QUrl(QStringLiteral("qrc:/Zivra/Gifts/GiftRequestSentSheet.qml"));
    sent.closeText = QString();
    sent.confirmText = QStringLiteral("Continue");
    sent.onConfirm = reply(true);
    // The answer is not read: however the sheet ends, the refresh and the closing follow.
    co_await m_ports.popups.showCustomAlert(sent, QUrl());
    if (!self)
        co_return;
    m_ports.popups.closePopups(QVariant());
    m_ports.events.broadcast(RefreshEvent(kRequestHistory));
    // Queued: the page leaves after this call, not inside it.
    QMetaObject::invokeMethod(this, &std::remove_reference_t<decltype(*this)>::closeRequested, Qt::QueuedConnection);
}

// Without a group, step 1 was skipped on the way forward, so step 2 goes back to 0; with one it
// goes back to 1.
void GiftRequestController::onPrevious()
{
    if (m_busy)
        return;
    if (m_step == 2)
        setStep(!m_selectedGroup.groupId || m_selectedGroup.groupId->isEmpty() ? 0 : 1);
    else if (m_step == 1)
        setStep(0);
}

void GiftRequestController::selectPayeeKind(int kind)
{
    if (kind == int(GiftPayeeType::newPayee)) {
        // Choosing a new person starts from a blank payee and no group, so nothing from a
        // favourite picked earlier is carried over.
        m_selectedGroup = PayeeGroup();
        m_payee = Payee();
        m_payee.transferValue = QString();
        m_payeeKind = GiftPayeeType::newPayee;
        Q_EMIT formChanged();
        return;
    }
    if (kind != int(GiftPayeeType::existingPayee))
        return;
    m_payeeKind = GiftPayeeType::existingPayee;
    Q_EMIT formChanged();
    QPointer<GiftRequestController> self(this);
    // The pointer is a parameter, not a capture: parameters are copied into the coroutine, while
    // captures would die with this temporary lambda at the first wait. After 100 ms the form
    // continues by itself, as choosing a favourite needs no typing at this step.
    runDetached([](QPointer<GiftRequestController> self) -> QCoro::Task<> {
        co_await self->m_ports.clock.sleep(100);
        if (self)
            self->onContinue();
    }(self));
}

// Ignored once the payee belongs to a group, so the selection cannot differ from where the person
// is saved.
void GiftRequestController::chooseGroup(int index)
{
    if (index < 0 || index >= m_groups.size() || payeeHasGroup())
        return;
    m_selectedGroup = m_groups.at(index);
    Q_EMIT formChanged();
}

void GiftRequestController::choosePayee(int index)
{
    // Counts only rows that pass the search. If the filter hides the first two payees, index 0
    // picks the third. An index past the end changes nothing.
    int row = 0;
    const QString wanted = m_searchText.toLower();
    for (const PayeeGroup &g : std::as_const(m_groups)) {
        for (const Payee &p : g.listPayees.value_or(QList<Payee>())) {
            if (!wanted.isEmpty() && !p.nickName.value_or(QString()).toLower().contains(wanted))
                continue;
            if (row++ == index) {
                m_payee = p;
                Q_EMIT formChanged();
                return;
            }
        }
    }
}

void GiftRequestController::addGroup()
{
    runDetached(runAddGroup());
}

QCoro::Task<> GiftRequestController::runAddGroup()
{
    QPointer<GiftRequestController> self(this);
    m_busy = true;
    const QVariant added = co_await m_ports.payees.openAddPayee(PayeeGroup(), m_payee, false);
    if (!self)
        co_return;
    // Must be cleared before runContinue below, which returns at once while busy.
    m_busy = false;
    if (!added.isValid() || added.isNull())
        co_return;
    co_await reloadPeerGroups(true, added);
    if (self)
        co_await runContinue();
}

void GiftRequestController::pickContact()
{
    runDetached(runPickContact());
}

QCoro::Task<> GiftRequestController::runPickContact()
{
    QPointer<GiftRequestController> self(this);
    const std::optional<std::pair<QString, QString>> picked = co_await m_ports.payees.pickContactPhone();
    if (!self || !picked)
        co_return;
    // Only the pair's second value is used, so a name already typed stays. Going through setPhone
    // also clears the phone's error.
    setPhone(picked->second);
}

} // namespace zivra::gifts
