// Opening an address outside the application (web pages, phone numbers, the
// partner wallet) with a fallback address and a failure message.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class BinaryMessenger;
}

namespace zivra {

// The platform's URL launcher as the application reaches it.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    virtual QCoro::Task<bool> canLaunch(QString url) = 0;
    virtual QCoro::Task<bool> launch(QString url, QString mode) = 0;
};

// The launcher of the url_launcher plug-in, over its channel.
std::shared_ptr<UrlLauncher> pluginUrlLauncher(engine::BinaryMessenger *messenger);

// The process-wide launcher; none until start-up installs one (then every
// address counts as one that cannot be opened).
void setUrlLauncher(std::shared_ptr<UrlLauncher> launcher);
std::shared_ptr<UrlLauncher> urlLauncher();

// The schemes the application ever hands to the launcher: http, https, tel
// and the partner wallet's "kivapp".
bool isExternalLinkScheme(const QString &address);

struct ExternalLinkOptions
{
    QString mode = QStringLiteral("platformDefault");
    std::optional<QString> fallback;
    // Runs instead of the error alert when neither address opens.
    std::function<QCoro::Task<>()> onFail;
};

// True when an address was opened. The address itself is never logged: a
// link can carry a payment token or a customer's number.
QCoro::Task<bool> openExternalLink(std::optional<QString> address, ExternalLinkOptions options = {});

} // namespace zivra
