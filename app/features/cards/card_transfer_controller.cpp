/*
 * Moves money from one of the customer's cards to another of them or to a typed wallet number, in
 * two steps: destination, then amount and note. After the PIN, submit creates a wallet transaction
 * and confirm completes it by id. The id is held in m_pendingId until the transfer is confirmed or
 * edited, so a refused confirmation can be repeated without creating a second transaction. m_busy
 * keeps submissions from overlapping, and m_outcomeUnknown ends all sending from this page.
 */
#include "card_transfer_controller.h"

#include "card_detached.h"
#include "card_requests.h"
#include "card_rules.h"
#include "whole_amount_field.h"

#include "amount_in_words.h"
#include "amount_rules.h"
#include "api_response.h"
#include "clock.h"
#include "ports.h"
#include "outcome_unknown.h"

#include <QPointer>

namespace zivra::cards {

namespace {

const QString kRequired = QStringLiteral("This field is required");

} // namespace

CardTransferController::CardTransferController(CardPorts ports, PaymentPin &pin, QString cardNumber, QObject *parent)
    : state::Controller(parent)
    , m_ports(ports)
    , m_pin(pin)
    , m_cardNumber(std::move(cardNumber))
    , m_others(this)
{
}

void CardTransferController::onStart()
{
    loadTransferCards();
}

void CardTransferController::setPageState(int state, const QString &error)
{
    if (m_pageState == state && m_errorText == error)
        return;
    m_pageState = state;
    m_errorText = error;
    Q_EMIT pageStateChanged();
}

void CardTransferController::loadTransferCards()
{
    // Once the source card or other cards are held, a retry has nothing to load.
    if (m_source || m_others.count() > 0)
        return;
    runDetached(loadCards());
}

QCoro::Task<> CardTransferController::loadCards()
{
    QPointer<CardTransferController> self(this);
    setPageState(PageState::Loading);
    const CardList list = co_await fetchVirtualCards(m_ports.server);
    if (!self)
        co_return;
    // A failed load becomes an error only while online; offline the page stays loading.
    if (!list.cards) {
        if (m_ports.server.isOnline())
            setPageState(PageState::Error, list.error);
        co_return;
    }
    // Splits the list in two: the card whose number matches the route's is the source, the rest
    // are possible destinations.
    QList<Card> others;
    for (const Card &card : *list.cards) {
        if (cardNumberText(card) == m_cardNumber)
            m_source = card;
        else
            others.append(card);
    }
    // A card the customer does not hold has nothing to send from.
    if (!m_source) {
        setPageState(PageState::Empty);
        co_return;
    }
    m_others.setCards(others);
    // With no other card the page starts on the typed wallet number and no target (-1); otherwise
    // the first other card is preselected.
    m_otherWallet = others.isEmpty();
    m_target = others.isEmpty() ? -1 : 0;
    Q_EMIT changed();
    setPageState(PageState::Success);
}

void CardTransferController::edited()
{
    // An edit makes it another transfer: the unconfirmed one is dropped.
    m_pendingId.clear();
    Q_EMIT changed();
}

void CardTransferController::setOtherWallet(bool other)
{
    // Switching back to the customer's own cards is refused when that choice is not offered.
    if (other == m_otherWallet || (!other && !offersMyWallet()))
        return;
    m_otherWallet = other;
    m_walletError.clear();
    edited();
}

void CardTransferController::setTargetIndex(int index)
{
    // An index without a card behind it is ignored, so m_target keeps its last value.
    if (index == m_target || !m_others.at(index))
        return;
    m_target = index;
    edited();
}

void CardTransferController::setWalletNumber(const QString &text)
{
    const QString digits = latinDigitsOf(text);
    // Unchanged digits are no edit, so a transfer waiting for confirmation keeps its id.
    if (digits == m_wallet) {
        Q_EMIT changed(); // the field drops what was not a digit
        return;
    }
    m_wallet = digits;
    m_walletError.clear();
    edited();
}

void CardTransferController::setAmountText(const QString &text)
{
    bool point = false;
    // When the flag comes back set, the new text is refused: m_amount and the pending id stay, and
    // only the message appears.
    const QString digits = keptWholeText(m_amount, text, &point);
    if (point) {
        m_amountError = QStringLiteral("Whole numbers only");
        Q_EMIT changed(); // the field goes back to the kept text
        return;
    }
    if (digits == m_amount) {
        Q_EMIT changed();
        return;
    }
    m_amount = digits;
    m_amountError.clear();
    edited();
}

void CardTransferController::setNote(const QString &text)
{
    if (text == m_note)
        return;
    m_note = text;
    m_noteError.clear();
    edited();
}

QString CardTransferController::amountWords() const
{
    bool whole = false;
    // An empty amount, zero or a number too large for 64 bits gives no words.
    const qint64 value = m_amount.toLongLong(&whole);
    if (!whole || value < 1)
        return {};
    return amountInWords(QStringLiteral("USD"), m_ports.locale.translate(QStringLiteral("USD-Full")), m_amount,
                         m_ports.locale.languageCode());
}

QString CardTransferController::sourceText() const
{
    return m_source ? faceNumber(*m_source, true) : QString();
}

// The full number, for the request. destinationText is its counterpart for display.
QString CardTransferController::destinationNumber() const
{
    if (m_otherWallet)
        return m_wallet;
    const CardFace *face = m_others.at(m_target);
    return face ? cardNumberText(face->card) : QString();
}

QString CardTransferController::destinationText() const
{
    // A typed wallet number is shown in full, one of the customer's own cards masked.
    if (m_otherWallet)
        return m_wallet;
    const CardFace *face = m_others.at(m_target);
    return face ? faceNumber(face->card, true) : QString();
}

// Builds the request from the fields alone. Amount and currency are set together or not at all,
// and submit adds the card's CVV and expiry just before sending.
CardTransactionRequest CardTransferController::request() const
{
    CardTransactionRequest request;
    request.sourceCardNumber = m_cardNumber;
    request.transactionType = QStringLiteral("WALLETTOWALLET");
    bool whole = false;
    const qint64 amount = m_amount.toLongLong(&whole);
    if (whole) {
        request.amount = double(amount);
        request.currency = QStringLiteral("USD");
    }
    const QString destination = destinationNumber();
    if (!destination.isEmpty())
        request.destCardNumber = destination;
    if (!m_note.isEmpty())
        request.remarks = m_note;
    return request;
}

bool CardTransferController::validateStep()
{
    if (m_step == 1) {
        m_walletError = m_otherWallet && m_wallet.isEmpty() ? kRequired : QString();
        Q_EMIT changed();
        // With an own card as destination there may be no number and no field to mark; the step is
        // then blocked without a message.
        return m_walletError.isEmpty() && !destinationNumber().isEmpty();
    }
    bool whole = false;
    const qint64 amount = m_amount.toLongLong(&whole);
    // An empty amount is reported as required. "0" converts but is below 1, and twenty nines
    // overflow so whole is false: both get the minimum message.
    m_amountError = m_amount.isEmpty()        ? kRequired
        : (!whole || amount < 1)              ? QStringLiteral("Minimum allowed amount 1")
                                              : QString();
    // A note of spaces counts as empty, but trimming serves this check only; the request carries
    // the note as typed.
    m_noteError = m_note.trimmed().isEmpty() ? kRequired : QString();
    Q_EMIT changed();
    return m_amountError.isEmpty() && m_noteError.isEmpty();
}

void CardTransferController::continueCardTransfer()
{
    // validateStep comes last because it writes the error texts and signals the page, which must
    // not happen while a transfer runs or after an unknown outcome.
    if (m_busy || m_outcomeUnknown || m_pageState != PageState::Success || !validateStep())
        return;
    if (m_step == 1) {
        m_step = 2;
        Q_EMIT changed();
        return;
    }
    // The PIN pad may answer after the page is gone.
    QPointer<CardTransferController> self(this);
    // Money leaves the card: the PIN first.
    m_pin.ask([self] {
        if (self)
            runDetached(self->submit());
    });
}

// Going back is no edit: the pending id survives, and returning with unchanged fields resumes the
// same transfer.
void CardTransferController::previousStep()
{
    if (m_step <= 1 || m_busy)
        return;
    m_step -= 1;
    Q_EMIT changed();
}

QCoro::Task<> CardTransferController::submit()
{
    QPointer<CardTransferController> self(this);
    // Checked again although continueCardTransfer did so, because the PIN is typed in between and
    // another submission may have started.
    if (m_busy || !m_source)
        co_return;
    m_busy = true;
    // Taken before the first co_await, since the setters do not check m_busy and the wallet number
    // could change while the request runs.
    const QString destination = destinationNumber();
    m_ports.popups.showPleaseWait();
    // This transaction already exists on the server and only its confirmation was refused.
    // Repeating the confirmation with the same id avoids creating it twice.
    if (!m_pendingId.isEmpty()) {
        co_await confirm(m_pendingId, destination);
        if (self)
            m_busy = false;
        co_return;
    }
    CardTransactionRequest sent = request();
    sent.sourceCVV = m_source->cvv;
    sent.sourceExpiryDate = m_source->expiryDate;
    const QJsonObject created = co_await postWalletTransaction(m_ports.server, sent);
    if (!self)
        co_return;
    const QString id = transactionIdOf(created);
    if (replyCode(created) != QStringLiteral("0") || id.isEmpty()) {
        // Released before the alert, so the customer can try again; no id was stored, and the next
        // attempt creates a new transaction.
        m_busy = false;
        co_await m_ports.clock.sleep(ResultDelayMs);
        if (!self)
            co_return;
        co_await m_ports.popups.showErrorAlert(apiErrorMessage(ApiResponse::fromJson(created)));
        co_return;
    }
    // Stored before confirming, so a refusal leaves the id for the next attempt.
    m_pendingId = id;
    co_await confirm(id, destination);
    if (self)
        m_busy = false;
}

// Sends the confirmation and handles its three outcomes: done, unknown or refused. The parameters
// are taken by value because m_pendingId, which submit may pass in, can be cleared while the
// request is under way.
QCoro::Task<> CardTransferController::confirm(QString transactionId, QString destination)
{
    QPointer<CardTransferController> self(this);
    const QJsonObject confirmed = co_await patchWalletTransaction(m_ports.server, transactionId);
    if (!self)
        co_return;
    if (replyCode(confirmed) == QStringLiteral("0")) {
        // The id is dropped as soon as the transfer is confirmed, before the dialog, so it cannot
        // be confirmed again.
        m_pendingId.clear();
        m_busy = false;
        SuccessDialogOptions success;
        success.message = m_ports.locale.translate(QStringLiteral("Successfully sent to")) + QLatin1Char(' ')
            + (m_otherWallet ? destination : destinationText());
        co_await m_ports.popups.showSuccessDialog(std::move(success));
        if (!self)
            co_return;
        m_ports.navigator.back(QVariant());
        co_return;
    }
    const ApiResponse failed = ApiResponse::fromJson(confirmed);
    if (isOutcomeUnknown(failed)) {
        // It may have gone through: this page never sends it, or another
        // transfer, again. The customer is told where to look, and leaves
        // for the card's page.
        m_outcomeUnknown = true;
        co_await m_ports.popups.showErrorAlert(apiErrorMessage(failed));
        if (!self)
            co_return;
        m_ports.navigator.back(QVariant());
        co_return;
    }
    co_await m_ports.clock.sleep(ResultDelayMs);
    if (!self)
        co_return;
    // After a plain refusal m_pendingId is left set, so the next submit goes straight to the
    // confirmation unless a field was edited.
    co_await m_ports.popups.showErrorAlert(apiErrorMessage(failed));
}

} // namespace zivra::cards
