// Method and event channels over a messenger, with the standard method codec.
#pragma once

#include "engine/codec.h"
#include "engine/messenger.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The largest message a channel takes (call, reply or event). The
// application's messages are a few kilobytes at most; a larger one is
// refused before it is decoded, with the error "message-too-large".
constexpr std::size_t kMaxChannelMessageSize = 1024 * 1024;

// The answer to one incoming method call; answer exactly once (a result
// destroyed unanswered replies not-implemented).
class MethodResult
{
public:
    explicit MethodResult(BinaryReply reply);
    ~MethodResult();
    MethodResult(const MethodResult &) = delete;
    MethodResult &operator=(const MethodResult &) = delete;
    void success(const Value &result = {});
    void error(const std::string &code, const std::string &message = {}, const Value &details = {});
    void notImplemented();

private:
    BinaryReply m_reply;
};

class MethodChannel
{
public:
    using Handler = std::function<void(const MethodCall &call, std::unique_ptr<MethodResult> result)>;
    MethodChannel(BinaryMessenger *messenger, std::string name);
    ~MethodChannel();
    const std::string &name() const { return m_name; }
    void setMethodCallHandler(Handler handler);
    // Calls a method on the other side; the callback gets the decoded reply
    // (NotImplemented when nobody handled it or the reply was malformed).
    void invokeMethod(const std::string &method, const Value &arguments,
                      std::function<void(const MethodReply &)> onReply = {});

private:
    BinaryMessenger *m_messenger;
    std::string m_name;
};

// The sending end of an event stream.
class EventSink
{
public:
    virtual ~EventSink() = default;
    virtual void success(const Value &event) = 0;
    virtual void error(const std::string &code, const std::string &message = {}, const Value &details = {}) = 0;
    virtual void endOfStream() = 0;
};

class StreamHandler
{
public:
    virtual ~StreamHandler() = default;
    // Returns an error reply to send back, or nothing.
    virtual std::optional<MethodReply> onListen(const Value &arguments, std::unique_ptr<EventSink> sink) = 0;
    virtual std::optional<MethodReply> onCancel(const Value &arguments) = 0;
};

// The owner of an event stream ("listen"/"cancel" calls arrive on it).
class EventChannel
{
public:
    EventChannel(BinaryMessenger *messenger, std::string name);
    ~EventChannel();
    void setStreamHandler(std::unique_ptr<StreamHandler> handler);

private:
    BinaryMessenger *m_messenger;
    std::string m_name;
    std::shared_ptr<StreamHandler> m_handler;
};

// The subscribing end of an event stream (the application's side).
class EventSubscription
{
public:
    struct Callbacks
    {
        std::function<void(const Value &)> onEvent;
        std::function<void(const std::string &code, const std::string &message)> onError;
        std::function<void()> onDone;
    };
    EventSubscription(BinaryMessenger *messenger, std::string name);
    ~EventSubscription(); // cancels
    void listen(Callbacks callbacks, const Value &arguments = {});
    void cancel();

private:
    BinaryMessenger *m_messenger;
    std::string m_name;
    bool m_listening = false;
};

} // namespace engine
