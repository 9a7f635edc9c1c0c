/*
 * Turns a window width, section types and a few flags into layout values, masks, greetings and
 * flag addresses. The free functions keep no state between calls, and the HomeLayout methods here
 * forward to them, turning lists into QVariant form for QML. Filtering comes first:
 * dashboardTileLayout places each type by its position, so it must be given the types that
 * dashboardSectionIndexes let through.
 */
#include "home_layout.h"

#include "app_context.h"
#include "shell_layout.h"
#include "text_mask.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace zivra::home {

bool dashboardShowsSection(double width, const QString &type, bool quickAccessAllowed)
{
    static const QStringList wideTypes{QStringLiteral("quickSection"), QStringLiteral("transaction"),
                                       QStringLiteral("fx"), QStringLiteral("banner")};
    // The width rule comes before the permission rule, so with side navigation a type outside the
    // list is hidden whatever quickAccessAllowed says.
    if (hasSideNavigation(width) && !wideTypes.contains(type))
        return false;
    return quickAccessAllowed || type != QLatin1String("quickSection");
}

QList<int> dashboardSectionIndexes(double width, const QStringList &types, bool quickAccessAllowed)
{
    QList<int> indexes;
    for (int i = 0; i < types.size(); ++i) {
        if (dashboardShowsSection(width, types.at(i), quickAccessAllowed))
            indexes.append(i);
    }
    return indexes;
}

bool dashboardUsesGrid(double width) { return width >= kGridMinWidth; }

QList<DashboardTile> dashboardTileLayout(double width, const QStringList &filteredTypes)
{
    const int columns = width > kGridMinWidth ? 7 : 14;
    QList<DashboardTile> tiles;
    int left = 0;
    int right = 0;
    for (int i = 0; i < filteredTypes.size(); ++i) {
        const QString &type = filteredTypes.at(i);
        const int rows = type == QLatin1String("quickSection") ? 4
            : type == QLatin1String("transaction")             ? 8
            : type == QLatin1String("fx")                      ? 4
            : type == QLatin1String("banner")                  ? 2
                                                               : 1;
        tiles.append({rows, columns, false});
        (i % 2 == 0 ? left : right) += rows;
    }
    // A sum of 0, 14 or 28 needs no filler; a sum of 16 gets one of 12 rows.
    const auto close = [&tiles, columns](int sum) {
        if (sum % 14 != 0)
            tiles.append({14 - sum % 14, columns, true});
    };
    // The filler of the shorter side is appended first, the left one on a tie. Sums of 8 and 10
    // give a filler of 6 rows, then one of 4.
    if (right < left) {
        close(right);
        close(left);
    } else {
        close(left);
        close(right);
    }
    return tiles;
}

// Keeps a fixed aspect ratio until the cap: 380 wide gives 202 high, and from about 424 on the
// height stays at 225.
double carouselHeight(double width) { return std::min(width / 1.8811881188118813, 225.0); }

double bannerHeight(bool hasHeader, bool showBanner)
{
    return 1 + (showBanner ? (hasHeader ? 46.0995 : 44) : 0);
}

double expandedHeaderHeight(double width, bool hasHeader, bool showBanner)
{
    // At width 380 with header and banner this is 202 + 22 + 47.0995 = 271.0995.
    return hasHeader ? carouselHeight(width) + 22 + bannerHeight(hasHeader, showBanner) : 0;
}

double contentEndPadding(double width) { return std::max(width - 1300, 0.0); }

QString maskRange(bool hidden, const QString &text, int start, int end)
{
    // The full qualification matters: unqualified, the name would find this function itself and
    // recurse without end.
    return zivra::maskRange(hidden, text, start, end);
}

QString balanceLine(bool hidden, const QString &balance, const QString &currency)
{
    if (hidden)
        return QStringLiteral("XXXXXX XXX");
    return balance + QLatin1Char(' ') + currency;
}

QString greetingKey(const QDateTime &localTime)
{
    // The fixed English locale makes the marker AM or PM whatever the system language is; the
    // search below depends on that.
    const QString text = QLocale(QLocale::English).toString(localTime, QStringLiteral("yyyy-MM-dd h:mm a"));
    return text.contains(QLatin1String("AM"), Qt::CaseInsensitive) ? QStringLiteral("Good Morning") : QStringLiteral("Good Evening");
}

int statusStoryPosition(int storyCount, bool hasStatusStory)
{
    // Only an even count of two or more makes room: 4 stories give 2, while 0 or 3 give -1.
    return hasStatusStory && storyCount >= 2 && storyCount % 2 == 0 ? 2 : -1;
}

double storyBubbleGap(double width, int entries)
{
    // The lower bound prevents a division by zero. At width 700, seven entries give 100 * 0.23 =
    // 23, and four would give 40.25, which is capped at 34.
    const int n = std::clamp(entries, 1, 7);
    return std::min(width / n * 0.23, 34.0);
}

QUrl rateFlag(const QString &currency, const std::function<QUrl(const QString &)> &assetUrl, const QString &flagsDir)
{
    const QString code = currency.trimmed().toUpper();
    // Tested before the country rule, which would otherwise take "EU" as a country and look in the
    // system's flag set.
    if (code == QLatin1String("EUR"))
        return assetUrl ? assetUrl(QStringLiteral("assets/images/flags/eu.svg")) : QUrl();
    if (code == QLatin1String("21G") || code == QLatin1String("24G"))
        return assetUrl ? assetUrl(QStringLiteral("assets/images/golds/b") + code + QStringLiteral("/b1.svg")) : QUrl();
    // Only two letters name a country: nothing else reaches the path.
    static const QRegularExpression country(QStringLiteral("^[A-Z]{2}"));
    // Anchored at the start only, so "USD" passes and leads to us.svg. It relies on the
    // upper-casing above.
    if (!country.match(code).hasMatch())
        return {};
    const QString path = flagsDir + QLatin1Char('/') + code.left(2).toLower() + QStringLiteral(".svg");
    // Checked on disk so that a country without a picture gives an empty address instead of a
    // broken one.
    return QFileInfo::exists(path) ? QUrl::fromLocalFile(path) : QUrl();
}

QUrl HomeLayout::rateFlag(const QString &currency) const
{
    // The home:: prefix is needed because this method hides the free function of the same name.
    return home::rateFlag(currency, [](const QString &key) {
        AppContext *app = AppContext::instance();
        return app ? app->assetUrl(key) : QUrl();
    });
}

QVariantList HomeLayout::sectionIndexes(double width, const QStringList &types, bool quickAccessAllowed) const
{
    QVariantList list;
    for (int index : home::dashboardSectionIndexes(width, types, quickAccessAllowed))
        list.append(index);
    return list;
}

QVariantList HomeLayout::tileLayout(double width, const QStringList &filteredTypes) const
{
    QVariantList list;
    // The map keys are the names QML reads, so renaming one here breaks the views without a
    // compile error.
    for (const DashboardTile &tile : home::dashboardTileLayout(width, filteredTypes))
        list.append(QVariantMap{{"rows", tile.rows}, {"columns", tile.columns}, {"filler", tile.filler}});
    return list;
}

} // namespace zivra::home
