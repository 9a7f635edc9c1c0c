/*
 * Runs a gold trade from the choice of accounts to its hand-over to the transaction flow. The
 * start launches prepareGoldTransfer, which loads the currency areas and accounts and lets
 * chooseGoldTransferAccounts pick the sides. A buy or a sale then goes straight to the quantity
 * step with closing prices and a quote, while an internal transfer waits at step 0 until
 * continueStep has found and quoted a receiver. The quote, the card texts and buildTransfer all
 * read m_from, m_to and m_fee, so these must be set first. The coroutines test a QPointer to the
 * controller after an await, before they touch its members.
 */
#include "gold_transfer_controller.h"

#include "gold_display.h"
#include "gold_transfer_rules.h"

#include "account_filters.h"
#include "formatting.h"
#include "process_kinds.h"
#include "response_status.h"

#include <QLocale>

namespace zivra::gold {

namespace {

const QString kRequired = QStringLiteral("This field is required");

} // namespace

// The role names given to m_closing are the keys loadClosingPrices puts in its rows, so change
// both together. The list and the exchange controller get this object as their parent, which is
// why nothing here deletes them.
GoldTransferController::GoldTransferController(GoldPorts ports, QString process, QString from, QString to, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
    , m_process(std::move(process))
    , m_fromNumber(std::move(from))
    , m_toNumber(std::move(to))
    , m_exchange(new flow::ExchangeController(ports.exchange, ports.popups, this))
    , m_closing(new GoldListModel({"title", "dates", "directions", "values"}, this))
{
}

GoldTransferController::~GoldTransferController() = default;

void GoldTransferController::onStart()
{
    BaseController::onStart();
    QCoro::connect(prepareGoldTransfer(), this, [] {});
}

void GoldTransferController::reload()
{
    retry();
}

void GoldTransferController::retry()
{
    // The candidates are filled only once a choice came back without an error, so an empty list
    // means there is still nothing to trade with. A page that already has its accounts is not
    // prepared again.
    if (m_debitCandidates.isEmpty())
        QCoro::connect(prepareGoldTransfer(), this, [] {});
}

QString GoldTransferController::title() const
{
    return tr(goldTransferTitle(m_process));
}

void GoldTransferController::setStatus(PageState::Value status, const QString &error)
{
    m_status = status;
    m_errorText = error;
    Q_EMIT statusChanged();
}

void GoldTransferController::setStep(int step)
{
    if (m_step == step)
        return;
    m_step = step;
    Q_EMIT stepChanged();
}

void GoldTransferController::setAccountNumber(const QString &number)
{
    if (m_accountNumber == number)
        return;
    // Cut to 20 characters, the length goldReceiverCustomerNumber takes as a full account number.
    // The old error goes too, because it was about the previous text.
    m_accountNumber = number.left(20);
    m_accountNumberError.clear();
    Q_EMIT accountNumberChanged();
}

void GoldTransferController::setNote(const QString &note)
{
    // A note never touched is sent as null; a cleared one as "".
    if (m_note && *m_note == note)
        return;
    m_note = note;
    Q_EMIT noteChanged();
}

void GoldTransferController::setClosingExpanded(bool expanded)
{
    if (m_closingExpanded == expanded)
        return;
    m_closingExpanded = expanded;
    Q_EMIT closingExpandedChanged();
}

QString GoldTransferController::receiverName() const
{
    if (!m_lookup || !m_lookup->party || !m_lookup->party->personalDetails)
        return QString();
    return m_lookup->party->personalDetails->fullName.value_or(QString());
}

QString GoldTransferController::receiverLine() const
{
    if (!isInternal() || !m_to.id)
        return QString();
    const QString number = m_to.id->value.value_or(QString());
    return m_to.id->displayText() + QStringLiteral(" - ") + tr(currencyFullNameKey(number));
}

// Only a buy has its gold on the credit side. A sale and an internal transfer both debit the gold
// account.
const Account &GoldTransferController::goldSide() const
{
    return m_process == QLatin1String("buy") ? m_to : m_from;
}

// For an internal transfer this is the receiver's account, which goldReceivingAccounts picked in
// the sender's own currency, so it need not be a money account.
const Account &GoldTransferController::moneySide() const
{
    return m_process == QLatin1String("buy") ? m_from : m_to;
}

QString GoldTransferController::rateTitle() const
{
    // The key is translated with its "%s" still in place and filled afterwards, so one translation
    // serves every currency.
    return tr(QStringLiteral("Current gold rate per %s")).replace(QLatin1String("%s"), tr(accountCurrencyCode(goldSide())));
}

QString GoldTransferController::rateText() const
{
    if (!m_rate)
        return QString();
    // The English locale is fixed whatever the page's language: a rate of 1234.5 shows as
    // "1,234.50" and then the currency.
    return QLocale(QLocale::English).toString(*m_rate, 'f', 2) + QLatin1Char(' ') + tr(accountCurrencyCode(moneySide()));
}

QString GoldTransferController::balanceText() const
{
    const std::optional<CurrencyAmount> &balance = goldSide().availableBalance;
    // A missing balance, or one without an amount, shows as 0.000.
    const double amount = balance ? balance->amount.value_or(0.0) : 0.0;
    return QLocale(QLocale::English).toString(amount, 'f', 3) + QLatin1Char(' ') + tr(accountCurrencyCode(goldSide()));
}

QCoro::Task<> GoldTransferController::prepareGoldTransfer()
{
    QPointer<GoldTransferController> self(this);
    // A second call during the two fetches is dropped. The flag is cleared before the closing
    // prices and the quote are loaded; from then on the filled candidates hold retry back.
    if (m_busy)
        co_return;
    m_busy = true;
    setStatus(PageState::Loading);
    const AreasResponse areas = co_await m_ports.lookups.fetchCurrencyAreas();
    if (!self)
        co_return;
    const QList<Account> accounts = co_await m_ports.server.fetchAccounts();
    if (!self)
        co_return;
    m_busy = false;
    const GoldTransferChoice choice = chooseGoldTransferAccounts(m_process, m_fromNumber, m_toNumber, accounts, areas.areas);
    m_serviceCode = choice.serviceCode;
    if (!choice.error.isEmpty()) {
        // An empty list while offline does not prove the route's account wrong, so no error is
        // shown and the status stays Loading. As the candidates are still empty, retry can run
        // again.
        if (accounts.isEmpty() && !m_ports.server.isOnline())
            co_return;
        setStatus(PageState::Error, tr(choice.error));
        co_return;
    }
    // A choice without an error has at least one debit candidate and, for a buy or a sale, one
    // credit candidate, so first() is valid here and below.
    m_debitCandidates = choice.debitCandidates;
    m_from = choice.debitCandidates.first();
    m_fee = choice.feeAccount;
    // The receiver is not known yet, so m_to stays empty and there is nothing to quote before
    // continueStep.
    if (isInternal()) {
        setStep(0);
        setStatus(PageState::Success);
        co_return;
    }
    m_to = choice.creditCandidates.first();
    setStep(1);
    if (m_from.isGoldAccount() != m_to.isGoldAccount())
        co_await loadClosingPrices();
    if (!self)
        co_return;
    co_await quote();
    if (!self)
        co_return;
    setStatus(PageState::Success);
}

QCoro::Task<> GoldTransferController::loadClosingPrices()
{
    QPointer<GoldTransferController> self(this);
    const Account &gold = goldSide();
    const Account &money = moneySide();
    QJsonObject body;
    // The qualified call runs IdValue's own toJson, even if the account id's class has another. An
    // account without an id is sent as an empty object.
    body.insert(QStringLiteral("debitAccountId"), gold.id ? gold.id->IdValue::toJson() : QJsonObject());
    body.insert(QStringLiteral("creditAccountId"), money.id ? money.id->IdValue::toJson() : QJsonObject());
    const GoldServer::TextReply answer =
        co_await m_ports.server.sendForText(QStringLiteral("POST"), QStringLiteral("switch/gold/changesChart"), body);
    const QJsonObject &reply = answer.body;
    if (!self)
        co_return;
    const QJsonValue charts = reply.value(QLatin1String("charts"));
    QList<QVariantMap> rows;
    if (charts.isObject()) {
        const GoldChartData data = GoldChartData::fromJson(charts.toObject());
        // The raw reply text goes along because QJsonObject does not keep members in the order
        // they were received.
        for (const GoldClosingRow &row :
             goldClosingRows(data.changes, m_ports.text.languageCode(), goldChangesOrder(answer.text))) {
            QVariantList directions;
            for (int d : row.directions)
                directions.append(d);
            rows.append({{QStringLiteral("title"), tr(row.title)},
                         {QStringLiteral("dates"), row.dates},
                         {QStringLiteral("directions"), directions},
                         {QStringLiteral("values"), row.values}});
        }
    }
    // Set even when the reply has no charts object, so rows from an earlier load do not remain.
    m_closing->setRows(rows);
}

QCoro::Task<bool> GoldTransferController::quote()
{
    QPointer<GoldTransferController> self(this);
    flow::ExchangeOptions options;
    // The limits follow the fee account's region, which for an internal transfer is the sender's
    // own money account and not the receiver's.
    options.limitsArea = goldQuoteRegion(m_fee);
    options.limitsCurrency = accountCurrencyCode(goldSide());
    options.showLoading = false;
    options.editableAmount = goldFreeAmount(m_from, m_to);
    // The quantity is typed in the gold side's unit.
    const bool goldFirst = m_from.isGoldAccount();
    // A sale or an internal transfer debits gold, so the debit side takes the quantity. A buy
    // debits money, so the credit side does.
    options.debitChoice = goldFirst;
    options.creditChoice = !goldFirst;
    const std::optional<double> rate = co_await m_exchange->prepareExchange(m_from, m_to, m_serviceCode, options);
    // Without a rate the previous m_rate is kept and false is returned, which holds continueStep
    // at the receiver step.
    if (!self || !rate)
        co_return false;
    m_rate = rate;
    Q_EMIT rateChanged();
    co_return true;
}

void GoldTransferController::continueTransfer()
{
    QCoro::connect(continueStep(), this, [] {});
}

void GoldTransferController::previous()
{
    // A buy or a sale begins at step 1 and has no receiver step to return to.
    if (m_step > 0 && isInternal())
        setStep(m_step - 1);
}

QCoro::Task<> GoldTransferController::continueStep()
{
    QPointer<GoldTransferController> self(this);
    // Step 1 hands over the trade, and without an amount from the exchange controller nothing is
    // started. The code further down is step 0, the receiver search.
    if (m_step >= 1) {
        const std::optional<flow::AmountSnapshot> amount = m_exchange->takeAmount();
        if (!amount)
            co_return;
        auto process = std::make_shared<flow::GoldTransferProcess>(buildTransfer(amount->amount));
        // The callback holds the QPointer, so a flow that ends after the page is gone does not
        // navigate.
        m_ports.flow.start(process, [self] {
            if (self)
                self->m_ports.navigator.back();
        });
        co_return;
    }
    if (m_accountNumber.trimmed().isEmpty()) {
        m_accountNumberError = tr(kRequired);
        Q_EMIT accountNumberChanged();
        co_return;
    }
    // The earlier receiver is cleared before the new number is checked. Otherwise a failed search
    // would leave the old name on show and the old account in m_to.
    m_to = Account();
    m_lookup.reset();
    Q_EMIT receiverChanged();
    const std::optional<QString> customer = goldReceiverCustomerNumber(m_accountNumber);
    if (!customer) {
        showGoldAlert(m_ports.popups, tr(QStringLiteral("Account number not correct!")));
        co_return;
    }
    // The wait popup stays up through both the lookup and the quote, so each later exit with the
    // page alive has to close it.
    m_ports.popups.showPleaseWait();
    ApiResponse reply = co_await m_ports.lookups.lookupCustomerAccounts(*customer);
    if (!self)
        co_return;
    const QList<Account> receiving = goldReceivingAccounts(reply.accounts.value_or(QList<Account>()), m_from);
    if (receiving.isEmpty()) {
        m_ports.popups.closePopups(QVariant());
        showGoldAlert(m_ports.popups, tr(QStringLiteral("Account not found!")));
        co_return;
    }
    m_lookup = std::move(reply);
    // When several accounts fit, the first in the reply's order receives the gold. It must be set
    // before quote, which reads m_to.
    m_to = receiving.first();
    Q_EMIT receiverChanged();
    const bool quoted = co_await quote();
    if (!self)
        co_return;
    m_ports.popups.closePopups(QVariant());
    if (quoted)
        setStep(1);
}

// In a buy the fee account is also the debit account, in a sale the credit account. In an internal
// transfer it is a third one, the sender's money account.
ExchangeTransfer GoldTransferController::buildTransfer(const std::optional<CurrencyAmount> &amount) const
{
    ExchangeTransfer transfer;
    transfer.debitAccount = m_from.id;
    transfer.creditAccount = m_to.id;
    if (m_fee)
        transfer.feeAccount = m_fee->id;
    transfer.amount = amount;
    transfer.remarks = m_note;
    return transfer;
}

} // namespace zivra::gold
