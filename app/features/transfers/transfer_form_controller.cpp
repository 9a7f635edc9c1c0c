#include "transfer_form_controller.h"

#include <QPointer>

namespace zivra::transfers {

TransferFormController::TransferFormController(TransferServices services, int stepCount, SuccessHandler onSuccess,
                                               QObject *parent)
    : BaseController(parent)
    , m_services(std::move(services))
    , m_stepCount(stepCount)
    , m_onSuccess(std::move(onSuccess))
    , m_exchange(new flow::ExchangeController(*m_services.exchangeApi, *m_services.popups, this))
{
}

void TransferFormController::startFlow()
{
    BuiltProcess built = buildProcess();
    QPointer<TransferFormController> self(this);
    m_services.startTransaction(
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

QString TransferFormController::tr(const QString &key) const
{
    return m_services.translate ? m_services.translate(key) : key;
}

void TransferFormController::showError(const QString &key)
{
    if (m_services.showError)
        m_services.showError(tr(key));
}

} // namespace zivra::transfers
