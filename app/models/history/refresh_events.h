#pragma once

// The controllers' side of the app-wide event bus. The bus itself lives in
// the application core; controllers only need to be added to and removed
// from its listener list and to be told of each broadcast.

#include <QString>

#include <optional>

namespace zivra {

// A broadcast: the name of a controller that should reload, or a number.
struct RefreshEvent {
    std::optional<QString> name;
    std::optional<int> code;

    static RefreshEvent named(const QString &controllerName) { return {controllerName, std::nullopt}; }
    static RefreshEvent numbered(int eventCode) { return {std::nullopt, eventCode}; }
};

class RefreshListener {
public:
    virtual ~RefreshListener() = default;
    virtual void onAppEvent(const RefreshEvent &event) = 0;
};

// What a controller needs of the bus. The bus keeps listeners in
// subscription order, a listener as often as it was added; removing takes
// out one entry, and nothing when the listener is not in the list.
class RefreshBus {
public:
    virtual ~RefreshBus() = default;
    virtual void addRefreshListener(RefreshListener *listener) = 0;
    virtual void removeRefreshListener(RefreshListener *listener) = 0;
};

} // namespace zivra
