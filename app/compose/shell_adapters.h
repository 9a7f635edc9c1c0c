// The shell's ports over the application (shell_services.h): the app
// controller, the home's controller while its route made one, the router
// once the route table exists. One set per application, a child of its
// app controller; every shell controller takes its ports from it.
#pragma once

#include "payment_history_link.h"
#include "push_messages.h"
#include "shell_services.h"

#include "ports.h"

#include <QObject>
#include <QPointer>

namespace state {
class OverlayEntry;
class Router;
} // namespace state

namespace zivra {
class AppController;
class RootApp;
} // namespace zivra

namespace zivra::home {
class HomeController;
}

namespace zivra::shell {

// A controller that takes one port by reference sees just that part of the set. Where two ports
// declare a function with the same name and parameters, a single override here answers for both.
// Without Q_OBJECT the class has no meta-object of its own, so it cannot declare signals and
// qobject_cast cannot find it.
class ShellAdapters final : public QObject,
                            public ShellSession,
                            public MenuSelection,
                            public SidebarHome,
                            public SidebarBell,
                            public SidebarActions,
                            public PaymentHistory,
                            public LogoutPrompt,
                            public ShellPreferences,
                            public ShellTexts,
                            public WallClock,
                            public Appearance,
                            public HomeViews,
                            public PushPreferenceApi,
                            public AppInfo,
                            public ExternalLinks,
                            public MailPages,
                            public MailboxApi,
                            public InboxHome,
                            public ProfileApi,
                            public StalePopups,
                            public PushSession,
                            public PushHome,
                            public PushRegistration,
                            public PaymentHistoryRoutes
{
public:
    // The application's set (made on first use).
    static ShellAdapters &of(RootApp &root);

    // No member keeps the home's controller, so take it afresh for each use, expect null when no
    // route has made one, and do not hold it across a co_await.
    home::HomeController *home() const;
    AppController *app() const;
    state::Router *router() const;
    // Hands out the same object, m_navigator, on every call, so a controller may keep the
    // reference for the life of the set, even if it took it before there was a router.
    Navigator &navigator() { return m_navigator; }

    // ShellSession
    bool isAuthenticated() const override;
    bool isCustomer() const override;
    bool isNonCustomer() const override;
    QString partyId() const override;
    bool isOnline() const override;
    // MenuSelection
    int menuIndex() const override;
    void setMenuIndex(int index) override;
    // SidebarHome
    QList<ServiceItem> services() const override;
    std::optional<ServiceItem> helpSection() const override;
    bool loading() const override;
    // SidebarBell
    int unreadCount() const override;
    bool notificationsEnabled() const override;
    void tap() override;
    // SidebarActions
    void openService(const ServiceItem &item) override;
    void openHelpItem(const ServiceItem &item) override;
    void popToHome() override;
    void openGroups() override;
    // PaymentHistory
    void open(bool replace) override;
    // LogoutPrompt
    void ask() override;
    // ShellPreferences
    std::optional<bool> boolean(const QString &key) const override;
    void setBoolean(const QString &key, bool value) override;
    // As with boolean(), the type keeps "no value" apart from a stored empty string or false, so
    // the caller has to choose the default.
    std::optional<QString> string(const QString &key) const override;
    // ShellTexts
    QString translate(const QString &key) const override;
    QString languageCode() const override;
    // WallClock
    QDateTime now() const override;
    // Appearance
    void setLanguage(const QString &language) override;
    int themeIndex() const override;
    // QCoro starts a task at the call and lets it run on when the result is dropped; await it if
    // the next step depends on the theme being in place.
    QCoro::Task<> setThemeIndex(int index) override;
    bool powerSaving() const override;
    void applyPowerSaving(bool enabled) override;
    // HomeViews
    QCoro::Task<> applySavedQuickAccess() override;
    void refresh() override;
    void reloadAccounts() override;
    // PushPreferenceApi
    QCoro::Task<std::optional<DeviceInfo>> loadPushSetting() override;
    QCoro::Task<ApiResponse> sendPushPreference(bool allowed) override;
    // AppInfo
    QString versionName() const override;
    QString buildNumber() const override;
    QString themesPartyId() const override;
    // ExternalLinks
    void openInApp(const QString &url) override;
    void openPrivacyPolicy() override;
    // MailPages
    QCoro::Task<QVariant> openMailPage(QString type, std::optional<MailboxMessage> message) override;
    // MailboxApi
    QCoro::Task<QList<MailboxMessage>> fetchMailbox(std::optional<QString> code, int from, QString msgFlag) override;
    // The arguments come by value: a coroutine moves such parameters into its frame, whereas a
    // reference could dangle after the first suspension.
    QCoro::Task<QStringList> sendReadStatus(std::optional<QString> code, QList<MailboxMessage> messages) override;
    QCoro::Task<ApiResponse> sendMail(QString text, std::optional<MailboxMessage> replyTo,
                                      std::optional<QString> subject) override;
    // InboxHome
    void setUnreadCounts(const QList<NotificationCount> &tabs) override;
    std::optional<QString> serviceUrl(const QString &serviceId) const override;
    bool isRoute(const QString &url) const override;
    void openRoute(const QString &url) override;
    // ProfileApi
    QCoro::Task<std::optional<QList<RegisteredDevice>>> fetchDevices() override;
    QCoro::Task<ApiResponse> deleteDevice(QString deviceKey) override;
    QCoro::Task<QString> ownDeviceKey() override;
    QCoro::Task<std::optional<Party>> fetchMyParty() override;
    QCoro::Task<std::optional<QString>> changePassword(QString current, QString changed) override;
    // StalePopups
    void remember() override;
    void closeRemembered() override;
    // PushSession
    bool sessionInitialized() const override;
    QCoro::Task<QString> deviceKey() override;
    void logout() override;
    QCoro::Task<bool> isLoggedIn() override;
    bool isLocked() const override;
    // PushHome
    bool homeReady() const override;
    QCoro::Task<std::optional<NotificationSummary>> fetchNotificationSummary() override;
    void setHomeSummary(std::optional<NotificationSummary> summary) override;
    // PaymentHistoryRoutes
    QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override;
    void navigate(const QString &route, bool replace) override;
    // PushRegistration
    std::optional<QString> storedToken() const override;
    QCoro::Task<bool> cloudUserSignedIn() override;

private:
    // Being private, it leaves of() as the one way for other code to get a set, so a second one
    // with its own m_remembered cannot arise by accident.
    ShellAdapters(RootApp &root, QObject *parent);

    // The router of the moment (it is made with the route table).
    class CurrentRouter final : public Navigator
    {
    public:
        using Navigator::back;
        using Navigator::open;
        // Runs while the surrounding ShellAdapters is still being built and m_remembered does not
        // exist yet, so it may only store the reference, not call through it.
        explicit CurrentRouter(ShellAdapters &adapters) : m_adapters(adapters) {}
        // Overriding one open or back hides the base's other overloads for calls on this type; the
        // using lines above bring them back.
        void open(const QString &path, const QVariantMap &parameters) override;
        bool back(const QVariant &result) override;
        QCoro::Task<QVariant> pushForResult(QString location) override;
        void replaceAll(const QString &path) override;

    private:
        ShellAdapters &m_adapters;
    };

    // Turns null when the root app is destroyed, so code that resumes late can test it instead of
    // following a dead pointer. It is declared first and so is ready before m_navigator is built.
    QPointer<RootApp> m_root;
    CurrentRouter m_navigator;
    // These pointers do not own the entries. Each turns null when its entry is destroyed, so a
    // popup that went away in the meantime is skipped by a null test, though its slot stays in the
    // list until removed.
    QList<QPointer<state::OverlayEntry>> m_remembered;
};

} // namespace zivra::shell
