// The gift links a customer receives: a gift opens its claim page; a gift
// request shows the prompt that accepts it (the send page answers it) or
// rejects it.
#pragma once

#include "gift.h"
#include "gift_services.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace zivra::gifts {

// The gift link's handler: the claim page with the gift's details, in gold
// mode when the first account in the gift's currency is a gold account.
QCoro::Task<> openGiftClaim(GiftPorts ports, ApiResponse reply);

class GiftRequestPrompt : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shown by the gift-request link")
    Q_PROPERTY(QString partyName READ partyName CONSTANT FINAL)
    Q_PROPERTY(QString amountLine READ amountLine CONSTANT FINAL)
    Q_PROPERTY(QString occasionLine READ occasionLine CONSTANT FINAL)
public:
    GiftRequestPrompt(GiftPorts ports, GiftRequest request, QObject *parent = nullptr);

    QString partyName() const { return m_request.partyName.value_or(QString()); }
    // "Requested amount: 1000.0 YER"; empty without an amount.
    QString amountLine() const;
    // "Occasion: …"
    QString occasionLine() const;

    Q_INVOKABLE void accept();
    Q_INVOKABLE void reject();

    // The prompt over the page through the popups; it deletes itself when
    // the prompt closes.
    static void show(GiftPorts ports, GiftRequest request);

private:
    QCoro::Task<> runAccept();
    QCoro::Task<> runReject();
    QString tr(const QString &key) const { return m_ports.window.translate(key); }

    GiftPorts m_ports;
    GiftRequest m_request;
    bool m_busy = false;
};

} // namespace zivra::gifts
