// The kinds of money movement: which request each wraps, which accounts it
// accepts, and its preparatory and confirming requests.
#pragma once

#include "transaction_process.h"

#include "oil_records.h"
#include "payment_responses.h"
#include "remittance.h"
#include "transfer_kind.h"
#include "transfer_requests.h"

namespace zivra::flow {

// Internal and domestic transfers ("payments/generic"); asks for the PIN.
class TransferProcess : public TransactionProcess
{
public:
    explicit TransferProcess(InternalTransferRequest request, bool useGivenAccount = false,
                             std::optional<QString> remarks = std::nullopt);

    const InternalTransferRequest &request() const { return m_request; }
    QString paymentType() const { return m_paymentType; }
    // The note the confirmation carries (domestic transfers).
    const std::optional<QString> &confirmationRemarks() const { return m_remarks; }
    // The form's quote: the review shows both sides of an exchange with it.
    void setQuote(std::optional<ExchangeRate> quote) { m_quote = std::move(quote); }
    const std::optional<ExchangeRate> &quote() const { return m_quote; }

    std::optional<CurrencyAmount> amount() const override { return m_request.payout.amount; }
    QCoro::Task<AccountRequirement> accountRequirement() override;
    QCoro::Task<PreparedTransaction> prepare() override;
    QCoro::Task<ApiResponse> submit(QString preparedId) override;
    QCoro::Task<ReadBack> readBack(QString preparedId) override
    {
        return readBackFromTransferHistory(std::move(preparedId), m_paymentType);
    }
    std::optional<QString> historyEvent() const override { return QStringLiteral("FundTransferHistoryController"); }

protected:
    QCoro::Task<AccountsLoad> findAccounts() override;
    std::optional<AccountId> givenAccount() const override;

private:
    InternalTransferRequest m_request;
    QString m_paymentType = paymentTypeOf(TransferKind::Internal);
    std::optional<QString> m_remarks;
    std::optional<ExchangeRate> m_quote;
};

// Between the customer's own accounts; the request names the debit account.
class SelfTransferProcess : public TransactionProcess
{
public:
    explicit SelfTransferProcess(SelfTransferRequest request);

    const SelfTransferRequest &request() const { return m_request; }
    // The form's quote: the review shows both sides of an exchange with it.
    void setQuote(std::optional<ExchangeRate> quote) { m_quote = std::move(quote); }
    const std::optional<ExchangeRate> &quote() const { return m_quote; }
    std::optional<CurrencyAmount> amount() const override { return m_request.amount; }
    QCoro::Task<PreparedTransaction> prepare() override;
    QCoro::Task<ApiResponse> submit(QString preparedId) override;
    QCoro::Task<ReadBack> readBack(QString preparedId) override
    {
        return readBackFromTransferHistory(std::move(preparedId), QStringLiteral("SELFFT"));
    }
    std::optional<QString> historyEvent() const override { return QStringLiteral("FundTransferHistoryController"); }

protected:
    std::optional<AccountId> givenAccount() const override { return m_request.debitAccountId; }

private:
    SelfTransferRequest m_request;
    std::optional<ExchangeRate> m_quote;
};

// The kinds over a payment order (`TransactionItem`).
class ItemProcess : public TransactionProcess
{
public:
    ItemProcess(TransactionTypes kind, TransactionItem item, Options options);
    const TransactionItem &item() const { return m_item; }
    std::optional<CurrencyAmount> amount() const override { return m_item.amount; }

protected:
    // The common rule over the active cash accounts in the amount's currency
    // with the facility; `region` adds the north/south rule of bill payments.
    QCoro::Task<AccountsLoad> accountsWithFacility(AccountService facility, bool regionRule,
                                                   std::optional<AccountId> preferred);
    QCoro::Task<AccountRequirement> requirementFor(AccountService facility, bool regionRule, bool payLater);
    // Clears "valueDate", "partyId" and "referenceId".
    void clearPaymentFields();
    QList<ReceiptLine> invoiceRows() const;

    TransactionItem m_item;
};

// A payment request of kind "sdk" (an invoice).
class SdkPaymentProcess : public ItemProcess
{
public:
    explicit SdkPaymentProcess(TransactionItem item);
    QCoro::Task<AccountRequirement> accountRequirement() override;
    QCoro::Task<PreparedTransaction> prepare() override;
    QCoro::Task<ApiResponse> submit(QString preparedId) override;

protected:
    QCoro::Task<AccountsLoad> findAccounts() override;
};

// A payment request of kind "qvzPayment", paid by an external transfer.
class QvzPaymentProcess : public ItemProcess
{
public:
    explicit QvzPaymentProcess(TransactionItem item);
    QCoro::Task<AccountRequirement> accountRequirement() override;
    QCoro::Task<PreparedTransaction> prepare() override;
    QCoro::Task<ApiResponse> submit(QString preparedId) override;
    bool showReceipt(const Receipt &receipt, std::function<void()> onClosed) override;
    QCoro::Task<ReadBack> readBack(QString preparedId) override
    {
        return readBackFromTransferHistory(std::move(preparedId), QStringLiteral("EXTERNALFT"));
    }

protected:
    QCoro::Task<AccountsLoad> findAccounts() override;
};

// A bill payment; with a subscriber type it confirms through "utilitypay/".
class BillPaymentProcess : public ItemProcess
{
public:
    explicit BillPaymentProcess(TransactionItem item, std::optional<QString> subscriberType = std::nullopt);
    QCoro::Task<AccountRequirement> accountRequirement() override;
    QCoro::Task<PreparedTransaction> prepare() override;
    QCoro::Task<ApiResponse> submit(QString preparedId) override;
    // Bill payments have no History: the account's statement shows them.
    QString unknownOutcomeText() const override;

protected:
    virtual AccountService facility() const { return AccountService::up; }
    QCoro::Task<AccountsLoad> findAccounts() override;

private:
    std::optional<QString> m_subscriberType;
};

// A bill payment opened from the buy-now-pay-later entry.
class PnplPaymentProcess : public BillPaymentProcess
{
public:
    using BillPaymentProcess::BillPaymentProcess;
    QCoro::Task<AccountRequirement> accountRequirement() override;

protected:
    AccountService facility() const override { return AccountService::pnpl; }
};

// The merchant a review names: its scanned name and, in brackets, its code.
QString merchantBeneficiary(const QVariantMap &code);

// A scanned merchant code: nothing is prepared; after the review and the PIN
// the payment is posted.
class MerchantPaymentProcess : public ItemProcess
{
public:
    explicit MerchantPaymentProcess(TransactionItem item);
    QCoro::Task<PreparedTransaction> prepare() override;
    QCoro::Task<ApiResponse> submit(QString preparedId) override;
    bool preparesWithoutId() const override { return true; }

protected:
    std::optional<AccountId> givenAccount() const override { return m_item.debitAccountId; }
};

class OilPaymentProcess : public TransactionProcess
{
public:
    explicit OilPaymentProcess(OilPaymentOrder order);
    std::optional<CurrencyAmount> amount() const override { return m_order.amount; }
    QCoro::Task<PreparedTransaction> prepare() override;
    QCoro::Task<ApiResponse> submit(QString preparedId) override;
    bool showReceipt(const Receipt &receipt, std::function<void()> onClosed) override;
    // The order read again by its id: the host's reference on it is the
    // confirmation's.
    QCoro::Task<ReadBack> readBack(QString preparedId) override;
    std::optional<QString> historyEvent() const override { return QStringLiteral("OilPaymentHistoryController"); }

protected:
    std::optional<AccountId> givenAccount() const override;

private:
    OilPaymentOrder m_order;
};

// A gold purchase, sale or transfer; the PIN only between accounts of one currency.
class GoldTransferProcess : public TransactionProcess
{
public:
    explicit GoldTransferProcess(ExchangeTransfer transfer);
    std::optional<CurrencyAmount> amount() const override { return m_transfer.amount; }
    QCoro::Task<PreparedTransaction> prepare() override;
    QCoro::Task<ApiResponse> submit(QString preparedId) override;
    bool showReceipt(const Receipt &receipt, std::function<void()> onClosed) override;

protected:
    std::optional<AccountId> givenAccount() const override { return m_transfer.debitAccount; }

private:
    ExchangeTransfer m_transfer;
};

// A remittance over the pass network.
class PassTransferProcess : public TransactionProcess
{
public:
    explicit PassTransferProcess(PassTransfer transfer);
    std::optional<CurrencyAmount> amount() const override { return m_transfer.amount; }
    QCoro::Task<PreparedTransaction> prepare() override;
    QCoro::Task<ApiResponse> submit(QString preparedId) override;
    bool showReceipt(const Receipt &receipt, std::function<void()> onClosed) override;
    std::optional<QString> historyEvent() const override { return QStringLiteral("PassHistoryController"); }

protected:
    std::optional<AccountId> givenAccount() const override { return m_transfer.accountId; }

private:
    PassTransfer m_transfer;
};

// A remittance over the Orvo network: nothing is prepared on the server.
class OrvoMoneyTransferProcess : public TransactionProcess
{
public:
    explicit OrvoMoneyTransferProcess(OrvoMoneyTransfer transfer);
    std::optional<CurrencyAmount> amount() const override;
    QCoro::Task<PreparedTransaction> prepare() override;
    QCoro::Task<ApiResponse> submit(QString preparedId) override;
    // The network's own query of the transfer by its quote's reference.
    QCoro::Task<ReadBack> readBack(QString preparedId) override;
    bool showReceipt(const Receipt &receipt, std::function<void()> onClosed) override;
    bool preparesWithoutId() const override { return true; }
    std::optional<QString> historyEvent() const override { return QStringLiteral("OrvoMoneyHistoryController"); }
    // What submit posts (its sender account follows the review).
    const OrvoMoneyTransfer &transfer() const { return m_transfer; }

protected:
    QCoro::Task<AccountsLoad> findAccounts() override;

private:
    OrvoMoneyTransfer m_transfer;
};

} // namespace zivra::flow
