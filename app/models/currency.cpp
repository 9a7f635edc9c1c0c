/*
 * Reads money amounts and exchange rates from JSON, formats amounts for display and converts them
 * between the currencies of two accounts. The number written to JSON is parsed back from the
 * display text, so a change in formatting also changes what is written. Conversion works from the
 * rates a reply has filled in, the two accounts and either a passed amount or the object's own. A
 * result with an empty currency means that no conversion was possible.
 */
#include "currency.h"

#include "exchange_rate.h"

#include "json_fields.h"

#include <algorithm>
#include <cmath>

namespace zivra {

const QList<CurrencyInfo> &currencyTable()
{
    // Built once, on first use. YER alone keeps two decimals for small amounts; the gold units
    // show three for normal ones.
    static const QList<CurrencyInfo> table = {
        {0, QStringLiteral("YER"), 2, 2}, {1, QStringLiteral("USD"), 2, 6}, {2, QStringLiteral("EUR"), 2, 6},
        {3, QStringLiteral("GBP"), 2, 6}, {4, QStringLiteral("JPY"), 2, 6}, {5, QStringLiteral("AED"), 2, 6},
        {6, QStringLiteral("SAR"), 2, 6}, {7, QStringLiteral("EGP"), 2, 6}, {8, QStringLiteral("BHD"), 2, 6},
        {9, QStringLiteral("OMR"), 2, 6}, {10, QStringLiteral("21G"), 3, 6}, {11, QStringLiteral("24G"), 3, 6},
    };
    return table;
}

std::optional<CurrencyInfo> findCurrency(const std::optional<QString> &code)
{
    if (!code)
        return std::nullopt;
    for (const CurrencyInfo &c : currencyTable()) {
        if (c.code == *code)
            return c;
    }
    return std::nullopt;
}

std::optional<CurrencyAmount> readCurrencyAmount(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    return CurrencyAmount::fromJson(v.toObject());
}

CurrencyAmount CurrencyAmount::fromJson(const QJsonObject &obj)
{
    CurrencyAmount a;
    a.amount = json::numberFromText(obj.value(QLatin1String("amount")));
    const QJsonValue currency = obj.value(QLatin1String("currency"));
    if (auto code = json::textForm(currency))
        a.currency = *code;
    a.status = json::numberFromText(obj.value(QLatin1String("status")));
    return a;
}

namespace {

// Expects bare digits, because a sign would be counted as one. Groups are counted from the right,
// so "1234567" gets commas before positions 1 and 4 and becomes "1,234,567".
QString groupThousands(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(QLatin1Char(','));
        out.append(digits.at(i));
    }
    return out;
}

} // namespace

// Picks the decimals by size, formats the absolute value, groups the whole part and adds the sign
// last, so that a minus is not counted in the grouping. For USD, 1234.5 gives "1,234.50", 1000
// gives "1,000" and 0.005 gives "0.005000".
QString CurrencyAmount::formatted() const
{
    const double a = amount.value_or(0.0);
    const std::optional<CurrencyInfo> info = findCurrency(currency);
    const int decimals = (a > 0.0099 || a == 0.0) ? (info ? info->normalDecimals : 2)
                                                  : (info ? info->smallDecimals : 6);
    QString fixed = QString::number(std::fabs(a), 'f', decimals);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? fixed : fixed.left(dot);
    const QString fraction = dot < 0 ? QString() : fixed.mid(dot);
    // A tiny negative amount that rounds to zero shows no minus sign.
    const bool allZero = std::all_of(fixed.cbegin(), fixed.cend(), [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); });
    QString out = (a < 0 && !allZero ? QStringLiteral("-") : QString()) + groupThousands(whole) + fraction;
    // Only exactly two zero decimals are cut: "12.50" stays, and a whole gold amount keeps its
    // three, as in "5.000".
    if (out.endsWith(QLatin1String(".00")))
        out.chop(3);
    return out;
}

double CurrencyAmount::amountValue() const
{
    QString text = formatted();
    text.remove(QLatin1Char(','));
    return text.toDouble();
}

QJsonObject CurrencyAmount::toJson() const
{
    QJsonObject obj{{QStringLiteral("amount"), amountValue()}};
    obj.insert(QStringLiteral("currency"), currency);
    json::putIfSet(obj, "status", status);
    return obj;
}

ExchangeRate ExchangeRate::fromJson(const QJsonObject &obj)
{
    ExchangeRate r;
    r.readReply(obj);
    return r;
}

// Overwrites the reply fields but leaves the object's own amount and accounts alone, so a reply
// can be read into a rate already in use. The key "rate" fills amountRate and "total" fills
// debitAmount.
void ExchangeRate::readReply(const QJsonObject &obj)
{
    area = json::text(obj.value(QLatin1String("area")));
    name = json::text(json::first(obj, {"branch", "name"}));
    createdAt = json::text(obj.value(QLatin1String("created_at")));
    debitRate = readCurrencyAmount(obj.value(QLatin1String("debitRate")));
    creditRate = readCurrencyAmount(obj.value(QLatin1String("creditRate")));
    amountRate = readCurrencyAmount(obj.value(QLatin1String("rate")));
    debitAmount = readCurrencyAmount(obj.value(QLatin1String("total")));
    rates = listFromJson(obj.value(QLatin1String("rates")));
}

std::optional<QList<ExchangeRate>> ExchangeRate::listFromJson(const QJsonValue &v)
{
    // Entries can hold "rates" of their own, so fromJson, readReply and this method call each
    // other. The guard stays in scope while the entries are read, and a level that is too deep
    // gives no list instead of recursing further.
    const json::NestingGuard guard;
    if (guard.tooDeep())
        return std::nullopt;
    return json::objectList<ExchangeRate>(v, &ExchangeRate::fromJson);
}

// amountRate and debitAmount go out under those names, while readReply takes them from "rate" and
// "total", so fromJson does not restore them from this output.
QJsonObject ExchangeRate::toJson() const
{
    QJsonObject obj;
    if (debitRate) obj.insert(QStringLiteral("debitRate"), debitRate->toJson());
    if (creditRate) obj.insert(QStringLiteral("creditRate"), creditRate->toJson());
    if (amountRate) obj.insert(QStringLiteral("amountRate"), amountRate->toJson());
    if (debitAmount) obj.insert(QStringLiteral("debitAmount"), debitAmount->toJson());
    return obj;
}

QString ExchangeRate::debitCurrency() const
{
    return debitAccountId ? debitAccountId->accountCurrency() : QString();
}

QString ExchangeRate::creditCurrency() const
{
    return creditAccountId ? creditAccountId->accountCurrency() : QString();
}

namespace {

// A rate that can divide: present, with a value, and not zero (a zero rate
// would turn every amount into infinity).
std::optional<double> usableRate(const std::optional<CurrencyAmount> &rate)
{
    if (!rate || !rate->amount || *rate->amount == 0.0 || !std::isfinite(*rate->amount))
        return std::nullopt;
    return rate->amount;
}

// Clears the default YER, since an empty currency is how debitSideAmount() and creditSideAmount()
// recognise a failed conversion.
CurrencyAmount emptyAmount()
{
    CurrencyAmount none;
    none.currency.clear();
    return none;
}

CurrencyAmount amountIn(double value, const QString &currency)
{
    CurrencyAmount a;
    a.amount = value;
    a.currency = currency;
    return a;
}

} // namespace

// amountRate is the price of one unit of the credit currency in the debit currency. With a rate of
// 500, a YER debit account and a USD credit account, 2 USD gives 1000 YER and 1000 YER gives 2
// USD. A usable amountRate is required first, even when both accounts share a currency.
CurrencyAmount ExchangeRate::convert(const std::optional<CurrencyAmount> &given, const QString &side) const
{
    const std::optional<double> rate = usableRate(amountRate);
    if (!rate)
        return emptyAmount();
    const std::optional<CurrencyAmount> a = given ? given : amount;
    if (!a || !a->amount)
        return emptyAmount();
    const QString from = debitCurrency();
    const QString to = creditCurrency();
    if (from.isEmpty() || to.isEmpty() || from == to)
        return *a;
    const double value = *a->amount;
    if (a->currency == to)
        return amountIn(value * *rate, from);
    if (a->currency == from)
        return amountIn(value / *rate, to);
    // For an amount in a third currency the side picks the target, and that side's rate divides
    // it: with a debitRate of 4, 100 becomes 25 in the debit currency. Without a matching side or
    // a usable rate the amount is returned unconverted.
    if (side == QLatin1String("debit")) {
        if (const auto debit = usableRate(debitRate))
            return amountIn(value / *debit, from);
    }
    if (side == QLatin1String("credit")) {
        if (const auto credit = usableRate(creditRate))
            return amountIn(value / *credit, to);
    }
    return *a;
}

// Stores the result only when no amount was passed; a passed amount leaves debitAmount as it was.
// A failed conversion is stored too, as an empty amount.
CurrencyAmount ExchangeRate::convertedAmount(const std::optional<CurrencyAmount> &given, const QString &side)
{
    const CurrencyAmount result = convert(given, side);
    if (!given)
        debitAmount = result;
    return result;
}

std::optional<CurrencyAmount> ExchangeRate::debitSideAmount() const
{
    if (amount && amount->currency == debitCurrency())
        return amount;
    const CurrencyAmount converted = convert();
    if (converted.currency.isEmpty())
        return std::nullopt;
    return converted;
}

std::optional<CurrencyAmount> ExchangeRate::creditSideAmount() const
{
    if (amount && amount->currency == creditCurrency())
        return amount;
    const CurrencyAmount converted = convert();
    if (converted.currency.isEmpty())
        return std::nullopt;
    return converted;
}

QJsonObject ChoiceItem::toJson() const
{
    QJsonObject obj{{QStringLiteral("id"), value}, {QStringLiteral("name"), name}};
    obj.insert(QStringLiteral("sort"), json::orNull(sort));
    obj.insert(QStringLiteral("operand"), json::orNull(operand));
    return obj;
}

// A known currency without presets gives an empty list, while an unknown code gives no list at
// all.
std::optional<QList<ChoiceItem>> quickAmountsFor(const QString &code)
{
    const auto named = [&code](std::initializer_list<qint64> values) {
        QList<ChoiceItem> chips;
        for (qint64 v : values)
            chips.append(ChoiceItem{v, code, std::nullopt, std::nullopt, false});
        return chips;
    };
    const auto unit = [](qint64 value, const char *name, const char *operand) {
        return ChoiceItem{value, QString::fromLatin1(name), std::nullopt, QString::fromLatin1(operand), false};
    };
    if (code == QLatin1String("YER"))
        return named({3000, 5000, 10000, 50000});
    if (code == QLatin1String("USD") || code == QLatin1String("EUR") || code == QLatin1String("GBP"))
        return named({50, 100, 500, 1000});
    if (code == QLatin1String("AED") || code == QLatin1String("SAR"))
        return named({100, 300, 500, 1000});
    if (code == QLatin1String("JPY") || code == QLatin1String("EGP") || code == QLatin1String("BHD")
        || code == QLatin1String("OMR"))
        return QList<ChoiceItem>();
    // A Pound chip's value is eight times its operand, so 3 Pound has the value 24; for Gram chips
    // the two are equal.
    if (code == QLatin1String("21G"))
        return QList<ChoiceItem>{unit(1, "Gram", "1"), unit(2, "Gram", "2"), unit(4, "Gram", "4"),
                                 unit(8, "Pound", "1"), unit(16, "Pound", "2"), unit(24, "Pound", "3")};
    // The amount field marks its chosen chip itself: none is preselected.
    if (code == QLatin1String("24G"))
        return QList<ChoiceItem>{unit(1, "OZ", "1"), unit(2, "OZ", "2"), unit(3, "OZ", "3")};
    return std::nullopt;
}

} // namespace zivra
