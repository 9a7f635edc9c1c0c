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

class ConnectivityListener : public QObject
{
    Q_OBJECT
public:
    explicit ConnectivityListener(AppController *controller, QObject *parent = nullptr);
    ~ConnectivityListener() override;

    // Asks the plug-in once and follows its status events.
    void attach(engine::BinaryMessenger *messenger);

    // One reachability text: "online", "site", "local", "disconnected" or
    // "unknown". Unknown changes nothing.
    void onStatus(const QString &status);

private:
    QPointer<AppController> m_controller;
    std::unique_ptr<engine::MethodChannel> m_channel;
    std::unique_ptr<engine::EventSubscription> m_events;
};

} // namespace zivra
