/*
 * Feeds the gold home page from the account state it follows. follow() connects the state's
 * signals, fills the service rows, points the chart section at the state and starts the load;
 * refresh() then rebuilds the bars, transactions, closing prices and news on each watched change.
 * Prices and units are not stored but worked out from the state when read, with stateChanged as
 * the cue. The remaining methods turn presses into navigation, and services pass through
 * runService() and goTo() before a page opens.
 */
#include "gold_dashboard_controller.h"

#include "gold_display.h"
#include "gold_logging.h"
#include "gold_news_controller.h"
#include "gold_rules.h"

#include <QUrlQuery>

namespace zivra::gold {

namespace {

// The log line leaves out the location itself, so nothing the service sent ends up in the log.
void noteRefusedLocation()
{
    qCWarning(lcGold) << "a gold service names a location the application does not open; ignored";
}

} // namespace

// A disclaimer passed in is used as it is and not reparented here; without one the controller
// creates its own from the preferences.
GoldDashboardController::GoldDashboardController(GoldPorts ports, GoldDisclaimer *disclaimer, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_services(new GoldListModel({"name", "icon", "enabled"}, this))
    , m_bars(new GoldListModel({"image", "count", "isBadge", "name"}, this))
    , m_transactions(new GoldListModel({"date", "description", "incoming", "amountText", "unit", "counterParty",
                                        "counterLabel"},
                                       this))
    , m_closing(new GoldListModel({"title", "dates", "directions", "values"}, this))
    , m_news(new GoldListModel({"title", "description", "image", "dateText", "item"}, this))
    , m_charts(new GoldChartSection(ports, this))
    , m_disclaimer(disclaimer ? disclaimer : new GoldDisclaimer(ports.preferences, this))
{
}

GoldDashboardController::~GoldDashboardController() = default;

void GoldDashboardController::follow(GoldAccountState *state)
{
    // Drops the former state's connections first, so an account no longer shown cannot trigger
    // refresh().
    for (const QMetaObject::Connection &c : m_watch)
        disconnect(c);
    m_watch.clear();
    m_state = state;
    if (state) {
        m_watch.append(connect(state, &GoldAccountState::dataChanged, this, &GoldDashboardController::refresh));
        m_watch.append(connect(state, &GoldAccountState::isLoadingChanged, this, &GoldDashboardController::refresh));
        m_watch.append(connect(state, &GoldAccountState::errorTextChanged, this, &GoldDashboardController::refresh));
        m_watch.append(connect(state, &GoldAccountState::linkedAccountChanged, this, &GoldDashboardController::refresh));
        // The raw items are kept beside the rows because openGoldService() receives only an index.
        // Both lists must keep the same order and length, or a press would open another service.
        m_serviceItems = state->typeServices().value_or(QList<OptionItem>());
        const QString language = m_ports.text.languageCode();
        QList<QVariantMap> rows;
        for (const OptionItem &service : m_serviceItems)
            rows.append(goldServiceRow(service, language));
        m_services->setRows(rows);
        // The section sets the state's chart period before the load.
        m_charts->follow(state);
        // True only for the first state this controller follows; later accounts load with false,
        // even if that first load has not finished.
        const bool first = !m_loadedOnce;
        m_loadedOnce = true;
        // The result is ignored, as the data reaches the page through the signals connected above.
        // With the state as context, the callback is dropped if the state is destroyed first.
        QCoro::connect(state->loadGoldHome(first), state, [](const std::optional<GoldDashboard> &) {});
    }
    // Shows at once what the state already holds, without waiting for the load.
    refresh();
}

// Builds the lists from nothing each time, so a missing state leaves them empty and clears the
// page. The service rows are not touched; follow() sets those.
void GoldDashboardController::refresh()
{
    QList<QVariantMap> bars;
    QList<QVariantMap> transactions;
    QList<QVariantMap> closing;
    if (m_state) {
        for (const GoldBar &bar : m_state->bars())
            bars.append(goldBarRow(bar));
        for (const TransactionItem &item : m_state->items().value_or(QList<TransactionItem>())) {
            const GoldTransactionRow row = goldTransactionRow(item);
            transactions.append({{QStringLiteral("date"), row.date},
                                 {QStringLiteral("description"), m_ports.text.translate(row.description)},
                                 {QStringLiteral("incoming"), row.incoming},
                                 {QStringLiteral("amountText"), row.amountText},
                                 {QStringLiteral("unit"), m_ports.text.translate(row.unit)},
                                 {QStringLiteral("counterParty"), row.counterParty},
                                 {QStringLiteral("counterLabel"), m_ports.text.translate(row.counterLabel)}});
        }
        const auto changes = m_state->charts() ? m_state->charts()->changes : std::nullopt;
        const QStringList order = m_state->charts() ? m_state->charts()->changesOrder : QStringList();
        for (const GoldClosingRow &row : goldClosingRows(changes, m_ports.text.languageCode(), order)) {
            QVariantList directions;
            for (int d : row.directions)
                directions.append(d);
            closing.append({{QStringLiteral("title"), m_ports.text.translate(row.title)},
                            {QStringLiteral("dates"), row.dates},
                            {QStringLiteral("directions"), directions},
                            {QStringLiteral("values"), row.values}});
        }
    }
    QList<QVariantMap> news;
    if (m_state) {
        for (const OptionItem &item : m_state->news().value_or(QList<OptionItem>()))
            news.append(GoldNewsController::newsRow(item, m_ports.text.languageCode()));
    }
    m_news->setRows(news);
    m_bars->setRows(bars);
    m_transactions->setRows(transactions);
    m_closing->setRows(closing);
    // Emitted after the models are filled, so a handler that reads both the models and the price
    // texts finds them in step.
    Q_EMIT stateChanged();
}

// Without a state the price is asked for as if still loading, so the page gets the loading form
// rather than that of a missing quote.
QString GoldDashboardController::sellPrice() const
{
    return m_state ? goldPriceText(m_state->sellQuote(), m_state->isLoading()) : goldPriceText(std::nullopt, true);
}

// Empty while loading or without a state, so no unit stands beside a price that is not there yet.
QString GoldDashboardController::sellUnit() const
{
    return m_state && !m_state->isLoading() ? m_ports.text.translate(goldPriceUnit(m_state->sellQuote())) : QString();
}

QString GoldDashboardController::buyPrice() const
{
    return m_state ? goldPriceText(m_state->buyQuote(), m_state->isLoading()) : goldPriceText(std::nullopt, true);
}

QString GoldDashboardController::buyUnit() const
{
    return m_state && !m_state->isLoading() ? m_ports.text.translate(goldPriceUnit(m_state->buyQuote())) : QString();
}

void GoldDashboardController::setClosingExpanded(bool expanded)
{
    if (m_closingExpanded == expanded)
        return;
    m_closingExpanded = expanded;
    Q_EMIT closingExpandedChanged();
}

QString GoldDashboardController::goldValue() const
{
    return m_state ? m_state->goldAccountValue() : QString();
}

// Starts the coroutine from a plain call, so the caller does not wait for the dialogs it may open.
void GoldDashboardController::openGoldService(int index)
{
    QCoro::connect(runService(index), this, [] {});
}

// Three outcomes: a service that is not enabled shows its message, if it has one, and stops; an
// enabled one without a message opens at once; an enabled one with a message opens only after the
// user confirms.
QCoro::Task<> GoldDashboardController::runService(int index)
{
    // The index comes from outside and the list changes with the account, so an index beyond the
    // current items is ignored.
    if (index < 0 || index >= m_serviceItems.size())
        co_return;
    // A copy, since follow() can replace m_serviceItems while a dialog is open.
    const OptionItem service = m_serviceItems.at(index);
    const QString message = goldLocalized(service.message, m_ports.text.languageCode());
    // Any value other than 1 counts as not enabled.
    if (service.enabled != 1) {
        if (!message.isEmpty()) {
            AlertOptions options;
            options.content = QUrl(QStringLiteral("qrc:/Zivra/Gold/GoldMessageView.qml"));
            options.contentProperties.insert(QStringLiteral("message"), message);
            co_await m_ports.popups.showCustomAlert(options, QUrl());
        }
        co_return;
    }
    if (message.isEmpty()) {
        goTo(service);
        co_return;
    }
    // The dialog can outlive the controller. The confirm handler therefore holds a guarded pointer
    // and its own copy of the service, and does nothing if the controller has gone.
    QPointer<GoldDashboardController> self(this);
    InfoDialogOptions options;
    options.confirmText = m_ports.text.translate(QStringLiteral("Continue"));
    options.onConfirm = [self, service]() -> QCoro::Task<QVariant> {
        if (self)
            self->goTo(service);
        co_return QVariant(true);
    };
    co_await m_ports.popups.showInfoDialog(message, options);
}

// Reads the account numbers at the moment of opening, so after a dialog they belong to the state
// followed then, not to the one shown when the service was pressed.
void GoldDashboardController::goTo(const OptionItem &service)
{
    if (!m_state)
        return;
    const GoldServiceTarget target = goldServiceTarget(service.url.value_or(QString()), m_state->linkedAccountValue(), goldValue());
    // This copy is used for the route check only: a location "/app/x" with the parameter id = 7 is
    // checked as "/app/x?id=7".
    QString location = target.location;
    if (!target.parameters.isEmpty()) {
        QUrlQuery query;
        for (auto it = target.parameters.cbegin(); it != target.parameters.cend(); ++it)
            query.addQueryItem(it.key(), it.value().toString());
        location += QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
    }
    // Only the application's own pages: a server address never reaches a launcher.
    if (target.location.isEmpty() || !m_ports.routes.resolves(location)) {
        noteRefusedLocation();
        return;
    }
    // The location and parameters go separately; passing the joined text as well would give the
    // parameters twice.
    m_ports.navigator.open(target.location, target.parameters);
}

void GoldDashboardController::openLevels()
{
    if (!goldValue().isEmpty())
        m_ports.navigator.open(QStringLiteral("/app/gold/level/") + goldValue());
}

void GoldDashboardController::setNewsPosition(int position)
{
    if (position == m_newsPosition)
        return;
    m_newsPosition = position;
    Q_EMIT newsPositionChanged();
}

// The row carries the whole news entry as a nested map under "item". A row without one, or a value
// that is not a map, converts to an empty map and opens nothing.
void GoldDashboardController::openNews(const QVariant &row)
{
    const QVariantMap item = row.toMap().value(QStringLiteral("item")).toMap();
    if (!item.isEmpty())
        m_ports.pages.openWithArgument(QStringLiteral("/app/gold/newsDetails"), item);
}

void GoldDashboardController::openCharts()
{
    // Both numbers are segments of the path, as in "/app/gold/charts/11/22", so with either one
    // empty the path would lack a segment and nothing is opened.
    if (m_state && !goldValue().isEmpty() && !m_state->linkedAccountValue().isEmpty())
        m_ports.navigator.open(QStringLiteral("/app/gold/charts/") + goldValue() + QLatin1Char('/')
                               + m_state->linkedAccountValue());
}

void GoldDashboardController::openHistory()
{
    // The account number is the last path segment, so without one there is no history to open.
    if (!goldValue().isEmpty())
        m_ports.navigator.open(QStringLiteral("/app/gold/history/") + goldValue());
}

} // namespace zivra::gold
