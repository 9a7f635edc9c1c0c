/*
 * By default a stage lets everything pass: a handler that a subclass leaves alone hands its value
 * on unchanged.
 */
#include "http/stage.h"

namespace http {

QCoro::Task<RequestDecision> Stage::onRequest(RequestOptions options) { co_return RequestDecision(std::move(options)); }
QCoro::Task<ReplyDecision> Stage::onReply(Response response) { co_return ReplyDecision(std::move(response)); }
QCoro::Task<ErrorDecision> Stage::onError(Error error) { co_return ErrorDecision(std::move(error)); }

} // namespace http
