// Between the camera client and the library that owns Qt Multimedia: the
// library's entries and what they report with. Both run on the camera's
// thread; only Qt Core and Gui types cross.
#pragma once

#include "camera/camera.h"

#define ZIVRA_CAMERA_LIBRARY "libzivra_camera.so"
#define ZIVRA_CAMERA_START_ENTRY "zivra_camera_start"
#define ZIVRA_CAMERA_STOP_ENTRY "zivra_camera_stop"

namespace camera {

// The library's reports, called on the camera thread.
struct DeviceSink
{
    std::function<void(const QString &name)> started;
    // False while the last picture is still on its way: the next is not
    // even converted then.
    std::function<bool()> wantsFrame;
    std::function<void(const QImage &frame)> frame;
    std::function<void(Failure failure, const QString &detail)> failed;
};

} // namespace camera

// Starts a camera and returns its handle, or null once it reported why not.
using ZivraCameraStartFunction = void *(*)(const camera::DeviceSink *sink);
// Stops and forgets a camera that start returned.
using ZivraCameraStopFunction = void (*)(void *handle);
