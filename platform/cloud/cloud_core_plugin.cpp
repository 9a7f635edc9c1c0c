/*
 * Serves method calls that create, look up and list cloud applications. The entry point installs
 * one handler, which unpacks the argument map, turns absent or mistyped text into defaults, calls
 * the static functions of cloud::App and replies with maps. The plug-in keeps no state of its own.
 */
#include "cloud_core_plugin.h"

#include "cloud_core.h"

#include "engine/channels.h"
#include "engine/embedding.h"

namespace {

// An absent key and a value that is not a string both give an empty string.
std::string textAt(const engine::ValueMap &map, const char *key)
{
    const auto found = map.find(engine::Value(key));
    if (found == map.end())
        return {};
    const auto *text = found->second.get<std::string>();
    return text ? *text : std::string();
}

// Arguments that are not a map, and a name that is absent, not a string or empty, all select the
// default name.
std::string nameIn(const engine::Value &arguments)
{
    const auto *map = arguments.get<engine::ValueMap>();
    const std::string name = map ? textAt(*map, "name") : std::string();
    return name.empty() ? cloud::kDefaultAppName : name;
}

engine::Value describe(const cloud::App &app)
{
    const auto &o = app.options();
    // The keys must stay spelled as the initializeApp branch reads them, so that options come back
    // as they were sent.
    engine::ValueMap options{{"apiKey", o.apiKey},           {"appId", o.appId},
                             {"messagingSenderId", o.messagingSenderId}, {"projectId", o.projectId},
                             {"databaseURL", o.databaseUrl}, {"storageBucket", o.storageBucket}};
    return engine::ValueMap{{"name", app.name()}, {"options", std::move(options)}};
}

} // namespace

void CloudCorePluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    // The channel object ends with this function but the handler stays: the messenger holds it,
    // and MethodChannel's destructor does not remove it.
    engine::MethodChannel channel(registrar->messenger(), "plugins.zivra/cloud_core");
    channel.setMethodCallHandler([](const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result) {
        if (call.method == "initializeApp") {
            const auto *arguments = call.arguments.get<engine::ValueMap>();
            const auto found = arguments ? arguments->find(engine::Value("options")) : engine::ValueMap::const_iterator();
            const auto *options = arguments && found != arguments->end() ? found->second.get<engine::ValueMap>() : nullptr;
            // An empty map passes; its missing fields become empty strings.
            if (!options) {
                result->error("invalid-arguments", "initializeApp needs a map of options");
                return;
            }
            cloud::AppOptions o;
            o.apiKey = textAt(*options, "apiKey");
            o.appId = textAt(*options, "appId");
            o.messagingSenderId = textAt(*options, "messagingSenderId");
            o.projectId = textAt(*options, "projectId");
            o.databaseUrl = textAt(*options, "databaseURL");
            o.storageBucket = textAt(*options, "storageBucket");
            result->success(describe(*cloud::App::create(o, nameIn(call.arguments))));
        } else if (call.method == "getApp") {
            const cloud::App *app = cloud::App::get(nameIn(call.arguments));
            // No such application is a successful null reply, not an error.
            result->success(app ? describe(*app) : engine::Value());
        } else if (call.method == "apps") {
            engine::ValueList list;
            for (const cloud::App *app : cloud::App::all())
                list.push_back(describe(*app));
            result->success(engine::Value(std::move(list)));
        } else {
            result->notImplemented();
        }
    });
}
