/*
 * Holds the quotes, charts, news, wallets and linked account of one gold account and fetches them
 * from the server. Three loads share that state: the whole home, the charts with the quotes, and
 * the price chart alone. Each takes a number from a counter before it sends and drops its reply if
 * a newer number has been taken since; the home has its own counter, the two chart loads share
 * one. The home and chart refreshes first restore the stored linked account, because it goes into
 * their requests. A refused reply leaves the data held and sets the error text.
 */
#include "gold_account_state.h"

#include "gold_logging.h"
#include "gold_rules.h"

#include "account_filters.h"
#include "ports.h"
#include "api_response.h"
#include "response_status.h"

#include <QPointer>

namespace zivra::gold {

namespace {

// Logged outside the coroutine: a logging statement's temporaries would
// live in its frame.
void noteDroppedReply()
{
    qCDebug(lcGold) << "dropped a home reply older than the latest request";
}

} // namespace

GoldAccountState::GoldAccountState(GoldStatePorts ports, Account account,
                                   std::optional<QList<AccountId>> linkedCandidates,
                                   std::optional<QList<OptionItem>> typeServices, Translate translate, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_account(std::move(account))
    , m_linkedCandidates(std::move(linkedCandidates))
    , m_typeServices(std::move(typeServices))
    , m_translate(std::move(translate))
{
    // An early restore for when the candidates are known. The loads await it again, and it returns
    // at once if an account is set by then.
    if (m_linkedCandidates)
        QCoro::connect(restoreLinkedAccount(), this, [] {});
}

GoldAccountState::~GoldAccountState() = default;

// Starts afresh from the constructor's inputs: loaded data and the linked account held here aren't
// carried over, and the copy reads the stored choice itself.
GoldAccountState *GoldAccountState::copy(QObject *parent) const
{
    return new GoldAccountState(m_ports, m_account, m_linkedCandidates, m_typeServices, m_translate, parent);
}

QString GoldAccountState::goldAccountValue() const
{
    return m_account.id ? m_account.id->value.value_or(QString()) : QString();
}

QString GoldAccountState::goldCurrency() const
{
    return accountCurrencyCode(m_account);
}

void GoldAccountState::setLoading(bool loading, bool chartLoading)
{
    if (m_isLoading != loading) {
        m_isLoading = loading;
        Q_EMIT isLoadingChanged();
    }
    if (m_isChartLoading != chartLoading) {
        m_isChartLoading = chartLoading;
        Q_EMIT isChartLoadingChanged();
    }
}

void GoldAccountState::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}

void GoldAccountState::setLinkedAccount(const AccountId &id)
{
    m_linkedAccount = id;
    Q_EMIT linkedAccountChanged();
}

QCoro::Task<> GoldAccountState::restoreLinkedAccount()
{
    QPointer<GoldAccountState> self(this);
    if (m_linkedAccount.value && !m_linkedAccount.value->isEmpty())
        co_return;
    // The key is built from the gold account's value, so the choice is stored for each gold
    // account apart.
    const std::optional<QString> stored = co_await m_ports.storage.read(linkedAccountKey(goldAccountValue()));
    if (!self)
        co_return;
    // A choice made while the read was pending wins.
    if (m_linkedAccount.value && !m_linkedAccount.value->isEmpty())
        co_return;
    // The stored text counts only through the candidates; when nothing comes of it the linked
    // account stays unset.
    if (const std::optional<AccountId> restored =
            restoredLinkedAccount(m_linkedCandidates.value_or(QList<AccountId>()), stored))
        setLinkedAccount(*restored);
}

QCoro::Task<> GoldAccountState::chooseLinkedAccount(AccountId chosen)
{
    QPointer<GoldAccountState> self(this);
    // Set before the write, so that a restore still waiting for its read finds this choice and
    // leaves it alone.
    setLinkedAccount(chosen);
    co_await m_ports.storage.write(linkedAccountKey(goldAccountValue()), chosen.value);
    if (!self)
        co_return;
    // The linked account is part of the home request and of both quotes, so the home is loaded
    // again.
    co_await loadGoldHome(false);
}

// Gives the loaded dashboard, or nothing when the state was destroyed, a newer load took over or
// the server refused.
QCoro::Task<std::optional<GoldDashboard>> GoldAccountState::loadGoldHome(bool firstLoad)
{
    QPointer<GoldAccountState> self(this);
    co_await restoreLinkedAccount();
    if (!self)
        co_return std::nullopt;
    // Taken after the restore's wait, so that the numbers follow the order in which requests are
    // sent.
    const quint64 request = ++m_homeRequest;
    setLoading(true, true);
    const double balance = m_account.id && m_account.id->balance ? m_account.id->balance->amount.value_or(0.0) : 0.0;
    // The bars need just the balance already held, so they are shown before the server answers.
    m_bars = homeGoldBars(goldBarLevels(goldCurrency(), balance, m_translate));
    Q_EMIT dataChanged();
    // Remembers the chart counter, to tell after the wait whether a chart request started
    // meanwhile.
    const quint64 chartsAt = m_chartRequest;
    const QJsonObject body = goldHomeRequestBody(firstLoad, m_account.id, m_linkedAccount, goldCurrency(), m_period);
    const GoldServer::TextReply answer =
        co_await m_ports.server.sendForText(QStringLiteral("POST"), QStringLiteral("switch/gold/home"), body);
    const QJsonObject &reply = answer.body;
    if (!self)
        co_return std::nullopt;
    // With loads 1 and 2 under way the counter is 2, so reply 1 is dropped whenever it comes. The
    // loading flags are left alone, as they belong to load 2.
    if (request != m_homeRequest) {
        noteDroppedReply();
        co_return std::nullopt;
    }
    const std::optional<ResponseStatus> status = ResponseStatus::fromEnvelope(reply);
    if (!status || !status->isSuccess()) {
        // What is held stays; the page shows why nothing new came.
        setErrorText(envelopeErrorMessage(status, readEnvelopeMessages(reply)));
        setLoading(false, false);
        co_return std::nullopt;
    }
    GoldDashboard loaded = GoldDashboard::fromJson(reply, goldCurrency(), m_period);
    // QJsonObject sorts its keys, so the server's order of the changes has to be read from the raw
    // text.
    if (loaded.charts)
        loaded.charts->changesOrder = goldChangesOrder(answer.text);
    // The accounts are filled in before the quotes are copied to the members below.
    applyQuotes(loaded);
    m_sellQuote = loaded.sellQuote;
    m_buyQuote = loaded.buyQuote;
    m_items = loaded.items;
    // A period chosen while the home loaded keeps its own prices.
    if (chartsAt != m_chartRequest && loaded.charts && m_charts)
        loaded.charts->prices = m_charts->prices;
    m_charts = loaded.charts;
    // News and wallets are replaced only if the reply has them, whereas quotes, items and charts
    // are replaced even by nothing.
    if (loaded.news)
        m_news = loaded.news;
    if (loaded.wallets)
        m_wallets = *loaded.wallets;
    setErrorText(QString());
    Q_EMIT dataChanged();
    setLoading(false, false);
    co_return loaded;
}

// Selling debits the gold account and credits the linked one; buying goes the other way round.
void GoldAccountState::applyQuotes(GoldDashboard &loaded)
{
    if (loaded.sellQuote) {
        loaded.sellQuote->debitAccountId = m_account.id;
        loaded.sellQuote->creditAccountId = m_linkedAccount;
        loaded.sellQuote->convertedAmount();
    }
    if (loaded.buyQuote) {
        loaded.buyQuote->debitAccountId = m_linkedAccount;
        loaded.buyQuote->creditAccountId = m_account.id;
        loaded.buyQuote->convertedAmount();
    }
}

// A reply without a readable status counts as refused. The error text is set here, so callers have
// just their loading flags to lower.
bool GoldAccountState::refused(const QJsonObject &reply)
{
    const std::optional<ResponseStatus> status = ResponseStatus::fromEnvelope(reply);
    if (status && status->isSuccess())
        return false;
    // What is held stays; the page says why nothing new came.
    setErrorText(envelopeErrorMessage(status, readEnvelopeMessages(reply)));
    return true;
}

// Fills an empty place only and stores nothing. A restore that is still reading will then keep
// this account.
void GoldAccountState::usePlaceholderLinkedAccount(const AccountId &id)
{
    if (!m_linkedAccount.value || m_linkedAccount.value->isEmpty())
        setLinkedAccount(id);
}

QCoro::Task<> GoldAccountState::refreshGoldCharts()
{
    QPointer<GoldAccountState> self(this);
    co_await restoreLinkedAccount();
    if (!self)
        co_return;
    // Raising this counter also tells a home load under way to keep the prices held here when its
    // reply arrives.
    const quint64 request = ++m_chartRequest;
    setLoading(true, true);
    const QJsonObject body = goldChartsRequestBody(m_account.id, m_linkedAccount, goldCurrency(), m_period);
    const GoldServer::TextReply answer =
        co_await m_ports.server.sendForText(QStringLiteral("POST"), QStringLiteral("switch/gold/charts"), body);
    const QJsonObject &reply = answer.body;
    if (!self)
        co_return;
    if (request != m_chartRequest) {
        noteDroppedReply();
        co_return;
    }
    if (refused(reply)) {
        setLoading(false, false);
        co_return;
    }
    GoldDashboard loaded = GoldDashboard::fromJson(reply, goldCurrency(), m_period);
    if (loaded.charts)
        loaded.charts->changesOrder = goldChangesOrder(answer.text);
    applyQuotes(loaded);
    m_sellQuote = loaded.sellQuote;
    m_buyQuote = loaded.buyQuote;
    m_charts = loaded.charts;
    setErrorText(QString());
    Q_EMIT dataChanged();
    setLoading(false, false);
}

QCoro::Task<> GoldAccountState::reloadPriceChart()
{
    QPointer<GoldAccountState> self(this);
    const quint64 request = ++m_chartRequest;
    // Passes the home's flag back unchanged, so just the chart shows as loading.
    setLoading(m_isLoading, true);
    // Prices live inside m_charts; without charts there is nowhere to put them and no request is
    // sent.
    if (!m_charts) {
        setLoading(m_isLoading, false);
        co_return;
    }
    const QJsonObject body = goldPriceChartRequestBody(m_account.id, m_linkedAccount, m_period);
    const QJsonObject reply = co_await m_ports.server.send(QStringLiteral("POST"), QStringLiteral("switch/gold/chart"), body);
    if (!self)
        co_return;
    if (request != m_chartRequest) {
        noteDroppedReply();
        co_return;
    }
    if (refused(reply)) {
        setLoading(m_isLoading, false);
        co_return;
    }
    // m_charts is tested again below, because a home load may have replaced it with nothing during
    // the wait. Only the prices change; the rest of the charts stays.
    const QJsonValue charts = reply.value(QStringLiteral("charts"));
    // A reply without data leaves the period without prices.
    if (m_charts) {
        m_charts->prices = charts.isObject() ? GoldChartData::fromJson(charts.toObject(), m_period).prices
                                             : std::optional<QList<GoldPricePoint>>();
    }
    setErrorText(QString());
    Q_EMIT dataChanged();
    setLoading(m_isLoading, false);
}

// Falls back to the first state when nothing is selected or nothing matches: with accounts A and
// B, selecting C gives A. The result is null for an empty list, so callers must test it.
GoldAccountState *pickGoldState(const QList<GoldAccountState *> &states, const QString &selected)
{
    if (!selected.isEmpty()) {
        for (GoldAccountState *state : states) {
            if (state->goldAccountValue() == selected)
                return state;
        }
    }
    return states.isEmpty() ? nullptr : states.first();
}

} // namespace zivra::gold
