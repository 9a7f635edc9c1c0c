/*
 * Gives QML one object that hands out the app-wide parts, keeps a few window flags and turns asset
 * keys and icon strings into URLs. The constructor puts the object into a static slot that the
 * singleton factory and instance() both read, so the context must be built before QML first asks
 * for App. A change of language arrives from the LocaleStrings notifier and leaves as
 * stringsChanged, on which QML reads the strings and the display name again. The flag setters
 * signal only on a real change.
 */
#include "app_context.h"

#include "app_environment.h"
#include "locale_strings.h"
#include "service_icon_rule.h"
#include "shell_layout.h"
#include "tinted_image_provider.h"

#include "state/registry.h"

#include <QDir>
#include <QQmlEngine>

namespace zivra {

// The QPointer turns null when the context is destroyed, so instance() then answers null. A second
// context would replace the first here.
static QPointer<AppContext> &instanceSlot()
{
    static QPointer<AppContext> slot;
    return slot;
}

AppContext::AppContext(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
    instanceSlot() = this;
    connect(LocaleStrings::notifier(), SIGNAL(currentChanged()), this, SIGNAL(stringsChanged()));
}

AppContext::~AppContext() = default;

AppContext *AppContext::create(QQmlEngine *, QJSEngine *)
{
    AppContext *context = instanceSlot();
    // QML takes ownership of what a singleton factory returns and would delete it with the engine;
    // this object belongs to C++.
    if (context)
        QQmlEngine::setObjectOwnership(context, QQmlEngine::CppOwnership);
    return context;
}

AppContext *AppContext::instance()
{
    return instanceSlot();
}

QObject *AppContext::globalController(const QString &type) const
{
    return m_parts.registry ? m_parts.registry->find(type.toUtf8()) : nullptr;
}

SessionLock *AppContext::sessionLock() const
{
    return m_parts.registry ? m_parts.registry->find<SessionLock>() : nullptr;
}

LocaleStrings *AppContext::strings() const
{
    return LocaleStrings::current();
}

QString AppContext::displayName() const
{
    // The title follows the language, and the environment keeps the name shown.
    const QString name = displayNameFor(LocaleStrings::current()->languageCode());
    // The getter writes too: after a language change the environment keeps the old name until
    // something reads this property.
    AppEnvironment::instance().displayName = name;
    return name;
}

void AppContext::setSessionReady(bool ready)
{
    if (m_sessionReady == ready)
        return;
    m_sessionReady = ready;
    Q_EMIT sessionReadyChanged();
}

void AppContext::setStartupDrawn(bool drawn)
{
    if (m_startupDrawn == drawn)
        return;
    m_startupDrawn = drawn;
    Q_EMIT startupDrawnChanged();
}

void AppContext::setSidebarCollapsed(bool collapsed)
{
    if (m_sidebarCollapsed == collapsed)
        return;
    m_sidebarCollapsed = collapsed;
    Q_EMIT sidebarCollapsedChanged();
}

QUrl AppContext::assetUrl(const QString &key) const
{
    // "assets/images/logo.svg" becomes "images/logo.svg", since assetsDir already stands for that
    // folder; a "packages/..." key stays whole.
    QString relative = key;
    if (relative.startsWith(QLatin1String("assets/")))
        relative = relative.mid(7);
    // Keys come from our own tables, but never let one step out of the folder.
    const QString path = QDir::cleanPath(m_parts.assetsDir + QLatin1Char('/') + relative);
    // The added slash matters: with the folder /app/assets, the key "../assets2/x" cleans to
    // /app/assets2/x, which would pass a test without it.
    if (!path.startsWith(QDir::cleanPath(m_parts.assetsDir) + QLatin1Char('/')))
        return {};
    return QUrl::fromLocalFile(path);
}

QUrl AppContext::tintedAssetUrl(const QString &key, const QColor &color) const
{
    return QUrl(QStringLiteral("image://tinted/") + TintedImageProvider::idFor(color, key));
}

QUrl AppContext::drawnAssetUrl(const QString &key) const
{
    return QUrl(QStringLiteral("image://tinted/") + TintedImageProvider::idFor(QColor(), key));
}

int AppContext::iconKind(const QString &icon) const
{
    return int(iconKindOf(icon));
}

QString AppContext::iconGlyph(const QString &icon) const
{
    // The qualifier is needed: a plain iconGlyph(icon) would find this member and recurse forever.
    return zivra::iconGlyph(icon);
}

QUrl AppContext::iconImageUrl(const QString &icon) const
{
    const QString address = iconImageAddress(icon, AppEnvironment::instance().targetEntity);
    const QUrl url(address);
    if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        return url;
    if (icon.startsWith(QLatin1String("assets/")))
        return assetUrl(icon);
    // A server path: relative to the base URL in use.
    const QStringList bases = AppEnvironment::instance().baseUrls;
    if (bases.isEmpty())
        return {};
    // resolved() drops whatever follows the base's last slash. With the base path /api,
    // "icons/a.png" gives /api/icons/a.png; without the added slash, api would be lost.
    return QUrl(bases.first() + QLatin1Char('/')).resolved(QUrl(address));
}

bool AppContext::hasSideNavigation(double windowWidth) const
{
    return zivra::hasSideNavigation(windowWidth);
}

double AppContext::sideNavigationWidth(double windowWidth, bool collapsed, double leftPadding) const
{
    return zivra::sideNavigationWidth(windowWidth, collapsed, leftPadding);
}

} // namespace zivra
