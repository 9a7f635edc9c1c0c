// The terms texts the bank ships with the application: the account-opening
// terms accepted before a registration opens, and the terms of the first
// sign-in. A step that asks for acceptance always shows its text.
#pragma once

#include "auth_services.h"

namespace zivra::auth {

// "packages/zivra/config/<name>_<language>.txt"; English for any language
// but English and Arabic.
QString termsAssetKey(const QString &name, const QString &languageCode);

// The text of the named terms in the current language; none when the asset
// is missing or empty.
std::optional<QString> termsText(const AuthShell &shell, const QString &name);

// Shows the account-opening terms; true only when the customer accepted
// them. Without its text no dialog is shown and the answer is false.
QCoro::Task<bool> showOpenAccountTerms(std::shared_ptr<AuthShell> shell);

inline constexpr auto kOpenAccountTerms = "open_account_terms";
inline constexpr auto kFirstLoginTerms = "first_login_terms";

} // namespace zivra::auth
