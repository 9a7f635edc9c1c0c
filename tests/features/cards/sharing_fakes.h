// Fakes of the sharing pages' ports for their controller tests.
#pragma once

#include "qr_scanner_controller.h"
#include "sharing_services.h"

#include <QStringList>

namespace zivra::cards::test {

class FakeSharingBank final : public SharingBank
{
public:
    // Starts as a present but empty list; a test resets it to nullopt to give the other outcome.
    std::optional<QList<Account>> accounts = QList<Account>();
    std::optional<UserProfile> profile;
    QList<Purpose> purposes;
    int fetched = 0;
    QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override
    {
        ++fetched;
        co_return accounts;
    }
    QCoro::Task<std::optional<UserProfile>> currentProfile() override { co_return profile; }
    QCoro::Task<QList<Purpose>> fetchPurposes(QString) override { co_return purposes; }
};

class FakeSharingLinks final : public SharingLinks
{
public:
    QString base = QStringLiteral("https://bank.example:4437");
    QStringList shared;
    // An empty token gives an empty string instead of a link with nothing after the slash. The
    // token "abc" gives base followed by "/sharing/abc".
    QString sharingLink(const QString &token) const override
    {
        return token.isEmpty() ? QString() : base + QStringLiteral("/sharing/") + token;
    }
    void shareText(const QString &text) override { shared << text; }
};

class FakeMerchantFlow final : public MerchantFlow
{
public:
    QList<flow::ProcessPtr> started;
    // Held, not called: start() only records the process and returns true, so the test decides
    // when the flow ends. A second start() replaces it.
    std::function<void()> onDone;
    bool start(flow::ProcessPtr process, std::function<void()> done) override
    {
        started << process;
        onDone = std::move(done);
        return true;
    }
};

class FakeQrPictures final : public QrPictures
{
public:
    struct Offer
    {
        QByteArray png;
        QString name;
        QString title;
    };
    QList<Offer> offers;
    QString answer;
    QImage logo(int side) const override
    {
        QImage image(side, side, QImage::Format_ARGB32);
        // A new QImage of a given size has uninitialised pixels, so the fill makes the logo the
        // same on every call.
        image.fill(Qt::black);
        return image;
    }
    QCoro::Task<QString> offerPicture(QByteArray png, QString name, QString title) override
    {
        offers.append({png, name, title});
        co_return answer;
    }
};

// A camera the test runs by hand: it tells what the events say, and
// counts as running until the scanner lets its capture go.
class FakeScanSources final : public ScanSources
{
public:
    // Ties the running flag to the object's lifetime: the constructor sets it and the destructor
    // clears it, so dropping the capture is what stops the camera.
    class Capture final : public CameraCapture
    {
    public:
        explicit Capture(bool *running) : m_running(running) { *m_running = true; }
        ~Capture() override { *m_running = false; }

    private:
        // Not owned; it points at the fake's cameraRunning. The fake must outlive the capture,
        // since the destructor writes through it.
        bool *m_running;
    };

    QHash<QUrl, QImage> pictures;
    CameraEvents camera;
    int cameraStarts = 0;
    bool cameraRunning = false;
    // A file with no entry in pictures gives a null QImage.
    QImage readPicture(const QUrl &file) const override { return pictures.value(file); }
    std::unique_ptr<CameraCapture> startCamera(CameraEvents events) override
    {
        // Kept so that the test can fire the camera's events itself; each start replaces the
        // previous set.
        camera = std::move(events);
        ++cameraStarts;
        return std::make_unique<Capture>(&cameraRunning);
    }
    QUrl pictureFolder() const override { return QUrl::fromLocalFile(QStringLiteral("/tmp")); }
    std::function<void(bool)> screen;
    // The QObject is ignored, so its destruction doesn't drop the stored callback. The test calls
    // screen with true or false to report the change.
    void watchScreen(QObject *, std::function<void(bool shown)> shown) override { screen = std::move(shown); }
};

class FakeScanHandler final : public ScanHandler
{
public:
    QList<QStringList> captures;
    QStringList modes;
    // Returned only after the scan is recorded, so refused codes appear in captures too. Entries
    // at the same index in captures and modes belong to one call.
    bool acts = true;
    bool handleScannedCode(const QStringList &codes, const QString &mode) override
    {
        captures << codes;
        modes << mode;
        return acts;
    }
};

} // namespace zivra::cards::test
