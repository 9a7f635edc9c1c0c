/*
 * Collects codes from an opened picture, pasted text and a live camera, and passes them all
 * through handle to the application's handler, whose answer sets or clears the message. The camera
 * runs between onStart and onClose while the application is on the screen; m_capture holds the
 * running session and m_open tells whether screen changes matter. Camera frames go both to the
 * preview and to the background reader, whose codes come back by signal. Camera state changes are
 * announced through setCamera.
 */
#include "qr_scanner_controller.h"

#include "qr_export.h"

#include <QPointer>

namespace zivra::cards {

namespace {
const QString kScanNoCode = QStringLiteral("No QR code was found in this picture");
const QString kScanUnreadable = QStringLiteral("This picture could not be opened");
const QString kScanCannotHandle = QStringLiteral("Can't handle this type of link/qr, please update the app!");
const QString kCameraLooking = QStringLiteral("Looking for a camera…");
const QString kCameraNone = QStringLiteral("No camera was found on this device");
const QString kCameraNotStarted =
    QStringLiteral("The camera could not be started. Check that no other program is using it and that this application may use it.");
const QString kCameraStopped = QStringLiteral("The camera stopped working.");

QString cameraFailureText(CameraFailure failure)
{
    switch (failure) {
    case CameraFailure::noCamera:
        return kCameraNone;
    case CameraFailure::startFailed:
        return kCameraNotStarted;
    case CameraFailure::stopped:
        return kCameraStopped;
    }
    return kCameraNotStarted;
}
} // namespace

QrScannerController::QrScannerController(CardPorts ports, ScanSources &sources, ScanHandler &handler, QString mode,
                                         QObject *parent)
    : state::Controller(parent)
    , m_ports(ports)
    , m_sources(sources)
    , m_handler(handler)
    , m_mode(std::move(mode))
    , m_cameraMessage(kCameraLooking)
{
    // The camera's codes take the same road as a picture's or pasted text.
    connect(&m_reader, &FrameReader::codesRead, this, [this](const QStringList &codes) { handle(codes); });
    // Reports that come before onStart or after onClose are ignored by screenChanged, as m_open is
    // false then.
    m_sources.watchScreen(this, [this](bool shown) { screenChanged(shown); });
}

QrScannerController::~QrScannerController() = default;

void QrScannerController::onStart()
{
    m_open = true;
    startCamera();
}

void QrScannerController::startCamera()
{
    // A held capture is never replaced, so repeated calls do no harm. A failure does not release
    // it either: a new attempt needs stopCamera first, as when the application leaves the screen
    // and returns.
    if (m_capture)
        return;
    QPointer<QrScannerController> self(this);
    CameraEvents events;
    events.started = [self] {
        if (self)
            self->setCamera(true, QString());
    };
    events.frame = [self](const QImage &frame) {
        // A frame delivered after stopCamera would fill the cleared preview again, so frames count
        // only while a capture is held.
        if (!self || !self->m_capture)
            return;
        self->m_picture.show(frame);
        // The result is ignored on purpose: a frame dropped by a busy reader is still shown, and a
        // later one can be read.
        self->m_reader.offer(frame);
    };
    events.failed = [self](CameraFailure failure) {
        if (!self)
            return;
        self->m_picture.clear();
        self->setCamera(false, cameraFailureText(failure));
    };
    m_capture = m_sources.startCamera(std::move(events));
}

void QrScannerController::onClose()
{
    // Cleared first, so that a later return to the screen cannot start the camera for a closed
    // page.
    m_open = false;
    stopCamera();
}

// Off the screen nobody aims the camera: it is let go, and looked for
// again when the application is back.
void QrScannerController::screenChanged(bool shown)
{
    if (!m_open)
        return;
    if (shown) {
        startCamera();
        return;
    }
    stopCamera();
    setCamera(false, kCameraLooking);
}

void QrScannerController::stopCamera()
{
    // The capture goes before the picture is cleared, so that no frame of it is shown afterwards.
    // This does not touch cameraRunning; screenChanged updates that itself through setCamera.
    m_capture.reset();
    m_picture.clear();
}

void QrScannerController::setCamera(bool running, const QString &message)
{
    if (running == m_cameraRunning && message == m_cameraMessage)
        return;
    m_cameraRunning = running;
    m_cameraMessage = message;
    Q_EMIT cameraChanged();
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
    // Read at once on the calling thread and without the camera reader's memory of told codes, so
    // opening the same picture again hands its codes over again.
    const QStringList codes = readCodes(picture);
    if (codes.isEmpty()) {
        setMessage(kScanNoCode);
        return;
    }
    handle(codes);
}

void QrScannerController::handle(const QStringList &codes)
{
    // Keeps the first of each code in order: A, B, A becomes A, B.
    QStringList once;
    for (const QString &code : codes) {
        if (!once.contains(code))
            once << code;
    }
    // The handler closes or replaces this page when it acts on a code.
    QPointer<QrScannerController> self(this);
    const bool handled = m_handler.handleScannedCode(once, m_mode);
    // Success clears an earlier message. After a refusal the camera does not bring the same code
    // again, since its reader tells a code once.
    if (self)
        setMessage(handled ? QString() : kScanCannotHandle);
}

} // namespace zivra::cards
