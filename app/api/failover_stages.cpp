/*
 * Moves requests from one configured server to another when a server cannot be used. Until the
 * service is marked healthy, a health request does the searching: each failed step opens a side
 * client for the next server, and the waiting request is then pointed at the server found.
 * Afterwards a request that did not reach its server is itself sent to the others, through the
 * main client or, for side requests, a side client. The walks share the healthy mark and the
 * server index stored in the preferences.
 */
#include "failover_stages.h"

#include "api_log.h"
#include "client_setup.h"

#include "http/transport.h"

#include <QElapsedTimer>

namespace zivra {

namespace {

// Also a marker: the health check looks for this text in an error's message to tell a missing
// connection from a failed walk.
constexpr QLatin1String kNoInternet("no_internet_connection");
// Set in the extra values of a request that a walk sends, so that its failure does not start
// another walk.
constexpr QLatin1String kSwitchWalk("server_switch_walk");

// Refused, or never connected: the request did not reach that server.
bool notReached(const http::Error &error)
{
    // The connected flag matters as well as the kind: a connection lost after it was made may have
    // delivered the request, and sending that again could carry it out twice.
    return !error.connected
        && (error.kind == http::ErrorKind::ConnectionError || error.kind == http::ErrorKind::ConnectTimeout);
}

http::Error offlineError(const http::Error &error, QLatin1String message)
{
    // Only the request is taken over from the original error; its kind and message are replaced,
    // and a response it carried is left behind.
    http::Error changed;
    changed.kind = http::ErrorKind::ConnectionError;
    changed.message = message;
    changed.request = error.request;
    return changed;
}

int storedIndex(const ApiServiceContext &context)
{
    const int count = int(context.server().baseUrls.size());
    bool ok = false;
    const int index = context.preferences ? context.preferences->value(urlIndexKey(context)).toInt(&ok) : 0;
    // Falls back to the first server when nothing usable is stored: no preferences, no number, or
    // an index past the end, such as 4 with three servers.
    return ok && index >= 0 && index < count ? index : 0;
}

} // namespace

bool isUnhealthyReply(const std::optional<http::Response> &reply)
{
    // Healthy means status 200 and a body of exactly "success". No reply at all, or one without a
    // status, counts as unhealthy.
    return !reply || reply->statusCode.value_or(0) != 200 || reply->dataText() != QLatin1String("success");
}

// lifetime-ok(HealthCheckStage): the client's chain holds each stage while its sides run.
qint64 HealthCheckStage::now() const
{
    if (clock)
        return clock();
    // Counts milliseconds from the first call, not the time of day, so a changed system clock does
    // not stretch or cut the back-off.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

QCoro::Task<http::RequestDecision> HealthCheckStage::onRequest(http::RequestOptions options)
{
    // A healthy service or a running back-off lets the request through without waiting for a turn.
    if (m_service.healthy || (m_backOffUntil && now() < *m_backOffUntil))
        co_return options;
    auto checks = m_checks;
    auto turn = co_await checks->acquire();
    // Asked again because the wait may have been long: if the check that held the turn failed,
    // this request goes on without a walk of its own.
    if (m_backOffUntil && now() < *m_backOffUntil)
        co_return options;
    if (!m_service.healthy) {
        co_await runHealthCheck(options);
    } else {
        // Another request's check moved the index while this one waited.
        const QString base = selectBaseUrl(m_service.context);
        const QString origin = http::urlOrigin(options.url);
        // Only a URL on one of the configured servers is moved; requests to other hosts keep their
        // address.
        if (origin != base && m_service.context.server().baseUrls.contains(origin))
            options.url = http::replaceOrigin(options.url, base);
    }
    co_return options;
}

// Takes the waiting request by reference and changes its URL, so the caller sends it to the server
// the walk ended on. The walk itself happens inside the side client's failover stage, and this
// method sees only its final result.
QCoro::Task<> HealthCheckStage::runHealthCheck(http::RequestOptions &options)
{
    const ApiServiceContext &context = m_service.context;
    http::ClientPtr side = createPinnedClient(context, false);
    // Built without a start index, so this walk begins at the stored server.
    side->addStage(std::make_shared<FailoverStage>(m_service));
    side->addStage(std::make_shared<LogStage>());
    side->base().connectTimeoutMs = 3000;

    http::RequestOptions check;
    check.url = QUrl(selectBaseUrl(context) + QLatin1Char('/') + context.client().healthPath);
    check.replyType = http::ReplyType::Plain;
    http::Result result = co_await side->send(check);

    if (result.isReply()) {
        const QString oldOrigin = http::urlOrigin(options.url);
        const QString current = selectBaseUrl(context);
        apiDebug() << "Session Old to server: " << oldOrigin;
        apiDebug() << "Session New to server: " << current;
        // The stored index may have moved during the walk. The request follows it even when the
        // last reply was unhealthy.
        if (oldOrigin != current)
            options.url = http::replaceOrigin(options.url, current);
        // A walk that ended on an unhealthy reply found no good server.
        if (!isUnhealthyReply(result.reply())) {
            m_service.healthy = true;
            m_backOffUntil.reset();
        } else {
            m_backOffUntil = now() + kBackOffMs;
        }
        co_return;
    }
    const http::Error &error = result.error();
    const bool offline = error.message.contains(kNoInternet);
    apiDebug() << "Check health error: " << error.message;
    apiDebug() << "Check health networkStatus: " << (error.kind != http::ErrorKind::ConnectionError && !offline);
    // Without a connection the next request checks again; after a walk over
    // every server failed, requests go straight on for a while, so that each
    // one does not wait for the whole walk.
    if (!offline)
        m_backOffUntil = now() + kBackOffMs;
}

// The start index is handed on unchanged from step to step, as it marks where the walk ends. The
// current index is the server this stage's request went to, with -1 for a stage that has not moved
// yet.
FailoverStage::FailoverStage(ApiService &service, std::optional<int> startIndex, int currentIndex)
    : m_service(service)
    , m_startIndex(startIndex.value_or(storedIndex(service.context)))
    , m_currentIndex(currentIndex)
{
}

// No outcome means that the reply is healthy or that no server is left to try. In both cases it is
// passed on as it is, so an unhealthy reply can still come out of a walk as a reply.
QCoro::Task<http::ReplyDecision> FailoverStage::onReply(http::Response response)
{
    const std::optional<http::Response> reply = response;
    auto outcome = co_await failoverToNextServer(reply, response.request);
    if (!outcome)
        co_return response;
    if (outcome->isReply())
        co_return http::Resolve{std::move(outcome->reply())};
    co_return http::Reject{std::move(outcome->error())};
}

QCoro::Task<http::ErrorDecision> FailoverStage::onError(http::Error error)
{
    bool connected = true;
    // Only the first stage of a walk probes the connection. Later steps start with an index of
    // their own and skip it, so one walk probes at most once.
    if (m_currentIndex == -1)
        connected = co_await probeConnectivity(m_service.context);
    if (!connected) {
        http::Error offline;
        offline.kind = http::ErrorKind::ConnectionError;
        offline.message = kNoInternet;
        offline.request = error.request;
        co_return offline;
    }
    auto outcome = co_await failoverToNextServer(error.response, error.request);
    if (!outcome)
        co_return error;
    if (outcome->isReply())
        co_return http::Resolve{std::move(outcome->reply())};
    apiDebug().noquote() << "--------+inner---------onError " << http::errorKindName(outcome->error().kind)
                             << " onError--------+-------";
    co_return std::move(outcome->error());
}

// Sends a HEAD request to one address and takes a reply as proof of a connection; an error counts
// as offline. The target is the first configured server whose URL contains ".ye", else the public
// address from the client configuration.
QCoro::Task<bool> probeConnectivity(const ApiServiceContext &context)
{
    QString target;
    for (const QString &url : context.server().baseUrls) {
        if (url.contains(QLatin1String(".ye"))) {
            target = url;
            break;
        }
    }
    // The bank's own server is reached pinned; a public endpoint presents a
    // certificate of its own, checked against the system's authorities.
    const bool publicEndpoint = target.isEmpty();
    if (publicEndpoint)
        target = context.client().connectivityProbeUrl;
    // With nothing to ask, the connection is taken as present, so callers go on to the other
    // servers instead of reporting that the device is offline.
    if (target.isEmpty())
        co_return true;
    http::ClientPtr side;
    if (publicEndpoint) {
        side = std::make_shared<http::Client>(std::make_shared<http::NetworkTransport>());
        side->addStage(std::make_shared<LogStage>());
    } else {
        side = createPinnedClient(context, true);
    }
    side->base().connectTimeoutMs = 3000;
    side->base().receiveTimeoutMs = context.client().receiveTimeoutMs;
    http::RequestOptions probe;
    probe.method = QStringLiteral("HEAD");
    probe.url = QUrl(target);
    probe.replyType = http::ReplyType::Plain;
    http::Result result = co_await side->send(probe);
    co_return result.isReply();
}

// Sends a request outside the main client and, if its server was not reached, tries the others in
// turn. A reply, an error from a server that was reached, or a URL outside the configured servers
// is returned at once. The request is taken by value, so the changes of server stay in here.
QCoro::Task<http::Result> sendSideRequest(ApiService &service, http::RequestOptions request, LogSettings settings)
{
    const ApiServiceContext &context = service.context;
    http::ClientPtr side = createPinnedClient(context, true, settings);
    http::Result result = co_await side->send(request);
    const QStringList &urls = context.server().baseUrls;
    const int from = int(urls.indexOf(http::urlOrigin(request.url)));
    if (result.isReply() || !notReached(result.error()) || from < 0)
        co_return result;
    if (!co_await probeConnectivity(context))
        co_return offlineError(result.error(), kNoInternet);
    // Before the health check passed, it does the walking.
    if (!service.healthy)
        co_return offlineError(result.error(), kServersUnreachable);
    // Starts after the failed server and wraps round: with three servers and a failure at 1, it
    // tries 2 and then 0. With a single server the loop does not run.
    for (int step = 1; step < urls.size(); ++step) {
        const int next = (from + step) % int(urls.size());
        apiDebug() << "Switching to server: " << urls.at(next);
        request.url = http::replaceOrigin(request.url, urls.at(next));
        result = co_await side->send(request);
        // An error from a server that was reached ends the walk too, as that server may have acted
        // on the request. The index is stored only here, so a walk that reaches nobody leaves it
        // unchanged.
        if (result.isReply() || !notReached(result.error())) {
            context.preferences->setValue(urlIndexKey(context), next);
            co_return result;
        }
    }
    co_return offlineError(result.error(), kServersUnreachable);
}

// Takes one step of the walk; the rest follows by nesting, as the side client gets a failover
// stage of its own that comes back here when its server fails too. None tells the caller to keep
// the reply or error it already has. With three servers and a start at 1, the steps go to 2 and 0,
// and the next would be 1 again, which ends the walk. A single server ends it at once.
QCoro::Task<std::optional<http::Result>> FailoverStage::failoverToNextServer(std::optional<http::Response> reply,
                                                                             http::RequestOptions request)
{
    if (!isUnhealthyReply(reply))
        co_return std::nullopt;
    const ApiServiceContext &context = m_service.context;
    const int count = int(context.server().baseUrls.size());
    const int from = m_currentIndex == -1 ? m_startIndex : m_currentIndex;
    const int next = from < count - 1 ? from + 1 : 0;
    m_currentIndex = next;
    if (next == m_startIndex)
        co_return std::nullopt;

    // Stored before the request is sent, because the base URL is looked up again right below.
    // After a walk without a healthy server, the index stays at the last one tried.
    context.preferences->setValue(urlIndexKey(context), next);
    const QString current = selectBaseUrl(context);
    apiDebug() << "Old to server: " << http::urlOrigin(request.url);
    apiDebug() << "Switching to server: " << current;
    request.url = http::replaceOrigin(request.url, current);
    apiDebug() << "New url with path: " << maskUrl(request.url);

    http::ClientPtr side = createPinnedClient(context, false);
    side->addStage(std::make_shared<FailoverStage>(m_service, m_startIndex, next));
    co_return co_await side->send(std::move(request));
}


// Handles a request that did not reach its server once the service is healthy, by sending copies
// of it to the other servers through the main client. The first reply, or the first error from a
// server that was reached, becomes the result of the original request.
QCoro::Task<http::ErrorDecision> ServerSwitchStage::onError(http::Error error)
{
    ApiService &service = m_service;
    const ApiServiceContext &context = service.context;
    // A step of a walk reports back to the walk.
    if (!notReached(error) || error.request.extra.value(kSwitchWalk).toBool()
        || !context.server().baseUrls.contains(http::urlOrigin(error.request.url)))
        co_return error;

    const bool online = co_await probeConnectivity(context);
    if (!online)
        co_return offlineError(error, kNoInternet);
    // Before the health check passed, it does the walking.
    if (!service.healthy)
        co_return offlineError(error, kServersUnreachable);

    const QStringList &urls = context.server().baseUrls;
    const int from = int(urls.indexOf(http::urlOrigin(error.request.url)));
    for (int step = 1; step < urls.size(); ++step) {
        const int next = (from + step) % int(urls.size());
        // Stored before any attempt, and so also for a request that may be sent only once, which
        // returns below without trying this server.
        context.preferences->setValue(urlIndexKey(context), next);
        apiDebug() << "Switching to server: " << urls.at(next);
        if (error.request.sendOnce) {
            // Never sent again: the next request goes to the next server.
            co_return offlineError(error, kServersUnreachable);
        }
        http::RequestOptions request = error.request;
        request.url = http::replaceOrigin(request.url, urls.at(next));
        // The copy passes through the main client's chain and meets this stage again; without the
        // mark, each refused copy would start a walk of its own.
        request.extra.insert(kSwitchWalk, true);
        // The refused request never spent its nonce, but the chain gives
        // the new one its own.
        request.headers.remove(QStringLiteral("x-nonce"));
        http::Result result = co_await context.mainClient().send(std::move(request));
        if (result.isReply())
            co_return http::Resolve{std::move(result.reply())};
        // The server was reached, so its error is the answer, and the index stays on that server.
        if (!notReached(result.error()))
            co_return http::Reject{std::move(result.error())};
    }
    // Nobody was reached, so the index returns to the server the request first failed on. With
    // three servers and a failure at 2, the loop has stored 0 and then 1, and this puts 2 back.
    context.preferences->setValue(urlIndexKey(context), from);
    co_return offlineError(error, kServersUnreachable);
}

} // namespace zivra
