#include "standing_instructions_page_controller.h"

#include "instruction_requests.h"
#include "transfers_logging.h"

#include <QCoreApplication>

namespace zivra::transfers {

namespace {

const QString kHistoryName = QStringLiteral("InstructionHistoryController");

} // namespace

StandingInstructionsPageController::StandingInstructionsPageController(InstructionPageServices services,
                                                                       QObject *parent)
    : BaseController(parent)
    , m_services(std::move(services))
    , m_history(new HistoryListController(HistoryKind::Instruction, m_services.historyRequest, this))
{
    QPointer<StandingInstructionsPageController> self(this);
    m_form = new StandingInstructionController(
        m_services.instructions,
        [self] {
            if (self)
                self->showInstructionHistory();
        },
        this);
}

StandingInstructionsPageController::~StandingInstructionsPageController() = default;

void StandingInstructionsPageController::onStart()
{
    BaseController::onStart();
    m_form->onStart();
}

void StandingInstructionsPageController::onClose()
{
    m_form->onClose();
    m_history->close();
    BaseController::onClose();
}

void StandingInstructionsPageController::startHistory()
{
    if (m_historyStarted)
        return;
    m_historyStarted = true;
    if (m_services.bindHistory)
        m_services.bindHistory(m_history);
}

QString StandingInstructionsPageController::tr(const QString &key) const
{
    const auto &translate = m_services.instructions.forms.translate;
    return translate ? translate(key) : key;
}

void StandingInstructionsPageController::setTabIndex(int index)
{
    if (index < 0 || index > 1 || index == m_tabIndex)
        return;
    m_tabIndex = index;
    if (m_tabIndex == 1)
        startHistory();
    Q_EMIT tabIndexChanged();
}

void StandingInstructionsPageController::setCancelling(bool value)
{
    if (m_cancelling == value)
        return;
    m_cancelling = value;
    Q_EMIT cancellingChanged();
}

void StandingInstructionsPageController::showInstructionHistory()
{
    // A list made before reloads on its name; a new one loads at its start.
    if (m_services.instructions.broadcast)
        m_services.instructions.broadcast(kHistoryName);
    else if (m_historyStarted)
        m_history->onAppEvent(kHistoryName);
    setTabIndex(1);
}

QVariantMap StandingInstructionsPageController::instructionCard(const QVariant &record) const
{
    const auto &translate = m_services.instructions.forms.translate;
    return transfers::instructionCard(record.value<PaymentInstruction>(),
                                      [translate](const QString &key) { return translate ? translate(key) : key; });
}

void StandingInstructionsPageController::cancelInstruction(const QVariant &record)
{
    if (m_cancelling)
        return;
    QCoro::connect(cancelPaymentInstruction(record.value<PaymentInstruction>()), qApp, [] {});
}

QCoro::Task<> StandingInstructionsPageController::cancelPaymentInstruction(PaymentInstruction instruction)
{
    QPointer<StandingInstructionsPageController> self(this);
    const InstructionServices &s = m_services.instructions;
    const QString reference = instruction.externalReferenceNumber.value_or(QString());
    // Without a reference the cancellation has no address: nothing to send.
    if (reference.isEmpty() || !s.send)
        co_return;
    setCancelling(true);
    bool yes = false;
    if (s.ask)
        yes = co_await s.ask(tr(QStringLiteral("Are you sure you want to cancel this process?")), tr(QStringLiteral("Yes")));
    if (!self)
        co_return;
    if (!yes) {
        setCancelling(false);
        co_return;
    }
    if (s.sleep)
        co_await s.sleep(100);
    if (!self)
        co_return;
    QString party;
    if (s.partyId)
        party = co_await s.partyId();
    if (!self)
        co_return;
    if (party.isEmpty()) {
        setCancelling(false);
        if (s.forms.showError)
            s.forms.showError(tr(QStringLiteral("Unknown error")));
        co_return;
    }
    if (s.forms.showPleaseWait)
        s.forms.showPleaseWait();
    const PaymentInstruction result = co_await cancelPaymentInstructionRequest(s.send, reference, party);
    if (!self)
        co_return;
    if (s.forms.closePopups)
        s.forms.closePopups();
    setCancelling(false);
    if (!result.status || !result.status->isSuccess()) {
        if (s.forms.showError)
            s.forms.showError(instructionErrorText(result, [this](const QString &key) { return tr(key); }));
        co_return;
    }
    qCInfo(lcTransfers) << "standing instruction cancelled";
    if (m_historyStarted)
        m_history->reload();
}

} // namespace zivra::transfers
