/*
 * Leads the customer through the Orvo send form in three steps: account at 0, amount at 1,
 * beneficiary at 2. Choosing an account fetches its currencies and moves to the amount. Next asks
 * for a quote there, whose receiver fields decide what the last step shows and checks; Next on
 * that step hands the transfer to the flow. The problem methods find mistakes, and the error
 * methods show them once a field or Next has been touched. Coroutines check a QPointer after
 * waiting before they use the controller again. Success resets the form and calls the page back.
 */
#include "orvo_send_controller.h"

#include "remittance_accounts.h"

#include "amount_in_words.h"
#include "amount_rules.h"
#include "currency.h"
#include "digit_formatters.h"
#include "json_fields.h"
#include "process_kinds.h"
#include "transfer_records.h"

#include <QJsonDocument>
#include <QPointer>

namespace zivra::remittances {

namespace {

// These three codes have places of their own in the form. isNameCode counts the others as parts of
// the name, so a name field the network adds is treated as one without a change here.
const QString kTypeCode = QStringLiteral("Receiver_Type");
const QString kMobileCode = QStringLiteral("Receiver_Mobile");
const QString kFullNameCode = QStringLiteral("Receiver_Full_Name");

QString codeOf(const Field &field)
{
    return field.code.value_or(QString());
}

bool isNameCode(const QString &code)
{
    return code != kTypeCode && code != kMobileCode && code != kFullNameCode;
}

// Keeps basic Latin letters, the Arabic range U+0621 to U+064A and spaces. Digits, punctuation,
// accented Latin letters and the Arabic vowel marks, which start at U+064B, are dropped: Ali-2 B
// becomes Ali B.
QString nameCharacters(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        const bool latin = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        const bool arabic = c.unicode() >= 0x0621 && c.unicode() <= 0x064A;
        if (latin || arabic || c == QLatin1Char(' '))
            kept.append(c);
    }
    return kept;
}

QString digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : latinDigits(text)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

} // namespace

OrvoSendController::OrvoSendController(RemittancePorts ports, std::function<void()> onSent, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_onSent(std::move(onSent))
{
}

OrvoSendController::~OrvoSendController() = default;

void OrvoSendController::onStart()
{
    BaseController::onStart();
    runDetached(loadAccounts());
}

QString OrvoSendController::tr(const QString &key) const
{
    return m_ports.window.translate(key);
}

QVariantList OrvoSendController::accounts() const
{
    return accountTiles(m_accounts);
}

// Looks the chosen account up by number rather than keeping an index, which could go stale when
// the list is loaded again. With nothing chosen the number is empty and the result is -1.
int OrvoSendController::accountIndex() const
{
    const QString chosen = numberOf(m_account);
    for (int i = 0; i < m_accounts.size() && !chosen.isEmpty(); ++i) {
        if (numberOf(m_accounts.at(i)) == chosen)
            return i;
    }
    return -1;
}

QString OrvoSendController::accountSubtitle() const
{
    return numberOf(m_account).isEmpty() ? QString() : accountLabel(m_account);
}

QString OrvoSendController::amountSubtitle() const
{
    const std::optional<OrvoPayinQuote> payin = orvoPayin(m_quote);
    if (!payin || !payin->total_Fee_Amount)
        return QString();
    const QString currency = payin->payin_Currency.value_or(QStringLiteral("YER"));
    // The number formatter with the currency's decimals: 1,250.99, not 1,250.999.
    const auto money = [&currency](std::optional<double> value) {
        CurrencyAmount amount;
        amount.amount = value.value_or(0.0);
        amount.currency = currency;
        return amount.formatted();
    };
    return tr(QStringLiteral("fee")) + QStringLiteral(" : ") + money(payin->total_Fee_Amount) + QLatin1Char(' ')
        + currency + QStringLiteral("    ") + tr(QStringLiteral("Total")) + QStringLiteral(" : ")
        + money(payin->total_Amount) + QLatin1Char(' ') + currency;
}

void OrvoSendController::setAmountText(const QString &text)
{
    // Typed into, even when the keystroke is refused: the field may speak.
    if (!m_amountEdited) {
        m_amountEdited = true;
        Q_EMIT amountChanged();
    }
    const QString kept = keptAmountText(m_amountText, text, m_currency);
    if (kept == m_amountText) {
        // A refused keystroke still needs the field to show the kept text.
        if (kept != text)
            Q_EMIT amountChanged();
        return;
    }
    m_amountText = kept;
    Q_EMIT amountChanged();
}

QString OrvoSendController::amountProblem() const
{
    // Zero is no amount either.
    return positiveTypedAmount(m_amountText) ? QString() : tr(QStringLiteral("This field is required"));
}

// Shows the verdict of amountProblem once the amount was edited or Next pressed, so a fresh form
// does not open with errors. continueStep asks amountProblem directly, since its decision must not
// depend on what is shown.
QString OrvoSendController::amountError() const
{
    return m_amountEdited || m_stepChecked ? amountProblem() : QString();
}

QString OrvoSendController::amountWords() const
{
    const double amount = positiveTypedAmount(m_amountText).value_or(0.0);
    // Amounts up to and including 1 get no words; text that gives no positive amount counts as 0
    // and ends here too. Otherwise the currency's full name is translated from a key such as
    // YER-Full.
    if (amount <= 1)
        return QString();
    return amountInWords(m_currency, tr(m_currency + QStringLiteral("-Full")), m_amountText, m_ports.window.languageCode());
}

void OrvoSendController::setCurrency(const QString &code)
{
    const std::optional<CurrencyInfo> row = findCurrency(code);
    if (!row || row->code == m_currency)
        return;
    m_currency = row->code;
    Q_EMIT currencyChanged();
    Q_EMIT amountChanged();
}

bool OrvoSendController::hasNameGrid() const
{
    for (const Field &field : m_receiverFields) {
        if (codeOf(field) == kTypeCode)
            return true;
    }
    return false;
}

// Lays the form out in the order of the quote's fields. The names are gathered first because the
// grid goes where Receiver_Type stands, while the name fields may come later in the list. Each
// name carries its index in m_receiverFields, which setReceiverValue takes back: with
// Receiver_Type, a first name and Receiver_Mobile, the rows are the grid, holding the name with
// index 1, and then the mobile.
QVariantList OrvoSendController::beneficiaryRows() const
{
    QVariantList rows;
    if (!orvoFields(m_quote))
        return rows;
    QVariantList names;
    for (int i = 0; i < m_receiverFields.size(); ++i) {
        const Field &field = m_receiverFields.at(i);
        if (isNameCode(codeOf(field)))
            names.append(QVariantMap{{QStringLiteral("index"), i},
                                     {QStringLiteral("label"), tr(codeOf(field))},
                                     {QStringLiteral("value"), field.value.value_or(QString())}});
    }
    for (const Field &field : m_receiverFields) {
        const QString code = codeOf(field);
        if (code == kTypeCode)
            rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("names")}, {QStringLiteral("names"), names}});
        else if (code == kMobileCode)
            rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("mobile")}, {QStringLiteral("label"), tr(code)}});
        else if (code == kFullNameCode)
            rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("fullName")},
                                    {QStringLiteral("label"), tr(code)},
                                    {QStringLiteral("value"), field.value.value_or(QString())}});
    }
    return rows;
}

// Keeps one entry per receiver field, blank where nothing is to be said, so entry i belongs to the
// field at index i of m_receiverFields.
QVariantList OrvoSendController::receiverErrors() const
{
    QVariantList errors = receiverProblems();
    for (int i = 0; i < errors.size(); ++i) {
        if (!m_stepChecked && !m_namesEdited.contains(i))
            errors[i] = QString();
    }
    return errors;
}

QVariantList OrvoSendController::receiverProblems() const
{
    QVariantList errors;
    for (const Field &field : m_receiverFields) {
        const bool asked = isNameCode(codeOf(field));
        errors.append(asked && field.value.value_or(QString()).trimmed().isEmpty() ? tr(QStringLiteral("This field is required"))
                                                                                   : QString());
    }
    return errors;
}

void OrvoSendController::setReceiverValue(int index, const QString &text)
{
    // Ignores an index outside the current fields, as may come after a new quote with a shorter
    // list, and one that points to the type, mobile or full name, which are not name parts.
    if (index < 0 || index >= m_receiverFields.size() || !isNameCode(codeOf(m_receiverFields.at(index))))
        return;
    const QString kept = nameCharacters(text);
    if (m_receiverFields[index].value == kept)
        return;
    m_receiverFields[index].value = kept;
    m_namesEdited.insert(index);
    Q_EMIT receiverChanged();
}

void OrvoSendController::setMobile(const QString &mobile)
{
    if (!m_mobileEdited) {
        m_mobileEdited = true;
        Q_EMIT mobileChanged();
    }
    const QString digits = digitsOnly(mobile);
    if (digits == m_mobile) {
        if (digits != mobile)
            Q_EMIT mobileChanged();
        return;
    }
    m_mobile = digits;
    // The number lives twice: m_mobile is what the form checks, and the field's value is what goes
    // into the transfer. Both must change together.
    for (Field &field : m_receiverFields) {
        if (codeOf(field) == kMobileCode)
            field.value = m_mobile;
    }
    Q_EMIT mobileChanged();
}

QString OrvoSendController::mobileError() const
{
    return m_mobileEdited || m_stepChecked ? mobileProblem() : QString();
}

QString OrvoSendController::mobileProblem() const
{
    if (m_mobile.isEmpty())
        return tr(QStringLiteral("This field is required"));
    if (m_mobile.size() < 9)
        return tr(QStringLiteral("Phone number must be 9 digits"));
    return QString();
}

void OrvoSendController::setNote(const QString &note)
{
    if (m_note == note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

void OrvoSendController::setMessage(const QString &message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void OrvoSendController::setStep(int step)
{
    if (m_step == step)
        return;
    m_step = step;
    // A new step says nothing until its Next, or a field of its own, is touched.
    m_stepChecked = false;
    Q_EMIT amountChanged();
    Q_EMIT receiverChanged();
    Q_EMIT mobileChanged();
    Q_EMIT stepChanged();
}

void OrvoSendController::setPageState(int state)
{
    if (m_pageState == state)
        return;
    m_pageState = state;
    Q_EMIT pageStateChanged();
}

QCoro::Task<> OrvoSendController::loadAccounts()
{
    QPointer<OrvoSendController> self(this);
    const AccountsResult fetched = co_await m_ports.accounts.fetchAccounts();
    if (!self)
        co_return;
    m_accounts = orvoSendAccounts(fetched.accounts);
    Q_EMIT accountsChanged();
    setPageState(m_accounts.isEmpty() ? PageState::Empty : PageState::Success);
    // A sole account needs no choosing: it is taken at once, and the form goes on to the amount
    // step.
    if (m_accounts.size() == 1)
        co_await chooseAccount(m_accounts.first());
}

void OrvoSendController::selectAccount(int index)
{
    if (index >= 0 && index < m_accounts.size())
        runDetached(chooseAccount(m_accounts.at(index)));
}

// The account comes by value because the coroutine uses it after the wait, when the list it came
// from may have changed. It is stored after the currencies arrive. The step then moves on by one,
// so the form must be on step 0 for this to land on the amount.
QCoro::Task<> OrvoSendController::chooseAccount(Account account)
{
    QPointer<OrvoSendController> self(this);
    m_ports.popups.showPleaseWait();
    const QString accountCurrencyCode = accountCurrency(account.id.value_or(AccountId()));
    const QJsonObject query{{QStringLiteral("currency"), accountCurrencyCode}, {QStringLiteral("type"), QStringLiteral("SELFFT")}};
    const QByteArray body = co_await m_ports.api.request(QStringLiteral("GET"), QStringLiteral("payments/currencies"), query);
    if (!self)
        co_return;
    // A failed list leaves rials alone on offer.
    QStringList allowed;
    for (const CurrencyCode &code : CurrencyListResponse::parse(body).currencyList.value_or(QList<CurrencyCode>())) {
        const std::optional<CurrencyInfo> row = findCurrency(code.code);
        // Codes without a row in the currency table are left out, as are repeats, so the offered
        // list holds known codes once each.
        if (row && !allowed.contains(row->code))
            allowed.append(row->code);
    }
    if (allowed.isEmpty())
        allowed.append(QStringLiteral("YER"));
    m_currencies = allowed;
    // A duplicated transfer keeps its currency where the account may pay it.
    if (!(m_keepCurrency && allowed.contains(m_currency)))
        m_currency = allowed.first();
    // The wish to keep the currency lasts for one account choice. After duplicating a USD
    // transfer, an account allowing YER and USD stays on USD, while one allowing YER alone falls
    // back to YER.
    m_keepCurrency = false;
    Q_EMIT currencyChanged();
    Q_EMIT amountChanged();
    m_ports.popups.closePopups(QVariant());
    m_account = account;
    Q_EMIT accountsChanged();
    setStep(m_step + 1);
}

void OrvoSendController::previous()
{
    if (m_step > 0)
        setStep(m_step - 1);
}

void OrvoSendController::continueSend()
{
    runDetached(continueStep());
}

QCoro::Task<> OrvoSendController::continueStep()
{
    m_ports.window.dismissKeyboard();
    if (m_step == 0) {
        if (numberOf(m_account).isEmpty()) {
            detachPopup(m_ports.popups.showErrorAlert(tr(QStringLiteral("From Account is Empty")), AlertOptions()));
            co_return;
        }
        co_await chooseAccount(m_account);
        co_return;
    }
    // From here the step's fields show their errors. This comes before the checks, so a refused
    // Next leaves the reasons on screen.
    if (!m_stepChecked) {
        m_stepChecked = true;
        Q_EMIT amountChanged();
        Q_EMIT receiverChanged();
        Q_EMIT mobileChanged();
    }
    if (m_step == 1) {
        if (!amountProblem().isEmpty())
            co_return;
        co_await requestQuote();
        co_return;
    }
    if (!beneficiaryValid())
        co_return;
    startTransfer();
}

// Checks what the quote's fields ask for and no more. Without Receiver_Mobile in the list there is
// no mobile row, so an empty number does not block the transfer.
bool OrvoSendController::beneficiaryValid() const
{
    bool mobileAsked = false;
    for (const Field &field : m_receiverFields)
        mobileAsked = mobileAsked || codeOf(field) == kMobileCode;
    if (mobileAsked && !mobileProblem().isEmpty())
        return false;
    // Name fields show, and are asked, only where the list places them.
    if (!hasNameGrid())
        return true;
    for (const QVariant &error : receiverProblems()) {
        if (!error.toString().isEmpty())
            return false;
    }
    return true;
}

// Sends two requests in a row: the first gets the reference that the second, the quote itself,
// carries. The form moves to the beneficiary step on success alone; a failed quote shows its error
// text and leaves the form on the amount.
QCoro::Task<> OrvoSendController::requestQuote()
{
    QPointer<OrvoSendController> self(this);
    m_ports.popups.showPleaseWait();
    const QJsonObject lookupQuery{{QStringLiteral("countryCode"), QString::fromLatin1(kOrvoCountry)},
                                  {QStringLiteral("productCode"), QString::fromLatin1(kOrvoProduct)},
                                  {QStringLiteral("locale"), QStringLiteral("en")}};
    const QByteArray lookupBody = co_await m_ports.api.request(QStringLiteral("GET"), QStringLiteral("orvoMoney"), lookupQuery);
    if (!self)
        co_return;
    // Only its description is used: the quote's reference. A failed
    // lookup leaves it empty.
    const std::optional<OrvoCurrencyList> lookup = OrvoCurrencyList::fromJson(decodeJsonOrError(lookupBody));
    const QString refNo = lookup ? lookup->result_Desc.value_or(QString()) : QString();
    if (!positiveTypedAmount(m_amountText)) {
        detachPopup(m_ports.popups.showErrorAlert(tr(QStringLiteral("Account number not correct!")), AlertOptions()));
        co_return;
    }
    // Kept in a member because startTransfer later builds the transfer from this same request, so
    // the payout amount and currencies confirmed are those quoted.
    m_quoteRequest = orvoQuoteRequest(m_account, m_currency, typedAmountPlain(m_amountText), refNo);
    const QJsonObject request = m_quoteRequest.toJson();
    const QByteArray quoteBody = co_await m_ports.api.request(QStringLiteral("POST"), QStringLiteral("orvoMoney"), request);
    if (!self)
        co_return;
    m_quote = OrvoServiceResponse::fromJson(decodeJsonOrError(quoteBody));
    // Reads m_quote, so it follows the assignment, and it comes before the signals so that the
    // views find the new fields when they read again.
    takeReceiverFields();
    Q_EMIT quoteChanged();
    Q_EMIT receiverChanged();
    if (orvoQuoteSucceeded(m_quote)) {
        m_ports.popups.closePopups(QVariant());
        setStep(2);
        co_return;
    }
    detachPopup(m_ports.popups.showErrorAlert(orvoQuoteError(m_quote, [this](const QString &key) { return tr(key); }),
                                              AlertOptions()));
}

void OrvoSendController::takeReceiverFields()
{
    // A new quote's fields are untouched.
    m_namesEdited.clear();
    m_mobileEdited = false;
    const std::optional<OrvoFieldVersions> fields = orvoFields(m_quote);
    m_receiverFields = fields ? fields->receiverFields.value_or(QList<Field>()) : QList<Field>();
    for (Field &field : m_receiverFields) {
        const QString code = codeOf(field);
        if (code.isEmpty() || code == kFullNameCode)
            continue;
        // Values come from a duplicated transfer when there is one, looked up under the key
        // orvoInfoKey gives for the field's code. Text is taken as it is, while other JSON values,
        // such as a phone stored as a number, go through textForm. The full name is skipped above
        // and keeps what the quote gave.
        const QJsonValue given = m_prefill ? m_prefill->value(orvoInfoKey(code)) : QJsonValue();
        field.value = given.isString() ? given.toString() : json::textForm(given).value_or(QString());
        if (code == kMobileCode) {
            m_mobile = digitsOnly(*field.value);
            field.value = m_mobile;
            Q_EMIT mobileChanged();
        }
    }
}

void OrvoSendController::startTransfer()
{
    if (m_amountText.isEmpty())
        return;
    OrvoTyped typed;
    typed.accountNumber = numberOf(m_account);
    typed.note = m_note;
    typed.message = m_message;
    typed.receiverFields = m_receiverFields;
    auto process = std::make_shared<flow::OrvoMoneyTransferProcess>(orvoTransfer(m_quoteRequest, m_quote, typed));
    // The flow may finish after this form is gone, so the handler holds a guarded pointer and then
    // does nothing.
    QPointer<OrvoSendController> self(this);
    m_ports.flow.start(
        [self](const ApiResponse &) {
            if (self)
                self->resetSendForm();
        },
        process);
}

void OrvoSendController::resetSendForm()
{
    m_account = Account();
    m_quote = OrvoServiceResponse();
    m_quoteRequest = OrvoQuoteRequest();
    m_receiverFields.clear();
    m_amountEdited = false;
    m_mobileEdited = false;
    m_namesEdited.clear();
    Q_EMIT accountsChanged();
    Q_EMIT quoteChanged();
    Q_EMIT receiverChanged();
    setStep(0);
    Q_EMIT stepChanged();
    // Comes last because the callback leaves for the History tab, and the form it leaves behind is
    // by then back at its first step.
    if (m_onSent)
        m_onSent();
}

void OrvoSendController::duplicate(const OrvoMoneyTransfer &transfer)
{
    // The payout side is what the form's amount and currency stand for.
    const OrvoPayinData payin = transfer.payinData.value_or(OrvoPayinData());
    setAmountText(typedAmountPlain(payin.payout_Amount.value_or(QString())));
    if (const std::optional<CurrencyInfo> row = findCurrency(payin.payout_Currency_Code)) {
        m_currency = row->code;
        m_keepCurrency = true;
        Q_EMIT currencyChanged();
        Q_EMIT amountChanged();
    }
    // The receiver's details wait here until the next quote, when takeReceiverFields fits them to
    // that quote's fields. The old quote and its fields are dropped below, as they were given for
    // another transfer.
    m_prefill = transfer.receiverInfo.value_or(QJsonObject());
    m_quote = OrvoServiceResponse();
    m_receiverFields.clear();
    Q_EMIT quoteChanged();
    Q_EMIT receiverChanged();
    setStep(0);
}

void OrvoSendController::pickContact()
{
    runDetached(fillMobile());
}

QCoro::Task<> OrvoSendController::fillMobile()
{
    QPointer<OrvoSendController> self(this);
    const std::optional<QString> number = co_await m_ports.contacts.pickPhone();
    if (!self || !number)
        co_return;
    // Goes through setMobile like typed text, so a contact's number written 777-123-456 is stored
    // as 777123456.
    setMobile(*number);
}

} // namespace zivra::remittances
