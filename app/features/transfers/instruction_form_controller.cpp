#include "instruction_form_controller.h"

namespace zivra::transfers {

InstructionFormController::InstructionFormController(InstructionServices services, QObject *parent)
    : BaseController(parent)
    , m_services(std::move(services))
{
}

void InstructionFormController::onStart()
{
    BaseController::onStart();
    resetForm();
    runDetached(loadForm());
}

void InstructionFormController::reload()
{
    retry();
}

void InstructionFormController::retry()
{
    if (!accountsLoaded())
        runDetached(loadForm());
}

bool InstructionFormController::changeStep(int step)
{
    if (m_step == step)
        return false;
    m_step = step;
    Q_EMIT stepChanged();
    return true;
}

void InstructionFormController::setListState(int state)
{
    if (m_listState == state)
        return;
    m_listState = state;
    Q_EMIT listStateChanged();
}

void InstructionFormController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

QString InstructionFormController::tr(const QString &key) const
{
    return m_services.forms.translate ? m_services.forms.translate(key) : key;
}

void InstructionFormController::showError(const QString &text)
{
    if (m_services.forms.showError)
        m_services.forms.showError(text);
}

void InstructionFormController::showErrorKey(const QString &key)
{
    showError(tr(key));
}

} // namespace zivra::transfers
