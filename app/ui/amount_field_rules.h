#pragma once

#include "currency.h"
#include "formatting.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace zivra {

// The bounds of a transaction, in their own currency.
struct AmountLimits {
    std::optional<CurrencyAmount> minimum;
    std::optional<CurrencyAmount> maximum;
};

// One per-period usage entry of the limits panel.
struct LimitPeriod {
    QString period;
    std::optional<CurrencyAmount> maxAmount;
    std::optional<double> maxCount;
    std::optional<CurrencyAmount> amount;
    std::optional<double> count;
};

// One cell of the usage grid; blank when the caption is empty.
struct LimitCell {
    QString caption; // "Count" or "Amount", untranslated
    double ratio = 0;
    QString limitText;
    QString usedText;
    bool operator==(const LimitCell &) const = default;
};

// Converts an amount of the limits' currency to the typed side ("debit" or "credit").
using SideConversion = std::function<double(const QString &sideWord, double amount)>;

// The short number of the "Approx" line and the limit message.
QString trimmedAmountText(const CurrencyAmount &amount);
QString limitAmountText(const CurrencyAmount &amount, const Translate &translate);

// Validates the typed amount; the translated message, or empty when valid.
// selectedIndex 0 is the debit side.
QString validateAmountText(const QString &text, const std::optional<AmountLimits> &limits,
                           const QString &selectedCurrency, int selectedIndex, const SideConversion &convert,
                           const Translate &translate);

// The usage grid for the given number of columns.
QList<LimitCell> limitCells(const QList<LimitPeriod> &periods, int columns);
// "12.5%"
QString limitPercentText(double ratio);

// Label of a preset chip: its label (or value) and its translated unit.
QString presetChipLabel(const QString &label, double value, const QString &unit, const Translate &translate);

// The amount field's rules for QML views; texts are translated with KitText.
class AmountRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // periods: [{ period, maxAmount, maxCount, amount, count, currency }]
    // -> [{ caption, ratio, limitText, usedText }]
    Q_INVOKABLE QVariantList limitCells(const QVariant &periods, int columns) const;
    Q_INVOKABLE QString limitPercentText(double ratio) const;
    Q_INVOKABLE QString trimmedAmountText(double amount, const QString &currency) const;
    // limits: { minimum, maximum, currency } or undefined; typed in that currency.
    Q_INVOKABLE QString validate(const QString &text, const QVariant &limits) const;
};

} // namespace zivra
