// The two connected ends of one engine's messenger: the host end and the
// application end. Plain C++: delivery goes through a posting function so that
// every handler and reply runs later on the caller's (UI) thread.
#pragma once

#include "engine/messenger.h"

#include <functional>
#include <memory>

namespace engine {

// Runs a task later on the UI thread; a task posted after its owner is gone
// must be dropped by the poster.
using PostTask = std::function<void(std::function<void()> task)>;

class MessengerPair
{
public:
    explicit MessengerPair(PostTask post);
    ~MessengerPair();
    MessengerPair(const MessengerPair &) = delete;
    MessengerPair &operator=(const MessengerPair &) = delete;

    BinaryMessenger *hostEnd();
    BinaryMessenger *appEnd();

private:
    struct State;
    class End;
    std::shared_ptr<State> m_state;
    std::unique_ptr<End> m_host;
    std::unique_ptr<End> m_app;
};

} // namespace engine
