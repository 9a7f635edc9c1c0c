// The sections and their service items as the views draw them: typed rows
// in the current language, each item with a handle to open it by.
#pragma once

#include "home_sections.h"

#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace zivra::home {

// One service item as a tile, a bubble or a banner draws it.
struct ServiceEntry
{
    Q_GADGET
    QML_VALUE_TYPE(serviceEntry)
    Q_PROPERTY(int handle MEMBER handle FINAL)
    // Not "id", which QML keeps for its own.
    Q_PROPERTY(int serviceId MEMBER serviceId FINAL)
    Q_PROPERTY(QString tag MEMBER tag FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString description MEMBER description FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QString bannerTitle MEMBER bannerTitle FINAL)
    Q_PROPERTY(QString bannerBackground MEMBER bannerBackground FINAL)
    Q_PROPERTY(QString bannerForeground MEMBER bannerForeground FINAL)
    Q_PROPERTY(bool imageWithTitle MEMBER imageWithTitle FINAL)
    Q_PROPERTY(QString imageBackground MEMBER imageBackground FINAL)
    Q_PROPERTY(QString imageForeground MEMBER imageForeground FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)
    Q_PROPERTY(bool status MEMBER status FINAL)

public:
    int handle = -1; // what a tap opens (-1: nothing)
    int serviceId = 0;
    QString tag;
    QString title;
    QString description;
    QString icon;
    QString bannerTitle; // the badge's text, upper case
    QString bannerBackground; // "#AARRGGBB", empty for none
    QString bannerForeground;
    bool imageWithTitle = false; // the picture carries the title itself
    QString imageBackground;
    QString imageForeground;
    bool selected = false;
    // The status story's avatar among the stories.
    bool status = false;

    bool operator==(const ServiceEntry &) const = default;
};

// One section's own texts, its item as a banner (`self`) and its trending
// item when it has one.
struct SectionView
{
    Q_GADGET
    QML_VALUE_TYPE(sectionView)
    Q_PROPERTY(int index MEMBER index FINAL)
    Q_PROPERTY(QString type MEMBER type FINAL)
    Q_PROPERTY(int id MEMBER id FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString description MEMBER description FINAL)
    Q_PROPERTY(bool hasItems MEMBER hasItems FINAL)
    Q_PROPERTY(int itemCount MEMBER itemCount FINAL)
    Q_PROPERTY(zivra::home::ServiceEntry self MEMBER self FINAL)
    Q_PROPERTY(bool hasTrending MEMBER hasTrending FINAL)
    Q_PROPERTY(zivra::home::ServiceEntry trending MEMBER trending FINAL)

public:
    int index = 0;
    QString type;
    int id = 0;
    QString title; // upper case
    QString description;
    bool hasItems = false; // the reply gave the section a list, perhaps empty
    int itemCount = 0;
    ServiceEntry self;
    bool hasTrending = false;
    ServiceEntry trending;

    bool operator==(const SectionView &) const = default;
};

class SectionViews
{
public:
    using Translate = std::function<QString(const QString &)>;

    void setText(Translate translate, std::function<QString()> languageCode);

    // Handles stay valid across builds: a view that is not rebuilt after a
    // reload (its sections came back the same) still opens its items. An
    // item equal to one handed out before gets that one's handle.
    QList<SectionView> build(const QList<HomeSection> &sections);
    ServiceEntry entry(const ServiceItem &item);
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
