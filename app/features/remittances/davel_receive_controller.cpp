/*
 * Runs a form that first looks a remittance up by its code and amount, then credits it to one of
 * the customer's accounts. continueStep checks the fields, copies them into m_remittance and goes
 * on by m_step: lookUp at 0, receive otherwise. lookUp refills the form from the reply, builds the
 * account list and moves to step 1, or hands over to offerAccountOpening when no account fits.
 * receive posts the same m_remittance with the chosen account, and resetReceiveForm runs once the
 * receipt or success dialog closes. lookUp and receive test a QPointer to the controller after a
 * request, since it can be destroyed while they wait.
 */
#include "davel_receive_controller.h"

#include "davel_rules.h"
#include "remittance_accounts.h"

#include "amount_in_words.h"
#include "amount_rules.h"
#include "date_text.h"
#include "digit_formatters.h"
#include "flow_services.h"

#include <QLocale>
#include <QPointer>

namespace zivra::remittances {

namespace {


} // namespace

PassReceiveController::PassReceiveController(RemittancePorts ports, std::function<void()> onDone, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_onDone(std::move(onDone))
{
}

PassReceiveController::~PassReceiveController() = default;

QString PassReceiveController::tr(const QString &key) const
{
    return m_ports.window.translate(key);
}

void PassReceiveController::setStep(int step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

// The same code still goes through while an error stands, so entering it again clears the message.
void PassReceiveController::setTrackingCode(const QString &code)
{
    const QString latin = latinDigits(code);
    if (latin == m_trackingCode && m_trackingError.isEmpty())
        return;
    m_trackingCode = latin;
    m_trackingError.clear();
    Q_EMIT fieldsChanged();
}

// keptAmountText gets both the old and the new text and returns the one to hold. A text equal to
// the held one still goes through while an error stands, which clears the error.
void PassReceiveController::setAmountText(const QString &text)
{
    const QString latin = keptAmountText(m_amountText, text, m_currency);
    if (latin == m_amountText && m_amountError.isEmpty()) {
        if (latin != text)
            Q_EMIT fieldsChanged(); // the field goes back to the kept text
        return;
    }
    m_amountText = latin;
    m_amountError.clear();
    Q_EMIT fieldsChanged();
}

// The parsed number only decides whether there are words: 0.5 and 1 give none, 1.5 does. The words
// themselves are made from the field's text. An unreadable amount counts as 0 and so gives none.
QString PassReceiveController::amountWords() const
{
    const double amount = positiveTypedAmount(m_amountText).value_or(0.0);
    if (amount <= 1)
        return QString();
    return amountInWords(m_currency, tr(m_currency + QStringLiteral("-Full")), m_amountText, m_ports.window.languageCode());
}

// amountWords depends on the currency but is notified through fieldsChanged, so both signals are
// needed here; without the second the words would stay in the former currency.
void PassReceiveController::setCurrency(const QString &code)
{
    if (code.isEmpty() || code == m_currency)
        return;
    m_currency = code;
    Q_EMIT currencyChanged();
    Q_EMIT fieldsChanged();
}

// senderAccount marks a remittance that a look-up has filled in, as the fields alone never set it.
// The amount comes from the field's text, the sender and date from the reply; a missing date
// leaves its line without a value.
QString PassReceiveController::summary() const
{
    if (!m_remittance.senderAccount)
        return QString();
    return tr(QStringLiteral("Amount")) + QStringLiteral(" : ") + groupedNumber(positiveTypedAmount(m_amountText).value_or(0.0))
        + QLatin1Char(' ') + m_currency + QLatin1Char('\n') + tr(QStringLiteral("Sender")) + QStringLiteral(" : ")
        + m_remittance.senderName.value_or(QString()) + QLatin1Char(' ') + *m_remittance.senderAccount + QLatin1Char('\n')
        + tr(QStringLiteral("Date")) + QStringLiteral(" : ") + (m_remittance.date ? formatDateTime(*m_remittance.date) : QString());
}

QVariantList PassReceiveController::accounts() const
{
    return accountTiles(m_accountsShown);
}

// An id without a value is skipped. Otherwise it would equal an m_account that is still unset, and
// the first such tile would show as chosen.
int PassReceiveController::accountIndex() const
{
    for (int i = 0; i < m_accountIds.size(); ++i) {
        if (m_accountIds.at(i).value && m_accountIds.at(i).value == m_account.value)
            return i;
    }
    return -1;
}

// An index outside the list, such as -1 for no selection, leaves the current account in place.
void PassReceiveController::selectAccount(int index)
{
    if (index < 0 || index >= m_accountIds.size())
        return;
    m_account = m_accountIds.at(index);
    Q_EMIT accountsChanged();
}

// Going back keeps the fields and m_remittance. From step 0 the next continue runs the look-up
// again, which replaces them with the new reply.
void PassReceiveController::previous()
{
    if (m_step > 0)
        setStep(m_step - 1);
}

void PassReceiveController::continueReceive()
{
    runDetached(continueStep());
}

QCoro::Task<> PassReceiveController::continueStep()
{
    // Both fields are checked; a zero amount is no amount.
    const std::optional<double> amount = positiveTypedAmount(m_amountText);
    // Both messages are set anew on each call, so one left from an earlier attempt goes away once
    // its field is filled. A code of nothing but spaces counts as missing.
    m_trackingError = m_trackingCode.trimmed().isEmpty() ? tr(QStringLiteral("This field is required")) : QString();
    m_amountError = amount ? QString() : tr(QStringLiteral("This field is required"));
    Q_EMIT fieldsChanged();
    if (!m_trackingError.isEmpty() || !m_amountError.isEmpty())
        co_return;
    m_ports.window.dismissKeyboard();
    // This happens on both steps, so the receive request carries the code and amount that stand in
    // the fields at that moment, over those the look-up returned.
    m_remittance.trackingCode = m_trackingCode.trimmed();
    CurrencyAmount typed;
    typed.amount = *amount;
    typed.currency = m_currency;
    m_remittance.amount = typed;
    if (m_step == 0)
        co_await lookUp();
    else
        co_await receive();
}

QCoro::Task<> PassReceiveController::lookUp()
{
    QPointer<PassReceiveController> self(this);
    m_ports.popups.showPleaseWait();
    // The remittance travels as its query; the request client writes the
    // nested amount as JSON text.
    const QString code = m_remittance.trackingCode.value_or(QString());
    const QByteArray body = co_await m_ports.api.request(
        QStringLiteral("GET"), QStringLiteral("switch/pass/receive/") + flow::pathSegment(code), m_remittance.toJson());
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::parse(body);
    // A reply without a code gives an empty string here and so fails like a non-zero code. The
    // fields and step stay as they were, and the customer can try again.
    if (resultCode(reply) != QLatin1String("0")) {
        detachPopup(m_ports.popups.showErrorAlert(apiErrorMessage(reply)));
        co_return;
    }
    PassTransfer found = PassTransfer::fromJson(reply.data.value_or(QJsonObject()));
    const CurrencyAmount foundAmount = found.amount.value_or(CurrencyAmount());
    // The look-up's currency stands as the server wrote it (also one the
    // built-in table does not hold); the form shows it from now on.
    const QString currency = found.amount ? foundAmount.currency : m_currency;
    // The code that was asked for fills the gap when the reply has none.
    if (!found.trackingCode)
        found.trackingCode = code;
    m_remittance = found;
    // The 'f' format writes plain digits without an exponent or grouping, and the shortest
    // precision adds no trailing zeros: 10000000 becomes 10000000, not 1e+07, and 12.5 stays 12.5.
    m_amountText = foundAmount.amount ? QString::number(*foundAmount.amount, 'f', QLocale::FloatingPointShortest) : QString();
    // A currency outside the list replaces the list, so that m_currency is one of its entries:
    // {YER} with a remittance in USD becomes {USD}.
    if (!m_currencies.contains(currency))
        m_currencies = QStringList{currency};
    m_currency = currency;
    Q_EMIT fieldsChanged();
    Q_EMIT currencyChanged();
    Q_EMIT remittanceChanged();

    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    // A rial remittance is paid into a northern account only.
    m_accountsShown = creditAccountsFor(fetched.accounts, currency, true);
    // m_accountIds runs parallel to m_accountsShown, because selectAccount uses a tile's index in
    // it. An account without an id therefore gets an empty entry; skipping it would shift the ones
    // after it.
    m_accountIds.clear();
    for (const Account &account : m_accountsShown)
        m_accountIds.append(account.id.value_or(AccountId()));
    if (!m_accountIds.isEmpty()) {
        // The account is set before the signal, so a reader of accountIndex already finds the new
        // choice when the list changes.
        m_account = m_accountIds.first();
        Q_EMIT accountsChanged();
        setStep(1);
        m_ports.popups.closePopups(QVariant());
        co_return;
    }
    Q_EMIT accountsChanged();
    co_await offerAccountOpening(fetched.accounts, currency);
}

// The list and currency are taken by value: they live in the coroutine's frame while the dialog is
// open, whatever the caller does with its own.
QCoro::Task<> PassReceiveController::offerAccountOpening(QList<Account> accounts, QString currency)
{
    const bool canOpen = canOpenAccountIn(accounts, currency);
    const QString text = missingAccountText(currency, canOpen, [this](const QString &key) { return tr(key); });
    InfoDialogOptions options;
    Navigator *navigator = &m_ports.navigator;
    if (canOpen) {
        options.confirmText = QStringLiteral("Yes");
        options.onConfirm = [navigator, currency]() -> QCoro::Task<QVariant> {
            navigator->open(QStringLiteral("/app/currency/add/") + flow::pathSegment(currency));
            co_return QVariant();
        };
    } else {
        // Nothing can receive it here: closing leaves the page.
        options.onClose = [navigator]() -> QCoro::Task<QVariant> {
            navigator->back();
            co_return QVariant();
        };
    }
    co_await m_ports.popups.showInfoDialog(text, options);
}

QCoro::Task<> PassReceiveController::receive()
{
    QPointer<PassReceiveController> self(this);
    // Without an account number nothing is sent, and no message is shown.
    if (!m_account.value || m_account.value->isEmpty())
        co_return;
    m_ports.popups.showPleaseWait();
    m_remittance.accountId = m_account;
    const QByteArray body =
        co_await m_ports.api.request(QStringLiteral("POST"), QStringLiteral("switch/pass/receive"), m_remittance.toReceiveJson());
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::parse(body);
    if (resultCode(reply) != QLatin1String("0")) {
        detachPopup(m_ports.popups.showErrorAlert(apiErrorMessage(reply)));
        co_return;
    }
    // The dialogs run this after the coroutine may have ended, so it checks for itself that the
    // controller still exists.
    const auto onClosed = [self] {
        if (self)
            self->resetReceiveForm();
    };
    if (reply.receipt) {
        // The waiting popup goes before the receipt opens. m_remittance keeps the look-up's data
        // until the receipt closes, so the sender's name can still be read below.
        m_ports.popups.closePopups(QVariant());
        const QString document = m_ports.api.address(QStringLiteral("switch/pass/")
                                                     + flow::pathSegment(reply.receipt->id.value_or(QString())));
        // The money came from the sender's account: the receipt names the
        // sender the look-up gave, not the branch of that account.
        Receipt receipt = *reply.receipt;
        if (!receipt.senderName && !m_remittance.senderName.value_or(QString()).trimmed().isEmpty())
            receipt.senderName = m_remittance.senderName;
        m_ports.receipts.show(receipt, document, onClosed);
        co_return;
    }
    SuccessDialogOptions dialog;
    dialog.content = QUrl(QStringLiteral("qrc:/Zivra/Remittances/RemittanceResultText.qml"));
    dialog.contentProperties = {{QStringLiteral("text"), successLines(reply, true, [this](const QString &key) { return tr(key); })}};
    dialog.onClose = [onClosed]() -> QCoro::Task<QVariant> {
        onClosed();
        co_return QVariant();
    };
    co_await m_ports.popups.showSuccessDialog(dialog);
}

// The step goes back first, then the remittance and fields are emptied and announced. m_onDone
// comes last, so the page's callback finds the form already cleared; it may be empty and is then
// left out.
void PassReceiveController::resetReceiveForm()
{
    setStep(0);
    m_remittance = PassTransfer();
    m_amountText.clear();
    m_trackingCode.clear();
    Q_EMIT fieldsChanged();
    Q_EMIT remittanceChanged();
    if (m_onDone)
        m_onDone();
}

} // namespace zivra::remittances
