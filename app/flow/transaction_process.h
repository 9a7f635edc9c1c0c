// The base of every kind of money movement the transaction flow runs: what
// the flow calls, in order, and the defaults of the kinds that leave a step
// out.
#pragma once

#include "exchange_rate.h"
#include "flow_services.h"
#include "receipt_line.h"
#include "transaction_item.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>

#include <memory>
#include <optional>

namespace zivra::flow {

// Why no account qualifies, and what the customer could do.
struct AccountRequirement
{
    bool canOpen = false;
    std::optional<QString> dormantAccount;
    std::optional<QString> productCode; // pre-selected when opening ("PNPL")
    std::optional<QString> message;     // the whole text; composed by the flow when absent
};

// The eligible accounts, or the failed fetch that left none.
struct AccountsLoad
{
    QList<AccountId> accounts;
    std::optional<ApiResponse> failure;
};

// What reading a payment back after an unanswered confirmation found. A
// payment missing from a list proves nothing (a list may lag or page it
// out): only the server's own record makes it Committed, and only its word
// on that very payment would make it NotCommitted.
struct ReadBack
{
    enum class State { Committed, NotCommitted, Unknown };
    State state = State::Unknown;
    // For a committed payment: a success carrying its reference.
    ApiResponse reply;
};

// The review sheet's colours: gold and oil kinds draw it black on gold.
enum class SheetTheme { standard, gold };

class TransactionProcess : public std::enable_shared_from_this<TransactionProcess>
{
public:
    struct Options
    {
        bool useGivenAccount = false;
        bool requirePin = false;
        QString referenceLabel = QStringLiteral("Host Reference Number");
    };

    TransactionProcess(TransactionTypes kind, Options options);
    static Options options(bool useGivenAccount, bool requirePin,
                           const QString &referenceLabel = QStringLiteral("Host Reference Number"))
    {
        Options o;
        o.useGivenAccount = useGivenAccount;
        o.requirePin = requirePin;
        o.referenceLabel = referenceLabel;
        return o;
    }
    virtual ~TransactionProcess();

    TransactionTypes kind() const { return m_kind; }
    bool useGivenAccount() const { return m_useGivenAccount; }
    bool requirePin() const { return m_requirePin; }
    QString referenceLabel() const { return m_referenceLabel; }
    QString successText() const { return m_successText; }
    SheetTheme theme() const { return m_theme; }

    const AccountId &selectedAccount() const { return m_selectedAccount; }
    void setSelectedAccount(AccountId account) { m_selectedAccount = std::move(account); }
    const std::optional<QList<AccountId>> &accounts() const { return m_accounts; }

    // The flow hands its services over before the first step.
    void attach(const ProcessServices &services) { m_services.emplace(services); }

    // Follow-ups that other features own, passed by the starter.
    std::function<QCoro::Task<>(QString preparedId)> saveFavouriteHook;
    std::function<QCoro::Task<>()> afterSuccessHook;

    // The contract, in the order the flow calls it.
    // The eligible accounts; sets `accounts` and the selection.
    QCoro::Task<AccountsLoad> loadAccounts();
    virtual QCoro::Task<AccountRequirement> accountRequirement();
    // The movement's amount; its currency names the account that is missing.
    virtual std::optional<CurrencyAmount> amount() const = 0;
    virtual QCoro::Task<PreparedTransaction> prepare() = 0;
    virtual QCoro::Task<ApiResponse> submit(QString preparedId) = 0;
    // How the last confirmation ended, as far as the client knows.
    SendOutcome confirmationOutcome() const { return m_confirmationOutcome; }
    // Whether a confirmation whose answer was lost (or that the server
    // called already processed) was done. The default cannot tell.
    virtual QCoro::Task<ReadBack> readBack(QString preparedId);
    // True when the kind showed the receipt itself; onClosed continues the flow.
    virtual bool showReceipt(const Receipt &receipt, std::function<void()> onClosed);
    virtual QCoro::Task<> saveFavourite(QString preparedId);
    virtual QCoro::Task<> afterSuccess();
    // Kinds that send no preparatory request go on with an empty id.
    virtual bool preparesWithoutId() const { return false; }
    // The refresh event of the list where the customer finds this kind's
    // payments; none when the kind has no history of its own.
    virtual std::optional<QString> historyEvent() const { return std::nullopt; }
    // What the customer is told when the outcome could not be learnt: where
    // to look before trying again.
    virtual QString unknownOutcomeText() const;

protected:
    // The kind's own account rule; the default offers the request's account
    // when the process uses the given account, else nothing.
    virtual QCoro::Task<AccountsLoad> findAccounts();
    // The request's debit account, when it names one.
    virtual std::optional<AccountId> givenAccount() const { return std::nullopt; }

    // Attached before the first step (the flow's start or a test's).
    const ProcessServices &services() const
    {
        Q_ASSERT(m_services);
        return *m_services;
    }
    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data = std::nullopt);
    // A request that moves money or makes a payment: sent at most once.
    QCoro::Task<FlowReply> sendOnce(QString method, QString path, std::optional<QJsonObject> data = std::nullopt);
    // The confirmation itself: sent once, its outcome kept for the flow.
    QCoro::Task<QJsonObject> sendConfirmation(QString method, QString path, std::optional<QJsonObject> data = std::nullopt);
    // Looks for the confirmed payment among the newest records of the
    // fund-transfer history of its type (the query the History tab sends),
    // which names a payment's record after its payment id.
    QCoro::Task<ReadBack> readBackFromTransferHistory(QString preparedId, QString type);
    // A committed payment as the flow reports it: a success with its
    // reference.
    static ReadBack committed(const QString &referenceNumber, const QString &externalReference);
    // Shows a receipt through the receipt viewer with the address of a
    // service path; false without a viewer.
    bool showReceiptAt(const Receipt &receipt, const QString &servicePath, std::function<void()> onClosed);

    void setAccounts(QList<AccountId> accounts) { m_accounts = std::move(accounts); }
    void setSuccessText(QString text) { m_successText = std::move(text); }
    void setTheme(SheetTheme theme) { m_theme = theme; }
    void setRequirePin(bool require) { m_requirePin = require; }

private:
    TransactionTypes m_kind;
    bool m_useGivenAccount;
    bool m_requirePin;
    QString m_referenceLabel;
    QString m_successText = QStringLiteral("operation_accomplished_successfully");
    SheetTheme m_theme = SheetTheme::standard;
    AccountId m_selectedAccount;
    std::optional<QList<AccountId>> m_accounts;
    std::optional<ProcessServices> m_services;
    SendOutcome m_confirmationOutcome = SendOutcome::Answered;
};

using ProcessPtr = std::shared_ptr<TransactionProcess>;

// What a review shows, before it becomes rows.
struct ReviewData
{
    std::optional<CurrencyAmount> amount;
    std::optional<QString> accountNumber;
    std::optional<QString> note;
    std::optional<QString> beneficiary;
    std::optional<QString> fee;
    std::optional<QString> payout;
    std::optional<QString> payin;
    QList<QPair<QString, QString>> extraRows; // label, value
};

// Header, beneficiary, account, fee, payout, payin, extra rows and the note,
// each when present; titles translated.
QList<ReceiptLine> buildReviewLines(const ReviewData &data);
QList<ReceiptLine> buildBillReviewLines(const TransactionItem &item);
// Both sides of an exchange and its rate ("Payin Amount", "payout_Amount",
// "Exchange rate") when the quote runs from the debit account to an account
// of another currency and the reviewed amount is in one of the two; the
// other side is the amount converted with the quote. Nothing otherwise.
void addExchangeSides(ReviewData &review, const std::optional<ExchangeRate> &quote, const AccountId &debit);
// "YER1,234.50": the translated currency code, then the amount with digit
// grouping and two decimals; "0" without an amount.
QString headerAmountText(const std::optional<CurrencyAmount> &amount);
// "1,234.50 YER", the currency in the customer's language.
QString translatedTwoDecimalText(const CurrencyAmount &amount);

} // namespace zivra::flow
