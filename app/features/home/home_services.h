// What the home pages take from the rest of the application, as small
// ports: the server, the session, the shell around the page, the
// customer's preferences, texts, the home's overlays and the launcher.
// Compose installs the adapters (app/compose/app_home_services.cpp), tests
// install fakes (tests/features/home/home_fakes.h).
#pragma once

#include "home_section.h"
#include "rate_areas_model.h"
#include "version_notes.h"

#include "account.h"
#include "customer_config.h"
#include "request_operations.h"
#include "option_item.h"
#include "transaction_item.h"
#include "user_profile.h"

#include "clock.h"
#include "paste_code_controller.h"
#include "ports.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QVariantList>

#include <functional>
#include <optional>

namespace zivra::home {

class HomeController;
class HomeReplyCache;

// The bank's server as the home pages reach it.
class HomeApi
{
public:
    virtual ~HomeApi() = default;
    // One request; a transport failure is a reply too (the failure body).
    virtual QCoro::Task<http::Response> request(QString path, ApiRequestOptions options) = 0;
    // A demand-deposit account's latest transactions; none when the request
    // failed (its alert shown).
    virtual QCoro::Task<QList<TransactionItem>> accountTransactions(QString accountNumber,
                                                                    TransactionSearchCriteria criteria) = 0;
    // The customer's accounts (the accounts cache); none when the fetch
    // failed (its alert shown).
    virtual QCoro::Task<std::optional<QList<Account>>> fetchAccounts() = 0;
};

// The session as the home sees it.
class HomeSession
{
public:
    virtual ~HomeSession() = default;
    // False while the device has no connection.
    virtual bool isOnline() const = 0;
    // False for a visitor.
    virtual bool isAuthenticated() const = 0;
    // The party id of the profile the last home load kept; "" for none.
    virtual QString cachedPartyId() const = 0;
    // Keeps the profile of the last home reply; none forgets it.
    virtual void setCachedUserProfile(std::optional<UserProfile> profile) = 0;
    // Orders a reply's accounts and keeps them as the accounts cache.
    virtual QList<Account> sortAndCacheAccounts(const QList<Account> &accounts) = 0;
    // The unlock's pending reload, cleared as it is read; false when none.
    virtual bool takeUnlockPending() = 0;
    // Ends the session at once, as a confirmed logout does.
    virtual void signOut() = 0;
};

// The shell around the home page.
class HomeShell
{
public:
    virtual ~HomeShell() = default;
    // The sidebar's selected entry (-1 for none).
    virtual int menuIndex() const = 0;
    virtual void setMenuIndex(int index) = 0;
    // The window's width; 0 without a window.
    virtual double windowWidth() const = 0;
    // The shell's first-load step; nothing when none waits.
    virtual void homeLoaded() = 0;
    // The pinned account's number; "" for none.
    virtual QString pinnedAccount() const = 0;
    // Stores the pinned account ("" unpins), then tells the app controller.
    virtual void setPinnedAccount(QString number) = 0;
};

// The customer's home choices in the preferences store; a choice never
// made reads as its default (allowed, "", 0).
class HomePreferences
{
public:
    virtual ~HomePreferences() = default;
    virtual bool quickAccessAllowed() const = 0;
    virtual void setQuickAccessAllowed(bool allowed) = 0;
    virtual bool greetingAllowed() const = 0;
    virtual void setGreetingAllowed(bool allowed) = 0;
    // The status story last placed, and how far it was watched.
    virtual QString currentStory() const = 0;
    virtual void setCurrentStory(QString id) = 0;
    virtual int watchedStory() const = 0;
    virtual void setWatchedStory(int slides) = 0;
};

// Texts in the customer's language, and the time of day.
class HomeLocale
{
public:
    virtual ~HomeLocale() = default;
    // The key itself when no text exists.
    virtual QString translate(const QString &key) const = 0;
    // "ar" or "en".
    virtual QString languageCode() const = 0;
    virtual QDateTime now() const = 0;
};

// The bars at the foot of the window.
class MessageBars
{
public:
    virtual ~MessageBars() = default;
    // False when none is open.
    virtual bool isShowing() const = 0;
    // A bar that stays until dismissed; no action when `actionText` is "".
    virtual void show(QString title, QString message, QString actionText, std::function<void()> action) = 0;
    // Nothing when none is open.
    virtual void closeAll() = 0;
};

// The home's own overlays: its alerts, the version notes and the status
// story.
class HomeOverlays
{
public:
    virtual ~HomeOverlays() = default;
    // An alert without a close label; the action with its label when the
    // label is not ""; the dormant account's prompt under it when
    // `activation` is not empty ({account, channel, allowWeb}).
    virtual void showAlert(QString message, QString actionText, std::function<void()> action, QVariantMap activation) = 0;
    // Completes when the dialog closes.
    virtual QCoro::Task<> showVersionDialog(VersionDialog dialog) = 0;
    // The story's popup under the avatar; `closed` runs when it goes. A
    // story without slides opens nothing (and `closed` never runs).
    virtual void openStory(Story story, QRectF avatar, QSizeF window, std::function<void()> closed) = 0;
};

// What the launcher needs to know of the home that opens a service.
struct LaunchState
{
    bool hasAccounts = false;
    QString userSignature;
};

// Opening a service item (links, routes, the upgrade prompt).
class HomeLauncher
{
public:
    virtual ~HomeLauncher() = default;
    // fromSidebar: the first page with this one on top.
    virtual void open(const ServiceItem &item, bool fromSidebar, LaunchState state) = 0;
    // The agent page's own items (help, quick, offer).
    virtual void openAgentItem(const ServiceItem &item, bool accountsLoaded, LaunchState state) = 0;
};

// The home dashboard as the pages opened from it see it: before its first
// load (or without a home) it has no sections and no areas, and applying
// or opening does nothing.
class HomeDashboard
{
public:
    virtual ~HomeDashboard() = default;
    virtual QList<HomeSection> sections() const = 0;
    // The rate areas as the rates page draws them.
    virtual QList<RateArea> fxAreas() const = 0;
    // The saved quick-access order applied to the dashboard.
    virtual QCoro::Task<> applyQuickAccess() = 0;
    virtual void openService(const ServiceItem &item) = 0;
    // What the launcher needs of the home (no accounts without a home).
    virtual LaunchState launchState() const = 0;
};

// The home controller's ports. Compose owns them; they outlive the
// controller.
struct HomeServices
{
    HomeApi &api;
    HomeReplyCache &cache;
    HomeSession &session;
    HomeShell &shell;
    HomePreferences &preferences;
    HomeLocale &locale;
    HomeOverlays &overlays;
    MessageBars &bars;
    HomeLauncher &launcher;
    SecureSettings &secure;
    Popups &popups;
    Navigator &navigator;
    RefreshEvents &events;
    Clock &clock;
    // Where the bar's pasted links and codes go.
    flow::CodeCapture &codes;
    int buildNumber = 1;
};

// The sub-home pages' ports.
struct SubHomeServices
{
    HomeApi &api;
    HomeReplyCache &cache;
    HomeSession &session;
    HomeLocale &locale;
    HomeOverlays &overlays;
    HomeLauncher &launcher;
    HomeDashboard &dashboard;
    RefreshEvents &events;
};

// What the pay-later page needs beyond a sub-home page: the home's
// customer settings and reload, the quick-access choice and the
// activation prompt of a dormant account.
class PnplHome
{
public:
    virtual ~PnplHome() = default;
    // The settings of the last home reply; the defaults before one.
    virtual CustomerConfig customerConfig() const = 0;
    // A forced reload of the home data without its loading view, awaited.
    virtual QCoro::Task<> loadHome() = 0;
    virtual bool quickAccessAllowed() const = 0;
    // The prompt's view, shown with the object of createActivation() as
    // its "controller" property.
    virtual QUrl activationPanelUrl() const = 0;
    // onActivated runs once the account was activated.
    virtual QObject *createActivation(const QString &accountNumber, std::function<void()> onActivated, QObject *parent) = 0;
    // The home page's controller, whose latest transactions the page's
    // "transaction" block shows; none without a home page.
    virtual HomeController *homeController() const = 0;
};

// The pay-later page's ports besides the sub-home ones.
struct PnplServices
{
    Popups &popups;
    Navigator &navigator;
    PnplHome &home;
};

} // namespace zivra::home
