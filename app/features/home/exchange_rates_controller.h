// "/app/fx": the rates of every area, taken from the last home reply.
#pragma once

#include "home_services.h"

#include "base_controller.h"
#include "page_state.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>


namespace zivra::home {

class ExchangeRatesController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QVariantList areas READ areas NOTIFY areasChanged FINAL)

public:
    ExchangeRatesController(HomeDashboard &dashboard, HomeSession &session, RefreshEvents &events,
                            QObject *parent = nullptr);

    int status() const { return m_status; }
    QVariantList areas() const { return m_areas; }

    void onStart() override;
    // Takes the home's areas unless some are held already; offline with
    // none to take leaves the page as it is.
    Q_INVOKABLE void load();

protected:
    void reload() override { load(); }

Q_SIGNALS:
    void statusChanged();
    void areasChanged();

private:
    void setStatus(int status);

    HomeDashboard &m_dashboard;
    HomeSession &m_session;
    QVariantList m_areas;
    int m_status = PageState::Loading;
};

} // namespace zivra::home
