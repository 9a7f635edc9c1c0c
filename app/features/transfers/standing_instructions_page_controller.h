// "/app/instruction", "Repeat Transfer": the "Add" tab's instruction form
// and the "History" tab's active instructions, each made the first time its
// tab shows and kept while the page is open; a confirmed instruction
// reloads the history and shows it.
#pragma once

#include "standing_instruction_controller.h"
#include "transfer_page_services.h"

#include "base_controller.h"
#include "history_list_controller.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

class StandingInstructionsPageController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route")
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(zivra::transfers::StandingInstructionController *form READ form CONSTANT FINAL)
    // Starts loading the first time the History tab opens.
    Q_PROPERTY(zivra::PagedListController *history READ historyList CONSTANT FINAL)
    Q_PROPERTY(bool cancelling READ cancelling NOTIFY cancellingChanged FINAL)

public:
    explicit StandingInstructionsPageController(InstructionPagePorts ports, QObject *parent = nullptr);
    ~StandingInstructionsPageController() override;

    // The form starts loading.
    void onStart() override;
    void onClose() override;

    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    bool cancelling() const { return m_cancelling; }

    StandingInstructionController *form() const { return m_form; }
    HistoryListController *history() const { return m_history; }
    PagedListController *historyList() const { return m_history; }

    // After a confirmed instruction: the history reloads and shows.
    void showInstructionHistory();

    Q_INVOKABLE QVariantMap instructionCard(const QVariant &record) const;
    Q_INVOKABLE void cancelInstruction(const QVariant &record);
    QCoro::Task<> cancelPaymentInstruction(PaymentInstruction instruction);

Q_SIGNALS:
    void tabIndexChanged();
    void cancellingChanged();

private:
    QString tr(const QString &key) const;
    void setCancelling(bool value);
    // The history's first load, once.
    void startHistory();

    InstructionPagePorts m_ports;
    int m_tabIndex = 0;
    bool m_cancelling = false;
    StandingInstructionController *m_form;
    HistoryListController *m_history;
    bool m_historyStarted = false;
};

} // namespace zivra::transfers
