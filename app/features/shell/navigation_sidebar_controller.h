// The navigation sidebar's state: expanded or collapsed (stored), the menu
// copied once from a home reply, the rows it draws, and what a tap does.
#pragma once

#include "shell_services.h"
#include "sidebar_menu.h"
#include "sidebar_rows_model.h"

#include "ports.h"

#include "event_bus.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::shell {

// What the sidebar needs of the application, owned by compose.
struct SidebarPorts
{
    ShellSession &session;
    MenuSelection &selection;
    SidebarHome &home;
    SidebarBell &bell;
    SidebarActions &actions;
    PaymentHistory &paymentHistory;
    LogoutPrompt &logout;
    ShellPreferences &preferences;
    ShellTexts &texts;
    WallClock &clock;
    Navigator &navigator;
    RefreshEvents &events;
};

class NavigationSidebarController : public QObject, public RefreshSubscriber
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY rowsChanged FINAL)
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY rowsChanged FINAL)
    // Home and the home's sections; the Account group and Settings; the
    // home's help entries (a title and an icon each).
    Q_PROPERTY(zivra::shell::SidebarRowsModel *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(zivra::shell::SidebarRowsModel *bottomRows READ bottomRows CONSTANT FINAL)
    Q_PROPERTY(zivra::shell::SidebarRowsModel *helpItems READ helpItems CONSTANT FINAL)
    Q_PROPERTY(QStringList clockLines READ clockLines NOTIFY clockChanged FINAL)
    // The home's bell: the unread count, whether it shows, and its tap.
    Q_PROPERTY(int notificationCount READ notificationCount NOTIFY bellChanged FINAL)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled NOTIFY bellChanged FINAL)

public:
    explicit NavigationSidebarController(SidebarPorts ports, QObject *parent = nullptr);
    ~NavigationSidebarController() override;

    // A never-stored choice counts as expanded everywhere.
    bool expanded() const { return m_expanded; }
    bool busy() const { return m_busy; }
    bool authenticated() const { return m_authenticated; }
    SidebarRowsModel *rows() const { return m_rows; }
    SidebarRowsModel *bottomRows() const { return m_bottomRows; }
    SidebarRowsModel *helpItems() const { return m_helpItems; }
    QStringList clockLines() const { return m_clockLines; }
    const QList<ServiceItem> &menu() const { return m_menu; }
    int notificationCount() const { return m_bellCount; }
    bool notificationsEnabled() const { return m_bellEnabled; }

    // Reads the shared state again (menu index, sign-in, home reply).
    Q_INVOKABLE void rebuild();
    Q_INVOKABLE void toggleExpanded();
    Q_INVOKABLE void activate(const QString &key);
    Q_INVOKABLE void toggleGroup(const QString &key);
    Q_INVOKABLE void activateHelpItem(int index);
    Q_INVOKABLE void logout();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void updateClock();
    Q_INVOKABLE void tapBell();
    // The page on top changed: the entry that opens it is the selected one,
    // whichever door opened it (the sidebar, a button, a link).
    void followRoute(const QString &routeName);

    void onRefreshEvent(const RefreshEvent &event) override;

Q_SIGNALS:
    void expandedChanged();
    void rowsChanged();
    void clockChanged();
    void bellChanged();

private:
    void readBell();

    SidebarPorts m_ports;
    int m_bellCount = 0;
    bool m_bellEnabled = false;
    bool m_expanded = true;
    bool m_busy = false;
    bool m_authenticated = false;
    bool m_waitForHome = false;
    QList<ServiceItem> m_menu;
    std::optional<ServiceItem> m_help;
    QSet<QString> m_openGroups;
    QString m_route; // the page on top, as followRoute() last saw it
    SidebarRowsModel *m_rows;
    SidebarRowsModel *m_bottomRows;
    SidebarRowsModel *m_helpItems;
    QHash<QString, ServiceItem> m_items;
    QStringList m_clockLines;
    QTimer m_clock;
};

// "h:mm a", the weekday "EEE" and the date "MMMMd" in the language given.
QStringList sidebarClockLines(const QDateTime &time, const QString &languageCode);

} // namespace zivra::shell
