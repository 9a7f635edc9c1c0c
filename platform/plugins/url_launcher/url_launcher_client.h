// The application's end of the URL-launcher channel.
#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

namespace engine {
class BinaryMessenger;
}

namespace plugins {

class UrlLauncherClient
{
public:
    explicit UrlLauncherClient(engine::BinaryMessenger *messenger) : m_messenger(messenger) {}
    // False when the host refuses the address or the call failed.
    QCoro::Task<bool> canLaunch(QString url);
    QCoro::Task<bool> launch(QString url, QString mode);
    // "opened", "noApplication", "refused", or "" when the call failed.
    QCoro::Task<QString> openFile(QString path);
    // Shows the folder holding an existing file; false when it could not.
    QCoro::Task<bool> showFolder(QString path);

private:
    engine::BinaryMessenger *m_messenger;
};

} // namespace plugins
