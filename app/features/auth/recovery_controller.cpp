/*
 * Runs two three-page flows: a form, a one-time code and a new password. submit() sends the form
 * and turns the reply into a map of flow parameters; goTo() builds the step object for the page,
 * whose callbacks bring their results back and move the flow on, and finish() hands phone,
 * password and registration id to the sign-in controller. Going back from the code empties
 * m_params and returns to the form. Recovery fills in the existing sign-in page before going back,
 * while guest registration replaces the stack first and looks the sign-in controller up
 * afterwards.
 */
#include "recovery_controller.h"

#include "password_requests.h"
#include "sign_in_controller.h"

#include <QDate>
#include <QRegularExpression>

namespace zivra::auth {

namespace {
const QString kRequired = QStringLiteral("This field is required");

// The closure owns a share of the shell, so the step can switch the overlay even after the flow's
// controller is gone.
std::function<void(bool)> overlayLoading(std::shared_ptr<AuthShell> shell)
{
    return [shell](bool on) {
        if (on)
            shell->showPleaseWait();
        else
            shell->closePopups();
    };
}

// The one-time-code step shared by recovery and guest registration: a
// registration id moves on (and closes the please-wait); a whole reply leaves
// the customer on the code page; going back starts the flow again.
OtpController *codeStep(std::shared_ptr<AuthContext> ctx, std::function<QVariantMap *()> params,
                        OtpController::Completer request, std::function<void(const QVariantMap &)> onRegistration,
                        std::function<void()> onRestart, QObject *parent)
{
    auto shell = ctx->shell;
    return new OtpController(
        ctx, std::move(params), std::move(request),
        [shell, onRegistration = std::move(onRegistration)](OtpOutcome outcome) {
            if (outcome.reply)
                return;
            // The page changes before the please-wait is closed. This callback belongs to the
            // OtpController, which goTo(2) leaves alone; it deletes only an old password step.
            onRegistration(outcome.registration);
            shell->closePopups();
        },
        overlayLoading(shell),
        [shell, onRestart = std::move(onRestart)] {
            onRestart();
            shell->closePopups();
        },
        parent);
}

// Passes only the registration map on to onDone; outcome.reply is not looked at here.
NewPasswordController *passwordStep(std::shared_ptr<AuthContext> ctx, std::function<QVariantMap *()> params,
                                    std::function<void(const QVariantMap &)> onDone, QObject *parent)
{
    return new NewPasswordController(
        std::move(ctx), std::move(params), [onDone = std::move(onDone)](OtpOutcome outcome) { onDone(outcome.registration); },
        parent);
}

// A missing value becomes an invalid QVariant, so challengeParams() still inserts its key.
QVariant dataValue(const QJsonObject &data, const char *key)
{
    const auto v = dataText(data, QLatin1String(key));
    return v ? QVariant(*v) : QVariant();
}

// The flow map of a one-time-code challenge (built outside the coroutines:
// some compilers choke on map initialisers inside them).
QVariantMap challengeParams(const QJsonObject &data, const QString &phone, const QString &process)
{
    QVariantMap map;
    map.insert(QStringLiteral("phone"), phone);
    for (const char *key : {"referenceNo", "attemptsLeft", "resendsLeft"})
        map.insert(QLatin1String(key), dataValue(data, key));
    // Recovery ends up with five keys here and registration with six; recovery's submit() adds
    // dateOfBirth afterwards.
    if (process == QStringLiteral("register"))
        map.insert(QStringLiteral("signature"), dataValue(data, "signature"));
    map.insert(QStringLiteral("process"), process);
    return map;
}

QVariantMap registrationParams(const QString &phone, const QString &registrationId)
{
    QVariantMap map;
    map.insert(QStringLiteral("phone"), phone);
    map.insert(QStringLiteral("registrationId"), registrationId);
    return map;
}

// The body is an empty object; the code step's own data arrives in the headers. The api pointer is
// taken by value so that the frame keeps it alive over the wait.
QCoro::Task<AuthReply> verifyGuest(std::shared_ptr<AuthApi> api, QMap<QByteArray, QByteArray> headers)
{
    ApiCall call;
    call.path = QStringLiteral("switch/register/guestVerify");
    call.body = QJsonObject();
    call.headers = std::move(headers);
    co_return AuthReply::from(co_await api->request(std::move(call)));
}

QCoro::Task<AuthReply> registerGuest(std::shared_ptr<AuthApi> api, QJsonObject values)
{
    ApiCall call;
    call.path = QStringLiteral("switch/register/guest");
    call.headers.insert("terminal", co_await api->terminalHeader());
    call.body = std::move(values);
    co_return AuthReply::from(co_await api->request(std::move(call)));
}
} // namespace

// --- recovery ---------------------------------------------------------------

RecoveryController::RecoveryController(std::shared_ptr<AuthContext> context, std::function<SignInController *()> signIn,
                                       QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
    , m_signIn(std::move(signIn))
{
}

// Typing clears this field's error at once; the other field's stays until the next submit() or its
// own edit.
void RecoveryController::setUserName(const QString &v)
{
    m_userName = v;
    m_errors.remove(QStringLiteral("userName"));
    Q_EMIT formChanged();
}

void RecoveryController::setDateOfBirth(const QString &v)
{
    m_dateOfBirth = v;
    m_errors.remove(QStringLiteral("dateOfBirth"));
    Q_EMIT formChanged();
}

// Pages 1 and 2 get a new step object on every visit. Page 0 builds and deletes nothing, so the
// code step whose back callback leads here survives the call and is replaced on the next visit to
// page 1.
void RecoveryController::goTo(int page)
{
    QPointer<RecoveryController> self(this);
    // A lookup, not a plain pointer: it gives null once the controller is gone.
    auto params = [self]() -> QVariantMap * { return self ? &self->m_params : nullptr; };
    if (page == 1) {
        delete m_otp;
        auto api = m_ctx->api;
        m_otp = codeStep(
            m_ctx, params,
            [self, api](QMap<QByteArray, QByteArray> headers) {
                // Read when the request is made, not when the step is built; without a controller
                // both values are passed empty.
                const QVariantMap p = self ? self->m_params : QVariantMap();
                return forgotCredentials(api, paramText(p, QStringLiteral("phone")).value_or(QString()),
                                         paramText(p, QStringLiteral("dateOfBirth")).value_or(QString()), std::move(headers));
            },
            [self](const QVariantMap &registration) {
                if (!self)
                    return;
                // Merged, not assigned: finish() still needs the phone that the form put there.
                self->m_params.insert(registration);
                self->goTo(2);
            },
            [self] {
                if (!self)
                    return;
                // Later results are merged into this map, so keys of the abandoned attempt must go
                // first.
                self->m_params = QVariantMap();
                self->goTo(0);
            },
            this);
    } else if (page == 2) {
        delete m_newPassword;
        m_newPassword = passwordStep(m_ctx, params, [self](const QVariantMap &result) {
            if (self)
                self->finish(result);
        }, this);
    }
    // Last, because otp and newPasswordStep share the pageChanged signal: QML must find the new
    // step when it reads them.
    m_page = page;
    Q_EMIT pageChanged();
}

QCoro::Task<> RecoveryController::submit()
{
    m_errors.clear();
    if (m_userName.isEmpty())
        m_errors.insert(QStringLiteral("userName"), kRequired);
    // fromString() also refuses dates that do not exist: "2023-02-30" has the right shape but is
    // reported like an empty field.
    if (m_dateOfBirth.isEmpty() || !QDate::fromString(m_dateOfBirth, QStringLiteral("yyyy-MM-dd")).isValid())
        m_errors.insert(QStringLiteral("dateOfBirth"), kRequired);
    Q_EMIT formChanged();
    if (!m_errors.isEmpty())
        co_return;

    QPointer<RecoveryController> self(this);
    auto api = m_ctx->api;
    auto shell = m_ctx->shell;
    // Copies, because the fields can be edited during the waits; the flow must go on with the
    // values that were sent.
    const QString phone = m_userName;
    const QString dateOfBirth = m_dateOfBirth;
    shell->showPleaseWait();
    co_await api->resetSessionStorage(true);
    const AuthReply reply = co_await forgotCredentials(api, phone, dateOfBirth);
    if (!self)
        co_return;
    const QJsonObject data = reply.data();
    if (reply.isChallenge()) {
        shell->closePopups();
        // Any other kind of challenge drops through to the error alert, with the please-wait
        // already closed.
        if (data.value(QStringLiteral("authType")).toString() == QStringLiteral("OTP")) {
            QVariantMap map = challengeParams(data, phone, QStringLiteral("forget"));
            map.insert(QStringLiteral("dateOfBirth"), dateOfBirth);
            onFormResult(map);
            co_return;
        }
    } else if (const auto id = dataText(data, QStringLiteral("registrationId"))) {
        // A registration id without a challenge skips the code: onFormResult() sees the key and
        // opens page 2.
        onFormResult(registrationParams(phone, *id));
        co_return;
    }
    shell->showErrorAlert(AlertRequest{reply.errorMessage(), {}, {}, {}, true});
}

void RecoveryController::onFormResult(const QVariantMap &map)
{
    m_params.insert(map);
    goTo(map.contains(QStringLiteral("registrationId")) ? 2 : 1);
    // Takes down the please-wait on the registration-id path; a challenge closed it earlier.
    m_ctx->shell->closePopups();
}

void RecoveryController::finish(const QVariantMap &result)
{
    auto shell = m_ctx->shell;
    shell->closePopups();
    const QString phone = paramText(m_params, QStringLiteral("phone")).value_or(QString());
    m_params = QVariantMap();
    // With no lookup or no controller found, the customer just goes back without being signed in.
    if (SignInController *signIn = m_signIn ? m_signIn() : nullptr) {
        signIn->setUserName(phone);
        signIn->setPassword(result.value(QStringLiteral("newPassword")).toString());
        signIn->signIn(result.value(QStringLiteral("registrationId")).toString());
    }
    // The sign-in page lies below this route, so it is filled in first and uncovered last.
    shell->back(QVariant());
}

// --- guest registration -----------------------------------------------------

QVariantMap guestFormProblems(const QString &firstName, const QString &lastName, const QString &mobileNumber)
{
    // A field of blanks counts as missing. For the number, "123456789" passes, while "0123456789"
    // has ten digits and gets the nine-digit message.
    static const QRegularExpression nonSpace(QStringLiteral("\\S"));
    static const QRegularExpression nineDigits(QStringLiteral("^(\\d{9})$"));
    QVariantMap problems;
    if (!nonSpace.match(firstName).hasMatch())
        problems.insert(QStringLiteral("firstName"), kRequired);
    if (!nonSpace.match(lastName).hasMatch())
        problems.insert(QStringLiteral("lastName"), kRequired);
    if (!nonSpace.match(mobileNumber).hasMatch())
        problems.insert(QStringLiteral("mobileNumber"), kRequired);
    else if (!nineDigits.match(mobileNumber).hasMatch())
        problems.insert(QStringLiteral("mobileNumber"), QStringLiteral("Phone number must be 9 digits"));
    return problems;
}

GuestRegistrationController::GuestRegistrationController(std::shared_ptr<AuthContext> context,
                                                         std::function<SignInController *()> signIn, QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
    , m_signIn(std::move(signIn))
{
}

void GuestRegistrationController::goTo(int page)
{
    QPointer<GuestRegistrationController> self(this);
    auto params = [self]() -> QVariantMap * { return self ? &self->m_params : nullptr; };
    if (page == 1) {
        delete m_otp;
        auto api = m_ctx->api;
        // Unlike recovery, the request needs nothing from m_params, so it captures only the api.
        m_otp = codeStep(
            m_ctx, params, [api](QMap<QByteArray, QByteArray> headers) { return verifyGuest(api, std::move(headers)); },
            [self](const QVariantMap &registration) {
                if (!self)
                    return;
                self->m_params.insert(registration);
                self->goTo(2);
            },
            [self] {
                if (!self)
                    return;
                self->m_params = QVariantMap();
                self->goTo(0);
            },
            this);
    } else if (page == 2) {
        delete m_newPassword;
        m_newPassword = passwordStep(m_ctx, params, [self](const QVariantMap &result) {
            if (self)
                self->finish(result);
        }, this);
    }
    m_page = page;
    Q_EMIT pageChanged();
}

QCoro::Task<> GuestRegistrationController::submit()
{
    m_errors = guestFormProblems(m_first, m_last, m_mobile);
    Q_EMIT formChanged();
    if (!m_errors.isEmpty())
        co_return;
    QPointer<GuestRegistrationController> self(this);
    auto api = m_ctx->api;
    auto shell = m_ctx->shell;
    // The names go into the request before the wait; the number is needed again after it, so it is
    // copied.
    const QString mobile = m_mobile;
    shell->showPleaseWait();
    QJsonObject values;
    values.insert(QStringLiteral("firstName"), m_first);
    values.insert(QStringLiteral("lastName"), m_last);
    values.insert(QStringLiteral("mobileNumber"), mobile);
    const AuthReply reply = co_await registerGuest(api, values);
    if (!self)
        co_return;
    const QJsonObject data = reply.data();
    QVariantMap map;
    if (reply.isChallenge()) {
        shell->closePopups();
        if (data.value(QStringLiteral("authType")).toString() == QStringLiteral("OTP")) {
            map = challengeParams(data, mobile, QStringLiteral("register"));
        }
    } else if (const auto id = dataText(data, QStringLiteral("registrationId"))) {
        map = registrationParams(mobile, *id);
    }
    // Still empty after a challenge that is not OTP or a reply without a registration id: both end
    // in the alert.
    if (map.isEmpty()) {
        shell->showErrorAlert(AlertRequest{reply.errorMessage(), {}, {}, {}, true});
        co_return;
    }
    m_params.insert(map);
    goTo(1);
    shell->closePopups();
}

void GuestRegistrationController::finish(const QVariantMap &result)
{
    auto shell = m_ctx->shell;
    // Locals from here on: no member may be touched after replaceAll(), not even the lookup.
    auto signInLookup = m_signIn;
    const QString phone = paramText(m_params, QStringLiteral("phone")).value_or(QString());
    const QString password = result.value(QStringLiteral("newPassword")).toString();
    const QString registrationId = result.value(QStringLiteral("registrationId")).toString();
    m_params = QVariantMap();
    shell->closePopups();
    // The stack is replaced first, which disposes of this controller and
    // the old sign-in page; the new sign-in page's controller then signs in.
    shell->replaceAll(QStringLiteral("/app/auth"));
    // Called only now, so that it finds the controller of the new page; without one, no sign-in is
    // started.
    if (SignInController *signIn = signInLookup ? signInLookup() : nullptr) {
        signIn->setUserName(phone);
        signIn->setPassword(password);
        signIn->signIn(registrationId);
    }
}

} // namespace zivra::auth
