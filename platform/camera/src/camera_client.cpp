// The camera client: one thread for the camera, the library opened on it
// the first time a camera is asked for, and the reports carried back to
// the thread that asked.
#include "camera_device.h"

#include "loader/library_beside.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibrary>
#include <QtCore/QLoggingCategory>
#include <QtCore/QThread>

#include <atomic>

Q_LOGGING_CATEGORY(lcCamera, "zivra.camera")

namespace camera {
namespace {

struct Entries
{
    ZivraCameraStartFunction start = nullptr;
    ZivraCameraStopFunction stop = nullptr;
};

// Beside the executable, as the host's plug-in libraries, or beside the
// library this client is linked into. Runs on the camera thread.
Entries openLibrary()
{
    static const Entries entries = [] {
        const loader::LibraryBeside beside = loader::findLibraryBeside(QString::fromLatin1(ZIVRA_CAMERA_LIBRARY));
        if (beside.path.isEmpty()) {
            qCWarning(lcCamera) << "the camera library is missing from" << beside.folders;
            return Entries{};
        }
        QLibrary library(beside.path);
        // Kept loaded: the camera's code lives in it.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        Entries found{reinterpret_cast<ZivraCameraStartFunction>(library.resolve(ZIVRA_CAMERA_START_ENTRY)),
                      reinterpret_cast<ZivraCameraStopFunction>(library.resolve(ZIVRA_CAMERA_STOP_ENTRY))};
        if (!found.start || !found.stop) {
            qCWarning(lcCamera) << "the camera library could not be opened:" << library.errorString();
            return Entries{};
        }
        return found;
    }();
    return entries;
}

// The cameras running, by their state; touched on the camera thread only.
struct Shared;
std::vector<std::shared_ptr<Shared>> &running();
void stopAll();

// The camera's thread: made on first use, ended when the application is.
QObject *cameraContext()
{
    static QObject *context = [] {
        auto *thread = new QThread;
        thread->setObjectName(QStringLiteral("camera"));
        // Kept to the end of the process: late stops may still be posted to it.
        auto *object = new QObject;
        object->moveToThread(thread);
        thread->start();
        qAddPostRoutine([] {
            QObject *camera = cameraContext();
            QMetaObject::invokeMethod(camera, &stopAll, Qt::BlockingQueuedConnection);
            camera->thread()->quit();
            // A camera stops in a moment; one that hangs is left behind.
            camera->thread()->wait(3000);
        });
        return object;
    }();
    return context;
}

// One capture's state, shared by the two threads. `stopped` and the
// listener belong to the asking thread, `handle` to the camera's.
struct Shared
{
    Listener listener;
    std::atomic<bool> framePending{false};
    bool stopped = false;
    void *handle = nullptr;
};

// Runs `task` on the asking thread, unless the capture was stopped by then.
void sendHome(const std::shared_ptr<Shared> &shared, std::function<void(Shared &)> task)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [shared, task = std::move(task)] {
            if (!shared->stopped)
                task(*shared);
        },
        Qt::QueuedConnection);
}

std::vector<std::shared_ptr<Shared>> &running()
{
    static std::vector<std::shared_ptr<Shared>> cameras;
    return cameras;
}

void stop(Shared &shared)
{
    if (shared.handle)
        openLibrary().stop(std::exchange(shared.handle, nullptr));
}

void stopAll()
{
    for (const std::shared_ptr<Shared> &shared : running())
        stop(*shared);
    running().clear();
}

DeviceSink sinkFor(const std::shared_ptr<Shared> &shared)
{
    DeviceSink sink;
    sink.started = [shared](const QString &name) {
        sendHome(shared, [name](Shared &s) {
            if (s.listener.started)
                s.listener.started(name);
        });
    };
    sink.wantsFrame = [shared] { return !shared->framePending.load(); };
    sink.frame = [shared](const QImage &frame) {
        if (shared->framePending.exchange(true))
            return;
        sendHome(shared, [frame](Shared &s) {
            s.framePending = false;
            if (s.listener.frame)
                s.listener.frame(frame);
        });
    };
    sink.failed = [shared](Failure failure, const QString &detail) {
        sendHome(shared, [failure, detail](Shared &s) {
            if (s.listener.failed)
                s.listener.failed(failure, detail);
        });
    };
    return sink;
}

class ThreadCapture final : public Capture
{
public:
    explicit ThreadCapture(Listener listener)
        : m_shared(std::make_shared<Shared>())
    {
        m_shared->listener = std::move(listener);
        std::shared_ptr<Shared> shared = m_shared;
        QMetaObject::invokeMethod(
            cameraContext(),
            [shared] {
                const Entries entries = openLibrary();
                if (!entries.start) {
                    sinkFor(shared).failed(Failure::unavailable, QStringLiteral("no camera library"));
                    return;
                }
                // The camera keeps its own copy of the sink.
                const DeviceSink sink = sinkFor(shared);
                shared->handle = entries.start(&sink);
                if (shared->handle)
                    running().push_back(shared);
            },
            Qt::QueuedConnection);
    }

    ~ThreadCapture() override
    {
        m_shared->stopped = true;
        std::shared_ptr<Shared> shared = m_shared;
        QMetaObject::invokeMethod(
            cameraContext(),
            [shared] {
                stop(*shared);
                std::erase(running(), shared);
            },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace

std::unique_ptr<Capture> start(Listener listener)
{
    return std::make_unique<ThreadCapture>(std::move(listener));
}

} // namespace camera
