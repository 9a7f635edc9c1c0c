// A screen's controller: state as properties, start and close hooks run by
// the registry when it creates and disposes of the instance.
#pragma once

#include <QObject>

#include <QtQml/qqmlregistration.h>

namespace state {

class Controller : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit Controller(QObject *parent = nullptr);
    ~Controller() override;

    // Run once after the registry created or received the instance.
    virtual void onStart();
    // Run once before the registry lets the instance go.
    virtual void onClose();
};

} // namespace state
