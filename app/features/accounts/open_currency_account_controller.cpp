/*
 * Drives a three-step form that picks a funding account, then a currency, then sends the opening
 * request. Loading fills m_sources once; select derives the currency options and the preview of
 * the new account from the chosen source. Changes to the source or the currency are announced by
 * sourceChanged, which also rebuilds both choice models through refreshChoices, while setStep
 * announces moves between steps. The coroutines copy the ports and hold a QPointer to the
 * controller, because the page may be destroyed while they wait.
 */
#include "open_currency_account_controller.h"

#include "account_details_controller.h"
#include "accounts_logging.h"
#include "document_files.h"

#include "api_response.h"
#include "popup_service.h"

#include <QUrl>

namespace zivra::accounts {

using namespace std::chrono_literals;

QList<Account> currencySourcesOf(const QList<Account> &accounts, const std::optional<CurrencyInfo> &currency,
                                 const std::optional<QString> &product)
{
    QList<Account> out;
    for (const Account &a : accounts) {
        if (!isCashAccount(a))
            continue;
        // An account without the list counts as able to open nothing, so it fails both contains
        // tests below.
        const QList<CurrencyInfo> open = a.openCurrencies.value_or(QList<CurrencyInfo>());
        bool qualifies = false;
        // With USD wanted and no product, a EUR account that lists USD qualifies, while an account
        // already in USD does not. With a product given, the account's own currency no longer
        // matters, only that its product differs; an account without a productDTO counts as
        // different. Without a currency the product is not looked at.
        if (currency && !product)
            qualifies = a.currencyCode.value_or(QString()) != currency->code && open.contains(*currency);
        else if (currency && product)
            qualifies = (a.productDTO ? a.productDTO->productId : std::nullopt) != product && open.contains(*currency);
        else
            qualifies = !openableCurrenciesOf(a).isEmpty();
        if (qualifies)
            out.append(a);
    }
    return out;
}

QJsonObject currencyOpeningBody(const std::optional<CurrencyInfo> &currency, const std::optional<QString> &product)
{
    // The "currency" key is present even when nothing is chosen, then as JSON null, whereas
    // "product" is left out when unset.
    QJsonObject body{{QStringLiteral("currency"), currency ? QJsonValue(currency->code) : QJsonValue()}};
    if (product)
        body.insert(QStringLiteral("product"), *product);
    return body;
}

OpenCurrencyAccountController::OpenCurrencyAccountController(AccountsPorts ports, QString currency,
                                                             std::optional<QString> product,
                                                             std::optional<QString> account, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_product(std::move(product))
    , m_account(std::move(account))
    , m_sourcesModel(new ChoiceListModel(this))
    , m_currencyModel(new ChoiceListModel(this))
{
    // A code outside the table counts as "NONE": the customer chooses.
    if (currency != QLatin1String("NONE"))
        m_fixed = findCurrency(currency);
    // m_fixed stays as the route gave it and decides whether the currency step is shown;
    // m_selected is what gets sent and may change when nothing is fixed.
    m_selected = m_fixed;
    // Connected here, ahead of any outside listener, so that with direct connections the models
    // are already rebuilt when the others hear the signal.
    connect(this, &OpenCurrencyAccountController::sourceChanged, this, &OpenCurrencyAccountController::refreshChoices);
}

void OpenCurrencyAccountController::onStart()
{
    BaseController::onStart();
    QCoro::connect(loadCurrencyAccountSources(), this, [] {});
}

void OpenCurrencyAccountController::retry() { QCoro::connect(loadCurrencyAccountSources(), this, [] {}); }

QString OpenCurrencyAccountController::tr(const QString &key) const
{
    return m_ports.locale.translate(key);
}

void OpenCurrencyAccountController::setStep(int step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

QCoro::Task<> OpenCurrencyAccountController::loadCurrencyAccountSources()
{
    QPointer<OpenCurrencyAccountController> self(this);
    AccountsPorts services = m_ports;
    // Once sources are held, a further start or retry ends here and keeps the customer's choice.
    if (!m_sources.isEmpty())
        co_return;
    const std::optional<QList<Account>> accounts = co_await services.api.fetchAccounts();
    if (!self)
        co_return;
    QList<Account> loaded;
    if (accounts)
        loaded = *accounts;
    // m_selected still equals the fixed currency at this point unless the customer has chosen one,
    // so a route without a currency lists the accounts that can open any.
    const QList<Account> sources = currencySourcesOf(loaded, m_selected, m_product);
    if (sources.isEmpty()) {
        // Nothing can fund an opening: the page goes with the reason.
        co_await services.clock.sleep(0);
        if (!self)
            co_return;
        services.navigator.back(QVariant());
        co_await services.popups.showErrorAlert(tr(QStringLiteral(
            "There are no new account branch you can open or create at this time. Please try again later!")));
        co_return;
    }
    m_sources = sources;
    // An account named by the route skips the first two steps. When it is not among the sources,
    // the form stays on step 0 and the customer picks one.
    if (m_account) {
        for (const Account &a : std::as_const(m_sources)) {
            if (a.id && a.id->value == *m_account) {
                select(a);
                setStep(2);
                break;
            }
        }
    }
    // Needed even after select has emitted it: without a preselected account this is the emission
    // that first fills the sources model.
    Q_EMIT sourceChanged();
    m_status = PageState::Success;
    Q_EMIT statusChanged();
}

void OpenCurrencyAccountController::select(const Account &account)
{
    m_source = account;
    m_options = openableCurrenciesOf(account);
    // Without a product the preview is the source's own id. With one, the type code inside the
    // number is swapped for the product: number 10ABC7 with type ABC and product XYZ previews as
    // 10XYZ7.
    if (!m_product) {
        m_newAccountId = account.id;
    } else {
        AccountId preview;
        const QString number = account.id ? account.id->value.value_or(QString()) : QString();
        const QString type = account.id ? account.id->typeCode() : QString();
        // A number without a type code gives no preview.
        if (!number.isEmpty() && !type.isEmpty())
            preview.value = QString(number).replace(type, *m_product);
        m_newAccountId = preview;
    }
    Q_EMIT sourceChanged();
}

// A number that matches no loaded source leaves the current selection as it is.
void OpenCurrencyAccountController::selectCurrencyAccountSource(const QString &number)
{
    for (const Account &a : std::as_const(m_sources)) {
        if (a.id && a.id->value == number) {
            select(a);
            return;
        }
    }
}

void OpenCurrencyAccountController::chooseCurrency(const QString &code)
{
    const std::optional<CurrencyInfo> currency = findCurrency(code);
    // m_options comes from select, so a currency can be chosen only after a source, and only one
    // which that source can open.
    if (!currency || !m_options.contains(*currency))
        return;
    m_selected = currency;
    Q_EMIT sourceChanged();
}

QList<int> OpenCurrencyAccountController::stepStates() const
{
    return {int(stepStateOf(0)), int(stepStateOf(1)), int(stepStateOf(2))};
}

void OpenCurrencyAccountController::refreshChoices()
{
    m_sourcesModel->setRows(sources());
    m_currencyModel->setRows(currencyOptions());
}

QList<ChoiceRow> OpenCurrencyAccountController::sources() const
{
    QList<ChoiceRow> out;
    // Read once before the loop; an empty number means that no source is chosen yet, and the test
    // below keeps rows without a number from matching it.
    const QString chosen = sourceNumber();
    for (const Account &a : m_sources) {
        const QString number = a.id ? a.id->value.value_or(QString()) : QString();
        const QString label = a.id && a.id->label && !a.id->label->isEmpty() ? *a.id->label
                                                                              : (a.id ? a.id->displayText() : QString());
        const CurrencyAmount balance = a.availableBalance.value_or(CurrencyAmount());
        ChoiceRow row;
        row.key = number;
        row.label = label;
        row.detail = balance.formatted() + QLatin1Char(' ') + tr(balance.currency);
        row.selected = !number.isEmpty() && number == chosen;
        out.append(row);
    }
    return out;
}

QString OpenCurrencyAccountController::sourceNumber() const
{
    return m_source.id ? m_source.id->value.value_or(QString()) : QString();
}

QList<ChoiceRow> OpenCurrencyAccountController::currencyOptions() const
{
    QList<ChoiceRow> out;
    for (const CurrencyInfo &c : m_options) {
        ChoiceRow row;
        row.key = c.code;
        row.label = tr(c.code);
        row.selected = m_selected && *m_selected == c;
        out.append(row);
    }
    return out;
}

QString OpenCurrencyAccountController::currencySubtitle() const
{
    // The text exists only on the last step, which is why stepChanged is enough to refresh it
    // although it also depends on the currency.
    if (m_step != 2 || !m_selected)
        return QString();
    return tr(QStringLiteral("Currency")) + QStringLiteral(" : ") + tr(m_selected->code + QStringLiteral("-Full"));
}

QString OpenCurrencyAccountController::previewBranch() const
{
    return m_newAccountId && m_newAccountId->value ? tr(m_newAccountId->branchCode()) : QString();
}

QString OpenCurrencyAccountController::previewProduct() const
{
    if (!m_newAccountId || !m_newAccountId->value)
        return QString();
    return tr(m_newAccountId->typeCode());
}

void OpenCurrencyAccountController::next()
{
    switch (m_step) {
    case 0:
        if (sourceNumber().isEmpty()) {
            QCoro::connect(m_ports.popups.showErrorAlert(tr(QStringLiteral("Please select one of your account"))), this,
                           [] {});
            return;
        }
        // A fixed currency leaves nothing to choose on step 1, so the form goes from 0 straight to
        // 2, and previous returns from 2 to 0 in the same way.
        setStep(m_fixed ? 2 : 1);
        return;
    case 1:
        if (!m_selected) {
            QCoro::connect(m_ports.popups.showErrorAlert(tr(QStringLiteral("Please select a currency"))), this, [] {});
            return;
        }
        setStep(2);
        return;
    default:
        QCoro::connect(openCurrency(), this, [] {});
    }
}

void OpenCurrencyAccountController::previous()
{
    // Going back to the account step drops the currency, since the next source may not be able to
    // open it. Going from step 2 to step 1 keeps it.
    if (m_step == 1 && !m_fixed) {
        m_selected.reset();
        Q_EMIT sourceChanged();
    }
    if (!m_fixed)
        setStep(std::max(0, m_step - 1));
    else
        setStep(0);
}

QCoro::Task<> OpenCurrencyAccountController::openCurrency()
{
    QPointer<OpenCurrencyAccountController> self(this);
    AccountsPorts services = m_ports;
    // Blocks a second request while one is under way, for example on a double tap. The flag falls
    // as soon as the reply arrives, so a refused opening can be tried again.
    if (m_opening)
        co_return;
    m_opening = true;
    services.popups.showPleaseWait();
    ApiRequestOptions options;
    options.method = QStringLiteral("PATCH");
    options.data = currencyOpeningBody(m_selected, m_product);
    // Encoding keeps the account number within one path segment, even if it holds a "/".
    const QString path = QStringLiteral("switch/activateCurrency/") + QString::fromLatin1(QUrl::toPercentEncoding(sourceNumber()));
    // Copied before the wait, as m_selected cannot be read afterwards if the page has gone.
    const std::optional<CurrencyInfo> currency = m_selected;
    const http::Response response = co_await services.api.request(path, options);
    if (self)
        self->m_opening = false;
    const ApiResponse reply = ApiResponse::fromJson(replyObject(response));
    if (!reply.isSuccess()) {
        co_await services.popups.showErrorAlert(apiErrorMessage(reply));
        co_return;
    }
    QString shown;
    if (reply.status && reply.status->message) {
        const ApiProblem &problem = *reply.status->message;
        QString text = problem.detail.value_or(QString());
        // A non-empty title wins over the detail. If neither is given, shown stays empty and is
        // passed on like that.
        if (problem.title && !problem.title->isEmpty())
            text = *problem.title;
        text = text.trimmed();
        if (!text.isEmpty())
            shown = services.locale.translate(text).trimmed();
    }
    const bool gold = currency && (currency->code == QLatin1String("21G") || currency->code == QLatin1String("24G"));
    // For 21G and 24G the message and the return come first and the home reload last. For other
    // currencies the reload is awaited before the message, so the page stays until it has
    // finished.
    if (gold) {
        // The gold pages reload by themselves once the page has gone.
        co_await showSuccessMessage(services.popups, shown, QStringLiteral("Close"));
        co_await services.clock.sleep(500);
        if (self)
            services.navigator.back(true);
        // The reload runs on after the page has gone; only its (empty)
        // follow-up waits for the page.
        QCoro::connect(services.home.loadHome(true, true), self.data(), [] {});
        co_return;
    }
    co_await services.home.loadHome(true, true);
    co_await showSuccessMessage(services.popups, shown, QStringLiteral("Close"));
    co_await services.clock.sleep(500);
    if (self)
        services.navigator.back(true);
}

} // namespace zivra::accounts
