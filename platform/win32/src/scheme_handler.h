// The desktop's own entry for a URL scheme registered in the registry.
#pragma once

#include <QString>

namespace win32 {

class RegistryStore;

// Called after every value written: when the value is the open command of a
// URL scheme, writes the matching XDG desktop file.
void onRegistryValueSet(const RegistryStore &store, const QString &keyPath, const QString &valueName);

// The Exec line of a desktop entry for a command text of the form
// "<program>" "%1"; empty when the program cannot be written safely.
QString desktopExecLine(const QString &command);

} // namespace win32
