/*
 * Translates the authentication screens' alert and notice into the option structures of the shared
 * popups. Handlers pass through callback(), which wraps a plain function in the coroutine type the
 * popups take.
 */
#include "auth_alerts.h"

namespace zivra::auth {

namespace {

PopupCallback callback(std::function<void()> f)
{
    // An empty function has to stay an empty callback: once wrapped it would look set, and calling
    // it would throw std::bad_function_call.
    if (!f)
        return {};
    return [f]() -> QCoro::Task<QVariant> {
        f();
        co_return QVariant();
    };
}

} // namespace

void showAlert(Popups &popups, AlertRequest alert)
{
    AlertOptions options;
    options.closeText = alert.withClose ? QStringLiteral("Close") : QString();
    options.onClose = callback(std::move(alert.onClose));
    options.confirmText = alert.confirmText;
    options.onConfirm = callback(std::move(alert.onConfirm));
    options.overLock = alert.overLock;
    popups.showErrorAlert(alert.message, std::move(options));
}

void showNotice(Popups &popups, QString message, QString confirmText, std::function<void()> onConfirm)
{
    InfoDialogOptions options;
    options.confirmText = std::move(confirmText);
    options.onConfirm = callback(std::move(onConfirm));
    options.closeText = QString();
    options.dismissible = false;
    popups.showInfoDialog(std::move(message), std::move(options));
}

} // namespace zivra::auth
