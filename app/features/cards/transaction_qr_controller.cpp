/*
 * Turns a sharing link into two pictures: a coloured one for the page, made once in the
 * constructor, and a PNG for sharing, made on each request. The "nfc" variant makes no page
 * picture, and its dialog and share actions do nothing. Sharing runs as a coroutine, with m_busy
 * keeping a second one from starting.
 */
#include "transaction_qr_controller.h"

#include "card_detached.h"

#include "ports.h"
#include "qr_export.h"

#include <QBuffer>
#include <QPointer>

namespace zivra::cards {

namespace {
constexpr int kQrShownSide = 400; // drawn at 200 logical pixels: sharp at a ratio of 2
const QRgb kQrModuleBlue = qRgb(33, 150, 243);

QString shownQrCode(const QString &text, const QImage &logo)
{
    // ARGB32 gives each pixel one QRgb with alpha, which the loop below relies on when it writes
    // to the scan lines directly. A text that cannot be rendered leaves the image null, and the
    // result is then empty.
    QImage image = renderQrImage(text, kQrShownSide, QrCorrection::high).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Splits at middle grey: black (0) becomes a blue module, white (255) becomes transparent.
        for (int x = 0; x < image.width(); ++x)
            line[x] = qGray(line[x]) < 128 ? kQrModuleBlue : qRgba(0, 0, 0, 0);
    }
    // The logo goes in after the recolouring, otherwise its own pixels would turn blue or
    // transparent.
    image = embedQrLogo(image, logo);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}
} // namespace

TransactionQrController::TransactionQrController(CardPorts ports, SharingLinks &links, QrPictures &pictures,
                                                 QString type, QString token, QObject *parent)
    : state::Controller(parent)
    , m_ports(ports)
    , m_pictures(pictures)
    , m_nfc(type == QLatin1String("nfc"))
    , m_qrText(links.sharingLink(token))
{
    // The logo takes a fifth of the side, 400 / 5 = 80 pixels.
    if (!m_nfc && !m_qrText.isEmpty())
        m_qrImage = shownQrCode(m_qrText, m_pictures.logo(kQrShownSide / 5));
}

QString TransactionQrController::title() const
{
    return m_nfc ? QStringLiteral("NFC of transaction") : QStringLiteral("QR of transaction");
}

QByteArray TransactionQrController::exportPicture() const
{
    // Drawn anew with a logo of 1024 / 5 = 204 pixels, as the page's picture is smaller and has a
    // transparent ground.
    return exportQrPng(m_qrText, m_pictures.logo(1024 / 5));
}

void TransactionQrController::showAccountQrDialog()
{
    if (m_nfc || m_qrImage.isEmpty() || m_dialogShown)
        return;
    m_dialogShown = true;
    Q_EMIT dialogShownChanged();
}

void TransactionQrController::closeAccountQrDialog()
{
    if (!m_dialogShown)
        return;
    m_dialogShown = false;
    Q_EMIT dialogShownChanged();
}

void TransactionQrController::shareQrImage()
{
    if (m_nfc || m_busy)
        return;
    runDetached(runShare());
}

QCoro::Task<> TransactionQrController::runShare()
{
    QPointer<TransactionQrController> self(this);
    m_busy = true;
    Q_EMIT busyChanged();
    const QByteArray png = exportPicture();
    // This way out must clear m_busy as well, or shareQrImage() would refuse every later tap.
    if (png.isEmpty()) {
        m_busy = false;
        Q_EMIT busyChanged();
        m_ports.popups.showErrorAlert(QStringLiteral("The picture could not be made"));
        co_return;
    }
    const QString error = co_await m_pictures.offerPicture(png, ExportName,
                                                           m_ports.locale.translate(QStringLiteral("Please scan me")));
    // The page may have closed while the customer chose where to save.
    if (!self)
        co_return;
    m_busy = false;
    Q_EMIT busyChanged();
    if (!error.isEmpty())
        m_ports.popups.showErrorAlert(error);
}

void TransactionQrController::selectTransferItem(const std::optional<TransactionItem> &item)
{
    if (!item)
        return;
    // Every item given refreshes the page, the same one again too.
    m_item = item;
    Q_EMIT transferItemChanged();
}

} // namespace zivra::cards
