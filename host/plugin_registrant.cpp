/*
 * Sets up the plug-ins the application talks to over named channels. Most are separate libraries:
 * for these only the file name, the registration function and the channels are handed over, and
 * the code is loaded on the first message. The two cloud plug-ins are linked in and register at
 * once. Since the names are plain strings matched at run time, a wrong one compiles and shows only
 * when a channel is used.
 */
#include "plugin_registrant.h"

#include "plugin_library.h"

#include "engine/embedding.h"

#include "cloud_auth_plugin.h"
#include "cloud_core_plugin.h"

namespace {

// A plug-in library's file name on this system, from its folder's name.
std::wstring LibraryFile(const wchar_t *name)
{
#if defined(_WIN32)
    // For example "web_view" becomes "web_view_plugin.dll".
    return std::wstring(name) + L"_plugin.dll";
#else
    // For example "web_view" becomes "libweb_view_plugin.so".
    return L"lib" + std::wstring(name) + L"_plugin.so";
#endif
}

// The library plug-ins: registration name, folder name, registration
// function and the channels it answers on.
void RegisterLibrary(engine::Engine *engine, const std::wstring &folder, const char *registrationName,
                     const wchar_t *name, const char *entry, std::vector<std::string> channels)
{
    // The registrar is taken from the engine now, but the library opens later and registers
    // through it, so it has to stay alive until then.
    RegisterPluginLibrary(engine->registrarForPlugin(registrationName), folder,
                          PluginLibrary{LibraryFile(name), entry, std::move(channels)});
}

} // namespace

void RegisterAppPlugins(engine::Engine *engine)
{
    // If the executable's path cannot be read the folder is empty, and each library is then looked
    // up by its bare file name.
    RegisterAppPlugins(engine, ExecutableFolder());
}

void RegisterAppPlugins(engine::Engine *engine, const std::wstring &pluginFolder)
{
    const std::wstring &f = pluginFolder;
    // Both channels belong to one library: the first message on either opens it and registers the
    // plug-in for both. A channel left out of such a list gets no handler here, so a message on it
    // would not load the library.
    RegisterLibrary(engine, f, "ConnectivityPlugin", L"connectivity", "ConnectivityPluginRegisterWithRegistrar",
                    {"plugins.zivra/connectivity", "plugins.zivra/connectivity/status"});
    RegisterLibrary(engine, f, "FileSelectorPlugin", L"file_selector", "FileSelectorPluginRegisterWithRegistrar",
                    {"plugins.zivra/file_selector"});
    // The cloud project's two plug-ins are small and part of the host.
    CloudAuthPluginRegisterWithRegistrar(engine->registrarForPlugin("CloudAuthPlugin"));
    CloudCorePluginRegisterWithRegistrar(engine->registrarForPlugin("CloudCorePlugin"));
    RegisterLibrary(engine, f, "WebViewPlugin", L"web_view", "WebViewPluginRegisterWithRegistrar",
                    {"plugins.zivra/web_view"});
    // The registration function is looked up by this exact name. If the library does not export
    // it, an error goes to stderr and the caller gets an empty reply.
    RegisterLibrary(engine, f, "SecureStoragePlugin", L"secure_storage", "SecureStoragePluginRegisterWithRegistrar",
                    {"plugins.zivra/secure_storage"});
    RegisterLibrary(engine, f, "TimeZonePlugin", L"time_zone", "TimeZonePluginRegisterWithRegistrar",
                    {"plugins.zivra/time_zone"});
    RegisterLibrary(engine, f, "GeolocationPlugin", L"geolocation", "GeolocationPluginRegisterWithRegistrar",
                    {"plugins.zivra/geolocation"});
    RegisterLibrary(engine, f, "LocalAuthPlugin", L"local_auth", "LocalAuthPluginRegisterWithRegistrar",
                    {"plugins.zivra/local_auth"});
    RegisterLibrary(engine, f, "PermissionsPlugin", L"permissions", "PermissionsPluginRegisterWithRegistrar",
                    {"plugins.zivra/permissions"});
    RegisterLibrary(engine, f, "PrintingPlugin", L"printing", "PrintingPluginRegisterWithRegistrar",
                    {"plugins.zivra/printing"});
    RegisterLibrary(engine, f, "SharingPlugin", L"sharing", "SharingPluginRegisterWithRegistrar",
                    {"plugins.zivra/sharing"});
    RegisterLibrary(engine, f, "SqruzaPlugin", L"sqruza", "SqruzaPluginRegisterWithRegistrar",
                    {"plugins.zivra/sqruza"});
    RegisterLibrary(engine, f, "SystemThemePlugin", L"system_theme", "SystemThemePluginRegisterWithRegistrar",
                    {"plugins.zivra/system_theme"});
    RegisterLibrary(engine, f, "UrlLauncherPlugin", L"url_launcher", "UrlLauncherPluginRegisterWithRegistrar",
                    {"plugins.zivra/url_launcher"});
}
