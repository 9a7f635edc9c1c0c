/*
 * Turns beneficiary JSON into Payee and PayeeGroup values and writes them back in the shape each
 * payee type needs. Reading picks either the outer object or the nested network one and hands it
 * to one shared field reader, so both shapes get the same decoding and defaults. Writing branches
 * on payeeType, which decides which account keys appear and at what level. Groups read their
 * members with the same Payee reader, while the ready-made groups are built in memory without any
 * JSON.
 */
#include "payee.h"

#include "html_entities.h"
#include "json_fields.h"

namespace zivra {
namespace {

// None is passed on rather than turned into an empty text, so callers can still tell that nothing
// was read.
std::optional<QString> decodedText(const QJsonValue &v)
{
    const auto t = json::textForm(v);
    if (!t)
        return std::nullopt;
    return decodeHtmlEntities(*t);
}

// Expects a freshly made Payee: a missing accountName or status leaves the member as it was, while
// the other fields read here are overwritten. id, account and bankCode are left to fromJson.
void readPayeeFields(Payee &p, const QJsonObject &obj)
{
    if (auto name = decodedText(obj.value(QLatin1String("accountName")))) {
        // The cut comes after decoding because a numeric entity such as "&#39;" holds a '#' of its
        // own and would be split in the reverse order. "Shop &amp; Co#42" becomes "Shop & Co#42"
        // and then "Shop & Co"; a name that starts with '#' ends up empty, not none.
        const qsizetype hash = name->indexOf(QLatin1Char('#'));
        if (hash >= 0)
            name->truncate(hash);
        p.accountName = name;
    }
    p.accountNumber = json::textForm(obj.value(QLatin1String("accountNumber")));
    p.isShared = json::boolean(obj.value(QLatin1String("isShared"))).value_or(false);
    p.nickName = decodedText(obj.value(QLatin1String("nickName")));
    if (const auto status = json::text(obj.value(QLatin1String("status"))))
        p.status = *status;
    p.groupId = json::textForm(obj.value(QLatin1String("groupId")));
    p.payeeType = json::text(obj.value(QLatin1String("payeeType")));
    p.creationDate = json::text(obj.value(QLatin1String("creationDate")));
    p.transferMode = json::text(obj.value(QLatin1String("transferMode")));
    p.transferValue = json::textForm(obj.value(QLatin1String("transferValue")));
    p.network = json::text(obj.value(QLatin1String("network")));
}

} // namespace

const QMap<QString, QString> &Payee::typePathNames()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Both network type names lead to the same word, because toJson shortens the
    // longer one to the other.
    static const QMap<QString, QString> names{
        {QStringLiteral("INTERNAL"), QStringLiteral("internal")},
        {QStringLiteral("PEERTOPEER"), QStringLiteral("peerToPeer")},
        {QStringLiteral("INDIADOMESTIC"), QStringLiteral("domestic")},
        {QStringLiteral("DOMESTIC"), QStringLiteral("domestic")},
    };
    return names;
}

// The id comes from the outer object in both shapes; for a network payee everything else comes
// from the nested object.
Payee Payee::fromJson(const QJsonObject &obj)
{
    Payee p;
    p.id = json::textForm(obj.value(QLatin1String("id")));
    // A network payee nests its data; anything but an object there is read flat.
    if (!obj.value(QLatin1String("indiaDomesticPayee")).isObject()) {
        readPayeeFields(p, obj);
        // Must follow readPayeeFields, whose results it copies. The display text falls back to the
        // nickname when no account name was read. The nested branch leaves account unset.
        AccountId account;
        account.value = p.accountNumber;
        account.displayValue = p.accountName ? p.accountName : p.nickName;
        p.account = account;
    } else {
        const QJsonObject nested = obj.value(QLatin1String("indiaDomesticPayee")).toObject();
        readPayeeFields(p, nested);
        const QJsonValue bank = nested.value(QLatin1String("bankDetails"));
        if (bank.isObject())
            p.bankCode = json::textForm(bank.toObject().value(QLatin1String("code")));
    }
    return p;
}

QJsonObject Payee::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "id", id);
    json::putIfSet(obj, "nickName", nickName);
    obj.insert(QStringLiteral("status"), status);
    json::putIfSet(obj, "groupId", groupId);
    // "INDIADOMESTIC" goes out as "DOMESTIC". The removal works on a copy, so the member keeps its
    // full name for the branches below.
    if (payeeType)
        obj.insert(QStringLiteral("payeeType"), QString(*payeeType).remove(QStringLiteral("INDIA")));
    json::putIfSet(obj, "creationDate", creationDate);

    // A payee without a type compares as empty text and reaches the last branch.
    const QString type = payeeType.value_or(QString());
    if (type == QLatin1String("INTERNAL")) {
        json::putIfSet(obj, "accountName", accountName);
        json::putIfSet(obj, "accountNumber", accountNumber);
        obj.insert(QStringLiteral("isShared"), isShared);
    } else if (type == QLatin1String("PEERTOPEER")) {
        json::putIfSet(obj, "transferMode", transferMode);
        // The account number wins over a stored transferValue, which is written only when there is
        // no number. isShared goes out as true here whatever the member holds.
        json::putIfSet(obj, "transferValue", accountNumber ? accountNumber : transferValue);
        obj.insert(QStringLiteral("isShared"), true);
    } else if (type == QLatin1String("INDIADOMESTIC") || type == QLatin1String("DOMESTIC")) {
        obj.insert(QStringLiteral("domesticPayeeType"), QStringLiteral("INDIA"));
        // Inside this object a missing name, number or bank code is written as null, so its keys
        // are there in every case. The network defaults to "NEFT", and transferMode is fixed to
        // "ACC" regardless of the member.
        obj.insert(QStringLiteral("indiaDomesticPayee"), QJsonObject{
            {QStringLiteral("accountName"), json::orNull(accountName)},
            {QStringLiteral("accountNumber"), json::orNull(accountNumber)},
            {QStringLiteral("isShared"), isShared},
            {QStringLiteral("network"), network.value_or(QStringLiteral("NEFT"))},
            {QStringLiteral("transferMode"), QStringLiteral("ACC")},
            {QStringLiteral("bankDetails"), QJsonObject{{QStringLiteral("code"), json::orNull(bankCode)}}},
        });
    } else {
        // An unknown type stays flat and sends just the optional details that are set, with the
        // bank code beside the account rather than in a nested payee.
        json::putIfSet(obj, "accountName", accountName);
        json::putIfSet(obj, "accountNumber", accountNumber);
        obj.insert(QStringLiteral("isShared"), isShared);
        json::putIfSet(obj, "transferMode", transferMode);
        if (bankCode)
            obj.insert(QStringLiteral("bankDetails"), QJsonObject{{QStringLiteral("code"), *bankCode}});
        json::putIfSet(obj, "network", network);
    }
    return obj;
}

PayeeGroup PayeeGroup::fromJson(const QJsonObject &obj)
{
    PayeeGroup g;
    g.groupId = json::textForm(obj.value(QLatin1String("groupId")));
    // Group names are decoded like account names but are not cut at '#'.
    if (const auto name = json::textForm(obj.value(QLatin1String("name"))))
        g.name = decodeHtmlEntities(*name);
    g.listPayees = json::objectList<Payee>(obj.value(QLatin1String("listPayees")), &Payee::fromJson);
    return g;
}

std::optional<QList<PayeeGroup>> PayeeGroup::listFromJson(const QJsonValue &v)
{
    return json::objectList<PayeeGroup>(v, &PayeeGroup::fromJson);
}

QJsonArray PayeeGroup::listToJson(const QList<PayeeGroup> &groups)
{
    return json::writeList(groups);
}

QJsonObject PayeeGroup::toJson() const
{
    QJsonObject obj{
        {QStringLiteral("groupId"), json::orNull(groupId)},
        {QStringLiteral("name"), json::orNull(name)},
    };
    // An empty list is still written as an empty array; the key is left out only when no list
    // exists.
    if (listPayees)
        obj.insert(QStringLiteral("listPayees"), json::writeList(*listPayees));
    return obj;
}

QList<PayeeGroup> defaultRelationGroups()
{
    static const char *const names[] = {
        "\u0627\u0644\u0648\u0627\u0644\u062f\u064a\u0646",
        "\u0627\u0644\u0627\u062e\u0648\u0629 / \u0627\u0644\u0627\u062e\u0648\u0627\u062a",
        "\u0627\u0644\u0632\u0648\u062c\u0629 / \u0627\u0644\u0632\u0648\u062c",
        "\u0627\u0644\u0623\u0628\u0646\u0627\u0621 / \u0627\u0644\u0628\u0646\u0627\u062a",
        "\u0627\u0644\u0627\u062d\u0641\u0627\u062f / \u0627\u0644\u062d\u0641\u064a\u062f\u0627\u062a",
        "\u0627\u0644\u0627\u062c\u062f\u0627\u062f / \u0627\u0644\u062c\u062f\u0627\u062a",
        "\u0627\u0644\u0627\u062e\u0648\u0627\u0644 / \u0627\u0644\u062e\u0627\u0644\u0627\u062a",
        "\u0627\u0644\u0627\u0639\u0645\u0627\u0645 / \u0627\u0644\u0639\u0645\u0627\u062a",
        "\u0623\u0628\u0646\u0627\u0621 / \u0628\u0646\u0627\u062a \u0627\u0644\u0627\u062e\u0648\u0629",
        "\u0623\u0628\u0646\u0627\u0621 / \u0628\u0646\u0627\u062a \u0627\u0644\u0627\u062e\u0648\u0627\u062a",
        "\u0623\u0642\u0627\u0631\u0628",
        "\u0627\u0644\u0639\u0627\u0626\u0644\u0629",
        "\u0627\u0644\u0627\u0639\u064a\u0627\u062f",
    };
    // Each call builds a fresh list that the caller may change. The groups have no groupId and no
    // payee list; isSuggested marks them as ready-made.
    QList<PayeeGroup> groups;
    for (const char *name : names) {
        PayeeGroup group;
        group.name = QString::fromUtf8(name);
        group.isSuggested = true;
        groups.append(group);
    }
    return groups;
}

} // namespace zivra
