#pragma once

// Server-driven services and menus: service items with banners, nested items
// and version gates, and the colour, icon and text-map conventions they share.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

// An {"ar", "en"} text map.
using LocalizedText = QMap<QString, QString>;

// A text value becomes the same text under "ar" and "en"; an object keeps
// its text entries.
std::optional<LocalizedText> readLocalizedText(const QJsonValue &v);
// Only an object is accepted.
std::optional<LocalizedText> readLocalizedObject(const QJsonValue &v);
QJsonObject localizedTextToJson(const LocalizedText &t);

// The language code whose entry a text map shows: the locale's language
// (current codes, e.g. "he" for "iw"); with supportedOnly, "en" unless it is
// "en" or "ar".
QString currentLanguageCode(const QLocale &locale = QLocale(), bool supportedOnly = false);
QString currentLanguageCode(const QString &languageCode, bool supportedOnly);

bool isHexText(const QString &text);
// Removes every server base URL followed by "/" (the base URLs the
// application set, in order).
std::optional<QString> stripBaseUrls(const std::optional<QString> &text);

// Colours travel as "#AARRGGBB" (or "#RRGGBB", opaque); held as ARGB.
using ArgbColor = quint32;
std::optional<ArgbColor> parseHexColor(const QString &text);
QString colorToHex(ArgbColor color);

struct ImageColor {
    std::optional<ArgbColor> background;
    std::optional<ArgbColor> foreground;
};

struct ServiceBanner {
    std::optional<ArgbColor> backgroundColor;
    std::optional<ArgbColor> foregroundColor;
    std::optional<qint64> imageWithTitle;
    std::optional<ImageColor> imageColor;
    std::optional<LocalizedText> title;
    std::optional<QMap<QString, QString>> image;

    static ServiceBanner fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct ServiceItem {
    std::optional<qint64> id;
    std::optional<QString> tag;
    std::optional<QString> type;
    std::optional<QString> icon;
    std::optional<char32_t> iconGlyph; // code point in the "MaterialIcons" font
    std::optional<ServiceBanner> banner;
    std::optional<QString> url;
    std::optional<QString> help_url;
    std::optional<qint64> status;
    std::optional<QString> status_type;
    qint64 quick_access = 0;
    qint64 allow_more = 0;
    qint64 app_version = 0; // build number the item needs when status is 3
    std::optional<qint64> service_id;
    std::optional<qint64> trending_service;
    bool selected = false; // screen state, never sent
    std::optional<QList<ServiceItem>> items;
    std::optional<QStringList> os_types;
    std::optional<LocalizedText> title;
    std::optional<LocalizedText> description;

    // An item made in code: shown in quick access, the text under both languages.
    static ServiceItem make(const QString &titleText, const QString &descriptionText = QString());

    static ServiceItem fromJson(const QJsonObject &obj);
    // Reads every element, then drops the items this client may not show
    // (version gate and platform filter), keeping the server's order.
    static std::optional<QList<ServiceItem>> listFromJson(const QJsonValue &v);
    static QJsonArray listToJson(const QList<ServiceItem> &items);
    QJsonObject toJson() const;
};

} // namespace zivra
