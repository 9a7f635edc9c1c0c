/*
 * Turns one gold account state into what the chart cards bind to. follow() swaps the watched
 * state; its signals, like the period and buy-and-sell switches, end in refresh(), which
 * recomputes both chart models, the score totals and the closing rows in one pass and then emits
 * stateChanged. Some getters read those stored results and others ask the state directly, so with
 * no state followed the models are empty and the totals 0.
 */
#include "gold_chart_section.h"

#include "gold_display.h"

#include <QLocale>

#include <cmath>

namespace zivra::gold {

namespace {

QString wholeRials(double value)
{
    // std::round turns -0.3 into negative zero, which would print with a minus sign; the
    // comparison below counts it as 0 and puts a plain 0 in its place. -1234.6 gives "-1,235".
    const double whole = std::round(value);
    return QLocale(QLocale::English).toString(whole == 0 ? 0.0 : whole, 'f', 0);
}

} // namespace

GoldChartSection::GoldChartSection(GoldPorts ports, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_price(new GoldChartModel(GoldChartModel::Price, [text = &ports.text](const QString &k) { return text->translate(k); }, this))
    , m_score(new GoldChartModel(GoldChartModel::Score, [text = &ports.text](const QString &k) { return text->translate(k); }, this))
    , m_closing(new GoldListModel({"title", "dates", "directions", "values"}, this))
{
}

GoldChartSection::~GoldChartSection() = default;

void GoldChartSection::follow(GoldAccountState *state)
{
    // The old state may live on after the switch, so its connections go first; otherwise its
    // changes would still trigger refresh() here.
    for (const QMetaObject::Connection &c : m_watch)
        disconnect(c);
    m_watch.clear();
    m_state = state;
    if (state) {
        // Set before the signals are connected, so whatever this emits does not cause an extra
        // refresh(); the one at the end covers it.
        state->setChartFilter(m_period);
        m_watch.append(connect(state, &GoldAccountState::dataChanged, this, &GoldChartSection::refresh));
        m_watch.append(connect(state, &GoldAccountState::isLoadingChanged, this, &GoldChartSection::refresh));
        m_watch.append(connect(state, &GoldAccountState::isChartLoadingChanged, this, &GoldChartSection::refresh));
        m_watch.append(connect(state, &GoldAccountState::errorTextChanged, this, &GoldChartSection::refresh));
    }
    refresh();
}

QStringList GoldChartSection::periodNames() const
{
    QStringList names;
    // Relies on the periods being numbered from 0 without gaps, with yearly last.
    for (int i = 0; i <= int(GoldChartPeriod::yearly); ++i)
        names.append(m_ports.text.translate(goldChartPeriodName(GoldChartPeriod(i))));
    return names;
}

void GoldChartSection::setShowBuySell(bool show)
{
    if (m_showBuySell == show)
        return;
    m_showBuySell = show;
    Q_EMIT showBuySellChanged();
    refresh();
}

bool GoldChartSection::hasScores() const
{
    return m_state && !m_state->isLoading() && m_state->charts() && m_state->charts()->scores
        && !m_state->charts()->scores->isEmpty();
}

QString GoldChartSection::profitText() const
{
    return wholeRials(loading() ? 0.0 : m_totals.profit);
}

QString GoldChartSection::lossText() const
{
    return wholeRials(loading() ? 0.0 : m_totals.loss);
}

// Unlike the profit and loss texts this is not zeroed while loading; showTotal() is false during
// that time.
QString GoldChartSection::totalText() const
{
    return wholeRials(m_totals.total);
}

bool GoldChartSection::showTotal() const
{
    return !loading() && m_totals.total != 0;
}

double GoldChartSection::unitPrice() const
{
    if (!m_state || !m_state->sellQuote() || !m_state->sellQuote()->debitAmount)
        return 0;
    return m_state->sellQuote()->debitAmount->amount.value_or(0.0);
}

void GoldChartSection::changePeriod(int period)
{
    // Checked before the cast, so 4 is accepted while 5 and -1 leave everything as it was.
    if (period < 0 || period > int(GoldChartPeriod::yearly))
        return;
    // Pressing the current period again emits no periodChanged but still reloads the prices below.
    if (GoldChartPeriod(period) != m_period) {
        m_period = GoldChartPeriod(period);
        Q_EMIT periodChanged();
    }
    // The period is kept even without a state; follow() hands it to the next one.
    if (!m_state)
        return;
    // The filter must be set before the reload starts. The reload is not waited for: refresh()
    // applies the new period to the points held now, and later changes arrive through the watched
    // signals.
    m_state->setChartFilter(m_period);
    QCoro::connect(m_state->reloadPriceChart(), m_state.data(), [] {});
    refresh();
}

void GoldChartSection::refresh()
{
    const QString language = m_ports.text.languageCode();
    // Without a state or its charts the lists below are empty, which clears the models and totals
    // rather than leaving the last account's figures.
    const std::optional<GoldChartData> charts = m_state ? m_state->charts() : std::nullopt;
    const QList<GoldPricePoint> prices = charts ? charts->prices.value_or(QList<GoldPricePoint>()) : QList<GoldPricePoint>();
    const QList<GoldPricePoint> scores = charts ? charts->scores.value_or(QList<GoldPricePoint>()) : QList<GoldPricePoint>();
    m_price->setPrices(prices, m_showBuySell, m_period, language);
    m_score->setScores(scores, unitPrice(), language);
    m_totals = goldScoreTotals(scores);
    QList<QVariantMap> closing;
    for (const GoldClosingRow &row : goldClosingRows(charts ? charts->changes : std::nullopt, language,
                                                     charts ? charts->changesOrder : QStringList())) {
        QVariantList directions;
        for (int d : row.directions)
            directions.append(d);
        closing.append({{QStringLiteral("title"), m_ports.text.translate(row.title)},
                        {QStringLiteral("dates"), row.dates},
                        {QStringLiteral("directions"), directions},
                        {QStringLiteral("values"), row.values}});
    }
    m_closing->setRows(closing);
    Q_EMIT stateChanged();
}

} // namespace zivra::gold
