/*
 * Keeps the customer's payees by group for the payee page, with search, deletion and the dialogs
 * that save a payee into a group. Loads pass through runLoad and applyLoaded into m_groups; the
 * groups, editor and chooser signals then rebuild their own models from the current state. Code
 * that changes this state must emit the matching signal. Positions in m_groups identify payees
 * towards the view, while work that waits for the server finds them again by id.
 */
#include "payee_groups_controller.h"

#include "payees_logging.h"

#include "clock.h"
#include "date_text.h"
#include "event_bus.h"
#include "loaded_items_rule.h"
#include "ports.h"

#include <QDateTime>
#include <QJsonValue>
#include <QPointer>

namespace zivra::payees {

std::optional<PayeeType> payeeTypeFromName(const QString &name)
{
    if (name.isEmpty())
        return std::nullopt;
    return readPayeeType(QJsonValue(name));
}

namespace {

// "yyyy-MM-dd" of a date or date-time text; the text itself when unreadable.
QString dayOf(const QString &text)
{
    QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (at.isValid())
        return at.date().toString(QStringLiteral("yyyy-MM-dd"));
    // A text whose time part cannot be parsed still yields its day when the first ten characters
    // are a date.
    const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// The search text must already be in upper case, so that callers convert it once for the whole
// list. Only nickname and account name are searched, not the group's name.
bool matches(const Payee &payee, const QString &upperText)
{
    return payee.nickName.value_or(QString()).toUpper().contains(upperText)
        || payee.accountName.value_or(QString()).toUpper().contains(upperText);
}

PayeeTile payeeTile(const Payee &payee, int groupIndex, int payeeIndex)
{
    PayeeTile tile;
    // Both indexes are positions in the source list, not on screen; deletePayee takes them back as
    // they are.
    tile.groupIndex = groupIndex;
    tile.payeeIndex = payeeIndex;
    const QString day = payee.creationDate ? dayOf(*payee.creationDate) : QString();
    // Without a readable creation date the chip shows the transfer mode instead.
    tile.dateChip = day.isEmpty() ? payee.transferMode.value_or(QString()) : day;
    tile.typeChip = payee.payeeType.value_or(QString());
    if (payee.payeeType.value_or(QString()) == QLatin1String("DOMESTIC"))
        tile.bankChip = payee.bankCode.value_or(QString()).section(QLatin1Char('-'), 0, 0);
    tile.title = payee.nickName.value_or(QString());
    if (!payee.accountName.value_or(QString()).isEmpty())
        tile.title += QStringLiteral(" - ") + *payee.accountName;
    const QString value = payee.transferValue.value_or(QString());
    tile.subtitle = value.isEmpty() ? payee.accountNumber.value_or(QString()) : value;
    return tile;
}

PayeeGroupRow groupRow(const PayeeGroup &group, int groupIndex)
{
    PayeeGroupRow row;
    row.groupIndex = groupIndex;
    row.name = group.name.value_or(QString());
    row.expanded = group.expanded;
    return row;
}

} // namespace

PayeeGroupsController::PayeeGroupsController(PayeeGroupsPorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_accountKinds{QStringLiteral("LOCALBANK"), QStringLiteral("WALLET")}
    , m_defaultGroups(defaultRelationGroups())
    , m_shownModel(new PayeeGroupsModel(this))
    , m_lookupModel(new LookupAccountsModel(this))
    , m_chooserModel(new PayeeGroupsModel(this))
{
    // From here on emitting one of these signals is enough to update its model; direct connections
    // run the refresh before the emit returns.
    connect(this, &PayeeGroupsController::groupsChanged, this, &PayeeGroupsController::refreshGroups);
    connect(this, &PayeeGroupsController::editorChanged, this, &PayeeGroupsController::refreshEditorLists);
    connect(this, &PayeeGroupsController::chooserChanged, this, &PayeeGroupsController::refreshChooser);
}

void PayeeGroupsController::refreshGroups() { m_shownModel->setGroups(shownGroups()); }

void PayeeGroupsController::refreshEditorLists() { m_lookupModel->setRows(lookupAccountItems()); }

void PayeeGroupsController::refreshChooser() { m_chooserModel->setGroups(chooserGroups()); }

PayeeGroupsController::~PayeeGroupsController() = default;

void PayeeGroupsController::showError(const QString &message)
{
    // The alert is not awaited, so the caller goes on at once.
    QCoro::connect(m_ports.popups.showErrorAlert(message), this, [](QVariant) {});
}

void PayeeGroupsController::setRouteQuery(const QVariantMap &query)
{
    const QString type = query.value(QStringLiteral("payeeType")).toString();
    // Without a type in the query the filter stays as it was. It takes effect when a loaded list
    // is stored, so it has to be set before the load whose result it should limit.
    if (!type.isEmpty())
        m_payeeTypeFilter = payeeTypeFromName(type);
}

void PayeeGroupsController::onStart()
{
    BaseController::onStart();
    startBanks();
    QCoro::connect(loadPayeeGroups(), this, [] {});
}

void PayeeGroupsController::startBanks()
{
    QPointer<PayeeGroupsController> self(this);
    QCoro::connect(m_ports.server.fetchBanks(), this, [self](QList<BankCode> banks) {
        if (!self)
            return;
        // The full list is kept beside m_banks, which holds only the banks of the selected account
        // kind; the first of those becomes the selected bank.
        self->m_allBanks = std::move(banks);
        self->m_banks.clear();
        for (const BankCode &bank : std::as_const(self->m_allBanks)) {
            if (bank.bankType.value_or(QString()) == self->m_selectedAccountKind)
                self->m_banks.append(bank);
        }
        if (!self->m_banks.isEmpty())
            self->m_selectedBank = self->m_banks.first();
        Q_EMIT self->editorChanged();
    });
}

void PayeeGroupsController::setStatus(int status, const QString &error)
{
    // The error text is compared too, so a second failure with another message still reaches the
    // page.
    if (m_status == status && m_errorText == error)
        return;
    m_status = status;
    m_errorText = error;
    Q_EMIT statusChanged();
}

QCoro::Task<> PayeeGroupsController::loadPayeeGroups()
{
    return runLoad();
}

QCoro::Task<> PayeeGroupsController::runLoad()
{
    QPointer<PayeeGroupsController> self(this);
    // Numbers the load; a reply that returns after a newer load has begun is dropped below.
    const quint64 run = ++m_loadRun;
    // Listed groups stay on screen while they reload (and when an offline
    // reload brings nothing); only a first load shows the loading view.
    if (!m_groups || m_groups->isEmpty())
        setStatus(PageState::Loading);
    PayeeGroupsReply loaded = co_await m_ports.server.fetchGroups(std::nullopt);
    if (!self || run != m_loadRun)
        co_return;
    applyLoaded(std::move(loaded.groups), loaded.reply);
}

void PayeeGroupsController::applyLoaded(QList<PayeeGroup> groups, const ApiResponse &reply)
{
    const bool online = m_ports.server.isOnline();
    // A refusal of the server (not a lost connection) is the page's error.
    if (online && groups.isEmpty() && !reply.isSuccess() && reply.status) {
        setStatus(PageState::Error, reply.errorMessage());
        return;
    }
    // The rule sees the list before the type filter is applied, so a filter that removes every
    // payee does not by itself make the outcome empty.
    const LoadedItemsOutcome outcome = decideLoadedItems(LoadedItemsRule::Plain, online, true, groups.isEmpty());
    if (!outcome.changes)
        return;
    if (outcome.stores) {
        if (m_payeeTypeFilter) {
            // Payees hold their type as text, so the filter is turned into its name once. A group
            // whose payees all fall away stays in the list with no members.
            const QString kind = payeeTypeName(*m_payeeTypeFilter);
            for (PayeeGroup &group : groups) {
                QList<Payee> kept;
                for (const Payee &payee : group.listPayees.value_or(QList<Payee>())) {
                    if (payee.payeeType.value_or(QString()) == kind)
                        kept.append(payee);
                }
                group.listPayees = kept;
            }
        }
        m_groups = std::move(groups);
        // A name already used by a group is no longer a suggestion.
        QList<PayeeGroup> kept;
        for (const PayeeGroup &suggestion : std::as_const(m_defaultGroups)) {
            bool used = false;
            for (const PayeeGroup &group : std::as_const(*m_groups))
                used = used || group.name == suggestion.name;
            if (!used)
                kept.append(suggestion);
        }
        m_defaultGroups = kept;
        // The models are refreshed before the status changes. The editor is told as well because
        // its suggested groups may have shrunk.
        Q_EMIT groupsChanged();
        Q_EMIT editorChanged();
    }
    setStatus(outcome.state);
}

void PayeeGroupsController::reload()
{
    QCoro::connect(loadPayeeGroups(), this, [] {});
}

void PayeeGroupsController::loadIfEmpty()
{
    if (!m_groups || m_groups->isEmpty())
        reload();
}

QList<PayeeGroup> PayeeGroupsController::visibleGroups(const QList<PayeeGroup> &groups, bool searchMode,
                                                      const QString &searchText)
{
    // Without an active search every group comes back, and a missing payee list becomes an empty
    // one, so callers can rely on it being present.
    if (!searchMode || searchText.isEmpty()) {
        QList<PayeeGroup> all = groups;
        for (PayeeGroup &group : all) {
            if (!group.listPayees)
                group.listPayees = QList<Payee>();
        }
        return all;
    }
    const QString upper = searchText.toUpper();
    QList<PayeeGroup> shown;
    for (const PayeeGroup &group : groups) {
        QList<Payee> found;
        for (const Payee &payee : group.listPayees.value_or(QList<Payee>())) {
            if (matches(payee, upper))
                found.append(payee);
        }
        // During a search, groups without a match are left out; the others are copies holding only
        // their matches, so the stored groups stay whole.
        if (!found.isEmpty()) {
            PayeeGroup copy = group;
            copy.listPayees = found;
            shown.append(copy);
        }
    }
    return shown;
}

// Builds the page's rows from m_groups, applying the search while keeping the original positions.
// If only the fourth payee of the third group matches, its tile carries 2 and 3 although it is the
// first one shown, and deletePayee still hits the right payee.
QList<PayeeGroupRow> PayeeGroupsController::shownGroups() const
{
    QList<PayeeGroupRow> list;
    if (!m_groups)
        return list;
    const bool filtering = m_searchMode && !m_searchText.isEmpty();
    const QString upper = m_searchText.toUpper();
    for (int g = 0; g < m_groups->size(); ++g) {
        const PayeeGroup &group = m_groups->at(g);
        PayeeGroupRow row = groupRow(group, g);
        const QList<Payee> members = group.listPayees.value_or(QList<Payee>());
        for (int p = 0; p < members.size(); ++p) {
            if (!filtering || matches(members.at(p), upper))
                row.members.append(payeeTile(members.at(p), g, p));
        }
        // A group that is really empty is hidden only while searching; otherwise it stays visible
        // so that payees can be added to it.
        if (filtering && row.members.isEmpty())
            continue;
        list.append(row);
    }
    return list;
}

void PayeeGroupsController::setSearchMode(bool on)
{
    if (m_searchMode == on)
        return;
    m_searchMode = on;
    // Cleared on entering as well as on leaving, so each search starts with no text and the full
    // list returns afterwards.
    m_searchText.clear();
    Q_EMIT searchChanged();
    Q_EMIT groupsChanged();
}

void PayeeGroupsController::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT searchChanged();
    Q_EMIT groupsChanged();
}

void PayeeGroupsController::toggleGroup(int groupIndex)
{
    // Rows can outlive the list they were built from, so the index is checked against the current
    // groups.
    if (!m_groups || groupIndex < 0 || groupIndex >= m_groups->size())
        return;
    (*m_groups)[groupIndex].expanded = !m_groups->at(groupIndex).expanded;
    Q_EMIT groupsChanged();
}

void PayeeGroupsController::addToGroup(int groupIndex)
{
    if (!m_groups || groupIndex < 0 || groupIndex >= m_groups->size())
        return;
    // The group is passed as a copy, which stays valid if a reload replaces m_groups while the
    // form is open.
    QCoro::connect(runAddFromPage(m_groups->at(groupIndex)), this, [] {});
}

void PayeeGroupsController::addWithNewGroup()
{
    QCoro::connect(runAddFromPage(std::nullopt), this, [] {});
}

QCoro::Task<> PayeeGroupsController::runAddFromPage(std::optional<PayeeGroup> group)
{
    QPointer<PayeeGroupsController> self(this);
    // A missing group is handed over as an empty one, which is how the form is opened for a new
    // group.
    const QVariant result = co_await openAddPayee(group.value_or(PayeeGroup()), m_payeeTypeFilter);
    if (!self)
        co_return;
    // Only a form that closes with a value causes a reload; an empty result leaves the list
    // untouched.
    if (result.isValid() && !result.isNull())
        co_await loadPayeeGroups();
}

void PayeeGroupsController::deletePayee(int groupIndex, int payeeIndex)
{
    if (!m_groups || groupIndex < 0 || groupIndex >= m_groups->size())
        return;
    const QList<Payee> members = m_groups->at(groupIndex).listPayees.value_or(QList<Payee>());
    if (payeeIndex < 0 || payeeIndex >= members.size())
        return;
    Payee payee = members.at(payeeIndex);
    // runDelete finds the group again by its id, so a payee that lacks one takes it from the group
    // it is listed in.
    if (!payee.groupId)
        payee.groupId = m_groups->at(groupIndex).groupId;
    QCoro::connect(runDelete(payee), this, [] {});
}

// Asks first, then deletes on the server, and changes the local list only after a success. The
// payee is held by value because the list may be replaced during either wait.
QCoro::Task<> PayeeGroupsController::runDelete(Payee payee)
{
    QPointer<PayeeGroupsController> self(this);
    const bool yes = co_await m_ports.dialogs.confirmDelete();
    if (!self || !yes)
        co_return;
    m_ports.popups.showPleaseWait();
    const ApiResponse reply = co_await m_ports.server.deletePayee(payee);
    if (!self)
        co_return;
    if (!reply.isSuccess()) {
        showError(reply.errorMessage());
        co_return;
    }
    m_ports.popups.closePopups(QVariant());
    if (!m_groups)
        co_return;
    // The search goes by group id and payee id instead of the indexes from the tap, which a reload
    // may have made stale in the meantime.
    for (int g = 0; g < m_groups->size(); ++g) {
        PayeeGroup &group = (*m_groups)[g];
        if (group.groupId != payee.groupId)
            continue;
        QList<Payee> members = group.listPayees.value_or(QList<Payee>());
        for (int p = 0; p < members.size(); ++p) {
            if (members.at(p).id == payee.id) {
                members.removeAt(p);
                break;
            }
        }
        // A group that loses its last payee disappears with it. removeAt invalidates the group
        // reference, so the loop must end right after.
        if (members.isEmpty())
            m_groups->removeAt(g);
        else
            group.listPayees = members;
        break;
    }
    Q_EMIT groupsChanged();
    // Deleting the last payee of the last group turns the page to its empty view without another
    // request.
    setStatus(m_groups->isEmpty() ? PageState::Empty : PageState::Success);
}

// --- save-to-group ---

QCoro::Task<QVariant> PayeeGroupsController::askGroupForPayee(Payee payee, QString title, std::optional<QString> message)
{
    QPointer<PayeeGroupsController> self(this);
    // Puts the number into the editor state before the prompt opens.
    m_number = payee.accountNumber.value_or(QString());
    Q_EMIT editorChanged();
    const QString choice =
        co_await m_ports.dialogs.askSaveChoice(payee.accountNumber.value_or(QString()), title, message.value_or(QString()));
    if (!self)
        co_return QVariant();
    // The prompt answers with "existing" or "new"; any other text, such as an empty one, ends with
    // an empty result.
    if (choice == QLatin1String("existing")) {
        m_ports.popups.closePopups(QVariant());
        co_return co_await chooseExistingGroup(payee);
    }
    if (choice == QLatin1String("new")) {
        m_ports.popups.closePopups(QVariant());
        if (!payee.payeeType || payee.payeeType->isEmpty())
            payee.payeeType = QStringLiteral("INTERNAL");
        // Skips no step here, but marks the payee as already verified for the form that receives
        // it.
        payee.isPreVerified = true;
        co_return co_await openAddPayee(PayeeGroup(), payeeTypeFromName(*payee.payeeType), payee);
    }
    co_return QVariant();
}

QCoro::Task<> PayeeGroupsController::ensureGroupsLoaded()
{
    // A stored but empty list counts as loaded and is not requested again. After a failed load
    // m_groups may still be unset, so the caller has to check it.
    if (m_groups)
        co_return;
    QPointer<PayeeGroupsController> self(this);
    m_ports.popups.showPleaseWait();
    co_await loadPayeeGroups();
    if (self)
        m_ports.popups.closePopups(QVariant());
}

QCoro::Task<QVariant> PayeeGroupsController::chooseExistingGroup(Payee payee)
{
    QPointer<PayeeGroupsController> self(this);
    co_await ensureGroupsLoaded();
    if (!self)
        co_return QVariant();
    if (!m_groups || m_groups->isEmpty()) {
        co_await m_ports.clock.sleep(1000);
        if (self)
            showError(QStringLiteral("You don't have any group!"));
        co_return QVariant();
    }
    // The sheet works on its own copy, so a reload while it is open cannot shift the rows under
    // m_chooserIndex. The first row is preselected.
    m_chooserGroups = *m_groups;
    m_chooserIndex = 0;
    Q_EMIT chooserChanged();
    const bool chosen = co_await m_ports.dialogs.showGroupsSheet();
    // The index is checked again after the wait, since the chooser state may have changed while
    // the sheet was open.
    if (!self || !chosen || m_chooserIndex < 0 || m_chooserIndex >= m_chooserGroups.size())
        co_return QVariant();
    const PayeeGroup group = m_chooserGroups.at(m_chooserIndex);
    // The type is filled in before it is dereferenced below; a payee without one counts as
    // internal.
    if (!payee.payeeType || payee.payeeType->isEmpty())
        payee.payeeType = QStringLiteral("INTERNAL");
    // The chosen group's id: the editor adds to the group the customer picked.
    payee.groupId = group.groupId;
    payee.isPreVerified = true;
    co_return co_await openAddPayee(group, payeeTypeFromName(*payee.payeeType), payee);
}

// Lists every member of the copied groups; the page's search does not apply here.
QList<PayeeGroupRow> PayeeGroupsController::chooserGroups() const
{
    QList<PayeeGroupRow> list;
    for (int g = 0; g < m_chooserGroups.size(); ++g) {
        PayeeGroupRow row = groupRow(m_chooserGroups.at(g), g);
        const QList<Payee> members = m_chooserGroups.at(g).listPayees.value_or(QList<Payee>());
        for (int p = 0; p < members.size(); ++p)
            row.members.append(payeeTile(members.at(p), g, p));
        list.append(row);
    }
    return list;
}

void PayeeGroupsController::answerPrompt(const QString &choice)
{
    // The choice travels as the result of the closing popups, where the other calls in this class
    // pass an empty value.
    m_ports.popups.closePopups(choice);
}

void PayeeGroupsController::chooseRow(int index)
{
    // Tapping the selected row again is ignored, so the selection event is broadcast only for a
    // real change.
    if (index < 0 || index >= m_chooserGroups.size() || index == m_chooserIndex)
        return;
    m_chooserIndex = index;
    Q_EMIT chooserChanged();
    m_ports.events.broadcast(RefreshEvent(RefreshCode::SelectionChanged));
}

} // namespace zivra::payees
