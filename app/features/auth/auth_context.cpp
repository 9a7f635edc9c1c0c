/*
 * Decides whether the partner sign-in can start, checking the build first and then the engine; an
 * empty reason means it can.
 */
#include "auth_services.h"

#include "auth_logging.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

namespace zivra::auth {

std::optional<PartnerSignInError> partnerSignInUnavailable(const AuthContext &context)
{
    QString why;
    if (!context.partnerBrowser)
        why = QStringLiteral("this build has no in-app browser");
    else
        why = context.browserEngine->refusal();
    if (why.isEmpty())
        return std::nullopt;
    qCWarning(lcAuth).noquote() << "partner sign-in not available:" << why;
    // Account activation shows an alert for "-2", unlike "-1", which it handles silently.
    return PartnerSignInError{QStringLiteral("-2"),
                              context.shell->translate(QStringLiteral("The Tesa sign-in is not available here"))};
}
} // namespace zivra::auth
