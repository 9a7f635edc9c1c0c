#pragma once

// The members of the history family: what each one requests, where its
// records sit in the reply and how a record is read and dated.

#include "history_groups.h"
#include "history_request.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace zivra {

enum class HistoryKind {
    AgentDeposit,
    BankServices,
    OilPayment,
    CardLess,
    Harvest,
    Pass,
    Instruction,
    FundTransfer,
    OrvoMoney,
    GoldOrder,
    RequestedGift,
    SentGifts,
};

// The feature filters; each member sends the ones it knows.
struct HistoryFilters {
    QString searchText;   // "text" when not empty
    QString transferType; // fund transfers: the payment type; cardless: the tab's type
    QString bankCode;     // fund transfers, when not empty
    QString service;      // fund transfers, when not empty
    QString currencyId;   // gifts, when an account is chosen
    QString account;      // gold orders: the route's account
    bool groupTab = false; // sent gifts: the group tab (flat list) rather than payees
};

struct HistorySource {
    HistoryKind kind;
    QString controllerName; // the name broadcast on the event bus
    QString path;
    bool paged = true; // false: the server sends the whole list each time
    // Key of the record list in the reply object; none: the reply is the list.
    std::optional<QString> listKey;
    std::function<QVariant(const QJsonObject &)> readRecord;
    std::function<QDateTime(const QVariant &record, const QJsonObject &raw)> dateOf;
    std::function<HistoryQuery(const HistoryFilters &, int from, int limit)> query;
    std::function<bool(const HistoryFilters &)> flat; // shown without day groups
    // A reply whose status code is not "0" (a refusal or a transport
    // failure) is a failure with its text, not an empty list.
    bool refusalFails = false;
};

const HistorySource &historySource(HistoryKind kind);
// The next page's offset of a member that pages by something other than its
// records (sent gifts: by their transactions); none: the records held.
using HistoryOffset = std::function<int(const QList<QVariant> &records)>;
HistoryOffset historyNextOffset(HistoryKind kind);
std::optional<HistoryKind> historyKindNamed(const QString &controllerName);

// How a reply body reads for a source.
struct HistoryRead {
    // The records; none when the body does not have the member's shape (a
    // failure reply, text that is not JSON).
    std::optional<QList<HistoryRecord>> records;
    // The refusal's text, for a source whose refusals fail.
    std::optional<QString> failure;
};
HistoryRead readHistoryReply(const HistorySource &source, const QByteArray &body);

} // namespace zivra
