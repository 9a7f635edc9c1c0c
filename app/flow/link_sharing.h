// Shared links as the bank writes them, and sharing a text on a desktop.
#pragma once

#include <QString>

namespace zivra::flow {

class FlowClipboard;
class FlowOverlays;

// The link of a shared token on the server in use: the base address,
// "/sharing/" and the token. Empty without a token (nothing to share).
QString sharingLink(const QString &baseUrl, const QString &token);

// The desktop's share sheet only saves files: a text goes to the clipboard
// and a bar at the foot of the window says so. An empty text does nothing.
// The text (a link carries a token) is never logged.
void shareText(FlowClipboard &clipboard, FlowOverlays &overlays, const QString &text);

} // namespace zivra::flow
