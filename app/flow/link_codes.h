// What a scanned or pasted text is to this client: the bank's own link, a
// domestic account number, a merchant's code, or nothing it handles.
#pragma once

#include <QString>

namespace zivra::flow {

// What a capture's text is to this client.
enum class CodeKind { ignored, accountNumber, sharedLink, merchantCode };

// The bank's link: its scheme, host and port are those of the server in use
// (never a part of the text); its token is the path's last non-empty segment.
bool isOwnLink(const QString &text, const QString &baseUrl);
QString linkToken(const QString &text);
// "domestic" mode takes 1 to 20 Latin digits and nothing else.
bool isDomesticAccountNumber(const QString &text);
CodeKind classifyCode(const QString &text, const QString &mode, const QString &baseUrl);
// The merchant payment page for a merchant QR text, its text query-encoded.
QString merchantRoute(const QString &text);
// Whether the merchant's page reads back, from merchantRoute(text), the text
// itself.
bool merchantRouteCarries(const QString &text);

} // namespace zivra::flow
