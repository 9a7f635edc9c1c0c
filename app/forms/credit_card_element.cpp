/*
 * Shapes a card number as it is typed, keeps it in the item and picks the brand's logo for it.
 * format gives the digits and caret for one edit, and edit stores the text both in m_text and in
 * the item. The logo is not worked out in edit but in refresh, so it follows the changed signal.
 * The maps read only the item: after edit they give the text as it was passed in, after save the
 * bare digits.
 */
#include "credit_card_element.h"

#include "card_brand.h"
#include "digit_formatters.h"

namespace zivra::forms {

namespace {
constexpr int kCardDigits = 16;

int digitCount(const QString &text) { return int(stripNonDigits(text).size()); }
} // namespace

QString stripNonDigits(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        // An explicit range, since QChar::isDigit would also accept the digits of other scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

bool isBlankOrNullText(const QString &text)
{
    return text.isEmpty() || text.toLower() == QLatin1String("null");
}

QString detectCardBrand(const QString &digits)
{
    if (isBlankOrNullText(digits))
        return QStringLiteral("Unknown");
    return cardBrandName(digits);
}

QString cardBrandLogo(const QString &number)
{
    const QString digits = stripNonDigits(number);
    if (digits.size() != kCardDigits)
        return {};
    static const QHash<QString, QString> files{
        {QStringLiteral("Visa"), QStringLiteral("visa.svg")},
        {QStringLiteral("MasterCard"), QStringLiteral("mastercard.svg")},
        {QStringLiteral("American Express"), QStringLiteral("american_express.svg")},
        {QStringLiteral("Diners Club"), QStringLiteral("dinners_club.svg")},
        {QStringLiteral("Discover"), QStringLiteral("discover.svg")},
        {QStringLiteral("JCB"), QStringLiteral("jcb.svg")},
        {QStringLiteral("VERVE"), QStringLiteral("verve.svg")},
    };
    // A brand name without an entry gives an empty file name, and so no logo.
    const QString file = files.value(detectCardBrand(digits));
    return file.isEmpty() ? QString() : QStringLiteral("assets/images/cards/") + file;
}

QUrl cardLogoSource(const QString &logo)
{
    return logo.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc:/") + logo);
}

bool CreditCardElement::parse(const QJsonObject &obj, QString *badKey)
{
    if (!FormElement::parse(obj, badKey))
        return false;
    m_text = formatCardNumberSpaced(m_item.valueText());
    m_logo = cardBrandLogo(m_item.valueText());
    return true;
}

QString CreditCardElement::placeholder() const
{
    return m_item.hint.value_or(QStringLiteral("0000 0000 0000 0000"));
}

QVariantMap CreditCardElement::format(const QString &text, int cursorPosition) const
{
    // Latin digits only, at most sixteen; the caret keeps its place among the digits.
    const QString latin = latinDigits(text);
    const int caret = std::clamp(cursorPosition, 0, int(latin.size()));
    QString digits = stripNonDigits(latin);
    // The caret is counted in digits, not characters: in "1234 56" with the caret at position 6,
    // five digits stand before it.
    int digitCaret = digitCount(latin.left(caret));
    digits.truncate(kCardDigits);
    // A caret beyond the cut moves to the end: 18 digits with the caret last give 16.
    digitCaret = std::min(digitCaret, int(digits.size()));
    const EditingValue shaped = cardNumberFormatter({}, {digits, digitCaret, digitCaret});
    return {{QStringLiteral("text"), shaped.text}, {QStringLiteral("cursorPosition"), shaped.selectionExtent}};
}

void CreditCardElement::edit(const QString &text)
{
    m_text = text;
    m_item.value = QJsonValue(text);
    const bool complete = digitCount(text) == kCardDigits;
    // An incomplete number is reported only while a logo shows, so that the refresh that follows
    // can take the logo away once a digit is deleted.
    if (complete || !m_logo.isEmpty())
        Q_EMIT changed(text);
    // Sent after changed, so listeners hear of the new number before the form is checked.
    if (complete)
        Q_EMIT validationRequested();
}

void CreditCardElement::refresh()
{
    m_logo = cardBrandLogo(m_item.valueText());
    FormElement::refresh();
}

void CreditCardElement::save()
{
    m_item.value = QJsonValue(stripNonDigits(m_text));
}

std::optional<QString> CreditCardElement::validationError() const
{
    // The rules see the bare digits: a complete number has 16 characters here, not the 19 of its
    // grouped form.
    return failingMessage(stripNonDigits(m_text), m_item.validations, true);
}

QJsonObject CreditCardElement::valueMap() const
{
    if (!m_item.value)
        return {};
    return QJsonObject{{m_item.idKey(), *m_item.value}};
}

QJsonObject CreditCardElement::submitMap() const
{
    if (!m_item.value)
        return {};
    return nestedEntries({{m_item.nameKey(), *m_item.value}}, false);
}

} // namespace zivra::forms
