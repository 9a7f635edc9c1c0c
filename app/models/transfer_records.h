#pragma once

// Records of the transfer side: standing instructions, fund-transfer history
// rows, favourite payments, exchange areas and account currencies.

#include "api_response.h"
#include "currency.h"
#include "identifiers.h"
#include "response_status.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

// A standing instruction of "payments/instructions".
struct PaymentInstruction {
    std::optional<ResponseStatus> status;
    std::optional<QString> instructionId;
    std::optional<QString> paymentType;
    std::optional<CurrencyAmount> amount;
    std::optional<QString> payeeId;
    std::optional<AccountId> debitAccountId;
    std::optional<AccountId> creditAccountId;
    std::optional<qint64> freqDays;
    std::optional<qint64> freqMonths;
    std::optional<qint64> freqYears;
    std::optional<QString> instances;
    std::optional<QString> frequency;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<QDateTime> nextExecutionDate;
    std::optional<QString> externalReferenceNumber;
    std::optional<QString> type;
    std::optional<QString> purpose;
    std::optional<QString> remarks;

    static PaymentInstruction fromJson(const QJsonObject &obj);
    static QList<PaymentInstruction> listFromJson(const QJsonArray &list);
    // The body the instruction form posts: the detail fields that are set.
    QJsonObject toJson() const;
    // Why a submission or cancellation failed, for the user.
    QString errorMessage() const;
};

// One row of the fund-transfer history.
struct TransferRecord {
    std::optional<QString> id;
    std::optional<QString> referenceId;
    std::optional<IdValue> debitAccountId;
    std::optional<CurrencyAmount> amount;
    std::optional<CurrencyAmount> fee;
    std::optional<QString> receiverNumber;
    std::optional<QString> receiverName;
    std::optional<QString> bankCode;
    std::optional<QString> service;
    std::optional<QString> type;
    std::optional<QString> remarks;
    std::optional<QDateTime> date;

    static TransferRecord fromJson(const QJsonObject &obj);
    // The list under "transactions" of a reply; empty when absent.
    static QList<TransferRecord> listFromReply(const QJsonObject &reply);
    QJsonObject toJson() const;
};

// A saved favourite payment of "payments/favorites".
struct BillPaymentSubscription {
    std::optional<QString> partyId;
    std::optional<QString> id;
    std::optional<QString> payeeId;
    std::optional<CurrencyAmount> amount;
    std::optional<AccountId> debitAccountId;
    std::optional<QString> remarks;
    std::optional<QString> payeeAccountName;
    std::optional<QString> relationshipNumber;
    std::optional<QString> billerCategory;
    std::optional<QString> transactionType; // "transctionType" on the wire
    std::optional<QString> purpose;
    std::optional<QString> payeeNickName;
    std::optional<QString> payeeGroupId;
    std::optional<QString> otherPurposeText;
    std::optional<AccountId> creditAccountId;

    static BillPaymentSubscription fromJson(const QJsonObject &obj);
    static QList<BillPaymentSubscription> listFromJson(const QJsonArray &list);
    QJsonObject toJson() const;
    // Every favourite that is not a bill payment is a money transfer.
    bool isBillPayment() const;
};

struct ExchangeArea {
    std::optional<QString> areaId;
    std::optional<QString> areaName;
    std::optional<QString> branchCode;
    std::optional<QString> allowExchange;
    std::optional<QString> allowMultiCurrency;

    static ExchangeArea fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // all five keys
};

// Reply of "currencyArea": only "areas" is read.
struct AreasResponse : ApiResponse {
    std::optional<QList<ExchangeArea>> areas;

    static AreasResponse parse(const QByteArray &text);
    static AreasResponse fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // "areas" when set
};

struct CurrencyCode {
    std::optional<QString> code;
    std::optional<QString> description;
    std::optional<QString> type;

    static CurrencyCode fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // all three keys
};

// Reply of "/payments/currencies": its status and the allowed currencies.
struct CurrencyListResponse : ApiResponse {
    std::optional<QList<CurrencyCode>> currencyList;

    static CurrencyListResponse parse(const QByteArray &text);
    static CurrencyListResponse fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // "status" and "currencyList" when set
};

} // namespace zivra
