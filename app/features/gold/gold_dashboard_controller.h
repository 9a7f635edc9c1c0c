// The Home tab of the gold tabs page: the selected state's prices, closing
// prices, bars, services and latest transactions; its services, the levels
// card and "More" lead to the gold pages.
#pragma once

#include "gold_account_state.h"
#include "gold_chart_section.h"
#include "gold_disclaimer.h"
#include "gold_list_model.h"
#include "gold_services.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldDashboardController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tabs controller")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString sellPrice READ sellPrice NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString sellUnit READ sellUnit NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString buyPrice READ buyPrice NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString buyUnit READ buyUnit NOTIFY stateChanged FINAL)
    // name, icon, enabled
    Q_PROPERTY(zivra::gold::GoldListModel *services READ services CONSTANT FINAL)
    // image, count, isBadge, name
    Q_PROPERTY(zivra::gold::GoldListModel *bars READ bars CONSTANT FINAL)
    // date, description, incoming, amountText, unit, counterParty, counterLabel
    Q_PROPERTY(zivra::gold::GoldListModel *transactions READ transactions CONSTANT FINAL)
    // title, dates, directions, values
    Q_PROPERTY(zivra::gold::GoldListModel *closingPrices READ closingPrices CONSTANT FINAL)
    Q_PROPERTY(bool closingExpanded READ closingExpanded WRITE setClosingExpanded NOTIFY closingExpandedChanged FINAL)
    // The news carousel: title, description, image, dateText, item.
    Q_PROPERTY(zivra::gold::GoldListModel *news READ news CONSTANT FINAL)
    Q_PROPERTY(int newsPosition READ newsPosition WRITE setNewsPosition NOTIFY newsPositionChanged FINAL)
    Q_PROPERTY(zivra::gold::GoldDisclaimer *disclaimer READ disclaimer CONSTANT FINAL)
    // The score summary and the price chart card.
    Q_PROPERTY(zivra::gold::GoldChartSection *charts READ charts CONSTANT FINAL)

public:
    // The disclaimer is the tabs page's, shared with the Feeds tab (its own
    // when none is given).
    GoldDashboardController(GoldPorts ports, GoldDisclaimer *disclaimer = nullptr, QObject *parent = nullptr);
    ~GoldDashboardController() override;

    // Shows the state and loads its gold home (a first load on the first).
    void follow(GoldAccountState *state);

    bool loading() const { return m_state && m_state->isLoading(); }
    QString errorText() const { return m_state ? m_state->errorText() : QString(); }
    QString sellPrice() const;
    QString sellUnit() const;
    QString buyPrice() const;
    QString buyUnit() const;
    GoldListModel *services() const { return m_services; }
    GoldListModel *bars() const { return m_bars; }
    GoldListModel *transactions() const { return m_transactions; }
    GoldListModel *closingPrices() const { return m_closing; }
    bool closingExpanded() const { return m_closingExpanded; }
    void setClosingExpanded(bool expanded);
    GoldListModel *news() const { return m_news; }
    int newsPosition() const { return m_newsPosition; }
    void setNewsPosition(int position);
    GoldDisclaimer *disclaimer() const { return m_disclaimer; }
    GoldChartSection *charts() const { return m_charts; }

    // A news card's tap: the details page with its item.
    Q_INVOKABLE void openNews(const QVariant &row);
    // The score summary's tap: the charts page of the account and its linked one.
    Q_INVOKABLE void openCharts();

    // A service tile's tap: its message first when it has one; a disabled
    // service only says its message.
    Q_INVOKABLE void openGoldService(int index);
    Q_INVOKABLE void openLevels();
    // "More": the account's transactions report.
    Q_INVOKABLE void openHistory();

    QCoro::Task<> runService(int index);

Q_SIGNALS:
    void stateChanged();
    void closingExpandedChanged();
    void newsPositionChanged();

private:
    void refresh();
    void goTo(const OptionItem &service);
    QString goldValue() const;

    GoldPorts m_ports;
    QPointer<GoldAccountState> m_state;
    QList<OptionItem> m_serviceItems;
    GoldListModel *m_services;
    GoldListModel *m_bars;
    GoldListModel *m_transactions;
    GoldListModel *m_closing;
    GoldListModel *m_news;
    GoldChartSection *m_charts;
    GoldDisclaimer *m_disclaimer;
    int m_newsPosition = 0;
    bool m_closingExpanded = true;
    bool m_loadedOnce = false;
    QList<QMetaObject::Connection> m_watch;
};

} // namespace zivra::gold
