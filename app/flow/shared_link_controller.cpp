/*
 * Turns scanned codes and shared-link tokens into actions: an account number handed back through
 * the scanner, a merchant page, a handler set by another feature, or a payment started through
 * LinkPayments. A capture enters at handleScannedCode, which classifies its texts in turn; a
 * shared link goes on to resolveSharedLink, and a transfer reply from there to
 * handlePaymentRequest. m_holding keeps a second capture out while the first is handled, and the
 * lock screen is checked both before a capture and after the server's reply. Link handlers must be
 * set before a link of their kind is resolved, or the customer gets an error alert.
 */
#include "shared_link_controller.h"

#include "flow_logging.h"
#include "ports.h"
#include "process_kinds.h"
#include "transfer_kind.h"

#include <QPointer>
#include <QUrl>

namespace zivra::flow {

namespace {

const QString kCannotHandle = QStringLiteral("Can't handle this type of link/qr, please update the app!");
const QString kNotSupported = QStringLiteral("This process not supported in this version, please update the app!");

} // namespace

SharedLinkController::SharedLinkController(LinkServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
}

SharedLinkController::~SharedLinkController() = default;

void SharedLinkController::setHolding(bool holding)
{
    if (holding == m_holding)
        return;
    m_holding = holding;
    Q_EMIT holdingCaptureChanged();
}

void SharedLinkController::releaseCapture()
{
    setHolding(false);
}

void SharedLinkController::cannotHandle()
{
    m_services.popups.showErrorAlert(kCannotHandle);
}

namespace {
// The static is built on first use. Being a QPointer it turns null when the controller is
// destroyed, so current() then gives null instead of a dangling pointer.
QPointer<SharedLinkController> &currentSlot()
{
    static QPointer<SharedLinkController> slot;
    return slot;
}
} // namespace

SharedLinkController *SharedLinkController::current()
{
    return currentSlot();
}

void SharedLinkController::setCurrent(SharedLinkController *controller)
{
    currentSlot() = controller;
}

// The first usable text decides and the rest are not looked at: with an ignored text followed by
// an account number, the scanner closes with the second.
bool SharedLinkController::handleScannedCode(const QStringList &codes, const QString &mode)
{
    if (m_holding)
        return false;
    // Checked before the hold is taken, so a dropped capture leaves nothing to release.
    if (m_services.lock.locked()) {
        qCDebug(lcFlow) << "a capture under the lock screen is dropped";
        return false;
    }
    setHolding(true);
    const QString base = m_services.server.baseUrl();
    for (const QString &text : codes) {
        switch (classifyCode(text, mode, base)) {
        case CodeKind::ignored:
            continue;
        case CodeKind::accountNumber:
            m_services.scanner.close(text);
            setHolding(false);
            return true;
        case CodeKind::sharedLink: {
            m_services.scanner.close(QVariant());
            QPointer<SharedLinkController> self(this);
            // The lambda captures nothing and takes its values as parameters, which a coroutine
            // keeps in its own frame; the lambda object is gone after this statement. The hold is
            // released when the link is resolved, hence no release before the return.
            [](QPointer<SharedLinkController> self, QString token) -> QCoro::Task<> {
                co_await self->resolveSharedLink([](const ApiResponse &) {}, token);
                if (self)
                    self->setHolding(false);
            }(self, linkToken(text));
            return true;
        }
        case CodeKind::merchantCode:
            m_services.scanner.replace(merchantRoute(text));
            setHolding(false);
            return true;
        }
    }
    // Nothing usable: the next capture is handled.
    setHolding(false);
    return false;
}

QCoro::Task<> SharedLinkController::resolveSharedLink(FlowCallback onDone, QString token)
{
    QPointer<SharedLinkController> self(this);
    m_services.popups.showPleaseWait();
    const ApiResponse reply = co_await m_services.server.fetchSharedLink(token);
    if (!self)
        co_return;
    // The lock came while the link was resolved: what it leads to is not
    // opened under it.
    if (m_services.lock.locked()) {
        qCDebug(lcFlow) << "a link resolved under the lock screen is dropped";
        co_return;
    }
    // A reply without a status, message or code gives an empty string here, which is not "0", so
    // it is handled as a failure.
    const QString code = reply.status && reply.status->message ? reply.status->message->code.value_or(QString()) : QString();
    if (code != QLatin1String("0")) {
        m_services.popups.showErrorAlert(apiErrorMessage(reply));
        co_return;
    }
    const std::optional<SharingType> kind = reply.sharingType;
    if (kind == SharingType::transfer) {
        if (!reply.transferDetails) {
            // A payment request without its details cannot be paid.
            cannotHandle();
            co_return;
        }
        // Closed before the payment starts: closing afterwards would take down the popups that the
        // payment itself puts up.
        m_services.popups.closePopups(QVariant());
        handlePaymentRequest(std::move(onDone), *reply.transferDetails);
        co_return;
    }
    // An absent kind equals none of these and yields an empty handler, as does a known kind whose
    // handler was not set; both end in the alert below.
    const LinkHandler handler = kind == SharingType::account ? m_accountHandler
        : kind == SharingType::gift                          ? m_giftHandler
        : kind == SharingType::giftRequest                   ? m_giftRequestHandler
                                                             : LinkHandler();
    if (!handler) {
        cannotHandle();
        co_return;
    }
    m_services.popups.closePopups(QVariant());
    handler(reply);
}

void SharedLinkController::handlePaymentRequest(FlowCallback onDone, const TransactionItem &item)
{
    const std::optional<TransactionTypes> kind = item.type;
    if (kind == TransactionTypes::sdk) {
        FlowStartOptions options;
        options.onFail = [](const ApiResponse &) {};
        m_services.payments.startTransaction(false, std::move(onDone), std::make_shared<SdkPaymentProcess>(item), options);
        return;
    }
    if (kind == TransactionTypes::qvzPayment) {
        // The shop's page follows the payment, paid or not, when the reply names one.
        LinkLauncher &launcher = m_services.launcher;
        // Captures the launcher port rather than this, because the payment may end after the
        // controller is gone while the port outlives it.
        const auto redirect = [&launcher](const ApiResponse &reply) {
            if (reply.redirectUrl && !reply.redirectUrl->isEmpty())
                launcher.openExternalLink(reply.redirectUrl);
        };
        FlowStartOptions options;
        options.onFail = redirect;
        m_services.payments.startTransaction(false, redirect, std::make_shared<QvzPaymentProcess>(item), options);
        return;
    }
    if (kind == TransactionTypes::app) {
        // The account in the item's debitAccountId becomes the payee of the new transfer. Without
        // one the payee fields stay empty.
        const AccountId account = item.debitAccountId.value_or(AccountId());
        InternalTransferRequest request;
        request.paymentType = paymentTypeOf(TransferKind::Internal);
        request.payee.nickName = account.displayValue;
        request.payee.accountName = account.displayValue;
        request.payee.accountNumber = account.value;
        request.payee.transferMode = QStringLiteral("ACC");
        request.payout.amount = item.amount;
        request.payout.purpose = item.purpose;
        request.payout.remarks = item.remarks;
        FlowStartOptions options;
        options.onFail = [](const ApiResponse &) {};
        m_services.payments.startTransaction(false, std::move(onDone),
                                             std::make_shared<TransferProcess>(std::move(request)), options);
        return;
    }
    m_services.popups.showErrorAlert(kNotSupported);
}

} // namespace zivra::flow
