// The quick-access editor: every service that may be pinned, the saved ones
// selected and first; toggling, moving and saving the order.
#pragma once

#include "section_views.h"

#include "base_controller.h"
#include "page_state.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra {

class HomeController;

class QuickAccessController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to its route")

    Q_PROPERTY(int status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged FINAL)

public:
    explicit QuickAccessController(std::function<HomeController *()> home, QObject *parent = nullptr);

    void setText(home::SectionViews::Translate translate, std::function<QString()> languageCode);
    void setOnline(std::function<bool()> online) { m_online = std::move(online); }
    // Closes the page after a save.
    void setClose(std::function<void()> close) { m_close = std::move(close); }

    void onStart() override;

    int status() const { return m_status; }
    QVariantList items() const { return m_itemViews; }
    const QList<ServiceItem> &entries() const { return m_items; }

    QCoro::Task<> loadQuickAccessItems();
    Q_INVOKABLE void toggleQuickAccessItem(int position);
    Q_INVOKABLE void moveQuickAccessItem(int from, int to);
    QCoro::Task<> saveQuickAccess();
    Q_INVOKABLE void save();
    Q_INVOKABLE void reloadQuickAccessIfEmpty();

Q_SIGNALS:
    void statusChanged();
    void itemsChanged();
    void saved();

private:
    void publish();
    void setStatus(int status);

    std::function<HomeController *()> m_home;
    std::function<bool()> m_online;
    std::function<void()> m_close;
    home::SectionViews m_views;
    QList<ServiceItem> m_items;
    QVariantList m_itemViews;
    int m_status = PageState::Loading;
};

} // namespace zivra
