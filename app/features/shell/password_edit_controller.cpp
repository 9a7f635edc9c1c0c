/*
 * Checks the current password, sends the change and closes the page on success.
 * submitPasswordChange validates and starts submit, a coroutine that keeps m_sending raised while
 * the request runs; changed() tells QML about both that flag and m_currentError.
 */
#include "password_edit_controller.h"

#include <QPointer>

namespace zivra::shell {

PasswordEditController::PasswordEditController(PasswordEditPorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
{
}

bool PasswordEditController::validateCurrent(const QString &current)
{
    const QString error = current.isEmpty() ? m_ports.texts.translate(QStringLiteral("This field is required")) : QString();
    if (error != m_currentError) {
        m_currentError = error;
        Q_EMIT changed();
    }
    return error.isEmpty();
}

void PasswordEditController::submitPasswordChange(const QString &current, const QString &newPassword,
                                                  const QString &confirmation, bool formValid)
{
    const bool currentValid = validateCurrent(current);
    // validateCurrent has already run, so its error shows even if another check stops the request;
    // m_sending drops a second tap.
    if (!currentValid || !formValid || newPassword != confirmation || m_sending)
        return;
    QCoro::connect(submit(current, newPassword), this, [] {});
}

QCoro::Task<> PasswordEditController::submit(QString current, QString newPassword)
{
    // The controller can be destroyed during an await, so self is tested before members are used
    // again.
    QPointer<PasswordEditController> self(this);
    m_sending = true;
    Q_EMIT changed();
    m_ports.popups.showPleaseWait();
    const std::optional<QString> problem = co_await m_ports.api.changePassword(std::move(current), std::move(newPassword));
    if (!self)
        co_return;
    m_sending = false;
    Q_EMIT changed();
    if (problem) {
        QCoro::connect(m_ports.popups.showErrorAlert(*problem), this, [](QVariant) {});
        co_return;
    }
    // The page closes once the notice does.
    SuccessDialogOptions done;
    done.message = m_ports.texts.translate(QStringLiteral("Password changed successfully"));
    co_await m_ports.popups.showSuccessDialog(std::move(done));
    if (!self)
        co_return;
    m_ports.navigator.back();
}

} // namespace zivra::shell
