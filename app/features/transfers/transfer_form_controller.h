#pragma once

#include "transfer_services.h"

#include "base_controller.h"
#include "page_state.h"

#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

// What the transfer forms share: their ports, the current step and the step
// count, the page state of their account list, their own amount step, the
// refill from an earlier transfer, the process they build for the
// transaction flow, and the texts and errors they show.
class TransferFormController : public zivra::BaseController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT FINAL)
    // The page state of the form's account list (PageState).
    Q_PROPERTY(int listState READ listState NOTIFY listStateChanged FINAL)
    // The amount step's state; the amount field shows and edits it.
    Q_PROPERTY(zivra::AmountExchange *exchange READ exchange CONSTANT FINAL)

public:
    using SuccessHandler = std::function<void()>;

    int step() const { return m_step; }
    int stepCount() const { return m_stepCount; }
    int listState() const { return m_listState; }
    zivra::AmountExchange *exchange() const { return m_exchange; }
    flow::ExchangeController &amountStep() const { return *m_exchange; }

    // Refills the form from an earlier transfer (History's "Duplicate");
    // before the form has loaded its accounts the refill waits for them.
    virtual void repeat(TransferRecord record) = 0;

Q_SIGNALS:
    void stepChanged();
    void listStateChanged();

protected:
    // onSuccess runs after the transaction flow's success.
    TransferFormController(TransferPorts ports, int stepCount, SuccessHandler onSuccess, QObject *parent);

    // What the transaction flow runs, from the form's current state.
    struct BuiltProcess
    {
        flow::ProcessPtr process;
        flow::FlowStartOptions options;
    };
    virtual BuiltProcess buildProcess() = 0;
    // After the flow's success, before onSuccess: back to the first step.
    virtual void startOver() { changeStep(0); }
    // Hands the built process to the transaction flow.
    void startFlow();

    // False when the form stood on that step already.
    bool changeStep(int step);
    void setListState(int state);
    QString tr(const QString &key) const;
    void showError(const QString &key);

    TransferPorts m_ports;
    int m_step = 0;
    int m_listState = PageState::Loading;

private:
    int m_stepCount;
    SuccessHandler m_onSuccess;
    flow::ExchangeController *m_exchange;
};

} // namespace zivra::transfers
