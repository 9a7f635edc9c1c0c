// "/app/fx": the rates of every area, taken from the last home reply.
#pragma once

#include "base_controller.h"
#include "page_state.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra {

class HomeController;

class ExchangeRatesController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QVariantList areas READ areas NOTIFY areasChanged FINAL)

public:
    ExchangeRatesController(std::function<HomeController *()> home, std::function<bool()> online,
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

    std::function<HomeController *()> m_home;
    std::function<bool()> m_online;
    QVariantList m_areas;
    int m_status = PageState::Loading;
};

} // namespace zivra
