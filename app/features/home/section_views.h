// The sections and their service items as the views draw them: plain maps
// in the current language, each item with a handle to open it by.
#pragma once

#include "home_sections.h"

#include <QVariant>

#include <functional>

namespace zivra::home {

class SectionViews
{
public:
    using Translate = std::function<QString(const QString &)>;

    void setText(Translate translate, std::function<QString()> languageCode);

    // Forgets every handle given out before.
    QVariantList build(const QList<HomeSection> &sections);
    QVariantMap item(const ServiceItem &item);
    // A section card's entries at `columns` columns (all with 0).
    QVariantList cardItems(const QList<HomeSection> &sections, int sectionIndex, int columns, bool allowMore);
    const ServiceItem *itemOf(int handle) const;

    QString tr(const QString &key) const { return m_translate ? m_translate(key) : key; }
    QString lang() const { return m_languageCode ? m_languageCode() : QStringLiteral("en"); }

private:
    Translate m_translate;
    std::function<QString()> m_languageCode;
    QList<ServiceItem> m_items;
};

} // namespace zivra::home
