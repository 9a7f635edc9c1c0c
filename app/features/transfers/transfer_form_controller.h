#pragma once

#include "transfer_services.h"

#include "base_controller.h"

#include <QtQml/qqmlregistration.h>

namespace zivra::transfers {

// What the transfer forms share: their services, the current step and the
// texts and errors they show through those services.
class TransferFormController : public zivra::BaseController
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int step READ step NOTIFY stepChanged FINAL)

public:
    int step() const { return m_step; }

Q_SIGNALS:
    void stepChanged();

protected:
    TransferFormController(TransferServices services, QObject *parent);

    // False when the form stood on that step already.
    bool changeStep(int step);
    QString tr(const QString &key) const;
    void showError(const QString &key);

    TransferServices m_services;
    int m_step = 0;
};

} // namespace zivra::transfers
