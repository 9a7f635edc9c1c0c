#include "currency.h"

#include "json_fields.h"

#include <algorithm>
#include <cmath>

namespace zivra {

const QList<CurrencyInfo> &currencyTable()
{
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
    r.name = json::text(json::first(obj, {"branch", "name"}));
    r.debitRate = readCurrencyAmount(obj.value(QLatin1String("debitRate")));
    r.creditRate = readCurrencyAmount(obj.value(QLatin1String("creditRate")));
    r.amountRate = readCurrencyAmount(obj.value(QLatin1String("rate")));
    r.debitAmount = readCurrencyAmount(obj.value(QLatin1String("total")));
    r.rates = listFromJson(obj.value(QLatin1String("rates")));
    return r;
}

std::optional<QList<ExchangeRate>> ExchangeRate::listFromJson(const QJsonValue &v)
{
    const json::NestingGuard guard;
    if (guard.tooDeep())
        return std::nullopt;
    return json::objectList<ExchangeRate>(v, &ExchangeRate::fromJson);
}

QJsonObject ExchangeRate::toJson() const
{
    QJsonObject obj;
    if (debitRate) obj.insert(QStringLiteral("debitRate"), debitRate->toJson());
    if (creditRate) obj.insert(QStringLiteral("creditRate"), creditRate->toJson());
    if (amountRate) obj.insert(QStringLiteral("amountRate"), amountRate->toJson());
    if (debitAmount) obj.insert(QStringLiteral("debitAmount"), debitAmount->toJson());
    return obj;
}

} // namespace zivra
