#include "qr_scanner_controller.h"

#include "qr_export.h"

#include <QPointer>

namespace zivra::cards {

namespace {
const QString kScanNoCode = QStringLiteral("No QR code was found in this picture");
const QString kScanUnreadable = QStringLiteral("This picture could not be opened");
const QString kScanCannotHandle = QStringLiteral("Can't handle this type of link/qr, please update the app!");
} // namespace

QrScannerController::QrScannerController(CardPorts ports, ScanSources &sources, ScanHandler &handler, QString mode,
                                         QObject *parent)
    : state::Controller(parent)
    , m_ports(ports)
    , m_sources(sources)
    , m_handler(handler)
    , m_mode(std::move(mode))
{
}

void QrScannerController::setMessage(const QString &text)
{
    if (text == m_message)
        return;
    m_message = text;
    Q_EMIT messageChanged();
}

void QrScannerController::openImage(const QUrl &file)
{
    const QImage picture = m_sources.readPicture(file);
    if (picture.isNull()) {
        setMessage(kScanUnreadable);
        return;
    }
    capture(picture);
}

void QrScannerController::pasteText(const QString &text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return;
    handle({code});
}

void QrScannerController::capture(const QImage &picture)
{
    const QStringList codes = readCodes(picture);
    if (codes.isEmpty()) {
        setMessage(kScanNoCode);
        return;
    }
    handle(codes);
}

void QrScannerController::handle(const QStringList &codes)
{
    QStringList once;
    for (const QString &code : codes) {
        if (!once.contains(code))
            once << code;
    }
    // The handler closes or replaces this page when it acts on a code.
    QPointer<QrScannerController> self(this);
    const bool handled = m_handler.handleScannedCode(once, m_mode);
    if (self)
        setMessage(handled ? QString() : kScanCannotHandle);
}

} // namespace zivra::cards
