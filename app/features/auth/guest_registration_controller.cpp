/*
 * Collects a guest's name and mobile number, registers them and feeds the reply into the inherited
 * password steps. submit() checks the form, sends it and lets nextStep turn the reply into
 * parameters, which are merged into m_params before the page moves on. requestCode supplies this
 * flow's own request for a code. finish() ends the flow by replacing the navigation stack and
 * signing in with the phone kept in m_params.
 */
#include "guest_registration_controller.h"

#include <QRegularExpression>

namespace zivra::auth {

namespace {
const QString kGuestRequired = QStringLiteral("This field is required");

// The arguments are taken by value, so they live in the coroutine's frame however long the two
// waits last.
QCoro::Task<AuthReply> registerGuest(std::shared_ptr<AuthApi> api, QJsonObject values)
{
    ApiCall call;
    call.path = QStringLiteral("switch/register/guest");
    call.headers.insert("terminal", co_await api->terminalHeader());
    call.body = std::move(values);
    co_return AuthReply::from(co_await api->request(std::move(call)));
}
} // namespace

QVariantMap guestFormProblems(const QString &firstName, const QString &lastName, const QString &mobileNumber)
{
    // One non-blank character anywhere is enough: "   " counts as missing, " a" does not.
    static const QRegularExpression nonSpace(QStringLiteral("\\S"));
    // Exactly nine digits and nothing around them: "912345678" passes, "0912345678" fails with
    // ten.
    static const QRegularExpression nineDigits(QStringLiteral("^(\\d{9})$"));
    QVariantMap problems;
    if (!nonSpace.match(firstName).hasMatch())
        problems.insert(QStringLiteral("firstName"), kGuestRequired);
    if (!nonSpace.match(lastName).hasMatch())
        problems.insert(QStringLiteral("lastName"), kGuestRequired);
    if (!nonSpace.match(mobileNumber).hasMatch())
        problems.insert(QStringLiteral("mobileNumber"), kGuestRequired);
    else if (!nineDigits.match(mobileNumber).hasMatch())
        problems.insert(QStringLiteral("mobileNumber"), QStringLiteral("Phone number must be 9 digits"));
    return problems;
}

GuestRegistrationController::GuestRegistrationController(std::shared_ptr<AuthContext> context, SignInPage &signIn,
                                                         QObject *parent)
    : PasswordSteps(std::move(context), signIn, parent)
{
}

QCoro::Task<AuthReply> GuestRegistrationController::requestCode(QMap<QByteArray, QByteArray> headers)
{
    // The lambda captures nothing and gets its data as parameters, which are kept in the
    // coroutine's frame. Captures would be lost with the temporary lambda object at the end of
    // this statement, while the request is still pending.
    return [](std::shared_ptr<AuthApi> api, QMap<QByteArray, QByteArray> headers) -> QCoro::Task<AuthReply> {
        ApiCall call;
        call.path = QStringLiteral("switch/register/guestVerify");
        call.body = QJsonObject();
        call.headers = std::move(headers);
        co_return AuthReply::from(co_await api->request(std::move(call)));
    }(m_ctx->api, std::move(headers));
}

QCoro::Task<> GuestRegistrationController::submit()
{
    // The map is replaced as a whole, so problems of an earlier attempt do not linger.
    m_errors = guestFormProblems(m_first, m_last, m_mobile);
    Q_EMIT formChanged();
    if (!m_errors.isEmpty())
        co_return;
    QPointer<GuestRegistrationController> self(this);
    auto api = m_ctx->api;
    auto popups = m_ctx->popups;
    // The field can still be edited during the wait; the copy makes the request and the next step
    // use the same number.
    const QString mobile = m_mobile;
    popups->showPleaseWait();
    QJsonObject values;
    values.insert(QStringLiteral("firstName"), m_first);
    values.insert(QStringLiteral("lastName"), m_last);
    values.insert(QStringLiteral("mobileNumber"), mobile);
    const AuthReply reply = co_await registerGuest(api, values);
    if (!self)
        co_return;
    const QVariantMap next = nextStep(reply, mobile, QStringLiteral("register"));
    // An empty map means the reply leads to no further step, so it is treated as the failure case.
    if (next.isEmpty()) {
        showAlert(*popups, AlertRequest{reply.errorMessage(), {}, {}, {}, true});
        co_return;
    }
    // Merging overwrites keys already present, and it comes before goTo so the parameters are in
    // place when the step changes.
    m_params.insert(next);
    goTo(1);
    popups->closePopups(QVariant());
}

void GuestRegistrationController::finish(const QVariantMap &result)
{
    // All that is needed after the stack is replaced is copied into locals first, as members must
    // not be touched then. `result` is copied too, since it may refer to data that goes with the
    // disposed steps, and the phone is read before m_params is emptied.
    auto popups = m_ctx->popups;
    auto navigator = m_ctx->navigator;
    const QString phone = paramText(m_params, QStringLiteral("phone")).value_or(QString());
    const QVariantMap done = result;
    m_params = QVariantMap();
    popups->closePopups(QVariant());
    // The stack is replaced first, which disposes of this controller and
    // the old sign-in page; the new sign-in page's controller then signs in.
    SignInPage &signIn = m_signIn;
    navigator->replaceAll(QStringLiteral("/app/auth"));
    signInWith(signIn, phone, done);
}

} // namespace zivra::auth
