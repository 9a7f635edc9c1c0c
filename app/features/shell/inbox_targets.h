// Where a notification with a service id leads: the home's services that
// may open in this build.
#pragma once

#include "home_section.h"

#include <QString>

#include <optional>

namespace zivra::shell {

// The home's items flattened as the inbox looks them up: each section's
// trending item when it is in quick access, then its children that have a
// url (or the section itself when it has no children and a url); items of
// status 2 and items that need a newer build are left out. A build number
// below 0 means the build has none.
QList<ServiceItem> openableServices(const QList<HomeSection> &sections, int buildNumber);
// The url of the openable service whose id is `serviceId`.
std::optional<QString> notificationServiceUrl(const QList<HomeSection> &sections, const QString &serviceId,
                                              int buildNumber);
// Whether a url starts with the name of a route (cut before its first ':').
bool urlNamesRoute(const QString &url, const QStringList &routePaths);

} // namespace zivra::shell
