#pragma once

// "/app/sharing/account": one of the customer's accounts handed to another
// person as a ready-made payee, by link or QR code, in three steps
// (account, nickname, way of sharing).

#include "sharing_form_controller.h"

namespace zivra::cards {

class AccountSharingController : public zivra::cards::SharingFormController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(QString nickName READ nickName WRITE setNickName NOTIFY changed FINAL)
    Q_PROPERTY(QString nickNameError READ nickNameError NOTIFY changed FINAL)

public:
    AccountSharingController(SharingPorts ports, QObject *parent = nullptr);

    QString nickName() const { return m_nickName; }
    void setNickName(const QString &text);
    QString nickNameError() const { return m_nickNameError; }

    Q_INVOKABLE void onContinue();

private:
    QCoro::Task<> createSharingLink(QString nickName, QString accountNumber);

    QString m_nickName;
    QString m_nickNameError;
};

} // namespace zivra::cards
