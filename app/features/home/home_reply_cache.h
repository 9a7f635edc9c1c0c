// The home's own reply cache: the last home reply's body, found by the
// signature the next request sends, and each sub-home page's by its path.
// Memory only, since the replies hold balances; a sign-in or a sign-out
// empties it.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zivra::home {

class HomeReplyCache
{
public:
    // None when nothing is kept under the key.
    std::optional<QJsonObject> find(const QString &key) const;
    void keep(const QString &key, QJsonObject body);
    void remove(const QString &key);
    void clear() { m_entries.clear(); }
    qsizetype size() const { return m_entries.size(); }

    // The home reply's entry is re-keyed to the signature of its reply,
    // which the next request sends.
    static QString homeKey(const QString &signature);
    static QString pageKey(const QString &path);

private:
    QHash<QString, QJsonObject> m_entries;
};

} // namespace zivra::home
