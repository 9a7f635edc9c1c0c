/*
 * Searches the dashboard's quick-access candidates by title and passes the chosen one on.
 * searchServices() filters the candidates into m_matches and gives the same list to the row model,
 * so a row's index is also an index into m_matches. choose() relies on that; it and cancel() both
 * close the page through the navigator.
 */
#include "service_search_controller.h"

#include "home_logging.h"

#include <QSet>

namespace zivra::home {


QList<ServiceItem> withoutDuplicates(const QList<ServiceItem> &items)
{
    QList<ServiceItem> result;
    QSet<QString> seen;
    for (const ServiceItem &item : items) {
        // The prefixes keep tag "7" and id 7 apart. Items with neither tag nor id share "i:0", so
        // only the first of them stays.
        const QString key = item.tag && !item.tag->isEmpty() ? QStringLiteral("t:") + *item.tag
                                                             : QStringLiteral("i:") + QString::number(item.id.value_or(0));
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append(item);
    }
    return result;
}

ServiceSearchController::ServiceSearchController(HomeDashboard &dashboard, HomeLocale &locale, Navigator &navigator,
                                                 QObject *parent)
    : QObject(parent)
    , m_dashboard(dashboard)
    , m_navigator(navigator)
{
    HomeLocale *texts = &locale;
    // The locale is asked on each call, so a later search follows a language change; it must
    // outlive this controller.
    m_rows.setText([texts](const QString &key) { return texts->translate(key); }, [texts] { return texts->languageCode(); });
}

void ServiceSearchController::searchServices(const QString &term)
{
    qCDebug(lcHome).noquote() << "Search term: " + term;
    if (m_query != term) {
        m_query = term;
        Q_EMIT queryChanged();
    }
    const QList<ServiceItem> candidates = withoutDuplicates(quickAccessCandidates(m_dashboard.sections()));
    // The query has already changed here, while the matches stay from the search before.
    if (candidates.isEmpty())
        return;
    const QString language = m_rows.lang() == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
    const QString needle = term.toLower();
    m_matches.clear();
    for (const ServiceItem &candidate : candidates) {
        // Both sides are lowered, so case does not matter; an empty term matches every candidate.
        if (localizedTitle(candidate, language).toLower().contains(needle))
            m_matches.append(candidate);
    }
    m_views.setItems(m_matches);
    Q_EMIT matchesChanged();
    if (!m_matches.isEmpty())
        qCDebug(lcHome).noquote() << QStringLiteral("Found %1 results").arg(m_matches.size());
}

void ServiceSearchController::choose(int index)
{
    if (index < 0 || index >= m_matches.size())
        return;
    const ServiceItem item = m_matches.at(index);
    // Back comes first, so that it closes the search page and not the page the service opens.
    m_navigator.back(QVariant::fromValue(item));
    m_dashboard.openService(item);
}

void ServiceSearchController::cancel()
{
    m_navigator.back(QVariant::fromValue(ServiceItem()));
}

} // namespace zivra::home
