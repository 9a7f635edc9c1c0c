#include "settings_controller.h"

#include "shell_logging.h"

namespace zivra::shell {

namespace {
const QString kQuickAccess = QStringLiteral("allow_quick_access");
const QString kGreeting = QStringLiteral("allow_greeting");
const QString kLanguage = QStringLiteral("pref_selected_lang");
const QString kPowerSaving = QStringLiteral("allow_power_saving");
} // namespace

SettingsController::SettingsController(SettingsPorts ports, QObject *parent)
    : BaseController(ports.events, parent)
    , m_ports(ports)
{
}

SettingsController::~SettingsController() = default;

void SettingsController::onStart()
{
    const auto readBool = [this](const QString &key) { return m_ports.preferences.boolean(key).value_or(true); };
    m_quickAccess = readBool(kQuickAccess);
    m_authenticated = m_ports.session.isAuthenticated();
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
    return m_ports.session.isCustomer();
}

bool SettingsController::themesShown() const
{
    const QString themesParty = m_ports.info.themesPartyId();
    return !themesParty.isEmpty() && m_ports.session.partyId() == themesParty;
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
    const std::optional<QString> stored = m_ports.preferences.string(kLanguage);
    QString language = stored && !stored->isEmpty() ? *stored : m_ports.texts.languageCode();
    if (language != QLatin1String("ar"))
        language = QStringLiteral("en");
    return flagFor(language);
}

QString SettingsController::versionText() const
{
    const QString name = m_ports.info.versionName();
    const QString build = m_ports.info.buildNumber();
    // Held left to right: in an Arabic line the bidi rules would otherwise
    // swap the brackets and put the build before the version.
    const QChar leftToRight(0x200E);
    return leftToRight + QStringLiteral("[") + name + QStringLiteral(" - ") + build + QStringLiteral("]") + leftToRight;
}

void SettingsController::chooseFlag(const QString &flag)
{
    const QString language = languageFor(flag);
    m_ports.appearance.setLanguage(language);
    // The accounts' names come from the server in the language asked for:
    // the ones held would stay in the old language until a refresh.
    if (m_ports.session.isAuthenticated())
        m_ports.home.reloadAccounts();
    Q_EMIT changed();
}

void SettingsController::chooseTheme(int index)
{
    if (index < 0 || index > 2)
        return;
    QPointer<SettingsController> self(this);
    QCoro::connect(m_ports.appearance.setThemeIndex(index), this, [self] {
        if (self)
            Q_EMIT self->changed();
    });
}

QCoro::Task<> SettingsController::loadPush()
{
    QPointer<SettingsController> self(this);
    m_pushState = PushLoading;
    const std::optional<DeviceInfo> record = co_await m_ports.push.loadPushSetting();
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
    // The wait popup belongs to the window, not the page: it closes even
    // when the page went away meanwhile.
    Popups &popups = m_ports.popups;
    popups.showPleaseWait();
    const ApiResponse reply = co_await m_ports.push.sendPushPreference(allowed);
    popups.closePopups(QVariant());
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
    m_ports.preferences.setBoolean(kQuickAccess, enabled);
    Q_EMIT changed();
    QCoro::connect(applyQuickAccess(), this, [] {});
}

QCoro::Task<> SettingsController::applyQuickAccess()
{
    QPointer<SettingsController> self(this);
    co_await m_ports.home.applySavedQuickAccess();
    if (!self)
        co_return;
    m_ports.home.refresh();
}

void SettingsController::setGreetingEnabled(bool enabled)
{
    m_greeting = enabled;
    m_ports.preferences.setBoolean(kGreeting, enabled);
    Q_EMIT changed();
    m_ports.home.refresh();
}

void SettingsController::setPowerSaving(bool enabled)
{
    QCoro::connect(storePowerSaving(enabled), this, [] {});
}

QCoro::Task<> SettingsController::storePowerSaving(bool enabled)
{
    QPointer<SettingsController> self(this);
    // The choice is the application's: it applies even when the page went
    // away while the store wrote.
    Appearance &appearance = m_ports.appearance;
    // Built before the wait: this compiler mishandles a conditional
    // expression among an awaited call's arguments.
    const QString stored = enabled ? QStringLiteral("1") : QStringLiteral("0");
    co_await m_ports.secure.write(kPowerSaving, stored);
    appearance.applyPowerSaving(enabled);
    if (self)
        Q_EMIT self->changed();
}

void SettingsController::openFraudComplaints()
{
    if (!customer())
        return;
    QCoro::connect(m_ports.mail.openMailPage(QStringLiteral("create"), std::nullopt), this, [](QVariant) {});
}

void SettingsController::openPrivacyPolicy()
{
    m_ports.links.openPrivacyPolicy();
}

} // namespace zivra::shell
