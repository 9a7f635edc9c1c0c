/*
 * Swaps the card number at the end of a location for a counted key and turns keys back into
 * numbers. The two hashes mirror each other and are filled together in keyOf; entries are not
 * removed, so the size plus one is always an unused key number.
 */
#include "card_route_keys.h"

#include <QUrl>

namespace zivra::cards {

std::optional<QString> CardRouteKeys::redirect(const QString &name)
{
    const qsizetype queryAt = name.indexOf(QLatin1Char('?'));
    const QString path = queryAt < 0 ? name : name.left(queryAt);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString segment = path.mid(slash + 1);
    // A known key is left alone, which ends the redirecting: "/a/123?x=1" becomes "/a/card1?x=1",
    // and that location yields nothing. Any other last segment is taken for a number.
    if (slash < 0 || segment.isEmpty() || m_numbers.contains(segment))
        return std::nullopt;
    const QString number = QUrl::fromPercentEncoding(segment.toUtf8());
    return path.left(slash + 1) + keyOf(number) + (queryAt < 0 ? QString() : name.mid(queryAt));
}

QString CardRouteKeys::numberOf(const QString &key) const
{
    return m_numbers.value(key);
}

QString CardRouteKeys::keyOf(const QString &number)
{
    if (const auto known = m_keys.constFind(number); known != m_keys.constEnd())
        return *known;
    // Counted, so that a key says nothing of the number it stands for.
    const QString key = QStringLiteral("card%1").arg(m_keys.size() + 1);
    m_keys.insert(number, key);
    m_numbers.insert(key, number);
    return key;
}

} // namespace zivra::cards
