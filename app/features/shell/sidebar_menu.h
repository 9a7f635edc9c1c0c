// What the navigation sidebar lists: the fixed entries (Home, the Account
// group, Settings), the home reply's sections by their type, and the rows
// the view draws from them.
#pragma once

#include "service_item.h"
#include "shell_services.h"

#include <QSet>

#include <optional>

namespace zivra::shell {

// Entries whose tap does something of its own instead of the launcher.
enum class SidebarAction { none, home, groups, paymentHistory };

inline constexpr qint64 kHomeEntryId = 0;
inline constexpr qint64 kAccountGroupId = -1;
inline constexpr qint64 kSettingsEntryId = -2;

// Their titles in the texts' language.
ServiceItem homeEntry(const ShellTexts &texts);
// The Account group: every entry for customers, only Devices (openable
// before the accounts load) for the others.
ServiceItem accountGroup(const ShellTexts &texts, bool nonCustomer);
ServiceItem settingsEntry(const ShellTexts &texts);
SidebarAction sidebarActionOf(const ServiceItem &item);

// The home reply's services that carry a type, in their order.
QList<ServiceItem> menuSections(const QList<ServiceItem> &services);

// Server titles read with the first character upper-cased, the rest lower.
QString sidebarTitle(const QString &title);

// The id of the first tile (group children included, in order) whose url
// names the route, so that a page opened by any door lights its entry;
// none when no tile opens it.
std::optional<qint64> sidebarEntryForRoute(const QList<ServiceItem> &entries, const QString &routeName);

// One drawn row: a tile or a group header, with the key the tap takes back.
struct SidebarRow
{
    QString key;
    QString kind; // "tile" or "group"
    int depth = 0;
    QString title;
    QString icon;
    bool highlighted = false;
    QString tag;
    // Fixed entries (ids 0 and below) are named by their tags in the view.
    bool fixed = false;
    bool open = false; // a group showing its children

    bool operator==(const SidebarRow &) const = default;
};

// The rows and the entry behind each key. Children of a group follow its
// header (depth + 1) while it is open or holds the highlighted entry.
struct SidebarRows
{
    QList<SidebarRow> rows;
    QHash<QString, ServiceItem> items;
};
SidebarRows sidebarRows(const QList<ServiceItem> &entries, int menuIndex, const QString &languageCode,
                        const QSet<QString> &openGroups);

} // namespace zivra::shell
