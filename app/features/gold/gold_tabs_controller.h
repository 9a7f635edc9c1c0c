// The gold tabs page: one state per gold account of a configured karat
// (the account carousel), the selected one that every tab shows, the tab
// shown (Home, Charts, Feeds or History), and the controllers of the tabs,
// each made on its tab's first show and kept while the page lives.
#pragma once

#include "gold_account_state.h"
#include "gold_charts_controller.h"
#include "gold_dashboard_controller.h"
#include "gold_disclaimer.h"
#include "gold_news_controller.h"
#include "gold_list_model.h"
#include "gold_services.h"

#include "gold_config.h"
#include "page_state.h"

#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldTabsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the platform controller")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    // The carousel's cards: goldNumber, karatName, balanceText, balanceUnit,
    // currentValue, currentValueUnit, linkedChoices, linkedValue, loading.
    Q_PROPERTY(zivra::gold::GoldListModel *accounts READ accounts CONSTANT FINAL)
    Q_PROPERTY(int carouselIndex READ carouselIndex WRITE setCarouselIndex NOTIFY carouselIndexChanged FINAL)
    Q_PROPERTY(zivra::gold::GoldAccountState *selectedState READ selectedState NOTIFY selectedStateChanged FINAL)
    // 0 Home, 1 Charts, 2 Feeds, 3 History.
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged FINAL)
    Q_PROPERTY(zivra::gold::GoldDashboardController *dashboard READ dashboard CONSTANT FINAL)
    // The Charts and Feeds tabs' controllers once shown, else none.
    Q_PROPERTY(zivra::gold::GoldChartsController *chartsTab READ chartsTab NOTIFY chartsTabChanged FINAL)
    Q_PROPERTY(zivra::gold::GoldNewsController *newsTab READ newsTab NOTIFY newsTabChanged FINAL)
    // The History tab's report while it has been shown, else none.
    Q_PROPERTY(QObject *historyReport READ historyReport NOTIFY historyReportChanged FINAL)
    Q_PROPERTY(QUrl historyView READ historyView CONSTANT FINAL)
    Q_PROPERTY(bool hasOffer READ hasOffer NOTIFY offerChanged FINAL)
    Q_PROPERTY(QString offerText READ offerText NOTIFY offerChanged FINAL)
    Q_PROPERTY(QString offerLink READ offerLink NOTIFY offerChanged FINAL)
    // The header's height: 464, plus 60 with the prompt.
    Q_PROPERTY(int headerHeight READ headerHeight NOTIFY offerChanged FINAL)

public:
    GoldTabsController(GoldPorts ports, GoldConfig config, QObject *parent = nullptr);
    ~GoldTabsController() override;

    // Builds the states; the page's start.
    void start();
    // The platform's close: the report's controller closes too.
    void close();
    // The balances were reloaded: new states for the same accounts.
    void reloadHome();

    int status() const { return m_status; }
    GoldListModel *accounts() const { return m_accounts; }
    int carouselIndex() const { return m_carouselIndex; }
    void setCarouselIndex(int index);
    GoldAccountState *selectedState() const { return m_selected; }
    int tabIndex() const { return m_tabIndex; }
    void setTabIndex(int index);
    GoldDashboardController *dashboard() const { return m_dashboard; }
    GoldChartsController *chartsTab() const { return m_chartsTab; }
    GoldNewsController *newsTab() const { return m_newsTab; }
    GoldDisclaimer *disclaimer() const { return m_disclaimer; }
    QObject *historyReport() const { return m_report; }
    QUrl historyView() const { return m_ports.reports.reportView(); }
    bool hasOffer() const { return m_offer.has_value() && !m_offer->id.isEmpty(); }
    QString offerText() const;
    QString offerLink() const;
    int headerHeight() const { return hasOffer() ? 524 : 464; }
    const QList<GoldAccountState *> &states() const { return m_states; }

    // The card's account choice: the linked account of the card's state.
    Q_INVOKABLE void chooseLinkedAccount(int card, const QString &value);
    Q_INVOKABLE void openOffer();
    // "Try again" of the loading view: only while no state is held.
    Q_INVOKABLE void retry();

    QCoro::Task<> initGoldHome();

Q_SIGNALS:
    void statusChanged();
    void carouselIndexChanged();
    void selectedStateChanged();
    void tabIndexChanged();
    void historyReportChanged();
    void chartsTabChanged();
    void newsTabChanged();
    void offerChanged();

private:
    void setStatus(PageState::Value status);
    void select(GoldAccountState *state);
    void refreshCard(GoldAccountState *state);
    QVariantMap cardOf(const GoldAccountState *state) const;

    GoldPorts m_ports;
    GoldConfig m_config;
    GoldDisclaimer *m_disclaimer;
    GoldListModel *m_accounts;
    GoldDashboardController *m_dashboard;
    QList<GoldAccountState *> m_states;
    QPointer<GoldAccountState> m_selected;
    QString m_selectedNumber;
    std::optional<OptionItem> m_offer;
    QPointer<QObject> m_report;
    QPointer<GoldChartsController> m_chartsTab;
    QPointer<GoldNewsController> m_newsTab;
    int m_carouselIndex = 0;
    int m_tabIndex = 0;
    PageState::Value m_status = PageState::Loading;
    quint64 m_load = 0;
};

} // namespace zivra::gold
