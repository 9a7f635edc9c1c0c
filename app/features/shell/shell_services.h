// What the shell's pages need from the rest of the application, as small
// ports: the composition root gives adapters (app/compose), tests give
// fakes. A controller holds them as references that outlive it. The
// shared ones (secure store, popups, navigator, refresh events, waiting)
// are core/ports.h and core/clock.h.
#pragma once

#include "api_response.h"
#include "service_request.h"
#include "locator_records.h"
#include "mailbox_message.h"
#include "option_item.h"
#include "service_item.h"
#include "user_profile.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace zivra::shell {

// Texts of the current language.
class ShellTexts
{
public:
    virtual ~ShellTexts() = default;
    // The key itself when the table has no text for it.
    virtual QString translate(const QString &key) const = 0;
    // "ar" or "en".
    virtual QString languageCode() const = 0;
};

// Who is signed in, as the shell's pages ask.
class ShellSession
{
public:
    virtual ~ShellSession() = default;
    virtual bool isAuthenticated() const = 0;
    // A known profile (cached, else the last home reply's) with the
    // customer role; false while none is known.
    virtual bool isCustomer() const = 0;
    // A known profile without the customer role; false while none is known.
    virtual bool isNonCustomer() const = 0;
    // The known profile's party id; empty when none is known.
    virtual QString partyId() const = 0;
    // False only when the network is known to be down.
    virtual bool isOnline() const = 0;
};

// The plain preferences store (not for secrets).
class ShellPreferences
{
public:
    virtual ~ShellPreferences() = default;
    // None when the key was never written.
    virtual std::optional<bool> boolean(const QString &key) const = 0;
    virtual void setBoolean(const QString &key, bool value) = 0;
    virtual std::optional<QString> string(const QString &key) const = 0;
};

// The wall clock (the sidebar's clock, the inbox's "today").
class WallClock
{
public:
    virtual ~WallClock() = default;
    virtual QDateTime now() const = 0;
};

// The app-wide selected menu entry (0 the home, -1 while it loads).
class MenuSelection
{
public:
    virtual ~MenuSelection() = default;
    virtual int menuIndex() const = 0;
    virtual void setMenuIndex(int index) = 0;
};

// The home reply as the sidebar lists it; empty while no home has loaded.
class SidebarHome
{
public:
    virtual ~SidebarHome() = default;
    virtual QList<ServiceItem> services() const = 0;
    // The reply's "help" section; none without one.
    virtual std::optional<ServiceItem> helpSection() const = 0;
    // A home load is running.
    virtual bool loading() const = 0;
};

// The home's notification bell; without a home nothing shows and a tap
// does nothing.
class SidebarBell
{
public:
    virtual ~SidebarBell() = default;
    // The unread messages of every box.
    virtual int unreadCount() const = 0;
    virtual bool notificationsEnabled() const = 0;
    // Opens the inbox (or tells a visitor why not).
    virtual void tap() = 0;
};

// The sidebar's ways out.
class SidebarActions
{
public:
    virtual ~SidebarActions() = default;
    // The launcher with the stack reduced for a route.
    virtual void openService(const ServiceItem &item) = 0;
    // The launcher in its normal mode.
    virtual void openHelpItem(const ServiceItem &item) = 0;
    virtual void popToHome() = 0;
    // The payee groups, replacing the page on top of the first.
    virtual void openGroups() = 0;
};

// The first account's payment history; with no account an information
// dialog says so.
class PaymentHistory
{
public:
    virtual ~PaymentHistory() = default;
    // `replace`: instead of the page on top.
    virtual void open(bool replace) = 0;
};

// "Are you sure about logout?" and, on "Yes", the sign-out.
class LogoutPrompt
{
public:
    virtual ~LogoutPrompt() = default;
    virtual void ask() = 0;
};

// The look of the application.
class Appearance
{
public:
    virtual ~Appearance() = default;
    // Stores the language, loads its texts and redraws.
    virtual void setLanguage(const QString &language) = 0;
    // 0..2.
    virtual int themeIndex() const = 0;
    virtual QCoro::Task<> setThemeIndex(int index) = 0;
    virtual bool powerSaving() const = 0;
    // Applies the stored choice (the store is the caller's).
    virtual void applyPowerSaving(bool enabled) = 0;
};

// The home's views the settings change; nothing without a home.
class HomeViews
{
public:
    virtual ~HomeViews() = default;
    virtual QCoro::Task<> applySavedQuickAccess() = 0;
    virtual void refresh() = 0;
    // The session's accounts read again (their names come in the language
    // of the request) and the home reloaded with them.
    virtual void reloadAccounts() = 0;
};

// This device's push record on the server.
class PushPreferenceApi
{
public:
    virtual ~PushPreferenceApi() = default;
    // None when the request failed.
    virtual QCoro::Task<std::optional<DeviceInfo>> loadPushSetting() = 0;
    virtual QCoro::Task<ApiResponse> sendPushPreference(bool allowed) = 0;
};

// What this build is.
class AppInfo
{
public:
    virtual ~AppInfo() = default;
    virtual QString versionName() const = 0;
    virtual QString buildNumber() const = 0;
    // The one party that may choose themes; empty for none.
    virtual QString themesPartyId() const = 0;
};

// Pages outside the application.
class ExternalLinks
{
public:
    virtual ~ExternalLinks() = default;
    // In the in-app browser.
    virtual void openInApp(const QString &url) = 0;
    // Nothing when the deployment has no privacy page.
    virtual void openPrivacyPolicy() = 0;
};

// The mail page, composing ("create") or reading a thread ("reply").
class MailPages
{
public:
    virtual ~MailPages() = default;
    // Its result once it closes (true after a sent mail); invalid when it
    // could not open.
    virtual QCoro::Task<QVariant> openMailPage(QString type, std::optional<MailboxMessage> message) = 0;
};

// The mailbox requests.
class MailboxApi
{
public:
    virtual ~MailboxApi() = default;
    // Up to 20 messages from `from`; empty when the request failed.
    virtual QCoro::Task<QList<MailboxMessage>> fetchMailbox(std::optional<QString> code, int from, QString msgFlag) = 0;
    // The ids the server marked as read; empty when it failed.
    virtual QCoro::Task<QStringList> sendReadStatus(std::optional<QString> code, QList<MailboxMessage> messages) = 0;
    // A failed request gives its failure envelope.
    virtual QCoro::Task<ApiResponse> sendMail(QString text, std::optional<MailboxMessage> replyTo,
                                              std::optional<QString> subject) = 0;
};

// The home's side of the inbox; nothing without a home.
class InboxHome
{
public:
    virtual ~InboxHome() = default;
    // The unread counts (the bell shows their sum), in tab order.
    virtual void setUnreadCounts(const QList<NotificationCount> &tabs) = 0;
    // The url of the home's service with this id when it may open here.
    virtual std::optional<QString> serviceUrl(const QString &serviceId) const = 0;
    // Whether a url names a route of the route table.
    virtual bool isRoute(const QString &url) const = 0;
    // Pushes the route the url names, as it is written.
    virtual void openRoute(const QString &url) = 0;
};

// The profile pages' requests.
class ProfileApi
{
public:
    virtual ~ProfileApi() = default;
    // None when the request failed.
    virtual QCoro::Task<std::optional<QList<RegisteredDevice>>> fetchDevices() = 0;
    virtual QCoro::Task<ApiResponse> deleteDevice(QString deviceKey) = 0;
    // Empty when this device has none yet.
    virtual QCoro::Task<QString> ownDeviceKey() = 0;
    // None when the request failed.
    virtual QCoro::Task<std::optional<Party>> fetchMyParty() = 0;
    // None on success, else the text to show.
    virtual QCoro::Task<std::optional<QString>> changePassword(QString current, QString changed) = 0;
};

// The popups left open from before the first page showed.
class StalePopups
{
public:
    virtual ~StalePopups() = default;
    // Remembers the popups open now (forgetting those of before).
    virtual void remember() = 0;
    // Closes the remembered ones still open; those opened since stay.
    virtual void closeRemembered() = 0;
};

} // namespace zivra::shell
