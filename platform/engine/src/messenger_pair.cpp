#include "engine/messenger_pair.h"

#include <map>

namespace engine {

struct MessengerPair::State
{
    PostTask post;
    std::map<std::string, BinaryMessageHandler> handlers[2]; // [0] host end, [1] app end
};

class MessengerPair::End : public BinaryMessenger
{
public:
    End(std::weak_ptr<State> state, int side) : m_state(std::move(state)), m_side(side) {}

    void send(const std::string &channel, const Bytes &message, BinaryReply reply) override
    {
        auto state = m_state.lock();
        if (!state)
            return;
        const int peer = 1 - m_side;
        std::weak_ptr<State> weak = m_state;
        state->post([weak, peer, channel, message, reply = std::move(reply)]() mutable {
            auto state = weak.lock();
            if (!state)
                return;
            // Replies travel back through the same posting function, exactly once.
            auto answered = std::make_shared<bool>(false);
            BinaryReply deliver = [weak, answered, reply](const Bytes &bytes) {
                if (*answered)
                    return;
                *answered = true;
                auto state = weak.lock();
                if (!state || !reply)
                    return;
                state->post([reply, bytes] { reply(bytes); });
            };
            auto found = state->handlers[peer].find(channel);
            if (found == state->handlers[peer].end() || !found->second) {
                deliver({});
                return;
            }
            // Copy: the handler may replace itself while it runs.
            BinaryMessageHandler handler = found->second;
            handler(message, deliver);
        });
    }

    void setMessageHandler(const std::string &channel, BinaryMessageHandler handler) override
    {
        auto state = m_state.lock();
        if (!state)
            return;
        if (handler)
            state->handlers[m_side][channel] = std::move(handler);
        else
            state->handlers[m_side].erase(channel);
    }

private:
    std::weak_ptr<State> m_state;
    int m_side;
};

MessengerPair::MessengerPair(PostTask post)
    : m_state(std::make_shared<State>())
{
    m_state->post = std::move(post);
    m_host = std::make_unique<End>(m_state, 0);
    m_app = std::make_unique<End>(m_state, 1);
}

MessengerPair::~MessengerPair()
{
    // Handlers may hold objects whose destructors talk to the messenger:
    // release them while the ends still exist, then drop the state so that
    // tasks still queued find nothing.
    auto handlers0 = std::move(m_state->handlers[0]);
    auto handlers1 = std::move(m_state->handlers[1]);
    m_state.reset();
}

BinaryMessenger *MessengerPair::hostEnd()
{
    return m_host.get();
}

BinaryMessenger *MessengerPair::appEnd()
{
    return m_app.get();
}

} // namespace engine
