#pragma once

#include <QtCore/QString>

namespace zivra {

// The typed amount spelled out with its currency, as a customer reads it on
// a cheque: Arabic when the language code begins with "ar", English
// otherwise. The words are built from the typed text itself (digits of both
// kinds, one point), never from a rounded number, so they always name the
// amount typed. Empty when the text is no amount above zero, when its whole
// part is too long to be spelled (12 digits in English, 15 in Arabic), or
// when it carries hundredths in a currency whose minor unit is unknown.
//
// currencyCode picks the currency's minor unit and its Arabic forms;
// currencyName is the translated full name, used as it stands where the
// currency has no forms of its own (gold, an unknown code).
QString amountInWords(const QString &currencyCode, const QString &currencyName, const QString &typedAmount,
                      const QString &languageCode);

QString amountInWordsEnglish(const QString &currencyCode, const QString &currencyName, const QString &typedAmount);
QString amountInWordsArabic(const QString &currencyCode, const QString &currencyName, const QString &typedAmount);

// A number as an amount field's text: no grouping, no exponent, no trailing
// zeros ("8", "12.5"), for amounts that come from a chip or the server.
QString amountTextOf(double value);

} // namespace zivra
