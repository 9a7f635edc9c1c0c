/*
 * Checks and filters saved subscribers without keeping any state: the inputs are left unchanged
 * and the result is returned as a new value. The controller uses the number check and the operator
 * lookup when its dialog is saved. The favourites functions work as a pair, one building the
 * entries and the other narrowing them by a search text. A missing nick name and an empty one are
 * treated alike.
 */
#include "subscriber_rules.h"

#include "biller_tables.h"

namespace zivra::bills {

std::optional<QString> mobileOperatorCode(const QString &number, const QString &unit)
{
    // The unit changes only the spelling of the codes for 71, 77 and 78; 73 has one code for both.
    const bool islamic = unit == QLatin1String(kIslamicUnit);
    // Two characters decide the result, so a caller may pass the whole number or just its prefix.
    const QString prefix = number.left(2);
    if (prefix == QLatin1String("71"))
        return islamic ? QStringLiteral("Sabafon") : QStringLiteral("SABAFON");
    if (prefix == QLatin1String("73"))
        return QStringLiteral("MTN");
    if (prefix == QLatin1String("77") || prefix == QLatin1String("78"))
        return islamic ? QStringLiteral("Yemen-Mobile") : QStringLiteral("YEMENMOBILE");
    return std::nullopt;
}

RuleMessage checkSubscriberNumber(const QString &number, const BillerCategory &category)
{
    if (number.isEmpty())
        return {QStringLiteral("This field is required"), QString()};
    // A category without a set length skips this check.
    if (category.subscriberLength && number.size() != *category.subscriberLength)
        return {QStringLiteral("Number must be at least %s0 digits"), QString::number(*category.subscriberLength)};
    if (!category.prefixes.isEmpty()) {
        // The first prefix sets how many characters are compared, so a category's prefixes need
        // one common length. With 77 and 78, "771234567" is cut to "77" and passes.
        const QString start = number.left(category.prefixes.first().size());
        if (!category.prefixes.contains(start))
            return {QStringLiteral("Number must start with [%s0]"), category.prefixes.join(QLatin1Char(','))};
    }
    return {};
}

QString FavouriteEntry::title() const
{
    const QString nick = registration.nickName.value_or(QString());
    return nick.isEmpty() ? registration.relationshipNumber.value_or(QString()) : nick;
}

QString FavouriteEntry::subtitle() const
{
    return registration.nickName.value_or(QString()).isEmpty() ? QString()
                                                               : registration.relationshipNumber.value_or(QString());
}

QList<FavouriteEntry> favouriteEntries(const QList<BillerRegistration> &registrations, const QString &category,
                                       const QString &ownPhone, const QString &myNumberLabel)
{
    QList<FavouriteEntry> out;
    if (category.toLower() == QLatin1String("mobile") && !ownPhone.isEmpty()) {
        BillerRegistration mine;
        mine.nickName = myNumberLabel;
        mine.relationshipNumber = ownPhone;
        mine.categoryType = QStringLiteral("MOBILE");
        // This entry is built here and is not one of the given registrations, so it is marked as
        // not deletable.
        out.append({mine, false});
    }
    for (const BillerRegistration &r : registrations)
        out.append({r, true});
    return out;
}

QList<FavouriteEntry> searchFavourites(const QList<FavouriteEntry> &entries, const QString &text)
{
    if (text.isEmpty())
        return entries;
    const QString needle = text.toLower();
    QList<FavouriteEntry> out;
    for (const FavouriteEntry &e : entries) {
        const QString nick = e.registration.nickName.value_or(QString());
        // A nick name hides the number from the search: "77" finds an unnamed 771234567, but not
        // the same number saved as "Home".
        const bool hit = nick.isEmpty() ? e.registration.relationshipNumber.value_or(QString()).contains(text)
                                        : nick.toLower().contains(needle);
        if (hit)
            out.append(e);
    }
    return out;
}

} // namespace zivra::bills

namespace zivra::bills {

QList<BillerRegistration> filterRegistrations(const QList<BillerRegistration> &registrations,
                                              const std::optional<QString> &categoryType, const QStringList &billerIds)
{
    // An empty code list without a category means no filter, not that nothing matches.
    if (!categoryType && billerIds.isEmpty())
        return registrations;
    QList<BillerRegistration> kept;
    for (const BillerRegistration &r : registrations) {
        // The codes are looked at only when no category type is given. A registration without a
        // biller id is then compared as an empty text.
        const bool keep = categoryType ? r.categoryType == categoryType
                                       : billerIds.contains(r.billerId.value_or(QString()));
        if (keep)
            kept.append(r);
    }
    return kept;
}

} // namespace zivra::bills
