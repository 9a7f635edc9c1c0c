// One home section for a feature page: the claim-money form takes the first
// "section" of a sub-home reply when it has items, the gifts home takes it
// either way and then shows its page as loaded.
#pragma once

#include "api_response.h"
#include "service_item.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zivra::shell {

// GET of a path through the API client, read as an envelope (a failed
// request gives the failure body's envelope, which has no sections).
using SectionFetch = std::function<QCoro::Task<ApiResponse>(QString path)>;

// "switch/subHome/<homeId>", the id percent-encoded.
QString subHomePath(const QString &homeId);
std::optional<ServiceItem> firstSection(const ApiResponse &reply);

// With the route parameter "homeId": the first "section" with at least one
// item goes to `setSection`; otherwise nothing changes.
QCoro::Task<> loadHomeSectionById(SectionFetch fetch, QVariantMap routeParameters,
                                  std::function<void(ServiceItem)> setSection);
// The first "section", with or without items, goes to `setSection`; then,
// with or without "homeId", `loaded` runs.
QCoro::Task<> loadGiftsHomeSection(SectionFetch fetch, QVariantMap routeParameters,
                                   std::function<void(ServiceItem)> setSection, std::function<void()> loaded);

// The application's fetch (GET through the API client).
SectionFetch appSectionFetch();

} // namespace zivra::shell
