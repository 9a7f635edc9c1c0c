// The API client's developer log and the masking that keeps credentials out of it.
#pragma once

#include "http/request.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QStringList>

#include <optional>

namespace zivra {

Q_DECLARE_LOGGING_CATEGORY(lcApi)

// The developer lines of the requests (URLs, headers, bodies, secrets
// masked). Debug builds write them at lcApi's debug level; release builds
// compile that out, so no logging rule or environment variable brings them
// back. A capture in the process (tests) receives them in every build.
bool apiDebugActive();

class ApiDebugLine
{
public:
    ApiDebugLine();
    ~ApiDebugLine();
    ApiDebugLine(const ApiDebugLine &) = delete;
    ApiDebugLine &operator=(const ApiDebugLine &) = delete;
    ApiDebugLine &noquote()
    {
        m_debug->noquote();
        return *this;
    }
    template<typename T> ApiDebugLine &operator<<(const T &value)
    {
        *m_debug << value;
        return *this;
    }

private:
    QString m_text;
    std::optional<QDebug> m_debug;
};

// Collects the developer lines while it lives.
class ApiLogCapture
{
public:
    ApiLogCapture();
    ~ApiLogCapture();
    ApiLogCapture(const ApiLogCapture &) = delete;
    ApiLogCapture &operator=(const ApiLogCapture &) = delete;
    QStringList lines;
};

#define apiDebug() \
    for (bool zivraApiDebugOn = ::zivra::apiDebugActive(); zivraApiDebugOn; zivraApiDebugOn = false) \
    ::zivra::ApiDebugLine()

// True for a header or field name that holds a secret (one list, in
// api_log.cpp): the names the session, the partner sign-in and cards use
// (authId, registrationId, signature, cardNo, expDate, cvc, authCode, code),
// and any name holding password, pin, otp, cvv, token, nonce, cookie, jwt,
// challenge, secret, expiry or a card number in any letter case.
bool isSecretName(const QString &name);
QString maskedValue();
http::Headers maskHeaders(const http::Headers &headers);
// A body as text with every secret field masked: JSON members at any
// depth, form fields, "name: value" lines and query items; a run of 13 to 19
// digits that passes the card-number check is masked wherever it stands.
QString maskBody(const QVariant &data);
QString maskText(const QString &text);
QString maskUrl(const QUrl &url);

} // namespace zivra
