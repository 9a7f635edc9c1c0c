/*
 * Turns home sections and service items into the rows the views draw. build() makes one row per
 * section and calls entry() for the section's own item and its trending one; entry() resolves the
 * texts and colours and takes a handle from handleOf(). itemOf() leads from that handle back to
 * the stored item. Texts are resolved while a row is built, so a language change shows only in
 * rows built afterwards.
 */
#include "section_views.h"

#include <QColor>
#include <QJsonDocument>

namespace zivra::home {

namespace {

QString colorText(const std::optional<ArgbColor> &color)
{
    // The alpha comes first: 0x80FF0000 gives "#80ff0000".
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
    // The selected and unselected forms of one item get separate handles.
    key += item.selected ? "\x01" : "\x00";
    const auto found = m_handles.constFind(key);
    if (found != m_handles.cend())
        return found.value();
    // A handle is the item's index in m_items: with two items stored, the next gets 2. Removing or
    // reordering items would make handles already given out open something else.
    const int handle = int(m_items.size());
    m_items.append(item);
    m_handles.insert(key, handle);
    return handle;
}

ServiceEntry SectionViews::entry(const ServiceItem &item)
{
    const ServiceBanner banner = item.banner.value_or(ServiceBanner());
    const QString language = lang();
    ServiceEntry entry;
    entry.handle = handleOf(item);
    entry.serviceId = int(item.id.value_or(0));
    entry.tag = item.tag.value_or(QString());
    entry.title = tr(localizedTitle(item, language));
    entry.description = tr(localizedServiceDescription(item, language));
    entry.icon = item.icon.value_or(QString());
    // The badge text is read as "ar" or "en" only, so any other language gets the "en" one.
    if (banner.title)
        entry.bannerTitle = tr(banner.title->value(language == QLatin1String("ar") ? "ar" : "en")).toUpper();
    entry.bannerBackground = colorText(banner.backgroundColor);
    entry.bannerForeground = colorText(banner.foregroundColor);
    entry.imageWithTitle = banner.imageWithTitle.value_or(0) == 1;
    if (banner.imageColor) {
        entry.imageBackground = colorText(banner.imageColor->background);
        entry.imageForeground = colorText(banner.imageColor->foreground);
    }
    entry.selected = item.selected;
    return entry;
}

QList<SectionView> SectionViews::build(const QList<HomeSection> &sections)
{
    QList<SectionView> views;
    views.reserve(sections.size());
    const QString language = lang();
    for (int i = 0; i < sections.size(); ++i) {
        const HomeSection &s = sections.at(i);
        SectionView view;
        view.index = i;
        view.type = s.type();
        view.id = int(s.section.id.value_or(0));
        view.title = tr(localizedTitle(s.section, language)).toUpper();
        view.description = tr(localizedServiceDescription(s.section, language));
        view.hasItems = s.section.items.has_value();
        // A missing list and an empty one both count 0; hasItems tells them apart.
        view.itemCount = s.section.items ? int(s.section.items->size()) : 0;
        view.self = entry(s.section);
        if (s.trending) {
            view.hasTrending = true;
            view.trending = entry(*s.trending);
        }
        views.append(std::move(view));
    }
    return views;
}

// The pointer leads into m_items, so use it before another entry() or build(), which may append
// and move the items.
const ServiceItem *SectionViews::itemOf(int handle) const
{
    return handle >= 0 && handle < m_items.size() ? &m_items.at(handle) : nullptr;
}

} // namespace zivra::home
