#include "url_launcher_plugin.h"

#include "url_launcher_channel.h"

#include "engine/channels.h"
#include "engine/embedding.h"

#include <QDesktopServices>

namespace plugins {

namespace {

const std::string *urlArgument(const engine::Value &arguments)
{
    const auto *map = arguments.get<engine::ValueMap>();
    if (!map)
        return nullptr;
    const auto it = map->find(engine::Value(std::string("url")));
    return it == map->end() ? nullptr : it->second.get<std::string>();
}

} // namespace

void handleUrlLauncherCall(const UrlOpener &open, const engine::MethodCall &call, engine::MethodResult &result)
{
    if (call.method != "canLaunch" && call.method != "launch") {
        result.notImplemented();
        return;
    }
    const std::string *url = urlArgument(call.arguments);
    if (!url) {
        result.error("bad_arguments", "a url is required");
        return;
    }
    const QString address = QString::fromStdString(*url);
    if (!isLaunchableUrl(address)) {
        result.success(engine::Value(false));
        return;
    }
    if (call.method == "canLaunch") {
        result.success(engine::Value(true));
        return;
    }
    // The launch mode only matters where an in-app view exists; the desktop
    // opens every address in its own program.
    result.success(engine::Value(open && open(QUrl(address.trimmed(), QUrl::StrictMode))));
}

void registerUrlLauncher(engine::BinaryMessenger *messenger, UrlOpener open)
{
    engine::MethodChannel channel(messenger, kUrlLauncherChannel);
    channel.setMethodCallHandler([open = std::move(open)](const engine::MethodCall &call,
                                                          std::unique_ptr<engine::MethodResult> result) {
        handleUrlLauncherCall(open, call, *result);
    });
}

} // namespace plugins

void UrlLauncherPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    plugins::registerUrlLauncher(registrar->messenger(), [](const QUrl &url) { return QDesktopServices::openUrl(url); });
}
