#include "profile_menu_controller.h"

#include <QPointer>

namespace zivra::shell {

ProfileMenuController::ProfileMenuController(ProfileMenuPorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
{
}

QVariantList ProfileMenuController::rows() const
{
    struct Entry {
        const char *id, *title, *subtitle, *glyph;
        bool customersOnly, divider;
    };
    static const Entry entries[] = {
        {"groups", "Groups", "List of payment groups", "\ue7ef", true, false},
        {"favorites", "Favorites", "List of bill payment subscribers", "\ue838", true, false},
        {"frequent", "Frequent payments", "List of frequent payments", "\ue192", true, false},
        {"history", "Payment History", "Details history about your transactions", "\ue889", true, false},
        {"profile", "Profile", "Information about account holder", "\ue7fd", true, false},
        {"devices", "Devices", "Information about currently connected device", "\ue32c", false, false},
        {"password", "Account Password", "Modify your account password", "\ue897", true, true},
    };
    const bool nonCustomer = m_ports.session.isNonCustomer();
    const auto tr = [this](const char *key) { return m_ports.texts.translate(QString::fromUtf8(key)); };
    QVariantList out;
    for (const Entry &e : entries) {
        if (e.customersOnly && nonCustomer)
            continue;
        out.append(QVariantMap{{QStringLiteral("id"), QString::fromUtf8(e.id)},
                               {QStringLiteral("title"), tr(e.title)},
                               {QStringLiteral("subtitle"), tr(e.subtitle)},
                               {QStringLiteral("glyph"), QString::fromUtf8(e.glyph)},
                               {QStringLiteral("divider"), e.divider}});
    }
    return out;
}

void ProfileMenuController::openRow(const QString &id)
{
    const auto go = [this](const char *route) {
        m_ports.navigator.open(QString::fromUtf8(route));
    };
    if (id == QLatin1String("groups")) {
        go("/app/groups");
    } else if (id == QLatin1String("favorites")) {
        go("/app/subscribers");
    } else if (id == QLatin1String("frequent")) {
        go("/app/favorites");
    } else if (id == QLatin1String("history")) {
        m_ports.paymentHistory.open(false);
    } else if (id == QLatin1String("profile")) {
        go("/app/profile/edit");
    } else if (id == QLatin1String("devices")) {
        go("/app/profile/devices");
    } else if (id == QLatin1String("password")) {
        go("/app/profile/passwordChange");
    }
}

void ProfileMenuController::logout()
{
    m_ports.logout.ask();
}

} // namespace zivra::shell
