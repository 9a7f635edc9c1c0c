/*
 * Reads and writes gold withdrawal orders and receiving areas, and holds the account-number and
 * role rules of the gold pages. The list readers skip entries that are not objects and hand the
 * others to the single-object readers. The two writers differ: an order leaves unset keys out,
 * while a receiving area always writes both of its keys.
 */
#include "gold_records.h"

#include "date_text.h"
#include "json_fields.h"

#include <QJsonDocument>

namespace zivra {

namespace {
using json::at;
} // namespace

GoldWithdrawalRequest GoldWithdrawalRequest::fromJson(const QJsonObject &obj)
{
    GoldWithdrawalRequest r;
    r.id = json::text(at(obj, "id"));
    r.debitAccountId = AccountId::fromJsonObject(at(obj, "debitAccountId"));
    r.amount = readCurrencyAmount(at(obj, "amount"));
    r.remarks = json::text(at(obj, "remarks"));
    r.status = json::text(at(obj, "status"));
    r.branchId = json::text(at(obj, "branchId"));
    r.date = readIsoDateTime(at(obj, "date"));
    return r;
}

QList<GoldWithdrawalRequest> GoldWithdrawalRequest::listFromJson(const QJsonArray &list)
{
    QList<GoldWithdrawalRequest> out;
    for (const QJsonValue &v : list) {
        if (v.isObject())
            out.append(fromJson(v.toObject()));
    }
    return out;
}

// Status, date and the grouped orders are left out even when set, so reading an order and writing
// it again does not give back the whole object.
QJsonObject GoldWithdrawalRequest::toJson() const
{
    QJsonObject out;
    json::putIfSet(out, "id", id);
    // Uses the identifier's two-key form; an account's balance and label do not go into the body.
    if (debitAccountId)
        out.insert(QLatin1String("debitAccountId"), static_cast<const IdValue &>(*debitAccountId).toJson());
    if (amount)
        out.insert(QLatin1String("amount"), amount->toJson());
    json::putIfSet(out, "remarks", remarks);
    json::putIfSet(out, "branchId", branchId);
    return out;
}

HarvestOption HarvestOption::fromJson(const QJsonObject &obj)
{
    HarvestOption r;
    r.id = json::integer(at(obj, "id"));
    r.name = json::text(at(obj, "name"));
    return r;
}

QList<HarvestOption> HarvestOption::listFromJsonText(const QByteArray &text)
{
    QList<HarvestOption> out;
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    // Text that does not parse gives a null document, which is not an array either, so it also
    // ends here with an empty list.
    if (!doc.isArray())
        return out; // an envelope: no options
    for (const QJsonValue &v : doc.array()) {
        if (v.isObject())
            out.append(fromJson(v.toObject()));
    }
    return out;
}

QJsonObject HarvestOption::toJson() const
{
    QJsonObject out;
    // An unset id or name is written as null instead of being omitted.
    out.insert(QLatin1String("id"), json::orNull(id));
    out.insert(QLatin1String("name"), json::orNull(name));
    return out;
}

// Lays the parts out where AccountId looks for them: "21G" gives the 20 characters
// "402000000021GCUCI018", with the currency at 10-12 and the type at 13-16. A karat of another
// length would shift the type code.
QString goldPlaceholderAccountNumber(const QString &karat)
{
    // Branch "402", the karat as the account currency, account type "CUCI".
    return QStringLiteral("4020000000") + karat + QStringLiteral("CUCI018");
}

QString nonCustomerLinkedAccountNumber()
{
    return goldPlaceholderAccountNumber(QStringLiteral("YER"));
}

bool isNonCustomerUser(const std::optional<UserProfile> &profile)
{
    if (!profile || !profile->roles)
        return false;
    // A role list that is present but empty counts as not a customer, unlike a missing one.
    return !profile->roles->contains(QStringLiteral("Customer"));
}

} // namespace zivra
