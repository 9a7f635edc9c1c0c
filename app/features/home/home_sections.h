// The server-defined sections of the dashboard and the sub-home pages: the
// trending item of a section, the quick-access candidates and the
// customer's saved order, and the texts of an item in the current language.
#pragma once

#include "home_section.h"
#include "service_item.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace zivra::home {

using zivra::HomeSection;
using zivra::processHomeSections;
using zivra::sectionItems;

// Walks the sections other than "quickSection", in order: the trending item,
// then the children (or the section itself without children), each when its
// quick access is 1. Duplicates stay.
QList<ServiceItem> quickAccessCandidates(const QList<HomeSection> &sections);

// The stored "quickAccess" JSON as tags; anything unreadable is no tags.
QStringList storedQuickAccessTags(const QString &json);
QString quickAccessJson(const QStringList &tags);
// The stored choices are each customer's own: one object from the
// customer's id to their list. A bare list stored before names no owner
// and is nobody's; an empty id has no choices and keeps none.
QStringList customerQuickAccessTags(const QString &stored, const QString &customer);
QString withCustomerQuickAccess(const QString &stored, const QString &customer, const QStringList &tags);

// Fills the first "quickSection" with the candidates whose tag is stored,
// in the stored order; nothing when quick access is not allowed.
void applySavedQuickAccess(QList<HomeSection> &sections, bool allowed, const QStringList &storedTags);

// The editor's list: every candidate, the stored ones selected and first,
// in the stored order; the others keep theirs.
QList<ServiceItem> quickAccessEditorItems(const QList<HomeSection> &sections, const QStringList &storedTags);
// Takes the entry at `from` out and puts it at `to` (counted after the removal).
void moveEntry(QList<ServiceItem> &items, int from, int to);
QStringList selectedTags(const QList<ServiceItem> &items);

// Title and description in a language ("ar", else "en").
QString localizedTitle(const ServiceItem &item, const QString &languageCode);
QString localizedServiceDescription(const ServiceItem &item, const QString &languageCode);

// The "View More.." entry of a section card, opening its sub-home page.
ServiceItem viewMoreItem(const ServiceItem &section, const QString &viewMoreText);
// What a section card shows with c columns: every item, or the first c - 1
// and "View More.." when more may be offered and there are more than c.
QList<ServiceItem> sectionCardItems(const ServiceItem &section, int columns, bool allowMore,
                                    const QString &viewMoreText);

} // namespace zivra::home
