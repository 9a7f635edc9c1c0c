// A request client: base options, one transport, and an ordered chain of
// stages that every request runs through.
#pragma once

#include "http/stage.h"
#include "http/transport.h"

#include <memory>
#include <vector>

namespace http {

struct BaseOptions
{
    Headers headers;
    QString contentType;
    ReplyType replyType = ReplyType::Json;
    int connectTimeoutMs = 0;
    int receiveTimeoutMs = 0;
};

class Client;
using ClientPtr = std::shared_ptr<Client>;

class Client
{
public:
    explicit Client(std::shared_ptr<Transport> transport);
    ~Client();

    BaseOptions &base() { return m_base; }
    const BaseOptions &base() const { return m_base; }
    void addStage(std::shared_ptr<Stage> stage);
    const std::vector<std::shared_ptr<Stage>> &stages() const;
    std::shared_ptr<Transport> transport() const { return m_transport; }

    // Composes the request from the base options, runs it through the chain
    // and the transport. Statuses outside 200-299 reach the error side as
    // BadResponse errors carrying the reply. Never throws.
    QCoro::Task<Result> send(RequestOptions options);

    struct Chain;

private:
    RequestOptions compose(RequestOptions options) const;
    BaseOptions m_base;
    std::shared_ptr<Transport> m_transport;
    std::shared_ptr<Chain> m_chain;
};

} // namespace http
