#include "amount_in_words.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <cmath>

namespace zivra {

namespace {

const char *const kEnglishOnes[] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight",
                                    "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen",
                                    "sixteen", "seventeen", "eighteen", "nineteen"};
const char *const kEnglishTens[] = {"", "ten", "twenty", "thirty", "forty", "fifty", "sixty", "seventy",
                                    "eighty", "ninety"};

QString englishGroupWords(int n)
{
    const int r = n % 100;
    const int h = n / 100;
    QString rest;
    if (r > 19) {
        rest = QLatin1String(kEnglishTens[(n / 10) % 10]);
        if (n % 10 != 0)
            rest += QLatin1Char('-');
        rest += QLatin1String(kEnglishOnes[n % 10]);
    } else {
        rest = QLatin1String(kEnglishOnes[r]);
    }
    if (h != 0)
        return QLatin1String(kEnglishOnes[h]) + QStringLiteral(" hundred ") + rest;
    return rest;
}

QString englishScaleWords(int n, const QString &scale)
{
    return n == 0 ? QString() : englishGroupWords(n) + scale;
}

QString capitalizeFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

const QStringList &arabicOnes()
{
    static const QStringList ones = {
        QString(), QStringLiteral("واحد و "), QStringLiteral("اثنان و "), QStringLiteral("ثلاثة و "),
        QStringLiteral("اربعة و "), QStringLiteral("خمسة و "), QStringLiteral("ستة و "), QStringLiteral("سبعة و "),
        QStringLiteral("ثمانية و "), QStringLiteral("تسعة و "), QStringLiteral("عشرة و "),
        QStringLiteral("احدى عشر و "), QStringLiteral("اثنى عشر و "), QStringLiteral("ثلاثة عشر و "),
        QStringLiteral("اربعة عشر و "), QStringLiteral("خمسة عشر و "), QStringLiteral("ستة عشر و "),
        QStringLiteral("سبعة عشر و "), QStringLiteral("ثمانية عشر و "), QStringLiteral("تسعة عشر و ")};
    return ones;
}

const QStringList &arabicTens()
{
    static const QStringList tens = {
        QString(), QStringLiteral("عشرة و "), QStringLiteral("عشرون و "), QStringLiteral("ثلاثون و "),
        QStringLiteral("اربعون و "), QStringLiteral("خمسون و "), QStringLiteral("ستون و "), QStringLiteral("سبعون و "),
        QStringLiteral("ثمانون و "), QStringLiteral("تسعون و ")};
    return tens;
}

const QStringList &arabicHundreds()
{
    static const QStringList hundreds = {
        QString(), QStringLiteral("مائة و "), QStringLiteral("مئتان و "), QStringLiteral("ثلاثمائة و "),
        QStringLiteral("اربعمائة و "), QStringLiteral("خمسمائة و "), QStringLiteral("ستمائة و "),
        QStringLiteral("سبعمائة و "), QStringLiteral("ثمانمائة و "), QStringLiteral("تسعمائة و ")};
    return hundreds;
}

const QString kWaw = QStringLiteral("و");

// Drops a trailing conjunction: the last two characters (the letter and the
// space before it) when the trimmed text ends with it.
QString dropTrailingWaw(QString text)
{
    if (text.trimmed().endsWith(kWaw))
        text.chop(2);
    return text;
}

QString arabicGroupWords(int n)
{
    const int r = n % 100;
    QString item = r > 19 ? arabicOnes().at(n % 10) + arabicTens().at((n / 10) % 10) : arabicOnes().at(r);
    QString s = n / 100 != 0 ? arabicHundreds().at(n / 100) + item : item;
    return dropTrailingWaw(s);
}

struct ArabicScale {
    QString singular;
    QString dual;
    QString plural;
};

// Spelled exactly as the bank's texts have them, including the Farsi yeh
// (U+06CC) in some forms and the uneven spaces.
const ArabicScale kTrillions{QStringLiteral(" تریلیون و "), QStringLiteral(" تريليونان و "), QStringLiteral(" تریلیون و")};
const ArabicScale kBillions{QStringLiteral(" مليار و "), QStringLiteral(" ملياران و "), QStringLiteral(" مليار و")};
const ArabicScale kMillions{QStringLiteral("ملیون و "), QStringLiteral("مليونان و "), QStringLiteral(" مليون و ")};
const ArabicScale kThousands{QStringLiteral(" الف و "), QStringLiteral(" الفان و"), QStringLiteral(" الف و ")};

QString arabicScaleWords(int n, const ArabicScale &scale)
{
    if (n == 0)
        return {};
    if (n == 1)
        return scale.singular;
    if (n == 2)
        return scale.dual;
    return arabicGroupWords(n) + scale.plural;
}

} // namespace

QString amountInWordsEnglish(const QString &currencyName, double amount)
{
    if (amount == 0)
        return QStringLiteral("zero");
    const double whole = std::trunc(std::fabs(amount));
    const QString digits = QString::number(whole, 'f', 0).rightJustified(12, QLatin1Char('0')).right(12);
    const int billions = digits.mid(0, 3).toInt();
    const int millions = digits.mid(3, 3).toInt();
    const int thousands = digits.mid(6, 3).toInt();
    const int units = digits.mid(9, 3).toInt();
    QString words = englishScaleWords(billions, QStringLiteral(" billion "))
        + englishScaleWords(millions, QStringLiteral(" million "))
        + englishScaleWords(thousands, QStringLiteral(" thousand ")) + englishGroupWords(units);
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    words.replace(spaces, QStringLiteral(" "));
    return capitalizeFirst(words.trimmed() + QLatin1Char(' ') + currencyName);
}

QString amountInWordsArabic(const QString &currencyName, double amount)
{
    if (amount == 0)
        return {};
    // Work in whole hundredths, rounded half away from zero, so that 12.5
    // reads fifty hundredths and 12.05 five.
    const double shortest = QString::number(amount, 'g', 17).toDouble();
    const long long hundredths = std::llround(std::fabs(shortest) * 100.0);
    const long long whole = hundredths / 100;
    const int fraction = int(hundredths % 100);
    if (whole == 0)
        return QStringLiteral("صفر");

    const QString decimalWords = fraction >= 1 ? QStringLiteral(" و ") + arabicGroupWords(fraction) : QString();
    const QString digits = QString::number(whole).rightJustified(15, QLatin1Char('0')).right(15);
    QString words = arabicScaleWords(digits.mid(0, 3).toInt(), kTrillions)
        + arabicScaleWords(digits.mid(3, 3).toInt(), kBillions)
        + arabicScaleWords(digits.mid(6, 3).toInt(), kMillions)
        + arabicScaleWords(digits.mid(9, 3).toInt(), kThousands) + arabicGroupWords(digits.mid(12, 3).toInt());
    words = dropTrailingWaw(words);
    if (!words.endsWith(QLatin1Char(' ')))
        words += QLatin1Char(' ');
    return words + currencyName + decimalWords + QLatin1Char(' ');
}

QString amountInWords(const QString &currencyName, double amount, const QString &languageCode)
{
    // QLocale maps deprecated codes (for example "iw") to their current form.
    const QString code = languageCode.isEmpty()
        ? QString()
        : QLocale::languageToCode(QLocale(languageCode).language());
    if (code.startsWith(QLatin1String("ar")))
        return amountInWordsArabic(currencyName, amount);
    return amountInWordsEnglish(currencyName, amount);
}

} // namespace zivra
