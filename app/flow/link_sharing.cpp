/*
 * Builds the link of a shared token and shares a text through the clipboard with a short notice.
 */
#include "link_sharing.h"

#include "flow_services.h"

#include <QUrl>
#include <QVariantMap>

namespace zivra::flow {

QString sharingLink(const QString &baseUrl, const QString &token)
{
    if (token.isEmpty())
        return {};
    QString base = baseUrl;
    // Trailing slashes go first, so the joined link has exactly one slash before "sharing",
    // however the base was written.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/sharing/") + pathSegment(token);
}

void shareText(FlowClipboard &clipboard, FlowOverlays &overlays, const QString &text)
{
    if (text.isEmpty())
        return;
    clipboard.copy(text);
    overlays.showBar(QUrl(QStringLiteral("qrc:/Zivra/Core/ReferenceCopiedBar.qml")),
                     {{QStringLiteral("text"), QStringLiteral("Link copied to clipboard")}}, 2000);
}

} // namespace zivra::flow
