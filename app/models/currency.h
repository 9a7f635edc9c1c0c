#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

// One row of the built-in currency table.
struct CurrencyInfo {
    int index = 0;
    QString code;
    int normalDecimals = 2; // amounts above 0.0099 and zero
    int smallDecimals = 6;  // every other amount

    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("name"), code}}; }
    bool operator==(const CurrencyInfo &o) const { return code == o.code; }
};

const QList<CurrencyInfo> &currencyTable();
std::optional<CurrencyInfo> findCurrency(const std::optional<QString> &code);

struct CurrencyAmount {
    std::optional<double> amount;
    QString currency = QStringLiteral("YER");
    std::optional<double> status;

    static CurrencyAmount fromJson(const QJsonObject &obj);
    // "amount" rounded to the display decimals (0 when absent), "currency"
    // and "status" only when set.
    QJsonObject toJson() const;

    // English digit grouping with the currency's decimals; a trailing ".00"
    // is dropped.
    QString formatted() const;
    double amountValue() const;
};

std::optional<CurrencyAmount> readCurrencyAmount(const QJsonValue &v);

// A preset amount chip, or an entry of another choice list.
struct ChoiceItem {
    qint64 value = 0;
    QString name;
    std::optional<QString> sort;
    std::optional<QString> operand;
    bool selected = false;

    QJsonObject toJson() const; // {"id", "name", "sort", "operand"}
    bool operator==(const ChoiceItem &) const = default;
};

// The preset chips of a currency or gold unit; nothing for an unknown code.
std::optional<QList<ChoiceItem>> quickAmountsFor(const QString &code);

} // namespace zivra
