/*
 * Filters, reads and formats amount text, checks a typed amount against transaction limits and
 * lays out the limit usage grid. Text entering a field is first brought to Latin digits and then
 * tested whole against the typing pattern, so an edit is either taken entirely or the earlier text
 * stays. Reading for a request goes through typedAmountPlain, which is stricter than the plain
 * number conversion. The free functions hold the rules and receive translation and conversion as
 * callables; the AmountRules methods unpack QML values into the structs and forward to them.
 * Nothing is remembered between calls, so the caller has to store the kept text.
 */
#include "amount_rules.h"

#include "digit_formatters.h"
#include "kit_text.h"
#include "number_range_regex.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QJsonDocument>
#include <QtQml/QJSValue>

#include <cmath>

namespace zivra {

namespace {
QString tr(const Translate &translate, const QString &key)
{
    // An empty Translate is allowed: the key itself is then the text shown.
    return translate ? translate(key) : key;
}
} // namespace

QString trimmedAmountText(const CurrencyAmount &amount)
{
    const std::optional<CurrencyInfo> row = findCurrency(amount.currency);
    // At most three decimals are shown. A currency missing from the table starts at 6 and so ends
    // at 3 as well.
    const int decimals = std::min(row ? row->smallDecimals : 6, 3);
    // The English locale groups thousands. Only a fraction made of zeros is cut: with two decimals
    // 1234 gives "1,234.00" and then "1,234", while 1234.5 stays "1,234.50".
    QString text = QLocale(QLocale::English).toString(amount.amount.value_or(0.0), 'f', decimals);
    if (text.endsWith(QLatin1String(".000")))
        text.chop(4);
    else if (text.endsWith(QLatin1String(".00")))
        text.chop(3);
    return text;
}

QString limitAmountText(const CurrencyAmount &amount, const Translate &translate)
{
    const QString code = amount.currency.isEmpty() ? QString() : tr(translate, amount.currency);
    return trimmedAmountText(amount) + QLatin1Char(' ') + code;
}

int amountDecimals(const QString &currency)
{
    const std::optional<CurrencyInfo> row = findCurrency(currency);
    return row ? row->normalDecimals : 2;
}

QString amountTypingPattern(const QString &currency, bool digitsOnly)
{
    const QString digit = QStringLiteral("[0-9\u0660-\u0669]");
    // With digitsOnly the currency is never looked up, which is why keptWholeText can pass an
    // empty one.
    const int decimals = digitsOnly ? 0 : amountDecimals(currency);
    if (decimals <= 0)
        return digit + QLatin1Char('*');
    // The half-typed states must match too, or the field could not be cleared or a point typed.
    // With two decimals "", "12", "12.", ".5" and "12.34" are taken and "12.345" is refused.
    return digit + QStringLiteral("*(\\.") + digit + QStringLiteral("{0,%1})?").arg(decimals);
}

bool acceptsAmountTyping(const QString &text, const QString &currency, bool digitsOnly)
{
    // Anchoring is needed because the bare pattern also matches an empty stretch, so without it
    // any text at all would be accepted.
    const QRegularExpression accepted(QRegularExpression::anchoredPattern(amountTypingPattern(currency, digitsOnly)));
    return accepted.match(text).hasMatch();
}

std::optional<double> typedAmountValue(const QString &text)
{
    const QString typed = latinDigits(text).trimmed();
    bool ok = false;
    const double value = typed.toDouble(&ok);
    if (typed.isEmpty() || !ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString keptAmountText(const QString &kept, const QString &edited, const QString &currency, bool digitsOnly)
{
    const QString typed = latinDigits(edited);
    return acceptsAmountTyping(typed, currency, digitsOnly) ? typed : kept;
}

QString keptWholeText(const QString &kept, const QString &edited, bool *pointTyped)
{
    const QString typed = latinDigits(edited);
    // Set on every call, to false as well, and read from the edit rather than from the result:
    // pasting "12.5" over "7" returns "7" with the flag true. The Arabic decimal separator U+066B
    // counts as a point.
    if (pointTyped)
        *pointTyped = typed.contains(QLatin1Char('.')) || typed.contains(QChar(0x066B));
    return acceptsAmountTyping(typed, QString(), true) ? typed : kept;
}

QString typedAmountPlain(const QString &text)
{
    QString typed = latinDigits(text).trimmed();
    // Signs, exponents and grouping commas do not fit this shape. A lone "." does, so it is turned
    // away separately below.
    static const QRegularExpression shape(QStringLiteral("^[0-9]*(\\.[0-9]*)?$"));
    if (typed.isEmpty() || typed == QLatin1String(".") || !shape.match(typed).hasMatch())
        return {};
    // Zeros are cut only behind a point, otherwise "100" would shrink to "1". The point goes after
    // the zeros: "12.50" becomes "12.5", and "5.00" becomes "5." and then "5".
    if (typed.contains(QLatin1Char('.'))) {
        while (typed.endsWith(QLatin1Char('0')))
            typed.chop(1);
        if (typed.endsWith(QLatin1Char('.')))
            typed.chop(1);
    }
    // Stops at the last character and at a zero before the point, so "007" gives "7", "000" gives
    // "0" and "0.5" is untouched.
    while (typed.size() > 1 && typed.startsWith(QLatin1Char('0')) && typed.at(1) != QLatin1Char('.'))
        typed.remove(0, 1);
    if (typed.startsWith(QLatin1Char('.')))
        typed.prepend(QLatin1Char('0'));
    // ".00" has lost all its characters by now and still means zero, not "no amount".
    return typed.isEmpty() ? QStringLiteral("0") : typed;
}

std::optional<double> positiveTypedAmount(const QString &text)
{
    const QString plain = typedAmountPlain(text);
    if (plain.isEmpty())
        return std::nullopt;
    const std::optional<double> value = typedAmountValue(plain);
    if (!value || !(*value > 0))
        return std::nullopt;
    return value;
}

QString validateAmountText(const QString &text, const std::optional<AmountLimits> &limits,
                           const QString &selectedCurrency, int selectedIndex, const SideConversion &convert,
                           const Translate &translate)
{
    const QString typed = latinDigits(text).trimmed();
    bool ok = false;
    double value = typed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        value = 0;
    // Anything below 1 gets the same message as an empty or unreadable field, 0.5 included.
    if (typed.isEmpty() || value < 1)
        return tr(translate, QStringLiteral("This field is required"));

    // Both bounds are needed for a range; with either absent the amount passes.
    if (!limits || !limits->minimum || !limits->maximum)
        return {};
    const QString sideWord = selectedIndex != 0 ? QStringLiteral("credit") : QStringLiteral("debit");
    CurrencyAmount minimum = *limits->minimum;
    CurrencyAmount maximum = *limits->maximum;
    if (selectedCurrency != minimum.currency) {
        if (!convert)
            return {}; // nothing to compare with; the server checks again
        // The bounds are rounded inwards so that neither goes beyond the converted limit: 10.2 to
        // 99.8 becomes 11 to 99. The message below shows these converted figures.
        minimum.amount = std::ceil(convert(sideWord, minimum.amountValue()));
        maximum.amount = std::floor(convert(sideWord, maximum.amountValue()));
        minimum.currency = selectedCurrency;
        maximum.currency = selectedCurrency;
    }
    long long low = (long long)std::trunc(minimum.amountValue());
    long long high = (long long)std::trunc(maximum.amountValue());
    // Rounding inwards can cross close bounds, for example 10.2 and 10.8 become 11 and 10, so they
    // are put in order before the range is built.
    if (high < low)
        std::swap(low, high);
    const std::optional<NumberRangeRegex> range = NumberRangeRegex::create(low, high);
    // No pattern for these bounds means no check here: the amount passes.
    if (!range)
        return {};
    const QRegularExpression accepted(QRegularExpression::anchoredPattern(range->pattern()));
    if (accepted.match(typed).hasMatch())
        return {};
    // Without a translator this reads like "Transaction limit between 100 USD & 5,000 USD".
    return tr(translate, QStringLiteral("Transaction limit between")) + QLatin1Char(' ')
        + limitAmountText(minimum, translate) + QLatin1Char(' ') + tr(translate, QStringLiteral("&"))
        + QLatin1Char(' ') + limitAmountText(maximum, translate);
}

QList<LimitCell> limitCells(const QList<LimitPeriod> &periods, int columns)
{
    // Pads each period to half a row, so two periods share one: 4 columns need no blanks, 6 need
    // one and 8 need two after the two filled cells. Fewer than 4 columns add none.
    const int blanks = std::max((columns - 4) / 2, 0);
    QList<LimitCell> cells;
    for (const LimitPeriod &period : periods) {
        LimitCell count;
        count.caption = QStringLiteral("Count");
        // A missing count or maximum enters the ratio as 1 while its text stays empty. A maximum
        // of zero makes the ratio infinite or NaN, which limitPercentText later shows as 100.0%.
        count.ratio = period.count.value_or(1) / period.maxCount.value_or(1);
        count.limitText = period.maxCount ? QString::number(*period.maxCount) : QString();
        count.usedText = QLatin1Char(' ') + (period.count ? QString::number(*period.count) : QString());
        cells.append(count);

        // The maximum's currency labels both texts of the amount cell.
        const QString currency = period.maxAmount ? period.maxAmount->currency : QString();
        LimitCell amount;
        amount.caption = QStringLiteral("Amount");
        const double used = period.amount && period.amount->amount ? *period.amount->amount : 1;
        const double max = period.maxAmount && period.maxAmount->amount ? *period.maxAmount->amount : 1;
        amount.ratio = used / max;
        amount.limitText = (period.maxAmount ? period.maxAmount->formatted() : QString()) + QLatin1Char(' ') + currency;
        amount.usedText = (period.amount ? period.amount->formatted() : QString()) + QLatin1Char(' ') + currency;
        cells.append(amount);

        for (int i = 0; i < blanks; ++i)
            cells.append(LimitCell{});
    }
    return cells;
}

QString limitPercentText(double ratio)
{
    if (!std::isfinite(ratio))
        ratio = 1; // a zero limit: shown as used up rather than as "inf"
    return QString::number(ratio * 100, 'f', 1) + QLatin1Char('%');
}

QString presetChipLabel(const QString &label, double value, const QString &unit, const Translate &translate)
{
    // A bare value is written as every amount is: grouped, with its unit's decimals.
    const QString shown = label.isEmpty() ? CurrencyAmount{value, unit, std::nullopt}.formatted() : label;
    return shown + QLatin1Char(' ') + tr(translate, unit);
}

namespace {
std::optional<double> numberIn(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A missing key, a null and a value that does not convert all give none, so callers need not
    // tell them apart.
    return value.isValid() && !value.isNull() && ok ? std::optional<double>(number) : std::nullopt;
}

std::optional<CurrencyAmount> amountIn(const QVariantMap &map, const QString &key, const QString &currency)
{
    const std::optional<double> number = numberIn(map, key);
    if (!number)
        return std::nullopt;
    CurrencyAmount amount;
    amount.amount = number;
    amount.currency = currency;
    return amount;
}

// Values that come from JavaScript arrive wrapped; unwrap them to plain variants.
QVariant plain(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    // Views may pass the list as JSON text, which survives every conversion.
    if (value.metaType() == QMetaType::fromType<QString>())
        return QJsonDocument::fromJson(value.toString().toUtf8()).toVariant();
    return value;
}

Translate kitTranslate()
{
    // The instance is fetched at each lookup instead of being captured.
    return [](const QString &key) { return KitText::instance()->tr(key); };
}
} // namespace

QVariantList AmountRules::limitCells(const QVariant &periods, int columns) const
{
    QList<LimitPeriod> entries;
    // Unwrapping happens twice because the list and each entry in it can arrive wrapped. Text that
    // is not valid JSON turns into an empty list and so yields no cells.
    for (const QVariant &value : plain(periods).toList()) {
        const QVariantMap map = plain(value).toMap();
        const QString currency = map.value(QStringLiteral("currency"), QStringLiteral("YER")).toString();
        // The values are positional and must follow the field order of LimitPeriod. Exchanging the
        // two amounts or the two counts would still compile and would invert the ratios.
        entries.append({map.value(QStringLiteral("period")).toString(), amountIn(map, QStringLiteral("maxAmount"), currency),
                        numberIn(map, QStringLiteral("maxCount")), amountIn(map, QStringLiteral("amount"), currency),
                        numberIn(map, QStringLiteral("count"))});
    }
    QVariantList cells;
    // The qualification is required: inside the class the plain name finds the member, which hides
    // the free function.
    for (const LimitCell &cell : zivra::limitCells(entries, columns))
        cells.append(QVariantMap{{QStringLiteral("caption"), cell.caption},
                                 {QStringLiteral("ratio"), cell.ratio},
                                 {QStringLiteral("limitText"), cell.limitText},
                                 {QStringLiteral("usedText"), cell.usedText}});
    return cells;
}

QString AmountRules::limitPercentText(double ratio) const
{
    return zivra::limitPercentText(ratio);
}

QRegularExpression AmountRules::typingExpression(const QString &currency, bool digitsOnly) const
{
    // Returned without anchors, so code that calls match on it directly must add them.
    return QRegularExpression(amountTypingPattern(currency, digitsOnly));
}

QString AmountRules::keptText(const QString &kept, const QString &edited, const QString &currency,
                              bool digitsOnly) const
{
    return keptAmountText(kept, edited, currency, digitsOnly);
}

QString AmountRules::trimmedAmountText(double amount, const QString &currency) const
{
    CurrencyAmount value;
    value.amount = amount;
    value.currency = currency;
    return zivra::trimmedAmountText(value);
}

QString AmountRules::validate(const QString &text, const QVariant &limits) const
{
    std::optional<AmountLimits> bounds;
    QString currency = QStringLiteral("YER");
    // Undefined or null limits leave the bounds unset, and then only the required-field check
    // applies.
    if (limits.isValid() && !limits.isNull()) {
        const QVariantMap map = plain(limits).toMap();
        currency = map.value(QStringLiteral("currency"), currency).toString();
        bounds = AmountLimits{amountIn(map, QStringLiteral("minimum"), currency),
                              amountIn(map, QStringLiteral("maximum"), currency)};
    }
    // The bounds were given this same currency, so the conversion branch is not entered and the
    // empty converter is never called.
    return validateAmountText(text, bounds, currency, 0, {}, kitTranslate());
}

} // namespace zivra
