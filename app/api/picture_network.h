// The QML engine's network access (service icons, inbox pictures and any
// other picture a view names by address): every request goes through the
// API client's pinned transport, and an address at one of the bank's
// servers goes to the server in use, so pictures follow a failover.
#pragma once

#include "api_service.h"

#include <QUrl>

class QQmlEngine;

namespace zivra {

// The address a picture is fetched from: one at any of the bank's servers
// moves to the server in use; any other stays as it is.
QUrl pictureAddress(const ApiServiceContext &context, const QUrl &url);

// Gives the engine network access managers that fetch through the default
// API service's pinned client. Call before the engine loads anything.
void installPictureNetwork(QQmlEngine *engine);

} // namespace zivra
