/*
 * Declares the records for options, stories and unread counters, each with a fromJson and toJson
 * pair. An optional field is unset when its key was absent or unreadable, so test it before use;
 * plain fields fall back to a default instead.
 */
#pragma once

// Offers, news and nested options; the stories ring; unread counters.

#include "service_item.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct OptionItem {
    QString id;
    std::optional<QString> icon;
    // Derived from icon by fromJson when that text is a hexadecimal code point; changing icon
    // later does not update it.
    std::optional<char32_t> iconGlyph;
    std::optional<QString> url;
    std::optional<qint64> status;
    // A number rather than a bool, so a value other than 0 or 1 is kept as sent.
    qint64 enabled = 1;
    std::optional<QDateTime> date;
    // Unset, not empty, when the nesting guard stopped the read.
    std::optional<QList<OptionItem>> services;
    std::optional<LocalizedText> name;
    std::optional<LocalizedText> description;
    std::optional<LocalizedText> message;

    static OptionItem fromJson(const QJsonObject &obj);
    static std::optional<QList<OptionItem>> listFromJson(const QJsonValue &v);
    QJsonObject toJson() const;

    // The name in the application's language ("en" unless it is Arabic).
    QString localizedName(const QLocale &locale = QLocale()) const;
};

struct StorySlide {
    QString image;
    std::optional<QString> url;
    std::optional<qint64> duration;

    static StorySlide fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct Story {
    QString id;
    std::optional<QString> icon;
    std::optional<QList<StorySlide>> items;

    static Story fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct NotificationCount {
    std::optional<QString> messageType;
    std::optional<qint64> unReadCount;

    static NotificationCount fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

struct NotificationSummary {
    std::optional<qint64> total;
    std::optional<QList<NotificationCount>> items;

    static NotificationSummary fromJson(const QJsonObject &obj);
    QJsonObject toJson() const;
};

} // namespace zivra
