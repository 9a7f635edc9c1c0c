// The secure store's own library: the cipher (OpenSSL) and the desktop's
// secret service (libsecret and GLib's object and I/O libraries) behind the
// channel's handler. The host's plug-in opens it on the channel's first call,
// so none of them loads with the host before its window shows.
#pragma once

#include "engine/channels.h"

#if defined(_WIN32)
#define SECURE_STORAGE_BACKEND_EXPORT __declspec(dllexport)
#else
#define SECURE_STORAGE_BACKEND_EXPORT __attribute__((visibility("default")))
#endif

// Sets *handler to the channel's handler for the store in folderUtf8.
extern "C" SECURE_STORAGE_BACKEND_EXPORT void SecureStorageBackendHandler(const char *folderUtf8,
                                                                          engine::MethodChannel::Handler *handler);
using SecureStorageBackendHandlerFunction = void (*)(const char *, engine::MethodChannel::Handler *);
inline constexpr const char *kSecureStorageBackendEntry = "SecureStorageBackendHandler";
// The library's base name, beside the plug-in (lib...so / ....dll).
inline constexpr const char *kSecureStorageBackendName = "secure_storage_backend";
