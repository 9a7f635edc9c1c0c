/*
 * Drives the state the sharing pages have in common: it loads the accounts, filters them by kind
 * and preselects the first. A request then goes out through requestToken(), and the token it
 * brings is what share() later hands on. The loading and request coroutines can outlast the
 * controller, so they hold a QPointer to it and check that after waiting, before any member is
 * touched. m_busy is set while a token request runs and holds the account and the step where they
 * are.
 */
#include "sharing_form_controller.h"

#include "card_detached.h"

#include "account_filters.h"
#include "ports.h"

#include <QPointer>
#include <QVariantMap>

namespace zivra::cards {

SharingFormController::SharingFormController(SharingPorts ports, SharingAccounts kind, QObject *parent)
    : BaseController(ports.cards.events, parent)
    , m_ports(ports)
    , m_kind(kind)
{
}

void SharingFormController::onStart()
{
    BaseController::onStart();
    loadAccounts();
}

void SharingFormController::reload()
{
    loadAccounts();
}

void SharingFormController::setPageState(int state, const QString &error)
{
    if (m_pageState == state && m_errorText == error)
        return;
    m_pageState = state;
    m_errorText = error;
    Q_EMIT pageStateChanged();
}

QVariantList SharingFormController::accountItems() const
{
    QVariantList items;
    for (const Account &account : m_accounts) {
        QVariantMap item;
        // account.id is read unchecked because sharingAccounts() drops accounts without one.
        item.insert(QStringLiteral("label"), account.id->label.value_or(account.id->displayText()));
        item.insert(QStringLiteral("accountNumber"), account.id->value.value_or(QString()));
        if (account.availableBalance && account.availableBalance->amount)
            item.insert(QStringLiteral("balance"), *account.availableBalance->amount);
        item.insert(QStringLiteral("currency"), accountCurrencyCode(account));
        items.append(item);
    }
    return items;
}

QString SharingFormController::accountText() const
{
    const std::optional<AccountId> id = selectedAccount();
    return id ? id->label.value_or(id->displayText()) : QString();
}

std::optional<AccountId> SharingFormController::selectedAccount() const
{
    // The index is -1 until accounts have loaded, so before that there is no selection.
    if (m_accountIndex < 0 || m_accountIndex >= m_accounts.size())
        return std::nullopt;
    return m_accounts.at(m_accountIndex).id;
}

void SharingFormController::selectAccount(int index)
{
    // While a request runs the choice is fixed, so the page keeps showing the account it was sent
    // for.
    if (index == m_accountIndex || index < 0 || index >= m_accounts.size() || m_busy)
        return;
    m_accountIndex = index;
    Q_EMIT changed();
}

void SharingFormController::setShareType(const QString &type)
{
    // A text other than "qr" or "link" is ignored and the old way of sharing stays.
    if (type == m_shareType || (type != QLatin1String("qr") && type != QLatin1String("link")))
        return;
    m_shareType = type;
    Q_EMIT changed();
}

void SharingFormController::setStep(int step)
{
    if (step == m_step)
        return;
    m_step = step;
    Q_EMIT changed();
}

void SharingFormController::previousStep()
{
    if (m_step <= 0 || m_busy)
        return;
    setStep(m_step - 1);
}

void SharingFormController::loadAccounts()
{
    // The accounts are loaded once; a retry only while there are none.
    if (!m_accounts.isEmpty() || m_loading)
        return;
    runDetached(runLoad());
}

QCoro::Task<> SharingFormController::runLoad()
{
    QPointer<SharingFormController> self(this);
    // Set before the first wait, so a reload() arriving meanwhile finds it in loadAccounts() and
    // starts no second fetch.
    m_loading = true;
    setPageState(PageState::Loading);
    const std::optional<QList<Account>> fetched = co_await m_ports.bank.fetchAccounts();
    if (!self)
        co_return;
    m_loading = false;
    // A failed fetch counts as an empty list, so it ends in the same branch as a customer without
    // fitting accounts.
    m_accounts = sharingAccounts(fetched.value_or(QList<Account>()), m_kind);
    if (m_accounts.isEmpty()) {
        // Offline, the page keeps its notice with "Try again".
        if (m_ports.cards.server.isOnline())
            setPageState(PageState::Empty);
    } else {
        m_accountIndex = 0;
        Q_EMIT changed();
        // accountItems is notified by pageStateChanged, so the move from Loading to Success is
        // what makes the page read the new list.
        setPageState(PageState::Success);
    }
    // Runs with or without accounts, so a derived page must not count on a selected one here.
    co_await loadMore();
}

QCoro::Task<> SharingFormController::requestToken(QString path, QJsonObject body)
{
    QPointer<SharingFormController> self(this);
    m_busy = true;
    m_ports.cards.popups.showPleaseWait();
    const ApiResponse reply = co_await postSharing(m_ports.cards.server, std::move(path), std::move(body));
    if (!self)
        co_return;
    m_busy = false;
    const SharingToken read = readSharingToken(reply);
    if (!read.error.isEmpty()) {
        m_ports.cards.popups.closePopups(QVariant());
        m_ports.cards.popups.showErrorAlert(read.error);
        co_return;
    }
    // The token is stored before the step changes, because share() does nothing while it is empty.
    m_token = read.token;
    setStep(2);
    m_ports.cards.popups.closePopups(QVariant());
}

void SharingFormController::share()
{
    if (m_token.isEmpty())
        return;
    if (m_shareType == QLatin1String("link")) {
        m_ports.links.shareText(m_ports.links.sharingLink(m_token));
        return;
    }
    m_ports.cards.navigator.open(QStringLiteral("/app/invoice/viewer/qr"), {{QStringLiteral("token"), m_token}});
}

} // namespace zivra::cards
