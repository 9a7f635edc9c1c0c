/*
 * Works on sections already in memory: it gathers the items that may be shortcuts, matches them
 * with the customer's stored tags and builds what the section cards show. The stored choices pass
 * through as JSON text, and reading or saving that text is left to the caller. The dashboard's
 * quick section and the editor's list both start from quickAccessCandidates, so they offer the
 * same items. selectedTags turns an edited list back into tags, whose order is the order shown
 * later.
 */
#include "home_sections.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace zivra::home {

QList<ServiceItem> quickAccessCandidates(const QList<HomeSection> &sections)
{
    QList<ServiceItem> candidates;
    for (const HomeSection &section : sections) {
        // This section is itself filled from the candidates, so walking it would offer the same
        // items twice.
        if (section.type() == QLatin1String("quickSection"))
            continue;
        if (section.trending && section.trending->quick_access == 1)
            candidates.append(*section.trending);
        // With children present the section's own quick access flag is not looked at; it counts
        // only for a section without any.
        if (section.section.items && !section.section.items->isEmpty()) {
            for (const ServiceItem &child : *section.section.items) {
                if (child.quick_access == 1)
                    candidates.append(child);
            }
        } else if (section.section.quick_access == 1) {
            candidates.append(section.section);
        }
    }
    return candidates;
}

QStringList storedQuickAccessTags(const QString &json)
{
    QStringList tags;
    // Text that is no JSON array gives an empty array here. Numbers are turned into text, so a
    // stored 12 matches the tag "12", and other kinds of value are skipped.
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    for (const QJsonValue &value : document.array()) {
        if (value.isString())
            tags.append(value.toString());
        else if (value.isDouble())
            tags.append(QString::number(value.toDouble(), 'g', 15));
    }
    return tags;
}

QString quickAccessJson(const QStringList &tags)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(tags)).toJson(QJsonDocument::Compact));
}

QStringList customerQuickAccessTags(const QString &stored, const QString &customer)
{
    if (customer.isEmpty())
        return {};
    // A bare list is no object, so it reads as empty here and gives no tags to any customer.
    const QJsonObject byCustomer = QJsonDocument::fromJson(stored.toUtf8()).object();
    const QJsonValue own = byCustomer.value(customer);
    if (!own.isArray())
        return {};
    return storedQuickAccessTags(QString::fromUtf8(QJsonDocument(own.toArray()).toJson(QJsonDocument::Compact)));
}

QString withCustomerQuickAccess(const QString &stored, const QString &customer, const QStringList &tags)
{
    // Starts from the stored object so that the other customers' lists survive the change.
    // Unreadable text starts again from an empty object.
    QJsonObject byCustomer = QJsonDocument::fromJson(stored.toUtf8()).object();
    if (!customer.isEmpty())
        byCustomer.insert(customer, QJsonArray::fromStringList(tags));
    return QString::fromUtf8(QJsonDocument(byCustomer).toJson(QJsonDocument::Compact));
}

namespace {

qsizetype tagPosition(const ServiceItem &item, const QStringList &tags)
{
    // An item without a tag gets -1, the same as one whose tag is not stored.
    return item.tag ? tags.indexOf(*item.tag) : -1;
}

} // namespace

void applySavedQuickAccess(QList<HomeSection> &sections, bool allowed, const QStringList &storedTags)
{
    if (!allowed)
        return;
    QList<ServiceItem> chosen;
    for (const ServiceItem &candidate : quickAccessCandidates(sections)) {
        if (tagPosition(candidate, storedTags) >= 0)
            chosen.append(candidate);
    }
    // The sort is stable, so candidates sharing a tag keep the order the sections gave them.
    std::stable_sort(chosen.begin(), chosen.end(), [&storedTags](const ServiceItem &a, const ServiceItem &b) {
        return tagPosition(a, storedTags) < tagPosition(b, storedTags);
    });
    for (HomeSection &section : sections) {
        if (section.type() == QLatin1String("quickSection")) {
            // Replaces whatever items the section came with, even when nothing was chosen.
            section.section.items = chosen;
            return;
        }
    }
}

QList<ServiceItem> quickAccessEditorItems(const QList<HomeSection> &sections, const QStringList &storedTags)
{
    QList<ServiceItem> items = quickAccessCandidates(sections);
    for (ServiceItem &item : items)
        item.selected = tagPosition(item, storedTags) >= 0;
    std::stable_sort(items.begin(), items.end(), [&storedTags](const ServiceItem &a, const ServiceItem &b) {
        const qsizetype pa = tagPosition(a, storedTags);
        const qsizetype pb = tagPosition(b, storedTags);
        // Positions are compared only when both are stored, as a plain comparison would put the -1
        // of the others first. Two entries that are not stored compare equal and keep their order:
        // tags b, a with candidates a, c, b give b, a, c.
        if (pa >= 0 && pb >= 0)
            return pa < pb;
        return pa >= 0 && pb < 0;
    });
    return items;
}

void moveEntry(QList<ServiceItem> &items, int from, int to)
{
    if (from < 0 || from >= items.size())
        return;
    ServiceItem item = items.takeAt(from);
    // The size is read after the removal, so the largest target means the end. In a, b, c, moving
    // 0 to 2 gives b, c, a, and so does any larger target.
    items.insert(std::clamp(to, 0, int(items.size())), std::move(item));
}

QStringList selectedTags(const QList<ServiceItem> &items)
{
    QStringList tags;
    for (const ServiceItem &item : items) {
        // A selected item without a tag is left out, since nothing could match it when the choices
        // are read back.
        if (item.selected && item.tag)
            tags.append(*item.tag);
    }
    return tags;
}

namespace {

QString textIn(const std::optional<LocalizedText> &text, const QString &languageCode)
{
    if (!text)
        return QString();
    // Any language other than "ar" reads the English text.
    const QString key = languageCode == QLatin1String("ar") ? QStringLiteral("ar") : QStringLiteral("en");
    return text->value(key);
}

} // namespace

QString localizedTitle(const ServiceItem &item, const QString &languageCode)
{
    return textIn(item.title, languageCode);
}

QString localizedServiceDescription(const ServiceItem &item, const QString &languageCode)
{
    return textIn(item.description, languageCode);
}

ServiceItem viewMoreItem(const ServiceItem &section, const QString &viewMoreText)
{
    ServiceItem more = ServiceItem::make(viewMoreText);
    more.id = -1;
    // Every section has its own: window tests and the views tell them apart.
    more.tag = QStringLiteral("more_") + QString::number(section.id.value_or(0));
    // The icon's code is given twice, as text and as a number; change both together.
    more.icon = QStringLiteral("e402");
    more.iconGlyph = 0xE402;
    more.status_type = QStringLiteral("U");
    more.quick_access = 0;
    // The titles travel in the query: encoded, so no title can add a parameter.
    const auto encode = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    // Both titles are sent, whatever the current language. A section with id 12 opens
    // /app/home/sub/12, and one without an id uses 0.
    more.url = QStringLiteral("/app/home/sub/") + QString::number(section.id.value_or(0))
        + QStringLiteral("?from=more&title_ar=") + encode(localizedTitle(section, QStringLiteral("ar")))
        + QStringLiteral("&title_en=") + encode(localizedTitle(section, QStringLiteral("en")));
    return more;
}

QList<ServiceItem> sectionCardItems(const ServiceItem &section, int columns, bool allowMore, const QString &viewMoreText)
{
    const QList<ServiceItem> items = section.items.value_or(QList<ServiceItem>());
    // With 4 columns, 6 items show as 3 and the extra entry, while 4 items show in full. A single
    // column is excluded because the extra entry would then push out every item.
    if (allowMore && section.allow_more == 1 && items.size() > columns && columns > 1) {
        QList<ServiceItem> shown = items.mid(0, columns - 1);
        shown.append(viewMoreItem(section, viewMoreText));
        return shown;
    }
    return items;
}

} // namespace zivra::home
