// The API client's developer log and the masking that keeps credentials out of it.
#pragma once

#include "http/request.h"

#include <QLoggingCategory>

namespace zivra {

Q_DECLARE_LOGGING_CATEGORY(lcApi)

// True for a header or field name that holds a secret: the names the
// session uses, and any name holding password, pin, otp, cvv, token, nonce,
// cookie, jwt, challenge or secret in any letter case.
bool isSecretName(const QString &name);
QString maskedValue();
http::Headers maskHeaders(const http::Headers &headers);
// A body as text with every secret field masked: JSON members at any
// depth, form fields, "name: value" lines and query items.
QString maskBody(const QVariant &data);
QString maskText(const QString &text);
QString maskUrl(const QUrl &url);

} // namespace zivra
