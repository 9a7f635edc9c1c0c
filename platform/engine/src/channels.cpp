/*
 * Turns the raw byte messages of a messenger into method calls, single replies and event streams.
 * A call is encoded, sent under the channel's name, decoded on the other side and given to the
 * handler with a MethodResult that carries the reply back. Event streams use the same envelopes:
 * listen and cancel travel as method calls, events as success or error envelopes, and an empty
 * message ends the stream. Sinks and pending listen replies hold weak references, so they go quiet
 * once the handler or subscription behind them is gone.
 */
#include "engine/channels.h"

#include <utility>

namespace engine {
namespace {

const char kTooLarge[] = "message-too-large";

// The limit itself is allowed: 1048576 bytes pass, 1048577 do not.
bool tooLarge(const Bytes &message)
{
    return message.size() > kMaxChannelMessageSize;
}

Bytes tooLargeCallReply()
{
    return StandardMethodCodec::encodeError(kTooLarge, "The message is larger than a channel takes");
}

// A reply or event as its receiver sees it: one too large is an error.
std::optional<MethodReply> decodeIncomingReply(const Bytes &bytes)
{
    // Nothing is returned only for a malformed message; invokeMethod turns that into
    // not-implemented, while a subscription ignores it.
    if (!tooLarge(bytes))
        return StandardMethodCodec::decodeReply(bytes);
    MethodReply reply;
    reply.kind = MethodReply::Kind::Error;
    reply.errorCode = kTooLarge;
    reply.errorMessage = "The reply is larger than a channel takes";
    return reply;
}

class ChannelEventSink : public EventSink
{
public:
    // The owner is the stream handler that was given this sink. It expires when the channel is
    // destroyed or gets another handler, and the sink then sends nothing more.
    ChannelEventSink(BinaryMessenger *messenger, std::string name, std::weak_ptr<StreamHandler> owner)
        : m_messenger(messenger), m_name(std::move(name)), m_owner(std::move(owner))
    {
    }

    void success(const Value &event) override { emit(StandardMethodCodec::encodeSuccess(event)); }
    void error(const std::string &code, const std::string &message, const Value &details) override
    {
        emit(StandardMethodCodec::encodeError(code, message, details));
    }
    // An empty message cannot be confused with an event, because success and error envelopes start
    // with a kind byte.
    void endOfStream() override { emit({}); }

private:
    void emit(const Bytes &message)
    {
        // A sink kept past its channel must not reach a messenger that may be gone.
        if (m_owner.expired())
            return;
        m_messenger->send(m_name, message);
    }

    BinaryMessenger *m_messenger;
    std::string m_name;
    std::weak_ptr<StreamHandler> m_owner;
};

} // namespace

MethodResult::MethodResult(BinaryReply reply) : m_reply(std::move(reply)) {}

// A handler that drops its result without answering still releases the caller, which sees the
// empty reply as not-implemented.
MethodResult::~MethodResult()
{
    if (m_reply)
        m_reply({});
}

void MethodResult::success(const Value &result)
{
    // Taking the function out of m_reply makes the first answer the only one: later answers and
    // the destructor find it empty and do nothing.
    if (auto reply = std::exchange(m_reply, nullptr))
        reply(StandardMethodCodec::encodeSuccess(result));
}

void MethodResult::error(const std::string &code, const std::string &message, const Value &details)
{
    if (auto reply = std::exchange(m_reply, nullptr))
        reply(StandardMethodCodec::encodeError(code, message, details));
}

void MethodResult::notImplemented()
{
    if (auto reply = std::exchange(m_reply, nullptr))
        reply({});
}

MethodChannel::MethodChannel(BinaryMessenger *messenger, std::string name)
    : m_messenger(messenger), m_name(std::move(name))
{
}

// Leaves any installed handler in place; removing it takes setMethodCallHandler with an empty
// handler.
MethodChannel::~MethodChannel() = default;

void MethodChannel::setMethodCallHandler(Handler handler)
{
    if (!m_messenger)
        return;
    if (!handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    // The lambda captures the handler but not the channel object, so it can run after the channel
    // is destroyed.
    m_messenger->setMessageHandler(m_name, [handler = std::move(handler)](const Bytes &message, BinaryReply reply) {
        if (tooLarge(message)) {
            reply(tooLargeCallReply());
            return;
        }
        auto call = StandardMethodCodec::decodeCall(message);
        if (!call) {
            reply(StandardMethodCodec::encodeError("malformed-call", "The method call could not be decoded"));
            return;
        }
        // The handler owns the result and may keep it to answer after returning.
        handler(*call, std::make_unique<MethodResult>(std::move(reply)));
    });
}

void MethodChannel::invokeMethod(const std::string &method, const Value &arguments,
                                 std::function<void(const MethodReply &)> onReply)
{
    // Without a messenger onReply is never called, which is why AwaitedCall does not suspend in
    // that case.
    if (!m_messenger)
        return;
    BinaryReply reply;
    if (onReply) {
        reply = [onReply = std::move(onReply)](const Bytes &bytes) {
            auto decoded = decodeIncomingReply(bytes);
            // A default MethodReply has the kind NotImplemented.
            onReply(decoded ? *decoded : MethodReply{});
        };
    }
    m_messenger->send(m_name, StandardMethodCodec::encodeCall({method, arguments}), std::move(reply));
}

EventChannel::EventChannel(BinaryMessenger *messenger, std::string name)
    : m_messenger(messenger), m_name(std::move(name))
{
}

EventChannel::~EventChannel()
{
    // The handler captured below is removed with the channel; sinks it handed
    // out go quiet because they only hold a weak reference.
    if (m_messenger && m_handler)
        m_messenger->setMessageHandler(m_name, {});
}

void EventChannel::setStreamHandler(std::unique_ptr<StreamHandler> handler)
{
    if (!m_messenger)
        return;
    // Replacing the handler drops the channel's reference to the old one, which silences the sinks
    // made for it.
    m_handler = std::shared_ptr<StreamHandler>(std::move(handler));
    if (!m_handler) {
        m_messenger->setMessageHandler(m_name, {});
        return;
    }
    // A weak capture keeps the messenger's copy of the lambda from prolonging the stream handler's
    // life.
    std::weak_ptr<StreamHandler> weak = m_handler;
    BinaryMessenger *messenger = m_messenger;
    std::string name = m_name;
    m_messenger->setMessageHandler(m_name, [weak, messenger, name](const Bytes &message, BinaryReply reply) {
        if (tooLarge(message)) {
            reply(tooLargeCallReply());
            return;
        }
        // The lock keeps the handler alive through the call, even if the call replaces it on the
        // channel.
        auto handler = weak.lock();
        auto call = StandardMethodCodec::decodeCall(message);
        if (!handler || !call) {
            reply(StandardMethodCodec::encodeError("malformed-call", "The stream request could not be decoded"));
            return;
        }
        std::optional<MethodReply> failure;
        if (call->method == "listen") {
            failure = handler->onListen(call->arguments, std::make_unique<ChannelEventSink>(messenger, name, weak));
        } else if (call->method == "cancel") {
            failure = handler->onCancel(call->arguments);
        } else {
            reply({});
            return;
        }
        // Only a reply of kind Error is passed on; nothing, or a reply of another kind,
        // acknowledges the request with a null success.
        if (failure && failure->kind == MethodReply::Kind::Error)
            reply(StandardMethodCodec::encodeError(failure->errorCode, failure->errorMessage, failure->errorDetails));
        else
            reply(StandardMethodCodec::encodeSuccess({}));
    });
}

EventSubscription::EventSubscription(BinaryMessenger *messenger, std::string name)
    : m_messenger(messenger), m_name(std::move(name))
{
}

EventSubscription::~EventSubscription()
{
    cancel();
}

void EventSubscription::listen(Callbacks callbacks, const Value &arguments)
{
    if (!m_messenger)
        return;
    auto shared = std::make_shared<Callbacks>(std::move(callbacks));
    // Once listen() returns, this lambda holds the only strong reference to the callbacks, so
    // removing the handler also frees them.
    m_messenger->setMessageHandler(m_name, [shared](const Bytes &message, BinaryReply reply) {
        // Acknowledged before any callback runs, so each path below has already replied once.
        reply({});
        if (message.empty()) {
            if (shared->onDone)
                shared->onDone();
            return;
        }
        auto event = decodeIncomingReply(message);
        if (!event)
            return; // a malformed event is dropped
        if (event->kind == MethodReply::Kind::Success) {
            if (shared->onEvent)
                shared->onEvent(event->result);
        } else if (event->kind == MethodReply::Kind::Error) {
            if (shared->onError)
                shared->onError(event->errorCode, event->errorMessage);
        }
    });
    m_listening = true;
    // Weak: a subscription cancelled before the answer must not call back.
    std::weak_ptr<Callbacks> weak = shared;
    // A refused listen reaches onError just as an error event does; a success or not-implemented
    // answer is ignored.
    m_messenger->send(m_name, StandardMethodCodec::encodeCall({"listen", arguments}), [weak](const Bytes &bytes) {
        auto callbacks = weak.lock();
        auto reply = decodeIncomingReply(bytes);
        if (callbacks && reply && reply->kind == MethodReply::Kind::Error && callbacks->onError)
            callbacks->onError(reply->errorCode, reply->errorMessage);
    });
}

void EventSubscription::cancel()
{
    if (!m_listening || !m_messenger)
        return;
    // Cleared first, so that the destructor's cancel() after an explicit one sends nothing. The
    // end of a stream does not clear it, so cancel() still sends its request then.
    m_listening = false;
    // The handler goes before the request is sent, so events still on their way no longer reach
    // the callbacks.
    m_messenger->setMessageHandler(m_name, {});
    m_messenger->send(m_name, StandardMethodCodec::encodeCall({"cancel", Value()}));
}

} // namespace engine
