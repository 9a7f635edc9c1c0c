// A minimal application for the host's window tests: an empty root item in
// the engine's window and a listener on the host's deep-link events. The
// window tests start the engine several times in one process.
#include "engine/app_entry.h"
#include "engine/channels.h"

#include "deployment_config.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>

#include <iostream>

Q_LOGGING_CATEGORY(lcAppEntry, "zivra.app")

namespace {

// Holds the subscription for as long as the root item lives.
class LinkListener : public QObject
{
public:
    LinkListener(engine::BinaryMessenger *messenger, QObject *parent)
        : QObject(parent), m_events(messenger, std::string(deployment::kAppId) + "/events")
    {
        // Test runs ask for each link on standard output to compare it.
        const bool echo = qEnvironmentVariableIsSet("ZIVRA_APP_ECHO_LINKS");
        m_events.listen({[echo](const engine::Value &event) {
                             const auto *link = event.get<std::string>();
                             if (!link)
                                 return;
                             qCDebug(lcAppEntry) << "deep link received," << link->size() << "bytes";
                             if (echo)
                                 std::cout << "deep link: " << *link << std::endl;
                         },
                         {},
                         {}});
    }

private:
    engine::EventSubscription m_events;
};

} // namespace

extern "C" __attribute__((visibility("default"))) bool zivra_app_main(const engine::AppLaunch *launch)
{
    if (!launch || !launch->messenger || !launch->quickWindow)
        return false;
    auto *window = static_cast<QQuickWindow *>(launch->quickWindow);
    auto *root = new QQuickItem(window->contentItem());
    root->setSize(window->size());
    QObject::connect(window, &QWindow::widthChanged, root, [root](int width) { root->setWidth(width); });
    QObject::connect(window, &QWindow::heightChanged, root, [root](int height) { root->setHeight(height); });
    new LinkListener(launch->messenger, root);

    if (qEnvironmentVariableIsSet("ZIVRA_APP_CLOSE_AFTER_FIRST_FRAME")) {
        // Test runs: close the window as a user would, once it has drawn.
        QObject::connect(window, &QQuickWindow::frameSwapped, root, [window] {
            std::cout << "first frame drawn" << std::endl;
            window->close();
        }, Qt::QueuedConnection);
    }
    return true;
}
