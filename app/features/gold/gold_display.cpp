/*
 * Turns quotes, balances, transactions, price series and orders into the texts, numbers and
 * colours the gold views show. The functions keep no state between calls, and absent optionals end
 * in a default text or number instead of being dereferenced. Numbers written here go through an
 * English locale whatever the customer's language is, while quote prices and converted values use
 * the amount's own formatted(). The colour functions at the end build on each other: luminance
 * gives the contrast, the contrast steers legibleInk, and the karat sweep runs each of its steps
 * through that.
 */
#include "gold_display.h"

#include "formatting.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zivra::gold {

namespace {

QString englishNumber(double value, int decimals)
{
    return QLocale(QLocale::English).toString(value, 'f', decimals);
}

// An absent currency counts as rials, so it gets the decimals of "YER".
bool isRial(const QString &currency)
{
    return currency.isEmpty() || currency == QLatin1String("YER");
}

// The value's text and its unit both come from here, so they agree on when there is a value. No
// balance at all is converted as zero; a balance that merely lacks its amount goes to the quote
// unchanged.
std::optional<CurrencyAmount> valueAtSell(const std::optional<ExchangeRate> &sellQuote,
                                          const std::optional<CurrencyAmount> &balance)
{
    if (!sellQuote)
        return std::nullopt;
    CurrencyAmount amount = balance.value_or(CurrencyAmount());
    if (!balance)
        amount.amount = 0.0;
    const CurrencyAmount converted = sellQuote->convert(amount);
    if (!converted.amount)
        return std::nullopt;
    return converted;
}

// "yearly" has no branch of its own: it takes the last line, as does any period not named here.
QString datePattern(const QString &period)
{
    if (period == QLatin1String("hourly"))
        return QStringLiteral("h AP");
    if (period == QLatin1String("daily"))
        return QStringLiteral("ddd");
    if (period == QLatin1String("weekly"))
        return QStringLiteral("MMMM d");
    if (period == QLatin1String("monthly"))
        return QStringLiteral("MMM");
    return QStringLiteral("yyyy");
}

} // namespace

QString goldLocalized(const std::optional<QMap<QString, QString>> &text, const QString &language)
{
    if (!text)
        return QString();
    const QString own = text->value(language == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en"));
    // An empty text falls back to English just as a missing one does.
    return own.isEmpty() ? text->value(QStringLiteral("en")) : own;
}

// Loading is tested first, so the placeholder hides even a quote that is already there. The "0.0"
// case has the same condition as the empty unit in goldPriceUnit; change the two together.
QString goldPriceText(const std::optional<ExchangeRate> &quote, bool loading)
{
    if (loading)
        return QStringLiteral("00");
    if (!quote || !quote->debitAmount || !quote->debitAmount->amount)
        return QStringLiteral("0.0");
    return quote->debitAmount->formatted();
}

QString goldPriceUnit(const std::optional<ExchangeRate> &quote)
{
    if (!quote || !quote->debitAmount || !quote->debitAmount->amount)
        return QString();
    return quote->debitAmount->currency;
}

// For example, -1234.5 in a currency other than rials reads "-1,234.500".
QString goldBalanceText(const std::optional<CurrencyAmount> &balance)
{
    const double amount = balance ? balance->amount.value_or(0.0) : 0.0;
    const QString currency = balance ? balance->currency : QString();
    // The sign stays: an overdrawn gold account must not read as a holding.
    return englishNumber(amount, isRial(currency) ? 0 : 3);
}

QString goldCurrentValueText(const std::optional<ExchangeRate> &sellQuote, const std::optional<CurrencyAmount> &balance,
                             bool loading)
{
    if (loading)
        return QStringLiteral("000");
    const std::optional<CurrencyAmount> value = valueAtSell(sellQuote, balance);
    return value ? value->formatted() : QString();
}

QString goldCurrentValueUnit(const std::optional<ExchangeRate> &sellQuote, const std::optional<CurrencyAmount> &balance)
{
    const std::optional<CurrencyAmount> value = valueAtSell(sellQuote, balance);
    return value ? value->currency : QString();
}

GoldTransactionRow goldTransactionRow(const TransactionItem &item)
{
    GoldTransactionRow row;
    const QString when = item.transactionDate.value_or(QString());
    // The first ten characters are the day: "2024-05-01T10:30" gives "2024-05-01". The separate
    // date field only serves when this text is empty.
    row.date = when.left(10);
    if (row.date.isEmpty() && item.date)
        row.date = item.date->toString(QStringLiteral("yyyy-MM-dd"));
    row.description = item.description.value_or(QString());
    const double amount = item.amount ? item.amount->amount.value_or(0.0) : 0.0;
    const bool credit = item.transactionType == TransactionTypes::credit;
    const bool deposit = item.transactionType == TransactionTypes::deposit;
    // The sign matters only for deposits: a deposit of -250 is incoming and reads "250" with "From
    // account", one of 250 is outgoing. This must use the signed amount, since the text below
    // drops the sign.
    row.incoming = credit || (deposit && amount < 0);
    const QString currency = item.amount ? item.amount->currency : QString();
    row.unit = currency.isEmpty() ? QStringLiteral("YER") : currency;
    row.amountText = englishNumber(std::fabs(amount), isRial(currency) ? 0 : 2);
    row.counterParty = item.counterPartyAccountId.value_or(QString());
    row.counterLabel = row.incoming ? QStringLiteral("From account") : QStringLiteral("To account");
    return row;
}

QList<GoldClosingRow> goldClosingRows(const std::optional<QMap<QString, QList<GoldPricePoint>>> &changes,
                                      const QString &language, const QStringList &order)
{
    QList<GoldClosingRow> rows;
    if (!changes)
        return rows;
    // Hours and years read the same in both languages; the rest follow the customer.
    QStringList keys;
    // Order keys without a series and repeated ones are skipped. With series daily, hourly and
    // monthly, the order "monthly, hourly, monthly" gives monthly, hourly, then daily from the
    // loop below, which adds the leftovers in the map's sorted key order.
    for (const QString &key : order) {
        if (changes->contains(key) && !keys.contains(key))
            keys.append(key);
    }
    for (auto it = changes->cbegin(); it != changes->cend(); ++it) {
        if (!keys.contains(it.key()))
            keys.append(it.key());
    }
    for (const QString &key : keys) {
        const QList<GoldPricePoint> points = changes->value(key);
        if (points.isEmpty())
            continue;
        GoldClosingRow row;
        row.title = key.left(1).toUpper() + key.mid(1).toLower();
        const bool plain = key == QLatin1String("hourly") || key == QLatin1String("yearly");
        for (const GoldPricePoint &point : points) {
            // A point without a date still adds an empty cell, so that dates, directions and
            // values stay the same length and one index reads all three.
            row.dates.append(point.date ? formatDateTimeText(*point.date, datePattern(key), plain ? QStringLiteral("en") : language) : QString());
            const double buy = point.buy.value_or(0.0);
            // The direction comes from the unrounded number: a buy of -0.4 points down although
            // its value reads "0".
            row.directions.append(buy > 0 ? 1 : (buy < 0 ? -1 : 0));
            row.values.append(englishNumber(std::fabs(buy), 0));
        }
        rows.append(row);
    }
    return rows;
}

QString goldLinkedAccountText(const AccountId &id, const std::function<QString(const QString &)> &translate)
{
    QStringList parts;
    // A label of nothing but spaces counts as no name.
    const QString name = id.label.value_or(QString()).trimmed();
    parts << (name.isEmpty() ? id.displayText() : name);
    if (id.value && !id.value->isEmpty())
        parts << *id.value;
    if (id.balance)
        parts << id.balance->formatted() + QLatin1Char(' ')
                     + translate(id.balance->currency.isEmpty() ? QStringLiteral("YER") : id.balance->currency);
    // Each part in its own isolate: in Arabic the account number and the
    // amount would otherwise run together and swap places.
    for (QString &part : parts)
        part = QChar(0x2068) + part + QChar(0x2069);
    return parts.join(QStringLiteral(" - "));
}

double goldServicesSpacing(double windowWidth, int count)
{
    if (count <= 0)
        return 34;
    // Four items on a width of 400 get 400 / 4 × 0.23 = 23; ten on 1200 divide by 7, give about 39
    // and are capped at 34. The check above also keeps the division away from zero.
    return std::min(windowWidth / std::min(count, 7) * 0.23, 34.0);
}

double goldLevelsItemSide(double windowWidth, int count, bool isBadge)
{
    if (!isBadge)
        return 32;
    // Six bars on a width of 360 get 60 - 16 = 44.
    return std::min(windowWidth / 6 - (count - 2) * 4, 48.0);
}

QVariantMap goldBarRow(const GoldBar &bar)
{
    return {{QStringLiteral("image"), bar.image.value_or(QString())},
            {QStringLiteral("count"), bar.count},
            {QStringLiteral("isBadge"), bar.isBadge},
            {QStringLiteral("name"), bar.name}};
}

QVariantMap goldServiceRow(const OptionItem &service, const QString &language)
{
    // The glyph is one code point, which may need two UTF-16 units, hence fromUcs4. Any enabled
    // value other than 1 reads as disabled.
    return {{QStringLiteral("name"), goldLocalized(service.name, language)},
            {QStringLiteral("icon"), service.iconGlyph ? QString::fromUcs4(&*service.iconGlyph, 1) : QString()},
            {QStringLiteral("enabled"), service.enabled == 1}};
}

QString goldOpenAccountText(const QString &templateText, const QString &typeName)
{
    QString text = templateText;
    return text.replace(QLatin1String("%s"), typeName);
}

GoldOrderCard goldOrderCard(const GoldWithdrawalRequest &order)
{
    GoldOrderCard card;
    const double amount = order.amount ? order.amount->amount.value_or(0.0) : 0.0;
    QString text = QLocale(QLocale::English).toString(amount, 'f', 3);
    // Up to three decimals: the trailing zeros go.
    if (text.contains(QLatin1Char('.'))) {
        // "12.500" becomes "12.5", and "5.000" becomes "5." and then "5". The test for a point
        // keeps the zeros of a whole number such as "100" from being cut.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    card.amount = text;
    const QString currency = order.amount ? order.amount->currency : QString();
    card.currency = currency.isEmpty() ? QStringLiteral("YER") : currency;
    card.status = order.status.value_or(QString());
    card.branch = order.branchId.value_or(QString());
    card.reference = order.id.value_or(QString());
    return card;
}

namespace {

// Undoes the sRGB gamma, because luminance must be summed from linear light.
double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. Black on
    // white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor legibleInk(const QColor &ink, const QColor &background, double ratio)
{
    // Toward the end that reads better on this background.
    const QColor end = contrastRatio(Qt::black, background) >= contrastRatio(Qt::white, background) ? QColor(Qt::black)
                                                                                                       : QColor(Qt::white);
    QColor shown = ink;
    // Each step blends from the original ink, not from the last result, so step 25 is exactly a
    // quarter of the way. Step 100 is the end colour itself, which bounds the loop; it is also the
    // answer when the ratio cannot be reached. At 4.5 it can, as black or white always gives at
    // least about 4.58.
    for (int step = 1; step <= 100 && contrastRatio(shown, background) < ratio; ++step) {
        const double t = step / 100.0;
        shown = QColor::fromRgbF(float(ink.redF() + (end.redF() - ink.redF()) * t),
                                 float(ink.greenF() + (end.greenF() - ink.greenF()) * t),
                                 float(ink.blueF() + (end.blueF() - ink.blueF()) * t));
    }
    return shown;
}

QList<QColor> goldKaratSweep(bool darkScheme, const QList<QColor> &backgrounds)
{
    const QList<QColor> steps = {QColor(Qt::black), QColor(Qt::black), QColor(255, 235, 59), QColor(255, 255, 0),
                                 QColor(255, 215, 0), QColor(218, 165, 32), QColor(Qt::black)};
    QList<QColor> sweep;
    for (const QColor &step : steps) {
        QColor ink = adaptiveColor(step, darkScheme, 0.1);
        // Each pass starts from the ink the last one left, so the result reads on all the
        // backgrounds only while they pull toward the same end.
        for (const QColor &background : backgrounds)
            ink = legibleInk(ink, background, 4.5);
        sweep.append(ink);
    }
    return sweep;
}

} // namespace zivra::gold
