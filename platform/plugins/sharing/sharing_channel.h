// The sharing plug-in's channel, shared by its host side and the
// application's client.
#pragma once

namespace plugins {

inline constexpr const char *kSharingChannel = "plugins.zivra/sharing";

} // namespace plugins
