/*
 * Answers "saveAs" calls by copying a document on a worker thread. The handler reads both paths
 * from the call, starts saveCopy through QtConcurrent, and a future watcher brings the Answer back
 * to the plug-in's thread, where the reply is sent. The two threads share no mutable state: the
 * worker owns its copies of the paths and returns its result by value.
 */
#include "sharing_plugin.h"

#include "sharing_channel.h"

#include "engine/channels.h"
#include "engine/embedding.h"

#include "document_rules.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QObject>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

namespace plugins {

namespace {

// An empty errorCode means success and makes path the meaningful field; the finished handler
// chooses between success and error by that alone.
struct Answer
{
    QString path;
    std::string errorCode;
    QString errorMessage;
};

// Arguments that are no map, a missing key and a value that is no string all give an empty string.
// For the destination, saveCopy then answers "refused".
QString textArgument(const engine::Value &arguments, const char *name)
{
    const auto *map = arguments.get<engine::ValueMap>();
    if (!map)
        return QString();
    const auto it = map->find(engine::Value(std::string(name)));
    const std::string *text = it == map->end() ? nullptr : it->second.get<std::string>();
    return text ? QString::fromStdString(*text) : QString();
}

// The copy is written beside its destination and renamed over it once
// complete (QSaveFile): the chosen file is either the whole document or
// left as it was.
Answer saveCopy(const QString &path, const QString &destination)
{
    if (!isHandledDocument(path))
        return {{}, "refused", QStringLiteral("Not one of the application's documents")};
    const QFileInfo target(destination);
    if (destination.isEmpty() || !target.isAbsolute() || target.isDir())
        return {{}, "refused", QStringLiteral("The destination must be a file")};
    // Saving a document onto itself succeeds without writing. The exists() test must come first:
    // canonicalFilePath() is empty for a missing file, so a missing source and a missing
    // destination would otherwise compare equal and report a save.
    if (target.exists() && target.canonicalFilePath() == QFileInfo(path).canonicalFilePath())
        return {target.absoluteFilePath(), {}, {}};
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return {{}, "unwritable", source.errorString()};
    QSaveFile copy(target.absoluteFilePath());
    if (!copy.open(QIODevice::WriteOnly))
        return {{}, "unwritable", copy.errorString()};
    // Copied in pieces so that memory use does not grow with the document: 150000 bytes pass as
    // 65536, 65536 and 18928.
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(64 * 1024);
        // An empty read before the end is either a plain stop, when the source reports no error,
        // or a failed read, which must drop the partial copy.
        if (chunk.isEmpty()) {
            if (source.error() == QFileDevice::NoError)
                break;
            copy.cancelWriting();
            return {{}, "unwritable", source.errorString()};
        }
        if (copy.write(chunk) != chunk.size()) {
            copy.cancelWriting();
            return {{}, "unwritable", copy.errorString()};
        }
    }
    // Until commit() succeeds nothing has appeared under the destination's name, so a failure here
    // is still reported as "unwritable".
    if (!copy.commit())
        return {{}, "unwritable", copy.errorString()};
    return {target.absoluteFilePath(), {}, {}};
}

class SharingPlugin final : public engine::Plugin
{
public:
    explicit SharingPlugin(engine::BinaryMessenger *messenger) : m_channel(messenger, kSharingChannel)
    {
        m_channel.setMethodCallHandler([this](const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result) {
            handle(call, std::move(result));
        });
    }

private:
    void handle(const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result)
    {
        if (call.method != "saveAs") {
            result->notImplemented();
            return;
        }
        // Taken out of the call now, because the worker runs after this method has returned and
        // must not refer to the call.
        const QString path = textArgument(call.arguments, "path");
        const QString destination = textArgument(call.arguments, "destination");
        // Files may sit on slow disks: copied off the UI thread.
        auto *watcher = new QFutureWatcher<Answer>(&m_context);
        // The reply must outlive this method, so the finished handler holds it; a shared pointer
        // also keeps that lambda copyable.
        std::shared_ptr<engine::MethodResult> reply(std::move(result));
        QObject::connect(watcher, &QFutureWatcher<Answer>::finished, &m_context, [watcher, reply] {
            const Answer answer = watcher->result();
            if (answer.errorCode.empty())
                reply->success(engine::Value(answer.path.toStdString()));
            else
                reply->error(answer.errorCode, answer.errorMessage.toStdString());
            watcher->deleteLater();
        });
        // Started only after the finished signal is connected, so that even a very short copy gets
        // its answer delivered.
        watcher->setFuture(QtConcurrent::run([path, destination] { return saveCopy(path, destination); }));
    }

    // Parent of the watchers and receiver of their signals. Members are destroyed in reverse
    // order, so the channel goes first, then this object takes pending watchers and their handlers
    // with it.
    QObject m_context;
    engine::MethodChannel m_channel;
};

} // namespace

} // namespace plugins

void SharingPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    registrar->addPlugin(std::make_unique<plugins::SharingPlugin>(registrar->messenger()));
}
