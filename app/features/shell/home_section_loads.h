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

// The sub-home replies.
class SectionSource
{
public:
    virtual ~SectionSource() = default;
    // GET of a path, read as an envelope (a failed request gives the
    // failure body's envelope, which has no sections).
    virtual QCoro::Task<ApiResponse> fetch(QString path) = 0;
};

// "switch/subHome/<homeId>", the id percent-encoded.
QString subHomePath(const QString &homeId);
std::optional<ServiceItem> firstSection(const ApiResponse &reply);

// With the route parameter "homeId": the first "section" with at least one
// item goes to `setSection`; otherwise nothing changes.
QCoro::Task<> loadHomeSectionById(SectionSource &source, QVariantMap routeParameters,
                                  std::function<void(ServiceItem)> setSection);
// The first "section", with or without items, goes to `setSection`; then,
// with or without "homeId", `loaded` runs.
QCoro::Task<> loadGiftsHomeSection(SectionSource &source, QVariantMap routeParameters,
                                   std::function<void(ServiceItem)> setSection, std::function<void()> loaded);

} // namespace zivra::shell
