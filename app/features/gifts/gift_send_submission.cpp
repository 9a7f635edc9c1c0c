// The two server phases of a gift: the create request with the read of the
// created gift for the review, and the confirmation behind the PIN.
#include "gift_send_controller.h"

#include "gift_rules.h"
#include "gifts_logging.h"

#include "formatting.h"

#include <QLocale>
#include <QTimer>

namespace zivra::gifts {

namespace {

const QString kSentHistory = QStringLiteral("SentGiftsHistoryController");

QString reviewAmountText(const CurrencyAmount &amount)
{
    const bool rial = amount.currency.isEmpty() || amount.currency == QLatin1String("YER");
    return QLocale(QLocale::English).toString(amount.amountValue(), 'f', rial ? 0 : 2);
}

} // namespace

void GiftSendController::sendGift()
{
    runDetached(runSend());
}

QCoro::Task<> GiftSendController::runSend()
{
    if (m_busy || !selectedAccount())
        co_return;
    QPointer<GiftSendController> self(this);
    m_busy = true;
    m_ports.popups.showPleaseWait();
    GiftSendDraft draft;
    draft.groupId = m_selectedGroup.groupId;
    draft.debitAccount = selectedAccount()->id.value_or(AccountId());
    draft.amount = m_giftAmount;
    draft.remarks = m_remarks;
    draft.type = m_occasion;
    if (m_sendLater)
        draft.atDate = m_atDate;
    if (m_giftRequest && m_giftRequest->id)
        draft.giftRequestId = QString::number(*m_giftRequest->id);
    draft.payeeKind = m_payeeKind;
    draft.receivers = m_receivers;

    ApiResponse reply = co_await m_ports.server.send(QStringLiteral("POST"), QStringLiteral("gift/send"), giftCreateBody(draft));
    if (!self)
        co_return;
    const std::optional<QString> created = reply.isSuccess() ? reply.externalReferenceId : std::nullopt;
    QList<GiftDetails> transactions;
    if (created && !created->isEmpty()) {
        m_giftId = *created;
        reply = co_await m_ports.server.send(QStringLiteral("GET"), QStringLiteral("gift/send/") + flow::pathSegment(*created),
                                             std::nullopt);
        if (!self)
            co_return;
        if (reply.isSuccess() && reply.gift) {
            for (const GiftDetails &entry : reply.gift->payees.value_or(QList<GiftDetails>())) {
                GiftDetails row;
                row.amount = entry.amount;
                const Payee payee = entry.payee.value_or(Payee());
                row.partyName = payee.nickName.value_or(QString()) + QStringLiteral(" - ") + payee.transferValue.value_or(QString());
                transactions.append(row);
            }
        }
    }
    m_busy = false;
    if (!reply.isSuccess()) {
        m_ports.popups.showErrorAlert(reply.errorMessage());
        co_return;
    }
    m_transactions = transactions;
    m_confirming = false;
    m_ports.popups.closePopups(QVariant());
    Q_EMIT reviewChanged();
}

void GiftSendController::cancelReview()
{
    if (m_busy)
        return;
    // The created gift stays on the server unconfirmed; the wizard is back on its last step.
    m_transactions.clear();
    m_confirming = false;
    Q_EMIT reviewChanged();
}

QVariantList GiftSendController::reviewRows() const
{
    QVariantList rows;
    int position = 1;
    for (const GiftDetails &t : m_transactions) {
        const bool shown = t.amount && t.amount->amountValue() > 0;
        const QString code = t.amount && !t.amount->currency.isEmpty() ? t.amount->currency : QStringLiteral("YER");
        rows.append(QVariantMap{{QStringLiteral("position"), position++},
                                {QStringLiteral("name"), m_ports.window.translate(t.partyName.value_or(QString()))},
                                {QStringLiteral("amount"), shown ? reviewAmountText(*t.amount) : QString()},
                                {QStringLiteral("currency"), shown ? m_ports.window.translate(code) : QString()}});
    }
    return rows;
}

QString GiftSendController::reviewTotal() const
{
    // The sum as the number formatter writes it, with its currency: never
    // rounded to a whole number that was not sent.
    CurrencyAmount total;
    total.amount = 0.0;
    for (const GiftDetails &t : m_transactions) {
        if (!t.amount)
            continue;
        *total.amount += t.amount->amountValue();
        if (!t.amount->currency.isEmpty())
            total.currency = t.amount->currency;
    }
    return formatAmountWithCurrency(total, [this](const QString &k) { return m_ports.window.translate(k); });
}

void GiftSendController::confirmGift()
{
    if (!reviewing() || m_confirming || m_busy || m_giftId.isEmpty())
        return;
    QPointer<GiftSendController> self(this);
    // The PIN before each confirmation, and nowhere else.
    m_ports.links.askPin([self] {
        // After the pad has closed: the confirmation runs outside its handler.
        QTimer::singleShot(0, self, [self] {
            if (self)
                runDetached(self->runConfirm());
        });
    });
}

QCoro::Task<> GiftSendController::runConfirm()
{
    if (m_confirming)
        co_return;
    QPointer<GiftSendController> self(this);
    m_confirming = true;
    Q_EMIT reviewChanged();
    m_ports.popups.showPleaseWait();
    // Nothing to add: the request helpers' default body. Built before the
    // wait: temporaries in an awaited call's arguments are not safe with
    // this compiler.
    const QJsonObject body{{QStringLiteral("web"), QString()}};
    const GiftServer::MoneyReply sent =
        co_await m_ports.server.sendMoney(QStringLiteral("PUT"), QStringLiteral("gift/send/") + flow::pathSegment(m_giftId), body);
    if (!self)
        co_return;
    const ApiResponse &reply = sent.reply;
    if (!reply.isSuccess() && !sent.answered) {
        // It may have been sent: never confirmed again from here. The sent
        // gifts' list starts over, where the customer can look.
        m_ports.events.broadcast(RefreshEvent(kSentHistory));
        m_ports.popups.showErrorAlert(m_ports.window.translate(
            QStringLiteral("We could not learn the result of this payment; check History before trying again")));
        co_return;
    }
    if (!reply.isSuccess()) {
        // The same gift can be confirmed again: Confirm and Cancel come back.
        m_confirming = false;
        Q_EMIT reviewChanged();
        m_ports.popups.showErrorAlert(reply.errorMessage());
        co_return;
    }
    m_ports.popups.closePopups(QVariant());
    co_await m_ports.accounts.reloadHome();
    if (!self)
        co_return;
    if (reply.receipt) {
        auto finished = std::make_shared<bool>(false);
        const bool shown = m_ports.links.showReceipt(*reply.receipt, QStringLiteral("switch/gift/send/receipt/") + m_giftId, {},
                                                     [self, finished] {
                                                         if (self && !*finished) {
                                                             *finished = true;
                                                             runDetached(self->finishConfirm());
                                                         }
                                                     });
        if (shown)
            co_return;
    }
    SuccessDialogOptions done;
    const std::optional<QString> detail =
        reply.status && reply.status->message ? reply.status->message->detail : std::nullopt;
    done.message = m_ports.window.translate(detail.value_or(QString()));
    co_await m_ports.popups.showSuccessDialog(done);
    if (!self)
        co_return;
    co_await finishConfirm();
}

QCoro::Task<> GiftSendController::finishConfirm()
{
    m_ports.events.broadcast(RefreshEvent(kSentHistory));
    // Queued: the page leaves after this call, not inside it.
    QMetaObject::invokeMethod(this, &std::remove_reference_t<decltype(*this)>::closeRequested, Qt::QueuedConnection);
    co_return;
}

} // namespace zivra::gifts
