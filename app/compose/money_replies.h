// How the adapters hand a request that moved money back to the features.
#pragma once

#include "app_accounts_cache.h"
#include "outcome_unknown.h"
#include "api_response.h"
#include "request_operations.h"

#include <QJsonArray>

namespace zivra {

// No answer, or a server error: the money may have moved.
inline bool outcomeUnknown(const JsonReply &reply)
{
    return reply.status == 0 || reply.status >= 500;
}

// The reply's body, except where the outcome is unknown: then the
// client's own envelope for it (isOutcomeUnknown), whose text
// tells the customer to look before trying again, never the transport's
// "not reachable" that reads as nothing happened. The cached
// balances are dropped either way, so the next page reads them again.
inline const QString kOutcomeUnknownCheckHistory =
    QStringLiteral("We could not learn the result of this payment; check History before trying again");
inline const QString kOutcomeUnknownCheckStatement =
    QStringLiteral("We could not learn the result of this payment; check the account's statement before trying again");

inline QJsonObject moneyReplyBody(const JsonReply &reply, const QString &unknownText = kOutcomeUnknownCheckHistory)
{
    forgetCachedAccounts();
    if (!outcomeUnknown(reply))
        return reply.body;
    return outcomeUnknownReply(unknownText).toJson();
}

} // namespace zivra
