// Fakes of the shell's ports (shell_services.h): each keeps what a test
// sets and records what a controller asked for. Fakes that stand for a way
// out of a page log into a list the test may share between them, so the
// order of the calls shows.
#pragma once

#include "held_reply.h"
#include "home_section_loads.h"
#include "payment_history_link.h"
#include "push_messages.h"
#include "shell_services.h"

#include <QHash>
#include <QJsonDocument>
#include <QStringList>

namespace zivra::shell::fakes {

// A fake's answer leaves as a copy: a coroutine's co_return of a member
// may move from it, and the next call would answer nothing.
template<typename T>
T copyOf(const T &value)
{
    return value;
}

// A key with no entry in texts comes back unchanged, so a test that sets no translations can
// compare with the key itself, such as "Alerts".
class FakeShellTexts final : public ShellTexts
{
public:
    QString translate(const QString &key) const override { return texts.value(key, key); }
    QString languageCode() const override { return language; }

    QHash<QString, QString> texts;
    QString language = QStringLiteral("en");
};

// The flags are independent fields. Setting nonCustomer leaves customer at true, so a test for a
// non-customer has to change both.
class FakeShellSession final : public ShellSession
{
public:
    bool isAuthenticated() const override { return authenticated; }
    bool isCustomer() const override { return customer; }
    bool isNonCustomer() const override { return nonCustomer; }
    QString partyId() const override { return party; }
    bool isOnline() const override { return online; }

    bool authenticated = true;
    bool customer = true;
    bool nonCustomer = false;
    QString party;
    bool online = true;
};

class FakeShellPreferences final : public ShellPreferences
{
public:
    std::optional<bool> boolean(const QString &key) const override
    {
        // The key is looked up first because value() on a missing key returns false, which would
        // read like a stored choice. An absent key must answer nullopt.
        return bools.contains(key) ? std::optional<bool>(bools.value(key)) : std::nullopt;
    }
    void setBoolean(const QString &key, bool value) override { bools.insert(key, value); }
    std::optional<QString> string(const QString &key) const override
    {
        return strings.contains(key) ? std::optional<QString>(strings.value(key)) : std::nullopt;
    }

    // Booleans and strings sit in separate tables, so the same key may hold one of each.
    // setBoolean fills this one; a test fills strings directly.
    QHash<QString, bool> bools;
    QHash<QString, QString> strings;
};

class FakeWallClock final : public WallClock
{
public:
    QDateTime now() const override { return time; }

    // Time stands still until a test assigns it. The inbox tests rely on this day: a message
    // without a date is expected under 16 December 2026.
    QDateTime time = QDateTime(QDate(2026, 12, 16), QTime(20, 0));
};

class FakeMenuSelection final : public MenuSelection
{
public:
    int menuIndex() const override { return index; }
    void setMenuIndex(int value) override { index = value; }

    int index = 0;
};

class FakeSidebarHome final : public SidebarHome
{
public:
    QList<ServiceItem> services() const override { return items; }
    std::optional<ServiceItem> helpSection() const override
    {
        // Help is found in the same list that services() returns, so the help item appears in both
        // answers. With several help items the first one wins.
        for (const ServiceItem &item : items) {
            if (item.type == QStringLiteral("help"))
                return item;
        }
        return std::nullopt;
    }
    bool loading() const override { return busy; }

    QList<ServiceItem> items;
    bool busy = false;
};

class FakeSidebarBell final : public SidebarBell
{
public:
    int unreadCount() const override { return count; }
    bool notificationsEnabled() const override { return enabled; }
    void tap() override { ++taps; }

    int count = 0;
    bool enabled = false;
    int taps = 0;
};

// Logs "service", "help", "home", "groups".
class FakeSidebarActions final : public SidebarActions
{
public:
    explicit FakeSidebarActions(QStringList &log) : calls(log) {}
    void openService(const ServiceItem &item) override
    {
        // Service and help items share this list, while "home" and "groups" add nothing to it.
        // After openService, popToHome, openHelpItem the log has three entries but opened has two,
        // so the two lists can't be matched index by index.
        opened.append(item);
        calls.append(QStringLiteral("service"));
    }
    void openHelpItem(const ServiceItem &item) override
    {
        opened.append(item);
        calls.append(QStringLiteral("help"));
    }
    void popToHome() override { calls.append(QStringLiteral("home")); }
    void openGroups() override { calls.append(QStringLiteral("groups")); }

    // Held by reference: the test's list must outlive this fake. Passing the same list to the
    // other logging fakes puts their entries in one sequence.
    QStringList &calls;
    QList<ServiceItem> opened;
};

// Logs "history" (replacing the page) or "history+push".
class FakePaymentHistory final : public PaymentHistory
{
public:
    explicit FakePaymentHistory(QStringList &log) : calls(log) {}
    void open(bool replace) override { calls.append(replace ? QStringLiteral("history") : QStringLiteral("history+push")); }

    QStringList &calls;
};

// Accounts with the ids given (none: a failed fetch); the last route
// opened and whether it replaced the page.
class FakePaymentHistoryRoutes final : public PaymentHistoryRoutes
{
public:
    QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override
    {
        // Only this flag makes the answer nullopt. With failed unset and ids empty, the caller
        // gets a list that is present but empty, which is a different case.
        if (failed)
            co_return std::nullopt;
        QList<Account> list;
        for (const QString &id : ids) {
            // Nothing but the id is filled in; the account's other fields keep their defaults.
            Account account;
            AccountId accountId;
            accountId.value = id;
            account.id = accountId;
            list.append(account);
        }
        co_return list;
    }
    void navigate(const QString &route, bool replace) override
    {
        opened = route;
        replaced = replace;
    }

    QStringList ids;
    bool failed = false;
    QString opened;
    // False is also the starting value, so it tells something about a navigation only once opened
    // has been set.
    bool replaced = false;
};

// Logs "logout".
class FakeLogoutPrompt final : public LogoutPrompt
{
public:
    explicit FakeLogoutPrompt(QStringList &log) : calls(log) {}
    void ask() override { calls.append(QStringLiteral("logout")); }

    QStringList &calls;
};

class FakeAppearance final : public Appearance
{
public:
    void setLanguage(const QString &value) override { language = value; }
    int themeIndex() const override { return theme; }
    QCoro::Task<> setThemeIndex(int index) override
    {
        // QCoro tasks start running at the call, so the new index is already stored when
        // setThemeIndex returns, even if the caller does not await it.
        theme = index;
        co_return;
    }
    bool powerSaving() const override { return power; }
    void applyPowerSaving(bool enabled) override { power = enabled; }

    QString language;
    int theme = 0;
    bool power = false;
};

// Logs "apply" and "refresh".
class FakeHomeViews final : public HomeViews
{
public:
    explicit FakeHomeViews(QStringList &log) : calls(log) {}
    QCoro::Task<> applySavedQuickAccess() override
    {
        // A held apply returns here before the log is touched, so "apply" does not appear even
        // after the release; count it through hold->answered instead. This is a plain function
        // handing out heldDone's task, so the suspended frame does not refer to this fake.
        if (hold)
            return heldDone(hold);
        calls.append(QStringLiteral("apply"));
        return done();
    }
    void refresh() override { calls.append(QStringLiteral("refresh")); }
    void reloadAccounts() override { calls.append(QStringLiteral("reloadAccounts")); }

    QStringList &calls;
    // Set: the apply waits until the test releases it.
    std::shared_ptr<HeldReplies> hold;

private:
    // A separate coroutine is needed because a co_return in applySavedQuickAccess would make that
    // function a coroutine too, and its plain returns would no longer compile.
    static QCoro::Task<> done() { co_return; }
};

class FakePushPreferenceApi final : public PushPreferenceApi
{
public:
    QCoro::Task<std::optional<DeviceInfo>> loadPushSetting() override
    {
        ++loads;
        // The record is copied when the request is made. Changing it while the answer is held
        // affects the next load, not the waiting one. Both branches must give the same task type,
        // hence the matching now().
        return holdLoad ? heldReply(holdLoad, record) : now(record);
    }
    QCoro::Task<ApiResponse> sendPushPreference(bool allowed) override
    {
        // Recorded at the call, so a held send or one answered with an error still shows here.
        sent.append(allowed);
        return holdSend ? heldReply(holdSend, sendReply) : now(sendReply);
    }

    // Set: the answer waits until the test releases it.
    std::shared_ptr<HeldReplies> holdLoad;
    // Load and send can be held apart or share one HeldReplies. Its timer is single-shot: a
    // request made after it fired waits for another start.
    std::shared_ptr<HeldReplies> holdSend;

    // Present with default contents unless a test changes it; assign nullopt for an answer without
    // a record.
    std::optional<DeviceInfo> record = DeviceInfo();
    int loads = 0;
    ApiResponse sendReply;
    QList<bool> sent;

private:
    // The value is a parameter, so it lives in the coroutine's own frame and co_return may move
    // from it without emptying the member it was copied from.
    template<typename T>
    static QCoro::Task<T> now(T value)
    {
        co_return value;
    }
};

class FakeAppInfo final : public AppInfo
{
public:
    QString versionName() const override { return version; }
    QString buildNumber() const override { return build; }
    QString themesPartyId() const override { return themesParty; }

    QString version = QStringLiteral("1.4.0");
    QString build = QStringLiteral("27");
    QString themesParty;
};

class FakeExternalLinks final : public ExternalLinks
{
public:
    void openInApp(const QString &url) override { links.append(url); }
    void openPrivacyPolicy() override { ++privacyOpened; }

    QStringList links;
    int privacyOpened = 0;
};

class FakeMailPages final : public MailPages
{
public:
    QCoro::Task<QVariant> openMailPage(QString type, std::optional<MailboxMessage> message) override
    {
        opened.append({type, message});
        // The result stays in place for the next mail page. It is an invalid QVariant until a test
        // sets it; the inbox test sets true to have the box reloaded.
        co_return copyOf(result);
    }

    QList<QPair<QString, std::optional<MailboxMessage>>> opened;
    QVariant result;
};

// A server of boxes: each code's list ("M" with its flag), paged by from
// and 20; the read reports and the sent mails are kept.
class FakeMailboxApi final : public MailboxApi
{
public:
    struct Call
    {
        QString code;
        int from = 0;
        QString flag;
    };
    struct Sent
    {
        QString text;
        std::optional<MailboxMessage> replyTo;
        std::optional<QString> subject;
    };

    QCoro::Task<QList<MailboxMessage>> fetchMailbox(std::optional<QString> code, int from, QString flag) override
    {
        // Only code "M" takes its flag into the key: "M" with "F" reads boxes["MF"], while "A"
        // reads boxes["A"] whatever the flag. An absent code reads the empty key.
        const QString key = code.value_or(QString()) + (code == QStringLiteral("M") ? flag : QString());
        // Logged before any hold, so a test can count a fetch that is still waiting.
        calls.append({code.value_or(QString()), from, flag});
        // mid() cuts to what is there: of 27 messages, from 0 gives 20, from 20 gives 7 and from
        // 27 an empty page, which ends the list. An unknown key also gives an empty page.
        const QList<MailboxMessage> page = boxes.value(key).mid(from, 20);
        return hold ? heldReply(hold, page) : now(page);
    }
    QCoro::Task<QStringList> sendReadStatus(std::optional<QString> code, QList<MailboxMessage> messages) override
    {
        QStringList ids;
        QStringList asked;
        for (const MailboxMessage &m : messages) {
            asked.append(m.idValue());
            // The answer carries just the accepted ids. With seven unread alerts and "a3" refused,
            // six come back and a count of 9 drops to 3.
            if (!refused.contains(m.idValue()) && !refused.contains(QStringLiteral("all")))
                ids.append(m.idValue());
        }
        // What was asked is kept, not what was accepted, so a refused report is still visible. The
        // messages in boxes keep their status, and a later fetch returns them as they were.
        reads.append({code.value_or(QString()), asked});
        co_return ids;
    }
    QCoro::Task<ApiResponse> sendMail(QString text, std::optional<MailboxMessage> replyTo,
                                      std::optional<QString> subject) override
    {
        sent.append({text, replyTo, subject});
        co_return copyOf(answer);
    }

    QHash<QString, QList<MailboxMessage>> boxes;
    QList<Call> calls;
    QList<QPair<QString, QStringList>> reads;
    // Ids the server refuses to mark; "all" refuses everything.
    QStringList refused;
    QList<Sent> sent;
    ApiResponse answer;
    // Set: a fetch waits until the test releases it.
    std::shared_ptr<HeldReplies> hold;

private:
    static QCoro::Task<QList<MailboxMessage>> now(QList<MailboxMessage> page) { co_return page; }
};

class FakeInboxHome final : public InboxHome
{
public:
    void setUnreadCounts(const QList<NotificationCount> &tabs) override
    {
        // Starts over at each call, so total is the sum of the latest tabs. Absent and negative
        // counts add 0: counts of 0, -5 and 1 give 1.
        total = 0;
        for (const NotificationCount &tab : tabs)
            total += int(std::max<qint64>(0, tab.unReadCount.value_or(0)));
        counts = tabs;
    }
    std::optional<QString> serviceUrl(const QString &serviceId) const override
    {
        // The id is noted but does not select the answer: every service gets the same url.
        askedServices.append(serviceId);
        return url;
    }
    bool isRoute(const QString &candidate) const override { return candidate.startsWith(QLatin1String("/app/")); }
    void openRoute(const QString &route) override { navigated.append(route); }

    // Below any sum setUnreadCounts can produce, so -1 means the home was not told anything.
    int total = -1;
    QStringList navigated;
    QList<NotificationCount> counts;
    std::optional<QString> url;
    // Mutable because serviceUrl is const yet has to record its calls.
    mutable QStringList askedServices;
};

class FakeProfileApi final : public ProfileApi
{
public:
    QCoro::Task<std::optional<QList<RegisteredDevice>>> fetchDevices() override
    {
        ++deviceLoads;
        co_return copyOf(devices);
    }
    QCoro::Task<ApiResponse> deleteDevice(QString deviceKey) override
    {
        // The key is noted but devices is left alone, so a reload after a deletion lists the
        // device again unless the test removes it.
        deleted.append(deviceKey);
        co_return copyOf(deleteReply);
    }
    QCoro::Task<QString> ownDeviceKey() override { co_return copyOf(ownKey); }
    QCoro::Task<std::optional<Party>> fetchMyParty() override
    {
        ++partyLoads;
        co_return copyOf(party);
    }
    QCoro::Task<std::optional<QString>> changePassword(QString current, QString changed) override
    {
        passwordChanges.append({current, changed});
        co_return copyOf(passwordProblem);
    }

    // Absent by default, which is not the same answer as an empty list of devices.
    std::optional<QList<RegisteredDevice>> devices;
    int deviceLoads = 0;
    QStringList deleted;
    ApiResponse deleteReply;
    QString ownKey;
    std::optional<Party> party;
    int partyLoads = 0;
    QList<QPair<QString, QString>> passwordChanges;
    std::optional<QString> passwordProblem;
};

class FakeStalePopups final : public StalePopups
{
public:
    void remember() override { ++remembered; }
    void closeRemembered() override { ++closed; }

    int remembered = 0;
    int closed = 0;
};

class FakePushSession final : public PushSession
{
public:
    bool sessionInitialized() const override { return initialized; }
    QCoro::Task<QString> deviceKey() override { co_return copyOf(key); }
    // Counts the call and leaves loggedIn and initialized as they were; a test that needs the
    // session ended must change them itself.
    void logout() override { ++logouts; }
    QCoro::Task<bool> isLoggedIn() override { co_return loggedIn; }
    bool isLocked() const override { return locked; }

    bool initialized = true;
    QString key = QStringLiteral("device-7");
    int logouts = 0;
    bool loggedIn = true;
    bool locked = false;
};

class FakePushHome final : public PushHome
{
public:
    bool homeReady() const override { return ready; }
    QCoro::Task<std::optional<NotificationSummary>> fetchNotificationSummary() override
    {
        ++countRequests;
        co_return copyOf(summary);
    }
    // Each value is appended, nullopt included, so a home set to no summary can be told from one
    // that was not set at all.
    void setHomeSummary(std::optional<NotificationSummary> value) override { set.append(value); }

    bool ready = true;
    int countRequests = 0;
    std::optional<NotificationSummary> summary;
    QList<std::optional<NotificationSummary>> set;
};

class FakePushRegistration final : public PushRegistration
{
public:
    std::optional<QString> storedToken() const override { return token; }
    QCoro::Task<bool> cloudUserSignedIn() override
    {
        ++asked;
        co_return signedIn;
    }

    std::optional<QString> token;
    bool signedIn = true;
    int asked = 0;
};

// Every sub-home request answers `reply` (an envelope's JSON text); the
// paths asked for are kept.
class FakeSectionSource final : public SectionSource
{
public:
    QCoro::Task<ApiResponse> fetch(QString path) override
    {
        paths.append(path);
        // Parsed afresh for each request, so reply may change between calls. Text that is empty,
        // malformed or not a JSON object becomes an empty object before ApiResponse reads it.
        co_return ApiResponse::fromJson(QJsonDocument::fromJson(reply.toUtf8()).object());
    }

    QString reply;
    QStringList paths;
};

} // namespace zivra::shell::fakes
