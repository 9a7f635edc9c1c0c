#include "quick_access_controller.h"

#include "quick_access_store.h"

namespace zivra::home {


QuickAccessController::QuickAccessController(Services services, QObject *parent)
    : BaseController(parent)
    , m_services(services)
{
    HomeLocale *locale = &m_services.locale;
    m_views.setText([locale](const QString &key) { return locale->translate(key); },
                    [locale] { return locale->languageCode(); });
}

void QuickAccessController::onStart()
{
    BaseController::onStart();
    QCoro::connect(loadQuickAccessItems(), this, [] {});
}

void QuickAccessController::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void QuickAccessController::publish()
{
    m_itemViews.clear();
    m_views.build({});
    for (int i = 0; i < m_items.size(); ++i) {
        QVariantMap view = m_views.item(m_items.at(i));
        view.insert(QStringLiteral("position"), i);
        m_itemViews.append(view);
    }
    Q_EMIT itemsChanged();
}

QCoro::Task<> QuickAccessController::loadQuickAccessItems()
{
    QPointer<QuickAccessController> self(this);
    setStatus(PageState::Loading);
    const QStringList tags = co_await readQuickAccessTags(m_services.secure, m_services.session);
    if (!self)
        co_return;
    const QList<ServiceItem> items = quickAccessEditorItems(m_services.dashboard.sections(), tags);
    if (items.isEmpty() && !m_services.session.isOnline())
        co_return;
    m_items = items;
    publish();
    setStatus(items.isEmpty() ? PageState::Empty : PageState::Success);
}

void QuickAccessController::toggleQuickAccessItem(int position)
{
    if (position < 0 || position >= m_items.size())
        return;
    m_items[position].selected = !m_items[position].selected;
    publish();
}

void QuickAccessController::moveQuickAccessItem(int from, int to)
{
    moveEntry(m_items, from, to);
    publish();
}

QCoro::Task<> QuickAccessController::saveQuickAccess()
{
    QPointer<QuickAccessController> self(this);
    HomeDashboard &dashboard = m_services.dashboard;
    co_await writeQuickAccessTags(m_services.secure, m_services.session, selectedTags(m_items));
    if (!self)
        co_return;
    co_await dashboard.applyQuickAccess();
    if (!self)
        co_return;
    Q_EMIT saved();
    m_services.navigator.back();
}

void QuickAccessController::save() { QCoro::connect(saveQuickAccess(), this, [] {}); }

void QuickAccessController::reloadQuickAccessIfEmpty()
{
    if (m_items.isEmpty())
        QCoro::connect(loadQuickAccessItems(), this, [] {});
}

} // namespace zivra::home
