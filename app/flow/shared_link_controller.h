// Shared links and QR codes: the scanner's captures, the resolution of a
// link's token on the bank's server, and the payment requests they carry.
#pragma once

#include "api_response.h"
#include "link_codes.h"
#include "transaction_flow_controller.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace state {
class Router;
}

namespace zivra::flow {


// The bank's side of shared links.
class LinkServer
{
public:
    virtual ~LinkServer() = default;
    // The base address of the server in use: only its links are ours.
    virtual QString baseUrl() const = 0;
    // GET "switch/sharing" for a link's token; a transport failure is a
    // failed reply.
    virtual QCoro::Task<ApiResponse> fetchSharedLink(QString token) = 0;
};

// The scanner page the captures come from.
class LinkScanner
{
public:
    virtual ~LinkScanner() = default;
    // Closes the scanner with a result (nothing when it is not on top).
    virtual void close(const QVariant &result) = 0;
    // The scanner's place goes to a route (pushed when it is not on top).
    virtual void replace(const QString &location) = 0;
};

// Where a link's payment runs.
class LinkPayments
{
public:
    virtual ~LinkPayments() = default;
    // The transaction flow's start; false when it refused the run.
    virtual bool startTransaction(bool showFavouriteOption, FlowCallback onDone, ProcessPtr process,
                                  FlowStartOptions options) = 0;
};

// The launcher of a shop's page after its payment.
class LinkLauncher
{
public:
    virtual ~LinkLauncher() = default;
    // False when it could not be opened (the launcher showed why).
    virtual QCoro::Task<bool> openExternalLink(std::optional<QString> address) = 0;
};

// Whether the lock screen is up: nothing a capture leads to opens under it.
class LinkLock
{
public:
    virtual ~LinkLock() = default;
    virtual bool locked() const = 0;
};

// The controller's ports; compose owns them, they outlive the controller.
struct LinkServices
{
    LinkServer &server;
    LinkScanner &scanner;
    LinkPayments &payments;
    LinkLauncher &launcher;
    Popups &popups;
    LinkLock &lock;
};

class SharedLinkController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per application, found by type")
    Q_PROPERTY(bool holdingCapture READ holdingCapture NOTIFY holdingCaptureChanged FINAL)
public:
    // Handlers of the link kinds other features serve (a shared account's
    // save prompt, the gift claim page, the gift-request sheet); a kind
    // without one shows "Can't handle this type of link/qr, please update the app!".
    using LinkHandler = std::function<void(const ApiResponse &reply)>;

    explicit SharedLinkController(LinkServices services, QObject *parent = nullptr);
    ~SharedLinkController() override;

    void setAccountHandler(LinkHandler handler) { m_accountHandler = std::move(handler); }
    void setGiftHandler(LinkHandler handler) { m_giftHandler = std::move(handler); }
    void setGiftRequestHandler(LinkHandler handler) { m_giftRequestHandler = std::move(handler); }

    bool holdingCapture() const { return m_holding; }

    // The application's instance, for the views that stand in for the
    // scanner; none before start-up registers it.
    static SharedLinkController *current();
    static void setCurrent(SharedLinkController *controller);

    // One capture of the scanner: its codes' raw texts, in order, and the
    // scanner's mode (its route parameter "from"). Ignored while an earlier
    // capture is still being handled, and dropped while the lock screen is
    // up. True when a code was acted upon.
    Q_INVOKABLE bool handleScannedCode(const QStringList &codes, const QString &mode = QString());
    // The scanner's capture is done with (its action has ended).
    Q_INVOKABLE void releaseCapture();

    QCoro::Task<> resolveSharedLink(FlowCallback onDone, QString token);
    void handlePaymentRequest(FlowCallback onDone, const TransactionItem &item);

Q_SIGNALS:
    void holdingCaptureChanged();

private:
    void setHolding(bool holding);
    void cannotHandle();

    LinkServices m_services;
    bool m_holding = false;
    LinkHandler m_accountHandler;
    LinkHandler m_giftHandler;
    LinkHandler m_giftRequestHandler;
};

} // namespace zivra::flow
