#pragma once

// A virtual, wallet or credit card as the card services return it.

#include "currency.h"
#include "service_item.h"
#include "transaction_item.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

enum class CardClassification { VC, CSC, UNKNOWN };
enum class CardFunctions { reload, create, status, balance, history, delete_ };

QString cardFunctionName(CardFunctions f);

struct Card {
    std::optional<QString> customerId;
    std::optional<QString> applicationNumber;
    std::optional<QString> deviceIndicator;
    std::optional<QString> cardPackId;
    std::optional<qint64> cardNumber;
    std::optional<QString> expiryDate;
    std::optional<QString> cvv;
    std::optional<QString> walletNumber;
    std::optional<QString> walletCurrency;
    std::optional<QString> msisdn;
    std::optional<QString> registeredEmailId;
    std::optional<QString> name;
    std::optional<QString> type;
    CardClassification classification = CardClassification::UNKNOWN;
    QString product = QStringLiteral("Prepaid");
    QString provider = QStringLiteral("mastercard");
    std::optional<QString> statusName;
    std::optional<qint64> status;
    std::optional<CurrencyAmount> amount;
    // A name that is no function leaves an empty entry at its place.
    std::optional<QList<std::optional<CardFunctions>>> functions;
    std::optional<QList<TransactionItem>> transactions;

    // Kept by the card screens, never sent.
    QList<ServiceItem> services;

    static Card fromJson(const QJsonObject &obj);
    static std::optional<QList<Card>> listFromJson(const QJsonValue &v);
    QJsonObject toJson() const; // all eighteen keys
};

} // namespace zivra
