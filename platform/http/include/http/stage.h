// A stage of a request client's chain. Each side (request, reply, error)
// decides one of: pass on, answer (resolve) or fail (reject).
#pragma once

#include "http/request.h"

#include <qcoro/qcorotask.h>

#include <variant>

namespace http {

struct Next
{
};
struct Resolve
{
    Response response;
    // From the request side: let the reply stages see the answer too.
    bool callFollowingReplyStages = false;
};
struct Reject
{
    Error error;
    // From the request or reply side: let the error stages see the error.
    bool callFollowingErrorStages = false;
};

// What a request side decides; Next carries the (possibly changed) options.
struct RequestDecision
{
    std::variant<RequestOptions, Resolve, Reject> value;
    RequestDecision(RequestOptions options) : value(std::move(options)) {}
    RequestDecision(Resolve resolve) : value(std::move(resolve)) {}
    RequestDecision(Reject reject) : value(std::move(reject)) {}
};

struct ReplyDecision
{
    std::variant<Response, Resolve, Reject> value;
    ReplyDecision(Response response) : value(std::move(response)) {}
    ReplyDecision(Resolve resolve) : value(std::move(resolve)) {}
    ReplyDecision(Reject reject) : value(std::move(reject)) {}
};

struct ErrorDecision
{
    std::variant<Error, Resolve, Reject> value;
    ErrorDecision(Error error) : value(std::move(error)) {}
    ErrorDecision(Resolve resolve) : value(std::move(resolve)) {}
    ErrorDecision(Reject reject) : value(std::move(reject)) {}
};

class Stage
{
public:
    virtual ~Stage() = default;
    // A queued stage handles one request, one reply and one error at a time,
    // each side in arrival order.
    virtual bool queued() const { return false; }
    virtual QCoro::Task<RequestDecision> onRequest(RequestOptions options);
    virtual QCoro::Task<ReplyDecision> onReply(Response response);
    virtual QCoro::Task<ErrorDecision> onError(Error error);
};

} // namespace http
