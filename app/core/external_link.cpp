/*
 * Opens addresses through one replaceable process-wide launcher. The main address is tried first,
 * then the fallback, and each must pass the scheme check and the launcher's own canLaunch before
 * it is launched. When neither opens, the caller's failure handler or an error alert is awaited
 * before false is returned.
 */
#include "external_link.h"

#include "core_logging.h"
#include "popup_service.h"

#include "url_launcher_channel.h"
#include "url_launcher_client.h"

namespace zivra {

namespace {

// Adapts the plug-in's client to the UrlLauncher interface, so callers do not depend on the
// channel.
class PluginUrlLauncher : public UrlLauncher
{
public:
    explicit PluginUrlLauncher(engine::BinaryMessenger *messenger) : m_client(messenger) {}
    QCoro::Task<bool> canLaunch(QString url) override { return m_client.canLaunch(std::move(url)); }
    QCoro::Task<bool> launch(QString url, QString mode) override { return m_client.launch(std::move(url), std::move(mode)); }

private:
    plugins::UrlLauncherClient m_client;
};

std::shared_ptr<UrlLauncher> &launcherSlot()
{
    static std::shared_ptr<UrlLauncher> slot;
    return slot;
}

// Refused schemes never reach the launcher.
QCoro::Task<bool> tryOpen(std::shared_ptr<UrlLauncher> launcher, QString address, QString mode)
{
    // A missing launcher, a blank address and a refused scheme all count as "not opened", which
    // lets the caller go on to the fallback.
    if (!launcher || address.trimmed().isEmpty() || !isExternalLinkScheme(address))
        co_return false;
    const bool can = co_await launcher->canLaunch(address);
    if (!can)
        co_return false;
    const bool opened = co_await launcher->launch(address, mode);
    co_return opened;
}

} // namespace

std::shared_ptr<UrlLauncher> pluginUrlLauncher(engine::BinaryMessenger *messenger)
{
    return std::make_shared<PluginUrlLauncher>(messenger);
}

void setUrlLauncher(std::shared_ptr<UrlLauncher> launcher)
{
    launcherSlot() = std::move(launcher);
}

std::shared_ptr<UrlLauncher> urlLauncher()
{
    return launcherSlot();
}

bool isExternalLinkScheme(const QString &address)
{
    return plugins::isLaunchableUrl(address);
}

QCoro::Task<bool> openExternalLink(std::optional<QString> address, ExternalLinkOptions options)
{
    // Kept for the whole call: a launcher replaced meanwhile must not vanish under it.
    const std::shared_ptr<UrlLauncher> launcher = urlLauncher();
    if (address) {
        // The main address is launched with "platformDefault"; options.mode applies to the
        // fallback only.
        const bool opened = co_await tryOpen(launcher, *address, QStringLiteral("platformDefault"));
        if (opened)
            co_return true;
    }
    if (options.fallback) {
        const bool opened = co_await tryOpen(launcher, *options.fallback, options.mode);
        if (opened)
            co_return true;
    }
    qCInfo(lcCore) << "an external link could not be opened";
    // The handler replaces the alert but not the result: the caller still gets false.
    if (options.onFail) {
        co_await options.onFail();
        co_return false;
    }
    co_await showErrorAlert(QStringLiteral("you_dont_have_the_right_app_to_open_this_type_of_link"));
    co_return false;
}

} // namespace zivra
