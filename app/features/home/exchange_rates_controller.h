// "/app/fx": the rates of every area, taken from the last home reply.
#pragma once

#include "home_services.h"

#include "base_controller.h"
#include "page_state.h"
#include "rate_areas_model.h"

#include <QtQml/qqmlregistration.h>


namespace zivra::home {

class ExchangeRatesController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(zivra::home::RateAreasModel *areas READ areas CONSTANT FINAL)

public:
    ExchangeRatesController(HomeDashboard &dashboard, HomeSession &session, RefreshEvents &events,
                            QObject *parent = nullptr);

    int status() const { return m_status; }
    RateAreasModel *areas() { return &m_areas; }

    void onStart() override;
    // Takes the home's areas unless some are held already; offline with
    // none to take leaves the page as it is.
    Q_INVOKABLE void load();

protected:
    void reload() override { load(); }

Q_SIGNALS:
    void statusChanged();

private:
    void setStatus(int status);

    HomeDashboard &m_dashboard;
    HomeSession &m_session;
    RateAreasModel m_areas;
    int m_status = PageState::Loading;
};

} // namespace zivra::home
