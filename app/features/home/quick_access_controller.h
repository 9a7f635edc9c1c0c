// The quick-access editor: every service that may be pinned, the saved ones
// selected and first; toggling, moving and saving the order.
#pragma once

#include "home_services.h"
#include "quick_access_items_model.h"

#include "base_controller.h"
#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>


namespace zivra::home {

class QuickAccessController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")

    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(zivra::home::QuickAccessItemsModel *items READ itemsModel CONSTANT FINAL)

public:
    // The editor's ports; compose owns them, they outlive the controller.
    struct Services
    {
        HomeDashboard &dashboard;
        HomeSession &session;
        HomeLocale &locale;
        SecureSettings &secure;
        // Its back closes the page after a save.
        Navigator &navigator;
        RefreshEvents &events;
    };

    explicit QuickAccessController(Services services, QObject *parent = nullptr);

    void onStart() override;

    int status() const { return m_status; }
    QuickAccessItemsModel *itemsModel() { return &m_model; }
    const QList<ServiceItem> &entries() const { return m_model.items(); }

    QCoro::Task<> loadQuickAccessItems();
    Q_INVOKABLE void toggleQuickAccessItem(int position);
    Q_INVOKABLE void moveQuickAccessItem(int from, int to);
    QCoro::Task<> saveQuickAccess();
    Q_INVOKABLE void save();
    Q_INVOKABLE void reloadQuickAccessIfEmpty();

Q_SIGNALS:
    void statusChanged();
    void saved();

private:
    void setStatus(int status);

    Services m_services;
    QuickAccessItemsModel m_model;
    int m_status = PageState::Loading;
};

} // namespace zivra::home
