/*
 * Names the brand of a card number by trying a fixed list of leading-digit patterns in order. The
 * input is first reduced to plain digits, which the patterns rely on.
 */
#include "card_brand.h"

namespace zivra {

// Anchoring at offset 0 is essential: unanchored, the Visa pattern "[4]" would also find the 4 in
// "5412".
bool CardBrand::matches(const QString &digits) const
{
    return prefix.match(digits, 0, QRegularExpression::NormalMatch,
                        QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

const QList<CardBrand> &cardBrands()
{
    static const QList<CardBrand> brands = [] {
        const auto brand = [](const char *name, const char *pattern) {
            return CardBrand{QString::fromLatin1(name), QRegularExpression(QString::fromLatin1(pattern))};
        };
        return QList<CardBrand>{
            brand("Visa", "[4]"),
            brand("MasterCard", "((5[1-5])|(222[1-9]|22[3-9][0-9]|2[3-6][0-9]{2}|27[01][0-9]|2720))"),
            brand("American Express", "((34)|(37))"),
            brand("Diners Club", "((30[0-5])|(3[89])|(36)|(3095))"),
            brand("Discover", "((6[45])|(6011))"),
            brand("JCB", "(2131)|(1800)(352[89])|(35[3-8]*[0-9])"),
            brand("VERVE", "((506(0|1))|(507(8|9))|(6500))"),
        };
    }();
    return brands;
}

QString cardBrandName(const QString &number)
{
    const QString unknown = QStringLiteral("Unknown");
    if (number.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return unknown;
    QString digits;
    digits.reserve(number.size());
    // Only ASCII digits pass, so "4111 1111" becomes "41111111" and digits of other scripts are
    // dropped.
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    if (digits.isEmpty())
        return unknown;
    for (const CardBrand &brand : cardBrands()) {
        if (brand.matches(digits))
            return brand.name;
    }
    return unknown;
}

} // namespace zivra
