// The yardstick for the host's start-up: the least a Qt Quick program does to
// show something, one QQuickWindow with a QML Rectangle in it, built against
// the same Qt. Like the application under ZIVRA_APP_CLOSE_AFTER_FIRST_FRAME
// it prints "first frame drawn" on its first frameSwapped and then closes.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <iostream>
#include <memory>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);

    QQmlEngine qml;
    QQuickWindow window;
    // The host's window size, so both draw the same number of pixels.
    window.resize(1280, 720);

    QQmlComponent component(&qml);
    component.setData("import QtQuick\nRectangle { color: \"#1565c0\" }\n", QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto *rectangle = qobject_cast<QQuickItem *>(object.get());
    if (!rectangle) {
        std::cerr << "minimal window: " << qPrintable(component.errorString()) << std::endl;
        return 1;
    }
    rectangle->setParentItem(window.contentItem());
    rectangle->setSize(window.size());

    // Queued as in the application: frameSwapped may come from the render thread.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&window] {
        std::cout << "first frame drawn" << std::endl;
        window.close();
    }, Qt::QueuedConnection);

    window.show();
    // Declared last, the item goes first: before the window whose scene holds it.
    return application.exec();
}
