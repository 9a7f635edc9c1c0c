/*
 * Finds a terms text by name and language through the shell and trims it. A missing or blank text
 * becomes no text, which showOpenAccountTerms turns into a refusal, so nobody accepts terms
 * unseen.
 */
#include "open_account_terms.h"

#include "auth_logging.h"

namespace zivra::auth {

QString termsAssetKey(const QString &name, const QString &languageCode)
{
    // With the name "first_login_terms", "ar" gives
    // "packages/zivra/config/first_login_terms_ar.txt" and "fr" gives the same path ending in
    // "_en.txt".
    const QString language = languageCode == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
    return QStringLiteral("packages/zivra/config/") + name + QLatin1Char('_') + language + QStringLiteral(".txt");
}

std::optional<QString> termsText(const AuthShell &shell, const QString &name)
{
    const QString key = termsAssetKey(name, shell.languageCode());
    std::optional<QString> text = shell.readAsset(key);
    if (!text || text->trimmed().isEmpty()) {
        qCWarning(lcAuth) << "terms text missing:" << key;
        return std::nullopt;
    }
    return text->trimmed();
}

QCoro::Task<bool> showOpenAccountTerms(std::shared_ptr<AuthShell> shell)
{
    const std::optional<QString> text = termsText(*shell, QString::fromLatin1(kOpenAccountTerms));
    if (!text)
        co_return false;
    co_return co_await shell->showTerms(*text);
}

} // namespace zivra::auth
