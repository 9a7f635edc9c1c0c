#include "navigation_sidebar_controller.h"

#include "shell_logging.h"

#include <QDateTime>
#include <QLocale>

namespace zivra::shell {

namespace {
const QString kBottom = QStringLiteral("b");
const QString kTop = QStringLiteral("t");
constexpr int kClockMs = 5000;

QVariantList prefixed(const QVariantList &rows, const QString &prefix)
{
    QVariantList out;
    for (const QVariant &row : rows) {
        QVariantMap map = row.toMap();
        map.insert(QStringLiteral("key"), prefix + map.value(QStringLiteral("key")).toString());
        out.append(map);
    }
    return out;
}
} // namespace

QStringList sidebarClockLines(const QDateTime &time, const QString &languageCode)
{
    const QLocale locale(languageCode == QLatin1String("ar") ? QLocale::Arabic : QLocale::English);
    // "MMMMd": the month's name and the day, in the language's order.
    const QString monthDay = languageCode == QLatin1String("ar") ? locale.toString(time.date(), QStringLiteral("d MMMM"))
                                                                 : locale.toString(time.date(), QStringLiteral("MMMM d"));
    return {locale.toString(time.time(), QStringLiteral("h:mm AP")), locale.toString(time.date(), QStringLiteral("ddd")),
            monthDay};
}

NavigationSidebarController::NavigationSidebarController(SidebarEnvironment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{
    if (m_env.storedExpanded) {
        const std::optional<bool> stored = m_env.storedExpanded();
        m_expanded = stored.value_or(true);
    }
    subscribeRefreshEvents(this);
    m_clock.setInterval(kClockMs);
    connect(&m_clock, &QTimer::timeout, this, &NavigationSidebarController::updateClock);
    m_clock.start();
    updateClock();
    rebuild();
}

NavigationSidebarController::~NavigationSidebarController()
{
    unsubscribeRefreshEvents(this);
}

QVariantList NavigationSidebarController::helpItems() const
{
    QVariantList out;
    if (!m_help)
        return out;
    const QString lang = m_env.languageCode ? m_env.languageCode() : QStringLiteral("en");
    for (const ServiceItem &item : m_help->items.value_or(QList<ServiceItem>())) {
        QVariantMap map;
        map.insert(QStringLiteral("title"),
                   item.title ? item.title->value(lang == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en"))
                              : QString());
        map.insert(QStringLiteral("icon"), item.icon.value_or(QString()));
        out.append(map);
    }
    return out;
}

void NavigationSidebarController::rebuild()
{
    const bool authenticated = m_env.isAuthenticated && m_env.isAuthenticated();
    const int menuIndex = m_env.menuIndex ? m_env.menuIndex() : 0;
    // No previous customer's menu stays after a sign-out: the next one comes
    // from the next home load.
    if (!authenticated && m_authenticated) {
        m_menu.clear();
        m_help.reset();
        m_waitForHome = true;
    }
    if (menuIndex == 0 && m_menu.isEmpty() && !m_waitForHome) {
        m_menu = menuSections(m_env.homeServices ? m_env.homeServices() : QList<ServiceItem>());
        m_help = m_env.helpSection ? m_env.helpSection() : std::nullopt;
    }
    m_authenticated = authenticated;
    // The spinner stands for a running home load only; a failed one leaves
    // the entries usable.
    m_busy = menuIndex == -1 && m_env.homeLoading && m_env.homeLoading();

    const QString lang = m_env.languageCode ? m_env.languageCode() : QStringLiteral("en");
    QList<ServiceItem> top{homeEntry(m_env.translate)};
    top += m_menu;
    const bool nonCustomer = m_env.nonCustomer && m_env.nonCustomer();
    const QList<ServiceItem> bottom{accountGroup(m_env.translate, nonCustomer), settingsEntry(m_env.translate)};

    QSet<QString> topOpen;
    QSet<QString> bottomOpen;
    for (const QString &key : std::as_const(m_openGroups)) {
        if (key.startsWith(kTop))
            topOpen.insert(key.mid(1));
        else if (key.startsWith(kBottom))
            bottomOpen.insert(key.mid(1));
    }
    const SidebarRows upper = sidebarRows(top, menuIndex, lang, topOpen);
    const SidebarRows lower = sidebarRows(bottom, menuIndex, lang, bottomOpen);
    m_items.clear();
    for (auto it = upper.items.cbegin(); it != upper.items.cend(); ++it)
        m_items.insert(kTop + it.key(), it.value());
    for (auto it = lower.items.cbegin(); it != lower.items.cend(); ++it)
        m_items.insert(kBottom + it.key(), it.value());
    m_rows = prefixed(upper.rows, kTop);
    m_bottomRows = prefixed(lower.rows, kBottom);
    Q_EMIT rowsChanged();
}

void NavigationSidebarController::toggleExpanded()
{
    m_expanded = !m_expanded;
    if (m_env.storeExpanded)
        m_env.storeExpanded(m_expanded);
    Q_EMIT expandedChanged();
    updateClock();
}

void NavigationSidebarController::toggleGroup(const QString &key)
{
    if (!m_items.contains(key))
        return;
    if (m_openGroups.contains(key))
        m_openGroups.remove(key);
    else
        m_openGroups.insert(key);
    rebuild();
}

void NavigationSidebarController::activate(const QString &key)
{
    const auto found = m_items.constFind(key);
    if (found == m_items.cend())
        return;
    const ServiceItem item = found.value();
    const QString type = item.type.value_or(QString());
    if (type == QLatin1String("section") || type == QLatin1String("offerWithCards")) {
        toggleGroup(key);
        return;
    }
    const SidebarAction action = sidebarActionOf(item);
    if (action == SidebarAction::none) {
        if (m_env.openService)
            m_env.openService(item);
        return;
    }
    switch (action) {
    case SidebarAction::home:
        if (m_env.popToHome)
            m_env.popToHome();
        break;
    case SidebarAction::groups:
        if (m_env.openGroups)
            m_env.openGroups();
        break;
    case SidebarAction::paymentHistory:
        if (m_env.openPaymentHistory)
            m_env.openPaymentHistory();
        break;
    case SidebarAction::none:
        break;
    }
    if (m_env.setMenuIndex)
        m_env.setMenuIndex(int(item.id.value_or(0)));
}

void NavigationSidebarController::activateHelpItem(int index)
{
    if (!m_help)
        return;
    const QList<ServiceItem> items = m_help->items.value_or(QList<ServiceItem>());
    if (index < 0 || index >= items.size())
        return;
    if (m_env.openHelpItem)
        m_env.openHelpItem(items.at(index));
}

void NavigationSidebarController::logout()
{
    if (m_env.askLogout)
        m_env.askLogout();
}

void NavigationSidebarController::openSearch()
{
    if (m_env.openSearch)
        m_env.openSearch();
}

void NavigationSidebarController::updateClock()
{
    const QDateTime now = m_env.now ? m_env.now() : QDateTime::currentDateTime();
    const QStringList lines = sidebarClockLines(now, m_env.languageCode ? m_env.languageCode() : QStringLiteral("en"));
    if (lines == m_clockLines)
        return;
    m_clockLines = lines;
    Q_EMIT clockChanged();
}

void NavigationSidebarController::onRefreshEvent(const RefreshEvent &event)
{
    if (event.is(RefreshCode::HomeLoaded)) {
        m_waitForHome = false;
        rebuild();
        return;
    }
    if (!event.is(QStringLiteral("NavigationSidebar")))
        return;
    m_menu.clear();
    m_help.reset();
    if (m_env.setMenuIndex)
        m_env.setMenuIndex(0);
    rebuild();
}

} // namespace zivra::shell
