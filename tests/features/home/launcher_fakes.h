// Fakes of the launcher's ports (service_launcher.h): a session and a build
// with plain fields, dialogs, links and routes that record what the
// launcher asked for (the bars are the home's, home_fakes.h).
#pragma once

#include "home_fakes.h"
#include "service_launcher.h"

namespace zivra::home::fakes {

class FakeLaunchSession final : public LaunchSession
{
public:
    bool isAuthenticated() const override { return authenticated; }
    int buildNumber() const override { return build; }

    bool authenticated = true;
    int build = 1;
};

// Each dialog as its message and button text.
class FakeInfoDialogs final : public InfoDialogs
{
public:
    void showInfo(QString message, QString buttonText) override { shown << message << buttonText; }

    QStringList shown;
};

// Keeps each link; one that `failing` holds fails (its failure runs).
class FakeExternalLinks final : public ExternalLinks
{
public:
    struct Opened
    {
        QUrl link;
        bool inAppBrowser = false;
    };
    void open(QUrl link, bool inAppBrowser, std::function<void()> onFailure) override
    {
        opened.append({link, inAppBrowser});
        if (failing && onFailure)
            onFailure();
    }

    QList<Opened> opened;
    bool failing = false;
};

class FakeServiceRoutes final : public ServiceRoutes
{
public:
    void open(QString route, QVariant, bool fromSidebar) override
    {
        opened.append(route);
        sidebar.append(fromSidebar);
    }
    void setMenuIndex(int index) override { menuIndexes.append(index); }

    QStringList opened;
    QList<bool> sidebar;
    QList<int> menuIndexes;
};

// One of each, for the launcher under test.
struct LauncherFakes
{
    FakeLaunchSession session;
    FakeHomeLocale locale;
    FakeMessageBars bars;
    FakeInfoDialogs dialogs;
    FakeExternalLinks links;
    FakeServiceRoutes routes;

    LauncherPorts ports() { return LauncherPorts{session, locale, bars, dialogs, links, routes}; }
};

} // namespace zivra::home::fakes
