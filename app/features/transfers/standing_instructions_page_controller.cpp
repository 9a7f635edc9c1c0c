/*
 * Runs a two-tab page that owns an instruction form and a history list, both created as its
 * children in the constructor. The form starts with the page, while the list starts at the first
 * switch to tab 1. When the form reports success, its callback broadcasts a refresh to the list
 * and brings the History tab forward. Cancelling a listed instruction is a coroutine that asks,
 * fetches the party id, sends the request and reloads the list; m_cancelling keeps a second one
 * from starting meanwhile.
 */
#include "standing_instructions_page_controller.h"

#include "instruction_requests.h"
#include "transfers_logging.h"

#include "ports.h"

#include <QCoreApplication>

namespace zivra::transfers {

namespace {

const QString kHistoryName = QStringLiteral("InstructionHistoryController");

} // namespace

StandingInstructionsPageController::StandingInstructionsPageController(InstructionPagePorts ports, QObject *parent)
    : BaseController(ports.instructions.forms.events, parent)
    , m_ports(ports)
    , m_history(new HistoryListController(HistoryKind::Instruction,
                                          [&history = m_ports.history](QString path, HistoryQuery query) {
                                              // The captured reference points into m_ports, not
                                              // into the constructor's argument, which is gone
                                              // once construction ends. m_ports therefore has to
                                              // be declared before m_history and outlive its
                                              // requests.
                                              return history.request(std::move(path), std::move(query));
                                          },
                                          this))
{
    QPointer<StandingInstructionsPageController> self(this);
    m_form = new StandingInstructionController(
        m_ports.instructions,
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

// The form and the list are closed before the base class, the reverse of onStart(), where the base
// goes first.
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
    m_ports.history.start(m_history);
}

QString StandingInstructionsPageController::tr(const QString &key) const
{
    return m_ports.instructions.forms.locale.translate(key);
}

// Indexes other than 0 and 1 are ignored, so setTabIndex(2) leaves the tab as it is. The list is
// started before the signal, so a view reacting to the change finds it already started.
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
    m_ports.instructions.forms.events.broadcast(RefreshEvent(kHistoryName));
    // Does nothing when History is already the open tab; the broadcast above has asked for the
    // reload in that case too.
    setTabIndex(1);
}

QVariantMap StandingInstructionsPageController::instructionCard(const QVariant &record) const
{
    return transfers::instructionCard(record.value<PaymentInstruction>(), [this](const QString &key) { return tr(key); });
}

void StandingInstructionsPageController::cancelInstruction(const QVariant &record)
{
    if (m_cancelling)
        return;
    // The context is qApp, not this page, so the page's lifetime is watched inside the coroutine,
    // by testing self after each wait.
    QCoro::connect(cancelPaymentInstruction(record.value<PaymentInstruction>()), qApp, [] {});
}

QCoro::Task<> StandingInstructionsPageController::cancelPaymentInstruction(PaymentInstruction instruction)
{
    QPointer<StandingInstructionsPageController> self(this);
    // A reference into this page: after a co_await it may be used only once self has been checked.
    const InstructionPorts &s = m_ports.instructions;
    const QString reference = instruction.externalReferenceNumber.value_or(QString());
    // Without a reference the cancellation has no address: nothing to send.
    if (reference.isEmpty())
        co_return;
    // Set before the question opens, so a second tap is dropped by cancelInstruction() while the
    // first is still being answered. Each later return with the page alive has to clear it, or
    // cancelling stays blocked.
    setCancelling(true);
    const bool yes = co_await s.dialogs.ask(tr(QStringLiteral("Are you sure you want to cancel this process?")), tr(QStringLiteral("Yes")));
    if (!self)
        co_return;
    if (!yes) {
        setCancelling(false);
        co_return;
    }
    co_await s.clock.sleep(100);
    if (!self)
        co_return;
    const QString party = co_await s.user.partyId();
    if (!self)
        co_return;
    if (party.isEmpty()) {
        setCancelling(false);
        showAlert(s.forms.popups, tr(QStringLiteral("Unknown error")));
        co_return;
    }
    s.forms.popups.showPleaseWait();
    const PaymentInstruction result = co_await cancelPaymentInstructionRequest(s.api, reference, party);
    if (!self)
        co_return;
    // Comes ahead of the status check, so success and failure alike end the wait popup and free
    // the flag.
    s.forms.popups.closePopups(QVariant());
    setCancelling(false);
    // A reply without a status counts as a failure.
    if (!result.status || !result.status->isSuccess()) {
        showAlert(s.forms.popups, instructionErrorText(result, [this](const QString &key) { return tr(key); }));
        co_return;
    }
    qCInfo(lcTransfers) << "standing instruction cancelled";
    // A list not yet started needs no reload, since its first load comes later and asks for the
    // data then.
    if (m_historyStarted)
        m_history->reload();
}

} // namespace zivra::transfers
