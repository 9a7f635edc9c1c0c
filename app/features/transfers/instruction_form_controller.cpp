/*
 * Runs the shared life of a form: starting resets it and launches its load, and the setters signal
 * a change only when the value differs. Subclasses supply the reset, the load and the accounts
 * check through virtual methods.
 */
#include "instruction_form_controller.h"

namespace zivra::transfers {

InstructionFormController::InstructionFormController(InstructionPorts ports, QObject *parent)
    : BaseController(ports.forms.events, parent)
    , m_ports(ports)
{
}

void InstructionFormController::onStart()
{
    BaseController::onStart();
    // The reset comes before the load starts, so it cannot wipe what the load brings in.
    resetForm();
    runDetached(loadForm());
}

void InstructionFormController::reload()
{
    retry();
}

void InstructionFormController::retry()
{
    // Once accounts are loaded this does nothing, and so does reload(), which forwards here.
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
    return m_ports.forms.locale.translate(key);
}

void InstructionFormController::showError(const QString &text)
{
    showAlert(m_ports.forms.popups, text);
}

void InstructionFormController::showErrorKey(const QString &key)
{
    showError(tr(key));
}

} // namespace zivra::transfers
