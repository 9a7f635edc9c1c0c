#pragma once

// Records of the oil payment service: the history rows, the regions and
// fuel types the payment form offers.

#include "currency.h"
#include "identifiers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

// A company branch or region of an oil payment.
struct OilRegion {
    std::optional<qint64> id;
    std::optional<QString> accountId;
    // Language code to name; a new region has both names null, a region read
    // without "name" has none.
    std::optional<QJsonObject> name = QJsonObject{{QStringLiteral("ar"), QJsonValue()}, {QStringLiteral("en"), QJsonValue()}};

    static OilRegion fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // the fields that are set
    // The name in "en" or "ar"; "" when there is none.
    QString localizedName(const QString &languageCode) const;
};

struct FuelType {
    std::optional<QString> id;
    std::optional<QString> name;

    static FuelType fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // {"id", "name"}
};

// One row of the oil payment history.
struct OilPaymentOrder {
    std::optional<QString> id;
    std::optional<QString> externalReferenceId;
    std::optional<IdValue> customerAccountId;
    std::optional<CurrencyAmount> amount;
    std::optional<CurrencyAmount> fee;
    std::optional<OilRegion> region;
    std::optional<QString> remarks;
    std::optional<qint64> status; // absent when "status" holds no whole number
    std::optional<QString> type;
    std::optional<QDateTime> date;

    static OilPaymentOrder fromJson(const QJsonObject &obj);
    // The rows under "transactions" of a reply; empty when absent.
    static QList<OilPaymentOrder> listFromReply(const QJsonObject &reply);
    QJsonObject toJson() const;
};

// The choices of the oil payment form.
struct OilPaymentCatalog {
    QList<FuelType> types;
    QList<OilRegion> regions;

    static OilPaymentCatalog fromJson(const QJsonObject &obj);
    QJsonObject toJson() const; // both keys always
};

} // namespace zivra
