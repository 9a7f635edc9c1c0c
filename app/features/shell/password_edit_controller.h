// The password change: the current password's rule, then the request.
#pragma once

#include "base_controller.h"
#include "page_state.h"
#include "ports.h"
#include "shell_services.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::shell {

// What the password change needs of the application, owned by compose.
struct PasswordEditPorts
{
    ProfileApi &api;
    Popups &popups;
    Navigator &navigator;
    ShellTexts &texts;
    RefreshEvents &events;
};

class PasswordEditController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the password route")
    Q_PROPERTY(QString currentError READ currentError NOTIFY changed FINAL)
    Q_PROPERTY(bool sending READ sending NOTIFY changed FINAL)
public:
    explicit PasswordEditController(PasswordEditPorts ports, QObject *parent = nullptr);

    QString currentError() const { return m_currentError; }
    bool sending() const { return m_sending; }
    // The current password's rule ("This field is required" when empty).
    Q_INVOKABLE bool validateCurrent(const QString &current);
    // Sent only when `formValid` (the new-password pair's own rules) and the
    // current password is given.
    Q_INVOKABLE void submitPasswordChange(const QString &current, const QString &newPassword, const QString &confirmation,
                                          bool formValid);
    QCoro::Task<> submit(QString current, QString newPassword);

Q_SIGNALS:
    void changed();

private:
    PasswordEditPorts m_ports;
    QString m_currentError;
    bool m_sending = false;
};

} // namespace zivra::shell
