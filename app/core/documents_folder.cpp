/*
 * Creates and empties the documents folder, whose path comes from the plug-in code, and holds the
 * process-wide messenger pointer.
 */
#include "documents_folder.h"

#include "core_logging.h"
#include "document_rules.h"

#include <QDir>
#include <QFile>

namespace zivra {

namespace {

engine::BinaryMessenger *&messengerSlot()
{
    static engine::BinaryMessenger *messenger = nullptr;
    return messenger;
}

} // namespace

QString documentsFolder()
{
    const QString path = plugins::documentsFolderPath();
    if (!QDir().mkpath(path)) {
        qCWarning(lcCore) << "the documents folder could not be made";
        return QString();
    }
    // Runs on every call, so a folder that already existed with wider permissions is narrowed too.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void forgetDocuments()
{
    QDir folder(plugins::documentsFolderPath());
    if (!folder.exists())
        return;
    // Hidden files must be asked for, or dot files would survive; subfolders are not listed and
    // stay.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}

engine::BinaryMessenger *platformMessenger() { return messengerSlot(); }
void setPlatformMessenger(engine::BinaryMessenger *messenger) { messengerSlot() = messenger; }

} // namespace zivra
