#pragma once

#include "transfer_services.h"

#include "base_controller.h"
#include "page_state.h"

#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

// What every transfer form shares: its ports, the current step and the
// step count, the page state of its account list, the busy flag while a
// request runs, its own amount step, the refill from an earlier transfer,
// the process it builds for the transaction flow, its start and retry, and
// the texts and errors it shows.
class TransferFormController : public zivra::BaseController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT FINAL)
    // The page state of the form's account list (PageState).
    Q_PROPERTY(int listState READ listState NOTIFY listStateChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
    // The amount step's state; the amount field shows and edits it.
    Q_PROPERTY(zivra::AmountExchange *exchange READ exchange CONSTANT FINAL)

public:
    using SuccessHandler = std::function<void()>;

    int step() const { return m_step; }
    int stepCount() const { return m_stepCount; }
    int listState() const { return m_listState; }
    bool busy() const { return m_busy; }
    zivra::AmountExchange *exchange() const { return m_exchange; }
    flow::ExchangeController &amountStep() const { return *m_exchange; }

    // Resets the form's own state, then loads what it offers.
    void onStart() override;
    // Refills the form from an earlier transfer (History's "Duplicate");
    // before the form has loaded its accounts the refill waits for them.
    // A form History never refills ignores it.
    virtual void repeat(TransferRecord record);
    // The offline view's retry: loads again while no account is loaded.
    Q_INVOKABLE virtual void retry();

Q_SIGNALS:
    void stepChanged();
    void listStateChanged();
    void busyChanged();

protected:
    // onSuccess runs after the form's success (the transaction flow's, or
    // the form's own confirmation).
    TransferFormController(TransferPorts ports, int stepCount, SuccessHandler onSuccess, QObject *parent);

    // The form's start: its own state reset (nothing by default), then the
    // accounts and lists it offers loaded.
    virtual void resetForm() {}
    virtual QCoro::Task<> loadForm() { co_return; }
    virtual bool accountsLoaded() const { return true; }
    void reload() override { retry(); }

    // What the transaction flow runs, from the form's current state. A form
    // that confirms through its own requests builds none.
    struct BuiltProcess
    {
        flow::ProcessPtr process;
        flow::FlowStartOptions options;
    };
    virtual BuiltProcess buildProcess() { return {}; }
    // After the flow's success, before onSuccess: back to the first step.
    virtual void startOver() { changeStep(0); }
    // Hands the built process to the transaction flow (nothing without one).
    void startFlow();
    // Runs onSuccess, when there is one.
    void succeeded();

    // False when the form stood on that step already.
    bool changeStep(int step);
    void setListState(int state);
    void setBusy(bool busy);
    QString tr(const QString &key) const;
    // The error alert with the key's text, or with a text as it is.
    void showError(const QString &key);
    void showErrorText(const QString &text);

    TransferPorts m_ports;
    int m_step = 0;
    int m_listState = PageState::Loading;
    bool m_busy = false;

private:
    int m_stepCount;
    SuccessHandler m_onSuccess;
    flow::ExchangeController *m_exchange;
};

} // namespace zivra::transfers
