// Names of the reachability levels sent on the connectivity channels.
#pragma once

#include <string>

namespace plugins {

// By QNetworkInformation::Reachability value; anything else is "unknown".
inline std::string reachabilityName(int reachability)
{
    switch (reachability) {
    case 1:
        return "disconnected";
    case 2:
        return "local";
    case 3:
        return "site";
    case 4:
        return "online";
    default:
        return "unknown";
    }
}

} // namespace plugins
