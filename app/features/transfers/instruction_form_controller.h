#pragma once

#include "instruction_services.h"

#include "base_controller.h"
#include "page_state.h"

#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

// What the standing-instruction and group-transfer forms share: their
// services, the current step, the page state of their account list, the
// busy flag while a request runs, and the texts and errors they show.
class InstructionFormController : public zivra::BaseController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(int listState READ listState NOTIFY listStateChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)

public:
    int step() const { return m_step; }
    int listState() const { return m_listState; }
    bool busy() const { return m_busy; }

    void onStart() override;
    // The offline view's retry: loads again while no account is loaded.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void stepChanged();
    void listStateChanged();
    void busyChanged();

protected:
    InstructionFormController(InstructionPorts ports, QObject *parent);

    // The form's start: its own state reset (nothing by default), then the
    // accounts and lists it offers loaded.
    virtual void resetForm() {}
    virtual QCoro::Task<> loadForm() { co_return; }
    virtual bool accountsLoaded() const { return true; }
    void reload() override;

    // False when the form stood on that step already.
    bool changeStep(int step);
    void setListState(int state);
    void setBusy(bool busy);
    QString tr(const QString &key) const;
    // The error alert with the text as it is, or translated.
    void showError(const QString &text);
    void showErrorKey(const QString &key);

    InstructionPorts m_ports;
    int m_step = 0;
    int m_listState = PageState::Loading;
    bool m_busy = false;
};

} // namespace zivra::transfers
