/*
 * Answers permission and position calls from a position source that a factory makes anew for each
 * call. A permission call only tests whether a source can be made. A position call starts an
 * asynchronous request and keeps the source and the pending result in the callback until it runs.
 * Registration for the host supplies a factory around Qt's default source, but the handler works
 * with whatever factory it is given.
 */
#include "geolocation_plugin.h"

#include "geolocation_channel.h"

#include "engine/channels.h"
#include "engine/embedding.h"

#include <QGeoPositionInfoSource>
#include <QPointer>

namespace plugins {

namespace {

// How long one position request may take before it counts as none.
constexpr int kPositionTimeoutMs = 10000;

// The client looks up these two keys and reads both values as doubles.
engine::Value pointValue(const DevicePoint &point)
{
    engine::ValueMap map;
    map.emplace(engine::Value("latitude"), engine::Value(point.latitude));
    map.emplace(engine::Value("longitude"), engine::Value(point.longitude));
    return engine::Value(std::move(map));
}

// Qt Positioning's default source of this machine, asked for one fix.
class QtPositionSource final : public PositionSource
{
public:
    explicit QtPositionSource(QGeoPositionInfoSource *source) : m_source(source) {}
    ~QtPositionSource() override = default;

    void requestPosition(PositionAnswer answer) override
    {
        QGeoPositionInfoSource *source = m_source.get();
        // One answer only: the first of a fix, an error or the time-out.
        auto done = std::make_shared<PositionAnswer>(std::move(answer));
        auto finish = [done](std::optional<DevicePoint> point) {
            if (*done) {
                // The callback is moved out and the shared one set to null before the call, so a
                // later signal finds nothing to run. After an error has answered, for example, a
                // late fix is ignored.
                PositionAnswer call = std::move(*done);
                *done = nullptr;
                call(point);
            }
        };
        QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, source,
                         [finish](const QGeoPositionInfo &info) {
                             const QGeoCoordinate c = info.coordinate();
                             // A fix without a valid coordinate also uses up the single answer; no
                             // further fix is awaited.
                             if (c.isValid())
                                 finish(DevicePoint{c.latitude(), c.longitude()});
                             else
                                 finish(std::nullopt);
                         });
        QObject::connect(source, &QGeoPositionInfoSource::errorOccurred, source,
                         [finish](QGeoPositionInfoSource::Error) { finish(std::nullopt); });
        source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
        // Asked last, with both signals already connected, so an answer raised during this call is
        // not missed. When the 10000 ms run out, Qt reports it through the error signal.
        source->requestUpdate(kPositionTimeoutMs);
    }

private:
    std::unique_ptr<QGeoPositionInfoSource> m_source;
};

} // namespace

void handleGeolocationCall(const PositionSourceFactory &sources, const engine::MethodCall &call,
                           std::unique_ptr<engine::MethodResult> result)
{
    if (call.method == "checkPermission" || call.method == "requestPermission") {
        // The source made here serves only as a test and is destroyed at once. An empty factory
        // counts the same as one that returns null.
        const bool available = sources && sources() != nullptr;
        result->success(engine::Value(std::string(available ? "whileInUse" : "deniedForever")));
        return;
    }
    if (call.method == "getCurrentPosition") {
        std::unique_ptr<PositionSource> source = sources ? sources() : nullptr;
        if (!source) {
            result->error("position_unavailable", "no position source on this machine");
            return;
        }
        // Taken before the move below, which leaves the unique_ptr null.
        PositionSource *asked = source.get();
        // The source lives until it answers; the result travels with it.
        auto held = std::make_shared<std::unique_ptr<PositionSource>>(std::move(source));
        // A std::function needs a copyable callable, and unique_ptr can only be moved, so the
        // source and the result are each wrapped in a shared_ptr.
        auto reply = std::make_shared<std::unique_ptr<engine::MethodResult>>(std::move(result));
        asked->requestPosition([held, reply](std::optional<DevicePoint> point) mutable {
            if (point)
                (*reply)->success(pointValue(*point));
            else
                (*reply)->error("position_unavailable", "no position could be had");
            reply.reset();
            held.reset();
        });
        return;
    }
    result->notImplemented();
}

void registerGeolocation(engine::BinaryMessenger *messenger, PositionSourceFactory sources)
{
    engine::MethodChannel channel(messenger, kGeolocationChannel);
    // The factory moves into the handler because each later call needs it.
    channel.setMethodCallHandler([sources = std::move(sources)](const engine::MethodCall &call,
                                                                std::unique_ptr<engine::MethodResult> result) {
        handleGeolocationCall(sources, call, std::move(result));
    });
}

} // namespace plugins

void GeolocationPluginRegisterWithRegistrar(engine::PluginRegistrar *registrar)
{
    if (!registrar || !registrar->messenger())
        return;
    plugins::registerGeolocation(registrar->messenger(), []() -> std::unique_ptr<plugins::PositionSource> {
        // The null parent leaves ownership to the wrapper's unique_ptr. A null source is passed on
        // as null, which the handler reports as "deniedForever" or "position_unavailable".
        QGeoPositionInfoSource *source = QGeoPositionInfoSource::createDefaultSource(nullptr);
        if (!source)
            return nullptr;
        return std::make_unique<plugins::QtPositionSource>(source);
    });
}
