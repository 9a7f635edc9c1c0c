/*
 * Takes a loan repayment from loading to payment. Loading runs in a fixed order, since each part
 * needs the one before: the customer's loans give the request path, the loan's details give the
 * filter for the paying accounts, and the first account left is preselected. The steps then go
 * from account to amount, and the last one leads through a question and the PIN to the request.
 * One busy flag, shared by loading, asking and sending, keeps these from overlapping, and each
 * coroutine checks after a wait that the page still exists.
 */
#include "loan_repayment_controller.h"

#include "loans_services.h"
#include "repayment_rules.h"

#include "account_filters.h"
#include "amount_in_words.h"
#include "amount_rules.h"
#include "formatting.h"
#include "outcome_unknown.h"
#include "popup_service.h"
#include "ports.h"

#include <QCoreApplication>
#include <QPointer>

namespace zivra::loans {

namespace {

// The last step: below it "Continue" moves on, at it "Continue" asks for confirmation.
constexpr int kAmountStep = 2;

// Wraps a fixed value as the answer of a dialog button; confirm() reads it back as the dialog's
// result.
PopupCallback repaymentAnswer(QVariant value)
{
    return [value]() -> QCoro::Task<QVariant> { co_return value; };
}

} // namespace

LoanRepaymentController::LoanRepaymentController(LoanRepaymentPorts ports, QString loanAccountId, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_loanAccountId(std::move(loanAccountId))
{
}

// Hides QObject's own tr(), so the keys in this class are looked up at run time through the text
// port.
QString LoanRepaymentController::tr(const QString &key) const
{
    return m_ports.text.translate(key);
}

const Account *LoanRepaymentController::selected() const
{
    // Points into m_accounts, so it holds only until that list is replaced; null while nothing is
    // selected (-1).
    return m_selected >= 0 && m_selected < m_accounts.size() ? &m_accounts.at(m_selected) : nullptr;
}

QStringList LoanRepaymentController::subtitles() const
{
    // One entry per step; the account's appears only once step 1 has been passed.
    QStringList out{m_loanAccountId, QString(), QString()};
    if (m_step > 1 && selected() && selected()->id)
        out[1] = selected()->id->label.value_or(selected()->id->displayText());
    return out;
}

QVariantList LoanRepaymentController::accountItems() const
{
    QVariantList out;
    for (const Account &a : m_accounts) {
        QVariantMap item;
        item.insert(QStringLiteral("label"), a.id ? a.id->label.value_or(a.id->displayText()) : QString());
        item.insert(QStringLiteral("accountNumber"), a.id ? a.id->value.value_or(QString()) : QString());
        // An unknown balance leaves the key out, which keeps it apart from a balance of 0.
        if (a.availableBalance && a.availableBalance->amount)
            item.insert(QStringLiteral("balance"), *a.availableBalance->amount);
        item.insert(QStringLiteral("currency"), accountCurrencyCode(a));
        out.append(item);
    }
    return out;
}

void LoanRepaymentController::setAmountText(const QString &text)
{
    // Refused whole when it is no amount of the paying account's currency:
    // the field goes back to the kept text.
    m_amountText = keptAmountText(m_amountText, text, amountCurrency());
    m_amountChecked = true;
    // Sent even when the text was refused, because the field has to read the kept text again.
    emit changed();
}

QString LoanRepaymentController::amountCurrency() const
{
    const Account *a = selected();
    return a ? accountCurrencyCode(*a) : QStringLiteral("YER");
}

QString LoanRepaymentController::confirmedAmountText() const
{
    CurrencyAmount amount;
    amount.amount = positiveTypedAmount(m_amountText);
    amount.currency = amountCurrency();
    return tr(QStringLiteral("Amount")) + QStringLiteral(" : ")
        + formatAmountWithCurrency(amount, [this](const QString &key) { return tr(key); });
}

QString LoanRepaymentController::amountError() const
{
    // A prefilled amount shows no error until it is edited or "Continue" is pressed.
    if (!m_amountChecked)
        return {};
    const RuleMessage m = checkRepaymentAmount(m_amountText, m_loan ? outstandingOf(*m_loan) : std::nullopt);
    return m.isEmpty() ? QString() : tr(m.key);
}

QString LoanRepaymentController::amountWords() const
{
    const std::optional<double> v = positiveTypedAmount(m_amountText);
    const Account *a = selected();
    // Amounts below 1, such as 0.5, get no words. The account number is needed because the
    // currency's full name is found from it.
    if (!v || *v < 1 || !a || !a->id || !a->id->value)
        return {};
    return amountInWords(amountCurrency(), tr(currencyFullNameKey(*a->id->value)), m_amountText,
                         m_ports.text.languageCode());
}

void LoanRepaymentController::load()
{
    // Runs on its own with nothing waiting for it; the coroutine guards itself against the page's
    // end.
    QCoro::connect(loadRepayment(), qApp, [] {});
}

QCoro::Task<> LoanRepaymentController::loadRepayment()
{
    // A failed load leaves the accounts empty, so it can be repeated; once accounts are there,
    // further calls do nothing.
    if (m_busy || !m_accounts.isEmpty())
        co_return;
    m_busy = true;
    m_pageState = PageState::Loading;
    emit changed();
    QPointer<LoanRepaymentController> self(this);

    // Only the customer's own loans are paid, each id one path segment.
    QString error;
    const std::optional<QList<Account>> loans = co_await m_ports.loans.fetchLoanAccounts(&error);
    if (!self)
        co_return;
    if (!loans) {
        m_busy = false;
        m_errorText = error.isEmpty() ? tr(QStringLiteral("Unknown error")) : error;
        m_pageState = PageState::Error;
        emit changed();
        co_return;
    }
    m_path = repaymentPath(m_loanAccountId, *loans);
    if (!m_path) {
        m_busy = false;
        m_pageState = PageState::Empty;
        emit changed();
        co_return;
    }

    std::optional<LoanAccount> loan = co_await m_ports.loans.fetchLoanAccountDetails(m_loanAccountId);
    if (!self)
        co_return;
    if (!loan) {
        // Accounts by a guessed area would be a guess: say so and offer again.
        m_busy = false;
        m_errorText = tr(QStringLiteral("Unknown error"));
        m_pageState = PageState::Error;
        emit changed();
        co_return;
    }
    m_loan = std::move(loan);

    const QList<Account> accounts = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    m_busy = false;
    m_accounts = repaymentAccounts(accounts, *m_loan);
    if (m_accounts.isEmpty()) {
        // Offline, the state stays at Loading as set at the start: an empty answer then does not
        // prove that no account fits.
        if (m_ports.server.isOnline())
            m_pageState = PageState::Empty;
        emit changed();
        co_return;
    }
    // Selected before the signal goes out, so the prefilled amount is shown with this account's
    // currency.
    m_selected = 0;
    m_amountText = repaymentAmountPrefill(*m_loan);
    m_errorText.clear();
    m_pageState = PageState::Success;
    // Step 0 is the loan itself, already settled by the route, so the customer starts at step 1.
    m_step = 1;
    emit changed();
}

void LoanRepaymentController::selectAccount(int index)
{
    if (index < 0 || index >= m_accounts.size())
        return;
    m_selected = index;
    emit changed();
}

void LoanRepaymentController::continueRepayment()
{
    if (m_pageState != PageState::Success || m_busy)
        return;
    if (m_step < kAmountStep) {
        if (!selected())
            return;
        ++m_step;
        emit changed();
        return;
    }
    // Lets the error show even if the customer never touched the prefilled amount.
    m_amountChecked = true;
    if (!checkRepaymentAmount(m_amountText, m_loan ? outstandingOf(*m_loan) : std::nullopt).isEmpty()) {
        emit changed();
        return;
    }
    QCoro::connect(confirm(), qApp, [] {});
}

void LoanRepaymentController::previous()
{
    // Step 0 is the loan itself: there is nothing to go back to.
    if (m_step <= 1 || m_busy)
        return;
    --m_step;
    emit changed();
}

QCoro::Task<> LoanRepaymentController::confirm()
{
    if (m_busy)
        co_return;
    // Set before the first wait, so a second press finds it and stops instead of opening another
    // question.
    m_busy = true;
    QPointer<LoanRepaymentController> self(this);
    InfoDialogOptions options;
    options.confirmText = QStringLiteral("Continue");
    options.onConfirm = repaymentAnswer(true);
    // The question names what will be paid.
    const QVariant yes = co_await m_ports.popups.showInfoDialog(
        tr(QStringLiteral("Are you sure you want to proceed with the process? The amount will be deducted from your "
                          "account and the payment will be continued."))
            + QStringLiteral("\n\n") + confirmedAmountText(),
        options);
    if (!self)
        co_return;
    // Must be cleared before the PIN is asked: submit() gives up when the page is busy.
    m_busy = false;
    if (!yes.toBool())
        co_return;
    // The payment starts only from this callback, which does nothing once the page is gone.
    m_ports.pin.ask(confirmedAmountText(), [self] {
        if (self)
            QCoro::connect(self->submit(), qApp, [] {});
    });
}

QCoro::Task<> LoanRepaymentController::submit()
{
    const Account *debit = selected();
    const std::optional<double> amount = positiveTypedAmount(m_amountText);
    // Checked again because the PIN is answered some time after the amount was validated.
    if (m_busy || !debit || !m_path || !amount)
        co_return;
    m_busy = true;
    QPointer<LoanRepaymentController> self(this);
    Popups &popups = m_ports.popups;
    popups.showPleaseWait();
    // The body is built before the wait, so the account pointer is not used after it.
    const ApiResponse reply = co_await m_ports.server.postRepayment(*m_path, repaymentBody(*debit, *amount));
    if (!self)
        co_return;
    // An unknown outcome keeps the page busy until it leaves: no second
    // press pays again.
    m_busy = isOutcomeUnknown(reply);
    if (reply.isSuccess()) {
        SuccessDialogOptions done;
        done.message = QStringLiteral("Repayment process successfully completed");
        co_await popups.showSuccessDialog(done);
        if (!self)
            co_return;
        m_ports.navigator.back(true);
        co_return;
    }
    co_await popups.showErrorAlert(apiErrorMessage(reply));
    // After a plain failure the page stays, with the busy flag already cleared, and the customer
    // can try again.
    if (!self || !isOutcomeUnknown(reply))
        co_return;
    // It may have been paid: never paid again from this page. The loans'
    // page reads the balances again.
    m_ports.navigator.back(true);
}

} // namespace zivra::loans
