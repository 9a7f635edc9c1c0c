// The charts of one gold account state as the gold pages show them: the
// price chart card (period, buy-and-sell or average), the score cards
// (totals and plot) and the closing prices. The Home tab, the charts page
// and the showcase each hold one and point it at their state.
#pragma once

#include "gold_account_state.h"
#include "gold_chart_model.h"
#include "gold_list_model.h"
#include "gold_services.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldChartSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the gold controllers")
    // 0 hourly … 4 yearly; weekly at first.
    Q_PROPERTY(int period READ period NOTIFY periodChanged FINAL)
    // The period buttons' labels, in order.
    Q_PROPERTY(QStringList periodNames READ periodNames CONSTANT FINAL)
    Q_PROPERTY(bool showBuySell READ showBuySell WRITE setShowBuySell NOTIFY showBuySellChanged FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool chartLoading READ chartLoading NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasPrices READ hasPrices NOTIFY stateChanged FINAL)
    // The score cards only once loaded with at least one score.
    Q_PROPERTY(bool hasScores READ hasScores NOTIFY stateChanged FINAL)
    Q_PROPERTY(zivra::gold::GoldChartModel *priceChart READ priceChart CONSTANT FINAL)
    Q_PROPERTY(zivra::gold::GoldChartModel *scoreChart READ scoreChart CONSTANT FINAL)
    // The totals in English digits; the summary card shows 0 while loading.
    Q_PROPERTY(QString profitText READ profitText NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString lossText READ lossText NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString totalText READ totalText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool showTotal READ showTotal NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool totalGain READ totalGain NOTIFY stateChanged FINAL)
    // title, dates, directions, values
    Q_PROPERTY(zivra::gold::GoldListModel *closingPrices READ closingPrices CONSTANT FINAL)

public:
    GoldChartSection(GoldPorts ports, QObject *parent = nullptr);
    ~GoldChartSection() override;

    // The state shown (none clears); its period is set to the section's.
    void follow(GoldAccountState *state);
    GoldAccountState *state() const { return m_state; }

    int period() const { return int(m_period); }
    GoldChartPeriod chartPeriod() const { return m_period; }
    QStringList periodNames() const;
    bool showBuySell() const { return m_showBuySell; }
    void setShowBuySell(bool show);
    bool loading() const { return m_state && m_state->isLoading(); }
    bool chartLoading() const { return m_state && m_state->isChartLoading(); }
    QString errorText() const { return m_state ? m_state->errorText() : QString(); }
    bool hasPrices() const { return !m_price->empty(); }
    bool hasScores() const;
    GoldChartModel *priceChart() const { return m_price; }
    GoldChartModel *scoreChart() const { return m_score; }
    QString profitText() const;
    QString lossText() const;
    QString totalText() const;
    bool showTotal() const;
    bool totalGain() const { return m_totals.total > 0; }
    GoldScoreTotals totals() const { return m_totals; }
    GoldListModel *closingPrices() const { return m_closing; }

    // The period button's press: the state's chart filter, then its price
    // series alone is reloaded.
    Q_INVOKABLE void changePeriod(int period);
    Q_INVOKABLE void toggleBuySell() { setShowBuySell(!m_showBuySell); }

Q_SIGNALS:
    void periodChanged();
    void showBuySellChanged();
    void stateChanged();

private:
    void refresh();
    double unitPrice() const;

    GoldPorts m_ports;
    QPointer<GoldAccountState> m_state;
    GoldChartPeriod m_period = GoldChartPeriod::weekly;
    bool m_showBuySell = false;
    GoldChartModel *m_price;
    GoldChartModel *m_score;
    GoldListModel *m_closing;
    GoldScoreTotals m_totals;
    QList<QMetaObject::Connection> m_watch;
};

} // namespace zivra::gold
