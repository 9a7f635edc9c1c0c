/*
 * Carries out the buttons of shared prompts and checks for an on-screen keyboard, with a defined
 * result when the store, the callback or the home is missing.
 */
#include "shared_callbacks.h"

#include "shell_logging.h"

#include "home_controller.h"
#include "preferences.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <cmath>

namespace zivra::shell {

void acceptContactAccess(Preferences *preferences, const std::function<void(bool)> &answer, const QString &key)
{
    // Without a store only the saved consent is lost; the caller still gets its answer.
    if (preferences)
        preferences->setBoolean(key, true);
    if (answer)
        answer(true);
}

void declineContactAccess(const std::function<void(bool)> &answer)
{
    if (answer)
        answer(false);
}

void retryAccountsLoad(home::HomeController *home)
{
    if (!home) {
        qCInfo(lcShell) << "accounts retry without a home controller";
        return;
    }
    QCoro::connect(home->loadHome(true), home, [] {});
}

bool isViewInsetCleared(const QRectF &keyboardRectangle)
{
    const qreal inset = keyboardRectangle.height();
    return !std::isnan(inset) && inset <= 0;
}

bool isViewInsetCleared()
{
    // The input method belongs to a GUI application; under any other the empty rectangle, with
    // height 0, counts as cleared.
    QInputMethod *input = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::inputMethod()
                                                                                       : nullptr;
    return isViewInsetCleared(input ? input->keyboardRectangle() : QRectF());
}

} // namespace zivra::shell
