#include "settings_controller.h"

#include "shell_logging.h"

namespace zivra::shell {

namespace {
const QString kQuickAccess = QStringLiteral("allow_quick_access");
const QString kGreeting = QStringLiteral("allow_greeting");
const QString kLanguage = QStringLiteral("pref_selected_lang");
} // namespace

SettingsController::SettingsController(SettingsEnvironment environment, QObject *parent)
    : BaseController(parent)
    , m_env(std::move(environment))
{
}

SettingsController::~SettingsController() = default;

void SettingsController::onStart()
{
    const auto readBool = [this](const QString &key) {
        return m_env.readBool ? m_env.readBool(key).value_or(true) : true;
    };
    m_quickAccess = readBool(kQuickAccess);
    m_authenticated = m_env.isAuthenticated && m_env.isAuthenticated();
    if (m_authenticated) {
        m_greeting = readBool(kGreeting);
        if (customer())
            QCoro::connect(loadPush(), this, [] {});
    }
    Q_EMIT changed();
    BaseController::onStart();
}

bool SettingsController::customer() const
{
    return m_env.isCustomer && m_env.isCustomer();
}

bool SettingsController::themesShown() const
{
    const QString party = m_env.partyId ? m_env.partyId() : QString();
    return !m_env.themesPartyId.isEmpty() && party == m_env.themesPartyId;
}

QString SettingsController::flagFor(const QString &language)
{
    return language == QLatin1String("ar") ? QStringLiteral("YE") : QStringLiteral("US");
}

QString SettingsController::languageFor(const QString &flag)
{
    return flag == QLatin1String("US") ? QStringLiteral("en") : QStringLiteral("ar");
}

QString SettingsController::languageFlag() const
{
    std::optional<QString> stored = m_env.readString ? m_env.readString(kLanguage) : std::nullopt;
    QString language = stored && !stored->isEmpty() ? *stored : (m_env.currentLanguage ? m_env.currentLanguage() : QString());
    if (language != QLatin1String("ar"))
        language = QStringLiteral("en");
    return flagFor(language);
}

QString SettingsController::versionText() const
{
    const QString name = m_env.versionName ? m_env.versionName() : QString();
    const QString build = m_env.buildNumber ? m_env.buildNumber() : QString();
    return QStringLiteral("[") + name + QStringLiteral(" - ") + build + QStringLiteral("]");
}

void SettingsController::chooseFlag(const QString &flag)
{
    const QString language = languageFor(flag);
    if (m_env.setLanguage)
        m_env.setLanguage(language);
    Q_EMIT changed();
}

void SettingsController::chooseTheme(int index)
{
    if (index < 0 || index > 2 || !m_env.setThemeIndex)
        return;
    QPointer<SettingsController> self(this);
    QCoro::connect(m_env.setThemeIndex(index), this, [self] {
        if (self)
            Q_EMIT self->changed();
    });
}

QCoro::Task<> SettingsController::loadPush()
{
    QPointer<SettingsController> self(this);
    m_pushState = PushLoading;
    std::optional<DeviceInfo> record;
    if (m_env.loadPushSetting)
        record = co_await m_env.loadPushSetting();
    if (!self)
        co_return;
    if (record) {
        // A record without the flag counts as allowed.
        m_pushAllowed = record->pushAllowed.value_or(true);
        m_pushState = PushKnown;
    } else {
        // Never shown as on when the server's value is not known.
        m_pushAllowed.reset();
        m_pushState = PushUnknown;
    }
    Q_EMIT changed();
}

void SettingsController::setPushAllowed(bool allowed)
{
    if (m_pushState != PushKnown || !customer())
        return;
    QCoro::connect(sendPush(allowed), this, [] {});
}

QCoro::Task<> SettingsController::sendPush(bool allowed)
{
    QPointer<SettingsController> self(this);
    if (m_env.showPleaseWait)
        m_env.showPleaseWait();
    // The wait popup belongs to the window, not the page: it closes even
    // when the page went away meanwhile.
    const std::function<void()> closePopups = m_env.closePopups;
    ApiResponse reply;
    if (m_env.sendPushPreference)
        reply = co_await m_env.sendPushPreference(allowed);
    if (closePopups)
        closePopups();
    if (!self)
        co_return;
    if (reply.status && reply.status->result == QLatin1String("SUCCESSFUL") && reply.isSuccess())
        m_pushAllowed = allowed;
    else
        qCInfo(lcShell) << "the push setting was not changed";
    // The switch shows the kept value again either way.
    Q_EMIT changed();
    Q_EMIT pushRequestFinished();
}

void SettingsController::setQuickAccessEnabled(bool enabled)
{
    m_quickAccess = enabled;
    if (m_env.writeBool)
        m_env.writeBool(kQuickAccess, enabled);
    Q_EMIT changed();
    QCoro::connect(applyQuickAccess(), this, [] {});
}

QCoro::Task<> SettingsController::applyQuickAccess()
{
    QPointer<SettingsController> self(this);
    if (m_env.applySavedQuickAccess)
        co_await m_env.applySavedQuickAccess();
    if (!self)
        co_return;
    if (m_env.refreshHome)
        m_env.refreshHome();
}

void SettingsController::setGreetingEnabled(bool enabled)
{
    m_greeting = enabled;
    if (m_env.writeBool)
        m_env.writeBool(kGreeting, enabled);
    Q_EMIT changed();
    if (m_env.refreshHome)
        m_env.refreshHome();
}

void SettingsController::setPowerSaving(bool enabled)
{
    if (!m_env.setPowerSaving)
        return;
    QPointer<SettingsController> self(this);
    QCoro::connect(m_env.setPowerSaving(enabled), this, [self] {
        if (self)
            Q_EMIT self->changed();
    });
}

void SettingsController::openFraudComplaints()
{
    if (!customer() || !m_env.push)
        return;
    m_env.push(QStringLiteral("/app/profile/notifications/create_details_mail"),
               QVariantMap{{QStringLiteral("type"), QStringLiteral("create")}});
}

void SettingsController::openPrivacyPolicy()
{
    if (m_env.openPrivacyPolicy)
        m_env.openPrivacyPolicy();
}

} // namespace zivra::shell
