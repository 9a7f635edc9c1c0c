/*
 * Builds the texts and colours that the views show: dates, amounts, currency keys and
 * theme-dependent shades. Dates are worded by QLocale and then passed through latinDigits, while
 * amounts use the English locale directly. Colours go through one blending helper that mixes in
 * white or black. The Formatting methods forward QML's calls to the free functions of the same
 * name, turning loosely typed QVariant arguments into optionals on the way.
 */
#include "formatting.h"

#include "digit_formatters.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace zivra {

namespace {
QLocale wordsLocale(const QString &languageCode)
{
    // Only the exact code "ar" selects Arabic; a longer tag such as "ar-YE" gets English words.
    return QLocale(languageCode == QLatin1String("ar") ? QLocale::Arabic : QLocale::English);
}
} // namespace

QString formatDateTimeText(const QDateTime &dateTime, const QString &pattern, const QString &languageCode)
{
    // The digits are replaced after formatting because the Arabic locale may write its own.
    return latinDigits(wordsLocale(languageCode).toString(dateTime, pattern));
}

QString formatDateText(const QDate &date, const QString &pattern, const QString &languageCode)
{
    return latinDigits(wordsLocale(languageCode).toString(date, pattern));
}

QString formatLongDate(const QDateTime &dateTime, const QString &localeTag)
{
    // The tag goes straight to QLocale here, without the choice between two languages that
    // wordsLocale makes.
    return latinDigits(QLocale(localeTag).toString(dateTime.date(), QLocale::LongFormat));
}

QString formatTime12h(const QDateTime &dateTime, const QString &languageCode)
{
    return formatDateTimeText(dateTime, QStringLiteral("h:mm AP"), languageCode);
}

QString currencyFullNameKey(const QString &accountNumber)
{
    // The currency sits at characters 10 to 12, counted from 0: "0123456789YER1" gives "YER-Full".
    // A number shorter than 14 characters gives just "-Full".
    const QString currency = accountNumber.size() >= 14 ? accountNumber.mid(10, 3) : QString();
    return currency + QStringLiteral("-Full");
}

bool isVectorAsset(const QString &path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseSensitive);
}

namespace {
QColor blend(const QColor &over, const QColor &color, double opacity)
{
    // With the opacity held to 0..1, each mixed channel stays between its two inputs and so within
    // 0..255.
    opacity = std::clamp(opacity, 0.0, 1.0);
    // White over a channel of 50 at opacity 0.2 gives 255 * 0.2 + 50 * 0.8 = 91; black gives 40.
    // The alpha is not mixed but taken from the base colour.
    auto mix = [opacity](int top, int base) { return int(std::lround(top * opacity + base * (1 - opacity))); };
    return QColor(mix(over.red(), color.red()), mix(over.green(), color.green()), mix(over.blue(), color.blue()),
                  color.alpha());
}
} // namespace

QColor lightenColor(const QColor &color, double opacity)
{
    return blend(Qt::white, color, opacity);
}

QColor darkenColor(const QColor &color, double opacity)
{
    return blend(Qt::black, color, opacity);
}

QColor adaptiveColor(const QColor &color, bool darkScheme, double opacity, std::optional<double> lightOpacity,
                     bool invert)
{
    const double dark = std::min(opacity, 1.0);
    // Without a light amount of its own, the light side uses the same opacity as the dark one.
    const double light = std::min(lightOpacity.value_or(opacity), 1.0);
    // Inverting swaps the directions: a dark scheme then lightens and a light one darkens.
    const bool useDarken = invert ? !darkScheme : darkScheme;
    return useDarken ? darkenColor(color, dark) : lightenColor(color, light);
}

QColor namedColor(const QString &name)
{
    // Names are matched with their case, so "White" falls through to transparent. Alpha 138 is 54%
    // of 255, rounded.
    if (name == QLatin1String("black54"))
        return QColor(0, 0, 0, 138);
    if (name == QLatin1String("white"))
        return QColor(255, 255, 255, 255);
    if (name == QLatin1String("yellow"))
        return QColor(255, 235, 59, 255);
    if (name == QLatin1String("red"))
        return QColor(244, 67, 54, 255);
    return QColor(0, 0, 0, 0);
}

QString accountBalanceText(std::optional<double> amount, const QString &currency)
{
    // 1234.6 reads "1,235" in "YER" and "1,234.60" in "USD".
    const int decimals = currency == QLatin1String("YER") ? 0 : 2;
    return QLocale(QLocale::English).toString(amount.value_or(0.0), 'f', decimals);
}

int amountSign(std::optional<double> amount)
{
    if (!amount || *amount == 0)
        return 0;
    return *amount > 0 ? 1 : -1;
}

QString formatAmountWithCurrency(const CurrencyAmount &amount, const Translate &translate)
{
    // Without a translate function the bare code is shown. An empty currency is not looked up, and
    // the text then ends with the blank.
    const QString code = amount.currency.isEmpty() ? QString()
                                                   : (translate ? translate(amount.currency) : amount.currency);
    return amount.formatted() + QLatin1Char(' ') + code;
}

QString currencyPatternText(double value, const QString &currencyName)
{
    // The absolute value is formatted so that the sign can be put before the currency name: -15.5
    // with "USD" gives "-USD 15.50". The rounded digits also decide the sign: -0.004 becomes
    // "0.00" and loses its minus.
    const QString digits = QLocale(QLocale::English).toString(std::fabs(value), 'f', 2);
    // A value that rounds to zero shows no minus sign.
    const bool negative = value < 0 && digits != QLatin1String("0.00");
    const QString sign = negative ? QStringLiteral("-") : QString();
    return currencyName.isEmpty() ? sign + digits : sign + currencyName + QLatin1Char(' ') + digits;
}

QString Formatting::formatLongDate(const QDateTime &dateTime, const QString &localeTag) const
{
    return zivra::formatLongDate(dateTime, localeTag);
}

QString Formatting::formatTime12h(const QDateTime &dateTime, const QString &languageCode) const
{
    return zivra::formatTime12h(dateTime, languageCode);
}

QString Formatting::formatDateText(const QDate &date, const QString &pattern, const QString &languageCode) const
{
    return zivra::formatDateText(date, pattern, languageCode);
}

QString Formatting::currencyFullNameKey(const QString &accountNumber) const
{
    return zivra::currencyFullNameKey(accountNumber);
}

bool Formatting::isVectorAsset(const QString &path) const
{
    return zivra::isVectorAsset(path);
}

QColor Formatting::adaptiveColor(const QColor &color, bool darkScheme, double opacity, const QVariant &lightOpacity,
                                 bool invert) const
{
    // An undefined or null value from QML leaves this empty, so the light side falls back to the
    // opacity argument.
    std::optional<double> light;
    if (lightOpacity.isValid() && !lightOpacity.isNull())
        light = lightOpacity.toDouble();
    return zivra::adaptiveColor(color, darkScheme, opacity, light, invert);
}

QColor Formatting::namedColor(const QString &name) const
{
    return zivra::namedColor(name);
}

namespace {
std::optional<double> optionalNumber(const QVariant &value)
{
    // Undefined, null and non-numeric values all count as absent, which shows as a balance of 0
    // and a sign of 0.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}
} // namespace

QString Formatting::accountBalanceText(const QVariant &amount, const QString &currency) const
{
    return zivra::accountBalanceText(optionalNumber(amount), currency);
}

int Formatting::amountSign(const QVariant &amount) const
{
    return zivra::amountSign(optionalNumber(amount));
}

QString Formatting::formattedAmount(double amount, const QString &currency) const
{
    // Going through CurrencyAmount gives QML the same number text that formatAmountWithCurrency
    // puts before the code.
    CurrencyAmount value;
    value.amount = amount;
    value.currency = currency;
    return value.formatted();
}

} // namespace zivra
