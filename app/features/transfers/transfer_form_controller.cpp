#include "transfer_form_controller.h"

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

void TransferFormController::startFlow()
{
    BuiltProcess built = buildProcess();
    QPointer<TransferFormController> self(this);
    m_ports.flow.start(
        false,
        [self](const ApiResponse &) {
            if (!self)
                return;
            self->startOver();
            if (self->m_onSuccess)
                self->m_onSuccess();
        },
        std::move(built.process), std::move(built.options));
}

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

QString TransferFormController::tr(const QString &key) const
{
    return m_ports.locale.translate(key);
}

void TransferFormController::showError(const QString &key)
{
    showAlert(m_ports.popups, tr(key));
}

void showAlert(Popups &popups, const QString &message)
{
    QCoro::connect(popups.showErrorAlert(message), qApp, [](const QVariant &) {});
}

} // namespace zivra::transfers
