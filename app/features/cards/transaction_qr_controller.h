#pragma once

// "/app/invoice/viewer/:type": the sharing link of an account or an
// invoice as a QR code ("qr"), enlarged on tap and shared as a picture;
// the "nfc" variant shows an animation and a hint instead. It also keeps
// the transaction it was shown for.

#include "card_services.h"
#include "sharing_services.h"

#include "transaction_item.h"
#include "state/controller.h"

#include <QCoro/QCoroTask>
#include <QtQml/qqmlregistration.h>

namespace zivra::cards {

class TransactionQrController : public state::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    Q_PROPERTY(bool nfc READ nfc CONSTANT FINAL)
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    Q_PROPERTY(QString qrText READ qrText CONSTANT FINAL)
    Q_PROPERTY(QString qrImage READ qrImage CONSTANT FINAL)
    Q_PROPERTY(bool dialogShown READ dialogShown NOTIFY dialogShownChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)

public:
    static inline const QString ExportName = QStringLiteral("qrAccount.png");

    TransactionQrController(CardPorts ports, SharingLinks &links, QrPictures &pictures, QString type, QString token,
                            QObject *parent = nullptr);

    bool nfc() const { return m_nfc; }
    QString title() const;
    // The base URL in use + "/sharing/" + the token.
    QString qrText() const { return m_qrText; }
    // The code as the page draws it: blue modules, the logo in the middle,
    // a transparent ground; a PNG data URL, empty when there is none.
    QString qrImage() const { return m_qrImage; }
    bool dialogShown() const { return m_dialogShown; }
    bool busy() const { return m_busy; }

    // The picture the Share action offers: PNG bytes, empty when the text
    // cannot be a code.
    QByteArray exportPicture() const;

    Q_INVOKABLE void showAccountQrDialog();
    Q_INVOKABLE void closeAccountQrDialog();
    Q_INVOKABLE void shareQrImage();

    // The transaction the viewer shows; nothing leaves the held one.
    void selectTransferItem(const std::optional<TransactionItem> &item);
    std::optional<TransactionItem> transferItem() const { return m_item; }

Q_SIGNALS:
    void dialogShownChanged();
    void busyChanged();
    void transferItemChanged();

private:
    QCoro::Task<> runShare();

    CardPorts m_ports;
    QrPictures &m_pictures;
    bool m_nfc = false;
    QString m_qrText;
    QString m_qrImage;
    bool m_dialogShown = false;
    bool m_busy = false;
    std::optional<TransactionItem> m_item;
};

} // namespace zivra::cards
