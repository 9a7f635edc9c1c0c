#include "plugin_registrant.h"

#include "engine/embedding.h"

#include "cloud_auth_plugin.h"
#include "cloud_core_plugin.h"
#include "connectivity_plugin.h"
#include "file_selector_plugin.h"
#include "geolocation_plugin.h"
#include "local_auth_plugin.h"
#include "permissions_plugin.h"
#include "printing_plugin.h"
#include "secure_storage_plugin.h"
#include "sharing_plugin.h"
#include "sqruza_plugin.h"
#include "system_theme_plugin.h"
#include "time_zone_plugin.h"
#include "url_launcher_plugin.h"
#include "web_view_plugin.h"

void RegisterAppPlugins(engine::Engine *engine)
{
    ConnectivityPluginRegisterWithRegistrar(engine->registrarForPlugin("ConnectivityPlugin"));
    FileSelectorPluginRegisterWithRegistrar(engine->registrarForPlugin("FileSelectorPlugin"));
    CloudAuthPluginRegisterWithRegistrar(engine->registrarForPlugin("CloudAuthPlugin"));
    CloudCorePluginRegisterWithRegistrar(engine->registrarForPlugin("CloudCorePlugin"));
    WebViewPluginRegisterWithRegistrar(engine->registrarForPlugin("WebViewPlugin"));
    SecureStoragePluginRegisterWithRegistrar(engine->registrarForPlugin("SecureStoragePlugin"));
    TimeZonePluginRegisterWithRegistrar(engine->registrarForPlugin("TimeZonePlugin"));
    GeolocationPluginRegisterWithRegistrar(engine->registrarForPlugin("GeolocationPlugin"));
    LocalAuthPluginRegisterWithRegistrar(engine->registrarForPlugin("LocalAuthPlugin"));
    PermissionsPluginRegisterWithRegistrar(engine->registrarForPlugin("PermissionsPlugin"));
    PrintingPluginRegisterWithRegistrar(engine->registrarForPlugin("PrintingPlugin"));
    SharingPluginRegisterWithRegistrar(engine->registrarForPlugin("SharingPlugin"));
    SqruzaPluginRegisterWithRegistrar(engine->registrarForPlugin("SqruzaPlugin"));
    SystemThemePluginRegisterWithRegistrar(engine->registrarForPlugin("SystemThemePlugin"));
    UrlLauncherPluginRegisterWithRegistrar(engine->registrarForPlugin("UrlLauncherPlugin"));
}
