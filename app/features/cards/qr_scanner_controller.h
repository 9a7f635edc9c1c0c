#pragma once

// "/app/qr": the scanner. A desktop reads codes from a picture file the
// customer opens, from text he pastes, and from a camera where one is
// found; every capture's codes, each once, go to the application's link
// handler with the route's mode ("from", "domestic" for the transfer
// form's account number).

#include "camera_preview.h"
#include "card_services.h"
#include "frame_reader.h"
#include "sharing_services.h"

#include "state/controller.h"

#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace zivra::cards {

// The application's handler of scanned codes: true when one was acted upon.
class ScanHandler
{
public:
    virtual ~ScanHandler() = default;
    virtual bool handleScannedCode(const QStringList &codes, const QString &mode) = 0;
};

class QrScannerController : public state::Controller
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route")
    // True while the camera gives pictures; its picture then fills the page.
    Q_PROPERTY(bool cameraRunning READ cameraRunning NOTIFY cameraChanged FINAL)
    // What the page says of the camera: looking for one, none, or why it
    // shows nothing; empty while it runs.
    Q_PROPERTY(QString cameraMessage READ cameraMessage NOTIFY cameraChanged FINAL)
    Q_PROPERTY(zivra::cards::CameraPicture *cameraPicture READ cameraPicture CONSTANT FINAL)
    Q_PROPERTY(QUrl pictureFolder READ pictureFolder CONSTANT FINAL)
    Q_PROPERTY(QString mode READ mode CONSTANT FINAL)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged FINAL)

public:
    QrScannerController(CardPorts ports, ScanSources &sources, ScanHandler &handler, QString mode,
                        QObject *parent = nullptr);

    ~QrScannerController() override;

    bool cameraRunning() const { return m_cameraRunning; }
    QString cameraMessage() const { return m_cameraMessage; }
    CameraPicture *cameraPicture() { return &m_picture; }
    QUrl pictureFolder() const { return m_sources.pictureFolder(); }
    QString mode() const { return m_mode; }
    // Why the last capture led nowhere; empty after one that did.
    QString message() const { return m_message; }

    // A picture file the customer chose.
    Q_INVOKABLE void openImage(const QUrl &file);
    // Text the customer pasted, as one code.
    Q_INVOKABLE void pasteText(const QString &text);
    // One picture of a file: its codes, each once.
    void capture(const QImage &picture);

    // The camera starts with the page and stops when it goes, and while the
    // application is off the screen.
    void onStart() override;
    void onClose() override;

Q_SIGNALS:
    void messageChanged();
    void cameraChanged();

private:
    void handle(const QStringList &codes);
    void setMessage(const QString &text);
    void setCamera(bool running, const QString &message);
    void startCamera();
    void stopCamera();
    void screenChanged(bool shown);

    CardPorts m_ports;
    ScanSources &m_sources;
    ScanHandler &m_handler;
    QString m_mode;
    QString m_message;
    bool m_cameraRunning = false;
    // Between the page's start and its close.
    bool m_open = false;
    QString m_cameraMessage;
    FrameReader m_reader;
    CameraPicture m_picture;
    // Last: the camera stops before the rest goes.
    std::unique_ptr<CameraCapture> m_capture;
};

} // namespace zivra::cards
