/*
 * Runs one payment at a time from account loading to its final callback: load accounts, prepare,
 * review sheet, PIN, submit, then a receipt or success dialog. Each stage is a coroutine that
 * carries its run number and, after a wait, checks that the controller exists and the run is still
 * current before touching members. m_step says which actions are accepted, m_prepared holds what
 * the sheet shows and the id that is submitted, and m_process supplies what differs between
 * payment kinds. Unsuccessful runs end in fail, successful ones in finishSuccess; an unclear
 * confirmation is read back from the server first.
 */
#include "transaction_flow_controller.h"

#include "event_bus.h"
#include "flow_logging.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "ports.h"

#include <QTimer>

namespace zivra::flow {

namespace {

// Goes to onFail as the failure text; the dialogs that explain the missing account use the
// requirement's own wording.
const QString kMissingAccount = QStringLiteral("Customer don't have the correct account to make this payment");
const QString kCancelled = QStringLiteral("Payment cancelled by user!");

// The server's word that this payment was confirmed before: with one
// confirmation sent, it means the first one went through unanswered.
bool alreadyProcessed(const ApiResponse &reply)
{
    // The conditional yields a temporary optional, not a reference into the reply; binding it to a
    // const reference keeps it alive to the end of the function.
    const auto &message = reply.status ? reply.status->message : std::nullopt;
    if (!message)
        return false;
    if (message->code.value_or(QString()) == QLatin1String("DIGX_PY_CONFIRMED"))
        return true;
    // Lower-cased so that case does not matter. "Payment Already Processed" matches, while
    // "Already registered" does not, since the second word is needed too.
    const QString title = message->title.value_or(QString()).toLower();
    return title.contains(QLatin1String("already")) && (title.contains(QLatin1String("processed")) || title.contains(QLatin1String("confirmed")));
}

// A message from the requirement is used as it stands, without the question about opening an
// account. Otherwise, for USD and with opening allowed, the untranslated text ends in "Required
// [USD]" followed by "Do you want to open now?" on its own line.
QString composedRequirementText(const AccountRequirement &requirement, const QString &currency)
{
    if (requirement.message)
        return *requirement.message;
    QString text = translate(QStringLiteral("You don't have the correct account type to complete this process!"))
        + QStringLiteral("\n ") + translate(QStringLiteral("Required")) + QStringLiteral(" [") + currency + QStringLiteral("]");
    if (requirement.canOpen)
        text += QLatin1Char('\n') + translate(QStringLiteral("Do you want to open now?"));
    return text;
}

// The review sheet's colours of the gold kinds: primary black, secondary gold.
QVariantMap goldColours()
{
    QVariantMap colours;
    colours.insert(QStringLiteral("primary"), QColor(Qt::black));
    colours.insert(QStringLiteral("onPrimary"), QColor(0xFF, 0xD7, 0x00));
    colours.insert(QStringLiteral("secondary"), QColor(0xFF, 0xD7, 0x00));
    colours.insert(QStringLiteral("onSecondary"), QColor(Qt::black));
    colours.insert(QStringLiteral("surface"), QColor(Qt::white));
    colours.insert(QStringLiteral("onSurface"), QColor(0x1C, 0x1B, 0x1F));
    colours.insert(QStringLiteral("surfaceContainerHigh"), QColor(0xEC, 0xE6, 0xF0));
    colours.insert(QStringLiteral("dark"), false);
    return colours;
}

} // namespace

// Gives failures that arise in the app the same shape as a server reply, so onFail handles one
// type. Title and detail carry the same text, so a reader of either finds it.
ApiResponse failureResponse(const QString &code, const QString &text)
{
    ApiResponse response;
    ResponseStatus status;
    ApiProblem problem;
    problem.code = code;
    problem.title = text;
    problem.detail = text;
    status.message = problem;
    response.status = status;
    return response;
}

TransactionFlowController::TransactionFlowController(FlowServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

TransactionFlowController::~TransactionFlowController() = default;

QUrl TransactionFlowController::sheetUrl()
{
    return QUrl(QStringLiteral("qrc:/Zivra/Flow/TransactionSheet.qml"));
}

QUrl TransactionFlowController::successContentUrl()
{
    return QUrl(QStringLiteral("qrc:/Zivra/Flow/SuccessReferenceView.qml"));
}

static QUrl pinPopupUrl()
{
    return QUrl(QStringLiteral("qrc:/Zivra/Flow/PaymentPinPopup.qml"));
}

// Refuses a null process, and any new payment while one is in Step::Confirming, because money may
// be moving. In the other steps a new start replaces the current run.
bool TransactionFlowController::startTransaction(bool showFavouriteOption, Callback onDone, ProcessPtr process,
                                                 StartOptions options)
{
    if (!process)
        return false;
    if (m_step == Step::Confirming) {
        qCInfo(lcFlow) << "a payment is being confirmed; the new one is refused";
        return false;
    }
    // The new number marks coroutines and popup callbacks of the earlier run as stale; they
    // compare the number they were given with this one.
    ++m_run;
    m_ended = false;
    m_confirmed = false;
    m_sheetOpen = false;
    m_showFavouriteOption = showFavouriteOption;
    m_runFinishHook = options.runFinishHook;
    m_onDone = std::move(onDone);
    m_onFail = std::move(options.onFail);
    m_process = std::move(process);
    // The process gets its services before run() asks it for accounts.
    m_process->attach(m_services.process);
    setBusy(false);
    Q_EMIT sheetChanged();
    // Comes last because a QCoro task starts at once and runs to its first wait inside this call,
    // so the state above must already be in place.
    run(m_run);
    return true;
}

// The step is control state as well as display: startTransaction, confirmPressed, chooseAccount
// and the sheet and PIN close handlers decide by it. The signal is sent on a real change.
void TransactionFlowController::setStep(Step step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

void TransactionFlowController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void TransactionFlowController::setAddToFavourites(bool value)
{
    if (m_addToFavourites == value)
        return;
    m_addToFavourites = value;
    Q_EMIT addToFavouritesChanged();
}

QCoro::Task<> TransactionFlowController::run(quint64 run)
{
    QPointer<TransactionFlowController> self(this);
    // A local copy of the shared pointer keeps this process alive across the waits, even if a new
    // start replaces m_process meanwhile.
    ProcessPtr process = m_process;
    setStep(Step::LoadingAccounts);
    m_services.popups.showPleaseWait();
    const AccountsLoad load = co_await process->loadAccounts();
    if (!self || !current(run))
        co_return;
    // The accounts have arrived, so the account list and selection that QML reads are refreshed,
    // also when the load failed.
    Q_EMIT sheetChanged();
    if (load.failure) {
        // The accounts' own alert is up; the run ends with its failure.
        fail(run, *load.failure);
        co_return;
    }
    if (load.accounts.isEmpty()) {
        co_await explainMissingAccount(run);
        co_return;
    }
    setStep(Step::Preparing);
    // The handler may capture this directly, because prepareTransaction checks that the controller
    // still exists right before calling it.
    co_await prepareTransaction(run, [this, run](PreparedTransaction prepared) {
        m_prepared = std::move(prepared);
        setBusy(false);
        showTransactionConfirmation(run);
    }, false);
}

// Explains why no account fits and then ends the run as failed, whatever the customer answers.
// With a dormant account and an activation type configured it offers activation; otherwise it
// shows an information dialog, with a "Yes" button when an account can be opened.
QCoro::Task<> TransactionFlowController::explainMissingAccount(quint64 run)
{
    QPointer<TransactionFlowController> self(this);
    ProcessPtr process = m_process;
    // The callbacks below copy these services and use them after the controller may have been
    // destroyed, when m_services is no longer reachable.
    const FlowServices services = m_services;
    setStep(Step::Explaining);
    const AccountRequirement requirement = co_await process->accountRequirement();
    if (!self || !current(run))
        co_return;
    const CustomerConfig config = services.home.customerConfig();
    const DormantActivateType type = config.dormantActivateType;
    if (type != DormantActivateType::none && requirement.dormantAccount) {
        // Shared between the activation callback and the code after the alert. It tells an alert
        // that closed because activation succeeded from one the customer dismissed.
        auto activating = std::make_shared<bool>(false);
        auto onActivated = [self, run, services, activating]() {
            *activating = true;
            // Home is reloaded before the run ends, and that reload goes on even when the
            // controller is gone; hence the ports come in as parameters and self is tested at the
            // end. The payment itself is not resumed after activation.
            [](QPointer<TransactionFlowController> self, quint64 run, FlowHome &home, Popups &popups) -> QCoro::Task<> {
                popups.showPleaseWait();
                co_await home.loadHome();
                popups.closePopups(QVariant());
                if (self)
                    self->fail(run, QStringLiteral("Error"), kMissingAccount);
            }(self, run, services.home, services.popups);
        };
        auto onCancelled = [self, run] {
            if (self)
                self->fail(run, QStringLiteral("Error"), kMissingAccount);
        };
        // The prompt's controller goes with the flow: watch it across the wait.
        QPointer<QObject> panel = services.activation.createPanel(*requirement.dormantAccount, type,
                                                           config.allowTesaWeb.value_or(0) == 1, onActivated,
                                                           onCancelled, this);
        AlertOptions alert;
        alert.content = services.activation.panelUrl();
        alert.contentProperties = {{QStringLiteral("controller"), QVariant::fromValue(panel.data())},
                                   {QStringLiteral("accountNumber"), *requirement.dormantAccount},
                                   {QStringLiteral("channel"), dormantActivateTypeName(type)}};
        // Resumes when the alert closes, which can be while the home reload after an activation is
        // still pending.
        co_await services.popups.showErrorAlert(requirement.message.value_or(QString()), alert);
        if (panel)
            panel->deleteLater();
        // After an activation the callback above ends the run once home is reloaded; failing here
        // too would end it early.
        if (self && !*activating)
            self->fail(run, QStringLiteral("Error"), kMissingAccount);
        co_return;
    }
    const QString currency = process->amount() ? process->amount()->currency : QString();
    auto opened = std::make_shared<bool>(false);
    InfoDialogOptions dialog;
    if (requirement.canOpen) {
        dialog.confirmText = QStringLiteral("Yes");
        const std::optional<QString> product = requirement.productCode;
        // There is no wait inside, so the captures are read while the dialog's call to the lambda
        // is still running.
        dialog.onConfirm = [services, currency, product, opened]() -> QCoro::Task<QVariant> {
            *opened = true;
            QVariantMap parameters;
            if (product)
                parameters.insert(QStringLiteral("product"), *product);
            services.navigator.open(QStringLiteral("/app/currency/add/") + currency, parameters);
            co_return QVariant(true);
        };
    }
    co_await services.popups.showInfoDialog(composedRequirementText(requirement, currency), dialog);
    if (!self)
        co_return;
    // Opening an account ends this payment too: it cannot go on without one.
    fail(run, QStringLiteral("Error"), kMissingAccount);
}

// Asks the process to prepare the payment and hands the result to onReady, or shows an alert whose
// "Try again" starts over with the same handler. Busy is set here and left set on success: onReady
// has to clear it, as each handler passed in this code does, or confirmPressed would keep
// refusing.
QCoro::Task<> TransactionFlowController::prepareTransaction(quint64 run, ReadyHandler onReady, bool showLoading)
{
    QPointer<TransactionFlowController> self(this);
    ProcessPtr process = m_process;
    Clock &clock = m_services.clock;
    if (showLoading)
        m_services.popups.showPleaseWait();
    // Set before the wait, so the review cannot be confirmed during the pause or the request.
    setBusy(true);
    co_await clock.sleep(1000);
    if (!self || !current(run))
        co_return;
    PreparedTransaction prepared = co_await process->prepare();
    if (!self || !current(run))
        co_return;
    QString error;
    QString code;
    if (!prepared.isSuccess()) {
        error = transactionErrorMessage(prepared);
        // A failure without a status, message or code still reaches onFail with a code, the
        // generic "Error".
        code = prepared.status && prepared.status->message ? prepared.status->message->code.value_or(QStringLiteral("Error"))
                                                            : QStringLiteral("Error");
    } else if (!prepared.id && !process->preparesWithoutId()) {
        // Nothing to confirm: end it rather than preparing again and again.
        qCInfo(lcFlow) << "a preparation gave no payment id";
        error = QStringLiteral("Unknown error");
        code = QStringLiteral("Error");
    }
    if (error.isEmpty()) {
        onReady(std::move(prepared));
        co_return;
    }
    Q_EMIT sheetChanged();
    // The alert takes the place of every popup, the review sheet included.
    m_sheetOpen = false;
    AlertOptions alert;
    alert.confirmText = QStringLiteral("Try again");
    // The loading overlay of the new attempt replaces the alert.
    alert.closeOnConfirm = false;
    // A press on an alert left over from an earlier run does nothing. The retry shows the loading
    // overlay itself, as the alert stays open until that replaces it.
    alert.onConfirm = [self, run, onReady]() -> QCoro::Task<QVariant> {
        if (self && self->current(run))
            self->prepareTransaction(run, onReady, true);
        co_return QVariant();
    };
    // Closing the alert without retrying ends the run with the code and text of this failed
    // attempt.
    alert.onClose = [self, run, code, error]() -> QCoro::Task<QVariant> {
        if (self)
            self->fail(run, code, error);
        co_return QVariant();
    };
    m_services.popups.showErrorAlert(error, alert);
}

// The step changes before the sheet opens, because confirmPressed, chooseAccount and the sheet's
// close handler act in Step::Reviewing.
void TransactionFlowController::showTransactionConfirmation(quint64 run)
{
    setStep(Step::Reviewing);
    Q_EMIT sheetChanged();
    openSheet(run);
}

QCoro::Task<> TransactionFlowController::openSheet(quint64 run)
{
    QPointer<TransactionFlowController> self(this);
    AvatarSheetOptions sheet;
    sheet.content = sheetUrl();
    sheet.contentProperties = {{QStringLiteral("flow"), QVariant::fromValue<QObject *>(this)}};
    sheet.actionText = QStringLiteral("Confirm");
    // The sheet stays open after "Confirm"; the PIN popup goes over it.
    sheet.closeOnAction = false;
    sheet.onAction = [self, run]() -> QCoro::Task<QVariant> {
        if (self)
            self->confirmPressed(run);
        co_return QVariant();
    };
    // Closing the sheet cancels the payment just while it is being reviewed. Once the step has
    // moved on to the PIN or the submission, the sheet going away is part of the normal course.
    sheet.onClose = [self, run]() -> QCoro::Task<QVariant> {
        if (self && self->m_step == Step::Reviewing)
            self->cancelled(run);
        co_return QVariant();
    };
    if (m_process && m_process->theme() == SheetTheme::gold)
        sheet.theme = goldColours();
    m_sheetOpen = true;
    // If sheet 1 reports its closing after sheet 2 has opened, serial 1 no longer equals
    // m_sheetSerial 2, and m_sheetOpen correctly stays true.
    const quint64 serial = ++m_sheetSerial;
    co_await m_services.overlays.showSheet(sheet);
    // A later sheet of the same run may be open by now.
    if (self && run == self->m_run && serial == self->m_sheetSerial)
        self->m_sheetOpen = false;
}

// Accepts one press per run. Presses are ignored while a preparation is under way, outside the
// review, or after an earlier press.
QCoro::Task<> TransactionFlowController::confirmPressed(quint64 run)
{
    if (!current(run) || m_busy || m_confirmed || m_step != Step::Reviewing)
        co_return;
    // Set before the short wait, so a double tap within those 100 ms cannot start a second
    // confirmation. It also locks the account choice and stays set until startTransaction clears
    // it.
    m_confirmed = true;
    QPointer<TransactionFlowController> self(this);
    Clock &clock = m_services.clock;
    co_await clock.sleep(100);
    if (!self || !current(run))
        co_return;
    askPin(run);
}

// Kinds that need no PIN are submitted at once. For the others the step is set to Pin first,
// because both the verification and the close callback test for it.
void TransactionFlowController::askPin(quint64 run)
{
    if (!m_process->requirePin()) {
        submitTransaction(run, true);
        return;
    }
    setStep(Step::Pin);
    QPointer<TransactionFlowController> self(this);
    QPointer<QObject> pad = m_services.pin.createPad([self, run] {
        // submitTransaction sets Step::Confirming before its first wait, so by the time the pad's
        // close callback looks, the step is no longer Pin and the payment is not cancelled.
        if (self && self->current(run) && self->m_step == Step::Pin)
            self->submitTransaction(run, true);
    }, this);
    m_pad = pad;
    // The pad names the amount the review showed: it is what the PIN confirms.
    QString amountText;
    // With a first row of type "Header", title "Amount" and subtitle "USD 10.00", the text is
    // "Amount : USD 10.00". Without such a row it stays empty.
    if (m_prepared && !m_prepared->rows.isEmpty() && m_prepared->rows.first().type == QLatin1String("Header"))
        amountText = m_prepared->rows.first().title + QStringLiteral(" : ") + m_prepared->rows.first().subtitle;
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(pad.data())},
                                 {QStringLiteral("pad"), m_services.pin.pinPadUrl()},
                                 {QStringLiteral("amountText"), amountText}};
    // The pad closes itself after a verified PIN too; only a pad closed
    // without one (its close key, a logout) cancels the payment.
    const bool shown = m_services.overlays.showOverPage(pinPopupUrl(), properties, [self, run, pad] {
        if (!self) {
            if (pad)
                pad->deleteLater();
            return;
        }
        // Deferred to the next turn of the event loop, so a verification in progress can move the
        // step on, and the pad is not deleted while it may still be handling a key.
        QTimer::singleShot(0, self, [self, run, pad] {
            if (pad)
                pad->deleteLater();
            if (self && self->current(run) && self->m_step == Step::Pin)
                self->cancelled(run);
        });
    });
    // Without a popup no PIN can be entered and no close callback can be relied on, so the run is
    // ended instead of waiting in Step::Pin.
    if (!shown)
        cancelled(run);
}

// Asks for a PIN outside a payment run: it touches neither m_step nor m_run. onVerified is called
// at most once, and closing the pad without a verified PIN calls nothing. The result says whether
// the popup was shown, not whether the PIN was right.
bool TransactionFlowController::askPaymentPin(std::function<void()> onVerified, const QString &amountText)
{
    auto done = std::make_shared<bool>(false);
    QObject *pad = m_services.pin.createPad([onVerified = std::move(onVerified), done] {
        if (*done)
            return;
        *done = true;
        if (onVerified)
            onVerified();
    }, this);
    const QVariantMap properties{{QStringLiteral("controller"), QVariant::fromValue(pad)},
                                 {QStringLiteral("pad"), m_services.pin.pinPadUrl()},
                                 {QStringLiteral("amountText"), amountText}};
    QPointer<QObject> guard(pad);
    const bool shown = m_services.overlays.showOverPage(pinPopupUrl(), properties, [guard] {
        // Not at once: the pad may still be handling the key that closed it.
        QTimer::singleShot(0, guard, [guard] {
            if (guard)
                guard->deleteLater();
        });
    });
    if (!shown) {
        // The close callback normally deletes the pad; for a popup that was not shown it is
        // deleted here.
        pad->deleteLater();
        return false;
    }
    return true;
}

// Sends the confirmation and sorts the answer three ways: success, a definite refusal, or an
// unclear result that has to be read back. While the step is Confirming, startTransaction refuses
// other payments.
QCoro::Task<> TransactionFlowController::submitTransaction(quint64 run, bool showLoading)
{
    QPointer<TransactionFlowController> self(this);
    ProcessPtr process = m_process;
    const FlowServices services = m_services;
    setStep(Step::Confirming);
    if (showLoading)
        services.popups.showPleaseWait();
    co_await services.clock.sleep(1000);
    if (!self || !current(run))
        co_return;
    // The id can be missing because chooseAccount cleared it or because the process may prepare
    // without one. The payment is then prepared again and this method restarted, without a second
    // loading overlay.
    if (!m_prepared || !m_prepared->id) {
        co_await prepareTransaction(run, [this, run](PreparedTransaction prepared) {
            m_prepared = std::move(prepared);
            setBusy(false);
            submitTransaction(run, false);
        }, false);
        co_return;
    }
    // Copied because m_prepared may change during the wait, and the read-back must ask about the
    // very payment that was submitted.
    const QString id = *m_prepared->id;
    ApiResponse reply = co_await process->submit(id);
    if (!self || !current(run))
        co_return;
    // An answer that never came, or a server error, says nothing of the
    // money: read the payment back before telling the customer anything.
    const bool unsure = !reply.isSuccess()
        && (process->confirmationOutcome() == SendOutcome::Unknown || alreadyProcessed(reply));
    // Offering a plain failure here could lead the customer to pay twice.
    if (unsure) {
        co_await readBackUnsure(run, id, reply);
        co_return;
    }
    if (!reply.isSuccess()) {
        showConfirmationFailure(run, reply);
        co_return;
    }
    succeed(run, reply);
}

// Leaving Step::Confirming lets a new payment start while the success dialog is still open;
// finishSuccess is written to cope with that. It takes the reply by value, so the reference need
// not outlive this call.
void TransactionFlowController::succeed(quint64 run, const ApiResponse &reply)
{
    m_services.home.reloadHome();
    setStep(Step::Succeeded);
    finishSuccess(run, reply);
}

// For a confirmation known to have failed. No retry is set on the alert, and closing it ends the
// run. Code and text are copied out first, since the reply reference may be gone by then.
void TransactionFlowController::showConfirmationFailure(quint64 run, const ApiResponse &reply)
{
    QPointer<TransactionFlowController> self(this);
    const QString text = apiErrorMessage(reply);
    const QString code = reply.status && reply.status->message ? reply.status->message->code.value_or(QStringLiteral("Error"))
                                                               : QStringLiteral("Error");
    setStep(Step::Explaining);
    AlertOptions alert;
    alert.onClose = [self, run, code, text]() -> QCoro::Task<QVariant> {
        if (self)
            self->fail(run, code, text);
        co_return QVariant();
    };
    m_services.popups.showErrorAlert(text, alert);
}

// Decides an unclear confirmation by reading the payment with this id. Committed becomes a
// success, NotCommitted shows the original failure, and anything else offers another read. The id
// and reply are taken by value so that they survive the waits and later retries.
QCoro::Task<> TransactionFlowController::readBackUnsure(quint64 run, QString id, ApiResponse reply)
{
    QPointer<TransactionFlowController> self(this);
    ProcessPtr process = m_process;
    const FlowServices services = m_services;
    const ReadBack back = co_await process->readBack(id);
    if (!self || !current(run))
        co_return;
    qCInfo(lcFlow) << "an unanswered confirmation was read back:" << int(back.state);
    if (back.state == ReadBack::State::Committed) {
        // The reply that was read back is used, as the one from the confirmation reports no
        // success.
        succeed(run, back.reply);
        co_return;
    }
    // If the server called the payment already processed but the read-back finds it not committed,
    // the two contradict each other, and the outcome is treated as unknown.
    if (back.state == ReadBack::State::NotCommitted && !alreadyProcessed(reply)) {
        showConfirmationFailure(run, reply);
        co_return;
    }
    // It may have gone through: the list where the customer looks starts
    // over, and "Try again" asks the server again rather than paying again.
    if (const std::optional<QString> history = process->historyEvent())
        services.events.broadcast(RefreshEvent(*history));
    const QString text = process->unknownOutcomeText();
    setStep(Step::Explaining);
    AlertOptions alert;
    alert.confirmText = QStringLiteral("Try again");
    alert.closeOnConfirm = false;
    alert.onConfirm = [self, run, id, reply]() -> QCoro::Task<QVariant> {
        if (self && self->current(run)) {
            self->m_services.popups.showPleaseWait();
            // Repeats the read and does not submit again, so any number of retries sends no
            // further confirmation.
            self->readBackUnsure(run, id, reply);
        }
        co_return QVariant();
    };
    // The code "Unknown" lets onFail tell this ending from the plain "Error" used elsewhere.
    alert.onClose = [self, run, text]() -> QCoro::Task<QVariant> {
        if (self)
            self->fail(run, QStringLiteral("Unknown"), text);
        co_return QVariant();
    };
    services.popups.showErrorAlert(text, alert);
}

// Shows the receipt or the success dialog, then runs the closing steps once. What those steps need
// is copied from the members up front, because a new payment may have replaced the members by the
// time the dialog closes.
QCoro::Task<> TransactionFlowController::finishSuccess(quint64 run, ApiResponse reply)
{
    QPointer<TransactionFlowController> self(this);
    ProcessPtr process = m_process;
    const QString preparedId = m_prepared && m_prepared->id ? *m_prepared->id : QString();
    const bool saveFavourite = m_showFavouriteOption && m_addToFavourites;
    const bool finishHook = m_runFinishHook;
    Callback onDone = m_onDone;

    // The steps after the dialog outlive the handler that starts them (it goes
    // with the dialog or the receipt view while the follow-up step, such as
    // the save-to-group prompt, still runs), so they keep their own copies as
    // parameters: a coroutine reads a lambda's captures through the lambda.
    auto steps = [](QPointer<TransactionFlowController> self, quint64 run, ProcessPtr process, QString preparedId,
                    bool saveFavourite, bool finishHook, Callback onDone, ApiResponse reply) -> QCoro::Task<> {
        if (self && self->current(run))
            self->setStep(Step::Finishing);
        // The favourite is saved and the process's own follow-up awaited, in this order, before
        // the run counts as ended.
        if (saveFavourite)
            co_await process->saveFavourite(preparedId);
        if (finishHook)
            co_await process->afterSuccess();
        // If a newer payment has started meanwhile, its ended flag and step are left alone.
        if (self && run == self->m_run) {
            self->m_ended = true;
            self->setStep(Step::Idle);
        }
        // Called even when the controller is gone or another run has begun, since this payment did
        // succeed. The flow is Idle by now and the callback is a local copy, so it may start the
        // next payment.
        if (onDone)
            onDone(reply);
    };
    auto finish = [steps, self, run, process, preparedId, saveFavourite, finishHook, onDone, reply]() {
        return steps(self, run, process, preparedId, saveFavourite, finishHook, onDone, reply);
    };

    // A shared flag, because copies of the handler go to the receipt view and may be called more
    // than once; the second call does nothing.
    auto once = std::make_shared<bool>(false);
    auto closeHandler = [finish, once] {
        if (*once)
            return;
        *once = true;
        finish();
    };
    // When the process takes the receipt, its view calls the handler on closing and no dialog is
    // shown. Otherwise the success dialog below does that job.
    if (reply.receipt && process->showReceipt(*reply.receipt, closeHandler))
        co_return;

    SuccessDialogOptions dialog;
    dialog.message = process->successText();
    const QString reference = reply.externalReferenceId.value_or(QString());
    // The view with the copyable reference is added when there is an external reference; otherwise
    // the dialog shows just the message.
    if (!reference.isEmpty()) {
        dialog.content = successContentUrl();
        dialog.contentProperties = {
            {QStringLiteral("flow"), QVariant::fromValue<QObject *>(this)},
            {QStringLiteral("referenceNumber"), reply.status ? reply.status->referenceNumber.value_or(QString()) : QString()},
            {QStringLiteral("referenceLabel"), process->referenceLabel()},
            {QStringLiteral("externalReferenceId"), reference},
        };
    }
    co_await m_services.popups.showSuccessDialog(dialog);
    // Works on copies alone, so no check of self is needed after the wait.
    closeHandler();
}

void TransactionFlowController::copyReference(const QString &reference)
{
    if (reference.isEmpty())
        return;
    m_services.clipboard.copy(reference);
    m_services.overlays.showBar(QUrl(QStringLiteral("qrc:/Zivra/Core/ReferenceCopiedBar.qml")),
                                {{QStringLiteral("text"), QStringLiteral("Reference id copied to clipboard")}}, 2000);
    Q_EMIT referenceCopied();
}

// Switches the paying account during the review and prepares the payment again for it. The index
// is the position given out by accountItems; out-of-range values are ignored, as is any choice
// after "Confirm" or for a process with a given account.
void TransactionFlowController::chooseAccount(int index)
{
    if (!m_process || m_step != Step::Reviewing || m_confirmed || m_process->useGivenAccount())
        return;
    const QList<AccountId> accounts = m_process->accounts().value_or(QList<AccountId>());
    if (index < 0 || index >= accounts.size())
        return;
    const AccountId chosen = accounts.at(index);
    // The old id belongs to a payment prepared for the previous account. With it cleared,
    // submitTransaction cannot send that id, even if the new preparation fails. Choosing the same
    // account keeps the id but still prepares again.
    if (chosen.value != m_process->selectedAccount().value && m_prepared)
        m_prepared->id.reset();
    m_process->setSelectedAccount(chosen);
    Q_EMIT sheetChanged();
    const quint64 run = m_run;
    prepareTransaction(run, [this, run](PreparedTransaction prepared) {
        m_prepared = std::move(prepared);
        setBusy(false);
        Q_EMIT sheetChanged();
        m_services.events.broadcast(RefreshEvent(1007));
        // A failed attempt's alert took the sheet's place: bring it back.
        if (!m_sheetOpen)
            showTransactionConfirmation(run);
    }, false);
}

// The common end of unsuccessful runs. A stale run returns at once, because m_onFail may already
// belong to a newer payment. The run is marked ended and Idle before the callback, which therefore
// finds the flow finished.
void TransactionFlowController::fail(quint64 run, const QString &code, const QString &text)
{
    if (!current(run))
        return;
    m_ended = true;
    setStep(Step::Idle);
    qCInfo(lcFlow) << "payment ended without success:" << code;
    if (m_onFail)
        m_onFail(failureResponse(code, text));
}

// Reduces the reply to its code and message, so onFail receives a fresh reply with these two and
// none of the other fields.
void TransactionFlowController::fail(quint64 run, const ApiResponse &reply)
{
    const QString code = reply.status && reply.status->message ? reply.status->message->code.value_or(QStringLiteral("Error"))
                                                              : QStringLiteral("Error");
    fail(run, code, apiErrorMessage(reply));
}

// A cancellation reaches onFail like any other failure; its text is what tells it apart.
void TransactionFlowController::cancelled(quint64 run)
{
    fail(run, QStringLiteral("Error"), kCancelled);
}

bool TransactionFlowController::useGivenAccount() const
{
    return m_process && m_process->useGivenAccount();
}

// Empty for a process with a given account, as there is nothing to choose. An account without a
// label is listed by its display text.
QStringList TransactionFlowController::accountLabels() const
{
    QStringList labels;
    if (!m_process || m_process->useGivenAccount())
        return labels;
    for (const AccountId &id : m_process->accounts().value_or(QList<AccountId>()))
        labels.append(id.label.value_or(id.displayText()));
    return labels;
}

// Pairs each label with its position, the index chooseAccount expects: "Savings" and "Current"
// become values 0 and 1.
QVariantList TransactionFlowController::accountItems() const
{
    QVariantList items;
    const QStringList labels = accountLabels();
    for (int i = 0; i < labels.size(); ++i)
        items.append(QVariantMap{{QStringLiteral("value"), i}, {QStringLiteral("text"), labels.at(i)}});
    return items;
}

// Compares account values, as chooseAccount does. The result is -1 when the account is given,
// there is no process, or the selection is not in the list.
int TransactionFlowController::selectedAccountIndex() const
{
    if (!m_process || m_process->useGivenAccount())
        return -1;
    const QList<AccountId> accounts = m_process->accounts().value_or(QList<AccountId>());
    for (int i = 0; i < accounts.size(); ++i) {
        if (accounts.at(i).value == m_process->selectedAccount().value)
            return i;
    }
    return -1;
}

// Unlike the index, this also answers for a process with a given account, so the sheet can name
// the account even when it cannot be changed.
QString TransactionFlowController::selectedAccountLabel() const
{
    if (!m_process)
        return QString();
    const AccountId &id = m_process->selectedAccount();
    return id.label.value_or(id.displayText());
}

// Converts the prepared rows to maps that QML can read, in their original order; the list is empty
// until a preparation has been stored.
QVariantList TransactionFlowController::rows() const
{
    QVariantList out;
    if (!m_prepared)
        return out;
    for (const ReceiptLine &row : m_prepared->rows)
        out.append(row.toJson().toVariantMap());
    return out;
}

bool TransactionFlowController::goldTheme() const
{
    return m_process && m_process->theme() == SheetTheme::gold;
}

} // namespace zivra::flow
