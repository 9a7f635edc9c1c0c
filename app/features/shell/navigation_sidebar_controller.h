// The navigation sidebar's state: expanded or collapsed (stored), the menu
// copied once from a home reply, the rows it draws, and what a tap does.
#pragma once

#include "sidebar_menu.h"

#include "event_bus.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::shell {

// What the sidebar needs of the application; tests give fakes.
struct SidebarEnvironment
{
    std::function<bool()> isAuthenticated;
    std::function<int()> menuIndex;
    std::function<void(int)> setMenuIndex;
    // The home reply's services and its help section; empty before a reply.
    std::function<QList<ServiceItem>()> homeServices;
    std::function<std::optional<ServiceItem>()> helpSection;
    std::function<bool()> homeLoading;
    std::function<bool()> nonCustomer;
    std::function<std::optional<bool>()> storedExpanded;
    std::function<void(bool)> storeExpanded;
    Translate translate;
    std::function<QString()> languageCode;
    // The launcher in sidebar mode (stack reduced for a route); help items
    // open in its normal mode.
    std::function<void(const ServiceItem &)> openService;
    std::function<void(const ServiceItem &)> openHelpItem;
    std::function<void()> popToHome;
    std::function<void()> openGroups;
    std::function<void()> openPaymentHistory;
    std::function<void()> askLogout;
    std::function<void()> openSearch;
    std::function<QDateTime()> now;
    // The home's controller for the bell, when its route made one.
    std::function<QObject *()> home;
};

class NavigationSidebarController : public QObject, public RefreshSubscriber
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the shell")
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY rowsChanged FINAL)
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QVariantList bottomRows READ bottomRows NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QVariantList helpItems READ helpItems NOTIFY rowsChanged FINAL)
    Q_PROPERTY(QStringList clockLines READ clockLines NOTIFY clockChanged FINAL)
    Q_PROPERTY(QObject *home READ home NOTIFY rowsChanged FINAL)

public:
    explicit NavigationSidebarController(SidebarEnvironment environment, QObject *parent = nullptr);
    ~NavigationSidebarController() override;

    // A never-stored choice counts as expanded everywhere.
    bool expanded() const { return m_expanded; }
    bool busy() const { return m_busy; }
    bool authenticated() const { return m_authenticated; }
    QVariantList rows() const { return m_rows; }
    QVariantList bottomRows() const { return m_bottomRows; }
    QVariantList helpItems() const;
    QStringList clockLines() const { return m_clockLines; }
    const QList<ServiceItem> &menu() const { return m_menu; }
    QObject *home() const { return m_env.home ? m_env.home() : nullptr; }

    // Reads the shared state again (menu index, sign-in, home reply).
    Q_INVOKABLE void rebuild();
    Q_INVOKABLE void toggleExpanded();
    Q_INVOKABLE void activate(const QString &key);
    Q_INVOKABLE void toggleGroup(const QString &key);
    Q_INVOKABLE void activateHelpItem(int index);
    Q_INVOKABLE void logout();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void updateClock();

    void onRefreshEvent(const RefreshEvent &event) override;

Q_SIGNALS:
    void expandedChanged();
    void rowsChanged();
    void clockChanged();

private:
    SidebarEnvironment m_env;
    bool m_expanded = true;
    bool m_busy = false;
    bool m_authenticated = false;
    bool m_waitForHome = false;
    QList<ServiceItem> m_menu;
    std::optional<ServiceItem> m_help;
    QSet<QString> m_openGroups;
    QVariantList m_rows;
    QVariantList m_bottomRows;
    QHash<QString, ServiceItem> m_items;
    QStringList m_clockLines;
    QTimer m_clock;
};

// "h:mm a", the weekday "EEE" and the date "MMMMd" in the language given.
QStringList sidebarClockLines(const QDateTime &time, const QString &languageCode);

} // namespace zivra::shell
