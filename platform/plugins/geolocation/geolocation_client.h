// The application's end of the geolocation channel.
#pragma once

#include <qcoro/qcorotask.h>

#include <QString>

#include <optional>

namespace engine {
class BinaryMessenger;
}

namespace plugins {

class GeolocationClient
{
public:
    struct Point
    {
        double latitude = 0;
        double longitude = 0;
    };

    explicit GeolocationClient(engine::BinaryMessenger *messenger) : m_messenger(messenger) {}
    // "whileInUse", "denied", "deniedForever"; "deniedForever" when the
    // call failed (no answer means no location).
    QCoro::Task<QString> checkPermission();
    QCoro::Task<QString> requestPermission();
    // None when the device gave no position.
    QCoro::Task<std::optional<Point>> currentPosition();

private:
    QCoro::Task<QString> permission(std::string method);
    engine::BinaryMessenger *m_messenger;
};

} // namespace plugins
