/*
 * Answers the secure-storage channel by checking a call's arguments and running it on an
 * EncryptedStore. secureStorageHandler() puts off fetching the key until the first call, queues
 * what arrives before the key is known, and answers the queue in order once the store is loaded.
 * The handler and the key callback share that state without a lock, so they must run on the same
 * thread. The exported entry point joins a vault and this handler for one folder.
 */
#include "secure_storage_backend.h"

#include "encrypted_store.h"
#include "key_vault.h"
#include "secure_storage_channel.h"

#include "engine/channels.h"

#include <QDir>

#include <memory>
#include <utility>
#include <vector>

namespace plugins {

namespace {

// Null when the arguments are not a map, lack the name or hold no string under it. The pointer
// reaches into arguments and is valid only as long as they are.
const std::string *stringArgument(const engine::Value &arguments, const char *name)
{
    const auto *map = arguments.get<engine::ValueMap>();
    if (!map)
        return nullptr;
    const auto it = map->find(engine::Value(std::string(name)));
    return it == map->end() ? nullptr : it->second.get<std::string>();
}

} // namespace

// Each path answers result exactly once. A missing key is refused, but an empty one is accepted as
// a key like others.
void handleSecureStorageCall(EncryptedStore &store, const engine::MethodCall &call, engine::MethodResult &result)
{
    const std::string *key = stringArgument(call.arguments, "key");
    if (call.method == "read" || call.method == "containsKey" || call.method == "write" || call.method == "delete") {
        if (!key) {
            result.error("bad_arguments", "a key is required");
            return;
        }
    }
    const QString qkey = key ? QString::fromStdString(*key) : QString();
    if (call.method == "read") {
        const auto value = store.value(qkey);
        // An absent key is a success with an empty Value, not an error.
        result.success(value ? engine::Value(value->toStdString()) : engine::Value());
    } else if (call.method == "containsKey") {
        result.success(engine::Value(store.contains(qkey)));
    } else if (call.method == "write") {
        const std::string *value = stringArgument(call.arguments, "value");
        if (!value) {
            result.error("bad_arguments", "a text value is required");
            return;
        }
        if (store.set(qkey, QString::fromStdString(*value)))
            result.success();
        else
            result.error("write_failed", "the secure store could not be written");
    } else if (call.method == "delete") {
        if (store.remove(qkey))
            result.success();
        else
            result.error("write_failed", "the secure store could not be written");
    } else if (call.method == "readAll") {
        engine::ValueMap all;
        for (auto it = store.values().begin(); it != store.values().end(); ++it)
            all.emplace(engine::Value(it.key().toStdString()), engine::Value(it.value().toStdString()));
        result.success(engine::Value(std::move(all)));
    } else if (call.method == "deleteAll") {
        if (store.clear())
            result.success();
        else
            result.error("write_failed", "the secure store could not be written");
    } else {
        result.notImplemented();
    }
}

// Works at once and takes the key from the file alone, without a vault. A rejected file still
// gives a usable, empty store; loadState() tells the difference.
std::shared_ptr<EncryptedStore> openSecureStore(const QString &folder)
{
    const QByteArray key = loadOrCreateKey(QDir(folder).filePath(QStringLiteral("store.key")));
    auto store = std::make_shared<EncryptedStore>(QDir(folder).filePath(QStringLiteral("store.bin")), key);
    store->load();
    return store;
}

engine::MethodChannel::Handler secureStorageHandler(const QString &folder, std::shared_ptr<KeyVault> vault)
{
    // The key is asked for on the first call (the secret service, or the key
    // file and the cipher's first use), not while the window is still to
    // show; calls that come before it is known wait for it.
    struct Pending
    {
        // Null until the key is known and the file loaded; once set, calls are answered directly
        // instead of queued.
        std::shared_ptr<EncryptedStore> store;
        // Handed over on the first call and null from then on.
        std::shared_ptr<KeyVault> vault;
        bool asked = false;
        std::vector<std::pair<engine::MethodCall, std::unique_ptr<engine::MethodResult>>> waiting;
    };
    auto pending = std::make_shared<Pending>();
    pending->vault = std::move(vault);
    return [pending, folder](const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result) {
        if (pending->store) {
            handleSecureStorageCall(*pending->store, call, *result);
            return;
        }
        // Queued before the key is asked for: without a vault, obtainStoreKey() calls back before
        // it returns, and this call must already be in the list to be answered.
        pending->waiting.emplace_back(call, std::move(result));
        // Sets the flag and yields its old value: false for the first call, which goes on to ask
        // for the key, true for later ones, which just wait.
        if (std::exchange(pending->asked, true))
            return;
        obtainStoreKey(QDir(folder).filePath(QStringLiteral("store.key")), std::move(pending->vault),
                       [pending, folder](QByteArray key) {
                           // An empty key still gives a store, so waiting calls get their answers:
                           // reads find nothing and writes end in "write_failed".
                           auto store = std::make_shared<EncryptedStore>(
                               QDir(folder).filePath(QStringLiteral("store.bin")), key);
                           store->load();
                           pending->store = store;
                           // The store is already published and the list is moved out first, so a
                           // call made while these are being answered is handled directly and
                           // cannot alter the vector being walked.
                           auto waiting = std::move(pending->waiting);
                           for (auto &[waitingCall, waitingResult] : waiting)
                               handleSecureStorageCall(*store, waitingCall, *waitingResult);
                       });
    };
}

void registerSecureStorage(engine::BinaryMessenger *messenger, const QString &folder, std::shared_ptr<KeyVault> vault)
{
    engine::MethodChannel channel(messenger, kSecureStorageChannel);
    channel.setMethodCallHandler(secureStorageHandler(folder, std::move(vault)));
}

void registerSecureStorage(engine::BinaryMessenger *messenger, std::shared_ptr<EncryptedStore> store)
{
    // The channel object only installs the handler; the handler keeps the store.
    engine::MethodChannel channel(messenger, kSecureStorageChannel);
    // For a store that is already open, so no call has to wait for a key.
    channel.setMethodCallHandler([store](const engine::MethodCall &call, std::unique_ptr<engine::MethodResult> result) {
        handleSecureStorageCall(*store, call, *result);
    });
}

} // namespace plugins

// With either pointer null, *handler stays as it was; the host reports "unavailable" when its
// handler is left empty.
void SecureStorageBackendHandler(const char *folderUtf8, engine::MethodChannel::Handler *handler)
{
    if (!folderUtf8 || !handler)
        return;
    // Copied because the handler outlives the caller's text, which openBackend() passes from a
    // temporary.
    const QString folder = QString::fromUtf8(folderUtf8);
    *handler = plugins::secureStorageHandler(folder, plugins::secretServiceVault(folder));
}
