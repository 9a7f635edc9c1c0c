/*
 * Fills the menu's row model and turns a tapped row's id into an action. The rows are built once,
 * from the role and texts at construction; openRow then matches the ids that profileMenuRows gave
 * them, and an unknown id does nothing.
 */
#include "profile_menu_controller.h"

#include <QPointer>

namespace zivra::shell {

ProfileMenuController::ProfileMenuController(ProfileMenuPorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_rows(new ProfileMenuRowsModel(this))
{
    m_rows->setRows(profileMenuRows(m_ports.session.isNonCustomer(),
                                    [this](const QString &key) { return m_ports.texts.translate(key); }));
}

void ProfileMenuController::openRow(const QString &id)
{
    const auto go = [this](const char *route) {
        m_ports.navigator.open(QString::fromUtf8(route));
    };
    if (id == QLatin1String("groups")) {
        go("/app/groups");
    } else if (id == QLatin1String("favorites")) {
        // Ids and routes differ: "favorites" leads to subscribers, "frequent" to /app/favorites.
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
