/*
 * Runs the form that sends money to a phone number from one of the customer's accounts. onStart
 * loads the note to read before a send and the accounts; choosing an account has m_exchange
 * prepare its rate, and the form moves on when that succeeds. continueStep then takes the amount,
 * fills m_remittance, asks for consent if there is a note and hands a PassTransferProcess to the
 * flow. When the flow reports back, resetSendForm empties the remittance and calls m_onDone. The
 * coroutines can outlast the controller, so they test a QPointer before touching members after a
 * wait.
 */
#include "davel_send_controller.h"

#include "davel_rules.h"
#include "remittance_accounts.h"

#include "digit_formatters.h"
#include "process_kinds.h"

#include <QPointer>

namespace zivra::remittances {

// m_exchange is a child of this controller and is destroyed with it. Its amount changes are passed
// on as amountChanged, because amountSubtitle is worked out from its value.
PassSendController::PassSendController(RemittancePorts ports, std::function<void()> onDone, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_onDone(std::move(onDone))
    , m_exchange(new flow::ExchangeController(m_ports.exchange, m_ports.popups, this))
{
    connect(m_exchange, &AmountExchange::amountValueChanged, this, &PassSendController::amountChanged);
}

PassSendController::~PassSendController() = default;

void PassSendController::onStart()
{
    BaseController::onStart();
    runDetached(loadSendForm());
}

QString PassSendController::tr(const QString &key) const
{
    return m_ports.window.translate(key);
}

AmountExchange *PassSendController::exchange() const
{
    return m_exchange;
}

QVariantList PassSendController::accounts() const
{
    return accountTiles(m_accounts);
}

// Accounts are compared by number. With no number chosen the loop does not run, so an account that
// has no number cannot show as selected.
int PassSendController::accountIndex() const
{
    const QString chosen = numberOf(m_account);
    for (int i = 0; i < m_accounts.size() && !chosen.isEmpty(); ++i) {
        if (numberOf(m_accounts.at(i)) == chosen)
            return i;
    }
    return -1;
}

// Empty on step 0 even if an account is already chosen, and empty for an account without a number.
QString PassSendController::accountSubtitle() const
{
    return m_step >= 1 && !numberOf(m_account).isEmpty() ? accountLabel(m_account) : QString();
}

// Needs an amount above 0 and an account with a currency; 1500 in YER reads "Amount : 1,500 YER"
// before translation.
QString PassSendController::amountSubtitle() const
{
    const double amount = m_exchange->amountValue();
    if (amount <= 0 || !m_account.currencyCode)
        return QString();
    return tr(QStringLiteral("Amount")) + QStringLiteral(" : ") + groupedNumber(amount) + QLatin1Char(' ')
        + tr(*m_account.currencyCode);
}

// Keeps only the digits 0 to 9 after latinDigits: "+967 77-1" is held as "967771". The plus sign,
// spaces and dashes of a pasted or picked number are dropped.
void PassSendController::setPhone(const QString &phone)
{
    QString digits;
    for (const QChar c : latinDigits(phone)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    if (digits == m_phone && m_phoneError.isEmpty()) {
        // A dropped character still needs the field to show the kept text.
        if (digits != phone)
            Q_EMIT phoneChanged();
        return;
    }
    m_phone = digits;
    m_phoneError.clear();
    Q_EMIT phoneChanged();
}

void PassSendController::setNote(const QString &note)
{
    if (m_note == note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

void PassSendController::setStep(int step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

void PassSendController::setPageState(int state)
{
    if (m_pageState == state)
        return;
    m_pageState = state;
    Q_EMIT pageStateChanged();
}

// The accounts are fetched after the note's request has ended, whether or not it brought a note.
// The page state is set last, when m_accounts holds the final list.
QCoro::Task<> PassSendController::loadSendForm()
{
    QPointer<PassSendController> self(this);
    // The note the network wants read before a send; none when the request
    // fails or carries none (its code is not looked at).
    const QByteArray body = co_await m_ports.api.request(QStringLiteral("GET"), QStringLiteral("switch/pass/send/create"),
                                                         std::nullopt);
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::parse(body);
    // An earlier note is dropped first, so a reply without one, or with only spaces, leaves none
    // to confirm.
    m_beforeSend.reset();
    if (reply.data) {
        const QString message = reply.data->value(QLatin1String("beforeInitMessage")).toString();
        if (!message.trimmed().isEmpty())
            m_beforeSend = message;
    }
    m_remittance = PassTransfer();
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    m_accounts = davelSendAccounts(fetched.accounts);
    Q_EMIT accountsChanged();
    setPageState(m_accounts.isEmpty() ? PageState::Empty : PageState::Success);
    // A single account needs no choice: it is selected here, and the form goes on to the next step
    // once its rate is ready.
    if (m_accounts.size() == 1)
        co_await chooseAccount(m_accounts.first());
}

void PassSendController::selectAccount(int index)
{
    if (index >= 0 && index < m_accounts.size())
        runDetached(chooseAccount(m_accounts.at(index)));
}

// The account is taken by value because callers pass an element of m_accounts, and that list may
// be replaced while the rate is being prepared.
QCoro::Task<> PassSendController::chooseAccount(Account account)
{
    QPointer<PassSendController> self(this);
    // Set and announced before the wait, so the tile shows as chosen while the rate is still being
    // fetched.
    m_account = account;
    Q_EMIT accountsChanged();
    flow::ExchangeOptions options;
    options.creditChoice = false;
    const std::optional<double> rate =
        co_await m_exchange->prepareExchange(account, Account(), QString::fromLatin1(kLimitsType), options);
    // A superseded or failed preparation has shown its message: the form
    // stays where it is.
    if (!self || !rate)
        co_return;
    setStep(m_step + 1);
    Q_EMIT amountChanged();
}

void PassSendController::previous()
{
    if (m_step > 0)
        setStep(m_step - 1);
}

void PassSendController::continueSend()
{
    runDetached(continueStep());
}

QCoro::Task<> PassSendController::continueStep()
{
    QPointer<PassSendController> self(this);
    // On step 0 nothing is sent: the step only needs a chosen account, and the phone and amount
    // are checked on the next one.
    if (m_step == 0) {
        if (numberOf(m_account).isEmpty()) {
            co_await m_ports.popups.showErrorAlert(tr(QStringLiteral("Please select account you want to send money from!")));
            co_return;
        }
        setStep(1);
        co_return;
    }
    // Every field's message shows at once; the amount's under its field.
    const std::optional<flow::AmountSnapshot> taken = m_exchange->takeAmount();
    if (m_phone.isEmpty()) {
        m_phoneError = tr(QStringLiteral("This field is required"));
        Q_EMIT phoneChanged();
    }
    // Either missing value ends the attempt before m_remittance is written, so a refused form
    // leaves it untouched.
    if (!taken || m_phone.isEmpty())
        co_return;
    m_ports.window.dismissKeyboard();

    m_remittance.accountId = m_account.id;
    m_remittance.receiverPhone = m_phone;
    m_remittance.remarks = m_note;
    // With a quote, the amount on its debit side is the one sent, as that is what leaves the
    // chosen account.
    if (taken->quote) {
        if (const std::optional<CurrencyAmount> debit = taken->quote->debitSideAmount())
            m_remittance.amount = debit;
    }
    if (!m_remittance.amount && taken->amount)
        m_remittance.amount = taken->amount;

    m_ports.popups.showPleaseWait();
    // The confirm button answers true. Another answer, such as an empty QVariant, converts to
    // false and ends the attempt before the flow starts.
    if (m_beforeSend) {
        InfoDialogOptions options;
        options.confirmText = QStringLiteral("Continue");
        options.onConfirm = []() -> QCoro::Task<QVariant> { co_return QVariant(true); };
        const QVariant answer = co_await m_ports.popups.showInfoDialog(tr(*m_beforeSend), options);
        if (!self || !answer.toBool())
            co_return;
    }
    // The process is built from m_remittance as it stands now, so the fields must be filled in
    // before this point.
    auto process = std::make_shared<flow::PassTransferProcess>(m_remittance);
    const bool started = m_ports.flow.start(
        [self](const ApiResponse &) {
            // The flow calls this later, when the page may already be closed; resetSendForm then
            // has no form to work on.
            if (self)
                self->resetSendForm();
        },
        process);
    // The waiting popup was opened above, and with no flow started it has to be closed here.
    if (!started)
        m_ports.popups.closePopups(QVariant());
}

// A fresh remittance keeps the account, receiver and amount of the finished send out of the next
// one. m_onDone comes last, when the form is back at step 0, and may be empty.
void PassSendController::resetSendForm()
{
    m_remittance = PassTransfer();
    setStep(0);
    if (m_onDone)
        m_onDone();
}

void PassSendController::pickContact()
{
    runDetached(fillPhone());
}

// A picked number goes through setPhone and so gets the same digit filter as a typed one, and
// clears the phone's error. Without a number the field keeps its text.
QCoro::Task<> PassSendController::fillPhone()
{
    QPointer<PassSendController> self(this);
    const std::optional<QString> number = co_await m_ports.contacts.pickPhone();
    if (!self || !number)
        co_return;
    setPhone(*number);
}

} // namespace zivra::remittances
