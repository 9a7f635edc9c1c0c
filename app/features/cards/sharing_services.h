// What the sharing, invoice, merchant and QR pages need beyond the card
// ports: the customer's accounts and profile, the bank's sharing links,
// the transaction flow, QR pictures and the scanner's sources. Compose
// installs the adapters (app/compose/app_sharing_services.cpp), tests
// install fakes (tests/features/cards/sharing_fakes.h). They outlive the
// controllers.
#pragma once

#include "account.h"
#include "purposes.h"
#include "user_profile.h"

#include "process_kinds.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace zivra::cards {

// The customer's records at the bank.
class SharingBank
{
public:
    virtual ~SharingBank() = default;
    // The demand-deposit accounts; none when they cannot be loaded.
    virtual QCoro::Task<std::optional<QList<Account>>> fetchAccounts() = 0;
    // The signed-in customer's profile; none without one.
    virtual QCoro::Task<std::optional<UserProfile>> currentProfile() = 0;
    // The purposes of a task code; empty when they cannot be loaded.
    virtual QCoro::Task<QList<Purpose>> fetchPurposes(QString taskCode) = 0;
};

// The bank's sharing links.
class SharingLinks
{
public:
    virtual ~SharingLinks() = default;
    // The server in use's base address + "/sharing/" + the token.
    virtual QString sharingLink(const QString &token) const = 0;
    // Hands a text on (a desktop copies it and says so).
    virtual void shareText(const QString &text) = 0;
};

// The transaction flow that runs the merchant payment.
class MerchantFlow
{
public:
    virtual ~MerchantFlow() = default;
    // False when the flow refused to start; `onDone` runs once it completed.
    virtual bool start(flow::ProcessPtr process, std::function<void()> onDone) = 0;
};

// QR pictures leaving the application, and the bank's mark they carry.
class QrPictures
{
public:
    virtual ~QrPictures() = default;
    // The logo drawn into exported codes; null when it cannot be drawn.
    virtual QImage logo(int side) const = 0;
    // Offers the PNG bytes through "Save as…" under the suggested name,
    // then removes its own copy. The error text when it failed, empty when
    // it was saved or the customer cancelled.
    virtual QCoro::Task<QString> offerPicture(QByteArray png, QString suggestedName, QString title) = 0;
};

// Why the scanner's camera shows no picture.
enum class CameraFailure {
    noCamera,    // the machine has none (or no camera support is installed)
    startFailed, // found, but it gave no picture: in use, or no access to it
    stopped,     // it ran, then failed
};

// What the scanner's camera tells, on the UI thread, while it is asked for.
struct CameraEvents
{
    std::function<void()> started;
    // Pictures come as fast as the receiver takes them, the rest dropped.
    std::function<void(const QImage &frame)> frame;
    // Nothing follows a failure.
    std::function<void(CameraFailure failure)> failed;
};

// A camera asked for; destroying it stops the camera.
class CameraCapture
{
public:
    virtual ~CameraCapture() = default;
};

// Where the scanner's pictures come from.
class ScanSources
{
public:
    virtual ~ScanSources() = default;
    // A picture file the customer chose; null when it cannot be read.
    virtual QImage readPicture(const QUrl &file) const = 0;
    // Starts looking for the machine's camera and runs it; the outcome
    // comes through `events`, never after the capture is destroyed.
    virtual std::unique_ptr<CameraCapture> startCamera(CameraEvents events) = 0;
    // Where the file dialog opens: the customer's documents folder.
    virtual QUrl pictureFolder() const = 0;
    // Calls `shown` with false when the application leaves the screen
    // (its window minimised or hidden, the session suspended) and with true
    // when it is back, for as long as `context` lives.
    virtual void watchScreen(QObject *context, std::function<void(bool shown)> shown) = 0;
};

} // namespace zivra::cards
