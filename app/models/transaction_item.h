#pragma once

// The one display row of every statement, history and transfer detail, and
// the filter that statement and history requests send.

#include "identifiers.h"
#include "value_box.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zivra {

enum class TransactionTypes {
    utilityPayment, internalFundTransfer, selfTransfer, orvoMoneyTransfer, goldTransfer, passTransfer,
    domesticTransfer, all, credit, deposit, sdk, app, merchantPayment, qvzPayment, oilPayment,
};

std::optional<QString> transactionTypeCode(TransactionTypes t);
std::optional<TransactionTypes> transactionTypeFromCode(const QString &code);

// The kind of source record a history keeps in a row's transactions list.
enum class TransactionSource { none, transactionItem, orvoMoneyTransfer, cardlessWithdrawal, harvestClaim, passTransfer };

struct TransactionSources; // the list of source records, see transaction_sources.h

struct TransactionReference {
    std::optional<QString> transactionReferenceNumber;
    std::optional<qint64> subSequenceNumber;

    static TransactionReference fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct GradientStyle {
    std::optional<QString> startColor;
    std::optional<QString> endColor;

    static GradientStyle fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct TransactionItem {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> url;
    std::optional<QString> image;
    std::optional<QVariantMap> qrData; // a scanned merchant QR code, set by the QR payment flow
    std::optional<QString> qrScanText; // the scanned text of qrData: its keys' order goes back to the server
    std::optional<QDateTime> date;
    std::optional<TransactionTypes> type;
    std::optional<GradientStyle> style;
    std::optional<qint64> count;
    std::optional<QString> postingDate;
    std::optional<QString> valueDate;
    std::optional<QString> transactionDate;
    std::optional<AccountId> debitAccountId;
    std::optional<QString> counterPartyAccountId;
    std::optional<QString> branchId;
    std::optional<TransactionReference> key;
    std::optional<TransactionTypes> transactionType;
    std::optional<CurrencyAmount> runningBalance;
    std::optional<QString> toDate;
    std::optional<QString> fromDate;
    std::optional<AccountId> partyId;
    std::optional<CurrencyAmount> amount;
    std::optional<QString> userReferenceNo;
    std::optional<QString> remarks;
    std::optional<QString> purpose;
    std::optional<QString> billerId;
    std::optional<QString> billNumber;
    std::optional<QString> billDate;
    std::optional<QString> relationshipNumber;
    std::optional<QJsonArray> dictionaryArray;
    std::optional<QString> referenceId;
    std::optional<QString> payeeId;
    std::optional<QString> billerCategory;
    std::optional<ValueBox<TransactionSources>> transactions;
    std::optional<QString> region;

    // source names the kind of record the "transactions" list holds; with
    // none the list is not read.
    static TransactionItem fromJson(const QJsonObject &obj, TransactionSource source = TransactionSource::none);
    static std::optional<QList<TransactionItem>> listFromJson(const QJsonValue &v,
                                                              TransactionSource source = TransactionSource::none);
    QJsonObject toJson() const;
};

enum class SearchByPeriod { currentPeriod, previousMonth, previousQuarter, selectDateRange, unknown };
QString searchByPeriodCode(SearchByPeriod p);

// A JSON object's text written plainly, in the text's own order at every
// level: "{beneCode: M-1, beneName: Aden Mart}" (texts without quotes,
// entries separated by a comma and a blank); empty for a text that is not
// a JSON object.
QString plainObjectText(const QString &jsonText);

struct TransactionSearchCriteria {
    std::optional<QDateTime> fromDate;
    std::optional<QDateTime> toDate;
    std::optional<SearchByPeriod> searchBy;
    std::optional<TransactionTypes> transactionType;
    std::optional<double> fromAmount;
    std::optional<double> toAmount;
    std::optional<qint64> noOfTransactions;
    std::optional<QString> media;
    std::optional<QString> mediaFormat;

    // The query of the statement and history requests; set fields only.
    QJsonObject toJson() const;
};

} // namespace zivra
