#pragma once

#include "currency.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace zivra {

using Translate = std::function<QString(const QString &key)>;

// Every date and time the client shows is written here. The words (months,
// weekdays, day halves) are the language's own ("ar": Arabic, any other:
// English); the digits are Latin in both languages, as the amounts beside
// them are, so a screen never mixes two kinds of digits.
QString formatDateTimeText(const QDateTime &dateTime, const QString &pattern, const QString &languageCode);
QString formatDateText(const QDate &date, const QString &pattern, const QString &languageCode);
// The weekday, day, full month name and year in the locale's own order and words.
QString formatLongDate(const QDateTime &dateTime, const QString &localeTag);
// "h:mm a" with the language's day-half words.
QString formatTime12h(const QDateTime &dateTime, const QString &languageCode = QString());
// The translation key of an account's full currency name, e.g. "YER-Full".
QString currencyFullNameKey(const QString &accountNumber);
// Vector pictures are told apart by a case-sensitive ".svg" suffix.
bool isVectorAsset(const QString &path);

QColor lightenColor(const QColor &color, double opacity);
QColor darkenColor(const QColor &color, double opacity);
QColor adaptiveColor(const QColor &color, bool darkScheme, double opacity,
                     std::optional<double> lightOpacity = std::nullopt, bool invert = false);
// One of a few fixed names; fully transparent for any other.
QColor namedColor(const QString &name);

// Balance of the account rows: English grouping, no symbol, no decimals for
// "YER" and two for every other currency; absent counts as 0.
QString accountBalanceText(std::optional<double> amount, const QString &currency);
// 1 above zero, -1 below, 0 at zero or absent: green, error colour, default.
int amountSign(std::optional<double> amount);
// CurrencyAmount.formatted + " " + the translated currency code.
QString formatAmountWithCurrency(const CurrencyAmount &amount, const Translate &translate);
// The English money pattern with two decimals, led by the currency's shown
// name: "YER 1,000.00", "-ريال يمني 15.50". The blank keeps an Arabic name
// from running into the digits.
QString currencyPatternText(double value, const QString &currencyName);

// For QML views.
class Formatting : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QString formatLongDate(const QDateTime &dateTime, const QString &localeTag) const;
    Q_INVOKABLE QString formatTime12h(const QDateTime &dateTime, const QString &languageCode = QString()) const;
    Q_INVOKABLE QString formatDateText(const QDate &date, const QString &pattern, const QString &languageCode) const;
    Q_INVOKABLE QString currencyFullNameKey(const QString &accountNumber) const;
    Q_INVOKABLE bool isVectorAsset(const QString &path) const;
    Q_INVOKABLE QColor adaptiveColor(const QColor &color, bool darkScheme, double opacity,
                                     const QVariant &lightOpacity = {}, bool invert = false) const;
    Q_INVOKABLE QColor namedColor(const QString &name) const;
    Q_INVOKABLE QString accountBalanceText(const QVariant &amount, const QString &currency) const;
    Q_INVOKABLE int amountSign(const QVariant &amount) const;
    Q_INVOKABLE QString formattedAmount(double amount, const QString &currency) const;
};

} // namespace zivra
