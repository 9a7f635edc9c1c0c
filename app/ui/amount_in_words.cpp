/*
 * Spells a typed amount in English or Arabic words, working on the digits of the text so that no
 * floating-point rounding enters. splitTyped reduces the text to a whole part and hundredths,
 * groupsOf cuts the whole part into threes, and the language's helpers name the groups, the scales
 * and the currency. Text that cannot be named exactly gives an empty string instead of an
 * approximation. amountInWords picks the language; the Arabic path carries noun forms through its
 * tables because the noun changes with the number before it. amountTextOf goes the other way, from
 * a number to plain digits.
 */
#include "amount_in_words.h"

#include "digit_formatters.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <cmath>
#include <optional>

namespace zivra {

namespace {

// The typed text split at its point: the whole part's digits without
// leading zeros ("" for none) and the hundredths, when it has any.
struct TypedAmount {
    QString whole;
    int hundredths = 0;
};

// none when the text is not an amount above zero, or its decimals go past
// hundredths (they could not be named exactly).
std::optional<TypedAmount> splitTyped(const QString &text)
{
    // Digits are made Latin first, because the pattern below accepts only 0 to 9.
    const QString typed = latinDigits(text).trimmed();
    // Signs, grouping commas and exponents do not match. Either side of the point may be missing,
    // so "5." and ".5" pass; an empty text or a lone "." passes too and is turned away by the zero
    // check at the end.
    static const QRegularExpression shape(QStringLiteral("^([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = shape.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    TypedAmount out;
    out.whole = m.captured(1);
    // "007" becomes "7" and "000" becomes "". Later code counts digits for its size limit and
    // compares the whole part with "1" and "2", so zeros must not remain in front.
    while (out.whole.startsWith(QLatin1Char('0')))
        out.whole.remove(0, 1);
    QString fraction = m.captured(2);
    // Trailing zeros carry no value, so "1.500" is accepted as one and a half, while "1.005" keeps
    // three decimals and is refused.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (fraction.size() > 2)
        return std::nullopt;
    // Padding on the right gives the digit its place: ".5" becomes "50", fifty hundredths, while
    // ".05" stays 5.
    out.hundredths = fraction.isEmpty() ? 0 : fraction.leftJustified(2, QLatin1Char('0')).toInt();
    if (out.whole.isEmpty() && out.hundredths == 0)
        return std::nullopt;
    return out;
}

// The groups of three digits of a whole part, highest first, padded to count groups.
QList<int> groupsOf(const QString &whole, int count)
{
    // With count 4, "1234567" becomes "000001234567" and gives 0, 1, 234, 567. The padding does
    // not shorten a longer text, whose last digits would then be left out, so callers limit the
    // length to count * 3 digits first.
    const QString digits = whole.rightJustified(count * 3, QLatin1Char('0'));
    QList<int> groups;
    for (int i = 0; i < count; ++i)
        groups.append(digits.mid(i * 3, 3).toInt());
    return groups;
}

// ---------------------------------------------------------------- English

const char *const kEnglishOnes[] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight",
                                    "nine", "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen",
                                    "sixteen", "seventeen", "eighteen", "nineteen"};
const char *const kEnglishTens[] = {"", "ten", "twenty", "thirty", "forty", "fifty", "sixty", "seventy",
                                    "eighty", "ninety"};

// Names 0 to 999. 342 gives "three hundred forty-two" and 300 gives "three hundred" with no
// trailing space. Zero gives an empty string, so callers leave zero groups out.
QString englishGroupWords(int n)
{
    const int r = n % 100;
    const int h = n / 100;
    QString rest;
    // Numbers up to 19 have words of their own and come straight from the table; from 20 on the
    // tens and the unit are joined with a hyphen.
    if (r > 19) {
        rest = QLatin1String(kEnglishTens[(n / 10) % 10]);
        if (n % 10 != 0)
            rest += QLatin1Char('-') + QLatin1String(kEnglishOnes[n % 10]);
    } else {
        rest = QLatin1String(kEnglishOnes[r]);
    }
    if (h == 0)
        return rest;
    return QLatin1String(kEnglishOnes[h]) + QStringLiteral(" hundred") + (rest.isEmpty() ? QString() : QLatin1Char(' ') + rest);
}

struct EnglishMinor {
    const char *code;
    const char *one;
    const char *many;
};

// Currencies of a hundred minor units; the others get no words for decimals.
const EnglishMinor kEnglishMinor[] = {
    {"YER", "fils", "fils"},         {"USD", "cent", "cents"},   {"EUR", "cent", "cents"},
    {"SAR", "halala", "halalas"},    {"GBP", "penny", "pence"},  {"AED", "fils", "fils"},
    {"EGP", "piastre", "piastres"},
};

// Returns a pointer into the static table, or null for a currency whose hundredths have no name
// here; the caller then gives no words for an amount with decimals.
const EnglishMinor *englishMinor(const QString &code)
{
    for (const EnglishMinor &m : kEnglishMinor) {
        if (code == QLatin1String(m.code))
            return &m;
    }
    return nullptr;
}

QString capitalizeFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// ---------------------------------------------------------------- Arabic

// The forms a counted noun takes: alone (and after 100, 1000, and after 1
// or 2 joined to a larger number), two, three to ten, eleven to ninety-nine.
struct ArabicNoun {
    QString one;
    QString two;
    QString few;
    QString many;
    // Gender of the noun being counted; it selects the form of the number word, not of the noun.
    bool feminine = false;
    // Two and eleven-to-ninety-nine when another noun follows at once
    // ("ألفا ريال", "أحد عشر ألف ريال"); empty: as above.
    QString twoBefore;
    QString manyBefore;
};

// Takes 0 to 10. From three on the two lists look reversed, because Arabic numbers from three to
// ten take the ending opposite to the gender of the noun they count.
QString arabicOnes(int n, bool feminine)
{
    static const QStringList masculine = {QString(), QStringLiteral("واحد"), QStringLiteral("اثنان"),
        QStringLiteral("ثلاثة"), QStringLiteral("أربعة"), QStringLiteral("خمسة"), QStringLiteral("ستة"),
        QStringLiteral("سبعة"), QStringLiteral("ثمانية"), QStringLiteral("تسعة"), QStringLiteral("عشرة")};
    static const QStringList femin = {QString(), QStringLiteral("واحدة"), QStringLiteral("اثنتان"),
        QStringLiteral("ثلاث"), QStringLiteral("أربع"), QStringLiteral("خمس"), QStringLiteral("ست"),
        QStringLiteral("سبع"), QStringLiteral("ثماني"), QStringLiteral("تسع"), QStringLiteral("عشر")};
    return (feminine ? femin : masculine).at(n);
}

// 1 to 99 as a number counting a noun of the given gender.
QString arabicBelowHundred(int n, bool feminine)
{
    if (n <= 10)
        return arabicOnes(n, feminine);
    if (n < 20) {
        // In 11 to 19 the word for ten agrees with the noun, while the unit of 13 to 19 keeps the
        // opposite ending: 13 is "ثلاثة عشر" for a masculine noun and "ثلاث عشرة" for a feminine
        // one. 11 and 12 have unit forms of their own.
        const QString ten = feminine ? QStringLiteral("عشرة") : QStringLiteral("عشر");
        if (n == 11)
            return (feminine ? QStringLiteral("إحدى") : QStringLiteral("أحد")) + QLatin1Char(' ') + ten;
        if (n == 12)
            return (feminine ? QStringLiteral("اثنتا") : QStringLiteral("اثنا")) + QLatin1Char(' ') + ten;
        return arabicOnes(n - 10, feminine) + QLatin1Char(' ') + ten;
    }
    static const QStringList tens = {QString(), QString(), QStringLiteral("عشرون"), QStringLiteral("ثلاثون"),
        QStringLiteral("أربعون"), QStringLiteral("خمسون"), QStringLiteral("ستون"), QStringLiteral("سبعون"),
        QStringLiteral("ثمانون"), QStringLiteral("تسعون")};
    const int unit = n % 10;
    if (unit == 0)
        return tens.at(n / 10);
    // One inside a compound is "إحدى" for a feminine noun, not the "واحدة" that arabicOnes gives,
    // so it is handled apart.
    const QString unitWord = unit == 1 ? (feminine ? QStringLiteral("إحدى") : QStringLiteral("واحد"))
                                       : arabicOnes(unit, feminine);
    // The unit comes before the tens, joined by "و": 25 is read as five and twenty.
    return unitWord + QStringLiteral(" و") + tens.at(n / 10);
}

// 1 to 999; with nothing below the hundreds, two hundred joins the noun
// that follows ("مئتا").
QString arabicBelowThousand(int n, bool feminine)
{
    static const QStringList hundreds = {QString(), QStringLiteral("مئة"), QStringLiteral("مئتان"),
        QStringLiteral("ثلاثمئة"), QStringLiteral("أربعمئة"), QStringLiteral("خمسمئة"), QStringLiteral("ستمئة"),
        QStringLiteral("سبعمئة"), QStringLiteral("ثمانمئة"), QStringLiteral("تسعمئة")};
    const int h = n / 100;
    const int r = n % 100;
    if (h == 0)
        return arabicBelowHundred(r, feminine);
    // 200 gives "مئتا", but 250 takes "مئتان" from the table because a number and not the noun
    // follows it.
    if (r == 0)
        return h == 2 ? QStringLiteral("مئتا") : hundreds.at(h);
    return hundreds.at(h) + QStringLiteral(" و") + arabicBelowHundred(r, feminine);
}

// n (1 to 999) of the noun; before: another noun follows at once.
QString arabicCounted(int n, const ArabicNoun &noun, bool before)
{
    // One and two have no number word: the singular or dual form of the noun already says how
    // many.
    if (n == 1)
        return noun.one;
    if (n == 2)
        return before && !noun.twoBefore.isEmpty() ? noun.twoBefore : noun.two;
    // The last two digits decide the noun's form: 103 takes few, 111 takes many, and 100, 101 and
    // 102 take the singular.
    const int r = n % 100;
    QString form;
    if (r >= 3 && r <= 10)
        form = noun.few;
    else if (r >= 11)
        form = before && !noun.manyBefore.isEmpty() ? noun.manyBefore : noun.many;
    else
        form = noun.one; // after a round hundred, or a hundred and one or two
    return arabicBelowThousand(n, noun.feminine) + QLatin1Char(' ') + form;
}

// Index 0 is the trillion and 3 the thousand, the same order as the first four groups in
// arabicWhole. The fields are filled by position, so the last two strings of an entry are
// twoBefore and manyBefore.
const ArabicNoun &arabicScale(int index)
{
    static const QList<ArabicNoun> scales = {
        {QStringLiteral("تريليون"), QStringLiteral("تريليونان"), QStringLiteral("تريليونات"), QStringLiteral("تريليوناً"),
         false, QStringLiteral("تريليونا"), QStringLiteral("تريليون")},
        {QStringLiteral("مليار"), QStringLiteral("ملياران"), QStringLiteral("مليارات"), QStringLiteral("ملياراً"),
         false, QStringLiteral("مليارا"), QStringLiteral("مليار")},
        {QStringLiteral("مليون"), QStringLiteral("مليونان"), QStringLiteral("ملايين"), QStringLiteral("مليوناً"),
         false, QStringLiteral("مليونا"), QStringLiteral("مليون")},
        {QStringLiteral("ألف"), QStringLiteral("ألفان"), QStringLiteral("آلاف"), QStringLiteral("ألفاً"),
         false, QStringLiteral("ألفا"), QStringLiteral("ألف")},
    };
    return scales.at(index);
}

struct ArabicCurrency {
    const char *code;
    ArabicNoun major;
    // Empty for currencies whose hundredths are not named; amountInWordsArabic then returns
    // nothing for an amount with decimals.
    std::optional<ArabicNoun> minor;
};

// Builds a noun without the special forms used before another noun, since nothing follows a
// currency name directly. The literals are read as UTF-8.
ArabicNoun masculine(const char *one, const char *two, const char *few, const char *many)
{
    return {QString::fromUtf8(one), QString::fromUtf8(two), QString::fromUtf8(few), QString::fromUtf8(many), false, {}, {}};
}

// The table is built on first use and lives until the program ends, so the pointers arabicCurrency
// returns stay valid.
const QList<ArabicCurrency> &arabicCurrencies()
{
    static const ArabicNoun fils = masculine("فلس", "فلسان", "فلوس", "فلساً");
    static const ArabicNoun cent = masculine("سنت", "سنتان", "سنتات", "سنتاً");
    static const ArabicNoun halala{QStringLiteral("هللة"), QStringLiteral("هللتان"), QStringLiteral("هللات"),
                                   QStringLiteral("هللة"), true, {}, {}};
    static const QList<ArabicCurrency> table = {
        {"YER", masculine("ريال يمني", "ريالان يمنيان", "ريالات يمنية", "ريالاً يمنياً"), fils},
        {"USD", masculine("دولار أمريكي", "دولاران أمريكيان", "دولارات أمريكية", "دولاراً أمريكياً"), cent},
        {"SAR", masculine("ريال سعودي", "ريالان سعوديان", "ريالات سعودية", "ريالاً سعودياً"), halala},
        {"GBP", masculine("جنيه إسترليني", "جنيهان إسترلينيان", "جنيهات إسترلينية", "جنيهاً إسترلينياً"),
         masculine("بنس", "بنسان", "بنسات", "بنساً")},
        {"AED", masculine("درهم إماراتي", "درهمان إماراتيان", "دراهم إماراتية", "درهماً إماراتياً"), fils},
        {"EGP", masculine("جنيه مصري", "جنيهان مصريان", "جنيهات مصرية", "جنيهاً مصرياً"),
         masculine("قرش", "قرشان", "قروش", "قرشاً")},
        {"JPY", masculine("ين ياباني", "ينان يابانيان", "ينات يابانية", "يناً يابانياً"), std::nullopt},
        {"BHD", masculine("دينار بحريني", "ديناران بحرينيان", "دنانير بحرينية", "ديناراً بحرينياً"), std::nullopt},
        {"OMR", masculine("ريال عماني", "ريالان عمانيان", "ريالات عمانية", "ريالاً عمانياً"), std::nullopt},
    };
    return table;
}

// Null means the currency has no Arabic forms here. The caller can still name whole amounts with
// the currency name it was given.
const ArabicCurrency *arabicCurrency(const QString &code)
{
    for (const ArabicCurrency &c : arabicCurrencies()) {
        if (code == QLatin1String(c.code))
            return &c;
    }
    return nullptr;
}

// The whole part (1 to 15 digits, no leading zero) counting the noun.
QString arabicWhole(const QString &whole, const ArabicNoun &noun, bool ownForms)
{
    // A noun with its own forms comes first and the number follows, as in "ريال يمني واحد". A name
    // without forms is left unchanged after the number.
    if (whole == QLatin1String("1"))
        return ownForms ? noun.one + QLatin1Char(' ') + arabicOnes(1, noun.feminine) : arabicOnes(1, false) + QLatin1Char(' ') + noun.one;
    // Without a dual form the number word has to say two; with one, the code below reaches
    // noun.two through arabicCounted.
    if (whole == QLatin1String("2") && !ownForms)
        return arabicOnes(2, false) + QLatin1Char(' ') + noun.one;
    const QList<int> groups = groupsOf(whole, 5);
    const int units = groups.at(4);
    // Finds the lowest scale group that is not zero. If the units are zero too, that scale word
    // stands right before the currency and takes its joined form: 2000 YER gives "ألفا ريال يمني",
    // whereas 2005 YER starts with "ألفان".
    int last = 3;
    while (last >= 0 && groups.at(last) == 0)
        --last;
    QStringList parts;
    for (int i = 0; i < 4; ++i) {
        if (groups.at(i) != 0)
            parts.append(arabicCounted(groups.at(i), arabicScale(i), units == 0 && i == last));
    }
    if (units != 0) {
        // A name without forms is put unchanged after the number, whatever the count.
        if (!ownForms)
            parts.append(arabicBelowThousand(units, false) + QLatin1Char(' ') + noun.one);
        else if (parts.isEmpty())
            parts.append(arabicCounted(units, noun, false));
        else
            parts.append(units == 2 ? noun.two : arabicCounted(units, noun, false));
        return parts.join(QStringLiteral(" و"));
    }
    // Reached when the number ends in three zeros: the currency follows the scale word in the
    // singular, with no "و" between them.
    return parts.join(QStringLiteral(" و")) + QLatin1Char(' ') + noun.one;
}

} // namespace

QString amountInWordsEnglish(const QString &currencyCode, const QString &currencyName, const QString &typedAmount)
{
    const std::optional<TypedAmount> amount = splitTyped(typedAmount);
    // Twelve digits fill the four groups up to billions; a longer whole part has no scale word
    // here and gives no words.
    if (!amount || amount->whole.size() > 12)
        return {};
    const EnglishMinor *minor = englishMinor(currencyCode);
    // Decimals that cannot be named make the whole result empty, so the words do not state a
    // smaller amount than the one typed.
    if (amount->hundredths != 0 && !minor)
        return {};
    QString words;
    if (!amount->whole.isEmpty()) {
        static const char *const scales[] = {" billion", " million", " thousand", ""};
        const QList<int> groups = groupsOf(amount->whole, 4);
        QStringList parts;
        // Zero groups are left out together with their scale: 1000005 gives "one million five".
        for (int i = 0; i < 4; ++i) {
            if (groups.at(i) != 0)
                parts.append(englishGroupWords(groups.at(i)) + QLatin1String(scales[i]));
        }
        // The currency name is used as given, without a plural. 1250.5 USD with the name "US
        // dollar" ends up as "One thousand two hundred fifty US dollar and fifty cents".
        words = parts.join(QLatin1Char(' ')) + QLatin1Char(' ') + currencyName.trimmed();
    }
    if (amount->hundredths != 0) {
        const QString cents = englishGroupWords(amount->hundredths) + QLatin1Char(' ')
            + QLatin1String(amount->hundredths == 1 ? minor->one : minor->many);
        // Below one unit there is no whole part and no currency name: 0.05 USD gives "Five cents".
        words = words.isEmpty() ? cents : words + QStringLiteral(" and ") + cents;
    }
    return capitalizeFirst(words);
}

QString amountInWordsArabic(const QString &currencyCode, const QString &currencyName, const QString &typedAmount)
{
    const std::optional<TypedAmount> amount = splitTyped(typedAmount);
    // One group more than in English, because the Arabic scales go up to trillions.
    if (!amount || amount->whole.size() > 15)
        return {};
    const ArabicCurrency *currency = arabicCurrency(currencyCode);
    // This check is also what allows currency->minor to be dereferenced further down when there
    // are hundredths.
    if (amount->hundredths != 0 && !(currency && currency->minor))
        return {};
    // Has a singular and nothing else. arabicWhole gets ownForms false along with it and so does
    // not read the empty forms.
    const ArabicNoun fallback{currencyName.trimmed(), {}, {}, {}, false, {}, {}};
    QString words = amount->whole.isEmpty() ? QString()
                                            : arabicWhole(amount->whole, currency ? currency->major : fallback, currency != nullptr);
    if (amount->hundredths != 0) {
        const ArabicNoun &minor = *currency->minor;
        // A single minor unit is written noun first with the number after it, because
        // arabicCounted would return the bare noun. Two gives the dual, so 0.02 USD is "سنتان".
        const QString part = amount->hundredths == 1 ? minor.one + QLatin1Char(' ') + arabicOnes(1, minor.feminine)
                                                     : arabicCounted(amount->hundredths, minor, false);
        words = words.isEmpty() ? part : words + QStringLiteral(" و") + part;
    }
    return words;
}

// Languages other than Arabic, and an empty language code, get the English words.
QString amountInWords(const QString &currencyCode, const QString &currencyName, const QString &typedAmount,
                      const QString &languageCode)
{
    // QLocale maps deprecated codes (for example "iw") to their current form.
    const QString code = languageCode.isEmpty()
        ? QString()
        : QLocale::languageToCode(QLocale(languageCode).language());
    if (code.startsWith(QLatin1String("ar")))
        return amountInWordsArabic(currencyCode, currencyName, typedAmount);
    return amountInWordsEnglish(currencyCode, currencyName, typedAmount);
}

QString amountTextOf(double value)
{
    // Infinity and NaN would otherwise be written out as letters, which an amount field cannot
    // hold.
    if (!std::isfinite(value))
        return {};
    // Fixed notation keeps large values free of an exponent. Decimals beyond the sixth are
    // rounded.
    QString text = QString::number(value, 'f', 6);
    // The point always written by this format stops the trimming, so 100 goes from "100.000000" to
    // "100." and then to "100" without losing its own zeros; 0.25 stays "0.25".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace zivra
