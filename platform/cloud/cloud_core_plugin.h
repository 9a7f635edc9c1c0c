// The cloud core plug-in, linked into the host.
//
// Channel "plugins.zivra/cloud_core":
//   "initializeApp" {"name"?: string, "options": {apiKey, appId,
//     messagingSenderId, projectId, databaseURL, storageBucket}} creates the
//     application ("[DEFAULT]" without a name) unless it exists, and replies
//     {"name", "options"} of the application under that name;
//   "getApp" {"name"?} replies the same map, or null when there is none;
//   "apps" replies the list of those maps.
#pragma once

namespace engine {
class PluginRegistrar;
}

extern "C" void CloudCorePluginRegisterWithRegistrar(engine::PluginRegistrar *registrar);
