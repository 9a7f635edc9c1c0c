// One method call on a channel, awaited by a coroutine: resumes with the
// reply (success, error or not implemented). Without a messenger it does
// not suspend and gives an empty reply.
#pragma once

#include "engine/channels.h"

#include <coroutine>
#include <memory>
#include <string>

namespace engine {

struct AwaitedCall
{
    BinaryMessenger *messenger;
    std::string channelName;
    std::string method;
    Value arguments;
    std::shared_ptr<MethodReply> reply = std::make_shared<MethodReply>();

    bool await_ready() const noexcept { return messenger == nullptr; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The channel lives until its reply has come.
        auto channel = std::make_shared<MethodChannel>(messenger, channelName);
        auto out = reply;
        channel->invokeMethod(method, arguments, [out, handle, channel](const MethodReply &answer) mutable {
            *out = answer;
            channel.reset();
            handle.resume();
        });
    }
    MethodReply await_resume() const { return *reply; }
};

} // namespace engine
