// The host's side of the secure-storage channel. Registration installs only a
// small handler; the store itself (its cipher and the secret service) is a
// library of its own, opened beside this one on the channel's first call.
#include "secure_storage_plugin.h"

#include "secure_storage_backend.h"
#include "secure_storage_channel.h"

#include "engine/channels.h"
#include "engine/embedding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>

#include <memory>

#if defined(__unix__)
#include <dlfcn.h>
#endif

namespace {

// The folder this plug-in library was loaded from (the backend sits beside it).
QString pluginFolder()
{
#if defined(__unix__)
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&SecureStoragePluginRegisterWithRegistrar), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
#endif
    return QCoreApplication::applicationDirPath();
}

engine::MethodChannel::Handler openBackend(const QString &storeFolder)
{
    QLibrary library(QDir(pluginFolder()).filePath(QString::fromLatin1(kSecureStorageBackendName)));
    // Never unloaded, not even by Qt's clean-up at exit: the handler's code
    // and its statics live in it for as long as the channel keeps it.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    auto entry = reinterpret_cast<SecureStorageBackendHandlerFunction>(library.resolve(kSecureStorageBackendEntry));
    if (!entry) {
        qWarning("secure storage: its library could not be opened: %s", qPrintable(library.errorString()));
        return {};
    }
    engine::MethodChannel::Handler handler;
    entry(storeFolder.toUtf8().constData(), &handler);
    return handler;
}

} // namespace

void SecureStoragePluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    struct Backend
    {
        QString folder;
        engine::MethodChannel::Handler handler;
        bool opened = false;
    };
    auto backend = std::make_shared<Backend>();
    backend->folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                          .filePath(QStringLiteral("secure_storage"));
    engine::MethodChannel channel(registrar->messenger(), plugins::kSecureStorageChannel);
    channel.setMethodCallHandler([backend](const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result) {
        if (!backend->opened) {
            backend->opened = true;
            backend->handler = openBackend(backend->folder);
        }
        if (!backend->handler) {
            result->error("unavailable", "the secure store could not be opened");
            return;
        }
        backend->handler(call, std::move(result));
    });
}
