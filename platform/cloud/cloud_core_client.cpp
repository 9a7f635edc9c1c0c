/*
 * Asks the cloud core plug-in to set up an application and turns the channel's callback into
 * something a coroutine can await. initializeApp packs the options into a map, suspends in
 * CallAwaiter until the reply comes, then sorts it into an outcome with a name or an error text.
 */
#include "cloud_core_client.h"

#include "cloud_core.h"

#include "engine/channels.h"

#include <coroutine>
#include <memory>

namespace cloud {

namespace {

struct CallAwaiter
{
    engine::BinaryMessenger *messenger;
    engine::Value arguments;
    std::shared_ptr<engine::MethodReply> reply = std::make_shared<engine::MethodReply>();

    // With no messenger the coroutine does not suspend, and the reply stays default-made.
    bool await_ready() const noexcept { return messenger == nullptr; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The channel lives until its reply has come.
        auto channel = std::make_shared<engine::MethodChannel>(messenger, "plugins.zivra/cloud_core");
        // Shared with the callback, which writes the answer here before resuming.
        auto out = reply;
        channel->invokeMethod("initializeApp", arguments, [out, handle, channel](const engine::MethodReply &answer) mutable {
            *out = answer;
            // The callback holds the channel that holds it; letting go here breaks that circle.
            channel.reset();
            handle.resume();
        });
    }
    engine::MethodReply await_resume() const { return *reply; }
};

} // namespace

QCoro::Task<InitializeOutcome> CloudCoreClient::initializeApp(AppOptions options, std::string name)
{
    engine::ValueMap map{{"apiKey", options.apiKey},           {"appId", options.appId},
                         {"messagingSenderId", options.messagingSenderId}, {"projectId", options.projectId},
                         {"databaseURL", options.databaseUrl}, {"storageBucket", options.storageBucket}};
    CallAwaiter call{m_messenger, engine::ValueMap{{"name", name}, {"options", std::move(map)}}};
    const engine::MethodReply reply = co_await call;
    InitializeOutcome outcome;
    // Tested before the reply, which means nothing if no call was made. The member is read after
    // the wait, so the client must outlive the call.
    if (!m_messenger) {
        outcome.error = "no messenger";
        co_return outcome;
    }
    switch (reply.kind) {
    case engine::MethodReply::Kind::Success: {
        const auto *described = reply.result.get<engine::ValueMap>();
        // Without a map the iterator is only a placeholder; the next line tests `described` before
        // comparing it.
        const auto found = described ? described->find(engine::Value("name")) : engine::ValueMap::const_iterator();
        const auto *text = described && found != described->end() ? found->second.get<std::string>() : nullptr;
        outcome.ok = text != nullptr;
        outcome.name = text ? *text : std::string();
        if (!text)
            outcome.error = "the reply names no application";
        break;
    }
    case engine::MethodReply::Kind::Error:
        outcome.error = reply.errorCode + ": " + reply.errorMessage;
        break;
    default:
        outcome.error = "the cloud core plug-in is not registered";
        break;
    }
    co_return outcome;
}

} // namespace cloud
