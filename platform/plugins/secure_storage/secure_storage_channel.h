// The secure-storage channel: its name, and the host side's parts (shared
// with the tests).
#pragma once

#include "engine/channels.h"

#include <QString>

#include <memory>

namespace plugins {

class EncryptedStore;
class KeyVault;

inline constexpr const char *kSecureStorageChannel = "plugins.zivra/secure_storage";

// Opens (or starts) the store in a folder private to the user.
std::shared_ptr<EncryptedStore> openSecureStore(const QString &folder);
// Methods: read {key}, write {key, value}, delete {key}, containsKey {key},
// readAll, deleteAll.
void handleSecureStorageCall(EncryptedStore &store, const engine::MethodCall &call, engine::MethodResult &result);
void registerSecureStorage(engine::BinaryMessenger *messenger, std::shared_ptr<EncryptedStore> store);
// The store in a folder, its key from the vault (none: the key file);
// calls made before the key is known are answered once it is.
engine::MethodChannel::Handler secureStorageHandler(const QString &folder, std::shared_ptr<KeyVault> vault);
void registerSecureStorage(engine::BinaryMessenger *messenger, const QString &folder, std::shared_ptr<KeyVault> vault);

} // namespace plugins
