/*
 * Turns the loan accounts fetched from LoanServer into display text and sends the customer on to
 * other pages through Navigator. load() fills the account list and selects the first entry; the
 * text getters then read from the selected account, so a new selection needs only a new index and
 * changed(). Picking an account also fetches its details, and a repayment that reports success
 * loads the list again. The coroutines hold a QPointer to the controller and check it after a
 * reply before they touch members, since the controller may be gone by then.
 */
#include "loans_controller.h"

#include "date_text.h"
#include "html_entities.h"
#include "loans_services.h"
#include "ports.h"

#include <QLocale>
#include <QPointer>
#include <QUrl>

namespace zivra::loans {

namespace {

// Both the record and the number inside it must be present; otherwise the text is empty and
// formatted() is not called.
QString amountText(const std::optional<CurrencyAmount> &amount)
{
    if (!amount || !amount->amount)
        return {};
    return amount->formatted();
}

QString dateText(const std::optional<QDateTime> &date)
{
    return date ? formatDate(*date) : QString();
}

} // namespace

LoansController::LoansController(LoanServer &server, Navigator &navigator, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_navigator(navigator)
{
}

// Points into m_accounts, so the result holds only until that list is replaced: ask again after a
// co_await. The range check covers both -1 and an empty list.
const Account *LoansController::selected() const
{
    return m_selected >= 0 && m_selected < m_accounts.size() ? &m_accounts.at(m_selected) : nullptr;
}

QStringList LoansController::accountNumbers() const
{
    QStringList out;
    // An account without an id still adds an empty entry, which keeps each position equal to the
    // index selectAccount() takes.
    for (const Account &a : m_accounts)
        out.append(a.id ? a.id->value.value_or(QString()) : QString());
    return out;
}

QString LoansController::approvedAmount() const
{
    return selected() ? amountText(selected()->approvedAmount) : QString();
}

QString LoansController::approvedCurrency() const
{
    return selected() && selected()->approvedAmount ? selected()->approvedAmount->currency : QString();
}

QString LoansController::outstandingAmount() const
{
    return selected() ? amountText(selected()->outstandingAmount) : QString();
}

QString LoansController::outstandingCurrency() const
{
    return selected() && selected()->outstandingAmount ? selected()->outstandingAmount->currency : QString();
}

QString LoansController::interestRate() const
{
    // A rate of 5 reads "5%"; a missing rate gives empty text, not 0%.
    return selected() && selected()->interestRate ? QString::number(*selected()->interestRate) + QLatin1Char('%')
                                                  : QString();
}

QString LoansController::branchName() const
{
    const Account *a = selected();
    if (!a || !a->branchAddressDTO || !a->branchAddressDTO->branchName)
        return {};
    return decodeHtmlEntities(*a->branchAddressDTO->branchName);
}

QString LoansController::openingDate() const
{
    return selected() ? dateText(selected()->openingDate) : QString();
}

QString LoansController::maturityDate() const
{
    return selected() ? dateText(selected()->maturityDate) : QString();
}

void LoansController::load()
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited.
    loadAccounts();
}

QCoro::Task<> LoansController::loadAccounts()
{
    m_pageState = PageState::Loading;
    emit changed();
    QPointer<LoansController> self(this);
    QString error;
    // error lives in the coroutine frame, so its address stays valid while the fetch is suspended.
    std::optional<QList<Account>> accounts = co_await m_server.fetchLoanAccounts(&error);
    if (!self)
        co_return;
    if (!accounts) {
        // The tiles stay usable; the card's place shows the failure.
        m_accounts.clear();
        m_selected = -1;
        m_errorText = error;
        m_pageState = PageState::Error;
        emit changed();
        co_return;
    }
    m_accounts = std::move(*accounts);
    // -1 marks an empty list, for which selected() gives null and the getters give empty text.
    m_selected = m_accounts.isEmpty() ? -1 : 0;
    m_errorText.clear();
    m_pageState = PageState::Success;
    emit changed();
}

void LoansController::selectAccount(int index)
{
    if (index < 0 || index >= m_accounts.size())
        return;
    m_selected = index;
    emit changed();
    const Account &a = m_accounts.at(index);
    loadDetails(a.id ? a.id->value.value_or(QString()) : QString());
}

// Takes the id by value, since the account it came from may be replaced while the reply is
// pending.
QCoro::Task<> LoansController::loadDetails(QString id)
{
    m_pageState = PageState::Loading;
    emit changed();
    QPointer<LoansController> self(this);
    std::optional<LoanAccount> details = co_await m_server.fetchLoanAccountDetails(id);
    if (!self)
        co_return;
    // A failed reply keeps the details held before.
    if (details)
        m_details = std::move(details);
    m_pageState = PageState::Success;
    emit changed();
}

void LoansController::openLoanRequest()
{
    m_navigator.open(QStringLiteral("/app/eLoan/add"), {});
}

void LoansController::openFinancingOrders()
{
    m_navigator.open(QStringLiteral("/app/eLoan/orders"), {});
}

void LoansController::openLoanRepayment()
{
    const Account *a = selected();
    // Past this check value is known to be set, so it can be dereferenced below.
    if (!a || !a->id || a->id->value.value_or(QString()).isEmpty())
        return;
    // One path segment whatever the id holds; the repayment page checks it.
    repay(QString::fromLatin1(QUrl::toPercentEncoding(*a->id->value)));
}

// Expects an id that is already percent-encoded: 12/3 arrives as 12%2F3 and adds no extra path
// segment.
QCoro::Task<> LoansController::repay(QString id)
{
    QPointer<LoansController> self(this);
    const QVariant result = co_await m_navigator.pushForResult(QStringLiteral("/app/eLoan/repayment/") + id);
    if (!self)
        co_return;
    // An invalid QVariant converts to false, so a page that hands back no result causes no reload.
    if (result.toBool())
        co_await loadAccounts();
}

} // namespace zivra::loans
