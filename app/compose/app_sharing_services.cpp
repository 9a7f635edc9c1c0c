/*
 * Connects the account sharing, invoice, merchant payment, transaction code and scanner pages to
 * the rest of the application. addPages stores the root application for the payment flow, then
 * registers the pages with factories that build controllers from one static set of adapters.
 * Factories that need route parameters read them when they run. The larger adapters do work of
 * their own: AppQrPictures writes a temporary picture and offers it for saving, and AppScanSources
 * supplies the scanner with pictures from files or the camera and tells it when the application
 * leaves or returns to the screen.
 */
#include "app_sharing_services.h"

#include "account_sharing_controller.h"
#include "invoice_controller.h"
#include "merchant_payment_controller.h"
#include "qr_scanner_controller.h"
#include "transaction_qr_controller.h"

#include "app_accounts_services.h"
#include "links_setup.h"
#include "lookup_requests.h"
#include "shared_link_controller.h"
#include "transaction_flow_controller.h"

#include "app_accounts_cache.h"
#include "api_service.h"
#include "app_context.h"
#include "app_controller.h"
#include "app_ports.h"
#include "app_router.h"
#include "current_user.h"
#include "documents_folder.h"
#include "locale_strings.h"
#include "request_operations.h"
#include "root_app.h"
#include "route_rows.h"
#include "tinted_image_provider.h"
#include "state/registry.h"
#include "state/router.h"

#include "camera/camera.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <QWindow>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcScanner, "zivra.cards.scanner")

// A namespace of its own: the card pages' adapters share the build unit.
namespace zivra::cards::sharing_compose {

namespace {

QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Cards/") + QLatin1String(name) + QStringLiteral(".qml"));
}

// Falls back to the key itself while no locale strings are loaded, so callers still get a text.
QString tr(const QString &key) { return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key; }

class AppSharingServer final : public CardServer
{
public:
    bool isOnline() const override
    {
        AppContext *app = AppContext::instance();
        // Counts as offline only when a controller exists and reports no network; a missing
        // context or controller counts as online.
        return !app || !app->controller() || app->controller()->networkStatus();
    }
    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data, bool once) override
    {
        const JsonReply reply = co_await sendJson(apiService(), std::move(method), std::move(path), std::move(data), once);
        co_return reply.body;
    }
};

class AppSharingLocale final : public CardLocale
{
public:
    QString translate(const QString &key) const override { return tr(key); }
    QString languageCode() const override
    {
        return LocaleStrings::current() ? LocaleStrings::current()->languageCode() : QStringLiteral("en");
    }
    QDate today() const override { return QDate::currentDate(); }
};

class AppSharingBank final : public SharingBank
{
public:
    QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override
    {
        const AccountsResult result = co_await zivra::fetchAccounts();
        // A failed load becomes nullopt, which keeps it apart from an empty list, the answer for a
        // customer without accounts.
        if (result.failure)
            co_return std::nullopt;
        co_return result.accounts;
    }
    QCoro::Task<std::optional<UserProfile>> currentProfile() override { return currentUserProfile(); }
    QCoro::Task<QList<Purpose>> fetchPurposes(QString taskCode) override
    {
        return flow::fetchPurposes(std::move(taskCode));
    }
};

class AppSharingLinks final : public SharingLinks
{
public:
    QString sharingLink(const QString &token) const override { return flow::appSharingLink(token); }
    void shareText(const QString &text) override { flow::shareAppText(text); }
};

class AppMerchantFlow final : public MerchantFlow
{
public:
    QPointer<RootApp> app;
    bool start(flow::ProcessPtr process, std::function<void()> onDone) override
    {
        state::ControllerRegistry *registry = app ? app->registry() : nullptr;
        auto *flowController = registry ? registry->find<flow::TransactionFlowController>() : nullptr;
        // On false the payment has not started and onDone will not be called, so the caller has to
        // deal with that case itself.
        if (!flowController)
            return false;
        // The flow reports an ApiResponse, but the page wants just the signal that it is done, so
        // the response is dropped. An empty onDone is allowed and is tested before the call.
        return flowController->startTransaction(false, [onDone](const ApiResponse &) { if (onDone) onDone(); },
                                                std::move(process), flow::FlowStartOptions());
    }
};

// The picture goes under a name of its own into the owner-only documents
// folder, is offered through "Save as…", and is removed afterwards.
class AppQrPictures final : public QrPictures
{
public:
    QImage logo(int side) const override
    {
        AppContext *app = AppContext::instance();
        const QUrl file = app ? app->assetUrl(QStringLiteral("assets/images/icons/logo.svg")) : QUrl();
        // The provider below reads from a folder on disk, so an asset address that is not a local
        // file gives a null image, as does a missing context.
        if (!file.isLocalFile())
            return {};
        TintedImageProvider provider(QFileInfo(file.toLocalFile()).absolutePath());
        QSize size;
        return provider.requestImage(QStringLiteral("-/logo.svg"), &size, QSize(side, side));
    }

    // The result is an error text for the customer, and an empty string means there is nothing to
    // report. The picture's life is: write, restrict, offer, delete.
    QCoro::Task<QString> offerPicture(QByteArray png, QString suggestedName, QString title) override
    {
        const QString folder = documentsFolder();
        const QString error = tr(QStringLiteral("The picture could not be saved"));
        if (folder.isEmpty())
            co_return error;
        // A fresh UUID keeps two offers from writing to the same file. The suggested name plays no
        // part in this path; it goes to the save dialog.
        const QString path = QDir(folder).filePath(QStringLiteral("qr-") + QUuid::createUuid().toString(QUuid::Id128)
                                                   + QStringLiteral(".png"));
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and puts it at path on commit. A failed open, a
        // short write or a failed commit therefore leaves no half-written picture behind, and the
        // early return has nothing to delete.
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
            co_return error;
        // Done before the dialog opens, so the file is readable and writable by its owner alone
        // while the customer chooses a place.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const auto result = co_await accounts::pluginDocumentActions()->saveAsTitled(path, suggestedName, title);
        // Deleted before the outcome is examined, so the returns below need no clean-up of their
        // own. The file must stay until the awaited save has finished, since that is what it
        // copies from.
        QFile::remove(path);
        using Outcome = accounts::DocumentActions::Outcome;
        // A failure prefers the message that came with it and uses the general text when there is
        // none. Outcomes other than Failed and Unavailable end in the empty string.
        if (result.outcome == Outcome::Failed)
            co_return result.message.isEmpty() ? error : result.message;
        if (result.outcome == Outcome::Unavailable)
            co_return error;
        co_return QString();
    }
};

class AppCameraCapture final : public CameraCapture
{
public:
    // Takes sole ownership of the capture, which is destroyed together with this object; the
    // scanner keeps the object for as long as it wants the camera.
    explicit AppCameraCapture(std::unique_ptr<camera::Capture> capture) : m_capture(std::move(capture)) {}

private:
    std::unique_ptr<camera::Capture> m_capture;
};

CameraFailure scanFailure(camera::Failure failure)
{
    switch (failure) {
    case camera::Failure::noCamera:
    // Without the camera support there is no camera to use either.
    case camera::Failure::unavailable:
        return CameraFailure::noCamera;
    case camera::Failure::startFailed:
        return CameraFailure::startFailed;
    case camera::Failure::stopped:
        return CameraFailure::stopped;
    }
    // Reached just for a value outside the enumerators. Leaving out a default label lets the
    // compiler warn when a new failure is added and not mapped above.
    return CameraFailure::startFailed;
}

// On the screen: the session runs and a window of the application is
// shown, not minimised.
bool applicationShown()
{
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    // An inactive application goes on to the window test, so losing the focus to another program
    // does not count as leaving the screen.
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
        return false;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    // One window that is neither hidden nor minimised is enough. With no windows at all the answer
    // is false.
    return std::any_of(windows.begin(), windows.end(), [](const QWindow *window) {
        const QWindow::Visibility visibility = window->visibility();
        return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
    });
}

class AppScanSources final : public ScanSources
{
public:
    QImage readPicture(const QUrl &file) const override
    {
        if (!file.isLocalFile())
            return {};
        QImageReader reader(file.toLocalFile());
        // Must be set before reading: it applies the orientation stored in a photo, which would
        // otherwise come out turned or mirrored. A file that cannot be read gives a null image.
        reader.setAutoTransform(true);
        return reader.read();
    }
    std::unique_ptr<CameraCapture> startCamera(CameraEvents events) override
    {
        // The listener is filled completely before camera::start takes it over. Started and failed
        // are wrapped to add a log line and to translate the failure, and both may be empty; the
        // frame callback is passed on unwrapped.
        camera::Listener listener;
        listener.started = [started = events.started](const QString &name) {
            qCInfo(lcScanner) << "scanning with the camera" << name;
            if (started)
                started();
        };
        listener.frame = std::move(events.frame);
        listener.failed = [failed = events.failed](camera::Failure failure, const QString &detail) {
            qCInfo(lcScanner) << "no camera picture for the scanner:" << int(failure) << detail;
            if (failed)
                failed(scanFailure(failure));
        };
        return std::make_unique<AppCameraCapture>(camera::start(std::move(listener)));
    }
    void watchScreen(QObject *context, std::function<void(bool shown)> shown) override
    {
        // The report is copied into several connections, so the last state sits behind a shared
        // pointer; with a plain bool each copy would remember its own and repeat the news. With
        // two windows, minimising the first changes nothing, minimising the second reports false
        // once, and a state signal after that is silent. The starting state is not reported, so
        // the caller must not wait for a first call.
        auto report = [shown = std::move(shown), last = std::make_shared<bool>(applicationShown())] {
            const bool now = applicationShown();
            if (now == *last)
                return;
            *last = now;
            shown(now);
        };
        // Passing context ties the connections to it: they end when it is destroyed, and the
        // callback is not called after that.
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, context, report);
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow *window : windows)
            QObject::connect(window, &QWindow::visibilityChanged, context, report);
    }
    QUrl pictureFolder() const override
    {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Some systems name a documents folder that was not created, so its existence is tested
        // too before falling back to the home folder.
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();
        return QUrl::fromLocalFile(folder);
    }
};

class AppScanHandler final : public ScanHandler
{
public:
    bool handleScannedCode(const QStringList &codes, const QString &mode) override
    {
        flow::SharedLinkController *links = flow::SharedLinkController::current();
        // False tells the scanner that the codes were not taken, which includes the case where no
        // link controller exists.
        return links && links->handleScannedCode(codes, mode);
    }
};

// The adapters live as long as the application.
struct SharingAdapters
{
    AppSharingServer server;
    AppSharingLocale locale;
    AppSharingBank bank;
    AppSharingLinks links;
    AppMerchantFlow flow;
    AppQrPictures pictures;
    AppScanSources sources;
    AppScanHandler handler;
    LateNavigator navigator;

    static SharingAdapters &instance()
    {
        static SharingAdapters adapters;
        return adapters;
    }
    CardPorts cards()
    {
        AppPorts &app = AppPorts::instance();
        // Filled by position, so the order has to follow the fields of CardPorts. The popups,
        // events and clock are the application's shared ones; the server, navigator and locale
        // belong to this set.
        return CardPorts{server, app.popups, navigator, app.events, app.clock, locale};
    }
    SharingPorts ports() { return SharingPorts{cards(), bank, links}; }
};

} // namespace

void addPages(RootApp &root, PageCatalog &catalog)
{
    SharingAdapters &adapters = SharingAdapters::instance();
    // The flow adapter finds its registry through this pointer, so start returns false until it is
    // set.
    adapters.flow.app = &root;

    RouteRows rows(QStringLiteral("cards"));
    rows.page(QStringLiteral("/app/sharing/account"), page("AccountSharingPage"))
        .page(QStringLiteral("/app/sharing/invoice"), page("InvoicePage"))
        .page(QStringLiteral("/app/sharing/merchant"), page("MerchantPaymentPage"))
        .page(QStringLiteral("/app/invoice/viewer/:type"), page("TransactionQrPage"))
        .page(QStringLiteral("/app/qr"), page("QrScannerPage"));
    rows.bind<AccountSharingController>(QStringLiteral("/app/sharing/account"),
                                        [&adapters] { return new AccountSharingController(adapters.ports()); });
    rows.bind<InvoiceController>(QStringLiteral("/app/sharing/invoice"),
                                 [&adapters] { return new InvoiceController(adapters.ports()); });
    rows.bind<MerchantPaymentController>(QStringLiteral("/app/sharing/merchant"), [&adapters] {
        // Looked up when the controller is made, as no page of this table is open while the routes
        // are being added. Without qrScanText the controller gets an empty string.
        return new MerchantPaymentController(adapters.ports(), adapters.flow,
                                             currentRouteParameters().value(QStringLiteral("qrScanText")).toString());
    });
    rows.bind<TransactionQrController>(QStringLiteral("/app/invoice/viewer/:type"), [&adapters] {
        // The type comes from the path and the token from the query:
        // /app/invoice/viewer/x?token=abc gives "x" and "abc". A missing token becomes an empty
        // string.
        const QVariantMap parameters = currentRouteParameters();
        return new TransactionQrController(adapters.cards(), adapters.links, adapters.pictures,
                                           parameters.value(QStringLiteral("type")).toString(),
                                           parameters.value(QStringLiteral("token")).toString());
    });
    rows.bind<QrScannerController>(QStringLiteral("/app/qr"), [&adapters] {
        return new QrScannerController(adapters.cards(), adapters.sources, adapters.handler,
                                       currentRouteParameters().value(QStringLiteral("from")).toString());
    });
    // The rows are moved away here, so pages and bindings have to be added before this line.
    catalog.add(std::move(rows));
}

} // namespace zivra::cards::sharing_compose

namespace zivra::cards {

// The entry for callers outside; it forwards so that short helper names such as page and tr stay
// out of zivra::cards.
void addSharingPages(RootApp &root, PageCatalog &catalog)
{
    sharing_compose::addPages(root, catalog);
}

} // namespace zivra::cards
