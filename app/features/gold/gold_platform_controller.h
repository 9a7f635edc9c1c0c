// The controller of "/app/gold": the customer's active gold accounts and
// the platform's configuration, loaded once. With gold accounts it makes
// the tabs page's controller; without, the showcase's. A reload of the
// home's balances (an account opened) switches between them.
#pragma once

#include "gold_services.h"
#include "gold_showcase_controller.h"
#include "gold_tabs_controller.h"

#include "base_controller.h"
#include "gold_config.h"
#include "page_state.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::gold {

class GoldPlatformController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QString errorText READ errorText NOTIFY statusChanged FINAL)
    // The tabs page's controller while gold accounts are held, else none.
    Q_PROPERTY(zivra::gold::GoldTabsController *tabs READ tabs NOTIFY tabsChanged FINAL)
    // The showcase's controller while no gold account is held, else none.
    Q_PROPERTY(zivra::gold::GoldShowcaseController *showcase READ showcase NOTIFY showcaseChanged FINAL)
    // The open-account prompt of a customer without gold.
    Q_PROPERTY(bool hasOffer READ hasOffer NOTIFY offerChanged FINAL)
    Q_PROPERTY(QString offerText READ offerText NOTIFY offerChanged FINAL)

public:
    GoldPlatformController(GoldPorts ports, QObject *parent = nullptr);
    ~GoldPlatformController() override;

    void onStart() override;
    void onClose() override;
    void onRefreshEvent(const RefreshEvent &event) override;

    int status() const { return m_status; }
    QString errorText() const { return m_errorText; }
    GoldTabsController *tabs() const { return m_tabs; }
    GoldShowcaseController *showcase() const { return m_showcase; }
    bool hasOffer() const { return m_offer.has_value() && !m_offer->id.isEmpty(); }
    QString offerText() const;
    const QList<Account> &goldAccounts() const { return m_goldAccounts; }
    const std::optional<GoldConfig> &config() const { return m_config; }

    // "Try again": reloads while no gold account is held.
    Q_INVOKABLE void retry();
    // The prompt's tap: the currency opening of the offered karat.
    Q_INVOKABLE void openOffer();
    // The title bar's and the system's back: the showcase is asked first
    // (its terms stage goes back to the preview), else the route closes.
    Q_INVOKABLE void goBack();

    QCoro::Task<> initGoldPlatform();

Q_SIGNALS:
    void statusChanged();
    void tabsChanged();
    void showcaseChanged();
    void offerChanged();

protected:
    void reload() override;

private:
    void setStatus(PageState::Value status, const QString &error = {});

    GoldPorts m_ports;
    std::optional<GoldConfig> m_config;
    QList<Account> m_goldAccounts;
    std::optional<OptionItem> m_offer;
    QPointer<GoldTabsController> m_tabs;
    QPointer<GoldShowcaseController> m_showcase;
    PageState::Value m_status = PageState::Loading;
    QString m_errorText;
    bool m_loading = false;
};

} // namespace zivra::gold
