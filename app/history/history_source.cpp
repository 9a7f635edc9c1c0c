/*
 * Holds the table that tells the history lists apart, and the reader for their replies. Each entry
 * gives a kind its path, its query builder, the place of its list in the reply, its record type
 * and the date it is grouped by. The controller looks up its entry once, builds the query from it,
 * and passes the reply body back to readHistoryReply with the same entry. The table is built on
 * first use and not changed afterwards.
 */
#include "history_source.h"

#include "cardless.h"
#include "date_text.h"
#include "gift.h"
#include "api_response.h"
#include "gold_records.h"
#include "json_fields.h"
#include "oil_records.h"
#include "remittance.h"
#include "service_request.h"
#include "transfer_records.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>

namespace zivra {

namespace {

// Wraps the parsed record in a QVariant, so that sources with different record types share one
// function signature; value<R>() gets the record back.
template <typename R>
QVariant readAs(const QJsonObject &obj)
{
    return QVariant::fromValue(R::fromJson(obj));
}

// The date a record is grouped by, straight from its own key: an ISO 8601
// date-time, else the server's "yyyy-MM-dd[ HH:mm:ss]".
std::function<QDateTime(const QVariant &, const QJsonObject &)> dateFromKey(const char *key)
{
    // Copied into a QString that the returned function owns, since that function outlives this
    // call.
    const QString name = QString::fromLatin1(key);
    return [name](const QVariant &, const QJsonObject &raw) {
        const QJsonValue v = raw.value(name);
        // ISO is tried first, then the server's own form. If neither fits, the date is invalid and
        // the record is grouped under today.
        if (const std::optional<QDateTime> iso = readIsoDateTime(v))
            return *iso;
        if (const std::optional<QString> t = json::textForm(v)) {
            if (const std::optional<QDateTime> server = parseServerDate(*t))
                return *server;
        }
        return QDateTime();
    };
}

void addPage(HistoryQuery &q, int from, int limit)
{
    // The second page of 20 asks for from=20 and limit=20, unless the kind counts its offset
    // differently.
    q.append({QStringLiteral("from"), QString::number(from)});
    q.append({QStringLiteral("limit"), QString::number(limit)});
}

void addIfSet(HistoryQuery &q, const char *key, const QString &value)
{
    // An empty filter leaves its key out of the query altogether, rather than sending it without a
    // value.
    if (!value.isEmpty())
        q.append({QString::fromLatin1(key), value});
}

HistoryQuery pageOnly(const HistoryFilters &, int from, int limit)
{
    HistoryQuery q;
    addPage(q, from, limit);
    return q;
}

HistoryQuery pageAndSearch(const HistoryFilters &f, int from, int limit)
{
    HistoryQuery q;
    addPage(q, from, limit);
    addIfSet(q, "text", f.searchText);
    return q;
}

bool neverFlat(const HistoryFilters &) { return false; }

QList<HistorySource> buildSources()
{
    // Entries are filled by position: kind, name, path, paged, list key, record reader, date,
    // query, flat, and last whether a refusal counts as a failure. No list key means the reply
    // body is itself the array.
    QList<HistorySource> s;
    s.append({HistoryKind::AgentDeposit, QStringLiteral("AgentDepositHistoryController"),
              QStringLiteral("switch/agent/deposit"), true, std::nullopt, readAs<AgentDeposit>,
              dateFromKey("date"), pageOnly, neverFlat});
    s.append({HistoryKind::BankServices, QStringLiteral("BankServicesHistoryController"),
              QStringLiteral("servicerequest"), true, QStringLiteral("list"), readAs<ServiceRequest>,
              dateFromKey("creationDate"), pageOnly, neverFlat, true});
    s.append({HistoryKind::OilPayment, QStringLiteral("OilPaymentHistoryController"),
              QStringLiteral("switch/business/oilPayment"), true, QStringLiteral("transactions"),
              readAs<OilPaymentOrder>, dateFromKey("date"), pageAndSearch, neverFlat});
    // Grouped by the expiry date, so the day headings are not the days the withdrawals were made.
    s.append({HistoryKind::CardLess, QStringLiteral("CardLessHistoryController"), QStringLiteral("switch/cardless"),
              true, std::nullopt, readAs<CardlessWithdrawal>, dateFromKey("expiry_date"),
              [](const HistoryFilters &f, int from, int limit) {
                  HistoryQuery q;
                  q.append({QStringLiteral("type"), f.transferType}); // the tab's type, or empty
                  addPage(q, from, limit);
                  return q;
              },
              neverFlat});
    s.append({HistoryKind::Harvest, QStringLiteral("HarvestHistoryController"), QStringLiteral("switch/harvest"),
              true, std::nullopt, readAs<HarvestClaim>, dateFromKey("date"), pageOnly, neverFlat});
    s.append({HistoryKind::Pass, QStringLiteral("PassHistoryController"), QStringLiteral("switch/pass/send"), true,
              std::nullopt, readAs<PassTransfer>, dateFromKey("date"), pageOnly, neverFlat});
    s.append({HistoryKind::Instruction, QStringLiteral("InstructionHistoryController"),
              QStringLiteral("payments/instructions"), false, QStringLiteral("instructionsList"),
              readAs<PaymentInstruction>,
              [](const QVariant &record, const QJsonObject &) {
                  // Takes the date from the record already parsed instead of the raw JSON; a
                  // missing start date becomes an invalid one.
                  return record.value<PaymentInstruction>().startDate.value_or(QDateTime());
              },
              [](const HistoryFilters &, int, int) {
                  // Offset and limit are unused because this source is not paged: the controller
                  // answers further pages itself, without a request.
                  return HistoryQuery{{QStringLiteral("status"), QStringLiteral("Active")},
                                      {QStringLiteral("type"), QStringLiteral("REC")}};
              },
              neverFlat});
    s.append({HistoryKind::FundTransfer, QStringLiteral("FundTransferHistoryController"),
              QStringLiteral("switch/transfer"), true, QStringLiteral("transactions"), readAs<TransferRecord>,
              dateFromKey("date"),
              [](const HistoryFilters &f, int from, int limit) {
                  HistoryQuery q;
                  addPage(q, from, limit);
                  // The type is sent even when empty, unlike the three filters below it.
                  q.append({QStringLiteral("type"), f.transferType});
                  addIfSet(q, "bankCode", f.bankCode);
                  addIfSet(q, "service", f.service);
                  addIfSet(q, "text", f.searchText);
                  return q;
              },
              neverFlat});
    s.append({HistoryKind::OrvoMoney, QStringLiteral("OrvoMoneyHistoryController"),
              QStringLiteral("switch/orvomoney"), true, std::nullopt, readAs<OrvoMoneyTransfer>,
              dateFromKey("created_at"), pageAndSearch, neverFlat});
    s.append({HistoryKind::GoldOrder, QStringLiteral("GoldOrderHistoryController"), QStringLiteral("switch/gold"),
              false, QStringLiteral("orders"), readAs<GoldWithdrawalRequest>, dateFromKey("date"),
              [](const HistoryFilters &f, int, int) {
                  // The account is sent even when empty, and there is no offset because all orders
                  // come in one reply.
                  return HistoryQuery{{QStringLiteral("account"), f.account}};
              },
              neverFlat, true});
    s.append({HistoryKind::RequestedGift, QStringLiteral("RequestedGiftHistoryController"),
              QStringLiteral("switch/gift/request"), true, std::nullopt, readAs<GiftRequest>, dateFromKey("date"),
              [](const HistoryFilters &f, int from, int limit) {
                  HistoryQuery q;
                  addPage(q, from, limit);
                  addIfSet(q, "currencyId", f.currencyId);
                  return q;
              },
              [](const HistoryFilters &) { return true; }});
    s.append({HistoryKind::SentGifts, QStringLiteral("SentGiftsHistoryController"),
              QStringLiteral("switch/gift/send"), true, std::nullopt, readAs<Gift>, dateFromKey("date"),
              [](const HistoryFilters &f, int from, int limit) {
                  HistoryQuery q;
                  addPage(q, from, limit);
                  // The tab picks both the query and the layout: the group tab asks for "group"
                  // and is shown flat, the other asks for "payee" and is grouped by day.
                  q.append({QStringLiteral("processType"), f.groupTab ? QStringLiteral("group") : QStringLiteral("payee")});
                  addIfSet(q, "currencyId", f.currencyId);
                  return q;
              },
              [](const HistoryFilters &f) { return f.groupTab; }});
    return s;
}

const QList<HistorySource> &sources()
{
    // Built once, on the first call, and kept until the program ends, so references into the list
    // stay valid.
    static const QList<HistorySource> all = buildSources();
    return all;
}

} // namespace

HistoryOffset historyNextOffset(HistoryKind kind)
{
    // The empty function tells the controller to keep the base class's offset.
    if (kind != HistoryKind::SentGifts)
        return {};
    // Sent gifts page by transactions: a gift without any counts 0.
    return [](const QList<QVariant> &records) {
        // Gifts with 2, no and 3 transactions give 5, so the next page starts from 5 although
        // three gifts are held.
        int count = 0;
        for (const QVariant &r : records) {
            const Gift gift = r.value<Gift>();
            count += gift.transactions ? int(gift.transactions->size()) : 0;
        }
        return count;
    };
}

const HistorySource &historySource(HistoryKind kind)
{
    for (const HistorySource &s : sources()) {
        if (s.kind == kind)
            return s;
    }
    // Each HistoryKind passed in needs an entry in buildSources: reaching this line is undefined
    // behaviour, not an error that can be caught. Add the entry together with a new kind.
    Q_UNREACHABLE();
}

std::optional<HistoryKind> historyKindNamed(const QString &controllerName)
{
    // The match is exact and case-sensitive; an unknown name gives no kind.
    for (const HistorySource &s : sources()) {
        if (s.controllerName == controllerName)
            return s.kind;
    }
    return std::nullopt;
}

HistoryRead readHistoryReply(const HistorySource &source, const QByteArray &body)
{
    // A body that is not valid JSON gives a null document, neither object nor array, so it ends
    // below as a reply without records.
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (source.refusalFails && doc.isObject()) {
        const QJsonObject obj = doc.object();
        // A reply without a status block is read for its records.
        const std::optional<ResponseStatus> status = ResponseStatus::fromEnvelope(obj);
        // A refusal needs a status block, a message in it and a code that is not success. If one
        // of these is missing, the body is read for its records as usual.
        if (status && status->message && !status->isSuccess())
            return {std::nullopt, envelopeErrorMessage(status, readEnvelopeMessages(obj))};
    }
    QJsonArray list;
    // The two shapes fail differently. With a list key, an object lacking that key gives an empty
    // array and so an empty page; without one, a body that is not an array gives no records at
    // all.
    if (source.listKey) {
        if (!doc.isObject())
            return {};
        // A reply without the list (a failure reply among them) holds no records.
        list = doc.object().value(*source.listKey).toArray();
    } else {
        if (!doc.isArray())
            return {};
        list = doc.array();
    }
    QList<HistoryRecord> out;
    out.reserve(list.size());
    for (const QJsonValue &v : list) {
        // Entries that are not objects are skipped, so the result can be shorter than the server's
        // list.
        if (!v.isObject())
            continue;
        const QJsonObject raw = v.toObject();
        HistoryRecord r;
        r.record = source.readRecord(raw);
        // Comes after the record is read, because a source may take the date from the parsed
        // record instead of the raw object.
        r.date = source.dateOf(r.record, raw);
        out.append(std::move(r));
    }
    return {std::move(out), std::nullopt};
}

} // namespace zivra
