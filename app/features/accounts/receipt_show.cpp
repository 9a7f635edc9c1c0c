/*
 * Opens a receipt as an overlay popup and ties its controller to that popup. setServices() has to
 * come first, as show() builds the controller from the stored services.
 */
#include "receipt_show.h"

#include "popup_service.h"
#include "state/overlay.h"

namespace zivra::accounts::receipt {

namespace {

ServicesPtr &slot()
{
    static ServicesPtr services;
    return services;
}

} // namespace

void setServices(ServicesPtr services) { slot() = std::move(services); }
ServicesPtr services() { return slot(); }

bool show(const Receipt &receipt, const QString &downloadUrl, const QVariantMap &query, ReceiptOnClose onClose)
{
    ServicesPtr s = slot();
    if (!s)
        return false;
    auto *controller = new ReceiptViewController(s, receipt, downloadUrl, query, std::move(onClose));
    state::OverlayEntry *entry = showOverlayWidget(QUrl(QStringLiteral("qrc:/Zivra/Accounts/ReceiptView.qml")),
                                                   {{QStringLiteral("controller"), QVariant::fromValue(controller)}},
                                                   false);
    if (!entry) {
        // No popup took the controller, so it is freed here.
        delete controller;
        return false;
    }
    // From here the popup owns the controller, which is deleted with it.
    controller->setParent(entry);
    QObject::connect(entry, &state::OverlayEntry::finished, controller, [controller] { controller->viewClosed(); });
    return true;
}

} // namespace zivra::accounts::receipt
