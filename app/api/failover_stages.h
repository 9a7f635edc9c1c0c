// The health check before the first request of a run, and the walk over
// the base URLs when the current server does not answer.
#pragma once

#include "api_service.h"
#include "simple_stages.h"

#include "http/stage.h"
#include "http/turn_queue.h"

namespace zivra {

bool isUnhealthyReply(const std::optional<http::Response> &reply);

// The message of an error when no server accepted the connection (after a
// walk, or before the health check passed) while the connectivity probe
// reached its endpoint.
inline constexpr QLatin1String kServersUnreachable("servers_unreachable");

// A HEAD to the first base URL under ".ye", else to the public endpoint;
// true when it answers (or when there is nowhere to probe).
QCoro::Task<bool> probeConnectivity(const ApiServiceContext &context);

// A side request of the session (nonce refill, renewal, anonymous
// session) on a pinned side client with a log stage. When its server
// refuses the connection in a running session, it goes to the next base
// URL that accepts one, which becomes the one in use; unless the
// connectivity probe finds no connection at all.
QCoro::Task<http::Result> sendSideRequest(ApiService &service, http::RequestOptions request,
                                          LogSettings settings = {});

class HealthCheckStage : public http::Stage
{
public:
    // After a walk over every server failed, requests go straight on for
    // this long before the next check.
    static constexpr qint64 kBackOffMs = 30000;

    explicit HealthCheckStage(ApiService &service) : m_service(service) {}
    QCoro::Task<http::RequestDecision> onRequest(http::RequestOptions options) override;

    // Milliseconds of a monotonic clock; tests move it.
    std::function<qint64()> clock;

private:
    QCoro::Task<> runHealthCheck(http::RequestOptions &options);
    qint64 now() const;
    ApiService &m_service;
    std::optional<qint64> m_backOffUntil;
    // One check at a time, so parallel first requests never race on the index.
    std::shared_ptr<http::TurnQueue> m_checks = std::make_shared<http::TurnQueue>();
};

// On the main chain, once the health check passed: a request whose server
// refuses the connection moves the session to the next base URL that
// accepts one and goes there, unless the connectivity probe finds no
// connection at all. A send-once request moves the session but is not
// sent again (its caller reads the outcome back). Before the check passed,
// a refused request only asks the probe: no connection, or no server.
class ServerSwitchStage : public http::Stage
{
public:
    explicit ServerSwitchStage(ApiService &service) : m_service(service) {}
    QCoro::Task<http::ErrorDecision> onError(http::Error error) override;

private:
    ApiService &m_service;
};

// On the side clients of the health check only.
class FailoverStage : public http::Stage
{
public:
    FailoverStage(ApiService &service, std::optional<int> startIndex = std::nullopt, int currentIndex = -1);
    bool queued() const override { return true; }
    QCoro::Task<http::ReplyDecision> onReply(http::Response response) override;
    QCoro::Task<http::ErrorDecision> onError(http::Error error) override;

    int startIndex() const { return m_startIndex; }

private:
    // None: pass on unchanged; otherwise the outcome of the next server.
    QCoro::Task<std::optional<http::Result>> failoverToNextServer(std::optional<http::Response> reply,
                                                                  http::RequestOptions request);
    ApiService &m_service;
    int m_startIndex = 0;
    int m_currentIndex = -1;
};

} // namespace zivra
