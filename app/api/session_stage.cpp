/*
 * Puts the session's credentials on outgoing requests and repairs the session when an answer calls
 * for it. onRequest adds cookie, token and nonce, first opening or renewing the session where
 * needed; onReply and onError take cookies, credential and nonces out of answers, and onError can
 * renew a refused session and send the request again. These values are kept in SessionStore, while
 * the anonymous cookie is a member of the stage. A session is built in a fixed order, cookie, then
 * credential, then nonces, since the later requests send what the earlier steps saved. The helpers
 * return an http::Error to stop the request; returning none means "go on", not that a credential
 * or nonce was obtained.
 */
#include "session_stage.h"

#include "api_log.h"
#include "cache_stage.h"
#include "client_setup.h"
#include "failover_stages.h"
#include "session_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrlQuery>

namespace zivra {

namespace {

constexpr QLatin1String kCookie("cookie");
constexpr QLatin1String kTargetEntity("X-Target-Entity");

// Accepts a decoded value, a decoded object or text. Anything that is not an object gives an empty
// one, so lookups on the result need no check of their own.
QJsonObject bodyObject(const QVariant &data)
{
    if (data.metaType().id() == QMetaType::QJsonValue && data.toJsonValue().isObject())
        return data.toJsonValue().toObject();
    if (data.metaType().id() == QMetaType::QJsonObject)
        return data.toJsonObject();
    const QJsonDocument document = QJsonDocument::fromJson(http::jsonText(data).toUtf8());
    return document.isObject() ? document.object() : QJsonObject();
}

// Tells apart what bodyObject cannot: {} and [1] both read as an empty object there, but only {}
// is true here.
bool isJsonObjectBody(const QVariant &data)
{
    if (data.metaType().id() == QMetaType::QJsonValue)
        return data.toJsonValue().isObject();
    if (data.metaType().id() == QMetaType::QJsonObject)
        return true;
    return QJsonDocument::fromJson(http::jsonText(data).toUtf8()).isObject();
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// The password of the sign-in form, from a JSON or a URL-encoded body.
std::optional<QString> signInPassword(const QVariant &data)
{
    const QJsonObject object = bodyObject(data);
    if (object.contains(QStringLiteral("j_password")))
        return object.value(QStringLiteral("j_password")).toString();
    // Reached when the body has no JSON member of that name. The form text a=1&j_password=p%40ss
    // gives p@ss.
    const QUrlQuery form(http::jsonText(data));
    if (form.hasQueryItem(QStringLiteral("j_password")))
        return form.queryItemValue(QStringLiteral("j_password"), QUrl::FullyDecoded);
    return std::nullopt;
}

// Expects the header to be a JSON object with an array, such as {"nonce":["a","b"]}, which gives a
// and b. Any other text gives an empty list.
QStringList nonceList(const QString &headerText)
{
    const QJsonDocument document = QJsonDocument::fromJson(headerText.toUtf8());
    QStringList nonces;
    if (!document.isObject() || !document.object().value(QStringLiteral("nonce")).isArray())
        return nonces;
    // An entry that is no string is kept as its text, so the number 12 becomes "12".
    for (const auto &value : document.object().value(QStringLiteral("nonce")).toArray())
        nonces.append(value.isString() ? value.toString() : value.toVariant().toString());
    return nonces;
}

// Separates a stock that is empty from one that was not sent: {"nonce":[]} is true and is saved as
// an empty stock, a missing header is false and is saved as none. onRequest treats the two
// differently for a session that is not signed in.
bool hasNonceMember(const QString &headerText)
{
    const QJsonDocument document = QJsonDocument::fromJson(headerText.toUtf8());
    return document.isObject() && document.object().value(QStringLiteral("nonce")).isArray();
}

// Built outside the coroutine bodies, which only hold the results.
http::RequestOptions anonymousSessionRequest(const http::RequestOptions &options, const QString &url)
{
    http::RequestOptions open;
    open.method = QStringLiteral("POST");
    open.url = QUrl(url);
    // Only the target entity is carried over, so the anonymous session is opened for the same
    // entity but without the other headers of the request that needed it.
    if (options.headers.contains(kTargetEntity))
        open.headers.set(kTargetEntity, options.headers.value(kTargetEntity));
    return open;
}

void setHeader(http::RequestOptions &options, const QString &name, const QString &value)
{
    options.headers.set(name, value);
}

// A request that was not resent has no such entry and counts as 0.
int retryCount(const http::RequestOptions &options) { return options.extra.value(QStringLiteral("retry")).toInt(); }

// Outside the coroutines: a logging category's static has no place in a
// coroutine's frame.
void warnNoCredential(const http::Error &failure)
{
    qCWarning(lcApi) << "the credential of an accepted one-time code could not be fetched:"
                     << http::errorKindName(failure.kind);
}

// What a renewal before a request carries of it: none of the session's own
// headers, which the renewal sets itself.
http::Headers renewalHeaders(http::Headers headers)
{
    // The content length belongs to the body of the original request, which the renewal does not
    // send; the nonce is meant for that request alone.
    for (const char *name : {"cookie", "token", "x-nonce", "jwt", "content-length"})
        headers.remove(QString::fromLatin1(name));
    return headers;
}

} // namespace

// The body fetchJwt gives a redirect reply once the credential is saved, so that the caller of the
// sign-in reads a success and not the redirect's own content.
QString signedInBody()
{
    return compact(QJsonObject{{QStringLiteral("status"), 1},
                               {QStringLiteral("messages"), QJsonArray{QStringLiteral("تمت العملية بنجاح")}}});
}

// lifetime-ok(SessionStage): the client's chain holds each stage while its sides run.
SessionStage::SessionStage(ApiService &service)
    : m_service(service)
{
}

// With segment "ctx" and version "v1", "switch/home" gives "/ctx/v1/switch/home". The service path
// must not start with a slash, or the result would hold two in a row and the equality tests on it
// would fail. The server is read at each call, not kept.
QString SessionStage::fullPath(const QString &servicePath) const
{
    const ServerConfig &server = m_service.context.server();
    return QLatin1Char('/') + server.contextSegment + QLatin1Char('/') + server.apiVersion + QLatin1Char('/') + servicePath;
}

// Works in this order: foreign address, cookie, the home request's token, nonce. When a side
// request it depends on fails without an answer, the request is rejected before it is sent.
QCoro::Task<http::RequestDecision> SessionStage::onRequest(http::RequestOptions options)
{
    // The session's credentials go to the bank's servers only: a request
    // to any other address goes out without them.
    if (!isServerOrigin(m_service.context, options.url)) {
        qCWarning(lcApi).noquote() << "a request to" << http::urlOrigin(options.url)
                                   << "is not one of the bank's servers: it goes without the session";
        // The names are removed, not merely left unset, because the caller or the header provider
        // may already have put them on the request.
        for (const char *name : {"cookie", "token", "x-nonce", "jwt", "deviceKey"})
            options.headers.remove(QString::fromLatin1(name));
        co_return options;
    }

    SessionStore store(m_service);
    // The home request is treated apart throughout: it sends the credential itself as its token,
    // so it needs no renewed session first.
    const QString homePath = fullPath(QStringLiteral("switch/home"));
    const bool isHome = options.path() == homePath;

    auto cookies = co_await store.readStoredCookies();
    bool sideRequests = false;
    if (!cookies || cookies->isEmpty()) {
        // Without a stored cookie there are three ways on: a credential renews the session, no
        // credential opens an anonymous one unless this stage already holds its cookie, and the
        // home request does neither.
        const bool credential = co_await store.hasCredential();
        if (credential && !isHome) {
            // The session was put away (the inactivity lock) and its
            // credential kept: it is opened again from the credential, with
            // a fresh nonce stock, before this request goes out.
            if (auto failure = co_await renewSession(renewalHeaders(options.headers)))
                co_return http::Reject{std::move(*failure)};
            sideRequests = true;
            // The renewal saves its cookie in the store, not in this variable, so it is read
            // again. After a refused credential it is still empty and the request goes on without
            // it.
            cookies = co_await store.readStoredCookies();
            if (cookies && !cookies->isEmpty())
                setHeader(options, QStringLiteral("cookie"), *cookies);
        } else if (!credential && !isHome && !m_anonymousCookie) {
            const http::RequestOptions open = anonymousSessionRequest(options, apiUrl(QStringLiteral("session")));
            http::Result result = co_await sendSideRequest(m_service, open);
            if (!result.isReply())
                co_return http::Reject{std::move(result.error())};
            // Several cookies become one header value: a=1 and b=2 give "a=1; b=2".
            const QString opened = result.reply().headers.values(QStringLiteral("set-cookie")).join(QStringLiteral("; "));
            // No cookie given is no session: the next request opens one again.
            if (!opened.isEmpty())
                m_anonymousCookie = opened;
            else
                qCWarning(lcApi) << "the server opened no anonymous session (no cookie)";
            apiDebug() << "onRequest _cookies: " << maskedValue();
        }
    } else {
        // A stored session replaces the anonymous one; keeping both would let the old cookie
        // return once the store is emptied.
        m_anonymousCookie.reset();
        setHeader(options, QStringLiteral("cookie"), *cookies);
        apiDebug() << "onRequest: " << maskedValue();
    }

    if (isHome) {
        // Any cookie the caller set is dropped first, so the home request carries either the token
        // or the anonymous cookie.
        options.headers.remove(kCookie);
        const auto credential = co_await store.readCredential();
        if (credential && !credential->isEmpty())
            options.headers.set(QStringLiteral("token"), *credential);
        else if (m_anonymousCookie && !m_anonymousCookie->isEmpty())
            // The visitor's home belongs to the anonymous session it opened.
            setHeader(options, QStringLiteral("cookie"), *m_anonymousCookie);
    } else if (m_anonymousCookie && !m_anonymousCookie->isEmpty() && (!cookies || cookies->isEmpty())) {
        // The visitor's case outside home: no stored cookie, but an anonymous session opened now
        // or by an earlier request through this stage.
        setHeader(options, QStringLiteral("cookie"), *m_anonymousCookie);
    }

    auto stock = co_await store.readNonceStock();
    // A signed-in session without a stock (its stock was put away with it)
    // gets one, as an empty one does; only a session that never had one
    // sends no nonce.
    const bool signedInSession = !isHome && cookies && !cookies->isEmpty() && co_await store.hasCredential();
    // The visitor's way out: with no stock and no signed-in session the request leaves without a
    // nonce.
    if (!stock && !signedInSession)
        co_return options;
    if (!stock || stock->isEmpty()) {
        // There is no reply to take a target entity from here, hence the null. A refill that got
        // no answer rejects the request.
        if (auto failure = co_await refillNonces(nullptr))
            co_return http::Reject{std::move(*failure)};
        sideRequests = true;
    }
    // A side request may have moved the session to another server.
    if (sideRequests) {
        // The request's address was built before the side requests ran. Leaving the old origin
        // would send the new cookie and nonce to a server the session has left.
        const QString base = selectBaseUrl(m_service.context);
        if (http::urlOrigin(options.url) != base)
            options.url = http::replaceOrigin(options.url, base);
    }
    // Even after a refill there may be no nonce, when the server's answer held none; the request
    // then goes out without the header.
    if (const auto nonce = co_await store.takeNonce()) {
        options.headers.set(QStringLiteral("x-nonce"), *nonce);
        apiDebug() << "onRequest: nonce" << maskedValue();
    }
    co_return options;
}

QCoro::Task<http::ReplyDecision> SessionStage::onReply(http::Response response)
{
    // A foreign address must not be able to set the session's cookie or nonces through its reply.
    if (!isServerOrigin(m_service.context, response.request.url))
        co_return response;
    const int status = response.statusCode.value_or(0);
    // A redirect is how the server answers an accepted sign-in, so the session is built from it
    // here. establishSession may replace the reply's body before it is handed on.
    if (status == 302 || status == 303) {
        if (auto failure = co_await establishSession(response))
            co_return http::Reject{std::move(*failure)};
        co_return http::Resolve{std::move(response)};
    }
    const QString path = response.request.path();
    // A nonce request sent by a caller fills the stock as well. An answer without a nonce list
    // replaces the stock with none.
    if (path == fullPath(m_service.context.sessionConfig->noncePath)) {
        const QString header = response.headers.value(QStringLiteral("x-nonce"));
        const std::optional<QStringList> stock = hasNonceMember(header) ? std::optional(nonceList(header)) : std::nullopt;
        SessionStore store(m_service);
        co_await store.saveNonceStock(stock);
    } else if (path == fullPath(QStringLiteral("switch/home"))) {
        co_await captureSessionCookie(response);
    }
    co_return response;
}

// Saves the cookies of a reply only when JSESSIONID is among them, so a reply that sets other
// cookies leaves the stored session as it was. The test runs on the percent-decoded text, which is
// also what is stored: JSESSIONID=a%21b is kept as JSESSIONID=a!b.
QCoro::Task<> SessionStage::captureSessionCookie(const http::Response &reply)
{
    const QString joined = reply.headers.values(QStringLiteral("set-cookie")).join(QStringLiteral("; "));
    const QString decoded = QUrl::fromPercentEncoding(joined.toUtf8());
    if (decoded.contains(QLatin1String("JSESSIONID"))) {
        SessionStore store(m_service);
        const std::optional<QString> cookies = decoded;
        co_await store.saveStoredCookies(cookies);
    }
}

// The cookie has to be saved first, since fetchJwt and refillNonces read it from the store for
// their own requests. A failure to reach the server for the credential ends it before any nonces
// are fetched.
QCoro::Task<std::optional<http::Error>> SessionStage::establishSession(http::Response &reply)
{
    co_await captureSessionCookie(reply);
    if (auto failure = co_await fetchJwt(reply))
        co_return failure;
    co_return co_await refillNonces(&reply);
}

// Saves the credential from the reply's header if it is there, and otherwise asks for it with the
// sign-in's password. It returns an error only when that request got no answer at all; a refusal
// returns none and can show in the reply's body, so callers who need the credential must look in
// the store.
QCoro::Task<std::optional<http::Error>> SessionStage::fetchJwt(http::Response &reply)
{
    SessionStore store(m_service);
    // The credential came with the redirect: no second request is needed and the reply keeps its
    // body.
    if (reply.headers.contains(QStringLiteral("jwtoken"))) {
        const std::optional<QString> credential = reply.headers.value(QStringLiteral("jwtoken"));
        co_await store.saveCredential(credential);
        co_return std::nullopt;
    }
    // Only a sign-in carries the password; the JWT is never asked for with
    // an empty one (a refused password may count against the customer).
    const std::optional<QString> password = signInPassword(reply.request.data);
    if (!password || password->isEmpty()) {
        apiDebug() << "a redirect without the sign-in's password: no credential is asked for";
        co_return std::nullopt;
    }
    http::RequestOptions request;
    request.method = QStringLiteral("POST");
    request.url = QUrl(apiUrl(m_service.context.sessionConfig->jwtPath));
    request.contentType = QStringLiteral("application/json");
    // Asks the server for a body without compression.
    request.headers.set(QStringLiteral("Accept-Encoding"), QStringLiteral("identity"));
    const std::optional<QString> cookies = co_await store.readStoredCookies();
    if (cookies && !cookies->isEmpty())
        setHeader(request, QStringLiteral("cookie"), *cookies);
    if (reply.request.headers.contains(kTargetEntity))
        request.headers.set(kTargetEntity, reply.request.headers.value(kTargetEntity));
    // The password exists only in the sign-in request; it is never stored.
    request.data = QJsonObject{{QStringLiteral("channelType"), QStringLiteral("MOBILEJWT")},
                               {QStringLiteral("password"), *password}};

    http::ClientPtr side = createPinnedClient(m_service.context, true);
    http::Result result = co_await side->send(request);
    // An error that carries a response is still an answer and is read below like a reply; only a
    // request without any answer is passed back as a failure.
    if (!result.isReply() && !result.error().response)
        co_return std::move(result.error());
    const http::Response &jwtReply = result.isReply() ? result.reply() : *result.error().response;
    // If the answer is no JSON object, neither branch below applies: nothing is saved and the
    // reply keeps its body.
    const QJsonObject data = bodyObject(jwtReply.data);
    if (data.contains(QStringLiteral("jwtoken"))) {
        const std::optional<QString> credential = data.value(QStringLiteral("jwtoken")).toString();
        co_await store.saveCredential(credential);
        reply.data = signedInBody();
    } else if (data.value(QStringLiteral("message")).toObject().value(QStringLiteral("code")).toString()
               == QLatin1String("DIGX_UM_042")) {
        // With the title "Locked" the caller reads status -10 and the message "Locked"; a title
        // that is missing or no string reads "Unknown error".
        const QJsonValue title = data.value(QStringLiteral("message")).toObject().value(QStringLiteral("title"));
        reply.data = compact(QJsonObject{
            {QStringLiteral("status"), -10},
            {QStringLiteral("messages"), QJsonArray{title.isString() ? title.toString() : QStringLiteral("Unknown error")}}});
    }
    co_return std::nullopt;
}

// Replaces the whole stock with what the server sends. The reply serves only to pass on the target
// entity of its request and may be null. None is returned for any reply, even one that brought no
// nonces.
QCoro::Task<std::optional<http::Error>> SessionStage::refillNonces(const http::Response *reply)
{
    SessionStore store(m_service);
    http::RequestOptions request;
    request.method = QStringLiteral("POST");
    request.url = QUrl(apiUrl(m_service.context.sessionConfig->noncePath));
    // Asks for ten at once, so that a side request is not needed before each request.
    request.headers.set(QStringLiteral("x-noncecount"), QStringLiteral("10"));
    request.headers.set(QStringLiteral("Accept-Encoding"), QStringLiteral("identity"));
    const std::optional<QString> cookies = co_await store.readStoredCookies();
    if (cookies && !cookies->isEmpty())
        setHeader(request, QStringLiteral("cookie"), *cookies);
    if (reply && reply->request.headers.contains(kTargetEntity))
        request.headers.set(kTargetEntity, reply->request.headers.value(kTargetEntity));
    request.extra.insert(QStringLiteral("withCredentials"), true);

    LogSettings settings;
    settings.requestBody = false;
    settings.replyHeaders = true;
    settings.replyBody = false;
    // Like any request of the session, the refill moves on when its server
    // went away.
    http::Result result = co_await sendSideRequest(m_service, request, settings);
    if (!result.isReply())
        co_return std::move(result.error());
    // Joining with a comma makes a value that was split at its commas whole again: {"nonce":["a"
    // and "b"]} become {"nonce":["a","b"]}, which gives a and b.
    const QString header = result.reply().headers.values(QStringLiteral("x-nonce")).join(QStringLiteral(","));
    const std::optional<QStringList> stock = hasNonceMember(header) ? std::optional(nonceList(header)) : std::nullopt;
    co_await store.saveNonceStock(stock);
    co_return std::nullopt;
}

// Prepares a refused request for its resend and raises its retry count. An error comes back only
// when the renewal got no answer; without a credential, or with a refused one, the count still
// goes up and the caller decides by it.
QCoro::Task<std::optional<http::Error>> SessionStage::relogin(const http::Response &failed, http::RequestOptions &request)
{
    SessionStore store(m_service);
    const auto credential = co_await store.readCredential();
    if (credential && !credential->isEmpty()) {
        // These paths take the credential directly as their token, so no renewal request is made.
        if (request.path().contains(QLatin1String("switch"))) {
            request.extra.insert(QStringLiteral("retry"), retryCount(request) + 1);
            request.headers.set(QStringLiteral("token"), *credential);
            co_return std::nullopt;
        }
        // The renewal works on a copy, so the refused request keeps its own headers for the
        // resend.
        http::Headers copied = request.headers;
        copied.remove(QStringLiteral("content-length"));
        // The failed request spent its nonce.
        copied.remove(QStringLiteral("x-nonce"));
        if (auto failure = co_await renewSession(copied))
            co_return failure;
    }
    Q_UNUSED(failed);
    // Raised even when nothing was renewed, because this count is what ends the resending in
    // onError.
    request.extra.insert(QStringLiteral("retry"), retryCount(request) + 1);
    co_return std::nullopt;
}

// Exchanges the stored credential for a new session: cookie first, then nonces. Does nothing
// without a credential, and returns none both for that and for a refusal, so the caller learns the
// outcome from the store.
QCoro::Task<std::optional<http::Error>> SessionStage::renewSession(http::Headers headers)
{
    SessionStore store(m_service);
    const auto credential = co_await store.readCredential();
    if (!credential || credential->isEmpty())
        co_return std::nullopt;
    http::RequestOptions me;
    me.url = QUrl(apiUrl(m_service.context.sessionConfig->mePath));
    me.headers.set(QStringLiteral("Accept-Encoding"), QStringLiteral("identity"));
    me.headers.set(QStringLiteral("jwt"), *credential);
    // Merged last, so the given headers win over the ones set above. A jwt left among them would
    // replace the stored credential, which is why renewalHeaders takes it out.
    me.headers.merge(headers);
    http::Result result = co_await sendSideRequest(m_service, me);
    if (!result.isReply() && !result.error().response)
        co_return std::move(result.error());
    const http::Response &reply = result.isReply() ? result.reply() : *result.error().response;
    // A refused credential opens nothing: the request meets the server's answer.
    if (reply.statusCode.value_or(0) != 200)
        co_return std::nullopt;
    // refillNonces sends the stored cookie, so the new one has to be saved before it.
    co_await captureSessionCookie(reply);
    co_return co_await refillNonces(&reply);
}

// The resend runs through a client with its own SessionStage: onRequest there sets the renewed
// cookie and a new nonce, and onError there sees the raised retry count. The new stage starts
// without this one's anonymous cookie.
QCoro::Task<http::Result> SessionStage::retryFailedRequest(http::RequestOptions options)
{
    // The nonce of the failed request is spent; the resend takes a fresh one.
    options.headers.remove(QStringLiteral("x-nonce"));
    http::ClientPtr side = createPinnedClient(m_service.context, false);
    side->addStage(std::make_shared<SessionStage>(m_service));
    side->addStage(std::make_shared<CacheStage>(std::make_shared<MemoryCacheStore>()));
    co_return co_await side->send(std::move(options));
}

void SessionStage::callSessionExpired(const http::Error &error)
{
    // After the request has its answer, so the callback holds no later error back.
    const auto callback = m_service.context.sessionConfig->onSessionExpired;
    if (!callback)
        return;
    // Callback and error are captured by copy, so the timer does not depend on this stage still
    // being there; the stage of a resend ends with its client.
    QTimer::singleShot(0, [callback, error] { callback(error); });
}

// Sorts refusals by status: 401 and some 403 renew and resend, one kind of 400 and a 417 with a
// challenge become replies with a rewritten body, and a redirect builds the session as in onReply.
// Anything else goes on as the error it was.
QCoro::Task<http::ErrorDecision> SessionStage::onError(http::Error error)
{
    const bool socketFailure = error.kind == http::ErrorKind::ConnectionError
        || error.message.contains(QLatin1String("SocketException"));
    // Another address's answer says nothing about the bank's session.
    if (socketFailure || !error.response || !isServerOrigin(m_service.context, error.request.url))
        co_return error;

    // A copy, because the branches below rewrite its body while the session-expired callback gets
    // the error with the server's original answer.
    http::Response reply = *error.response;
    const int status = reply.statusCode.value_or(0);
    const QJsonObject body = bodyObject(reply.data);
    const bool objectBody = isJsonObjectBody(reply.data);
    const QJsonObject message = body.value(QStringLiteral("message")).toObject();
    apiDebug().noquote() << "--------+--------" << status << "--------+-------";

    // A 401 counts whatever its body is. A 403 counts only with a body like
    // {"message":{"type":"ERROR"}}; any other 403 is passed on as an ordinary error.
    if (status == 401 || (status == 403 && objectBody && message.value(QStringLiteral("type")).toString() == QLatin1String("ERROR"))) {
        http::RequestOptions request = error.request;
        if (auto failure = co_await relogin(reply, request))
            co_return http::Reject{std::move(*failure)};
        // Ends the resending. The first refusal raises the count from 0 to 1 and the request is
        // sent again; if that is refused too, the resend's stage raises it to 2 and stops here.
        if (retryCount(request) >= 2) {
            callSessionExpired(error);
            co_return http::Reject{std::move(error)};
        }
        // A request that moves money is never sent again, even one the
        // server refused: the session is renewed for the customer's next
        // step, and the refusal is the answer.
        if (request.sendOnce) {
            // A bank service's renewal is the resend's credential header:
            // without a resend, the session is opened again here.
            if (request.path().contains(QLatin1String("switch")))
                co_await renewSession(renewalHeaders(request.headers));
            co_return http::Reject{std::move(error)};
        }
        http::Result resent = co_await retryFailedRequest(request);
        // The caller gets the resend's error, not the first refusal, since it describes the latest
        // state.
        if (!resent.isReply()) {
            apiDebug().noquote() << "--------+inner---------onError " << http::errorKindName(resent.error().kind)
                                     << " onError--------+-------";
            co_return http::Reject{std::move(resent.error())};
        }
        // Saved for any path here, while onReply takes the cookie only from redirects and the home
        // request.
        co_await captureSessionCookie(resent.reply());
        co_return http::Resolve{std::move(resent.reply())};
    }

    // The refusal is turned into a reply with status -10 in its body; the HTTP status stays 400.
    if (status == 400 && objectBody && message.value(QStringLiteral("code")).toString() == QLatin1String("DIGX_UM_042")) {
        // Without such a header the reference is null, so the member is there in either case.
        const QStringList references = reply.headers.values(QStringLiteral("referenceNo"));
        const QJsonValue title = message.value(QStringLiteral("title"));
        reply.data = compact(QJsonObject{
            {QStringLiteral("data"),
             QJsonObject{{QStringLiteral("referenceNo"),
                          references.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(references.join(QString()))}}},
            {QStringLiteral("status"), -10},
            {QStringLiteral("messages"), QJsonArray{title.isString() ? title.toString() : QStringLiteral("Unknown error")}}});
        co_await captureSessionCookie(reply);
        callSessionExpired(error);
        co_return http::Resolve{std::move(reply)};
    }

    if (status == 417 && reply.headers.contains(QStringLiteral("X-CHALLENGE"))) {
        const QJsonDocument challenge =
            QJsonDocument::fromJson(reply.headers.values(QStringLiteral("X-CHALLENGE")).join(QString()).toUtf8());
        // Keeps what the server said as the status: the body {"status":5} gives 5, {"a":1} without
        // that member gives the whole object, and a body that is no object gives its text.
        QJsonValue statusValue;
        if (objectBody && body.contains(QStringLiteral("status")))
            statusValue = body.value(QStringLiteral("status"));
        else if (objectBody)
            statusValue = body;
        else
            statusValue = reply.dataText();
        // A challenge header that does not parse as an object gives null data, and the reply is
        // still delivered.
        reply.data = compact(QJsonObject{
            {QStringLiteral("data"), challenge.isObject() ? QJsonValue(challenge.object()) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("status"), statusValue}});
        co_await captureSessionCookie(reply);
        callSessionExpired(error);
        co_return http::Resolve{std::move(reply)};
    }

    // The same work as in onReply, for a client that reports a redirect as an error. The copy is
    // returned because fetchJwt may have given it a new body.
    if (status == 302 || status == 303) {
        if (auto failure = co_await establishSession(reply))
            co_return http::Reject{std::move(*failure)};
        co_return http::Resolve{std::move(reply)};
    }
    co_return error;
}

// Finishes a sign-in whose answer did not bring the session along: fetches the credential if none
// is stored, then nonces if the stock is absent or empty. What is already there is kept, so
// calling it again after a success asks for nothing more.
QCoro::Task<> completeSignInSession(ApiService &service, QString password, http::Headers signInHeaders)
{
    SessionStore store(service);
    SessionStage session(service);
    // Stands for the sign-in request the password was typed for.
    http::Response signIn;
    // fetchJwt and refillNonces read the password and the target entity from a reply's request, so
    // one is made up in the form signInPassword understands. The body fetchJwt may write into it
    // is not used.
    signIn.request.data = QJsonObject{{QStringLiteral("j_password"), password}};
    signIn.request.headers = std::move(signInHeaders);
    if (!co_await store.hasCredential() && !password.isEmpty()) {
        if (auto failure = co_await session.fetchJwt(signIn)) {
            warnNoCredential(*failure);
            co_return;
        }
    }
    // Checked again because fetchJwt also returns none when the server gave no credential; without
    // one there is no signed-in session to fetch nonces for.
    if (!co_await store.hasCredential())
        co_return;
    const auto stock = co_await store.readNonceStock();
    // The result is not looked at: if the refill fails, onRequest tries again before the next
    // request of a signed-in session.
    if (!stock || stock->isEmpty())
        co_await session.refillNonces(&signIn);
}

} // namespace zivra
