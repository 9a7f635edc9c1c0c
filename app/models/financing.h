/*
 * Holds the records that a financing reply is unpacked into and written back from.
 * FinancingCatalog is the root and owns its activities, sectors, products and one order by value;
 * products in turn own their currencies. Every field is optional, so a value that was not received
 * stays distinct from zero or an empty text, and callers must test a field before using it.
 */
#pragma once

// The financing (loan request) catalogue and financing orders. The keys of
// this service are snake_case.

#include "currency.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct FinancingActivity {
    std::optional<qint64> activityId;
    std::optional<QString> activityName;
    static FinancingActivity fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct FinancingSector {
    std::optional<QString> sectorCode;
    std::optional<QString> sectorName;
    static FinancingSector fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

// The limits are whole numbers without a currency of their own; they are meant in currencyCode,
// which sits beside them.
struct FinancingCurrency {
    std::optional<QString> currencyCode;
    std::optional<qint64> maximumAmount;
    std::optional<qint64> minimumAmount;
    std::optional<qint64> acceptableAmountForNewLoan;
    std::optional<QString> paymentMethod;
    std::optional<qint64> paymentPeriodValue;
    std::optional<QString> paymentPeriodName;
    static FinancingCurrency fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct FinancingProduct {
    std::optional<QString> productCode;
    std::optional<QString> productName;
    // Unset and empty differ: only an unset list drops "currencies" from the written product.
    std::optional<QList<FinancingCurrency>> currencies;
    static FinancingProduct fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct FinancingOrder {
    std::optional<qint64> orderNo;
    std::optional<QString> productCode;
    std::optional<CurrencyAmount> amount;
    std::optional<QString> sectorCode;
    std::optional<qint64> activityId;
    std::optional<QString> activityName;
    std::optional<QString> activityPhone;
    std::optional<QString> activityAddress;
    std::optional<QString> closestBranchId;
    std::optional<QString> paymentReason;
    std::optional<QString> createDate;
    // Filled from either of two spellings of the key, written under one.
    std::optional<QString> sectorName;
    std::optional<QString> status;
    std::optional<QString> flowStepName;
    // This and approvedAmount accept a plain number, which then takes the order's currency; amount
    // does not.
    std::optional<CurrencyAmount> orderAmount;
    std::optional<CurrencyAmount> approvedAmount;
    std::optional<QString> productName;
    static FinancingOrder fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct FinancingCatalog {
    std::optional<QList<FinancingActivity>> activities;
    std::optional<QList<FinancingSector>> sectors;
    std::optional<QList<FinancingProduct>> products;
    // A single order record, read from the object under "customer".
    std::optional<FinancingOrder> customer;

    // A text that is not a JSON object gives an empty catalogue.
    static FinancingCatalog fromJsonText(const QByteArray &text);
    static FinancingCatalog fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

} // namespace zivra
