#include "transfer_form_controller.h"

namespace zivra::transfers {

TransferFormController::TransferFormController(TransferServices services, QObject *parent)
    : BaseController(parent)
    , m_services(std::move(services))
{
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
