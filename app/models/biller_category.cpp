/*
 * Turns the server's billers into the bill list and links them with the customer's registrations.
 * Parsed rows pass through prepareBillers, which filters them against the unit's code table, adds
 * one entry for all mobile operators and sets the subscriber-number rules. attachRegisteredBillers
 * then fills that prepared list in place, so it has to run after prepareBillers for the mobile
 * entry to receive its registrations. Categories and ids are compared as exact, case-sensitive
 * text throughout.
 */
#include "biller_category.h"

#include "biller_tables.h"
#include "json_fields.h"

namespace zivra {

namespace {

const QString kMobile = QStringLiteral("MOBILE");
const QString kVirtualCards = QStringLiteral("VIRTUALCARDS");

void setRule(BillerCategory &b, int length, QStringList prefixes)
{
    b.subscriberLength = length;
    b.prefixes = std::move(prefixes);
}

} // namespace

BillerCategory BillerCategory::fromJson(const QJsonObject &obj)
{
    BillerCategory b;
    b.id = json::text(obj.value(QLatin1String("id")));
    b.categoryType = json::text(obj.value(QLatin1String("categoryType")));
    b.description = json::text(obj.value(QLatin1String("description")));
    return b;
}

// Elements that are not objects are skipped, so the result can be shorter than the array.
QList<BillerCategory> BillerCategory::listFromJson(const QJsonArray &list)
{
    QList<BillerCategory> out;
    for (const QJsonValue &v : list) {
        if (v.isObject())
            out.append(fromJson(v.toObject()));
    }
    return out;
}

BillerCategory BillerCategory::mobileEntry()
{
    BillerCategory b;
    b.id = QStringLiteral("Mobile phone");
    b.categoryType = kMobile;
    b.isMobileEntry = true;
    return b;
}

QJsonObject BillerCategory::toJson() const
{
    QJsonObject out;
    out.insert(QLatin1String("id"), json::orNull(id));
    out.insert(QLatin1String("categoryType"), json::orNull(categoryType));
    out.insert(QLatin1String("description"), json::orNull(description));
    return out;
}

// Unset category or id is treated as empty text, which matches no branch. A biller without a
// matching branch keeps the length and prefixes it came with. For example, category "POST" with id
// "ADSL" gives 8 digits beginning with 0, while "POST" with an id not listed here sets nothing.
void applySubscriberRules(BillerCategory &b)
{
    const QString category = b.categoryType.value_or(QString());
    const QString id = b.id.value_or(QString());
    if (category == kMobile || category == QLatin1String("WALLET")) {
        setRule(b, 9, {"71", "73", "77", "78"});
    } else if (category == QLatin1String("POST") || category == QLatin1String("ADENNET")
               || category == QLatin1String("ADSL&#x2f;LANDLINE&#x2f;WATER")) {
        if (id == QLatin1String("ADSL") || id == QLatin1String("POST ADSL") || id == QLatin1String("LAND-Line")
            || id == QLatin1String("POST LANDLINE"))
            setRule(b, 8, {"0"});
        else if (id == QLatin1String("POST_YEMEN_4G"))
            setRule(b, 9, {"1"});
        else if (id == QLatin1String("ADENNET"))
            setRule(b, 9, {"798"});
    } else if (category == QLatin1String("INTERNET CARDS") || category == QLatin1String("Internet Cards")) {
        if (id == QLatin1String("INTERNET_CARD"))
            setRule(b, 16, {"5444830"});
        else if (id == QLatin1String("MUASALATCARD"))
            setRule(b, 16, {"9967000"});
    } else if (category == kVirtualCards) {
        setRule(b, 16, {"519685"});
    }
}

QList<BillerCategory> prepareBillers(const QList<BillerCategory> &fromServer, const QString &targetEntity)
{
    // Only the identifiers of the unit's table matter here; the numeric codes are left aside.
    QStringList known;
    for (const auto &row : billerCodeTable(targetEntity))
        known.append(row.second);

    QList<BillerCategory> out;
    for (const BillerCategory &b : fromServer) {
        if (b.categoryType == kMobile)
            continue;
        // An unset id also counts as different from MASTERCARD, so a virtual card without an id is
        // dropped.
        if (b.categoryType == kVirtualCards && b.id != QStringLiteral("MASTERCARD"))
            continue;
        out.append(b);
    }
    out.append(BillerCategory::mobileEntry());
    QList<BillerCategory> kept;
    // The rules are written to the copies in out, so fromServer stays unchanged. The mobile entry
    // needs its flag to pass, because its id "Mobile phone" is not in the tables.
    for (BillerCategory &b : out) {
        applySubscriberRules(b);
        if (b.isMobileEntry || (b.id && known.contains(*b.id)))
            kept.append(b);
    }
    return kept;
}

void attachRegisteredBillers(QList<BillerCategory> &billers, const QList<BillerRegistration> &registrations)
{
    for (BillerCategory &b : billers) {
        // Clearing first lets the function run again after the registrations change without
        // listing them twice.
        b.registeredBillers.clear();
        for (const BillerRegistration &r : registrations) {
            // Two empty optionals compare equal, so the check that the registration's value is set
            // keeps a registration without an id from matching a biller without one.
            const bool mine = b.isMobileEntry ? (r.categoryType && r.categoryType == b.categoryType)
                                              : (r.billerId && r.billerId == b.id);
            if (mine)
                b.registeredBillers.append(r);
        }
    }
}

QList<BillerRegistration> filterRegisteredBillers(const QList<BillerRegistration> &registrations,
                                                  const std::optional<QStringList> &billerIds,
                                                  const std::optional<QString> &categoryType)
{
    QList<BillerRegistration> out;
    for (const BillerRegistration &r : registrations) {
        // A category type takes precedence, and billerIds is then ignored. An id list that is set
        // but empty keeps nothing, unlike an unset one, which keeps everything.
        if (categoryType) {
            if (r.categoryType == categoryType)
                out.append(r);
        } else if (billerIds) {
            if (r.billerId && billerIds->contains(*r.billerId))
                out.append(r);
        } else {
            out.append(r);
        }
    }
    return out;
}

} // namespace zivra
