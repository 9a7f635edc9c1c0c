/*
 * Connects the authentication screens to the application's API client, storage, popups, router and
 * app-wide controller. One shared context carries these services: appAuthContext creates it,
 * connectAuthShell adds the shell and navigator, and addAuthPages sets its application unit and
 * registers route factories that capture it. registerUnlockController creates the unlock object,
 * ties it to the locked flag and remembers it; createPinPad depends on that and returns null
 * before it has happened. The shell holds its controller through a guarded pointer, so its setters
 * do nothing and its queries give a default once the controller is gone.
 */
#include "app_auth_services.h"

#include "app_context.h"
#include "app_controller.h"
#include "app_environment.h"
#include "app_ports.h"
#include "app_router.h"
#include "app_theme.h"
#include "current_user.h"
#include "device_info.h"
#include "external_link.h"
#include "first_login_flow_controller.h"
#include "guest_registration_controller.h"
#include "auth_logging.h"
#include "landing_controller.h"
#include "locale_strings.h"
#include "logout.h"
#include "popup_service.h"
#include "password_recovery_controller.h"
#include "pin_pad_controller.h"
#include "preferences.h"
#include "privacy_controller.h"
#include "registration_controller.h"
#include "request_operations.h"
#include "session_stage.h"
#include "session_store.h"
#include "sign_in_controller.h"
#include "state/registry.h"
#include "state/router.h"
#include "unlock_controller.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

namespace zivra::auth {

namespace {
const QString kModule = QStringLiteral("qrc:/Zivra/Auth/");

// The unlock object registerUnlockController made, for the PIN pads.
QPointer<UnlockController> &registeredUnlock()
{
    // A guarded pointer turns null when the unlock object is destroyed, so createPinPad then finds
    // nothing instead of a dangling address. The function returns a reference so that
    // registerUnlockController can assign through it.
    static QPointer<UnlockController> unlock;
    return unlock;
}

QUrl page(const char *name)
{
    return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml"));
}

PopupCallback callback(std::function<void()> f)
{
    if (!f)
        return {};
    return [f]() -> QCoro::Task<QVariant> {
        f();
        co_return QVariant();
    };
}
} // namespace

// --- API --------------------------------------------------------------------

QCoro::Task<HttpReply> AppAuthApi::request(ApiCall call)
{
    ApiRequestOptions options;
    options.method = QString::fromLatin1(call.method);
    options.timeout = call.timeoutMs;
    // A GET carries its query as JSON data, and a body set on the call is ignored. For example,
    // a=1&b=2 becomes {"a":"1","b":"2"}: values stay strings, and of a repeated key the last value
    // wins because insert replaces. Without query items the data is an empty object and not left
    // unset.
    if (call.method == "GET") {
        QJsonObject query;
        for (const auto &item : call.query.queryItems(QUrl::FullyDecoded))
            query.insert(item.first, item.second);
        if (!query.isEmpty())
            options.data = query;
        else
            options.data = QJsonObject();
    } else if (call.body) {
        // A call of another method without a body leaves the data unset, and its query items are
        // not read here.
        options.data = *call.body;
    }
    for (auto it = call.headers.cbegin(); it != call.headers.cend(); ++it)
        options.headers.set(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
    const http::Response response = co_await apiRequest(call.path, std::move(options));
    // A response without a status code is reported as 0, which no real HTTP status uses, so
    // callers can recognise it.
    co_return HttpReply{response.statusCode.value_or(0), response.dataText().toUtf8()};
}

// Uses the API client's own current-user request, to which the caller only adds headers. The reply
// is converted as in request(), with 0 for a missing status.
QCoro::Task<HttpReply> AppAuthApi::fetchCurrentUser(QMap<QByteArray, QByteArray> headers)
{
    http::Headers extra;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        extra.set(QString::fromLatin1(it.key()), QString::fromUtf8(it.value()));
    const http::Response response = co_await requestCurrentUser(std::move(extra));
    co_return HttpReply{response.statusCode.value_or(0), response.dataText().toUtf8()};
}

// The namespace must be written out here, as in logout and savePartyId: the plain name would find
// the method itself, which would then call itself without end.
QCoro::Task<bool> AppAuthApi::isLoggedIn() { co_return co_await zivra::isLoggedIn(); }
QCoro::Task<> AppAuthApi::resetSessionStorage(bool clearCredential) { co_await clearSessionData(clearCredential); }

QCoro::Task<> AppAuthApi::completeSession(QString password)
{
    ApiService &service = apiService();
    // The merged headers are an argument of the sign-in call, so they are complete before the
    // session is finished. The empty second argument means that no headers are added on top of the
    // service's own.
    co_await completeSignInSession(service, std::move(password), co_await mergeHeaders(service, {}));
}
QCoro::Task<> AppAuthApi::logout() { co_await zivra::logout(); }
QCoro::Task<> AppAuthApi::savePartyId(std::optional<QString> partyId) { co_await zivra::savePartyId(partyId); }

QCoro::Task<QByteArray> AppAuthApi::terminalHeader()
{
    const DeviceInfo device = co_await getDeviceInfo(true, true);
    // The device details become compact JSON and then Base64, which leaves one line of plain ASCII
    // that fits into a header. For example, {"a":1} becomes eyJhIjoxfQ==.
    co_return QJsonDocument(device.toJson()).toJson(QJsonDocument::Compact).toBase64();
}


// --- shell ------------------------------------------------------------------

AppAuthShell::AppAuthShell(AppController *controller, state::Router *router)
    : m_controller(controller)
    , m_router(router)
{
}

QString AppAuthShell::translate(const QString &key) const
{
    LocaleStrings *strings = LocaleStrings::current();
    return strings ? strings->tr(key) : key;
}

void AppAuthShell::setAuthenticated(bool value)
{
    if (m_controller)
        m_controller->setAuthenticated(value);
}

// Without a controller the session counts as not locked.
bool AppAuthShell::isLocked() const { return m_controller && m_controller->locked(); }

void AppAuthShell::setLocked(bool value)
{
    if (m_controller)
        m_controller->setLocked(value);
}

void AppAuthShell::refreshLocked()
{
    // Sends the change signal without changing the flag, so listeners run again with the current
    // value; the unlock object's onLockChanged is one of them.
    if (m_controller)
        Q_EMIT m_controller->lockedChanged();
}

void AppAuthShell::setLandingPending(bool value)
{
    if (m_controller)
        m_controller->setLandingPending(value);
}

void AppAuthShell::setPrivacyAccepted(bool value)
{
    if (m_controller)
        m_controller->setPrivacyAgreed(value);
}

// Without a controller the application counts as online; false needs a controller that reports no
// network.
bool AppAuthShell::isOnline() const { return !m_controller || m_controller->networkStatus(); }

void AppAuthShell::applyUnit(const QString &unit)
{
    // The unit's theme is applied first, so that the refresh afterwards picks it up. Nothing is
    // saved here; storeUnit does that separately.
    applyTenantTheme(unit);
    if (AppContext *app = AppContext::instance(); app && app->theme())
        app->theme()->refresh();
}

void AppAuthShell::storeUnit(const QString &unit)
{
    // Set before the preferences are checked, so the running process uses the new unit even when
    // it cannot be saved.
    AppEnvironment::instance().targetEntity = unit;
    Preferences *prefs = Preferences::shared();
    if (!prefs)
        return;
    prefs->setString(QString::fromLatin1(PreferenceKey::TargetEntity), unit);
    // The tenant entry has to follow the unit. RURE_IBU stores "main_islamic"; any other unit
    // removes the entry, because otherwise a switch away from RURE_IBU would leave the old tenant
    // behind.
    if (unit == QStringLiteral("RURE_IBU"))
        prefs->setString(QString::fromLatin1(PreferenceKey::Tenant), QStringLiteral("main_islamic"));
    else
        prefs->remove(QString::fromLatin1(PreferenceKey::Tenant));
}

void AppAuthShell::reloadHomeIfLoaded()
{
    // The home page reloads itself when it consumes the unlock-pending flag.
}

QString AppAuthShell::languageCode() const
{
    const LocaleStrings *strings = LocaleStrings::current();
    // Gives an empty string when no strings are loaded and does not choose a default language, so
    // callers must handle the empty case.
    return strings ? strings->languageCode() : QString();
}

std::optional<QString> AppAuthShell::readAsset(const QString &key) const
{
    const AppContext *context = AppContext::instance();
    if (!context)
        return std::nullopt;
    // toLocalFile gives a path for file URLs only; for another scheme it is empty, the open fails
    // and the caller gets nullopt. A file that exists but is empty gives an empty string instead.
    QFile file(context->assetUrl(key).toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

QCoro::Task<bool> AppAuthShell::showTerms(QString text)
{
    AlertOptions options;
    options.confirmText = QStringLiteral("Accept");
    // The confirm action closes the dialog itself, with its answer.
    options.closeOnConfirm = false;
    options.onConfirm = []() -> QCoro::Task<QVariant> {
        // The value passed here becomes the answer of the alert awaited below.
        AppPorts::instance().popups.closePopups(QVariant(true));
        co_return QVariant(true);
    };
    options.content = QUrl(QStringLiteral("qrc:/Zivra/Auth/TermsTextView.qml"));
    options.contentProperties = {{QStringLiteral("title"), QStringLiteral("Terms and Conditions")},
                                 {QStringLiteral("text"), text}};
    const QVariant answer = co_await AppPorts::instance().popups.showCustomAlert(std::move(options), QUrl());
    // Only an explicit true counts as acceptance. A dialog closed in another way, with an empty
    // answer for instance, gives false.
    co_return answer == QVariant(true);
}

// Returns at once, and the caller does not learn the outcome. The application object is the
// context, so the shell may go away while the link is still being opened.
void AppAuthShell::openExternalLink(QString address)
{
    // The link's own message shows when no program takes it.
    QCoro::connect(zivra::openExternalLink(std::move(address)), qApp, [](bool) {});
}

// --- pages ------------------------------------------------------------------

std::shared_ptr<AuthContext> appAuthContext()
{
    // Built once on the first call; later calls return the same pointer, so a change made through
    // one holder is seen by the others.
    static const std::shared_ptr<AuthContext> context = [] {
        auto made = std::make_shared<AuthContext>();
        made->api = std::make_shared<AppAuthApi>();
        // The shared store lives as long as the application.
        made->secure = std::shared_ptr<SecureSettings>(std::shared_ptr<void>(), &AppPorts::instance().secure);
        // An aliasing shared_ptr with an empty owner points at the object without owning it, so
        // releasing the context never deletes the application's popups. The secure store above is
        // wrapped in the same way.
        made->popups = std::shared_ptr<Popups>(std::shared_ptr<void>(), &AppPorts::instance().popups);
        return made;
    }();
    return context;
}

// Changes the context in place, so factories and controllers that already share it find the new
// shell and navigator there. Calling it again replaces both with ones for the given controller and
// router.
void connectAuthShell(AuthContext &context, AppController *controller, state::Router *router)
{
    context.shell = std::make_shared<AppAuthShell>(controller, router);
    context.navigator = std::make_shared<AppNavigator>(router);
    // The shared popups live as long as the application.
    context.popups = std::shared_ptr<Popups>(std::shared_ptr<void>(), &AppPorts::instance().popups);
}

RegistrySignInPage::RegistrySignInPage(state::ControllerRegistry *registry)
    : m_registry(registry)
{
}

SignInController *RegistrySignInPage::find()
{
    // Looked up anew on each call, because the sign-in controller comes and goes with its page.
    // Null means that none is registered or that the registry is gone.
    return m_registry ? m_registry->find<SignInController>() : nullptr;
}

void addAuthPages(PageCatalog &catalog, std::shared_ptr<AuthContext> context, state::ControllerRegistry *registry)
{
    // The application id is known once start-up has filled the process
    // records, which is after the context was made.
    context->appUnit = entityForAppId();
    // The recovery and guest factories share this object and pass it on by dereferencing, so it
    // lives as long as the catalog keeps those factories.
    auto signInPage = std::make_shared<RegistrySignInPage>(registry);
    RouteRows rows(QStringLiteral("auth"));
    rows.page(QStringLiteral("/app/auth"), page("SignInPage"));
    rows.page(QStringLiteral("/app/auth/otp"), page("OtpPage"));
    rows.page(QStringLiteral("/app/auth/recovery"), page("PasswordRecoveryPage"));
    rows.page(QStringLiteral("/app/auth/guest"), page("GuestRegistrationPage"));
    rows.page(QStringLiteral("/app/auth/firstLoginFlow"), page("FirstLoginFlowPage"));
    rows.page(QStringLiteral("/app/landing"), page("LandingSlidesPage"));
    rows.page(QStringLiteral("/app/privacy"), page("PrivacyPage"));
    rows.page(QStringLiteral("/app/auth/register"), page("RegistrationPage"));
    rows.page(QStringLiteral("/app/profile/upgrade"), page("AccountUpgradePage"));

    // The factory starts the controller before handing it over, so the page meets one that is
    // already running. The registration, upgrade and privacy factories below follow the same
    // pattern with their own first call.
    const auto signIn = [context] {
        auto *c = new SignInController(context);
        c->start();
        return c;
    };
    rows.bind<SignInController>(QStringLiteral("/app/auth"), signIn);
    // Both routes make a SignInController with the same factory; the extra name sets this binding
    // apart from the unnamed one for "/app/auth".
    rows.bind<SignInController>(QStringLiteral("/app/auth/otp"), signIn, QStringLiteral("otp_controller"));
    rows.bind<PasswordRecoveryController>(QStringLiteral("/app/auth/recovery"),
                               [context, signInPage] { return new PasswordRecoveryController(context, *signInPage); });
    rows.bind<GuestRegistrationController>(QStringLiteral("/app/auth/guest"),
                               [context, signInPage] { return new GuestRegistrationController(context, *signInPage); });
    // The pending flow is read from the context when the route opens and not at registration, so
    // it has to be stored there before navigating to this page.
    rows.bind<FirstLoginFlowController>(QStringLiteral("/app/auth/firstLoginFlow"),
                               [context] { return new FirstLoginFlowController(context, context->pendingLoginFlow); });
    rows.bind<RegistrationController>(QStringLiteral("/app/auth/register"), [context] {
        auto *c = new RegistrationController(context);
        c->loadRegistrationOptions();
        return c;
    });
    rows.bind<AccountUpgradeController>(QStringLiteral("/app/profile/upgrade"), [context] {
        auto *c = new AccountUpgradeController(context);
        c->start();
        return c;
    });
    rows.bind<LandingController>(QStringLiteral("/app/landing"), [context] { return new LandingController(context); });
    rows.bind<PrivacyController>(QStringLiteral("/app/privacy"), [context] {
        auto *c = new PrivacyController(context);
        c->load();
        return c;
    });
    catalog.add(std::move(rows));
}

UnlockController *registerUnlockController(std::shared_ptr<AuthContext> context, state::ControllerRegistry *registry,
                                           AppController *controller)
{
    auto *unlock = new UnlockController(context);
    // With the unlock object as context, the connection ends when that object is destroyed. The
    // handler reads the flag afresh from the controller because the signal carries no value.
    QObject::connect(controller, &AppController::lockedChanged, unlock,
                     [unlock, controller] { unlock->onLockChanged(controller->locked()); });
    // Registered under SessionLock and not under its own class, so a lookup by type has to ask for
    // SessionLock.
    registry->put<SessionLock>(unlock, QString(), true);
    registeredUnlock() = unlock;
    // Comes last, so that any lock change it causes already reaches onLockChanged and the object
    // can already be found through the registry and by createPinPad.
    unlock->requireUnlock();
    return unlock;
}

QObject *createPinPad(std::function<void()> onVerified, QObject *parent)
{
    UnlockController *unlock = registeredUnlock();
    if (!unlock) {
        // Without the unlock object no PIN could be checked.
        qCWarning(lcAuth) << "no PIN pad before the unlock object is registered";
        return nullptr;
    }
    // The pad works with the registered unlock object without owning it, so that object has to
    // outlive the pad. Callers must be ready for the null return above.
    auto *pad = new PinPadController(appAuthContext(), *unlock, std::move(onVerified), parent);
    pad->start();
    return pad;
}

AccountActivationController *createAccountActivation(AccountActivationController::Callbacks callbacks, QObject *parent)
{
    // The controller always uses the one shared context. The parent owns it; with a null parent,
    // deleting it is up to the caller.
    return new AccountActivationController(appAuthContext(), std::move(callbacks), parent);
}

QUrl lockScreenUrl() { return page("UserVerificationScreen"); }
QUrl pinPadUrl() { return page("PinPadOverlay"); }
QUrl accountActivationPanelUrl() { return page("AccountActivationPanel"); }

} // namespace zivra::auth
