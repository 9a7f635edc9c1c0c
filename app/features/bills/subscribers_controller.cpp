/*
 * Runs the saved subscribers page with coroutines that wait on the server, popups and the contact
 * picker. m_billers holds the full list, while the row model holds a copy narrowed by the search.
 * Changes are made to the full list and publish() then rebuilds the rows, so a row from the view
 * must be mapped back through fullIndexOf first. The dialog is one optional struct that points
 * into the full list. A successful save loads the registrations again, while a delete edits the
 * list in place.
 */
#include "subscribers_controller.h"

#include "bill_requests.h"
#include "subscriber_rules.h"

#include "contact_phone.h"
#include "page_state.h"
#include "popup_service.h"
#include "ports.h"

#include <QPointer>

namespace zivra::bills {

namespace {

// Gives an empty code when the reply has no status or message, so such a reply never equals "0"
// and is handled as a failure.
QString codeOf(const ApiResponse &reply)
{
    return reply.status && reply.status->message ? reply.status->message->code.value_or(QString()) : QString();
}

// Compares the biller, number and nick name; entries that agree in all three cannot be told apart
// here.
bool sameRegistration(const BillerRegistration &a, const BillerRegistration &b)
{
    return a.billerId == b.billerId && a.relationshipNumber == b.relationshipNumber && a.nickName == b.nickName;
}

} // namespace

QList<BillerCategory> shownBillers(const QList<BillerCategory> &billers, bool searchMode, const QString &text)
{
    if (!searchMode || text.isEmpty())
        return billers;
    const QString needle = text.toUpper();
    QList<BillerCategory> out;
    // Taken by value because its subscribers are replaced by the hits below, which must not reach
    // the caller's list.
    for (BillerCategory b : billers) {
        QList<BillerRegistration> hits;
        for (const BillerRegistration &r : b.registeredBillers) {
            if (r.nickName.value_or(QString()).toUpper().contains(needle))
                hits.append(r);
        }
        // A biller without a hit is left out whole, so its header and "Add" row disappear during a
        // search too.
        if (hits.isEmpty())
            continue;
        b.registeredBillers = hits;
        out.append(b);
    }
    return out;
}

// The page starts as loading, but nothing is requested until loadSubscribers() or reload() is
// called.
SubscribersController::SubscribersController(SubscribersPorts ports, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_status(PageState::Loading)
{
}

void SubscribersController::setStatus(int status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

// Must follow each change to m_billers, the search mode or the search text. It rebuilds the rows,
// so a row number taken earlier may afterwards mean another row.
void SubscribersController::publish()
{
    m_rows.setBillers(shownBillers(m_billers, m_searchMode, m_searchText));
}

void SubscribersController::setSearchMode(bool on)
{
    if (on == m_searchMode)
        return;
    m_searchMode = on;
    Q_EMIT searchModeChanged();
    // Turning the search on or off starts from an empty text.
    if (!m_searchText.isEmpty()) {
        m_searchText.clear();
        Q_EMIT searchTextChanged();
    }
    publish();
}

void SubscribersController::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    publish();
}

QCoro::Task<> SubscribersController::loadSubscribers()
{
    return load();
}

QCoro::Task<> SubscribersController::load()
{
    // The controller may be destroyed while the coroutine waits; this guard lets it stop before it
    // touches a member.
    QPointer<SubscribersController> self(this);
    setStatus(PageState::Loading);
    // Works on a copy, so the visible rows stay as they were until both replies have arrived.
    QList<BillerCategory> billers = m_billers;
    if (!m_billersFetched) {
        billers = co_await m_ports.server.fetchBillers();
        if (!self)
            co_return;
        // An empty reply does not count as fetched, so the next load asks for the billers again.
        // After a filled one, later loads request only the registrations.
        m_billersFetched = !billers.isEmpty();
    }
    const QList<BillerRegistration> registrations = co_await m_ports.server.fetchRegisteredBillers();
    if (!self)
        co_return;
    attachRegisteredBillers(billers, registrations);
    if (!billers.isEmpty()) {
        m_billers = billers;
        publish();
        setStatus(PageState::Success);
    } else if (m_ports.server.isOnline()) {
        // An empty list means "no billers" only when online. Offline the status stays at loading,
        // and retryWhenEmpty() can start another load.
        setStatus(PageState::Empty);
    }
}

void SubscribersController::reload()
{
    // Starts the coroutine from a plain call; with this object as context, the callback is not run
    // once the controller is gone.
    QCoro::connect(load(), this, [] {});
}

void SubscribersController::retryWhenEmpty()
{
    if (m_billers.isEmpty())
        reload();
}

int SubscribersController::fullIndexOf(const BillerCategory &shown) const
{
    for (int i = 0; i < m_billers.size(); ++i) {
        // A mobile entry and another biller with the same id count as different billers.
        if (m_billers.at(i).id == shown.id && m_billers.at(i).isMobileEntry == shown.isMobileEntry)
            return i;
    }
    return -1;
}

void SubscribersController::toggle(int row)
{
    const auto r = m_rows.rowAt(row);
    if (!r)
        return;
    // The row's biller is a place in the shown list. If a search hides the first of two billers,
    // shown place 0 is place 1 in m_billers.
    const int full = fullIndexOf(m_rows.billers().at(r->biller));
    if (full < 0)
        return;
    // Flipped in the full list, because publish() copies from there and would overwrite a change
    // made to the shown copy.
    m_billers[full].expanded = !m_billers.at(full).expanded;
    publish();
}

void SubscribersController::openRow(int row)
{
    const auto r = m_rows.rowAt(row);
    if (!r || r->kind == QLatin1String("biller"))
        return;
    const BillerCategory &shown = m_rows.billers().at(r->biller);
    Dialog dialog;
    // Holds the place in m_billers, not the shown one; numberLength() and validateDialog() index
    // with it, hence the refusal of -1.
    dialog.biller = fullIndexOf(shown);
    if (dialog.biller < 0)
        return;
    dialog.billerId = shown.id;
    if (r->subscriber >= 0) {
        dialog.existing = shown.registeredBillers.at(r->subscriber);
        dialog.nickName = dialog.existing->nickName.value_or(QString());
        dialog.number = dialog.existing->relationshipNumber.value_or(QString());
    }
    m_dialog = dialog;
    Q_EMIT dialogChanged();
}

void SubscribersController::closeDialog()
{
    if (!m_dialog)
        return;
    m_dialog.reset();
    Q_EMIT dialogChanged();
}

bool SubscribersController::nickNameVisible() const
{
    // The name field shows for a new subscriber, or for a saved one that has a nick name.
    return m_dialog && (!m_dialog->existing || !m_dialog->nickName.isEmpty());
}

void SubscribersController::setDialogNickName(const QString &name)
{
    // Only a new subscriber's nick name may be typed.
    if (!m_dialog || m_dialog->existing || name == m_dialog->nickName)
        return;
    m_dialog->nickName = name;
    m_dialog->nickError.clear();
    Q_EMIT dialogChanged();
}

void SubscribersController::setDialogNumber(const QString &number)
{
    if (!m_dialog)
        return;
    // Keeps decimal digits of any script and writes them as ASCII, so "٧٧-١" becomes "771".
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
    }
    const int limit = numberLength();
    if (limit > 0)
        digits.truncate(limit);
    if (digits == m_dialog->number)
        return;
    m_dialog->number = digits;
    m_dialog->numberError = {};
    Q_EMIT dialogChanged();
}

int SubscribersController::numberLength() const
{
    if (!m_dialog)
        return 0;
    return m_billers.at(m_dialog->biller).subscriberLength.value_or(0);
}

bool SubscribersController::offersContacts() const
{
    const int length = numberLength();
    // numberLength() is also 0 without a dialog, so m_dialog must be tested to tell that from "no
    // limit".
    return m_dialog && (length == 0 || length <= 9);
}

// Needs an open dialog, which saveSubscriber() checks first.
bool SubscribersController::validateDialog()
{
    const BillerCategory &category = m_billers.at(m_dialog->biller);
    // A hidden name field is not checked, so a saved subscriber without a nick name can still be
    // updated. A name of spaces alone fails.
    m_dialog->nickError = nickNameVisible() && m_dialog->nickName.trimmed().isEmpty()
        ? QStringLiteral("This field is required")
        : QString();
    m_dialog->numberError = checkSubscriberNumber(m_dialog->number, category);
    Q_EMIT dialogChanged();
    return m_dialog->nickError.isEmpty() && m_dialog->numberError.isEmpty();
}

QCoro::Task<bool> SubscribersController::saveSubscriber()
{
    QPointer<SubscribersController> self(this);
    if (!m_dialog || !validateDialog())
        co_return false;
    const BillerCategory category = m_billers.at(m_dialog->biller);
    // A mobile number is saved under the operator its prefix names.
    if (category.isMobileEntry && !category.prefixes.isEmpty())
        m_dialog->billerId = mobileOperatorCode(m_dialog->number.left(2), m_ports.session.targetUnit());
    // Copied after the operator is set, because the dialog may be edited or closed during the wait
    // for the server.
    const Dialog dialog = *m_dialog;
    m_ports.popups.showPleaseWait();
    ApiResponse reply;
    if (!dialog.existing) {
        reply = co_await m_ports.server.registerBiller(newRegistration(dialog.nickName, dialog.number,
                                                                       dialog.billerId.value_or(QString()),
                                                                       category.categoryType, m_ports.session.today()));
    } else {
        // Carries the new name and number; the untouched registration goes along as the one to
        // change.
        BillerRegistration changed;
        changed.nickName = dialog.nickName;
        changed.relationshipNumber = dialog.number;
        reply = co_await m_ports.server.updateBillerRelation(*dialog.existing, changed);
    }
    if (!self)
        co_return false;
    // The waiting popup goes away on success and failure alike, before an error alert is shown.
    m_ports.popups.closePopups(QVariant());
    if (codeOf(reply) != QLatin1String("0")) {
        // The dialog keeps what was typed.
        co_await m_ports.popups.showErrorAlert(apiErrorMessage(reply));
        co_return false;
    }
    // Closed before the reload, since the dialog's index refers to the list that load() replaces.
    closeDialog();
    co_await load();
    co_return true;
}

void SubscribersController::save()
{
    QCoro::connect(saveSubscriber(), this, [](bool) {});
}

QCoro::Task<> SubscribersController::pickSubscriberContact()
{
    QPointer<SubscribersController> self(this);
    if (!m_dialog)
        co_return;
    const std::optional<flow::ContactPick> pick =
        co_await flow::pickContactPhone(m_ports.consent, m_ports.popups, m_ports.picker);
    // The dialog may have been closed while the contact was being picked, and the pick may be
    // empty.
    if (!self || !m_dialog || !pick)
        co_return;
    // A name already typed wins over the contact's name.
    if (m_dialog->nickName.isEmpty() && !m_dialog->existing)
        m_dialog->nickName = pick->name;
    // Announces the name here, because setDialogNumber() stays silent when the number does not
    // change.
    Q_EMIT dialogChanged();
    setDialogNumber(pick->number);
}

void SubscribersController::pickContact()
{
    QCoro::connect(pickSubscriberContact(), this, [] {});
}

QCoro::Task<> SubscribersController::deleteSubscriber(int row)
{
    QPointer<SubscribersController> self(this);
    const auto r = m_rows.rowAt(row);
    if (!r || r->subscriber < 0)
        co_return;
    // Copied before the question is shown, as the rows may be rebuilt while it is open.
    const BillerRegistration registration = m_rows.billers().at(r->biller).registeredBillers.at(r->subscriber);
    const bool yes = co_await m_ports.dialogs.confirmDelete();
    if (!self || !yes)
        co_return;
    m_ports.popups.showPleaseWait();
    const ApiResponse reply = co_await m_ports.server.deleteBillerRelation(registration);
    if (!self)
        co_return;
    m_ports.popups.closePopups(QVariant());
    if (codeOf(reply) != QLatin1String("0")) {
        co_await m_ports.popups.showErrorAlert(apiErrorMessage(reply));
        co_return;
    }
    // The list changes here only; the server is not asked again.
    int owner = -1;
    // Mobile entries are tried first, by category: saveSubscriber() can store a mobile number
    // under an operator's id, which need not be the entry's own.
    for (int i = 0; i < m_billers.size() && owner < 0; ++i) {
        if (m_billers.at(i).isMobileEntry && m_billers.at(i).categoryType == registration.categoryType)
            owner = i;
    }
    for (int i = 0; i < m_billers.size() && owner < 0; ++i) {
        if (m_billers.at(i).id == registration.billerId)
            owner = i;
    }
    if (owner >= 0) {
        QList<BillerRegistration> &list = m_billers[owner].registeredBillers;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (sameRegistration(list.at(i), registration)) {
                list.removeAt(i);
                // One removal is enough for one deleted row, so an equal second entry stays.
                break;
            }
        }
    }
    publish();
    setStatus(PageState::Success);
}

void SubscribersController::deleteRow(int row)
{
    QCoro::connect(deleteSubscriber(row), this, [] {});
}

} // namespace zivra::bills
