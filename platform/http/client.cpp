/*
 * Runs each request through the stages in the order they were added, then the transport, then the
 * stages again on the reply or the error side. Those two sides also start at the first stage and
 * do not run in reverse. The coroutines share ownership of the chain and the transport, so a
 * request under way does not need its Client. Concurrent requests share the chain, and queued
 * stages take them in turn through the queues kept there.
 */
#include "http/client.h"

#include "http/turn_queue.h"

namespace http {

// A stage has a separate queue for each side, so a request waiting for its turn on the request
// side does not hold up replies or errors. The stages list repeats the entries' stages so that
// stages() can return a plain vector.
struct Client::Chain
{
    struct Entry
    {
        std::shared_ptr<Stage> stage;
        std::shared_ptr<TurnQueue> requests = std::make_shared<TurnQueue>();
        std::shared_ptr<TurnQueue> replies = std::make_shared<TurnQueue>();
        std::shared_ptr<TurnQueue> errors = std::make_shared<TurnQueue>();
    };
    std::vector<Entry> entries;
    std::vector<std::shared_ptr<Stage>> stages;
};

namespace {


// A reply without a status counts as a failure, and so does a redirect: 204 passes, 304 does not.
bool isSuccess(const Response &response)
{
    return response.statusCode && *response.statusCode >= 200 && *response.statusCode <= 299;
}

// Each side of a stage, taking the stage's turn first when it is queued.
template<typename Decision, typename Value, typename Call>
QCoro::Task<Decision> runSide(std::shared_ptr<Stage> stage, std::shared_ptr<TurnQueue> queue, Value value, Call call)
{
    if (!stage->queued())
        co_return co_await call(stage.get(), std::move(value));
    // Held in a local so that the turn lasts until the stage has given its decision.
    auto turn = co_await queue->acquire();
    co_return co_await call(stage.get(), std::move(value));
}

QCoro::Task<RequestDecision> callRequest(Stage *stage, RequestOptions options) { return stage->onRequest(std::move(options)); }
QCoro::Task<ReplyDecision> callReply(Stage *stage, Response response) { return stage->onReply(std::move(response)); }
QCoro::Task<ErrorDecision> callError(Stage *stage, Error error) { return stage->onError(std::move(error)); }

// An Error decision goes on to the next stage, Resolve turns the failure into a reply and Reject
// ends with its own error; the last two skip the remaining stages.
QCoro::Task<Result> errorSide(std::shared_ptr<Client::Chain> chain, Error error)
{
    for (const auto &entry : chain->entries) {
        auto decision = co_await runSide<ErrorDecision>(entry.stage, entry.errors, std::move(error), callError);
        if (auto *next = std::get_if<Error>(&decision.value)) {
            // The error was moved into the stage, so it must be refilled before the next round or
            // the final return.
            error = std::move(*next);
            continue;
        }
        if (auto *resolve = std::get_if<Resolve>(&decision.value))
            co_return Result(std::move(resolve->response));
        co_return Result(std::move(std::get<Reject>(decision.value).error));
    }
    co_return Result(std::move(error));
}

QCoro::Task<Result> replySide(std::shared_ptr<Client::Chain> chain, Response response)
{
    for (const auto &entry : chain->entries) {
        auto decision = co_await runSide<ReplyDecision>(entry.stage, entry.replies, std::move(response), callReply);
        if (auto *next = std::get_if<Response>(&decision.value)) {
            response = std::move(*next);
            continue;
        }
        if (auto *resolve = std::get_if<Resolve>(&decision.value))
            co_return Result(std::move(resolve->response));
        auto &reject = std::get<Reject>(decision.value);
        // With the flag set, the error passes through every stage's error side from the first,
        // including stages before the one that rejected.
        if (reject.callFollowingErrorStages)
            co_return co_await errorSide(chain, std::move(reject.error));
        co_return Result(std::move(reject.error));
    }
    co_return Result(std::move(response));
}

// Each request stage may replace the options, or end the request before the transport is reached
// by resolving or rejecting.
QCoro::Task<Result> runChain(std::shared_ptr<Client::Chain> chain, std::shared_ptr<Transport> transport,
                             RequestOptions options)
{
    for (const auto &entry : chain->entries) {
        auto decision = co_await runSide<RequestDecision>(entry.stage, entry.requests, std::move(options), callRequest);
        if (auto *next = std::get_if<RequestOptions>(&decision.value)) {
            options = std::move(*next);
            continue;
        }
        if (auto *resolve = std::get_if<Resolve>(&decision.value)) {
            // Without the flag, the stage's response goes straight to the caller and no reply
            // stage sees it.
            if (resolve->callFollowingReplyStages)
                co_return co_await replySide(chain, std::move(resolve->response));
            co_return Result(std::move(resolve->response));
        }
        auto &reject = std::get<Reject>(decision.value);
        if (reject.callFollowingErrorStages)
            co_return co_await errorSide(chain, std::move(reject.error));
        co_return Result(std::move(reject.error));
    }

    Result outcome = co_await transport->perform(options);
    if (!outcome.isReply())
        co_return co_await errorSide(chain, std::move(outcome.error()));
    if (!isSuccess(outcome.reply())) {
        // Status and request are read before the reply is moved into the error. A missing status
        // is reported as 0.
        Error error;
        error.kind = ErrorKind::BadResponse;
        const int status = outcome.reply().statusCode.value_or(0);
        error.message = QStringLiteral("The request returned an invalid status code of %1.").arg(status);
        error.request = outcome.reply().request;
        error.response = std::move(outcome.reply());
        co_return co_await errorSide(chain, std::move(error));
    }
    co_return co_await replySide(chain, std::move(outcome.reply()));
}

} // namespace

Client::Client(std::shared_ptr<Transport> transport)
    : m_transport(std::move(transport))
    , m_chain(std::make_shared<Chain>())
{
}

Client::~Client() = default;

// The plain list takes a copy first, since the entry then takes the pointer by move. Running
// requests iterate these entries, so add stages before sending.
void Client::addStage(std::shared_ptr<Stage> stage)
{
    m_chain->stages.push_back(stage);
    m_chain->entries.push_back(Chain::Entry{std::move(stage)});
}

const std::vector<std::shared_ptr<Stage>> &Client::stages() const { return m_chain->stages; }

// Later sources win: base headers, base content type, request headers, request content type. With
// a base type of application/json and a request header of text/plain, the result is text/plain in
// both the header and contentType.
RequestOptions Client::compose(RequestOptions options) const
{
    // Base headers first, then the request's own; the content type last.
    Headers headers = m_base.headers;
    if (!m_base.contentType.isEmpty())
        headers.set(QStringLiteral("content-type"), m_base.contentType);
    headers.merge(options.headers);
    if (!options.contentType.isEmpty())
        headers.set(QStringLiteral("content-type"), options.contentType);
    else
        options.contentType = headers.value(QStringLiteral("content-type"));
    options.headers = headers;
    // What the request leaves unset comes from the base.
    if (!options.replyType)
        options.replyType = m_base.replyType;
    if (!options.connectTimeoutMs)
        options.connectTimeoutMs = m_base.connectTimeoutMs;
    if (!options.receiveTimeoutMs)
        options.receiveTimeoutMs = m_base.receiveTimeoutMs;
    return options;
}

// Not a coroutine itself: the options are composed during the call, so later changes to base() do
// not affect this request.
QCoro::Task<Result> Client::send(RequestOptions options)
{
    return runChain(m_chain, m_transport, compose(std::move(options)));
}

} // namespace http
