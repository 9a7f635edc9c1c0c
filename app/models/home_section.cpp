/*
 * Wraps each service in a section and moves the trending child out of its items, then offers the
 * way back to a plain list of services. One section comes out per service, in the same order.
 */
#include "home_section.h"

#include <algorithm>

namespace zivra {

QList<HomeSection> processHomeSections(const QList<ServiceItem> &services)
{
    QList<HomeSection> sections;
    sections.reserve(services.size());
    for (const ServiceItem &service : services) {
        HomeSection section{service, std::nullopt};
        const QString type = section.type();
        if ((type == QLatin1String("section") || type == QLatin1String("offerWithCards")) && service.trending_service
            && section.section.items) {
            // Refers to the section's own copy of the items, so the caller's services keep all
            // their children.
            QList<ServiceItem> &items = *section.section.items;
            auto it = std::find_if(items.begin(), items.end(),
                                   [&service](const ServiceItem &child) { return child.id == service.trending_service; });
            if (it != items.end()) {
                // The child is copied before the erase, which invalidates the iterator. Later
                // children with the same id stay in the list.
                section.trending = *it;
                items.erase(it);
            }
        }
        sections.append(std::move(section));
    }
    return sections;
}

QList<ServiceItem> sectionItems(const QList<HomeSection> &sections)
{
    QList<ServiceItem> items;
    // The services returned lack the children that were taken out as trending; those are not added
    // back.
    for (const HomeSection &section : sections)
        items.append(section.section);
    return items;
}

} // namespace zivra
