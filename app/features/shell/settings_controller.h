// The settings page: language, the themes of one customer, and once signed
// in push notifications, quick access, greeting and power saving. Each
// choice applies at once.
#pragma once

#include "api_response.h"
#include "service_request.h"

#include "base_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace zivra::shell {

// What the settings page needs of the application; tests give fakes.
struct SettingsEnvironment
{
    std::function<bool()> isAuthenticated;
    std::function<bool()> isCustomer;
    // The cached profile's party id, when there is one.
    std::function<QString()> partyId;
    QString themesPartyId;
    std::function<std::optional<bool>(QString)> readBool;
    std::function<void(QString, bool)> writeBool;
    std::function<std::optional<QString>(QString)> readString;
    std::function<QString()> currentLanguage;
    std::function<void(QString)> setLanguage;
    std::function<int()> themeIndex;
    std::function<QCoro::Task<>(int)> setThemeIndex;
    std::function<bool()> powerSaving;
    std::function<QCoro::Task<>(bool)> setPowerSaving;
    // The server's record of this device; none when the request failed.
    std::function<QCoro::Task<std::optional<DeviceInfo>>()> loadPushSetting;
    std::function<QCoro::Task<ApiResponse>(bool)> sendPushPreference;
    std::function<void()> showPleaseWait;
    std::function<void()> closePopups;
    std::function<QCoro::Task<>()> applySavedQuickAccess;
    std::function<void()> refreshHome;
    std::function<void(QString route, QVariant argument)> push;
    std::function<void()> openPrivacyPolicy;
    std::function<QString()> versionName;
    std::function<QString()> buildNumber;
};

class SettingsController : public zivra::BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("bound to the settings route")
    Q_PROPERTY(bool authenticated READ authenticated NOTIFY changed FINAL)
    Q_PROPERTY(bool customer READ customer NOTIFY changed FINAL)
    Q_PROPERTY(bool themesShown READ themesShown NOTIFY changed FINAL)
    Q_PROPERTY(int themeIndex READ themeIndex NOTIFY changed FINAL)
    Q_PROPERTY(QString languageFlag READ languageFlag NOTIFY changed FINAL)
    // 0 loading, 1 known, 2 unknown after a failed load (switch disabled).
    Q_PROPERTY(int pushState READ pushState NOTIFY changed FINAL)
    Q_PROPERTY(bool pushAllowed READ pushAllowed NOTIFY changed FINAL)
    Q_PROPERTY(bool quickAccessEnabled READ quickAccessEnabled NOTIFY changed FINAL)
    Q_PROPERTY(bool greetingEnabled READ greetingEnabled NOTIFY changed FINAL)
    Q_PROPERTY(bool powerSaving READ powerSaving NOTIFY changed FINAL)
    Q_PROPERTY(QString versionText READ versionText CONSTANT FINAL)

public:
    enum PushState { PushLoading = 0, PushKnown = 1, PushUnknown = 2 };
    Q_ENUM(PushState)

    explicit SettingsController(SettingsEnvironment environment, QObject *parent = nullptr);
    ~SettingsController() override;

    void onStart() override;

    bool authenticated() const { return m_authenticated; }
    bool customer() const;
    bool themesShown() const;
    int themeIndex() const { return m_env.themeIndex ? m_env.themeIndex() : 0; }
    QString languageFlag() const;
    int pushState() const { return m_pushState; }
    bool pushAllowed() const { return m_pushAllowed.value_or(false); }
    std::optional<bool> pushAllowedValue() const { return m_pushAllowed; }
    bool quickAccessEnabled() const { return m_quickAccess; }
    bool greetingEnabled() const { return m_greeting; }
    bool powerSaving() const { return m_env.powerSaving && m_env.powerSaving(); }
    QString versionText() const;

    Q_INVOKABLE void chooseFlag(const QString &flag);
    Q_INVOKABLE void chooseTheme(int index);
    Q_INVOKABLE void setPushAllowed(bool allowed);
    Q_INVOKABLE void setQuickAccessEnabled(bool enabled);
    Q_INVOKABLE void setGreetingEnabled(bool enabled);
    Q_INVOKABLE void setPowerSaving(bool enabled);
    Q_INVOKABLE void openFraudComplaints();
    Q_INVOKABLE void openPrivacyPolicy();

    // Flag by language and back ("ar" for a flag without one).
    static QString flagFor(const QString &language);
    static QString languageFor(const QString &flag);

Q_SIGNALS:
    void changed();
    // A push request ran to its end (tests wait on it).
    void pushRequestFinished();

private:
    QCoro::Task<> loadPush();
    QCoro::Task<> sendPush(bool allowed);
    QCoro::Task<> applyQuickAccess();

    SettingsEnvironment m_env;
    bool m_authenticated = false;
    int m_pushState = PushLoading;
    std::optional<bool> m_pushAllowed;
    bool m_quickAccess = true;
    bool m_greeting = true;
};

} // namespace zivra::shell
