/*
 * Keeps reply bodies in one hash, where home replies and sub-home pages differ only by the form of
 * their key.
 */
#include "home_reply_cache.h"

namespace zivra::home {

std::optional<QJsonObject> HomeReplyCache::find(const QString &key) const
{
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd())
        return std::nullopt;
    return *it;
}

// A second body under the same key replaces the first.
void HomeReplyCache::keep(const QString &key, QJsonObject body) { m_entries.insert(key, std::move(body)); }

void HomeReplyCache::remove(const QString &key) { m_entries.remove(key); }

QString HomeReplyCache::homeKey(const QString &signature) { return QStringLiteral("switch/home?cacheSignature=") + signature; }

QString HomeReplyCache::pageKey(const QString &path) { return path; }

} // namespace zivra::home
