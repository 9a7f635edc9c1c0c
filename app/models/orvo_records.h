#pragma once

// The Orvo network's quote and currency records and the field-list
// protocol: which sender and receiver details a remittance carries, as the
// quote's field lists name them. Readers fail (none) on a value of the
// wrong JSON type; absent and null keys read as empty.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct OrvoPayinQuote {
    std::optional<double> payin_Amount;
    std::optional<QString> payin_Currency;
    std::optional<double> fee_Amount;
    std::optional<QString> fee_Currency_Code;
    std::optional<QString> tax_Type;
    std::optional<double> tax_Amount;
    std::optional<double> total_Fee_Amount;
    std::optional<double> total_Amount;
    std::optional<double> payout_Amount;
    std::optional<QString> payout_Currency_Code;
    std::optional<double> payout_to_Payin_Rate;

    static std::optional<OrvoPayinQuote> fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // all eleven keys
};

struct OrvoSettlementInfo {
    std::optional<qint64> settlement_Amount;
    std::optional<QString> settlement_Currency_Code;
    std::optional<qint64> settlement_Rate;
    std::optional<qint64> settlement_Fee_Amount;
    std::optional<QString> settlement_Fee_Currency_Code;
    std::optional<qint64> settlement_Fee_Rate;
    std::optional<qint64> settlement_Tax_Amount;
    std::optional<qint64> settlement_Total_Fee_Amount;

    static std::optional<OrvoSettlementInfo> fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // all eight keys
};

// One server-defined detail of the sender or the receiver.
struct Field {
    std::optional<QString> code;     // "field_Code"
    std::optional<QString> required; // "field_Required", carried
    std::optional<QString> enabled;  // "field_Enabled", carried
    std::optional<QString> value;    // "field_Value"

    static std::optional<Field> fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct OrvoFieldVersions {
    std::optional<QList<Field>> senderFields;   // "sender_Fields", in the order received
    std::optional<qint64> senderVersion;
    std::optional<QList<Field>> receiverFields; // "receiver_Fields"
    std::optional<qint64> receiverVersion;
    std::optional<qint64> payinVersion;

    static std::optional<OrvoFieldVersions> fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // the lists only when they exist
};

// The quote request's body (written only).
struct OrvoQuoteRequest {
    QString productCode = QStringLiteral("ACB_2_CASH");
    QString payinCurrency;
    QString payinAmt; // null when the amount is the paid-out one
    QString payoutCurrency;
    QString payoutAmt;
    QString amountType;
    QString countryCode;
    QString refNo;

    QJsonObject toJson() const; // all eight keys, a null payinAmt as null
};

struct OrvoCurrency {
    std::optional<QString> code;
    std::optional<QString> name;

    static std::optional<OrvoCurrency> fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct OrvoCurrencyList {
    std::optional<qint64> result_Code;
    std::optional<QString> result_Desc;
    std::optional<qint64> count;
    std::optional<QList<OrvoCurrency>> currencies;
    std::optional<qint64> version;

    static std::optional<OrvoCurrencyList> fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // "currencies" only when the list exists
};

// A reply body as a map; a text that is no JSON object gives
// {"messages": ["Unknown error"]} (translated).
QJsonObject decodeJsonOrError(const QByteArray &text);

// The key of a detail inside "sender_Info" or "receiver_Info": its code
// with the first character in lower case.
QString orvoInfoKey(const QString &code);
// "yyyy-MM-dd" as "dd/MM/yyyy"; any other text unchanged.
QString orvoDateText(const QString &text);
// The transfer's "sender_Info" from the quote's sender fields and the
// debit account's number.
QJsonObject orvoSenderInfo(const QList<Field> &fields, const QString &accountNumber);
// Its "receiver_Info" from the receiver fields with their typed values;
// an individual receiver with the full name composed of the four parts
// (a missing part is the empty text).
QJsonObject orvoReceiverInfo(const QList<Field> &fields);

} // namespace zivra
