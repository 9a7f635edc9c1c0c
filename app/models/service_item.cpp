/*
 * Reads and writes the server-driven service items, together with the text, colour and icon
 * conversions they need. ServiceItem::listFromJson is the entry for whole menus: it reads the
 * elements through fromJson, which comes back to it for nested items, and then filters the result
 * at that level. The base URLs and the build number are asked for at the moment of parsing, so
 * they have to be set before a list is read; a later change does not alter items already built.
 */
#include "service_item.h"

#include "json_fields.h"
#include "model_environment.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace zivra {

std::optional<LocalizedText> readLocalizedText(const QJsonValue &v)
{
    if (v.isString())
        return LocalizedText{{QStringLiteral("ar"), v.toString()}, {QStringLiteral("en"), v.toString()}};
    return readLocalizedObject(v);
}

std::optional<LocalizedText> readLocalizedObject(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    LocalizedText t;
    const QJsonObject obj = v.toObject();
    // Entries that are not text are dropped; an object without text entries still gives an empty
    // map, not nullopt.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (it.value().isString())
            t.insert(it.key(), it.value().toString());
    }
    return t;
}

QJsonObject localizedTextToJson(const LocalizedText &t)
{
    QJsonObject obj;
    for (auto it = t.begin(); it != t.end(); ++it)
        obj.insert(it.key(), it.value());
    return obj;
}

QString currentLanguageCode(const QString &languageCode, bool supportedOnly)
{
    // Deprecated codes in their current form, as locales report them.
    static const QMap<QString, QString> replaced = {
        {QStringLiteral("in"), QStringLiteral("id")}, {QStringLiteral("iw"), QStringLiteral("he")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
    };
    // Codes not in the table pass through unchanged. "iw" becomes "he", and with supportedOnly
    // then "en".
    const QString code = replaced.value(languageCode, languageCode);
    if (!supportedOnly)
        return code;
    return code == QLatin1String("ar") ? code : QStringLiteral("en");
}

QString currentLanguageCode(const QLocale &locale, bool supportedOnly)
{
    return currentLanguageCode(QLocale::languageToCode(locale.language()), supportedOnly);
}

bool isHexText(const QString &text)
{
    // Static, so the pattern is built once; the + makes empty text fail.
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]+$"));
    return hex.match(text).hasMatch();
}

std::optional<QString> stripBaseUrls(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString out = *text;
    for (const QString &base : modelServerBaseUrls()) {
        // An empty base would leave just "/" to remove and strip all slashes from the text. For
        // other bases each occurrence goes, not only one at the start.
        if (!base.isEmpty())
            out.remove(base + QLatin1Char('/'));
    }
    return out;
}

std::optional<ArgbColor> parseHexColor(const QString &text)
{
    QString hex = text;
    // This length is taken as a colour without alpha, so an opaque "ff" goes in front, before the
    // # is removed: "#336699" becomes "ff#336699", then "ff336699", which reads as 0xff336699.
    if (hex.size() == 6 || hex.size() == 7)
        hex.prepend(QStringLiteral("ff"));
    hex.remove(QLatin1Char('#'));
    // Eight hex digits fill the 32 bits of ArgbColor, so longer text is refused. The hex test also
    // keeps out an "0x" prefix, which toUInt would accept in base 16.
    if (hex.isEmpty() || hex.size() > 8 || !isHexText(hex))
        return std::nullopt;
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return ArgbColor(value);
}

QString colorToHex(ArgbColor color)
{
    // Padded to eight digits: without that, 0x00ff0000 would come out as "#ff0000", which
    // parseHexColor reads back as opaque red.
    return QStringLiteral("#%1").arg(color, 8, 16, QLatin1Char('0'));
}

namespace {

std::optional<ArgbColor> readColor(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    return parseHexColor(v.toString());
}

std::optional<char32_t> glyphOf(const std::optional<QString> &icon)
{
    // Six digits are enough for 0x10FFFF, the last Unicode code point, and the limit keeps the
    // number inside 32 bits, so toUInt needs no ok flag. "e88a" gives U+E88A, while a longer text
    // or a plain name gives no glyph.
    if (!icon || !isHexText(*icon) || icon->size() > 6)
        return std::nullopt;
    const uint cp = icon->toUInt(nullptr, 16);
    if (cp == 0 || cp > 0x10FFFF)
        return std::nullopt;
    return char32_t(cp);
}

// The caller must have icon or glyph set, as the glyph is dereferenced untested when icon is
// absent. A glyph of 0xE88A is written as "e88a".
QString iconText(const std::optional<QString> &icon, const std::optional<char32_t> &glyph)
{
    if (icon)
        return *icon;
    return QString::number(uint(*glyph), 16);
}

} // namespace

ServiceBanner ServiceBanner::fromJson(const QJsonObject &obj)
{
    ServiceBanner b;
    b.backgroundColor = readColor(obj.value(QLatin1String("backgroundColor")));
    b.foregroundColor = readColor(obj.value(QLatin1String("foregroundColor")));
    b.imageWithTitle = json::integerFromText(obj.value(QLatin1String("imageWithTitle")));
    // An object without readable colours still sets imageColor, with both parts unset.
    if (const auto ic = json::object(obj.value(QLatin1String("imageColor")))) {
        ImageColor c;
        c.background = readColor(ic->value(QLatin1String("background")));
        c.foreground = readColor(ic->value(QLatin1String("foreground")));
        b.imageColor = c;
    }
    b.title = readLocalizedText(obj.value(QLatin1String("title")));
    if (const auto images = json::object(obj.value(QLatin1String("image")))) {
        QMap<QString, QString> map;
        for (auto it = images->begin(); it != images->end(); ++it) {
            // The dereference holds because stripBaseUrls returns a value whenever it is given
            // one.
            if (it.value().isString())
                map.insert(it.key(), *stripBaseUrls(it.value().toString()));
        }
        b.image = map;
    }
    return b;
}

QJsonObject ServiceBanner::toJson() const
{
    QJsonObject obj;
    if (title)
        obj.insert(QStringLiteral("title"), localizedTextToJson(*title));
    if (backgroundColor)
        obj.insert(QStringLiteral("backgroundColor"), colorToHex(*backgroundColor));
    if (foregroundColor)
        obj.insert(QStringLiteral("foregroundColor"), colorToHex(*foregroundColor));
    json::putIfSet(obj, "imageWithTitle", imageWithTitle);
    if (imageColor) {
        QJsonObject ic;
        if (imageColor->background)
            ic.insert(QStringLiteral("backgroundColor"), colorToHex(*imageColor->background));
        if (imageColor->foreground)
            ic.insert(QStringLiteral("foregroundColor"), colorToHex(*imageColor->foreground));
        obj.insert(QStringLiteral("imageColor"), ic);
    }
    if (image)
        obj.insert(QStringLiteral("image"), localizedTextToJson(*image));
    return obj;
}

ServiceItem ServiceItem::make(const QString &titleText, const QString &descriptionText)
{
    ServiceItem s;
    s.quick_access = 1;
    s.allow_more = 0;
    s.title = LocalizedText{{QStringLiteral("ar"), titleText}, {QStringLiteral("en"), titleText}};
    s.description = LocalizedText{{QStringLiteral("ar"), descriptionText}, {QStringLiteral("en"), descriptionText}};
    return s;
}

ServiceItem ServiceItem::fromJson(const QJsonObject &obj)
{
    ServiceItem s;
    s.id = json::integer(obj.value(QLatin1String("id")));
    s.tag = json::text(obj.value(QLatin1String("tag")));
    s.type = json::text(obj.value(QLatin1String("type")));
    s.icon = stripBaseUrls(json::text(obj.value(QLatin1String("icon"))));
    // Taken after the base URLs are stripped, since an icon text that still carried one would fail
    // the hex test.
    s.iconGlyph = glyphOf(s.icon);
    if (const auto banner = json::object(obj.value(QLatin1String("banner"))))
        s.banner = ServiceBanner::fromJson(*banner);
    s.url = json::text(obj.value(QLatin1String("url")));
    s.help_url = json::text(obj.value(QLatin1String("help_url")));
    s.status = json::integerFromText(obj.value(QLatin1String("status")));
    s.status_type = json::text(obj.value(QLatin1String("status_type")));
    // These three are plain numbers, so a value that cannot be read becomes 0; for app_version
    // that lets the item pass the gate on a build number of 0 or more.
    s.quick_access = json::integerFromText(obj.value(QLatin1String("quick_access"))).value_or(0);
    s.allow_more = json::integerFromText(obj.value(QLatin1String("allow_more"))).value_or(0);
    s.app_version = json::integerFromText(obj.value(QLatin1String("app_version"))).value_or(0);
    s.service_id = json::integerFromText(obj.value(QLatin1String("service_id")));
    s.trending_service = json::integerFromText(obj.value(QLatin1String("trending_service")));
    // Nested lists go through the same filter, so an item can stay in the menu with an empty list
    // when its children are all dropped.
    s.items = listFromJson(obj.value(QLatin1String("items")));
    s.os_types = json::textFormList(obj.value(QLatin1String("os_types")));
    s.title = readLocalizedText(obj.value(QLatin1String("title")));
    s.description = readLocalizedText(obj.value(QLatin1String("description")));
    return s;
}

std::optional<QList<ServiceItem>> ServiceItem::listFromJson(const QJsonValue &v)
{
    // Items can nest, and each level calls this function again through fromJson; beyond the depth
    // limit the list is absent and its elements are not read.
    const json::NestingGuard guard;
    if (guard.tooDeep())
        return std::nullopt;
    const auto all = json::objectList<ServiceItem>(v, &ServiceItem::fromJson);
    if (!all)
        return std::nullopt;
    const qint64 build = modelAppBuildNumber();
    QList<ServiceItem> kept;
    for (const ServiceItem &s : *all) {
        // An unset status does not equal 3, so such items pass. With build 120, a status 3 item
        // that asks for 121 is dropped and one that asks for 120 stays.
        if (s.status == 3 && s.app_version > build)
            continue;
        // No os_types means no platform limit, while a list without "android", even an empty one,
        // drops the item.
        if (s.os_types && !s.os_types->contains(QLatin1String("android")))
            continue;
        kept.append(s);
    }
    return kept;
}

QJsonArray ServiceItem::listToJson(const QList<ServiceItem> &items)
{
    return json::writeList(items);
}

QJsonObject ServiceItem::toJson() const
{
    QJsonObject obj;
    json::putIfSet(obj, "id", id);
    json::putIfSet(obj, "tag", tag);
    json::putIfSet(obj, "type", type);
    if (title)
        obj.insert(QStringLiteral("title"), localizedTextToJson(*title));
    if (description)
        obj.insert(QStringLiteral("description"), localizedTextToJson(*description));
    // Testing both here meets the precondition of iconText.
    if (icon || iconGlyph)
        obj.insert(QStringLiteral("icon"), iconText(icon, iconGlyph));
    if (banner)
        obj.insert(QStringLiteral("banner"), banner->toJson());
    json::putIfSet(obj, "url", url);
    json::putIfSet(obj, "help_url", help_url);
    json::putIfSet(obj, "status", status);
    json::putIfSet(obj, "status_type", status_type);
    obj.insert(QStringLiteral("quick_access"), quick_access);
    obj.insert(QStringLiteral("allow_more"), allow_more);
    obj.insert(QStringLiteral("app_version"), app_version);
    json::putIfSet(obj, "service_id", service_id);
    json::putIfSet(obj, "trending_service", trending_service);
    json::putIfSet(obj, "os_types", os_types);
    // Written even when absent, as an empty array, so the output does not tell an unset list from
    // an empty one.
    obj.insert(QStringLiteral("items"), items ? json::writeList(*items) : QJsonArray());
    return obj;
}

} // namespace zivra
