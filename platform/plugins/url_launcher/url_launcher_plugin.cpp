/*
 * Host side of the URL-launcher channel: it checks what the application asks for and passes
 * accepted addresses to an opener function. handleUrlLauncherCall picks the method, and each path
 * through it sends exactly one reply before returning. Refusals are ordinary successful replies
 * carrying false or "refused"; errors are kept for missing arguments. Because the opener is a
 * parameter, the checks run without touching the desktop until registration supplies
 * QDesktopServices.
 */
#include "url_launcher_plugin.h"

#include "url_launcher_channel.h"

#include "engine/channels.h"
#include "engine/embedding.h"

#include "document_rules.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace plugins {

namespace {

// The pointer refers into the arguments and is valid only as long as they are. Null covers
// arguments that are no map, a missing key and a value that is no string, while an empty string is
// still returned as present.
const std::string *textArgument(const engine::Value &arguments, const char *name)
{
    const auto *map = arguments.get<engine::ValueMap>();
    if (!map)
        return nullptr;
    const auto it = map->find(engine::Value(std::string(name)));
    return it == map->end() ? nullptr : it->second.get<std::string>();
}

const std::string *urlArgument(const engine::Value &arguments) { return textArgument(arguments, "url"); }

// A downloaded statement or receipt goes to the desktop's program for its
// type; no other file ever does.
void openDocument(const UrlOpener &open, const engine::MethodCall &call, engine::MethodResult &result)
{
    const std::string *path = textArgument(call.arguments, "path");
    if (!path) {
        result.error("bad_arguments", "a path is required");
        return;
    }
    const QString file = QString::fromStdString(*path);
    if (!isHandledDocument(file)) {
        result.success(engine::Value(std::string("refused")));
        return;
    }
    // The opener gets the canonical path, with links and ".." resolved. An empty opener counts as
    // a desktop that has no program for the file.
    const bool opened = open && open(QUrl::fromLocalFile(QFileInfo(file).canonicalFilePath()));
    result.success(engine::Value(std::string(opened ? "opened" : "noApplication")));
}

// The folder of a file the customer just saved, shown in the desktop's
// file manager; only an existing file's own folder is ever opened.
void showFolder(const UrlOpener &open, const engine::MethodCall &call, engine::MethodResult &result)
{
    const std::string *path = textArgument(call.arguments, "path");
    if (!path) {
        result.error("bad_arguments", "a path is required");
        return;
    }
    const QFileInfo file(QString::fromStdString(*path));
    // A relative path would depend on the process's working directory, and a folder or missing
    // file has no saved document to show; each answers false.
    if (!file.isAbsolute() || !file.isFile()) {
        result.success(engine::Value(false));
        return;
    }
    // canonicalPath() leaves out the file name, so for "/docs/a.pdf", with no links involved, the
    // folder "/docs" is opened.
    result.success(engine::Value(open && open(QUrl::fromLocalFile(file.canonicalPath()))));
}

} // namespace

void handleUrlLauncherCall(const UrlOpener &open, const engine::MethodCall &call, engine::MethodResult &result)
{
    if (call.method == "openFile") {
        openDocument(open, call, result);
        return;
    }
    if (call.method == "showFolder") {
        showFolder(open, call, result);
        return;
    }
    // Unknown methods are turned away before the arguments are read, so they get "not implemented"
    // and not "bad_arguments".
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
    // Both methods pass this check, so a "file:" address or a "tel:" without a number gets false
    // and launch never reaches the opener with it.
    if (!isLaunchableUrl(address)) {
        result.success(engine::Value(false));
        return;
    }
    // Answered from the address rules alone; the desktop is not asked, so a later launch can still
    // return false.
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
    // The handler owns the opener, moved into it. The reply object may be released when the
    // handler returns, since the call has been answered by then.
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
