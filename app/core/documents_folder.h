// The application's documents folder: statements and receipts are written
// here, owner-only, and it is emptied when the customer signs out.
#pragma once

#include <QString>

namespace engine {
class BinaryMessenger;
}

namespace zivra {

// The folder, created (owner-only) when missing; empty when it cannot be.
QString documentsFolder();
// Removes every file of the folder.
void forgetDocuments();

// The engine's messenger for the plug-ins' channels; null outside the host.
engine::BinaryMessenger *platformMessenger();
void setPlatformMessenger(engine::BinaryMessenger *messenger);

} // namespace zivra
