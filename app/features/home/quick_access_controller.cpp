/*
 * Runs the quick-access editor from loading to saving. Loading reads the stored tags, combines
 * them with the dashboard's sections and fills the model that the user then edits. Saving stores
 * the model's selection, has the dashboard apply it and leaves the page. Both are coroutines that
 * may resume after the controller is gone, so each co_await is followed by a check of a QPointer
 * before members are touched.
 */
#include "quick_access_controller.h"

#include "home_sections.h"
#include "quick_access_store.h"

namespace zivra::home {


QuickAccessController::QuickAccessController(Services services, QObject *parent)
    : BaseController(services.events, parent)
    , m_services(services)
    , m_model(services.locale)
{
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

QCoro::Task<> QuickAccessController::loadQuickAccessItems()
{
    QPointer<QuickAccessController> self(this);
    setStatus(PageState::Loading);
    const QStringList tags = co_await readQuickAccessTags(m_services.secure, m_services.session);
    if (!self)
        co_return;
    const QList<ServiceItem> items = quickAccessEditorItems(m_services.dashboard.sections(), tags);
    // Offline with nothing to list, the status stays Loading instead of turning Empty.
    if (items.isEmpty() && !m_services.session.isOnline())
        co_return;
    m_model.setItems(items);
    setStatus(items.isEmpty() ? PageState::Empty : PageState::Success);
}

void QuickAccessController::toggleQuickAccessItem(int position) { m_model.toggle(position); }

void QuickAccessController::moveQuickAccessItem(int from, int to) { m_model.move(from, to); }

QCoro::Task<> QuickAccessController::saveQuickAccess()
{
    QPointer<QuickAccessController> self(this);
    HomeDashboard &dashboard = m_services.dashboard;
    co_await writeQuickAccessTags(m_services.secure, m_services.session, selectedTags(m_model.items()));
    if (!self)
        co_return;
    // The tags must be stored first, since the dashboard applies the saved order.
    co_await dashboard.applyQuickAccess();
    if (!self)
        co_return;
    Q_EMIT saved();
    m_services.navigator.back();
}

void QuickAccessController::save() { QCoro::connect(saveQuickAccess(), this, [] {}); }

void QuickAccessController::reloadQuickAccessIfEmpty()
{
    // A filled model is left alone, which keeps toggles and moves not yet saved.
    if (m_model.count() == 0)
        QCoro::connect(loadQuickAccessItems(), this, [] {});
}

} // namespace zivra::home
