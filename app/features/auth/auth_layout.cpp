/*
 * Computes margins and key sizes for the authentication pages, and names the partner browser's
 * window where the build has one.
 */
#include "auth_layout.h"

#include <algorithm>

namespace zivra::auth {

namespace {
double extra(double width) { return width >= 900 ? width - 900 : 0; }
}

double AuthLayout::cardStartMargin(double width, bool centred) { return centred ? extra(width) / 2 : 0; }
double AuthLayout::cardEndMargin(double width, bool) { return extra(width) / 2; }
double AuthLayout::padSideMargin(double width) { return width >= 900 ? (width - 900) / 3 : 0; }
// Three gaps of 12 are taken off first: height 300 gives (300 - 36) / 4 = 66, while 400 gives 91,
// capped at 72.
double AuthLayout::padKeySize(double height) { return std::clamp((height - 3 * 12) / 4, 32.0, 72.0); }

QString AuthLayout::partnerBrowserUrl()
{
#ifdef ZIVRA_AUTH_WEBENGINE
    return QStringLiteral("qrc:/Zivra/Auth/PartnerBrowserPluginWindow.qml");
#else
    return QString();
#endif
}

} // namespace zivra::auth
