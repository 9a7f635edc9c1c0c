// The application's end of the cloud core plug-in's channel.
#pragma once

#include <qcoro/qcorotask.h>

#include <string>

namespace engine {
class BinaryMessenger;
}

namespace cloud {

struct AppOptions;

// What initializeApp answered: the application's name, or the error.
struct InitializeOutcome
{
    bool ok = false;
    std::string name;
    std::string error;
};

class CloudCoreClient
{
public:
    explicit CloudCoreClient(engine::BinaryMessenger *messenger) : m_messenger(messenger) {}
    // Asks the plug-in for the application under `name` with these options;
    // an error reply, or no plug-in on the channel, is a failure.
    QCoro::Task<InitializeOutcome> initializeApp(AppOptions options, std::string name);

private:
    engine::BinaryMessenger *m_messenger;
};

} // namespace cloud
