#pragma once

#include <QtCore/QString>

namespace zivra {

// The amount spelled out, followed by the already translated full currency
// name: Arabic when the language code begins with "ar", English otherwise.
QString amountInWords(const QString &currencyName, double amount, const QString &languageCode);

// Whole part only, up to twelve digits; "zero" for 0.
QString amountInWordsEnglish(const QString &currencyName, double amount);

// Whole part up to fifteen digits, then the hundredths after the currency
// name; "صفر" when the whole part is 0.
QString amountInWordsArabic(const QString &currencyName, double amount);

} // namespace zivra
