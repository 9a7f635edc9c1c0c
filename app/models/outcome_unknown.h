// The envelope the client makes itself for a request that moved money and
// got no answer it can trust (lost, late, a server error): the money may
// have moved, so the page says so and never sends it again by itself.
#pragma once

#include "api_response.h"
#include "outcome_unknown.h"

namespace zivra {

// No server code: the client makes these envelopes itself.
inline const QString kOutcomeUnknownCode = QStringLiteral("CLIENT-OUTCOME-UNKNOWN");

inline ApiResponse outcomeUnknownReply(const QString &text)
{
    ApiResponse r;
    ResponseStatus status;
    status.result = QStringLiteral("ERROR");
    ApiProblem problem;
    problem.code = kOutcomeUnknownCode;
    problem.title = text;
    problem.detail = text;
    status.message = problem;
    r.status = status;
    r.messages = QStringList{text};
    return r;
}

inline bool isOutcomeUnknown(const ApiResponse &reply)
{
    return reply.status && reply.status->message && reply.status->message->code == kOutcomeUnknownCode;
}

} // namespace zivra
