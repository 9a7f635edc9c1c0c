#pragma once

#include "currency.h"
#include "formatting.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QRegularExpression>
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

// The decimals a typed amount of the currency may carry: those it is written
// with (the table's, 2 for a currency not in it), so nothing typed is rounded
// away on its way to the bank.
int amountDecimals(const QString &currency);
// What an amount field takes while typing: digits of both kinds, then a point
// and at most the currency's decimals (no point with digitsOnly). For a
// regular expression validator, which matches the whole text.
QString amountTypingPattern(const QString &currency, bool digitsOnly = false);
bool acceptsAmountTyping(const QString &text, const QString &currency, bool digitsOnly = false);
// The typed amount (digits of both kinds) as a number; none when it is not one.
std::optional<double> typedAmountValue(const QString &text);
// What an amount field keeps after an edit: the edited text, its digits made
// Latin, when the field takes it while typing (acceptsAmountTyping); else the
// text it kept before. A keystroke is refused whole: a point or a digit is
// never dropped so that the amount changes behind the customer's back.
QString keptAmountText(const QString &kept, const QString &edited, const QString &currency, bool digitsOnly = false);
// What a field of whole units (whole grams, whole rials) keeps after an
// edit, as keptAmountText with no decimals; pointTyped tells the caller that
// a point was refused, so that it can say why instead of refusing in silence.
QString keptWholeText(const QString &kept, const QString &edited, bool *pointTyped = nullptr);
// The typed amount when it is one above zero; none for "", "0", ".", "0.00".
std::optional<double> positiveTypedAmount(const QString &text);
// The amount as a request or a review carries it: the typed text's own
// digits without leading zeros or a trailing point ("0012." -> "12"), so
// what is sent is exactly what was typed. Empty when it is no amount.
QString typedAmountPlain(const QString &text);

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
    // For an amount field's validator (see amountTypingPattern).
    Q_INVOKABLE QRegularExpression typingExpression(const QString &currency, bool digitsOnly) const;
    // See keptAmountText.
    Q_INVOKABLE QString keptText(const QString &kept, const QString &edited, const QString &currency,
                                 bool digitsOnly) const;
    // limits: { minimum, maximum, currency } or undefined; typed in that currency.
    Q_INVOKABLE QString validate(const QString &text, const QVariant &limits) const;
};

} // namespace zivra
