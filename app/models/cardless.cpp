/*
 * Reads and writes the records for cardless withdrawals and agent deposits, and fills the deposit
 * form from its configuration. Withdrawals and deposits leave out most unset fields when written,
 * whereas names and agent parties write every key with null for what is unset. Deposit lists and
 * the configuration can also be read from raw JSON text, where unreadable text ends as an empty
 * result, not an error. A parsed configuration reaches the form through applyAgentDepositConfig,
 * which also preselects the first options.
 */
#include "cardless.h"

#include "date_text.h"
#include "json_fields.h"

#include <QJsonDocument>

namespace zivra {

PersonName PersonName::fromJson(const QJsonObject &obj)
{
    PersonName n;
    n.first = json::text(obj.value(QLatin1String("first")));
    n.second = json::text(obj.value(QLatin1String("second")));
    n.third = json::text(obj.value(QLatin1String("third")));
    n.last = json::text(obj.value(QLatin1String("last")));
    return n;
}

QJsonObject PersonName::toJson() const
{
    return QJsonObject{
        {QStringLiteral("first"), json::orNull(first)},
        {QStringLiteral("second"), json::orNull(second)},
        {QStringLiteral("third"), json::orNull(third)},
        {QStringLiteral("last"), json::orNull(last)},
    };
}

CardlessWithdrawal CardlessWithdrawal::fromJson(const QJsonObject &obj)
{
    CardlessWithdrawal c;
    c.referenceId = json::textForm(obj.value(QLatin1String("reference_id")));
    c.otp = json::textForm(obj.value(QLatin1String("otp")));
    c.expiryDate = readIsoDateTime(obj.value(QLatin1String("expiry_date")));
    // The order fields may sit under "data" or directly beside the reference. Falling back to the
    // object itself handles the flat form, which is also what toJson writes. The reference, otp
    // and expiry date are read from the outer object in both cases.
    const QJsonObject order = obj.value(QLatin1String("data")).isObject()
        ? obj.value(QLatin1String("data")).toObject()
        : obj;
    c.amount = readCurrencyAmount(order.value(QLatin1String("amount")));
    c.receiverPhone = json::text(order.value(QLatin1String("receiverPhone")));
    if (const auto name = json::object(order.value(QLatin1String("receiverName"))))
        c.receiverName = PersonName::fromJson(*name);
    c.debitAccountId = AccountId::fromJsonObject(order.value(QLatin1String("debitAccountId")));
    c.note = json::text(order.value(QLatin1String("note")));
    return c;
}

std::optional<QList<CardlessWithdrawal>> CardlessWithdrawal::listFromJson(const QJsonValue &v)
{
    return json::objectList<CardlessWithdrawal>(v, &CardlessWithdrawal::fromJson);
}

// Keeps the difference between no list, written as null, and an empty list, written as an empty
// array.
QJsonValue CardlessWithdrawal::listToJson(const std::optional<QList<CardlessWithdrawal>> &list)
{
    return list ? QJsonValue(json::writeList(*list)) : QJsonValue(QJsonValue::Null);
}

// Writes the order part only: the reference, otp and expiry date are not included, so they are
// lost when the result is read back. The note is the one key that is present even when unset, as
// null.
QJsonObject CardlessWithdrawal::toJson() const
{
    QJsonObject obj{{QStringLiteral("note"), json::orNull(note)}};
    if (amount)
        obj.insert(QStringLiteral("amount"), amount->toJson());
    json::putIfSet(obj, "receiverPhone", receiverPhone);
    if (receiverName)
        obj.insert(QStringLiteral("receiverName"), receiverName->toJson());
    if (debitAccountId)
        obj.insert(QStringLiteral("debitAccountId"), debitAccountId->toJson());
    return obj;
}

AgentDeposit AgentDeposit::fromJson(const QJsonObject &obj)
{
    AgentDeposit d;
    d.id = json::integerFromText(obj.value(QLatin1String("id")));
    d.customerAccountId = AccountId::fromJsonObject(obj.value(QLatin1String("customerAccountId")));
    d.amount = readCurrencyAmount(obj.value(QLatin1String("amount")));
    d.fee = readCurrencyAmount(obj.value(QLatin1String("fee")));
    d.agentCommission = readCurrencyAmount(obj.value(QLatin1String("agentCommission")));
    d.senderName = json::text(obj.value(QLatin1String("senderName")));
    d.date = readIsoDateTime(obj.value(QLatin1String("date")));
    // Two key names are accepted on reading, but toJson writes the value under
    // "externalReferenceId" only.
    d.externalReferenceId = json::textForm(json::first(obj, {"externalReferenceId", "reference_id"}));
    return d;
}

QList<AgentDeposit> AgentDeposit::listFromJsonText(const QByteArray &text)
{
    // Text that does not parse gives a null document, and array() on that, or on a document whose
    // top level is an object, is empty. The caller gets an empty list in each case and cannot tell
    // it from a reply without deposits.
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return json::objectList<AgentDeposit>(QJsonValue(doc.array()), &AgentDeposit::fromJson).value_or(QList<AgentDeposit>());
}

QJsonObject AgentDeposit::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "id", id);
    if (customerAccountId)
        obj.insert(QStringLiteral("customerAccountId"), customerAccountId->toJson());
    json::putIfSet(obj, "senderName", senderName);
    if (amount)
        obj.insert(QStringLiteral("amount"), amount->toJson());
    if (fee)
        obj.insert(QStringLiteral("fee"), fee->toJson());
    if (agentCommission)
        obj.insert(QStringLiteral("agentCommission"), agentCommission->toJson());
    // The date is stored as a parsed value and goes out through formatIsoDateTime, so the text may
    // differ from the one received.
    if (date)
        obj.insert(QStringLiteral("date"), formatIsoDateTime(*date));
    json::putIfSet(obj, "externalReferenceId", externalReferenceId);
    return obj;
}

AgentParty AgentParty::fromJson(const QJsonObject &obj)
{
    AgentParty p;
    p.id = json::textForm(obj.value(QLatin1String("id")));
    p.name = json::text(obj.value(QLatin1String("name")));
    p.branch = json::textForm(obj.value(QLatin1String("branch")));
    return p;
}

QJsonObject AgentParty::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), json::orNull(id)},
        {QStringLiteral("name"), json::orNull(name)},
        {QStringLiteral("branch"), json::orNull(branch)},
    };
}

AgentDepositConfig AgentDepositConfig::fromJsonText(const QByteArray &text)
{
    // Unparsable text or a top-level array yields an empty object here, and so a configuration
    // with its fields unset.
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return fromJson(doc.object());
}

AgentDepositConfig AgentDepositConfig::fromJson(const QJsonObject &obj)
{
    AgentDepositConfig c;
    if (const auto status = json::object(obj.value(QLatin1String("status"))))
        c.status = ResponseStatus::fromJson(*status);
    // These lists stay optional, so toJson can omit one that was not received and still write an
    // empty one as an empty array.
    c.services = OptionItem::listFromJson(obj.value(QLatin1String("services")));
    c.countries = OptionItem::listFromJson(obj.value(QLatin1String("countries")));
    c.inCurrencies = OptionItem::listFromJson(obj.value(QLatin1String("inCurrencies")));
    c.outCurrencies = OptionItem::listFromJson(obj.value(QLatin1String("outCurrencies")));
    c.parties = OptionItem::listFromJson(obj.value(QLatin1String("parties")));
    c.accounts = json::objectList<AgentParty>(obj.value(QLatin1String("accounts")), &AgentParty::fromJson);
    return c;
}

QJsonObject AgentDepositConfig::toJson() const
{
    QJsonObject obj;
    if (status)
        obj.insert(QStringLiteral("status"), status->toJson());
    if (services) obj.insert(QStringLiteral("services"), json::writeList(*services));
    if (countries) obj.insert(QStringLiteral("countries"), json::writeList(*countries));
    if (inCurrencies) obj.insert(QStringLiteral("inCurrencies"), json::writeList(*inCurrencies));
    if (outCurrencies) obj.insert(QStringLiteral("outCurrencies"), json::writeList(*outCurrencies));
    if (parties) obj.insert(QStringLiteral("parties"), json::writeList(*parties));
    if (accounts) obj.insert(QStringLiteral("accounts"), json::writeList(*accounts));
    return obj;
}

// Copies a fetched configuration into the form. With networkStatus false the form is left exactly
// as it was, including its earlier configuration and loaded flag.
void applyAgentDepositConfig(AgentDepositFormState &form, const AgentDepositConfig &config, bool networkStatus)
{
    if (!networkStatus)
        return;
    form.config = config;
    // A missing or empty list leaves the present selection alone. A list with entries replaces it,
    // even if the user had picked another one: with services A and B and B selected, applying the
    // configuration again selects A. The accounts list has no preselection.
    const auto pickFirst = [](const std::optional<QList<OptionItem>> &list, std::optional<OptionItem> &selection) {
        if (list && !list->isEmpty())
            selection = list->first();
    };
    pickFirst(config.services, form.selectedService);
    pickFirst(config.countries, form.selectedCountry);
    pickFirst(config.inCurrencies, form.selectedInCurrency);
    pickFirst(config.outCurrencies, form.selectedOutCurrency);
    pickFirst(config.parties, form.selectedParty);
    // Set last, once configuration and selections are in place; it becomes true even when no list
    // had an entry to pick.
    form.loaded = true;
}

} // namespace zivra
