// "/app/gold/level/:account": the balance of one of the customer's active
// gold accounts as bars, each size with its row of eight slots.
#pragma once

#include "gold_list_model.h"
#include "gold_services.h"

#include "base_controller.h"
#include "page_state.h"

#include <QtQml/qqmlregistration.h>

namespace zivra::gold {

class GoldLevelsController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")
    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    // image, name, isBadge
    Q_PROPERTY(zivra::gold::GoldListModel *bars READ bars CONSTANT FINAL)

public:
    GoldLevelsController(GoldPorts ports, QString routeAccount, QObject *parent = nullptr);

    void onStart() override;
    void onRefreshEvent(const RefreshEvent &event) override;

    int status() const { return m_status; }
    GoldListModel *bars() const { return m_bars; }

    Q_INVOKABLE void retry();
    QCoro::Task<> loadGoldLevels();

Q_SIGNALS:
    void statusChanged();

protected:
    void reload() override { retry(); }

private:
    void setStatus(PageState::Value status);

    GoldPorts m_ports;
    QString m_routeAccount;
    GoldListModel *m_bars;
    bool m_held = false;
    PageState::Value m_status = PageState::Loading;
};

} // namespace zivra::gold
