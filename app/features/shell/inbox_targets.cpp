/*
 * Flattens the home's sections into the services that can be opened, then finds one by id for a
 * notification. A separate check tells whether a url begins with a known route's name.
 */
#include "inbox_targets.h"

namespace zivra::shell {

namespace {

bool hasUrl(const ServiceItem &item)
{
    return item.url && !item.url->isEmpty();
}

} // namespace

QList<ServiceItem> openableServices(const QList<HomeSection> &sections, int buildNumber)
{
    QList<ServiceItem> flat;
    for (const HomeSection &section : sections) {
        // A trending item is taken without the url check that children get, so a lookup can match
        // it and still return no url.
        if (section.trending && section.trending->quick_access == 1)
            flat.append(*section.trending);
        const QList<ServiceItem> children = section.section.items.value_or(QList<ServiceItem>());
        // A section whose children all lack a url adds nothing; its own url counts only when it
        // has no children.
        if (!children.isEmpty()) {
            for (const ServiceItem &child : children) {
                if (hasUrl(child))
                    flat.append(child);
            }
        } else if (hasUrl(section.section)) {
            flat.append(section.section);
        }
    }
    QList<ServiceItem> kept;
    for (const ServiceItem &item : flat) {
        if (item.status == 2 || item.app_version > buildNumber)
            continue;
        kept.append(item);
    }
    return kept;
}

std::optional<QString> notificationServiceUrl(const QList<HomeSection> &sections, const QString &serviceId,
                                              int buildNumber)
{
    for (const ServiceItem &item : openableServices(sections, buildNumber)) {
        // Ids are compared as decimal text: 7 matches "7" but not "07".
        if (item.id && QString::number(*item.id) == serviceId)
            return item.url;
    }
    return std::nullopt;
}

bool urlNamesRoute(const QString &url, const QStringList &routePaths)
{
    for (const QString &path : routePaths) {
        // "/app/mail:id" is cut to "/app/mail". A path starting with ':' leaves an empty name,
        // which would match any url, so it is skipped.
        const QString name = path.section(QLatin1Char(':'), 0, 0);
        if (!name.isEmpty() && url.startsWith(name))
            return true;
    }
    return false;
}

} // namespace zivra::shell
