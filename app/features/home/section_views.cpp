#include "section_views.h"

#include <QColor>
#include <QJsonDocument>

namespace zivra::home {

namespace {

QString colorText(const std::optional<ArgbColor> &color)
{
    return color ? QColor::fromRgba(*color).name(QColor::HexArgb) : QString();
}

} // namespace

void SectionViews::setText(Translate translate, std::function<QString()> languageCode)
{
    m_translate = std::move(translate);
    m_languageCode = std::move(languageCode);
}

int SectionViews::handleOf(const ServiceItem &item)
{
    QByteArray key = QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact);
    key += item.selected ? "\x01" : "\x00";
    const auto found = m_handles.constFind(key);
    if (found != m_handles.cend())
        return found.value();
    const int handle = int(m_items.size());
    m_items.append(item);
    m_handles.insert(key, handle);
    return handle;
}

QVariantMap SectionViews::item(const ServiceItem &item)
{
    const int handle = handleOf(item);
    const ServiceBanner banner = item.banner.value_or(ServiceBanner());
    const QString language = lang();
    return {
        {"handle", handle},
        {"id", item.id.value_or(0)},
        {"tag", item.tag.value_or(QString())},
        {"title", tr(localizedTitle(item, language))},
        {"description", tr(localizedServiceDescription(item, language))},
        {"icon", item.icon.value_or(QString())},
        {"bannerTitle", banner.title ? tr(banner.title->value(language == QLatin1String("ar") ? "ar" : "en")).toUpper() : QString()},
        {"bannerBackground", colorText(banner.backgroundColor)},
        {"bannerForeground", colorText(banner.foregroundColor)},
        {"imageWithTitle", banner.imageWithTitle.value_or(0) == 1},
        {"imageBackground", banner.imageColor ? colorText(banner.imageColor->background) : QString()},
        {"imageForeground", banner.imageColor ? colorText(banner.imageColor->foreground) : QString()},
        {"selected", item.selected},
    };
}

QVariantList SectionViews::build(const QList<HomeSection> &sections)
{
    QVariantList views;
    const QString language = lang();
    for (int i = 0; i < sections.size(); ++i) {
        const HomeSection &s = sections.at(i);
        QVariantMap view{
            {"index", i},
            {"type", s.type()},
            {"id", s.section.id.value_or(0)},
            {"title", tr(localizedTitle(s.section, language)).toUpper()},
            {"description", tr(localizedServiceDescription(s.section, language))},
            {"hasItems", s.section.items.has_value()},
            {"itemCount", s.section.items ? int(s.section.items->size()) : 0},
            {"self", item(s.section)},
        };
        if (s.trending)
            view.insert(QStringLiteral("trending"), item(*s.trending));
        views.append(view);
    }
    return views;
}

QVariantList SectionViews::cardItems(const QList<HomeSection> &sections, int sectionIndex, int columns, bool allowMore)
{
    QVariantList list;
    if (sectionIndex < 0 || sectionIndex >= sections.size())
        return list;
    for (const ServiceItem &entry : sectionCardItems(sections.at(sectionIndex).section, columns, allowMore, tr(QStringLiteral("View More.."))))
        list.append(item(entry));
    return list;
}

const ServiceItem *SectionViews::itemOf(int handle) const
{
    return handle >= 0 && handle < m_items.size() ? &m_items.at(handle) : nullptr;
}

} // namespace zivra::home
