// The settings page: language, the themes of one customer, and once signed
// in push notifications, quick access, greeting and power saving. Each
// choice applies at once.
#pragma once

#include "shell_services.h"

#include "base_controller.h"
#include "ports.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace zivra::shell {

// What the settings page needs of the application, owned by compose.
struct SettingsPorts
{
    ShellSession &session;
    ShellPreferences &preferences;
    ShellTexts &texts;
    Appearance &appearance;
    HomeViews &home;
    PushPreferenceApi &push;
    AppInfo &info;
    ExternalLinks &links;
    MailPages &mail;
    SecureSettings &secure;
    Popups &popups;
    RefreshEvents &events;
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

    explicit SettingsController(SettingsPorts ports, QObject *parent = nullptr);
    ~SettingsController() override;

    void onStart() override;

    bool authenticated() const { return m_authenticated; }
    bool customer() const;
    bool themesShown() const;
    int themeIndex() const { return m_ports.appearance.themeIndex(); }
    QString languageFlag() const;
    int pushState() const { return m_pushState; }
    bool pushAllowed() const { return m_pushAllowed.value_or(false); }
    std::optional<bool> pushAllowedValue() const { return m_pushAllowed; }
    bool quickAccessEnabled() const { return m_quickAccess; }
    bool greetingEnabled() const { return m_greeting; }
    bool powerSaving() const { return m_ports.appearance.powerSaving(); }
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
    QCoro::Task<> storePowerSaving(bool enabled);

    SettingsPorts m_ports;
    bool m_authenticated = false;
    int m_pushState = PushLoading;
    std::optional<bool> m_pushAllowed;
    bool m_quickAccess = true;
    bool m_greeting = true;
};

} // namespace zivra::shell
