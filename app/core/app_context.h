// The app-wide objects as QML sees them: the singleton "App".
#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app_controller.h"
#include "session_lock.h"
#include "app_theme.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "state/overlay.h"
#include "state/router.h"

class QQmlEngine;
class QJSEngine;

namespace zivra {

class AppContext : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(zivra::AppController *controller READ controller CONSTANT FINAL)
    Q_PROPERTY(state::Router *router READ router CONSTANT FINAL)
    Q_PROPERTY(state::Overlay *overlay READ overlay CONSTANT FINAL)
    Q_PROPERTY(zivra::PopupService *popups READ popups CONSTANT FINAL)
    Q_PROPERTY(zivra::LocaleStrings *strings READ strings NOTIFY stringsChanged FINAL)
    Q_PROPERTY(QString displayName READ displayName NOTIFY stringsChanged FINAL)
    Q_PROPERTY(bool sessionReady READ sessionReady NOTIFY sessionReadyChanged FINAL)
    // The start-up screen has been drawn once (or the window is not shown):
    // the rest of the window (style, shell, popups' overlay) may load.
    Q_PROPERTY(bool startupDrawn READ startupDrawn NOTIFY startupDrawnChanged FINAL)
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed NOTIFY sidebarCollapsedChanged FINAL)
    Q_PROPERTY(QUrl lockScreen READ lockScreen CONSTANT FINAL)
    // The kit's colours (the object QML's KitPalette is), for the start-up
    // screen: importing Zivra.Ui before the first frame costs that frame the
    // module's registration and another read of every static plug-in.
    Q_PROPERTY(zivra::KitPalette *palette READ palette CONSTANT FINAL)
    Q_PROPERTY(QUrl sidebar READ sidebar CONSTANT FINAL)
public:
    struct Parts
    {
        AppController *controller = nullptr;
        state::Router *router = nullptr;
        state::Overlay *overlay = nullptr;
        PopupService *popups = nullptr;
        AppTheme *theme = nullptr;
        QString assetsDir;
        state::ControllerRegistry *registry = nullptr;
        // The page shown over everything while a signed-in session is locked.
        QUrl lockScreen;
        // The navigation sidebar beside the pages (none: an empty box).
        QUrl sidebar;
    };
    explicit AppContext(Parts parts, QObject *parent = nullptr);
    ~AppContext() override;

    static AppContext *create(QQmlEngine *engine, QJSEngine *js);
    static AppContext *instance();

    AppController *controller() const { return m_parts.controller; }
    state::Router *router() const { return m_parts.router; }
    state::Overlay *overlay() const { return m_parts.overlay; }
    PopupService *popups() const { return m_parts.popups; }
    AppTheme *theme() const { return m_parts.theme; }
    KitPalette *palette() const { return m_parts.theme ? m_parts.theme->palette() : KitPalette::instance(); }
    LocaleStrings *strings() const;
    QString displayName() const;
    bool sessionReady() const { return m_sessionReady; }
    void setSessionReady(bool ready);
    bool startupDrawn() const { return m_startupDrawn; }
    void setStartupDrawn(bool drawn);
    bool sidebarCollapsed() const { return m_sidebarCollapsed; }
    void setSidebarCollapsed(bool collapsed);
    QUrl lockScreen() const { return m_parts.lockScreen; }
    QUrl sidebar() const { return m_parts.sidebar; }

    // An app-wide controller registered by type (no tag), or null.
    Q_INVOKABLE QObject *globalController(const QString &type) const;
    // The object that locks a remembered session (the lock screen's), or null.
    Q_INVOKABLE zivra::SessionLock *sessionLock() const;

    // An asset by its key ("assets/images/logo.svg" or "packages/...").
    Q_INVOKABLE QUrl assetUrl(const QString &key) const;
    // A one-colour asset painted in `color`.
    Q_INVOKABLE QUrl tintedAssetUrl(const QString &key, const QColor &color) const;
    // An SVG asset in its own colours, drawn by the app (no image-format
    // plug-ins: what the start-up screen shows).
    Q_INVOKABLE QUrl drawnAssetUrl(const QString &key) const;
    // 0 nothing, 1 a glyph of the icon font, 2 an image.
    Q_INVOKABLE int iconKind(const QString &icon) const;
    Q_INVOKABLE QString iconGlyph(const QString &icon) const;
    Q_INVOKABLE QUrl iconImageUrl(const QString &icon) const;
    Q_INVOKABLE bool hasSideNavigation(double windowWidth) const;
    Q_INVOKABLE double sideNavigationWidth(double windowWidth, bool collapsed, double leftPadding) const;

Q_SIGNALS:
    void stringsChanged();
    void sessionReadyChanged();
    void startupDrawnChanged();
    void sidebarCollapsedChanged();

private:
    Parts m_parts;
    bool m_sessionReady = false;
    bool m_startupDrawn = false;
    bool m_sidebarCollapsed = false;
};

} // namespace zivra
