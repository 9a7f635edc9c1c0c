// The password requests shared by sign-in, recovery, guest registration
// and the first-login flow.
#pragma once

#include "auth_reply.h"

namespace zivra::auth {

// PUT "me/credentials" (with a reference number: under the service prefix).
QCoro::Task<AuthReply> changePassword(std::shared_ptr<AuthApi> api, QString oldPassword, QString newPassword,
                                      std::optional<QString> referenceNo = std::nullopt);
// PUT "switch/users/changeCredentials": success only for HTTP 200 echoing the user id.
QCoro::Task<AuthReply> changeCredentials(std::shared_ptr<AuthApi> api, QString userId, QString registrationId,
                                         QString newPassword);
// POST "credentials/forgotCredentials".
QCoro::Task<AuthReply> forgotCredentials(std::shared_ptr<AuthApi> api, QString userId, QString dateOfBirth,
                                         QMap<QByteArray, QByteArray> headers = {});
// POST "switch/register/guestPassword" with the whole flow map.
QCoro::Task<AuthReply> setGuestPassword(std::shared_ptr<AuthApi> api, QVariantMap params);
// POST "2fa/<reference>/resend"; under the service prefix for the sign-in.
QCoro::Task<AuthReply> requestOtpResend(std::shared_ptr<AuthApi> api, QString process, QString referenceNo);
// The current user ("switch/me"), with extra headers when given.
QCoro::Task<AuthReply> fetchCurrentUser(std::shared_ptr<AuthApi> api, QMap<QByteArray, QByteArray> headers = {});

// The new-password rule: the translated problem, or empty when valid.
QString newPasswordProblem(const QString &password);

} // namespace zivra::auth
