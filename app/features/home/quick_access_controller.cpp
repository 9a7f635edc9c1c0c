#include "quick_access_controller.h"

#include "home_controller.h"
#include "quick_access_store.h"

#include "session_store.h"

namespace zivra {

using namespace home;

QuickAccessController::QuickAccessController(std::function<HomeController *()> home, QObject *parent)
    : BaseController(parent)
    , m_home(std::move(home))
{
}

void QuickAccessController::setText(SectionViews::Translate translate, std::function<QString()> languageCode)
{
    m_views.setText(std::move(translate), std::move(languageCode));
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
    const QStringList tags = co_await readQuickAccessTags();
    if (!self)
        co_return;
    HomeController *home = m_home ? m_home() : nullptr;
    const QList<ServiceItem> items = home ? quickAccessEditorItems(home->homeSections(), tags) : QList<ServiceItem>();
    if (items.isEmpty() && m_online && !m_online())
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
    co_await writeQuickAccessTags(selectedTags(m_items));
    if (!self)
        co_return;
    if (HomeController *home = m_home ? m_home() : nullptr)
        co_await home->applyQuickAccess();
    if (!self)
        co_return;
    Q_EMIT saved();
    if (m_close)
        m_close();
}

void QuickAccessController::save() { QCoro::connect(saveQuickAccess(), this, [] {}); }

void QuickAccessController::reloadQuickAccessIfEmpty()
{
    if (m_items.isEmpty())
        QCoro::connect(loadQuickAccessItems(), this, [] {});
}

} // namespace zivra
