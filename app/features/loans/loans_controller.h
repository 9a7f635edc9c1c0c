/*
 * Declares the object QML binds to for the loan accounts. Its state is a list, an index into it
 * and a page state; the amounts, rate, branch and dates are worked out from these on each read,
 * not stored. The properties share one notify signal, so any change to the state must be followed
 * by changed(), after which the bindings read everything again. The invokable methods start the
 * private coroutines, which update the state as replies arrive.
 */
#pragma once

// The loans page: the customer's loan accounts one at a time, with the
// request, orders and repayment tiles.

#include "account.h"
#include "loan_records.h"

#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace zivra {
// Forward declarations are enough here, as the header holds only references to Navigator and
// LoanServer.
class Navigator;
}

namespace zivra::loans {

class LoanServer;

class LoansController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(zivra::PageState::Value pageState READ pageState NOTIFY changed FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
    Q_PROPERTY(bool hasLoanAccounts READ hasLoanAccounts NOTIFY changed FINAL)
    Q_PROPERTY(QStringList accountNumbers READ accountNumbers NOTIFY changed FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString approvedAmount READ approvedAmount NOTIFY changed FINAL)
    Q_PROPERTY(QString approvedCurrency READ approvedCurrency NOTIFY changed FINAL)
    Q_PROPERTY(QString outstandingAmount READ outstandingAmount NOTIFY changed FINAL)
    Q_PROPERTY(QString outstandingCurrency READ outstandingCurrency NOTIFY changed FINAL)
    Q_PROPERTY(QString interestRate READ interestRate NOTIFY changed FINAL)
    Q_PROPERTY(QString branchName READ branchName NOTIFY changed FINAL)
    Q_PROPERTY(QString openingDate READ openingDate NOTIFY changed FINAL)
    Q_PROPERTY(QString maturityDate READ maturityDate NOTIFY changed FINAL)

public:
    // The kit's page states, as PageStateView reads them.
    using PageState = zivra::PageState::Value;

    LoansController(LoanServer &server, Navigator &navigator, QObject *parent = nullptr);

    PageState pageState() const { return m_pageState; }
    QString errorText() const { return m_errorText; }
    // Also false before the first reply; pageState tells that case from a customer without loans.
    bool hasLoanAccounts() const { return !m_accounts.isEmpty(); }
    QStringList accountNumbers() const;
    int selectedIndex() const { return m_selected; }
    QString approvedAmount() const;
    QString approvedCurrency() const;
    QString outstandingAmount() const;
    QString outstandingCurrency() const;
    QString interestRate() const;
    QString branchName() const;
    QString openingDate() const;
    QString maturityDate() const;

    // Loads the loan accounts and selects the first; "Try again" too.
    Q_INVOKABLE void load();
    Q_INVOKABLE void selectAccount(int index);
    Q_INVOKABLE void openLoanRequest();
    Q_INVOKABLE void openFinancingOrders();
    // Opens the repayment of the selected loan; a successful one reloads.
    Q_INVOKABLE void openLoanRepayment();

    // For C++ callers only, as it is not a QML property. It is empty until a first details reply
    // succeeds.
    const std::optional<LoanAccount> &loanDetails() const { return m_details; }

signals:
    // Emitted after the members are set, because bindings read the getters during the emit.
    void changed();

private:
    QCoro::Task<> loadAccounts();
    QCoro::Task<> loadDetails(QString id);
    QCoro::Task<> repay(QString id);
    const Account *selected() const;

    // Held by reference and not owned, so both must outlive the controller.
    LoanServer &m_server;
    Navigator &m_navigator;
    QList<Account> m_accounts;
    // Index into m_accounts, or -1 when nothing is selected; it must be set anew whenever the list
    // is replaced.
    int m_selected = -1;
    std::optional<LoanAccount> m_details;
    PageState m_pageState = PageState::Loading;
    // Filled by a failed account load and cleared by the next successful one.
    QString m_errorText;
};

} // namespace zivra::loans
