// The profile section's menu: its rows by role and where each leads.
#pragma once

#include "base_controller.h"
#include "page_state.h"
#include "ports.h"
#include "profile_menu_rows_model.h"
#include "shell_services.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::shell {

// What the profile menu needs of the application, owned by compose.
struct ProfileMenuPorts
{
    ShellSession &session;
    ShellTexts &texts;
    Navigator &navigator;
    PaymentHistory &paymentHistory;
    LogoutPrompt &logout;
    RefreshEvents &events;
};

class ProfileMenuController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the profile route")
    Q_PROPERTY(zivra::shell::ProfileMenuRowsModel *rows READ rows CONSTANT FINAL)
public:
    explicit ProfileMenuController(ProfileMenuPorts ports, QObject *parent = nullptr);
    // Customers-only rows are left out for other users.
    ProfileMenuRowsModel *rows() const { return m_rows; }
    Q_INVOKABLE void openRow(const QString &id);
    Q_INVOKABLE void logout();

private:
    ProfileMenuPorts m_ports;
    ProfileMenuRowsModel *m_rows;
};

} // namespace zivra::shell
