/*
 * Turns a scanned merchant's JSON record, an account, an amount and a note into a payment for the
 * transaction flow. The record is parsed once on construction; without it onStart shows an error
 * and onContinue does nothing. Continue first moves from the account to the amount, then checks
 * the amount and runs startPayment, which fetches the profile, builds the payment and hands it to
 * the flow. The page goes back when the flow reports that it is done.
 */
#include "merchant_payment_controller.h"

#include "card_detached.h"

#include "ports.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace zivra::cards {

namespace {
const QString kMerchantCannotHandle = QStringLiteral("Can't handle this type of link/qr, please update the app!");
}

std::optional<QVariantMap> readMerchantCode(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Valid JSON is not enough: "[1]" parses without error but is an array, so it gives none, as
    // does empty text.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

MerchantPaymentController::MerchantPaymentController(SharingPorts ports, MerchantFlow &flow, QString scanText,
                                                     QObject *parent)
    : SharingFormController(ports, SharingAccounts::invoicing, parent)
    , m_flow(flow)
    , m_code(readMerchantCode(scanText))
    , m_scanText(scanText)
{
}

void MerchantPaymentController::onStart()
{
    // Without a merchant's record there is nothing to pay: no accounts, no Continue.
    if (!m_code) {
        setPageState(PageState::Error, kMerchantCannotHandle);
        return;
    }
    SharingFormController::onStart();
}

QString MerchantPaymentController::merchantName() const
{
    if (!m_code)
        return {};
    const QVariant name = m_code->value(QStringLiteral("beneName"));
    // A missing key gives an invalid variant and a JSON null a null one; both read as no name.
    return name.isValid() && !name.isNull() ? name.toString() : QString();
}

void MerchantPaymentController::setAmountText(const QString &text)
{
    m_amount.setText(text);
    // Also when unchanged: the field drops what was not a digit.
    Q_EMIT changed();
}

QString MerchantPaymentController::amountWords() const
{
    return m_amount.words(selectedAccount(), m_ports.cards.locale);
}

void MerchantPaymentController::setNote(const QString &text)
{
    if (text == m_note)
        return;
    m_note = text;
    Q_EMIT changed();
}

void MerchantPaymentController::onContinue()
{
    if (m_busy || !m_code || pageState() != PageState::Success)
        return;
    if (step() == 0) {
        setStep(1);
        return;
    }
    // Empty text gets the "required" message. "0" converts but is under 1, so it is refused, and
    // so are digits too many for 64 bits, where whole stays false; "1" is the least that passes.
    bool whole = false;
    const qint64 amount = m_amount.text().toLongLong(&whole);
    m_amount.setError(m_amount.text().isEmpty() ? QStringLiteral("This field is required")
                      : (!whole || amount < 1)  ? QStringLiteral("Minimum allowed amount 1")
                                                : QString());
    Q_EMIT changed();
    const std::optional<AccountId> from = selectedAccount();
    if (!m_amount.error().isEmpty() || !from)
        return;
    runDetached(startPayment(*from, double(amount), m_note));
}

QCoro::Task<> MerchantPaymentController::startPayment(AccountId from, double amount, QString note)
{
    // The page can go while the profile is fetched, hence the guard; the arguments are taken by
    // value because the coroutine outlives the caller's locals.
    QPointer<MerchantPaymentController> self(this);
    // Blocks a second Continue until the profile is there, so one press starts one payment.
    m_busy = true;
    const std::optional<UserProfile> profile = co_await m_ports.bank.currentProfile();
    if (!self)
        co_return;
    m_busy = false;
    // Dereferencing m_code relies on onContinue having refused a page without a record.
    const TransactionItem payment = merchantPayment(from, amount, merchantRemarks(note, *m_code), *m_code, profile, m_scanText);
    Navigator &navigator = m_ports.cards.navigator;
    // Done: the merchant's page has served its purpose.
    m_flow.start(std::make_shared<flow::MerchantPaymentProcess>(payment), [self, &navigator] {
        if (self)
            navigator.back();
    });
}

} // namespace zivra::cards
