// The application's end of the sharing channel.
#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

namespace engine {
class BinaryMessenger;
}

namespace plugins {

// The saved copy's path, or the plug-in's error code ("refused",
// "unwritable"; "unavailable" when nobody answered) and its text.
struct SaveAnswer
{
    QString path;
    QString errorCode;
    QString message;
    bool ok() const { return errorCode.isEmpty(); }
};

class SharingClient
{
public:
    explicit SharingClient(engine::BinaryMessenger *messenger) : m_messenger(messenger) {}
    QCoro::Task<SaveAnswer> saveAs(QString path, QString destination);

private:
    engine::BinaryMessenger *m_messenger;
};

} // namespace plugins
