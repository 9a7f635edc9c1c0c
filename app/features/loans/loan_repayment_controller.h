#pragma once

// The loan repayment ("/app/eLoan/repayment/:loanAccountId"): the loan,
// the paying account and the amount, confirmed by a question and the
// payment PIN before it is sent.

#include "account.h"
#include "loan_records.h"

#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra {
class Navigator;
class Popups;
}

namespace zivra::loans {

class AccountsSource;
class LoanServer;
class LoansText;
class PaymentPin;
class RepaymentServer;

struct LoanRepaymentPorts
{
    LoanServer &loans;
    AccountsSource &accounts;
    RepaymentServer &server;
    PaymentPin &pin;
    Popups &popups;
    Navigator &navigator;
    LoansText &text;
};

class LoanRepaymentController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(zivra::PageState::Value pageState READ pageState NOTIFY changed FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed FINAL)
    Q_PROPERTY(int step READ step NOTIFY changed FINAL)
    Q_PROPERTY(QStringList subtitles READ subtitles NOTIFY changed FINAL)
    // {label, accountNumber, balance, currency} per paying account.
    Q_PROPERTY(QVariantList accountItems READ accountItems NOTIFY changed FINAL)
    Q_PROPERTY(int accountIndex READ accountIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed FINAL)
    Q_PROPERTY(QString amountCurrency READ amountCurrency NOTIFY changed FINAL)
    Q_PROPERTY(QString amountError READ amountError NOTIFY changed FINAL)
    Q_PROPERTY(QString amountWords READ amountWords NOTIFY changed FINAL)

public:
    // The kit's page states, as PageStateView reads them.
    using PageState = zivra::PageState::Value;

    LoanRepaymentController(LoanRepaymentPorts ports, QString loanAccountId, QObject *parent = nullptr);

    PageState pageState() const { return m_pageState; }
    QString errorText() const { return m_errorText; }
    int step() const { return m_step; }
    QStringList subtitles() const;
    QVariantList accountItems() const;
    int accountIndex() const { return m_selected; }
    QString amountText() const { return m_amountText; }
    void setAmountText(const QString &text);
    QString amountError() const;
    QString amountWords() const;
    // The paying account's currency, in which the amount is typed.
    QString amountCurrency() const;
    // "Amount : 1,000.5 YER", as the question and the PIN pad name it.
    QString confirmedAmountText() const;

    // Loads the loan, its details and the paying accounts; "Try again".
    Q_INVOKABLE void load();
    Q_INVOKABLE void selectAccount(int index);
    Q_INVOKABLE void continueRepayment();
    Q_INVOKABLE void previous();

    // The awaitable forms, for the tests.
    QCoro::Task<> loadRepayment();
    QCoro::Task<> confirm();
    QCoro::Task<> submit();
    const std::optional<QString> &path() const { return m_path; }

signals:
    void changed();

private:
    QString tr(const QString &key) const;
    const Account *selected() const;

    LoanRepaymentPorts m_ports;
    QString m_loanAccountId;
    std::optional<QString> m_path;
    std::optional<LoanAccount> m_loan;
    QList<Account> m_accounts;
    int m_selected = -1;
    QString m_amountText;
    bool m_amountChecked = false;
    PageState m_pageState = PageState::Loading;
    QString m_errorText;
    int m_step = 0;
    bool m_busy = false;
};

} // namespace zivra::loans
