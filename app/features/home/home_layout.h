// Layout rules of the dashboard by window width: which sections show, the
// tile pattern of the wide grid, the header heights; and the masking,
// greeting and stories rules its views use.
#pragma once

#include <QUrl>
#include <functional>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace zivra::home {

inline constexpr double kGridMinWidth = 1050;

struct DashboardTile
{
    int rows = 0;
    int columns = 0;
    bool filler = false;
    bool operator==(const DashboardTile &) const = default;
};

// Positions (in `types`) of the sections the dashboard shows at width W:
// every one below 700, else only quick access, transactions, rates and
// banners. A quick section is left out when quick access is not allowed.
QList<int> dashboardSectionIndexes(double width, const QStringList &types, bool quickAccessAllowed);
// The same rule for one section by its type.
bool dashboardShowsSection(double width, const QString &type, bool quickAccessAllowed);
// One tile per filtered section, then at most two fillers that close the
// left and right sums to whole multiples of 14 rows.
QList<DashboardTile> dashboardTileLayout(double width, const QStringList &filteredTypes);
bool dashboardUsesGrid(double width);

double carouselHeight(double width);
double bannerHeight(bool hasHeader, bool showBanner);
double expandedHeaderHeight(double width, bool hasHeader, bool showBanner);
double contentEndPadding(double width);

// Masks [start, end) with "X" (the whole text when the range is empty)
// while hidden; a text shorter than end stays as it is.
QString maskRange(bool hidden, const QString &text, int start = 0, int end = 0);

// A card's balance line: the balance and its currency, or while hidden one
// mask of the same length for every balance (a mask as long as the amount
// would tell its size).
QString balanceLine(bool hidden, const QString &balance, const QString &currency);

// "Good Morning" before noon, "Good Evening" from noon on (local time).
QString greetingKey(const QDateTime &localTime);

// The stories ring: where the status entry goes (-1 none) among n stories.
int statusStoryPosition(int storyCount, bool hasStatusStory);
double storyBubbleGap(double width, int entries);

// The picture beside a rate line: our own euro flag and gold bars (asset
// keys, made into addresses by `assetUrl`), else the flag of the country
// named by the currency code's first two letters from the system's flag
// set (`flagsDir`); nothing when there is none.
QUrl rateFlag(const QString &currency, const std::function<QUrl(const QString &)> &assetUrl,
              const QString &flagsDir = QStringLiteral("/usr/share/iso-flags-svg/country-4x3"));

// The same rules for the home views.
class HomeLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QVariantList sectionIndexes(double width, const QStringList &types, bool quickAccessAllowed) const;
    Q_INVOKABLE bool sectionShown(double width, const QString &type, bool quickAccessAllowed) const
    {
        return home::dashboardShowsSection(width, type, quickAccessAllowed);
    }
    // [{rows, columns, filler}]
    Q_INVOKABLE QVariantList tileLayout(double width, const QStringList &filteredTypes) const;
    Q_INVOKABLE bool usesGrid(double width) const { return home::dashboardUsesGrid(width); }
    Q_INVOKABLE double carouselHeight(double width) const { return home::carouselHeight(width); }
    Q_INVOKABLE double bannerHeight(bool hasHeader, bool showBanner) const { return home::bannerHeight(hasHeader, showBanner); }
    Q_INVOKABLE double expandedHeaderHeight(double width, bool hasHeader, bool showBanner) const
    {
        return home::expandedHeaderHeight(width, hasHeader, showBanner);
    }
    Q_INVOKABLE double contentEndPadding(double width) const { return home::contentEndPadding(width); }
    Q_INVOKABLE QString maskRange(bool hidden, const QString &text, int start = 0, int end = 0) const
    {
        return home::maskRange(hidden, text, start, end);
    }
    Q_INVOKABLE QString balanceLine(bool hidden, const QString &balance, const QString &currency) const
    {
        return home::balanceLine(hidden, balance, currency);
    }
    Q_INVOKABLE double storyBubbleGap(double width, int entries) const { return home::storyBubbleGap(width, entries); }
    Q_INVOKABLE QUrl rateFlag(const QString &currency) const;
};

} // namespace zivra::home
