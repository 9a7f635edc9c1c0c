/*
 * Sends the password requests and turns the answers into AuthReply. Some endpoints mark success in
 * the body; there the function checks that mark and returns clientSuccess(), and passes other
 * replies through unchanged so that the caller can still see a challenge or an error. Arguments
 * are taken by value because a coroutine keeps its own copies across co_await, while a reference
 * could dangle.
 */
#include "password_requests.h"

#include "password_rules_state.h"

#include <QJsonDocument>

namespace zivra::auth {

QCoro::Task<AuthReply> changePassword(std::shared_ptr<AuthApi> api, QString oldPassword, QString newPassword,
                                      std::optional<QString> referenceNo)
{
    ApiCall call;
    call.method = "PUT";
    QJsonObject body{{QStringLiteral("oldPassword"), oldPassword}, {QStringLiteral("changedPassword"), newPassword}};
    // The reference number selects both the path and the extra body field; one that is set but
    // empty still counts as given.
    if (referenceNo) {
        body.insert(QStringLiteral("referenceNo"), *referenceNo);
        call.path = QStringLiteral("switch/me/credentials");
    } else {
        call.path = QStringLiteral("me/credentials");
    }
    call.body = body;
    const AuthReply reply = AuthReply::from(co_await api->request(std::move(call)));
    // Only the call without a reference number looks at the validation result. The status must be
    // the JSON boolean true; the text "true" or a missing object leaves the reply as it came.
    if (!referenceNo) {
        const QJsonObject check = reply.body.value(QStringLiteral("passwordValidationRepsonseDTO")).toObject();
        if (check.value(QStringLiteral("verificationStatus")) == QJsonValue(true))
            co_return AuthReply::clientSuccess();
    }
    co_return reply;
}

QCoro::Task<AuthReply> changeCredentials(std::shared_ptr<AuthApi> api, QString userId, QString registrationId,
                                         QString newPassword)
{
    ApiCall call;
    call.method = "PUT";
    call.path = QStringLiteral("switch/users/changeCredentials");
    call.headers.insert("terminal", co_await api->terminalHeader());
    call.body = QJsonObject{{QStringLiteral("userId"), userId},
                            {QStringLiteral("registrationId"), registrationId},
                            {QStringLiteral("newPassword"), newPassword}};
    const AuthReply reply = AuthReply::from(co_await api->request(std::move(call)));
    // The id must come back as a JSON string, since toString() gives an empty text for a number.
    // The contains() test stops a missing field from matching an empty userId.
    if (reply.httpStatus == 200 && reply.body.value(QStringLiteral("userId")).toString() == userId
        && reply.body.contains(QStringLiteral("userId")))
        co_return AuthReply::clientSuccess(reply.body);
    co_return reply;
}

QCoro::Task<AuthReply> forgotCredentials(std::shared_ptr<AuthApi> api, QString userId, QString dateOfBirth,
                                         QMap<QByteArray, QByteArray> headers)
{
    ApiCall call;
    call.path = QStringLiteral("credentials/forgotCredentials");
    // Empty on the first request; when the code step completes the process, these are the headers
    // with the challenge answer.
    call.headers = headers;
    call.body = QJsonObject{{QStringLiteral("userId"), userId}, {QStringLiteral("dateOfBirth"), dateOfBirth}};
    const AuthReply reply = AuthReply::from(co_await api->request(std::move(call)));
    // Only a registration id counts as success here; a challenge goes back untouched for
    // nextStep() to read.
    if (reply.httpStatus == 200 && reply.body.contains(QStringLiteral("registrationId")))
        co_return AuthReply::clientSuccess(reply.body);
    co_return reply;
}

QCoro::Task<AuthReply> setGuestPassword(std::shared_ptr<AuthApi> api, QVariantMap params)
{
    ApiCall call;
    call.path = QStringLiteral("switch/register/guestPassword");
    // The map is sent as it is, and an entry holding an invalid QVariant goes out as JSON null.
    call.body = QJsonObject::fromVariantMap(params);
    co_return AuthReply::from(co_await api->request(std::move(call)));
}

QCoro::Task<AuthReply> requestOtpResend(std::shared_ptr<AuthApi> api, QString process, QString referenceNo)
{
    ApiCall call;
    // For reference "A1", process "login" gives "switch/2fa/A1/resend" and "forget" gives
    // "2fa/A1/resend".
    call.path = (process == QStringLiteral("login") ? QStringLiteral("switch/") : QString())
        + QStringLiteral("2fa/") + pathSegment(referenceNo) + QStringLiteral("/resend");
    co_return AuthReply::from(co_await api->request(std::move(call)));
}

QCoro::Task<AuthReply> fetchCurrentUser(std::shared_ptr<AuthApi> api, QMap<QByteArray, QByteArray> headers)
{
    co_return AuthReply::from(co_await api->fetchCurrentUser(std::move(headers)));
}

QString newPasswordProblem(const QString &password)
{
    // The kit's rule, the same one its checklist shows.
    PasswordRulesState rules;
    // The rules object is new on each call, so nothing carries over from a password checked
    // before.
    return rules.validateNewPassword(password);
}

} // namespace zivra::auth
