#pragma once

// Payment responses and the read-backs of created payments that the
// transaction flow shows for review.

#include "currency.h"
#include "identifiers.h"
#include "payee.h"
#include "response_status.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

// The fields every payment response shares.
struct PaymentResponse {
    std::optional<QString> paymentId;
    std::optional<ResponseStatus> status;
    std::optional<QJsonObject> data;
    std::optional<QStringList> messages;
    std::optional<QString> paymentType;
    std::optional<QString> externalReferenceId;
    std::optional<QString> referenceNumber;

    void readCommonFields(const QJsonObject &obj);
    QJsonObject toJson() const; // all seven keys
    QString toText() const;     // compact JSON of toJson()
};

struct TransferDetails {
    std::optional<IdValue> partyId;
    std::optional<CurrencyAmount> amount;
    std::optional<QString> valueDate;
    std::optional<QString> remarks;
    std::optional<QString> purpose;
    std::optional<AccountId> debitAccountId;
    std::optional<QString> status;
    std::optional<QString> payeeId;
    std::optional<bool> adhocPayment;

    static TransferDetails fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct InternalTransferReadResponse {
    std::optional<ResponseStatus> status;
    std::optional<QString> paymentId;
    std::optional<TransferDetails> transferDetails; // "transferDetails", else "payoutDetails"
    std::optional<Payee> payeeDetails;
    std::optional<QString> paymentType;

    static InternalTransferReadResponse fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct PayeeReadResponse {
    std::optional<ResponseStatus> status;
    std::optional<Payee> payeeDTO;

    static PayeeReadResponse fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// Read-back of "payments/generic/<id>".
struct TransferReadResponse : PaymentResponse {
    std::optional<InternalTransferReadResponse> internalTransferReadResponse;
    std::optional<PayeeReadResponse> payeeReadResponse;

    // Text that is not JSON reads as a reply whose messages hold "Unknown error".
    static TransferReadResponse fromJsonText(const QByteArray &text);
    // A domestic read-back is stored in the object under
    // "internalTransferReadResponse" first (the object is changed).
    static TransferReadResponse fromJson(QJsonObject &obj);
    QJsonObject toJson() const;
};

// Read-back of "payments/transfers/self/<id>". The transfer details are the
// self-transfer body, kept as the server sent it for the transfer screens'
// own reader.
struct SelfTransferReadResponse : PaymentResponse {
    std::optional<QJsonObject> transferDetails;

    static SelfTransferReadResponse fromJsonText(const QByteArray &text);
    static SelfTransferReadResponse fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // paymentId, transferDetails, paymentType
    QString toText() const;     // "SelfTransferReadResponse[paymentId=..., ]"
};

// The money network's service response; its blocks are kept as sent.
struct OrvoServiceResponse : PaymentResponse {
    std::optional<QString> resultCode; // "result_Code"
    std::optional<QString> resultDesc; // "result_Desc"
    std::optional<QJsonObject> payinInfo;         // "payin_Info"
    std::optional<QJsonObject> settlementInfo;    // "settllement_Info"
    std::optional<QJsonObject> fieldsOptions;     // "fields_Options"

    static OrvoServiceResponse fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// A currency-exchange transfer as the server reports it.
struct ExchangeTransfer {
    std::optional<QString> id;
    std::optional<AccountId> debitAccount;
    std::optional<AccountId> creditAccount;
    std::optional<AccountId> feeAccount;
    std::optional<CurrencyAmount> amount;
    std::optional<CurrencyAmount> fee;
    std::optional<CurrencyAmount> rate;
    std::optional<CurrencyAmount> debitAmount;
    std::optional<CurrencyAmount> creditAmount;
    std::optional<CurrencyAmount> feeRate;
    std::optional<CurrencyAmount> feeTotal;
    std::optional<QString> remarks;
    std::optional<qint64> status;

    // A record wrapped as {"transferDetails": {...}} reads as the inner one.
    static ExchangeTransfer fromJson(const QJsonObject &obj);
    // The body a trade is posted with: ids and amounts only when set,
    // "remarks" and "status" always (null when unset).
    QJsonObject toJson() const;
};

} // namespace zivra
