// The payload fields of the envelope: each known key is looked at by name
// and fills its field when present; the reader never switches on a reply
// type.

#include "api_response.h"

#include "date_text.h"
#include "json_fields.h"

namespace zivra {
namespace {

// Hands an object to the type's own fromJson. A missing key arrives as an undefined value, so
// absent, null, string and array values all give none, while an empty object {} still goes through
// fromJson and gives a record.
template <typename R>
std::optional<R> readObject(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    return R::fromJson(v.toObject());
}

// Digs the date out of currentDate.valueDate and reformats it. Each stage has to succeed: an
// object, a value with a text form, a text that parses as a date-time. The first failure gives
// none, so a bad date leaves one field unset and the rest of the payload is still read.
std::optional<QString> readCurrentDate(const QJsonObject &body)
{
    if (!body.contains(QLatin1String("currentDate")))
        return std::nullopt;
    const QJsonValue current = body.value(QLatin1String("currentDate"));
    if (!current.isObject())
        return std::nullopt;
    const auto text = json::textForm(current.toObject().value(QLatin1String("valueDate")));
    if (!text)
        return std::nullopt;
    const auto dt = parseIsoDateTime(*text);
    if (!dt)
        return std::nullopt;
    return formatDate(*dt);
}

// The transfer detail carries the reply's payee block, so its description
// names the payee.
std::optional<TransactionItem> readTransferDetails(const QJsonObject &body)
{
    const QJsonValue details = body.value(QLatin1String("transferDetails"));
    if (!details.isObject())
        return std::nullopt;
    // This is a separate object, so the insertion below does not alter the caller's body.
    QJsonObject obj = details.toObject();
    const QJsonValue payee = body.value(QLatin1String("payeeDetails"));
    // The insertion replaces any payeeDetails the detail already holds. Without a payee object in
    // the reply an empty one goes in, so TransactionItem::fromJson finds the key either way.
    obj.insert(QStringLiteral("payeeDetails"), payee.isObject() ? payee.toObject() : QJsonObject());
    return TransactionItem::fromJson(obj);
}

} // namespace

// Every field named here is assigned on each call, present key or not, so nothing from an earlier
// reading of these fields survives in r. Lists with a value_or become empty when the reader
// returns none; the others keep the reader's result, so a missing list can stay distinct from an
// empty one.
void readEnvelopePayload(ApiResponse &r, const QJsonObject &body)
{
    const auto value = [&body](const char *key) { return body.value(QLatin1String(key)); };

    r.sharingType = readSharingType(value("sharingType"));
    r.party = readObject<Party>(value("party"));
    r.partyBillerDetails = BillerRegistration::listFromNestedJson(value("partyBillerDetails"))
                               .value_or(QList<BillerRegistration>());
    r.paymentId = json::textForm(value("paymentId"));
    r.paymentType = json::textForm(value("paymentType"));
    r.transferDetails = readTransferDetails(body);
    r.giftDetails = readObject<GiftDetails>(value("giftDetails"));
    r.payee = readObject<Payee>(json::first(body, {"peerToPeerPayee", "domesticPayee"}));
    r.externalReferenceId = json::textForm(value("externalReferenceId"));
    // A numeric id keeps its digits.
    r.transactionId = json::textForm(value("transactionId"));
    r.gift = readObject<Gift>(value("gift"));
    r.giftRequest = readObject<GiftRequest>(json::first(body, {"giftRequest", "giftRequestDetails"}));
    r.receipt = readObject<Receipt>(value("receipt"));
    r.account = readObject<Account>(value("demandDepositAccountDTO"));
    r.accounts = Account::listFromJson(value("accounts")).value_or(QList<Account>());
    r.addresses = BranchLocation::listFromJson(value("addressDTO")).value_or(QList<BranchLocation>());
    r.summary = readObject<AccountSummary>(value("summary"));
    r.services = ServiceItem::listFromJson(value("services"));
    r.exchangeRates = ExchangeRate::listFromJson(value("exchangeRates"));
    r.news = OptionItem::listFromJson(value("news"));
    r.firstLoginFlowDone = json::boolean(value("firstLoginFlowDone"));
    r.userProfile = readObject<UserProfile>(value("userProfile"));
    // Both kinds of card share one list, virtual cards first. Either key may yield nothing: two
    // virtual cards and no creditCards give a list of two.
    QList<Card> cards = Card::listFromJson(value("virtualCards")).value_or(QList<Card>());
    cards.append(Card::listFromJson(value("creditCards")).value_or(QList<Card>()));
    r.cards = cards;
    r.loginFlows = LoginFlowConfig::listFromJson(value("userLoginFlowDTOList")).value_or(QList<LoginFlowConfig>());
    r.batchResults = BatchItemResult::listFromJson(value("batchDetailResponseDTOList"));
    r.config = readObject<CustomerConfig>(value("config"));
    r.notification = readObject<NotificationSummary>(value("notification"));
    r.items = TransactionItem::listFromJson(json::first(body, {"items", "favorites"})).value_or(QList<TransactionItem>());
    r.story = readObject<Story>(value("story"));
    r.appVersionNewUpdates = AppVersionNote::listFromJson(value("appVersionNewUpdates"));
    r.appVersionHistories = AppVersionNote::listFromJson(value("appVersionHistories"));
    r.currentDate = readCurrentDate(body);
    r.redirectUrl = json::textForm(value("redirectUrl"));
    r.offers = OptionItem::listFromJson(value("offers"));
    r.list = ServiceRequest::listFromJson(value("list"));
}

} // namespace zivra
