// The geolocation channel: its name and methods, and the host side's
// handler over a position source (shared with the tests).
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace engine {
class BinaryMessenger;
class MethodResult;
struct MethodCall;
} // namespace engine

namespace plugins {

inline constexpr const char *kGeolocationChannel = "plugins.zivra/geolocation";

// Where the device is, asked once; answers through the callback, with
// none when no position could be had.
struct DevicePoint
{
    double latitude = 0;
    double longitude = 0;
};
using PositionAnswer = std::function<void(std::optional<DevicePoint>)>;
class PositionSource
{
public:
    virtual ~PositionSource() = default;
    virtual void requestPosition(PositionAnswer answer) = 0;
};
// None when the machine has no position source.
using PositionSourceFactory = std::function<std::unique_ptr<PositionSource>()>;

// Methods: checkPermission and requestPermission -> "whileInUse" where a
// position source exists, else "deniedForever" (a desktop asks no one:
// without a source, location is permanently unavailable);
// getCurrentPosition -> {latitude, longitude}, or the error
// "position_unavailable".
void handleGeolocationCall(const PositionSourceFactory &sources, const engine::MethodCall &call,
                           std::unique_ptr<engine::MethodResult> result);
void registerGeolocation(engine::BinaryMessenger *messenger, PositionSourceFactory sources);

} // namespace plugins
