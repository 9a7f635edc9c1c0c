#pragma once

// The gold platform's configuration ("switch/gold/config"), the virtual
// wallets of the gold home, and the gold home's payload.

#include "currency.h"
#include "exchange_rate.h"
#include "gold_charts.h"
#include "option_item.h"
#include "service_item.h"
#include "transaction_item.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct GoldConfig {
    std::optional<QString> term; // HTML entities decoded
    // The karats offered ("21G", "24G" as ids); a type without services of
    // its own gets the configuration's top-level "services".
    std::optional<QList<OptionItem>> goldTypes;
    // The same types with each service's "messageSouth" in place of its
    // "message", for accounts of southern branches.
    std::optional<QList<OptionItem>> southGoldTypes;
    std::optional<LocalizedText> featuresTitle;
    std::optional<QList<OptionItem>> features;

    static GoldConfig fromJson(const QJsonObject &obj);
    // The feature sheet's title in the language ("ar", anything else
    // English); empty when missing.
    QString featuresTitleIn(const QString &language) const;
};

struct VirtualWallet {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QString> image;
    std::optional<CurrencyAmount> amount;
    std::optional<CurrencyAmount> goal;
    std::optional<qint64> status;

    static VirtualWallet fromJson(const QJsonObject &obj);
    // Only the keys whose value is set.
    QJsonObject toJson() const;
};

// What "switch/gold/home" and "switch/gold/charts" send beside "status".
struct GoldDashboard {
    // The first entry of "exchangeRates" (gold to money) and the last
    // (money to gold); one entry serves both. Each carries 1.0 of the gold.
    std::optional<ExchangeRate> sellQuote;
    std::optional<ExchangeRate> buyQuote;
    std::optional<QList<TransactionItem>> items;
    std::optional<GoldChartData> charts;
    std::optional<QList<OptionItem>> news;
    std::optional<QList<VirtualWallet>> wallets; // "virtualWallets"

    static GoldDashboard fromJson(const QJsonObject &obj, const QString &goldCurrency,
                                  std::optional<GoldChartPeriod> period);
};

} // namespace zivra
