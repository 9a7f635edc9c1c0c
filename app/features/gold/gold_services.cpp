/*
 * Shows an error alert without waiting for its answer, tied to the application object instead of a
 * page.
 */
#include "gold_services.h"

#include <QCoreApplication>

namespace zivra::gold {

void showGoldAlert(Popups &popups, const QString &message)
{
    QCoro::connect(popups.showErrorAlert(message), qApp, [](const QVariant &) {});
}

} // namespace zivra::gold
