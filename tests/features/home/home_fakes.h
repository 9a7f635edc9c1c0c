// Fakes of the home's ports (home_services.h): a server that answers from a
// table, a session and a shell with plain fields, preferences in memory,
// texts that are their keys, overlays and a launcher that record what the
// home asked for, and a dashboard over given sections.
#pragma once

#include "code_capture_fake.h"
#include "core_fakes.h"

#include "home_reply_cache.h"
#include "home_services.h"

#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QStringList>

namespace zivra::home::fakes {

// Answers each path with its body (status 200), or the failure body
// {"status": 500} for a path it does not know; keeps the requests.
class FakeHomeApi final : public HomeApi
{
public:
    // The path is recorded before the lookup, so a request that ends in the 500 reply is still
    // counted. Status and body come from the same lookup: a known path gives 200 with its stored
    // object as compact JSON. Nothing here suspends, so the reply is ready at once.
    QCoro::Task<http::Response> request(QString path, ApiRequestOptions options) override
    {
        requests.append(path);
        lastOptions = options;
        http::Response response;
        const auto it = replies.constFind(path);
        response.statusCode = it == replies.constEnd() ? 500 : 200;
        const QJsonObject body = it == replies.constEnd() ? QJsonObject{{"status", 500}} : *it;
        response.data = QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
        co_return response;
    }
    // The search criteria are ignored and an unknown account gives an empty list, so a test about
    // filtering has to look elsewhere than at these rows.
    QCoro::Task<QList<TransactionItem>> accountTransactions(QString accountNumber, TransactionSearchCriteria) override
    {
        transactionsAsked.append(accountNumber);
        co_return transactions.value(accountNumber);
    }
    // Gives back whatever the accounts field holds: nullopt stands for a failed fetch, an empty
    // list for a customer without accounts. The field starts as nullopt, so a test that needs a
    // successful fetch must set it first.
    QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override
    {
        ++accountFetches;
        co_return accounts;
    }

    QHash<QString, QJsonObject> replies;
    QStringList requests;
    // Holds the options of the latest request only, whereas requests keeps all paths; check it
    // before the code under test sends another.
    ApiRequestOptions lastOptions;
    QHash<QString, QList<TransactionItem>> transactions;
    QStringList transactionsAsked;
    std::optional<QList<Account>> accounts;
    int accountFetches = 0;
};

class FakeHomeSession final : public HomeSession
{
public:
    bool isOnline() const override { return online; }
    bool isAuthenticated() const override { return authenticated; }
    QString cachedPartyId() const override { return partyId; }
    void setCachedUserProfile(std::optional<UserProfile> kept) override { profile = std::move(kept); }
    // Without a sort function the order is left as given, and nothing is cached in either case. A
    // test that depends on the order supplies its own function in sort.
    QList<Account> sortAndCacheAccounts(const QList<Account> &accounts) override
    {
        return sort ? sort(accounts) : accounts;
    }
    // Reading clears the flag: after a test sets unlockPending to true, the first call returns
    // true and the next returns false.
    bool takeUnlockPending() override { return std::exchange(unlockPending, false); }
    // Only counts the call. The authenticated flag and the profile stay as they were, so a test
    // that goes on as a signed-out user must change them itself.
    void signOut() override { ++signOuts; }

    bool online = true;
    int signOuts = 0;
    bool authenticated = true;
    QString partyId;
    std::optional<UserProfile> profile;
    std::function<QList<Account>(const QList<Account> &)> sort;
    bool unlockPending = false;
};

class FakeHomeShell final : public HomeShell
{
public:
    // The current index is the last one set, or -1 before any was. After setMenuIndex(2) and
    // setMenuIndex(0) it is 0, while menuIndexes still shows both steps.
    int menuIndex() const override { return menuIndexes.isEmpty() ? -1 : menuIndexes.last(); }
    void setMenuIndex(int index) override { menuIndexes.append(index); }
    double windowWidth() const override { return width; }
    void homeLoaded() override { ++loads; }
    QString pinnedAccount() const override { return pinned; }
    void setPinnedAccount(QString number) override { pinned = number; }

    QList<int> menuIndexes;
    double width = 600;
    int loads = 0;
    QString pinned;
};

class FakeHomePreferences final : public HomePreferences
{
public:
    bool quickAccessAllowed() const override { return quickAccess; }
    void setQuickAccessAllowed(bool allowed) override { quickAccess = allowed; }
    bool greetingAllowed() const override { return greeting; }
    void setGreetingAllowed(bool allowed) override { greeting = allowed; }
    QString currentStory() const override { return story; }
    void setCurrentStory(QString id) override { story = id; }
    // Returns 0 both when nothing was written and when 0 was written; a test that must tell the
    // two apart reads the watched field.
    int watchedStory() const override { return watched.value_or(0); }
    void setWatchedStory(int slides) override { watched = slides; }

    bool quickAccess = true;
    bool greeting = true;
    QString story;
    // None until something was written.
    std::optional<int> watched;
};

class FakeHomeLocale final : public HomeLocale
{
public:
    // An entry in texts replaces the key; a key without one comes back unchanged, so tests can
    // compare messages with their keys.
    QString translate(const QString &key) const override { return texts.value(key, key); }
    QString languageCode() const override { return language; }
    QDateTime now() const override { return time; }

    QHash<QString, QString> texts;
    QString language = QStringLiteral("en");
    // The clock stands still until a test assigns another time, which keeps results that depend on
    // the hour or date repeatable.
    QDateTime time = QDateTime(QDate(2026, 12, 16), QTime(9, 30));
};

// Keeps every alert with its action and the stories it opened.
class FakeHomeOverlays final : public HomeOverlays
{
public:
    struct Alert
    {
        QString message;
        QString actionText;
        std::function<void()> action;
        QVariantMap activation;
    };
    void showAlert(QString message, QString actionText, std::function<void()> action, QVariantMap activation) override
    {
        // The action is stored, not run. A test plays the user's tap by calling it from the
        // recorded alert.
        alerts.append({message, actionText, std::move(action), activation});
    }
    // Finishes at once, as if the dialog had closed right away, so a caller that awaits it carries
    // on without user input.
    QCoro::Task<> showVersionDialog(VersionDialog dialog) override
    {
        versionDialogs.append(dialog);
        co_return;
    }
    // Keeps the story's id and drops its place and size. The test calls storyClosed to play the
    // closing; opening a second story replaces the first one's callback.
    void openStory(Story story, QRectF, QSizeF, std::function<void()> closed) override
    {
        stories.append(story.id);
        storyClosed = std::move(closed);
    }

    QList<Alert> alerts;
    QList<VersionDialog> versionDialogs;
    QStringList stories;
    std::function<void()> storyClosed;
};

// The bars as "title|message"; a shown bar stays showing until closed.
class FakeMessageBars final : public MessageBars
{
public:
    bool isShowing() const override { return showing; }
    // A new bar sets showing again and replaces lastAction, but shown keeps the whole history. The
    // third text is dropped, so it cannot be checked here.
    void show(QString title, QString message, QString, std::function<void()> action) override
    {
        shown.append(title + QLatin1Char('|') + message);
        lastAction = std::move(action);
        showing = true;
    }
    // Counts each call, even when no bar is showing, and leaves shown and lastAction untouched.
    void closeAll() override
    {
        ++closes;
        showing = false;
    }

    bool showing = false;
    QStringList shown;
    std::function<void()> lastAction;
    int closes = 0;
};

class FakeHomeLauncher final : public HomeLauncher
{
public:
    // The item and its sidebar flag are appended together, so opened and sidebar must stay in
    // step: entry i of one belongs to entry i of the other.
    void open(const ServiceItem &item, bool fromSidebar, LaunchState state) override
    {
        opened.append(item);
        sidebar.append(fromSidebar);
        lastState = state;
    }
    void openAgentItem(const ServiceItem &item, bool accountsLoaded, LaunchState state) override
    {
        agentOpened.append(item);
        agentAccountsLoaded = accountsLoaded;
        // Shared with open(), so lastState belongs to whichever of the two was called last.
        lastState = state;
    }

    QList<ServiceItem> opened;
    QList<bool> sidebar;
    QList<ServiceItem> agentOpened;
    bool agentAccountsLoaded = false;
    LaunchState lastState;
};

// Not final, unlike the other home fakes here, so a test may derive from it to change an answer.
class FakeHomeDashboard : public HomeDashboard
{
public:
    QList<HomeSection> sections() const override { return shownSections; }
    QList<RateArea> fxAreas() const override { return areas; }
    QCoro::Task<> applyQuickAccess() override
    {
        // The count is the whole effect: shownSections stays the same, and a test that expects new
        // sections sets them itself.
        ++quickAccessApplied;
        co_return;
    }
    void openService(const ServiceItem &item) override { opened.append(item); }
    LaunchState launchState() const override { return state; }

    QList<HomeSection> shownSections;
    QList<RateArea> areas;
    int quickAccessApplied = 0;
    QList<ServiceItem> opened;
    LaunchState state;
};

// The pay-later page's view of the home: given settings, counted home
// reloads, and the activation prompts it was asked for (their callback
// kept to be run by the test).
class FakePnplHome final : public PnplHome
{
public:
    CustomerConfig customerConfig() const override { return config; }
    // Counts the reload without touching the controller in home, even when a test has set one.
    QCoro::Task<> loadHome() override
    {
        ++homeLoads;
        co_return;
    }
    bool quickAccessAllowed() const override { return quickAllowed; }
    QUrl activationPanelUrl() const override { return QUrl(QStringLiteral("qrc:/panel.qml")); }
    // Returns a bare QObject in place of the activation. The given parent owns it; with a null
    // parent the caller has to delete it. Only the latest callback is kept, while activations
    // lists all numbers.
    QObject *createActivation(const QString &number, std::function<void()> onActivated, QObject *parent) override
    {
        activations.append(number);
        activated = std::move(onActivated);
        return new QObject(parent);
    }
    // Null until a test sets the home field. The pointer is not owned here, so the controller must
    // live as long as it is used through this fake.
    HomeController *homeController() const override { return home; }

    CustomerConfig config;
    // The home page's controller when a test made one.
    HomeController *home = nullptr;
    int homeLoads = 0;
    bool quickAllowed = true;
    QStringList activations;
    std::function<void()> activated;
};

// One of each, for a controller under test; the server and the secure
// store may be the application's own (a sandbox test) or the fakes.
struct HomeFakes
{
    FakeHomeApi api;
    HomeReplyCache cache;
    FakeHomeSession session;
    FakeHomeShell shell;
    FakeHomePreferences preferences;
    FakeHomeLocale locale;
    FakeHomeOverlays overlays;
    FakeMessageBars bars;
    FakeHomeLauncher launcher;
    FakeHomeDashboard dashboard;
    zivra::fakes::FakeSecureSettings secure;
    zivra::fakes::FakePopups popups;
    zivra::fakes::FakeNavigator navigator;
    zivra::fakes::FakeRefreshEvents events;
    zivra::fakes::InstantClock clock;
    zivra::flow::test::FakeCodeCapture codes;

    // Uses the fake server and store; the overload below swaps just those two and keeps the
    // remaining members, so their records can still be read in this struct.
    HomeServices services() { return services(api, secure); }
    HomeServices services(HomeApi &server, SecureSettings &store)
    {
        // The values are matched to the fields of HomeServices by position, so a field added or
        // moved there has to be followed here.
        return HomeServices{server, cache,     session, shell, preferences, locale, overlays, bars,
                            launcher, store, popups, navigator, events, clock, codes, 1};
    }
    SubHomeServices subHome() { return subHome(api); }
    // Passes the same cache, session and events as services(), so a home and a sub-home controller
    // built from one HomeFakes see each other's changes to them. The dashboard is the fake one,
    // not a real home controller.
    SubHomeServices subHome(HomeApi &server)
    {
        return SubHomeServices{server, cache, session, locale, overlays, launcher, dashboard, events};
    }
};

} // namespace zivra::home::fakes
