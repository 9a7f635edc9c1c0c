/*
 * Keeps the navigation sidebar in step with session, home, menu selection and bell. State changes
 * lead to rebuild(), which copies the menu when allowed, computes the upper and lower rows and
 * refills the key lookup that taps go through. A sign-out or a refresh event drops the copied
 * menu, and after a sign-out it is not copied again until a home load is announced. Taps either
 * toggle a group, open a service or run a built-in action, while followRoute() selects the entry
 * that belongs to the page on top. A timer refreshes the clock texts.
 */
#include "navigation_sidebar_controller.h"

#include "formatting.h"

#include "shell_logging.h"

#include "preferences.h"

#include <QDateTime>
#include <QLocale>

namespace zivra::shell {

namespace {
// Upper and lower rows are built separately and may use the same keys. The prefix keeps them apart
// in the shared lookup and in the set of open groups: key "3" becomes "t3" above and "b3" below.
const QString kBottom = QStringLiteral("b");
const QString kTop = QStringLiteral("t");
// The clock shows minutes, so polling every 5 seconds keeps it at most about that far behind.
constexpr int kClockMs = 5000;

QList<SidebarRow> prefixed(QList<SidebarRow> rows, const QString &prefix)
{
    for (SidebarRow &row : rows)
        row.key.prepend(prefix);
    return rows;
}
} // namespace

QStringList sidebarClockLines(const QDateTime &time, const QString &languageCode)
{
    // "MMMMd": the month's name and the day, in the language's order.
    const bool arabic = languageCode == QLatin1String("ar");
    // Arabic puts the day first; other languages get the month first, as in "March 5".
    const QString monthDay = formatDateText(time.date(), arabic ? QStringLiteral("d MMMM") : QStringLiteral("MMMM d"), languageCode);
    return {formatTime12h(time, languageCode), formatDateText(time.date(), QStringLiteral("ddd"), languageCode), monthDay};
}

NavigationSidebarController::NavigationSidebarController(SidebarPorts ports, QObject *parent)
    : QObject(parent)
    , m_ports(ports)
    , m_rows(new SidebarRowsModel(this))
    , m_bottomRows(new SidebarRowsModel(this))
    , m_helpItems(new SidebarRowsModel(this))
{
    m_expanded = m_ports.preferences.boolean(QString::fromLatin1(PreferenceKey::ExpandedSidebar)).value_or(true);
    // Paired with the unsubscribe in the destructor, without which events could reach a destroyed
    // object.
    m_ports.events.subscribe(this);
    m_clock.setInterval(kClockMs);
    connect(&m_clock, &QTimer::timeout, this, &NavigationSidebarController::updateClock);
    m_clock.start();
    updateClock();
    rebuild();
}

NavigationSidebarController::~NavigationSidebarController()
{
    m_ports.events.unsubscribe(this);
}

void NavigationSidebarController::rebuild()
{
    const bool authenticated = m_ports.session.isAuthenticated();
    const int menuIndex = m_ports.selection.menuIndex();
    // No previous customer's menu, nor the groups they opened, stays after
    // a sign-out: the next one comes from the next home load, closed.
    if (!authenticated && m_authenticated) {
        // The home may still hold the previous customer's reply, so clearing the menu is not
        // enough: the wait flag stops the copy below until HomeLoaded arrives.
        m_menu.clear();
        m_help.reset();
        m_openGroups.clear();
        m_waitForHome = true;
    }
    // The menu is copied only while the index is 0 and none is held, so later rebuilds keep the
    // copy. An empty reply leaves it empty, and the next rebuild tries again.
    if (menuIndex == 0 && m_menu.isEmpty() && !m_waitForHome) {
        m_menu = menuSections(m_ports.home.services());
        m_help = m_ports.home.helpSection();
    }
    // Stored after the check above, which needs the old value to notice the moment of sign-out.
    m_authenticated = authenticated;
    // The spinner stands for a running home load only; a failed one leaves
    // the entries usable.
    m_busy = menuIndex == -1 && m_ports.home.loading();

    const QString lang = m_ports.texts.languageCode();
    QList<ServiceItem> top{homeEntry(m_ports.texts)};
    top += m_menu;
    const bool nonCustomer = m_ports.session.isNonCustomer();
    const QList<ServiceItem> bottom{accountGroup(m_ports.texts, nonCustomer), settingsEntry(m_ports.texts)};

    QSet<QString> topOpen;
    QSet<QString> bottomOpen;
    // sidebarRows() works with unprefixed keys, so "t3" goes to the upper set as "3" and "b3" to
    // the lower one.
    for (const QString &key : std::as_const(m_openGroups)) {
        if (key.startsWith(kTop))
            topOpen.insert(key.mid(1));
        else if (key.startsWith(kBottom))
            bottomOpen.insert(key.mid(1));
    }
    const SidebarRows upper = sidebarRows(top, menuIndex, lang, topOpen);
    const SidebarRows lower = sidebarRows(bottom, menuIndex, lang, bottomOpen);
    // The lookup gets the same prefixes as the rows below; if they differed, a tapped key would
    // not be found.
    m_items.clear();
    for (auto it = upper.items.cbegin(); it != upper.items.cend(); ++it)
        m_items.insert(kTop + it.key(), it.value());
    for (auto it = lower.items.cbegin(); it != lower.items.cend(); ++it)
        m_items.insert(kBottom + it.key(), it.value());
    m_rows->setRows(prefixed(upper.rows, kTop));
    m_bottomRows->setRows(prefixed(lower.rows, kBottom));
    QList<SidebarRow> help;
    if (m_help) {
        for (const ServiceItem &item : m_help->items.value_or(QList<ServiceItem>())) {
            SidebarRow row;
            // The key is the row's position, taken before the append: "0", "1" and so on.
            // activateHelpItem() indexes the same list, so no entry may be skipped here.
            row.key = QString::number(help.size());
            row.kind = QStringLiteral("tile");
            row.title = item.title ? item.title->value(lang == QLatin1String("ar") ? QStringLiteral("ar")
                                                                                   : QStringLiteral("en"))
                                   : QString();
            row.icon = item.icon.value_or(QString());
            help.append(row);
        }
    }
    m_helpItems->setRows(std::move(help));
    // Also announces busy and authenticated, which share this signal, so it is sent even when the
    // rows are the same.
    Q_EMIT rowsChanged();
    readBell();
}

void NavigationSidebarController::readBell()
{
    const int count = m_ports.bell.unreadCount();
    const bool enabled = m_ports.bell.notificationsEnabled();
    // The bell has its own signal, sent only on a change, so a rebuild does not disturb an
    // unchanged badge.
    if (count == m_bellCount && enabled == m_bellEnabled)
        return;
    m_bellCount = count;
    m_bellEnabled = enabled;
    Q_EMIT bellChanged();
}

void NavigationSidebarController::tapBell()
{
    m_ports.bell.tap();
}

void NavigationSidebarController::toggleExpanded()
{
    m_expanded = !m_expanded;
    m_ports.preferences.setBoolean(QString::fromLatin1(PreferenceKey::ExpandedSidebar), m_expanded);
    Q_EMIT expandedChanged();
    updateClock();
}

void NavigationSidebarController::toggleGroup(const QString &key)
{
    // A key that left the menu is ignored, so the open set gains no entry without a row.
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
    // Taken as a copy because rebuild() clears the lookup, which would leave a reference into it
    // dangling.
    const ServiceItem item = found.value();
    const QString type = item.type.value_or(QString());
    // Groups only open or close; the selected entry stays as it is.
    if (type == QLatin1String("section") || type == QLatin1String("offerWithCards")) {
        toggleGroup(key);
        return;
    }
    const SidebarAction action = sidebarActionOf(item);
    // An ordinary service is handed to the shell and the menu index is not set here. Only the
    // built-in actions below go on to select their entry.
    if (action == SidebarAction::none) {
        m_ports.actions.openService(item);
        return;
    }
    switch (action) {
    case SidebarAction::home:
        m_ports.actions.popToHome();
        break;
    case SidebarAction::groups:
        m_ports.actions.openGroups();
        break;
    case SidebarAction::paymentHistory:
        m_ports.paymentHistory.open(true);
        break;
    case SidebarAction::none:
        break;
    }
    // An entry without an id selects index 0.
    m_ports.selection.setMenuIndex(int(item.id.value_or(0)));
}

void NavigationSidebarController::followRoute(const QString &routeName)
{
    // Remembered before the early return, so a later menu refresh knows the current page even when
    // it is "/app".
    m_route = routeName;
    // The first page is Home's, which its own rule selects.
    if (routeName == QLatin1String("/app"))
        return;
    QList<ServiceItem> entries = m_menu;
    entries << accountGroup(m_ports.texts, m_ports.session.isNonCustomer()) << settingsEntry(m_ports.texts);
    const std::optional<qint64> id = sidebarEntryForRoute(entries, routeName);
    // A route without an entry leaves the selection alone, and an entry already selected is not
    // set again.
    if (id && *id != m_ports.selection.menuIndex())
        m_ports.selection.setMenuIndex(int(*id));
}

void NavigationSidebarController::activateHelpItem(int index)
{
    if (!m_help)
        return;
    const QList<ServiceItem> items = m_help->items.value_or(QList<ServiceItem>());
    if (index < 0 || index >= items.size())
        return;
    m_ports.actions.openHelpItem(items.at(index));
}

void NavigationSidebarController::logout()
{
    m_ports.logout.ask();
}

void NavigationSidebarController::openSearch()
{
    m_ports.navigator.open(QStringLiteral("/app/search"));
}

void NavigationSidebarController::updateClock()
{
    const QStringList lines = sidebarClockLines(m_ports.clock.now(), m_ports.texts.languageCode());
    // Most ticks fall within the same minute and change nothing, so QML is notified only when a
    // text differs.
    if (lines == m_clockLines)
        return;
    m_clockLines = lines;
    Q_EMIT clockChanged();
}

void NavigationSidebarController::onRefreshEvent(const RefreshEvent &event)
{
    if (event.is(RefreshCode::HomeLoaded)) {
        // The flag must drop before the rebuild, or the fresh menu would not be copied.
        m_waitForHome = false;
        rebuild();
        return;
    }
    if (!event.is(QStringLiteral("NavigationSidebar")))
        return;
    // rebuild() copies a menu only when none is held and the index is 0, so both are reset first.
    // After a sign-out the wait flag still holds the copy back.
    m_menu.clear();
    m_help.reset();
    m_ports.selection.setMenuIndex(0);
    rebuild();
    // The menu is read again (a language change), not the page changed: the
    // page on top keeps its entry lit.
    if (!m_route.isEmpty())
        followRoute(m_route);
}

} // namespace zivra::shell
