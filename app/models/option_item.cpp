/*
 * Reads and writes the option, story and unread counter records. Options nest: fromJson reads
 * "services" through listFromJson, which calls fromJson again for each element, and a nesting
 * guard ends that recursion. Nested services are read but not written back.
 */
#include "option_item.h"

#include "date_text.h"
#include "json_fields.h"

namespace zivra {
namespace {

// Turns a hexadecimal icon code into its character: "e5ca" gives 0xE5CA. Any other text gives no
// glyph and stays available in the icon field.
std::optional<char32_t> glyphOf(const std::optional<QString> &icon)
{
    // Six digits are enough for the highest code point, 10FFFF, and keep the number well inside 32
    // bits.
    if (!icon || !isHexText(*icon) || icon->size() > 6)
        return std::nullopt;
    const uint cp = icon->toUInt(nullptr, 16);
    // Zero is also what toUInt returns for text it cannot convert. The upper bound is still needed
    // after the length check: "110000" has six digits but lies one past the Unicode range.
    if (cp == 0 || cp > 0x10FFFF)
        return std::nullopt;
    return char32_t(cp);
}

} // namespace

OptionItem OptionItem::fromJson(const QJsonObject &obj)
{
    OptionItem o;
    o.id = json::textForm(obj.value(QLatin1String("id"))).value_or(QString());
    o.icon = json::text(obj.value(QLatin1String("icon")));
    o.iconGlyph = glyphOf(o.icon);
    o.url = json::text(obj.value(QLatin1String("url")));
    o.status = json::integerFromText(obj.value(QLatin1String("status")));
    // An option counts as enabled unless the JSON gives a readable number that says otherwise.
    o.enabled = json::integerFromText(obj.value(QLatin1String("enabled"))).value_or(1);
    if (const auto date = json::textForm(obj.value(QLatin1String("date"))))
        o.date = parseServerDate(*date);
    o.services = listFromJson(obj.value(QLatin1String("services")));
    o.name = readLocalizedObject(obj.value(QLatin1String("name")));
    o.description = readLocalizedObject(obj.value(QLatin1String("description")));
    o.message = readLocalizedObject(obj.value(QLatin1String("message")));
    return o;
}

std::optional<QList<OptionItem>> OptionItem::listFromJson(const QJsonValue &v)
{
    // Has to be a named local: it lives until the list is read, so the nested calls made through
    // fromJson run while it is held. A list that lies too deep is read as absent, and the option
    // around it is kept.
    const json::NestingGuard guard;
    if (guard.tooDeep())
        return std::nullopt;
    return json::objectList<OptionItem>(v, &OptionItem::fromJson);
}

QJsonObject OptionItem::toJson() const
{
    QJsonObject obj;
    obj.insert(QStringLiteral("id"), id);
    if (name)
        obj.insert(QStringLiteral("name"), localizedTextToJson(*name));
    if (description)
        obj.insert(QStringLiteral("description"), localizedTextToJson(*description));
    if (message)
        obj.insert(QStringLiteral("message"), localizedTextToJson(*message));
    // The icon text as read wins; the glyph is written only for an option that has no text, 0xE5CA
    // becoming "e5ca".
    if (icon)
        obj.insert(QStringLiteral("icon"), *icon);
    else if (iconGlyph)
        obj.insert(QStringLiteral("icon"), QString::number(uint(*iconGlyph), 16));
    json::putIfSet(obj, "url", url);
    if (date)
        obj.insert(QStringLiteral("date"), formatDateTime(*date));
    json::putIfSet(obj, "status", status);
    obj.insert(QStringLiteral("enabled"), enabled);
    return obj;
}

QString OptionItem::localizedName(const QLocale &locale) const
{
    if (!name)
        return QString();
    return name->value(currentLanguageCode(locale, true));
}

StorySlide StorySlide::fromJson(const QJsonObject &obj)
{
    StorySlide s;
    // A slide without an image is kept, with an empty text in its place.
    s.image = json::textForm(obj.value(QLatin1String("image"))).value_or(QString());
    s.url = json::text(obj.value(QLatin1String("url")));
    s.duration = json::integerFromText(obj.value(QLatin1String("duration")));
    return s;
}

QJsonObject StorySlide::toJson() const
{
    QJsonObject obj{{QStringLiteral("image"), image}};
    json::putIfSet(obj, "url", url);
    json::putIfSet(obj, "duration", duration);
    return obj;
}

Story Story::fromJson(const QJsonObject &obj)
{
    Story s;
    s.id = json::textForm(obj.value(QLatin1String("id"))).value_or(QString());
    s.icon = json::text(obj.value(QLatin1String("icon")));
    s.items = json::objectList<StorySlide>(obj.value(QLatin1String("items")), &StorySlide::fromJson);
    return s;
}

QJsonObject Story::toJson() const
{
    QJsonObject obj{{QStringLiteral("id"), id}};
    json::putIfSet(obj, "icon", icon);
    // An unset list leaves the key out, while an empty one is still written.
    if (items)
        obj.insert(QStringLiteral("items"), json::writeList(*items));
    return obj;
}

NotificationCount NotificationCount::fromJson(const QJsonObject &obj)
{
    NotificationCount c;
    c.messageType = json::text(obj.value(QLatin1String("messageType")));
    c.unReadCount = json::integer(obj.value(QLatin1String("unReadCount")));
    return c;
}

QJsonObject NotificationCount::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "messageType", messageType);
    json::putIfSet(obj, "unReadCount", unReadCount);
    return obj;
}

NotificationSummary NotificationSummary::fromJson(const QJsonObject &obj)
{
    NotificationSummary s;
    // The total is taken as sent; it is neither computed from the items nor compared with them.
    s.total = json::integer(obj.value(QLatin1String("total")));
    s.items = json::objectList<NotificationCount>(obj.value(QLatin1String("items")), &NotificationCount::fromJson);
    return s;
}

QJsonObject NotificationSummary::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "total", total);
    if (items)
        obj.insert(QStringLiteral("items"), json::writeList(*items));
    return obj;
}

} // namespace zivra
