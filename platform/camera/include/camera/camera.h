// The machine's camera, for reading codes. Qt Multimedia is opened the
// first time a camera is asked for, from a library of its own beside the
// executable (libzivra_camera.so): linked into the application, it and its
// media framework would load with every start. The camera runs on a thread
// of its own, so neither the loading, nor the search for devices, nor the
// conversion of its pictures holds the window.
#pragma once

#include <QtCore/QString>
#include <QtGui/QImage>

#include <functional>
#include <memory>

namespace camera {

enum class Failure {
    noCamera,    // the machine has none
    unavailable, // the camera support could not be loaded
    startFailed, // one was found but gave no picture (in use, no access)
    stopped,     // it ran, then failed
};

// What a running camera tells; each function runs on the thread that
// started the capture, never after the capture is gone.
struct Listener
{
    // The camera gave its first picture; its description.
    std::function<void(const QString &name)> started;
    // Each picture. One that comes while the last is still on its way is
    // dropped, so a slow receiver never piles pictures up.
    std::function<void(const QImage &frame)> frame;
    // It did not start, or stopped; nothing follows. The detail is the
    // media framework's own text, for the log.
    std::function<void(Failure failure, const QString &detail)> failed;
};

// A camera asked for; destroying it stops the camera without waiting.
class Capture
{
public:
    virtual ~Capture() = default;
};

// Starts the machine's camera, one facing back where the devices say so,
// else the default one. Call it on the UI thread.
std::unique_ptr<Capture> start(Listener listener);

} // namespace camera
