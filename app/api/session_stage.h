// Keeps the server session: cookie or credential and one single-use nonce on
// every request, a stored session out of the sign-in redirect, renewal and
// expiry on the error side.
#pragma once

#include "api_service.h"

#include "http/stage.h"

namespace zivra {

class SessionStage : public http::Stage
{
public:
    explicit SessionStage(ApiService &service);

    bool queued() const override { return true; }
    QCoro::Task<http::RequestDecision> onRequest(http::RequestOptions options) override;
    QCoro::Task<http::ReplyDecision> onReply(http::Response response) override;
    QCoro::Task<http::ErrorDecision> onError(http::Error error) override;

    void clearAnonymousCookie() { m_anonymousCookie.reset(); }
    std::optional<QString> anonymousCookie() const { return m_anonymousCookie; }

    // The steps of a sign-in reply; each gives the error of a failed side request.
    QCoro::Task<std::optional<http::Error>> establishSession(http::Response &reply);
    QCoro::Task<> captureSessionCookie(const http::Response &reply);
    QCoro::Task<std::optional<http::Error>> fetchJwt(http::Response &reply);
    QCoro::Task<std::optional<http::Error>> refillNonces(const http::Response *reply);

private:
    QString fullPath(const QString &servicePath) const;
    QCoro::Task<std::optional<http::Error>> relogin(const http::Response &failed, http::RequestOptions &request);
    // A new server session from the stored credential (GET "me"), with its
    // cookie and a fresh nonce stock; nothing when no credential is stored
    // or the server refuses it.
    QCoro::Task<std::optional<http::Error>> renewSession(http::Headers headers);
    QCoro::Task<http::Result> retryFailedRequest(http::RequestOptions options);
    void callSessionExpired(const http::Error &error);

    ApiService &m_service;
    std::optional<QString> m_anonymousCookie;
};

// The body of a sign-in that established a session.
QString signedInBody();

// After a one-time code the server accepted without the redirect that
// opens a session (it answered with the user's profile, or its redirect
// brought no credential): the credential from the password the customer
// typed when none is stored, then a nonce stock, as a sign-in's redirect
// gives them. `signInHeaders` are the sign-in's own (its unit).
QCoro::Task<> completeSignInSession(ApiService &service, QString password, http::Headers signInHeaders = {});

} // namespace zivra
