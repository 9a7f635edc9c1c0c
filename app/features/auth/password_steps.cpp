/*
 * Moves a password flow between its pages: 0 is the start form, 1 the one-time code, 2 the new
 * password. nextStep() turns a server reply into entries for m_params, and goTo() creates the
 * controller of the page it opens. The code step reports back through the otp... methods, and
 * signInWith() passes the finished credentials to the sign-in page.
 */
#include "password_steps.h"

#include "sign_in_controller.h"

namespace zivra::auth {

namespace {
// An absent value gives an invalid QVariant, so challengeParams() still inserts the key and
// thereby overwrites an older value when its map is merged.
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
} // namespace

PasswordSteps::PasswordSteps(std::shared_ptr<AuthContext> context, SignInPage &signIn, QObject *parent)
    : QObject(parent)
    , m_ctx(std::move(context))
    , m_signIn(signIn)
{
}

void PasswordSteps::otpAccepted(OtpOutcome outcome)
{
    // With a reply there is no registration id to go on with, so the page stays as it is.
    if (outcome.reply)
        return;
    m_params.insert(outcome.registration);
    goTo(2);
    m_ctx->popups->closePopups(QVariant());
}

void PasswordSteps::otpLoading(bool on)
{
    if (on)
        m_ctx->popups->showPleaseWait();
    else
        m_ctx->popups->closePopups(QVariant());
}

void PasswordSteps::otpBack()
{
    // Drops the reference and counters of the abandoned challenge, so the next attempt starts with
    // an empty map.
    m_params = QVariantMap();
    goTo(0);
    m_ctx->popups->closePopups(QVariant());
}

void PasswordSteps::goTo(int page)
{
    // An old step is deleted at once, so goTo(1) must not be called from inside the running code
    // step, nor goTo(2) from the new-password step. Going to page 2 or 0 leaves the code step
    // alive, which lets it return from the call that led here.
    if (page == 1) {
        delete m_otp;
        m_otp = new OtpController(m_ctx, *this, this);
    } else if (page == 2) {
        delete m_newPassword;
        m_newPassword = new NewPasswordController(m_ctx, *this, this);
    }
    // Changed only after the controller exists, so whoever reacts to pageChanged() finds it ready.
    m_page = page;
    Q_EMIT pageChanged();
}

// Empty means no known next step, including a challenge whose authType is not "OTP"; the caller
// has to report that.
QVariantMap PasswordSteps::nextStep(const AuthReply &reply, const QString &phone, const QString &process)
{
    const QJsonObject data = reply.data();
    if (reply.isChallenge()) {
        m_ctx->popups->closePopups(QVariant());
        if (data.value(QStringLiteral("authType")).toString() == QStringLiteral("OTP"))
            return challengeParams(data, phone, process);
    } else if (const auto id = dataText(data, QStringLiteral("registrationId"))) {
        return registrationParams(phone, *id);
    }
    return {};
}

void PasswordSteps::signInWith(SignInPage &page, const QString &phone, const QVariantMap &result)
{
    // Without a sign-in page nothing happens. Otherwise both fields must be set before signIn(),
    // and a missing registration id is passed as an empty string.
    if (SignInController *signIn = page.find()) {
        signIn->setUserName(phone);
        signIn->setPassword(result.value(QStringLiteral("newPassword")).toString());
        signIn->signIn(result.value(QStringLiteral("registrationId")).toString());
    }
}

} // namespace zivra::auth
