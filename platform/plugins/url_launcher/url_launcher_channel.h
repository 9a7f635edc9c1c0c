// The URL-launcher channel: its name, the schemes it opens, and the host
// side's handler (shared with the tests).
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace engine {
class BinaryMessenger;
class MethodResult;
struct MethodCall;
} // namespace engine

namespace plugins {

inline constexpr const char *kUrlLauncherChannel = "plugins.zivra/url_launcher";

// Only web pages, phone numbers and the partner wallet's own links leave the
// application; anything else (files, scripts, other programs) never does.
inline bool isLaunchableUrl(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("tel"))
        return !url.path().isEmpty();
    return scheme == QLatin1String("kivapp");
}

// Hands an address to the desktop; true when the desktop took it.
using UrlOpener = std::function<bool(const QUrl &url)>;

// Methods: canLaunch {url} -> bool, launch {url, mode} -> bool,
// openFile {path} -> "opened", "noApplication" or "refused" (only the
// application's own PDF and CSV documents are opened), showFolder {path}
// -> bool (the folder of an existing file, after a "Save as…").
void handleUrlLauncherCall(const UrlOpener &open, const engine::MethodCall &call, engine::MethodResult &result);
void registerUrlLauncher(engine::BinaryMessenger *messenger, UrlOpener open);

} // namespace plugins
