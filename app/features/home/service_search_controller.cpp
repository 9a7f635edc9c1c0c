#include "service_search_controller.h"

#include "home_logging.h"

#include <QSet>

namespace zivra {

using namespace home;

QList<ServiceItem> withoutDuplicates(const QList<ServiceItem> &items)
{
    QList<ServiceItem> result;
    QSet<QString> seen;
    for (const ServiceItem &item : items) {
        const QString key = item.tag && !item.tag->isEmpty() ? QStringLiteral("t:") + *item.tag
                                                             : QStringLiteral("i:") + QString::number(item.id.value_or(0));
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(item);
    }
    return result;
}

ServiceSearchController::ServiceSearchController(Environment env, QObject *parent)
    : QObject(parent)
    , m_env(std::move(env))
{
    m_rows.setText(m_env.translate, m_env.languageCode);
}

void ServiceSearchController::searchServices(const QString &term)
{
    qCDebug(lcHome).noquote() << "Search term: " + term;
    if (m_query != term) {
        m_query = term;
        Q_EMIT queryChanged();
    }
    const QList<ServiceItem> candidates = withoutDuplicates(m_env.candidates ? m_env.candidates() : QList<ServiceItem>());
    if (candidates.isEmpty())
        return;
    const QString language = m_rows.lang() == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
    const QString needle = term.toLower();
    m_matches.clear();
    for (const ServiceItem &candidate : candidates) {
        if (localizedTitle(candidate, language).toLower().contains(needle))
            m_matches.append(candidate);
    }
    // One view per match, in match order; the handle is the row's index.
    QList<HomeSection> none;
    m_rows.build(none);
    m_views.clear();
    for (const ServiceItem &item : std::as_const(m_matches))
        m_views.append(m_rows.item(item));
    Q_EMIT matchesChanged();
    if (!m_matches.isEmpty())
        qCDebug(lcHome).noquote() << QStringLiteral("Found %1 results").arg(m_matches.size());
}

void ServiceSearchController::choose(int index)
{
    if (index < 0 || index >= m_matches.size())
        return;
    const ServiceItem item = m_matches.at(index);
    if (m_env.close)
        m_env.close(QVariant::fromValue(item));
    if (m_env.open)
        m_env.open(item);
}

void ServiceSearchController::cancel()
{
    if (m_env.close)
        m_env.close(QVariant::fromValue(ServiceItem()));
}

} // namespace zivra
