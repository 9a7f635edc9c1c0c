/*
 * Turns a route's "homeId" into a sub-home path, awaits the reply and hands the first item of type
 * "section" to the caller's callback. Both loads share the helpers below and part only in how they
 * treat an empty section and how they end.
 */
#include "home_section_loads.h"

#include <QUrl>

namespace zivra::shell {

namespace {
QString homeIdOf(const QVariantMap &parameters)
{
    const QVariant id = parameters.value(QStringLiteral("homeId"));
    return id.isValid() && !id.isNull() ? id.toString() : QString();
}
} // namespace

QString subHomePath(const QString &homeId)
{
    // Encoding keeps the id in one path segment: "a/b" becomes "a%2Fb".
    return QStringLiteral("switch/subHome/") + QString::fromLatin1(QUrl::toPercentEncoding(homeId));
}

std::optional<ServiceItem> firstSection(const ApiResponse &reply)
{
    for (const ServiceItem &item : reply.services.value_or(QList<ServiceItem>())) {
        if (item.type == QStringLiteral("section"))
            return item;
    }
    return std::nullopt;
}

// The map and the callback are taken by value so that they live on across the await; `source` is a
// reference and must outlive the load.
QCoro::Task<> loadHomeSectionById(SectionSource &source, QVariantMap routeParameters,
                                  std::function<void(ServiceItem)> setSection)
{
    const QString homeId = homeIdOf(routeParameters);
    if (homeId.isEmpty())
        co_return;
    const ApiResponse reply = co_await source.fetch(subHomePath(homeId));
    const std::optional<ServiceItem> section = firstSection(reply);
    if (section && !section->items.value_or(QList<ServiceItem>()).isEmpty() && setSection)
        setSection(*section);
}

QCoro::Task<> loadGiftsHomeSection(SectionSource &source, QVariantMap routeParameters,
                                   std::function<void(ServiceItem)> setSection, std::function<void()> loaded)
{
    const QString homeId = homeIdOf(routeParameters);
    if (!homeId.isEmpty()) {
        const ApiResponse reply = co_await source.fetch(subHomePath(homeId));
        if (const std::optional<ServiceItem> section = firstSection(reply); section && setSection)
            setSection(*section);
    }
    if (loaded)
        loaded();
}

} // namespace zivra::shell
