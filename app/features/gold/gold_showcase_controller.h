// The no-gold body of "/app/gold": one state per configured karat against
// placeholder accounts (live prices, charts, news and bars), then the road
// to an account: the feature sheet, the terms, the karat wheel and the
// currency opening. A non-customer is sent to the account upgrade.
#pragma once

#include "gold_account_state.h"
#include "gold_chart_section.h"
#include "gold_disclaimer.h"
#include "gold_list_model.h"
#include "gold_services.h"

#include "gold_config.h"
#include "page_state.h"

#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldShowcaseController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the platform controller")
    // Success: the preview; Empty: the terms stage.
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged FINAL)
    // The karat cards: karatName, sellPrice, sellUnit, buyPrice, buyUnit, loading.
    Q_PROPERTY(zivra::gold::GoldListModel *types READ types CONSTANT FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged FINAL)
    // name, icon, enabled
    Q_PROPERTY(zivra::gold::GoldListModel *services READ services CONSTANT FINAL)
    // image, count, isBadge, name
    Q_PROPERTY(zivra::gold::GoldListModel *bars READ bars CONSTANT FINAL)
    // title, description, image, dateText, item
    Q_PROPERTY(zivra::gold::GoldListModel *news READ news CONSTANT FINAL)
    Q_PROPERTY(int newsPosition READ newsPosition WRITE setNewsPosition NOTIFY newsPositionChanged FINAL)
    Q_PROPERTY(zivra::gold::GoldDisclaimer *disclaimer READ disclaimer CONSTANT FINAL)
    Q_PROPERTY(zivra::gold::GoldChartSection *charts READ charts CONSTANT FINAL)
    Q_PROPERTY(bool loading READ loading NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString termsText READ termsText NOTIFY termsChanged FINAL)
    Q_PROPERTY(bool termsAccepted READ termsAccepted WRITE setTermsAccepted NOTIFY termsChanged FINAL)
    // The terms bar: in the terms stage only.
    Q_PROPERTY(bool showTermsBar READ showTermsBar NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString featuresTitle READ featuresTitle CONSTANT FINAL)
    // name, icon
    Q_PROPERTY(zivra::gold::GoldListModel *features READ features CONSTANT FINAL)
    // The karat wheel: the types' names and the one turned to.
    Q_PROPERTY(QStringList karatNames READ karatNames CONSTANT FINAL)
    Q_PROPERTY(int pickedKarat READ pickedKarat WRITE setPickedKarat NOTIFY pickedKaratChanged FINAL)

public:
    GoldShowcaseController(GoldPorts ports, GoldConfig config, QObject *parent = nullptr);
    ~GoldShowcaseController() override;

    void start();
    void close();

    int status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    GoldListModel *types() const { return m_types; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    GoldListModel *services() const { return m_services; }
    GoldListModel *bars() const { return m_bars; }
    GoldListModel *news() const { return m_news; }
    int newsPosition() const { return m_newsPosition; }
    void setNewsPosition(int position);
    GoldDisclaimer *disclaimer() const { return m_disclaimer; }
    GoldChartSection *charts() const { return m_charts; }
    bool loading() const { return !m_selected || m_selected->isLoading(); }
    QString termsText() const { return m_terms; }
    bool termsAccepted() const { return m_termsAccepted; }
    void setTermsAccepted(bool accepted);
    bool showTermsBar() const { return m_status == PageState::Empty; }
    QString featuresTitle() const;
    GoldListModel *features() const { return m_features; }
    QStringList karatNames() const;
    int pickedKarat() const { return m_pickedKarat; }
    void setPickedKarat(int index);
    GoldAccountState *selectedState() const { return m_selected; }
    const QList<GoldAccountState *> &states() const { return m_states; }

    // A service tile or the levels card: the feature sheet.
    Q_INVOKABLE void showGoldAccountOffer();
    // The sheet's "Get your account now".
    Q_INVOKABLE void requestGoldAccount();
    // The terms bar's "Continue": the karat, then the currency opening.
    Q_INVOKABLE void continueOpening();
    // The back action: true when it was taken here (a popup is open, or
    // the terms stage went back to the preview), false when the route
    // should close.
    Q_INVOKABLE bool handleBack();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void openNews(const QVariant &row);

    QCoro::Task<> initGoldShowcase();
    QCoro::Task<> openGoldAccount();
    // With one type that type; with more the wheel's choice; none when
    // there is no type or the wheel was dismissed.
    QCoro::Task<std::optional<OptionItem>> pickGoldType();

Q_SIGNALS:
    void statusChanged();
    void selectedIndexChanged();
    void newsPositionChanged();
    void previewChanged();
    void termsChanged();
    void pickedKaratChanged();

private:
    void setStatus(PageState::Value status, const QString &error = {});
    void select(GoldAccountState *state, bool firstLoad);
    void refreshPreview();
    void watch(GoldAccountState *state);
    QVariantMap typeCard(const GoldAccountState *state) const;

    GoldPorts m_ports;
    GoldConfig m_config;
    GoldDisclaimer *m_disclaimer;
    GoldListModel *m_types;
    GoldListModel *m_services;
    GoldListModel *m_bars;
    GoldListModel *m_news;
    GoldListModel *m_features;
    GoldChartSection *m_charts;
    QList<GoldAccountState *> m_states;
    QPointer<GoldAccountState> m_selected;
    QString m_selectedNumber;
    int m_selectedIndex = 0;
    int m_newsPosition = 0;
    int m_pickedKarat = 0;
    QString m_terms;
    bool m_termsAccepted = false;
    PageState::Value m_status = PageState::Loading;
    QString m_errorText;
    quint64 m_load = 0;
    bool m_opening = false;
};

} // namespace zivra::gold
