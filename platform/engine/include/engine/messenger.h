// A binary messenger: named channels between the host side and the
// application side of one engine.
#pragma once

#include "engine/value.h"

#include <functional>
#include <string>

namespace engine {

// Called with the reply bytes; an empty reply means nobody handled the message.
using BinaryReply = std::function<void(const Bytes &reply)>;
// A handler gets the message and must call the reply exactly once.
using BinaryMessageHandler = std::function<void(const Bytes &message, BinaryReply reply)>;

class BinaryMessenger
{
public:
    virtual ~BinaryMessenger() = default;
    // Sends to the other side's handler of the channel; the reply comes later
    // on the same (UI) thread. Without a handler the reply is empty.
    virtual void send(const std::string &channel, const Bytes &message, BinaryReply reply = {}) = 0;
    // Installs (or with an empty handler removes) this side's handler.
    virtual void setMessageHandler(const std::string &channel, BinaryMessageHandler handler) = 0;
};

} // namespace engine
