// "/app/gold/charts/:goldAccount/:linkedAccount" and the Charts tab: the
// score chart, the closing prices and the price chart of one gold account
// against its linked account. On its route it finds the two accounts by
// their numbers; as the tab it follows the tabs page's selected account.
#pragma once

#include "gold_account_state.h"
#include "gold_chart_section.h"
#include "gold_services.h"

#include "base_controller.h"
#include "page_state.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldTabsController;

class GoldChartsController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route or made by the tabs page")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(zivra::gold::GoldChartSection *charts READ charts CONSTANT FINAL)
    // True on its own route, false as the tab.
    Q_PROPERTY(bool showTitleBar READ showTitleBar CONSTANT FINAL)

public:
    // The route's controller, for the accounts of these numbers.
    GoldChartsController(GoldPorts ports, QString goldAccount, QString linkedAccount, QObject *parent = nullptr);
    // The Charts tab's: a copy of the tabs page's selected state, reloaded
    // whenever the selection changes.
    GoldChartsController(GoldPorts ports, GoldTabsController *tabs, QObject *parent = nullptr);
    ~GoldChartsController() override;

    void onStart() override;
    void onRefreshEvent(const RefreshEvent &event) override;

    int status() const { return m_status; }
    GoldChartSection *charts() const { return m_charts; }
    bool showTitleBar() const { return !m_tabs; }
    GoldAccountState *selectedState() const { return m_selected; }
    const QList<GoldAccountState *> &states() const { return m_states; }

    // "Try again": while no state is held.
    Q_INVOKABLE void retry();

    QCoro::Task<> initGoldCharts();

Q_SIGNALS:
    void statusChanged();

protected:
    void reload() override { retry(); }

private:
    void setStatus(PageState::Value status);
    void followSelection();
    void select(GoldAccountState *state);

    GoldPorts m_ports;
    QString m_goldAccount;
    QString m_linkedAccount;
    QPointer<GoldTabsController> m_tabs;
    GoldChartSection *m_charts;
    QList<GoldAccountState *> m_states;
    QPointer<GoldAccountState> m_selected;
    QString m_selectedNumber;
    PageState::Value m_status = PageState::Loading;
    quint64 m_load = 0;
};

} // namespace zivra::gold
