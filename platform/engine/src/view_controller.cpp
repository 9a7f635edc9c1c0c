// The engine behind a view controller: a Qt Quick window and its QML engine,
// the messenger between host and application, and the application library
// data/app.so whose entry runs on the UI thread.
#include "engine/app_entry.h"
#include "engine/embedding.h"
#include "engine/messenger_pair.h"

#include "engine_logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>

#include <cstdio>
#include <iostream>
#include <map>

#if !defined(_WIN32)
#include "win32/qt_bridge.h"
#endif

Q_LOGGING_CATEGORY(lcEngine, "zivra.engine")

namespace engine {
namespace {

// Gives plug-ins access to the host messenger and the native window. Both pointers are borrowed
// from the engine, so a registrar must be gone before the messenger pair is.
class Registrar : public PluginRegistrar
{
public:
    Registrar(BinaryMessenger *messenger, View *view) : m_messenger(messenger), m_view(view) {}
    // Released here rather than in the base destructor, because messenger() and nativeViewWindow()
    // still dispatch to this class at this point.
    ~Registrar() override { releasePlugins(); }
    BinaryMessenger *messenger() override { return m_messenger; }
    void *nativeViewWindow() override { return m_view ? m_view->nativeWindow() : nullptr; }

private:
    BinaryMessenger *m_messenger;
    View *m_view;
};

QString absoluteDataFolder(const std::string &folder)
{
    const QString path = QString::fromStdString(folder);
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    // "data" lives beside the executable, wherever the process was started from.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(path);
}

} // namespace

// Owns everything one running application needs, and serves as both Engine and View. start builds
// the parts in dependency order and shutDown takes them apart; the destructor calls shutDown too,
// so it has to cope with a start that stopped halfway and with a second run.
class QuickEngine : public Engine, public View
{
public:
    QuickEngine() = default;
    ~QuickEngine() override { shutDown(); }

    bool start(int width, int height, const Project &project);
    void shutDown();

    // Engine
    BinaryMessenger *messenger() override { return m_pair ? m_pair->hostEnd() : nullptr; }
    PluginRegistrar *registrarForPlugin(const std::string &name) override;
    void setNextFrameCallback(std::function<void()> callback) override;
    void reloadSystemFonts() override;

    // View
    void *nativeWindow() override;
    void forceRedraw() override;

private:
    std::unique_ptr<QObject> m_context; // queued tasks die with it
    std::unique_ptr<MessengerPair> m_pair;
    // QPointers turn null when their object is deleted, by whomever, so the deletes in shutDown
    // never hit the same object twice.
    QPointer<QQmlEngine> m_qml;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_appScope;
    QLibrary m_library;
    AppLaunch m_launch;
    std::map<std::string, std::unique_ptr<Registrar>> m_registrars;
    std::function<void()> m_nextFrame;
    QMetaObject::Connection m_frameConnection;
};

bool QuickEngine::start(int width, int height, const Project &project)
{
    // Checked first because finding the executable's folder and creating a window both need the
    // application object.
    if (!QGuiApplication::instance()) {
        qCWarning(lcEngine) << "no GUI application: the engine cannot start";
        return false;
    }
    const QString data = absoluteDataFolder(project.dataFolder());
    const QString appPath = QDir(data).filePath(QStringLiteral("app.so"));
    if (!QFileInfo(appPath).isFile()) {
        qCWarning(lcEngine) << "application library missing:" << appPath;
        return false;
    }
    m_library.setFileName(appPath);
    // Must be set before load(). It keeps the library's code mapped, so functions and destructors
    // from it stay callable after the engine is gone.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library.load()) {
        qCWarning(lcEngine) << "application library not loadable:" << m_library.errorString();
        return false;
    }
    auto entry = reinterpret_cast<ZivraAppEntry>(m_library.resolve(ZIVRA_APP_ENTRY_SYMBOL));
    if (!entry) {
        qCWarning(lcEngine) << "application library has no entry" << ZIVRA_APP_ENTRY_SYMBOL;
        return false;
    }

    // The returns above had created no objects; from here on a failure has to go through shutDown.
    m_context = std::make_unique<QObject>();
    QObject *context = m_context.get();
    // Always queued, even when posted from the UI thread, so send() returns before the peer's
    // handler runs. The task holds the bare context pointer, which is why the context must outlive
    // the pair.
    m_pair = std::make_unique<MessengerPair>([context](std::function<void()> task) {
        QMetaObject::invokeMethod(context, std::move(task), Qt::QueuedConnection);
    });

    m_qml = new QQmlEngine;
    m_qml->addImportPath(QStringLiteral("qrc:/"));
    // The application's QML plug-ins lie beside it; each loads when first imported.
    m_qml->addImportPath(QDir(data).filePath(QStringLiteral("qml")));
    m_window = new QQuickWindow;
    // The caller gives physical pixels while Qt sizes windows in logical ones: 1280x720 at a ratio
    // of 1.5 becomes 853x480. The lower bound of 1 keeps a zero size from producing an empty
    // window.
    const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
    m_window->resize(qMax(1, qRound(width / ratio)), qMax(1, qRound(height / ratio)));

    // The launch data is a member, not a local, so the address given to the entry stays valid
    // after start returns.
    m_launch.messenger = m_pair->appEnd();
    m_launch.quickWindow = m_window.data();
    m_launch.qmlEngine = m_qml.data();
    m_appScope = new QObject;
    m_launch.appScope = m_appScope.data();
    m_launch.dataFolder = data.toStdString();
    m_launch.assetsFolder = QDir(data).filePath(QStringLiteral("assets")).toStdString();
    m_launch.arguments = project.entryArguments();
    if (!entry(&m_launch)) {
        qCWarning(lcEngine) << "the application could not start";
        shutDown();
        return false;
    }
    return true;
}

// Safe to repeat: deleted QPointers are null, and the remaining calls do nothing on empty members.
void QuickEngine::shutDown()
{
    QObject::disconnect(m_frameConnection);
    m_nextFrame = nullptr;
    // The application's objects live on the window and the QML engine; they
    // may still talk to the messenger while they go, so it goes after them.
    delete m_appScope.data();
    delete m_window.data();
    delete m_qml.data();
    // Registrars point into the pair and the pair posts through the context, so they go in that
    // order. The window is already deleted, so a plug-in asking for it now gets null.
    m_registrars.clear(); // plug-ins say goodbye to the messenger
    m_pair.reset();
    m_context.reset();
}

// The same name gets the same registrar each time. The engine keeps ownership, and the pointer
// holds until shutDown.
PluginRegistrar *QuickEngine::registrarForPlugin(const std::string &name)
{
    if (!m_pair)
        return nullptr;
    auto &slot = m_registrars[name];
    if (!slot)
        slot = std::make_unique<Registrar>(m_pair->hostEnd(), this);
    return slot.get();
}

// Holds one callback: a second call before the frame replaces the first, and an empty function
// cancels it. This only waits for a frame; forceRedraw is what requests one.
void QuickEngine::setNextFrameCallback(std::function<void()> callback)
{
    m_nextFrame = std::move(callback);
    // A live connection already serves whichever callback is stored, so it is not made twice.
    if (!m_window || !m_nextFrame || m_frameConnection)
        return;
    // frameSwapped may come from the render thread; the context queues it to ours.
    m_frameConnection = QObject::connect(m_window.data(), &QQuickWindow::frameSwapped, m_context.get(), [this] {
        // Disconnect and empty the slot before calling, so that the callback can ask for the
        // following frame by calling setNextFrameCallback again.
        QObject::disconnect(m_frameConnection);
        m_frameConnection = {};
        if (auto callback = std::exchange(m_nextFrame, nullptr))
            callback();
    }, Qt::QueuedConnection);
}

void QuickEngine::reloadSystemFonts()
{
    if (!m_window)
        return;
    // Qt reads the system's font list itself; the window re-resolves its fonts.
    QEvent change(QEvent::FontChange);
    // sendEvent delivers before it returns, so the event can live on the stack.
    QCoreApplication::sendEvent(m_window.data(), &change);
    m_window->update();
}

// Null once the window is gone. On Windows, winId() creates the native window if there is none
// yet.
void *QuickEngine::nativeWindow()
{
    if (!m_window)
        return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void *>(m_window->winId());
#else
    return win32::windowForQWindow(m_window.data());
#endif
}

void QuickEngine::forceRedraw()
{
    if (m_window)
        m_window->update();
}

struct ViewController::Private
{
    std::unique_ptr<QuickEngine> engine;
};

// The engine is kept only if it started; otherwise engine() and view() both return null, which is
// how a caller learns of the failure.
ViewController::ViewController(int width, int height, const Project &project) : d(std::make_unique<Private>())
{
    auto engine = std::make_unique<QuickEngine>();
    if (engine->start(width, height, project))
        d->engine = std::move(engine);
}

ViewController::~ViewController() = default;

Engine *ViewController::engine()
{
    return d->engine.get();
}

// The same object as engine(), seen through its other interface; the controller keeps ownership.
View *ViewController::view()
{
    return d->engine.get();
}

std::optional<std::intptr_t> ViewController::handleTopLevelWindowProc(void *, unsigned, std::uintptr_t, std::intptr_t)
{
    // Input reaches the Qt window directly; no top-level message needs the engine.
    return std::nullopt;
}

// Under _WIN32 the handle is ignored and the result is fixed; elsewhere the bridge looks the
// monitor up.
unsigned monitorDpi(void *monitor)
{
#if defined(_WIN32)
    (void)monitor;
    return 96;
#else
    return win32::monitorDpi(static_cast<HMONITOR>(monitor));
#endif
}

// C stdio and C++ streams may buffer separately, so both are flushed.
void resyncOutputStreams()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::cout.flush();
    std::cerr.flush();
}

} // namespace engine
