/*
 * Gets one phone number from the customer's contacts, in plain local digits. pickContactPhone
 * first settles consent, then closes the popups, waits for the picker and cleans the chosen
 * number; a refusal, a closed picker or a number without digits all end as no result.
 * firstVCardContact reads vCard text into the same kind of pick but leaves its number raw, so
 * cleanContactNumber still has to run on it.
 */
#include "contact_phone.h"

#include "ports.h"

#include <QRegularExpression>
#include <QStringList>

namespace zivra::flow {

ContactPicker::~ContactPicker() = default;
ContactConsent::~ContactConsent() = default;

// For example, "+967 71-23" becomes "7123". At most one country prefix is removed, and text
// without digits gives an empty string.
QString cleanContactNumber(const QString &raw)
{
    QString text = raw;
    // Blanks go first so that a prefix typed as "00 967" is still recognised.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    if (text.startsWith(QLatin1String("00967")))
        text.remove(0, 5);
    else if (text.startsWith(QLatin1String("+967")))
        text.remove(0, 4);
    QString digits;
    for (const QChar c : std::as_const(text)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
        else if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669)
            digits.append(QChar(u'0' + (c.unicode() - 0x0660)));
    }
    return digits;
}

namespace {

// A vCard value: the text after the first ':' of a property line.
QString propertyValue(const QString &line)
{
    // Only the first colon splits the line, so a value such as "tel:7123" keeps its own.
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : line.mid(colon + 1).trimmed();
}

// "item1.TEL;TYPE=CELL:7123" gives "TEL". The value is cut off first, then the parameters, then
// the group, so a dot in a value or parameter is not mistaken for the group's.
QString propertyName(const QString &line)
{
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    QString head = colon < 0 ? line : line.left(colon);
    const qsizetype semi = head.indexOf(QLatin1Char(';'));
    if (semi >= 0)
        head = head.left(semi);
    const qsizetype dot = head.indexOf(QLatin1Char('.')); // "item1.TEL"
    if (dot >= 0)
        head = head.mid(dot + 1);
    return head.trimmed().toUpper();
}

} // namespace

// Returns the first card that is closed by END and has a number; cards without one are passed
// over. Within a card the first non-empty FN, N and TEL win.
std::optional<ContactPick> firstVCardContact(const QByteArray &text)
{
    // Folded lines (a continuation starts with a blank) are joined first.
    QString unfolded = QString::fromUtf8(text);
    // Line ends are unified first, because the unfolding below looks for a bare newline followed
    // by a blank.
    unfolded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unfolded.replace(QRegularExpression(QStringLiteral("\n[ \t]")), QString());
    const QStringList lines = unfolded.split(QLatin1Char('\n'));

    bool inCard = false;
    ContactPick card;
    QString structuredName;
    for (const QString &line : lines) {
        const QString name = propertyName(line);
        if (name == QLatin1String("BEGIN") && propertyValue(line).compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0) {
            inCard = true;
            // A new BEGIN discards what an unfinished card had gathered, so two contacts never
            // mix.
            card = {};
            structuredName.clear();
        } else if (!inCard) {
            continue;
        } else if (name == QLatin1String("END")) {
            inCard = false;
            if (!card.number.isEmpty()) {
                // FN is preferred wherever it stands in the card, so the choice between it and N
                // waits until END.
                if (card.name.isEmpty())
                    card.name = structuredName;
                return card;
            }
        } else if (name == QLatin1String("FN") && card.name.isEmpty()) {
            card.name = propertyValue(line);
        } else if (name == QLatin1String("N") && structuredName.isEmpty()) {
            // Family;Given;Middle;Prefix;Suffix
            const QStringList parts = propertyValue(line).split(QLatin1Char(';'));
            QStringList shown;
            if (parts.size() > 1 && !parts.at(1).isEmpty())
                shown << parts.at(1);
            if (!parts.isEmpty() && !parts.at(0).isEmpty())
                shown << parts.at(0);
            // The given name is put first: "N:Family;Given" shows as "Given Family", and an empty
            // part leaves no stray space.
            structuredName = shown.join(QLatin1Char(' '));
        } else if (name == QLatin1String("TEL") && card.number.isEmpty()) {
            QString value = propertyValue(line);
            if (value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                value = value.mid(4);
            card.number = value;
        }
    }
    return std::nullopt;
}

// Asks only when consent is not yet given, and stores only an acceptance. The consent object must
// outlive the wait, as it is held by reference.
QCoro::Task<bool> askContactListConsent(ContactConsent &consent)
{
    if (consent.given())
        co_return true;
    const bool accepted = co_await consent.ask();
    if (accepted)
        consent.store();
    co_return accepted;
}

QCoro::Task<std::optional<ContactPick>> pickContactPhone(ContactConsent &consent, Popups &popups,
                                                         ContactPicker &picker)
{
    const bool allowed = co_await askContactListConsent(consent);
    if (!allowed)
        co_return std::nullopt;
    // Reached only with consent; a refusal leaves the popups as they are.
    popups.closePopups(QVariant());
    std::optional<ContactPick> picked = co_await picker.pickOne();
    if (!picked)
        co_return std::nullopt;
    picked->number = cleanContactNumber(picked->number);
    if (picked->number.isEmpty())
        co_return std::nullopt;
    co_return picked;
}

} // namespace zivra::flow
