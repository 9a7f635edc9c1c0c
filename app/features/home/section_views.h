// The sections and their service items as the views draw them: plain maps
// in the current language, each item with a handle to open it by.
#pragma once

#include "home_sections.h"

#include <QHash>
#include <QVariant>

#include <functional>

namespace zivra::home {

class SectionViews
{
public:
    using Translate = std::function<QString(const QString &)>;

    void setText(Translate translate, std::function<QString()> languageCode);

    // Handles stay valid across builds: a view that is not rebuilt after a
    // reload (its sections came back the same) still opens its items. An
    // item equal to one handed out before gets that one's handle.
    QVariantList build(const QList<HomeSection> &sections);
    QVariantMap item(const ServiceItem &item);
    // A section card's entries at `columns` columns (all with 0).
    QVariantList cardItems(const QList<HomeSection> &sections, int sectionIndex, int columns, bool allowMore);
    const ServiceItem *itemOf(int handle) const;

    QString tr(const QString &key) const { return m_translate ? m_translate(key) : key; }
    QString lang() const { return m_languageCode ? m_languageCode() : QStringLiteral("en"); }

private:
    int handleOf(const ServiceItem &item);

    Translate m_translate;
    std::function<QString()> m_languageCode;
    QList<ServiceItem> m_items;
    QHash<QByteArray, int> m_handles;
};

} // namespace zivra::home
