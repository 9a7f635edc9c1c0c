// Keeps the app controller's network flag equal to the machine's connection
// state (the connectivity plug-in's channels) and tells every controller
// (1006) each time the connection comes back.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace engine {
class BinaryMessenger;
class EventSubscription;
class MethodChannel;
} // namespace engine

namespace zivra {

class AppController;
class RefreshEvents;

class ConnectivityListener : public QObject
{
    Q_OBJECT
public:
    // The events outlive the listener; the controller may go first.
    ConnectivityListener(AppController &controller, RefreshEvents &events, QObject *parent = nullptr);
    ~ConnectivityListener() override;

    // Asks the plug-in once and follows its status events.
    void attach(engine::BinaryMessenger *messenger);

    // One reachability text: "online", "site", "local", "disconnected" or
    // "unknown". Unknown changes nothing.
    void onStatus(const QString &status);

private:
    QPointer<AppController> m_controller;
    RefreshEvents &m_events;
    std::unique_ptr<engine::MethodChannel> m_channel;
    std::unique_ptr<engine::EventSubscription> m_statusEvents;
};

} // namespace zivra
