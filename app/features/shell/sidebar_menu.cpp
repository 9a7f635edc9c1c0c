/*
 * Builds the sidebar in two stages: service items first, then the rows drawn from them. The fixed
 * entries are made here in the same shape as the server's services, so one walk handles both.
 * sidebarRows() flattens the tree it is given into rows and keeps, under each row's key, the item
 * behind it, so that a tapped key leads back to its item. The menu index passed in is an item id:
 * it lights a row and forces open the groups above it, and sidebarEntryForRoute() finds such an id
 * from a route name. Nothing is stored between calls, so a changed language, index or set of open
 * groups takes effect when the rows are built again.
 */
#include "sidebar_menu.h"

namespace zivra::shell {

namespace {

// The title is translated once and stored under both languages, so titleIn() finds it whichever
// code it is asked for. After a language change the entry has to be built again.
ServiceItem fixedEntry(const ShellTexts &texts, const QString &key, const QString &tag, qint64 id,
                       const QString &icon, const QString &url, const QString &type)
{
    ServiceItem item;
    const QString title = texts.translate(key);
    item.title = LocalizedText{{QStringLiteral("ar"), title}, {QStringLiteral("en"), title}};
    item.tag = tag;
    item.id = id;
    // Code points of the application's icon font.
    item.icon = icon;
    // An entry without a page, such as Home, keeps its url unset, and the route search passes over
    // it.
    if (!url.isEmpty())
        item.url = url;
    item.type = type;
    return item;
}

// Searches the descendants at any depth but not the item itself: a group whose own id is the index
// is highlighted, yet not opened for that reason. Children without an id are passed over, though
// their own children are still searched.
bool containsId(const ServiceItem &item, int menuIndex)
{
    for (const ServiceItem &child : item.items.value_or(QList<ServiceItem>())) {
        if (child.id && *child.id == menuIndex)
            return true;
        if (containsId(child, menuIndex))
            return true;
    }
    return false;
}

QString titleIn(const ServiceItem &item, const QString &languageCode)
{
    if (!item.title)
        return {};
    // Any code other than "ar" reads the English title.
    const QString code = languageCode == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
    return item.title->value(code);
}

// Walks the tree depth first, so a group's children land right after its header. An item of a type
// not named in the branches below adds no row and no key.
void addRows(SidebarRows &out, const QList<ServiceItem> &entries, int menuIndex, const QString &languageCode,
             const QSet<QString> &openGroups, const QString &prefix, int depth)
{
    for (int i = 0; i < entries.size(); ++i) {
        const ServiceItem &item = entries.at(i);
        // The key is the path of positions: the second child of the third entry is "2/1". Entries
        // that draw nothing still count, and a reordered list gives the same item another key, so
        // the keys in openGroups fit only the order they were taken from.
        const QString key = prefix.isEmpty() ? QString::number(i) : prefix + QLatin1Char('/') + QString::number(i);
        const QString type = item.type.value_or(QString());
        const auto row = [&](const QString &kind) {
            SidebarRow r;
            r.key = key;
            r.kind = kind;
            r.depth = depth;
            r.title = sidebarTitle(titleIn(item, languageCode));
            r.icon = item.icon.value_or(QString());
            r.highlighted = item.id.has_value() && *item.id == menuIndex;
            r.tag = item.tag.value_or(QString());
            r.fixed = item.id.has_value() && *item.id <= 0 && item.tag.has_value();
            return r;
        };
        if (type == QLatin1String("section") || type == QLatin1String("offerWithCards")) {
            // The highlighted entry wins over openGroups: a group holding it stays open even when
            // its key is not in the set.
            const bool open = openGroups.contains(key) || containsId(item, menuIndex);
            SidebarRow header = row(QStringLiteral("group"));
            header.open = open;
            out.rows.append(header);
            out.items.insert(key, item);
            if (open)
                addRows(out, item.items.value_or(QList<ServiceItem>()), menuIndex, languageCode, openGroups, key,
                        depth + 1);
        } else if (type == QLatin1String("offer") && !item.items.value_or(QList<ServiceItem>()).isEmpty()) {
            // An offer with children gets no header; they take its place at its own depth. Its
            // position still enters their keys: an offer at 1 on the top level gives "1/0" and
            // "1/1", both at depth 0, so they cannot collide with their neighbours.
            addRows(out, *item.items, menuIndex, languageCode, openGroups, key, depth);
        } else if (type.isEmpty() || type == QLatin1String("banner") || type == QLatin1String("offer")) {
            // An offer without children of its own is a service like any other.
            out.rows.append(row(QStringLiteral("tile")));
            out.items.insert(key, item);
        }
    }
}

} // namespace

// Searches depth first, whether or not a group is open in the sidebar, so the first match in list
// order wins.
std::optional<qint64> sidebarEntryForRoute(const QList<ServiceItem> &entries, const QString &routeName)
{
    if (routeName.isEmpty())
        return std::nullopt;
    for (const ServiceItem &item : entries) {
        const QString type = item.type.value_or(QString());
        const bool group = type == QLatin1String("section") || type == QLatin1String("offerWithCards")
                           || (type == QLatin1String("offer") && !item.items.value_or(QList<ServiceItem>()).isEmpty());
        if (group) {
            if (const auto child = sidebarEntryForRoute(item.items.value_or(QList<ServiceItem>()), routeName))
                return child;
            // A group's own url is not compared: "/app/profile" does not light the Account group,
            // although the group carries that url.
            continue;
        }
        // A url's query does not name another page.
        const QString url = item.url.value_or(QString());
        // Only the entry's url is cut at the query: "/app/x?tab=1" matches the route "/app/x",
        // while a route passed in with a query would match nothing.
        if (item.id && !url.isEmpty() && url.section(QLatin1Char('?'), 0, 0) == routeName)
            return *item.id;
    }
    return std::nullopt;
}

ServiceItem homeEntry(const ShellTexts &texts)
{
    return fixedEntry(texts, QStringLiteral("Home"), QStringLiteral("Home"), kHomeEntryId, QStringLiteral("e88a"),
                      QString(), QStringLiteral("banner"));
}

// The ids -4 and -7 and their tags are matched again in sidebarActionOf(), so they must change in
// both places.
ServiceItem accountGroup(const ShellTexts &texts, bool nonCustomer)
{
    ServiceItem group = fixedEntry(texts, QStringLiteral("Account"), QStringLiteral("ACCOUNT"), kAccountGroupId,
                                   QStringLiteral("e853"), QStringLiteral("/app/profile"), QStringLiteral("section"));
    const QString banner = QStringLiteral("banner");
    QList<ServiceItem> children;
    if (!nonCustomer) {
        children << fixedEntry(texts, QStringLiteral("Groups"), QStringLiteral("Groups"), -4, QStringLiteral("f233"),
                               QStringLiteral("/app/groups"), banner)
                 << fixedEntry(texts, QStringLiteral("Favorites"), QStringLiteral("Favorites"), -5,
                               QStringLiteral("e87d"), QStringLiteral("/app/subscribers"), banner)
                 << fixedEntry(texts, QStringLiteral("Frequent payments"), QStringLiteral("Frequent_payments"), -6,
                               QStringLiteral("ef63"), QStringLiteral("/app/favorites"), banner)
                 << fixedEntry(texts, QStringLiteral("Payment History"), QStringLiteral("Payment_History"), -7,
                               QStringLiteral("e889"), QStringLiteral("/app/reports/transactions"), banner)
                 << fixedEntry(texts, QStringLiteral("Profile"), QStringLiteral("Profile"), -8,
                               QStringLiteral("e7fd"), QStringLiteral("/app/profile/edit"), banner);
    }
    ServiceItem devices = fixedEntry(texts, QStringLiteral("Devices"), QStringLiteral("Devices"), -9,
                                     QStringLiteral("e1b1"), QStringLiteral("/app/profile/devices"), banner);
    devices.status = 1;
    if (nonCustomer)
        devices.status_type = QStringLiteral("U");
    // Devices stands between the two customer-only runs, which keeps the customers' order at -4 to
    // -10; the others get -9 alone.
    children << devices;
    if (!nonCustomer)
        children << fixedEntry(texts, QStringLiteral("Account Password"), QStringLiteral("Account_Password"), -10,
                               QStringLiteral("f042"), QStringLiteral("/app/profile/passwordChange"), banner);
    group.items = children;
    return group;
}

ServiceItem settingsEntry(const ShellTexts &texts)
{
    ServiceItem item = fixedEntry(texts, QStringLiteral("Settings"), QStringLiteral("SETTINGS"), kSettingsEntryId,
                                  QStringLiteral("e8b8"), QStringLiteral("/app/settings"), QStringLiteral("banner"));
    item.status = 1;
    item.status_type = QStringLiteral("U");
    return item;
}

// Both the id and the tag must match, so an item that shares just one of them with a fixed entry
// gets no action of its own.
SidebarAction sidebarActionOf(const ServiceItem &item)
{
    // Only the fixed entries (negative or zero ids with their own tags).
    const QString tag = item.tag.value_or(QString());
    // A missing id reads as 1, which no fixed entry uses; 0 would make it look like Home.
    const qint64 id = item.id.value_or(1);
    if (id == kHomeEntryId && tag == QLatin1String("Home"))
        return SidebarAction::home;
    if (id == -4 && tag == QLatin1String("Groups"))
        return SidebarAction::groups;
    if (id == -7 && tag == QLatin1String("Payment_History"))
        return SidebarAction::paymentHistory;
    return SidebarAction::none;
}

QList<ServiceItem> menuSections(const QList<ServiceItem> &services)
{
    QList<ServiceItem> sections;
    for (const ServiceItem &item : services) {
        // addRows() would draw an item without a type as a tile, so dropping it here keeps it out
        // of the menu.
        if (item.type && !item.type->isEmpty())
            sections.append(item);
    }
    return sections;
}

// "PAY BILLS" becomes "Pay bills". A leading space counts as the first character, and a blank
// title comes back as it is.
QString sidebarTitle(const QString &title)
{
    if (title.trimmed().isEmpty())
        return title;
    return title.left(1).toUpper() + title.mid(1).toLower();
}

SidebarRows sidebarRows(const QList<ServiceItem> &entries, int menuIndex, const QString &languageCode,
                        const QSet<QString> &openGroups)
{
    SidebarRows out;
    // The empty prefix gives the top level plain keys: "0", "1" and so on.
    addRows(out, entries, menuIndex, languageCode, openGroups, QString(), 0);
    return out;
}

} // namespace zivra::shell
