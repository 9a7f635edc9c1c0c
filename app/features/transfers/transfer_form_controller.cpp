/*
 * Carries the behaviour shared by the transfer forms: start, retry, state changes, alerts and the
 * hand-over to the transaction flow. A start resets the form and then loads it, while a retry
 * loads again only if no accounts are there. On the flow's success the form goes back to its first
 * step before the owner's handler runs.
 */
#include "transfer_form_controller.h"

#include "transfers_logging.h"

#include "ports.h"

#include <QPointer>

namespace zivra::transfers {

TransferFormController::TransferFormController(TransferPorts ports, int stepCount, SuccessHandler onSuccess,
                                               QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_stepCount(stepCount)
    , m_onSuccess(std::move(onSuccess))
    , m_exchange(new flow::ExchangeController(m_ports.exchange, m_ports.popups, this))
{
}

void TransferFormController::onStart()
{
    BaseController::onStart();
    resetForm();
    runDetached(loadForm());
}

void TransferFormController::repeat(TransferRecord) {}

void TransferFormController::retry()
{
    if (!accountsLoaded())
        runDetached(loadForm());
}

void TransferFormController::startFlow()
{
    BuiltProcess built = buildProcess();
    if (!built.process) {
        qCWarning(lcTransfers) << "a form without a process asked for the transaction flow";
        return;
    }
    // The flow can outlast the form, so its success handler holds a QPointer and does nothing once
    // the form is gone.
    QPointer<TransferFormController> self(this);
    m_ports.flow.start(
        false,
        [self](const ApiResponse &) {
            if (!self)
                return;
            self->startOver();
            self->succeeded();
        },
        std::move(built.process), std::move(built.options));
}

void TransferFormController::succeeded()
{
    if (m_onSuccess)
        m_onSuccess();
}

// The result lets a caller skip work tied to entering a step: on step 2, changeStep(2) emits
// nothing and returns false.
bool TransferFormController::changeStep(int step)
{
    if (m_step == step)
        return false;
    m_step = step;
    Q_EMIT stepChanged();
    return true;
}

void TransferFormController::setListState(int state)
{
    if (m_listState == state)
        return;
    m_listState = state;
    Q_EMIT listStateChanged();
}

void TransferFormController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

QString TransferFormController::tr(const QString &key) const
{
    return m_ports.locale.translate(key);
}

void TransferFormController::showError(const QString &key)
{
    showErrorText(tr(key));
}

void TransferFormController::showErrorText(const QString &text)
{
    showAlert(m_ports.popups, text);
}

void showAlert(Popups &popups, const QString &message)
{
    // Shows the alert without waiting for it; the empty handler drops the answer. With qApp as
    // context, the alert does not depend on the form that raised it.
    QCoro::connect(popups.showErrorAlert(message), qApp, [](const QVariant &) {});
}

} // namespace zivra::transfers
