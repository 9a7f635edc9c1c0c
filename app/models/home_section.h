// A server-defined section of the dashboard or a sub-home page, with the
// trending child taken out of its items. The home lays them out; the inbox
// finds the services a notification may open among them.
#pragma once

#include "service_item.h"

#include <QList>

#include <optional>

namespace zivra {

struct HomeSection
{
    ServiceItem section;
    std::optional<ServiceItem> trending;

    QString type() const { return section.type.value_or(QString()); }
};

// Sections of types "section" and "offerWithCards" with a "trending_service"
// lose the first child of that id to their trending item; an id that
// matches no child changes nothing.
QList<HomeSection> processHomeSections(const QList<ServiceItem> &services);
QList<ServiceItem> sectionItems(const QList<HomeSection> &sections);

} // namespace zivra
