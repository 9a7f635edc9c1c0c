/*
 * Drives an agent deposit in three steps: choose options and find the customer's account, enter
 * the amount and create the deposit, then send the sender's name to complete it. Server lists live
 * in m_config and the picks in m_choice; until loadOptions() fills m_config the choose methods do
 * nothing. A changed service, country or currency goes through changeOption(), which asks the
 * server to narrow the rest. continueDeposit() validates the current step and runs its request,
 * and setStep() moves on after the first two. Coroutines check a QPointer after a request before
 * touching members.
 */
#include "agent_deposit_form_controller.h"

#include "remittance_accounts.h"

#include "amount_in_words.h"
#include "amount_rules.h"
#include "flow_services.h"
#include "popup_service.h"

#include <QJsonDocument>
#include <QLocale>
#include <QPointer>

namespace zivra::remittances {

namespace {

// A text key, translated by errors() on each call so that the message follows the window's
// language.
const QString kRequired = QStringLiteral("This field is required");

} // namespace

AgentDepositFormController::AgentDepositFormController(RemittancePorts ports, std::function<void()> onSuccess, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_onSuccess(std::move(onSuccess))
{
}

AgentDepositFormController::~AgentDepositFormController() = default;

void AgentDepositFormController::onStart()
{
    BaseController::onStart();
    runDetached(loadOptions());
}

QString AgentDepositFormController::tr(const QString &key) const
{
    return m_ports.window.translate(key);
}

// With byName the row shows the item's localized name; otherwise its id is translated as a text
// key, which is how the currencies are labelled. A missing list gives no rows.
QVariantList AgentDepositFormController::optionRows(const std::optional<QList<OptionItem>> &list, bool byName) const
{
    const QLocale locale(m_ports.window.languageCode() == QLatin1String("ar") ? QLocale::Arabic : QLocale::English);
    QVariantList rows;
    for (const OptionItem &item : list.value_or(QList<OptionItem>()))
        rows.append(QVariantMap{{QStringLiteral("text"), byName ? item.localizedName(locale) : tr(item.id)},
                                {QStringLiteral("value"), item.id}});
    return rows;
}

QVariantList AgentDepositFormController::services() const
{
    return optionRows(m_config ? m_config->services : std::nullopt, true);
}

QVariantList AgentDepositFormController::countries() const
{
    return optionRows(m_config ? m_config->countries : std::nullopt, true);
}

QVariantList AgentDepositFormController::inCurrencies() const
{
    return optionRows(m_config ? m_config->inCurrencies : std::nullopt, false);
}

QVariantList AgentDepositFormController::outCurrencies() const
{
    return optionRows(m_config ? m_config->outCurrencies : std::nullopt, false);
}

QVariantList AgentDepositFormController::parties() const
{
    return optionRows(m_config ? m_config->parties : std::nullopt, true);
}

QVariantList AgentDepositFormController::customerAccounts() const
{
    QVariantList rows;
    for (const AgentParty &party : m_config ? m_config->accounts.value_or(QList<AgentParty>()) : QList<AgentParty>()) {
        const QString id = party.id.value_or(QString());
        rows.append(QVariantMap{{QStringLiteral("text"), id}, {QStringLiteral("value"), id}});
    }
    return rows;
}

QStringList AgentDepositFormController::choiceTexts() const
{
    const QLocale locale(m_ports.window.languageCode() == QLatin1String("ar") ? QLocale::Arabic : QLocale::English);
    const auto named = [&locale](const std::optional<OptionItem> &item) { return item ? item->localizedName(locale) : QString(); };
    // The order is fixed: service, country, paying-in currency, party, customer account. A choice
    // not made yet holds its place with an empty string.
    return {named(m_choice.service), named(m_choice.country), inCurrency().isEmpty() ? QString() : tr(inCurrency()),
            named(m_choice.party), customerAccount()};
}

QString AgentDepositFormController::customerAccount() const
{
    return m_choice.customerAccount ? m_choice.customerAccount->id.value_or(QString()) : QString();
}

// An id that is not in the list gives nullopt, so choosing an unknown id clears that choice
// instead of keeping the old one.
std::optional<OptionItem> AgentDepositFormController::findIn(const std::optional<QList<OptionItem>> &list, const QString &id) const
{
    for (const OptionItem &item : list.value_or(QList<OptionItem>())) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

void AgentDepositFormController::chooseService(const QString &id)
{
    // Choosing the current value again returns early and saves a server round trip.
    if (!m_config || id == service())
        return;
    // Only the service is given. Country and both currencies stay empty, which makes
    // changeOption() take the server's lists and first entries for them.
    AgentDepositChoice given;
    given.service = findIn(m_config->services, id);
    runDetached(changeOption(given));
}

void AgentDepositFormController::chooseCountry(const QString &id)
{
    if (!m_config || id == country())
        return;
    // The service is kept because it ranks above the country; the currencies are left empty so
    // they are chosen afresh for the new country.
    AgentDepositChoice given;
    given.service = m_choice.service;
    given.country = findIn(m_config->countries, id);
    runDetached(changeOption(given));
}

void AgentDepositFormController::chooseInCurrency(const QString &id)
{
    if (!m_config || id == inCurrency())
        return;
    // Starting from the current choice keeps service, country and the other currency as they are.
    // The party is still chosen anew, since changeOption() resets it.
    AgentDepositChoice given = m_choice;
    given.inCurrency = findIn(m_config->inCurrencies, id);
    runDetached(changeOption(given));
}

void AgentDepositFormController::chooseOutCurrency(const QString &id)
{
    if (!m_config || id == outCurrency())
        return;
    AgentDepositChoice given = m_choice;
    given.outCurrency = findIn(m_config->outCurrencies, id);
    runDetached(changeOption(given));
}

void AgentDepositFormController::chooseParty(const QString &id)
{
    if (!m_config)
        return;
    // No other list is refreshed for a party, so this is set locally without a request.
    m_choice.party = findIn(m_config->parties, id);
    Q_EMIT optionsChanged();
    Q_EMIT fieldsChanged();
}

void AgentDepositFormController::chooseCustomerAccount(const QString &id)
{
    if (!m_config)
        return;
    // An id that matches no account leaves the earlier choice in place.
    for (const AgentParty &party : m_config->accounts.value_or(QList<AgentParty>())) {
        if (party.id == id)
            m_choice.customerAccount = party;
    }
    Q_EMIT optionsChanged();
    Q_EMIT fieldsChanged();
}

void AgentDepositFormController::setAccountNumber(const QString &number)
{
    if (m_accountNumber == number)
        return;
    m_accountNumber = number;
    Q_EMIT fieldsChanged();
}

void AgentDepositFormController::setAmountText(const QString &text)
{
    // The kept text depends on the old text, the new text and the paying-out currency, so a
    // refused keystroke can leave it as it was.
    const QString kept = keptAmountText(m_amountText, text, outCurrency());
    if (m_amountText == kept) {
        if (kept != text)
            Q_EMIT fieldsChanged(); // the field goes back to the kept text
        return;
    }
    m_amountText = kept;
    // Text that is no amount counts 0 while typing.
    m_amount = positiveTypedAmount(kept).value_or(0.0);
    Q_EMIT fieldsChanged();
}

QString AgentDepositFormController::amountWords() const
{
    // No words are shown for amounts up to and including 1, which also covers the 0 used for
    // unfinished text.
    if (m_amount <= 1)
        return QString();
    // The currency's full name is looked up under its code plus "-Full", for example "USD-Full".
    return amountInWords(outCurrency(), tr(outCurrency() + QStringLiteral("-Full")), m_amountText,
                         m_ports.window.languageCode());
}

QStringList AgentDepositFormController::senderName() const
{
    return {m_sender.first.value_or(QString()), m_sender.second.value_or(QString()), m_sender.third.value_or(QString()),
            m_sender.last.value_or(QString())};
}

void AgentDepositFormController::setSenderPart(int part, const QString &text)
{
    // The order matches senderName(): 0 is first, 1 second, 2 third and 3 last. A part never set
    // differs from an empty text, so storing "" the first time still signals a change.
    std::optional<QString> *parts[] = {&m_sender.first, &m_sender.second, &m_sender.third, &m_sender.last};
    if (part < 0 || part > 3 || *parts[part] == text)
        return;
    *parts[part] = text;
    Q_EMIT fieldsChanged();
}

QStringList AgentDepositFormController::errors() const
{
    // One slot per ErrorField, where an empty string means no message. The list keeps its full
    // length even while messages are hidden, so a view can index it at any time.
    QStringList out(ErrorFieldCount);
    if (!m_showErrors)
        return out;
    const auto need = [&out, this](ErrorField field, bool missing) {
        if (missing)
            out[field] = tr(kRequired);
    };
    need(ServiceError, service().isEmpty());
    need(CountryError, country().isEmpty());
    need(InCurrencyError, inCurrency().isEmpty());
    need(AccountNumberError, m_accountNumber.trimmed().isEmpty());
    need(PartyError, party().isEmpty());
    // The checks add up: step 1 repeats those of step 0, and step 2 repeats both.
    if (m_step >= 1) {
        need(CustomerAccountError, customerAccount().isEmpty());
        // Zero is no amount either.
        need(AmountError, !positiveTypedAmount(m_amountText));
    }
    if (m_step >= 2) {
        const QStringList parts = senderName();
        for (int i = 0; i < 4; ++i)
            need(ErrorField(FirstNameError + i), parts.at(i).trimmed().isEmpty());
    }
    return out;
}

QString AgentDepositFormController::informationSubtitle() const
{
    // The customer's name appears once the account step is behind and an account with a name is
    // chosen.
    if (m_step < 1 || !m_choice.customerAccount || m_choice.customerAccount->name.value_or(QString()).isEmpty())
        return QString();
    return tr(*m_choice.customerAccount->name);
}

QString AgentDepositFormController::amountSubtitle() const
{
    return agentDepositPriceLines(m_created, [this](const QString &key) { return tr(key); });
}

QString AgentDepositFormController::senderSubtitle() const
{
    return agentDepositTotalLine(m_created, [this](const QString &key) { return tr(key); });
}

void AgentDepositFormController::setStep(int step)
{
    if (m_step == step)
        return;
    // Reached only when the step really changes, so asking for the current step does not hide
    // messages already shown.
    m_step = step;
    // A step's fields show their messages once its Continue was pressed.
    m_showErrors = false;
    Q_EMIT stepChanged();
    Q_EMIT fieldsChanged();
}

QCoro::Task<AgentDepositConfig> AgentDepositFormController::fetchOptions(AgentDepositChoice filters,
                                                                         std::optional<QString> accountNumber)
{
    // An account number is passed only when searching for the customer's account; the other
    // callers send none and receive plain option lists.
    const QJsonObject query = agentDepositOptionsQuery(filters, accountNumber);
    const QByteArray body = co_await m_ports.api.request(QStringLiteral("GET"), QStringLiteral("switch/agent/deposit/create"), query);
    co_return AgentDepositConfig::fromJsonText(body);
}

void AgentDepositFormController::retry()
{
    runDetached(loadOptions());
}

QCoro::Task<> AgentDepositFormController::loadOptions()
{
    QPointer<AgentDepositFormController> self(this);
    // Once options are held, a further retry() does nothing and cannot overwrite the user's
    // choices.
    if (m_config)
        co_return;
    const AgentDepositConfig config = co_await fetchOptions(AgentDepositChoice(), std::nullopt);
    // Offline the loading view stays with its retry.
    if (!self || !m_ports.window.isOnline())
        co_return;
    // The reply is applied to a local state first and then copied over, so the members change
    // together before any signal goes out.
    AgentDepositFormState state;
    applyAgentDepositConfig(state, config, true);
    m_config = state.config;
    m_choice.service = state.selectedService;
    m_choice.country = state.selectedCountry;
    m_choice.inCurrency = state.selectedInCurrency;
    m_choice.outCurrency = state.selectedOutCurrency;
    m_choice.party = state.selectedParty;
    m_pageState = PageState::Success;
    Q_EMIT pageStateChanged();
    Q_EMIT optionsChanged();
    Q_EMIT fieldsChanged();
}

QCoro::Task<> AgentDepositFormController::changeOption(AgentDepositChoice given)
{
    QPointer<AgentDepositFormController> self(this);
    if (!m_config)
        co_return;
    m_ports.popups.showPleaseWait();
    // The picks are shown at once, before the reply. Kinds that were not given appear empty until
    // the server's lists arrive.
    m_choice.service = given.service;
    m_choice.country = given.country;
    m_choice.inCurrency = given.inCurrency;
    m_choice.outCurrency = given.outCurrency;
    // The offered parties depend on the other options, so the old one must not survive the change.
    m_choice.party.reset();
    Q_EMIT optionsChanged();
    // Only these four kinds filter the request; party and customer account are left out.
    AgentDepositChoice filters;
    filters.service = given.service;
    filters.country = given.country;
    filters.inCurrency = given.inCurrency;
    filters.outCurrency = given.outCurrency;
    const AgentDepositConfig reply = co_await fetchOptions(filters, std::nullopt);
    if (!self || !m_config)
        co_return;
    // The kinds not given take the server's new lists and their first entry.
    const auto refine = [](const std::optional<OptionItem> &chosen, std::optional<QList<OptionItem>> &held,
                           const std::optional<QList<OptionItem>> &offered, std::optional<OptionItem> &selection) {
        // A given kind keeps its list and selection. After chooseCountry(), service and country
        // return here, while both currencies take the new lists and their first entries. When the
        // server offers nothing, the list is replaced but no entry is selected.
        if (chosen && !chosen->id.isEmpty())
            return;
        held = offered;
        if (offered && !offered->isEmpty())
            selection = offered->first();
    };
    refine(given.service, m_config->services, reply.services, m_choice.service);
    refine(given.country, m_config->countries, reply.countries, m_choice.country);
    refine(given.inCurrency, m_config->inCurrencies, reply.inCurrencies, m_choice.inCurrency);
    refine(given.outCurrency, m_config->outCurrencies, reply.outCurrencies, m_choice.outCurrency);
    // Parties are never part of the filters, so their list is replaced on every change and the
    // first one becomes the choice.
    m_config->parties = reply.parties;
    if (reply.parties && !reply.parties->isEmpty())
        m_choice.party = reply.parties->first();
    m_ports.popups.closePopups(QVariant());
    Q_EMIT optionsChanged();
    Q_EMIT fieldsChanged();
}

bool AgentDepositFormController::stepValid()
{
    // Must be set before errors() is called, because errors() returns blanks while the flag is off
    // and every step would then pass.
    m_showErrors = true;
    Q_EMIT fieldsChanged();
    for (const QString &error : errors()) {
        if (!error.isEmpty())
            return false;
    }
    return true;
}

void AgentDepositFormController::continueDeposit()
{
    runDetached(continueStep());
}

QCoro::Task<> AgentDepositFormController::continueStep()
{
    if (!stepValid())
        co_return;
    // Derived again from the text because previous() sets the amount to 0 but leaves the typed
    // text. Going back from step 2 with "250" still in the field thus creates a deposit of 250,
    // not 0.
    m_amount = positiveTypedAmount(m_amountText).value_or(0.0);
    m_ports.window.dismissKeyboard();
    // The waiting popup stays up during the step's request. The first two steps close it
    // themselves before moving on.
    m_ports.popups.showPleaseWait();
    if (m_step == 0)
        co_await findCustomerAccount();
    else if (m_step == 1)
        co_await create();
    else
        co_await complete();
}

QCoro::Task<> AgentDepositFormController::findCustomerAccount()
{
    QPointer<AgentDepositFormController> self(this);
    // Copied before the request, so the search uses the options and number as they stood when
    // Continue was pressed.
    const AgentDepositChoice filters = m_choice;
    const QString number = m_accountNumber.trimmed();
    const AgentDepositConfig reply = co_await fetchOptions(filters, number);
    if (!self || !m_config)
        co_return;
    // Only the accounts are taken from this reply; the option lists stay as they are.
    m_config->accounts = reply.accounts;
    const QList<AgentParty> found = reply.accounts.value_or(QList<AgentParty>());
    if (found.isEmpty()) {
        // An account from an earlier search is dropped, and the form remains on the first step.
        m_choice.customerAccount.reset();
        Q_EMIT optionsChanged();
        detachPopup(m_ports.popups.showErrorAlert(tr(QStringLiteral("No account found for this account number")), AlertOptions()));
        co_return;
    }
    // The first match is preselected; the others stay available through customerAccounts().
    m_choice.customerAccount = found.first();
    Q_EMIT optionsChanged();
    m_ports.popups.closePopups(QVariant());
    setStep(1);
}

QCoro::Task<> AgentDepositFormController::create()
{
    QPointer<AgentDepositFormController> self(this);
    const QJsonObject body = agentDepositCreateBody(m_choice, m_amount);
    const QByteArray text = co_await m_ports.api.request(QStringLiteral("POST"), QStringLiteral("switch/agent/deposit"), body);
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::parse(text);
    // The form stays on the amount step unless the result code is "0", so the user can correct it
    // and press Continue again.
    if (resultCode(reply) != QLatin1String("0")) {
        detachPopup(m_ports.popups.showErrorAlert(apiErrorMessage(reply), AlertOptions()));
        co_return;
    }
    // The envelope does not supply the deposit here, so the same text is parsed again for its
    // "transaction" object.
    const QJsonValue transaction = QJsonDocument::fromJson(text).object().value(QLatin1String("transaction"));
    m_created = AgentDeposit::fromJson(transaction.toObject());
    // From here the server's amount replaces the typed one, and a reply without an amount counts
    // as 0.
    m_amount = m_created.amount ? m_created.amount->amount.value_or(0.0) : 0.0;
    Q_EMIT depositChanged();
    m_ports.popups.closePopups(QVariant());
    setStep(2);
}

QCoro::Task<> AgentDepositFormController::complete()
{
    QPointer<AgentDepositFormController> self(this);
    // The deposit itself is named by the id in the path, so the body carries nothing but the
    // sender's name.
    const QJsonObject body{{QStringLiteral("senderName"), m_sender.toJson()}};
    const QString id = m_created.id ? QString::number(*m_created.id) : QString();
    const QString path = QStringLiteral("switch/agent/deposit/") + flow::pathSegment(id);
    const QByteArray text = co_await m_ports.api.request(QStringLiteral("PUT"), path, body);
    if (!self)
        co_return;
    const ApiResponse reply = ApiResponse::parse(text);
    if (resultCode(reply) != QLatin1String("0")) {
        detachPopup(m_ports.popups.showErrorAlert(apiErrorMessage(reply), AlertOptions()));
        co_return;
    }
    SuccessDialogOptions dialog;
    dialog.content = QUrl(QStringLiteral("qrc:/Zivra/Remittances/RemittanceResultText.qml"));
    dialog.contentProperties = {{QStringLiteral("text"), successLines(reply, false, [this](const QString &key) { return tr(key); })}};
    // Captures the QPointer instead of this, as the dialog may close after the controller is gone.
    // The form is reset on closing, so it stays on the last step behind the dialog.
    dialog.onClose = [self]() -> QCoro::Task<QVariant> {
        if (self)
            self->resetForm();
        co_return QVariant();
    };
    detachPopup(m_ports.popups.showSuccessDialog(dialog));
}

void AgentDepositFormController::previous()
{
    if (m_step <= 0)
        return;
    // Leaving the sender step drops the created amount, and the signal refreshes the subtitles
    // built from m_created. Continuing again runs create() and replaces the whole record.
    if (m_step == 2) {
        m_created.amount.reset();
        m_amount = 0.0;
        Q_EMIT depositChanged();
    }
    m_showErrors = false;
    setStep(m_step - 1);
}

void AgentDepositFormController::resetForm()
{
    // Forgets the created deposit and returns to the first step. The options, account number,
    // amount text and sender name are not touched here.
    m_created = AgentDeposit();
    m_amount = 0.0;
    m_showErrors = false;
    Q_EMIT depositChanged();
    setStep(0);
    // Runs last, when the form is already back at its first step; an empty callback is allowed.
    if (m_onSuccess)
        m_onSuccess();
}

} // namespace zivra::remittances
