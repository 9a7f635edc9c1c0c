/*
 * Takes a password sign-in from the typed form to the home page as a chain of coroutines over one
 * shared AuthContext. The server's answer is sorted into one outcome, which decides whether the
 * user goes on, types a one-time code, changes an expired password or sees an alert. The code and
 * password steps are child controllers that call back through flow interfaces and share one
 * parameter map with this object. Successful paths meet in afterLogin, which opens the PIN set-up,
 * and the home follows once the PIN is stored. After a co_await, members are touched only behind a
 * QPointer check, because the object can be gone by then.
 */
#include "sign_in_controller.h"

#include "auth_logging.h"
#include "deployment_config.h"
#include "digit_formatters.h"
#include "open_account_terms.h"
#include "password_requests.h"
#include "pin_store.h"

namespace zivra::auth {

namespace {
const QString kIslamic = QStringLiteral("RURE_IBU");
const QString kConventional = QStringLiteral("RURE_BU");

ApiCall loginCall(const QString &userName, const QString &password, const QByteArray &terminal)
{
    ApiCall call;
    call.path = QStringLiteral("switch/login");
    call.body = QJsonObject{{QStringLiteral("j_username"), userName}, {QStringLiteral("j_password"), password}};
    call.headers.insert("terminal", terminal);
    return call;
}
} // namespace

// The order of the tests decides the outcome. A stored credential wins over whatever the body
// says, and the status 417 is looked at before the empty body, so a 417 without a body is still a
// Challenge and startOtpStep has to check its content.
SignInOutcome classifySignIn(const HttpReply &reply, bool loggedIn)
{
    if (loggedIn)
        return SignInOutcome::SignedIn;
    if (reply.body.contains("Error Page"))
        return SignInOutcome::WrongCredentials;
    if (reply.statusCode == 417)
        return SignInOutcome::Challenge;
    if (reply.body.trimmed().isEmpty())
        return SignInOutcome::NoReply;
    if (AuthReply::from(reply).messageCode() == QStringLiteral("-10"))
        return SignInOutcome::ExpiredPassword;
    return SignInOutcome::Failed;
}

// Keeps ASCII digits and a leading plus, and drops spaces, dashes and digits of other scripts. The
// plus is written as "%2B" because a bare one in a query can be read as a space. For example "+12
// 34-5" gives "%2B12345"; a later plus is dropped because the number is no longer empty.
QString supportChatLink(const QString &serviceUrl, const QString &phone)
{
    QString number;
    for (const QChar c : phone.trimmed()) {
        if (c.isDigit() && c.unicode() < 128)
            number.append(c);
        else if (c == QLatin1Char('+') && number.isEmpty())
            number.append(QStringLiteral("%2B"));
    }
    return serviceUrl + QStringLiteral("?phone=") + number + QStringLiteral("&text=&type=phone_number&app_absent=0");
}

// The unit is read through m_ctx because the parameter has already been moved from; this relies on
// m_ctx being declared before m_unit. Any unit other than the Islamic one counts as conventional.
SignInController::SignInController(std::shared_ptr<AuthContext> context, QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
    , m_unit(m_ctx->appUnit == kIslamic ? kIslamic : kConventional)
{
}

SignInController::~SignInController() = default;

QCoro::Task<> SignInController::start()
{
    QPointer<SignInController> self(this);
    const auto remembered = co_await m_ctx->secure->read(QStringLiteral("userName"));
    // The read may finish after the user has begun to type, so the remembered name fills the field
    // only while it is still empty.
    if (self && remembered && m_userName.isEmpty())
        setUserName(*remembered);
}

void SignInController::setUserName(const QString &v)
{
    // Setting an unchanged value returns early, so an empty field that was never edited shows no
    // error until the form is validated.
    if (v == m_userName)
        return;
    m_userName = v;
    m_userNameError = v.isEmpty() ? QStringLiteral("This field is required") : QString();
    Q_EMIT formChanged();
}

void SignInController::setPassword(const QString &v)
{
    if (v == m_password)
        return;
    m_password = v;
    m_passwordError = v.isEmpty() ? QStringLiteral("This field is required") : QString();
    Q_EMIT formChanged();
}

void SignInController::setObscurePassword(bool v)
{
    if (v == m_obscure)
        return;
    m_obscure = v;
    Q_EMIT obscurePasswordChanged();
}

void SignInController::selectUnit(const QString &unit)
{
    if (unit != kIslamic && unit != kConventional)
        return;
    // The shell is told even when the unit was already selected; only the change signal depends on
    // a real change.
    m_ctx->shell->applyUnit(unit);
    if (unit != m_unit) {
        m_unit = unit;
        Q_EMIT selectedUnitChanged();
    }
}

bool SignInController::validateForm()
{
    // Both errors are worked out before returning, so two empty fields are marked together in one
    // signal.
    m_userNameError = m_userName.isEmpty() ? QStringLiteral("This field is required") : QString();
    m_passwordError = m_password.isEmpty() ? QStringLiteral("This field is required") : QString();
    Q_EMIT formChanged();
    return m_userNameError.isEmpty() && m_passwordError.isEmpty();
}

void SignInController::showPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}

// One attempt at signing in with the form's values. It is also started again by
// afterPasswordChange, so it must find everything it needs in the members and not depend on the
// page that is showing.
QCoro::Task<> SignInController::run(std::optional<QString> registrationId)
{
    if (!validateForm())
        co_return;
    QPointer<SignInController> self(this);
    // The shared services and form values are copied into the coroutine's frame: the services stay
    // usable if the controller goes away, and edits made while waiting don't change the request
    // under way.
    auto api = m_ctx->api;
    auto shell = m_ctx->shell;
    auto popups = m_ctx->popups;
    const QString userName = m_userName;
    const QString password = m_password;
    const QString unit = m_unit;

    co_await api->resetSessionStorage(true);
    if (!self)
        co_return;
    popups->showPleaseWait();
    shell->storeUnit(unit);
    ApiCall call = loginCall(userName, password, co_await api->terminalHeader());
    if (registrationId)
        call.headers.insert("registrationId", registrationId->toUtf8());
    const HttpReply http = co_await api->request(std::move(call));
    // Asked after the request has finished, because classifySignIn goes by the credential that the
    // reply may have left behind.
    const bool loggedIn = co_await api->isLoggedIn();
    if (!self)
        co_return;

    const AuthReply reply = AuthReply::from(http);
    switch (classifySignIn(http, loggedIn)) {
    case SignInOutcome::SignedIn:
        // The session layer may have rewritten the body (status 1): the
        // stored credential is what counts, so the user is fetched again.
        co_await afterLogin(std::nullopt);
        co_return;
    case SignInOutcome::WrongCredentials:
        showAlert(*popups, AlertRequest{QStringLiteral("Username/password not correct!"), {}, {}, {}, true});
        co_await api->resetSessionStorage(true);
        co_return;
    case SignInOutcome::Challenge:
        startOtpStep(reply);
        co_return;
    case SignInOutcome::ExpiredPassword:
        alertExpiredPassword(reply);
        co_return;
    case SignInOutcome::Failed:
        showAlert(*popups, AlertRequest{reply.errorMessage(), {}, {}, {}, true});
        co_return;
    case SignInOutcome::NoReply:
        showAlert(*popups, AlertRequest{QStringLiteral("unknown_error"), {}, {}, {}, true});
        co_return;
    }
}

void SignInController::alertExpiredPassword(const AuthReply &reply)
{
    QPointer<SignInController> self(this);
    auto api = m_ctx->api;
    AlertRequest alert;
    alert.message = reply.errorMessage();
    alert.confirmText = QStringLiteral("Change now");
    // The alert outlives this call, so the handler keeps its own copy of the reply and a guarded
    // pointer to the controller.
    alert.onConfirm = [self, reply] {
        if (self)
            self->openPasswordChangeStep(reply);
    };
    // Captures the api instead of the controller, so the clean-up still works once the controller
    // is gone.
    alert.onClose = [api] { api->resetSessionStorage(true); };
    showAlert(*m_ctx->popups, std::move(alert));
}

// Turns a challenge into the code step. A challenge whose authType is not "OTP" only closes the
// popups and leaves the current page and parameters as they are.
void SignInController::startOtpStep(const AuthReply &reply)
{
    auto popups = m_ctx->popups;
    const QJsonObject data = reply.data();
    if (!reply.isChallenge() || data.value(QStringLiteral("authType")).toString() != QStringLiteral("OTP")) {
        popups->closePopups(QVariant());
        return;
    }
    m_params.insert(QStringLiteral("phone"), m_userName);
    // A value the server left out is stored as an invalid QVariant, so one from an earlier
    // challenge can't survive in the map.
    for (const char *key : {"referenceNo", "attemptsLeft", "resendsLeft"}) {
        const auto v = dataText(data, QLatin1String(key));
        m_params.insert(QLatin1String(key), v ? QVariant(*v) : QVariant());
    }
    m_params.insert(QStringLiteral("process"), QStringLiteral("login"));

    // The parameters are filled in first because the new step works on this same map through
    // otpParams(). Deleting is harmless when there is no earlier step, since the pointer is then
    // null.
    delete m_otp;
    m_otpFromPage = false;
    m_otp = new OtpController(m_ctx, *this, this);
    m_page = 1;
    // Emitted even if the page was already 1, because the otp property shares this signal and now
    // points to a new object.
    Q_EMIT pageChanged();
    popups->closePopups(QVariant());
}

void SignInController::openOtpPage(const QVariantMap &arguments)
{
    m_params = arguments;
    // The page serves the sign-in only, whatever its address says.
    m_params.insert(QStringLiteral("process"), QStringLiteral("login"));
    delete m_otp;
    m_otpFromPage = true;
    m_otp = new OtpController(m_ctx, *this, this);
    // The page number stays the same here; the signal tells QML about the new otp object.
    Q_EMIT pageChanged();
}

// The server takes the code in one of two forms: the user's profile, or
// a redirect that opens the session. Either way the session gets its
// credential and nonces here, before the PIN and the home; after a
// redirect the user is read again for the after-login sequence.
QCoro::Task<AuthReply> SignInController::completeOtp(QMap<QByteArray, QByteArray> headers)
{
    auto api = m_ctx->api;
    // Only the sign-in page's own step has the password at hand.
    const QString password = m_otpFromPage ? QString() : m_password;
    // The passed headers go out with the request for the current user, so a single call both
    // answers the challenge and may bring the profile.
    AuthReply reply = co_await fetchCurrentUser(api, std::move(headers));
    // A redirect must be told apart before isSuccess() is consulted. A 303, for instance,
    // completes the session and fetches the user again, while a refused code is returned unchanged
    // and the session is left uncompleted.
    const bool redirect = reply.httpStatus == 302 || reply.httpStatus == 303;
    if (!redirect && !reply.isSuccess())
        co_return reply;
    co_await api->completeSession(password);
    if (redirect)
        reply = co_await fetchCurrentUser(api);
    co_return reply;
}

void SignInController::otpAccepted(OtpOutcome outcome)
{
    // On the stand-alone page the outcome is set aside and afterLogin fetches the user itself; in
    // the form's flow the reply is looked at first, as it may report an expired password.
    if (m_otpFromPage)
        afterLogin(std::nullopt);
    else
        onOtpResult(std::move(outcome));
}

void SignInController::otpLoading(bool on)
{
    if (on)
        m_ctx->popups->showPleaseWait();
    else
        m_ctx->popups->closePopups(QVariant());
}

void SignInController::otpBack()
{
    // The code page has no way back of its own.
    if (!m_otpFromPage)
        leaveOtpStep();
}

// Without a reply the user has to be fetched. The code "-10" leads to the password change only
// together with a referenceNo, which that step's parameters need; any other reply goes on to
// afterLogin, which also handles failures.
void SignInController::onOtpResult(OtpOutcome outcome)
{
    if (!outcome.reply) {
        afterLogin(std::nullopt);
        return;
    }
    const AuthReply &reply = *outcome.reply;
    if (reply.messageCode() == QStringLiteral("-10") && reply.dataHas(QStringLiteral("referenceNo"))) {
        alertExpiredPassword(reply);
        return;
    }
    afterLogin(reply);
}

void SignInController::leaveOtpStep()
{
    m_params = QVariantMap();
    m_ctx->api->resetSessionStorage(true);
    // The step itself may be the caller, through otpBack(), so it is deleted once control is back
    // in the event loop. The pointer is cleared at once so that QML no longer sees the old step
    // when pageChanged arrives.
    if (m_otp)
        m_otp->deleteLater();
    m_otp = nullptr;
    m_page = 0;
    Q_EMIT pageChanged();
}

QCoro::Task<> SignInController::registerAfterTerms()
{
    // Copied before the wait, so nothing after it touches the controller, which may be gone when
    // the terms are answered.
    auto shell = m_ctx->shell;
    auto navigator = m_ctx->navigator;
    if (co_await showOpenAccountTerms(shell))
        navigator->open(QStringLiteral("/app/auth/register"));
}

void SignInController::openSupportChat()
{
    m_ctx->shell->openExternalLink(supportChatLink(QString::fromUtf8(deployment::kSupportChatUrl),
                                                   QString::fromUtf8(deployment::kSupportPhone)));
}

void SignInController::openPasswordChangeStep(const AuthReply &reply)
{
    // A reply without a referenceNo leaves the one already in the map, such as the one
    // startOtpStep stored.
    if (const auto ref = dataText(reply.data(), QStringLiteral("referenceNo")))
        m_params.insert(QStringLiteral("referenceNo"), *ref);
    // Taken out of the map again by the step as soon as it starts.
    m_params.insert(QStringLiteral("oldPassword"), m_password);
    delete m_newPassword;
    m_newPassword = new NewPasswordController(m_ctx, *this, this);
    m_page = 2;
    Q_EMIT pageChanged();
}

// The expired password opened no session: once the new one is accepted,
// the sign-in runs again with it, so cookie, credential and nonces are set
// up before the PIN and the shell.
QCoro::Task<> SignInController::afterPasswordChange(OtpOutcome outcome)
{
    QPointer<SignInController> self(this);
    auto api = m_ctx->api;
    const bool loggedIn = co_await api->isLoggedIn();
    // With a session already open there is no need to sign in again; the step's reply, or a fresh
    // fetch if it has none, goes straight to afterLogin.
    if (loggedIn) {
        if (self)
            co_await afterLogin(outcome.reply);
        co_return;
    }
    if (!self)
        co_return;
    m_params = QVariantMap();
    // Must be set before run(), which validates and sends m_password. Replacing the map just
    // before it drops the old reference number and any password left there.
    m_password = outcome.newPassword;
    // This runs on a callback from the step, so the step is deleted later and not in the middle of
    // its own call.
    if (m_newPassword)
        m_newPassword->deleteLater();
    m_newPassword = nullptr;
    m_page = 0;
    Q_EMIT pageChanged();
    Q_EMIT formChanged();
    co_await run(std::nullopt);
}

// The meeting point after the password, the code or the password change. A given reply is used as
// it is and a missing one is fetched; success leads to the PIN set-up, a challenge back to the
// code step, and anything else to an alert that resets the session when closed.
QCoro::Task<> SignInController::afterLogin(std::optional<AuthReply> reply)
{
    QPointer<SignInController> self(this);
    auto api = m_ctx->api;
    auto shell = m_ctx->shell;
    auto popups = m_ctx->popups;
    auto navigator = m_ctx->navigator;
    auto secure = m_ctx->secure;
    auto context = m_ctx;
    if (!reply)
        reply = co_await fetchCurrentUser(api);
    if (!self)
        co_return;

    if (reply->isSuccess()) {
        if (reply->firstLoginFlowDone() == false) {
            popups->closePopups(QVariant());
            shell->setAuthenticated(true);
            // The steps reach the flow's page through the shared context. They are cleared through
            // the local copy as soon as the page returns, so no later sign-in sees them, even if
            // this controller is gone.
            context->pendingLoginFlow = reply->loginFlowSteps();
            const QVariant result = co_await navigator->pushForResult(QStringLiteral("/app/auth/firstLoginFlow"));
            context->pendingLoginFlow.clear();
            // Anything but an explicit true, such as an empty result from a page that was simply
            // closed, ends the session.
            if (result != QVariant(true)) {
                co_await api->logout();
                shell->setAuthenticated(false);
                co_return;
            }
            if (!self)
                co_return;
        }
        // Reached only when the flow was finished or not required, so an abandoned flow never
        // leaves this mark.
        co_await secure->write(QStringLiteral("firstLoginFlow"), QStringLiteral("1"));
        if (!self)
            co_return;
        // Kept until storePin succeeds, because finishSignIn needs it and the reply is gone by
        // then.
        m_pendingPartyId = reply->partyIdOrUserName();
        m_pin.clear();
        m_pinConfirmation.clear();
        m_pinError.clear();
        m_pinConfirmationError.clear();
        // From here the sign-in waits for the user: storePin does nothing until this flag is set,
        // and the home opens only after it.
        m_pinSetup = true;
        Q_EMIT pinChanged();
        popups->closePopups(QVariant());
        co_return;
    }
    if (reply->isChallenge()) {
        startOtpStep(*reply);
        co_return;
    }
    AlertRequest alert;
    alert.message = reply->errorMessage();
    alert.onClose = [api] { api->resetSessionStorage(true); };
    showAlert(*popups, std::move(alert));
}

// Digits typed on an Arabic keyboard are the same PIN.
void SignInController::setPin(const QString &typed)
{
    // Converted before comparing, so the same digits typed in another script count as no change
    // and the stored PIN has one form.
    const QString v = latinDigits(typed);
    if (v == m_pin)
        return;
    m_pin = v;
    m_pinError.clear();
    Q_EMIT pinChanged();
}

void SignInController::setPinConfirmation(const QString &typed)
{
    const QString v = latinDigits(typed);
    if (v == m_pinConfirmation)
        return;
    m_pinConfirmation = v;
    m_pinConfirmationError.clear();
    Q_EMIT pinChanged();
}

QCoro::Task<> SignInController::storePin()
{
    if (!m_pinSetup)
        co_return;
    // Emptiness is tested first so that an untouched field gets the more fitting message. The
    // confirmation is compared on its own: 1234 with 1243 reports only the mismatch.
    m_pinError = m_pin.isEmpty() ? QStringLiteral("This field is required")
        : isValidPin(m_pin)      ? QString()
                                 : QStringLiteral("Pin must be at least 4 digits");
    m_pinConfirmationError = m_pinConfirmation.isEmpty() ? QStringLiteral("This field is required")
        : m_pinConfirmation == m_pin                     ? QString()
                                                         : QStringLiteral("Pin not match!");
    Q_EMIT pinChanged();
    if (!m_pinError.isEmpty() || !m_pinConfirmationError.isEmpty())
        co_return;

    QPointer<SignInController> self(this);
    auto popups = m_ctx->popups;
    // The PIN moves to a local and leaves the members before the wait, so after a failed store
    // both fields are empty and must be typed again.
    const QString pin = m_pin;
    m_pin.clear();
    m_pinConfirmation.clear();
    popups->showPleaseWait();
    PinStore store(m_ctx->secure);
    const bool stored = co_await store.storePin(pin);
    if (!self)
        co_return;
    if (!stored) {
        // The set-up flag stays on after a failure, so the user can try again without a new
        // sign-in.
        showAlert(*popups, AlertRequest{QStringLiteral("unknown_error"), {}, {}, {}, true});
        Q_EMIT pinChanged();
        co_return;
    }
    m_pinSetup = false;
    Q_EMIT pinChanged();
    co_await finishSignIn(m_pendingPartyId);
}

QCoro::Task<> SignInController::finishSignIn(std::optional<QString> partyId)
{
    QPointer<SignInController> self(this);
    auto api = m_ctx->api;
    auto shell = m_ctx->shell;
    auto popups = m_ctx->popups;
    auto navigator = m_ctx->navigator;
    // The party id is saved before the home opens. The steps after the guarded block use local
    // copies, so the sign-in completes even if the controller is destroyed during this wait.
    co_await api->savePartyId(partyId);
    if (self) {
        // The password and step parameters have served their purpose and are not kept past the
        // sign-in.
        m_password.clear();
        m_params = QVariantMap();
        Q_EMIT formChanged();
    }
    shell->setAuthenticated(true);
    // A completed sign-in lifts an existing lock itself; otherwise the shell is asked to refresh
    // its own lock state.
    if (shell->isLocked())
        shell->setLocked(false);
    else
        shell->refreshLocked();
    // The PIN set-up's please-wait must not outlive the sign-in over the home.
    popups->closePopups(QVariant());
    navigator->replaceAll(QStringLiteral("/app"));
}

} // namespace zivra::auth
