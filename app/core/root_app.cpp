#include "root_app.h"

#include "app_context.h"
#include "app_controller.h"
#include "app_theme.h"
#include "core_logging.h"
#include "kit_text.h"
#include "locale_strings.h"
#include "qt_dialog_texts.h"
#include "popup_service.h"
#include "route_guard.h"
#include "qt_scheduler.h"
#include "tinted_image_provider.h"
#include "state/overlay.h"
#include "state/registry.h"
#include "state/router.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(Zivra_StatePlugin)
Q_IMPORT_QML_PLUGIN(Zivra_CorePlugin)

namespace zivra {

namespace {
const QUrl kRootView(QStringLiteral("qrc:/Zivra/Core/RootView.qml"));
const QUrl kPlaceholderPage(QStringLiteral("qrc:/Zivra/Core/PlaceholderPage.qml"));
const QUrl kDialog(QStringLiteral("qrc:/Zivra/Core/OverlayMessageDialog.qml"));
const QUrl kSheet(QStringLiteral("qrc:/Zivra/Core/OverlayMessageSheet.qml"));

// The root's popups and its pages.
class RootLockedWindow final : public LockedWindow
{
public:
    explicit RootLockedWindow(RootApp &root, PopupService &popups) : m_root(root), m_popups(popups) {}
    void clear() override
    {
        m_popups.closePopups();
        // The route table is made after the controller, before any timer runs.
        if (state::Router *router = m_root.router())
            router->popUntil(QStringLiteral("/app"));
    }

private:
    RootApp &m_root;
    PopupService &m_popups;
};
} // namespace

RootApp::RootApp(Options options, SessionCheck &session, RefreshEvents &events, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    m_registry = new state::ControllerRegistry(this);
    m_overlay = new state::Overlay(this);
    m_scheduler = new QtScheduler(this);
    m_theme = new AppTheme(*KitPalette::instance(), this);
    m_popups = new PopupService(m_overlay, kDialog, kSheet, m_theme->palette(), events, this);
    PopupService::setInstance(m_popups);

    // The app-wide controller comes first: the route table's guards hold it.
    m_lockedWindow = std::make_unique<RootLockedWindow>(*this, *m_popups);
    m_controller = new AppController({*m_scheduler, session, *m_lockedWindow, *m_registry});
    m_registry->put(m_controller);
    // The shell's lock screen covers everything, popups of the pages too.
    auto lockShown = [controller = m_controller, popups = m_popups] {
        popups->setLockShown(controller->isAuthenticated() && controller->locked());
    };
    connect(m_controller, &AppController::authenticatedChanged, m_popups, lockShown);
    connect(m_controller, &AppController::lockedChanged, m_popups, lockShown);

    PageCatalog catalog = m_options.catalog;
    if (m_options.addPages)
        m_options.addPages(*this, catalog);
    if (catalog.placeholder.isEmpty())
        catalog.placeholder = kPlaceholderPage;
    AppRoutes routes = buildAppRoutes(m_controller, catalog);
    m_routeFaults = routes.problems;
    if (m_options.everyRoute) {
        for (const QString &path : std::as_const(routes.unserved))
            m_routeFaults.append(QStringLiteral("%1: no feature serves this route").arg(path));
    }
    for (const QString &fault : std::as_const(m_routeFaults))
        qCCritical(lcCore) << "route row does not resolve:" << fault;
    m_router = new state::Router(state::RouteTable(std::move(routes.entries)), m_registry, this);
    m_observer = std::make_unique<AppRouteObserver>(m_controller);
    m_router->addObserver(m_observer.get());


    AppContext::Parts parts{m_controller, m_router, m_overlay, m_popups, m_theme, m_options.assetsDir, m_registry,
                            m_options.lockScreen.isEmpty() ? kPlaceholderPage : m_options.lockScreen,
                            m_options.sidebar};
    m_context = new AppContext(parts, this);
}

RootApp::~RootApp()
{
    if (m_router)
        m_router->removeObserver(m_observer.get());
    if (PopupService::instance() == m_popups)
        PopupService::setInstance(nullptr);
    // Views first, then the routes, then the controllers they used.
    delete m_rootItem;
    delete m_router;
    m_router = nullptr;
    delete m_popups;
    delete m_registry;
}

bool RootApp::sessionReady() const
{
    return m_context->sessionReady();
}

bool RootApp::stopsOnRouteFaults()
{
#ifdef ZIVRA_STRICT_ROUTES
    return true;
#else
    return false;
#endif
}

bool RootApp::start()
{
    // A misspelled page or controller must not pass for a page still to come.
    if (stopsOnRouteFaults() && !m_routeFaults.isEmpty()) {
        qCCritical(lcCore) << "not starting:" << m_routeFaults.size() << "route rows do not resolve";
        return false;
    }
    // The language: the stored one, else the platform's.
    const QString stored = LocaleStrings::current()->languageCode();
    const QString locale = stored.isEmpty() ? QLocale::system().name() : stored;
    // The first frame shows no text: the tables are parsed when a view first
    // asks for one (the caption of the frame after it).
    QString error;
    if (!loadTranslations(locale, m_options.assetsDir, &error, TableParse::OnFirstText))
        qCWarning(lcCore) << "translations not loaded:" << error;
    installQtDialogTexts();
    applyLanguage(LocaleStrings::current()->languageCode());

    // Our modules live under qrc:/<URI with slashes>/.
    m_options.engine->addImportPath(QStringLiteral("qrc:/"));
    if (!m_options.engine->imageProvider(QStringLiteral("tinted")))
        m_options.engine->addImageProvider(QStringLiteral("tinted"), new TintedImageProvider(m_options.assetsDir));
    // Every qsTr binding of the window follows the language.
    KitText::instance()->attach(m_options.engine);
    QQmlComponent component(m_options.engine, kRootView);
    QObject *made = component.create();
    auto *item = qobject_cast<QQuickItem *>(made);
    if (!item) {
        qCCritical(lcCore) << "root view not made:" << component.errorString();
        delete made;
        return false;
    }
    m_rootItem = item;
    if (m_options.window) {
        item->setParentItem(m_options.window->contentItem());
        item->setSize(m_options.window->contentItem()->size());
        connect(m_options.window->contentItem(), &QQuickItem::widthChanged, item,
                [item, w = m_options.window] { item->setWidth(w->contentItem()->width()); });
        connect(m_options.window->contentItem(), &QQuickItem::heightChanged, item,
                [item, w = m_options.window] { item->setHeight(w->contentItem()->height()); });
        watchWindow();
    }
    // The session (secure store, API client, network) and the rest of the
    // window wait for the start-up screen's first frame.
    afterStartupDrawn([this] { initializeSession(); });
    // From the event loop, as the shell's builder does: the window may be
    // shown meanwhile.
    QTimer::singleShot(0, this, [this] { waitForStartupFrame(); });
    return true;
}

void RootApp::afterStartupDrawn(std::function<void()> task)
{
    if (!task)
        return;
    if (m_startupDrawn)
        task();
    else
        m_afterStartup.push_back(std::move(task));
}

void RootApp::waitForStartupFrame()
{
    if (m_startupDrawn || !m_frameWait.isEmpty())
        return;
    QQuickWindow *window = m_options.window;
    // A window that is not shown draws nothing: nothing to wait for.
    if (!window || !window->isVisible()) {
        startupFrameDrawn();
        return;
    }
    // frameSwapped may come from the render thread; queued, it runs here.
    m_frameWait.append(connect(window, &QQuickWindow::frameSwapped, this, &RootApp::startupFrameDrawn,
                               Qt::QueuedConnection));
    m_frameWait.append(connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible)
            startupFrameDrawn();
    }));
    // A window that never draws (no graphics, never exposed) holds nothing back for long.
    constexpr int kLongestFrameWaitMs = 1000;
    QTimer::singleShot(kLongestFrameWaitMs, this, &RootApp::startupFrameDrawn);
}

void RootApp::startupFrameDrawn()
{
    if (m_startupDrawn)
        return;
    m_startupDrawn = true;
    for (const QMetaObject::Connection &connection : std::as_const(m_frameWait))
        disconnect(connection);
    m_frameWait.clear();
    // The session's requests first, so they travel while the rest of the window loads.
    auto tasks = std::exchange(m_afterStartup, {});
    for (auto &task : tasks)
        task();
    m_context->setStartupDrawn(true);
}

QCoro::Task<> RootApp::initializeSession()
{
    QPointer<RootApp> self(this);
    bool ok = true;
    if (m_options.initializer) {
        try {
            ok = co_await m_options.initializer(m_controller);
        } catch (const std::exception &e) {
            qCCritical(lcCore) << "session initialiser failed:" << e.what();
            ok = false;
        }
    }
    if (!self)
        co_return;
    if (!ok) {
        qCCritical(lcCore) << "session initialiser did not complete; the start-up screen stays";
        co_return;
    }
    if (self->m_options.registerGlobalControllers)
        self->m_options.registerGlobalControllers(*self);
    // The flags are restored now, so the guard decides on their real values.
    self->m_router->replaceAll(self->m_options.initialRoute);
    self->m_context->setSessionReady(true);
}

void RootApp::watchWindow()
{
    QQuickWindow *window = m_options.window;
    auto update = [this, window = QPointer<QQuickWindow>(window)] {
        if (!window)
            return;
        const bool paused = window->visibility() == QWindow::Minimized || !window->isActive();
        m_controller->setPaused(paused);
    };
    connect(window, &QWindow::activeChanged, this, update);
    connect(window, &QWindow::visibilityChanged, this, update);
}

void RootApp::applyLanguage(const QString &languageCode)
{
    const bool rtl = languageCode == QLatin1String("ar");
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
}

KitPalette *RootApp::palette() const
{
    return m_theme->palette();
}

void RootApp::applyThemeState(int index)
{
    AppThemeSettings::instance().state = themeStateFromIndex(index);
    m_theme->refresh();
}

} // namespace zivra
