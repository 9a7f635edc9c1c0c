#include "app_accounts_services.h"

#include "account_details_controller.h"
#include "accounts_logging.h"
#include "open_currency_account_controller.h"
#include "print_dialog_controller.h"
#include "save_as_controller.h"
#include "receipt_show.h"
#include "transaction_history_controller.h"

#include "account_activation.h"
#include "app_auth_services.h"
#include "auth_services.h"
#include "flow_services.h"
#include "home_controller.h"

#include "accounts_cache.h"
#include "app_context.h"
#include "app_controller.h"
#include "documents_folder.h"
#include "locale_strings.h"
#include "popup_service.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"
#include "printing_client.h"
#include "sharing_client.h"
#include "state/overlay.h"
#include "url_launcher_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QCoro/QCoroTimer>
#include <QPointer>


namespace zivra::accounts {

namespace {

const QString kModule = QStringLiteral("qrc:/Zivra/Accounts/");

QUrl page(const char *name) { return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml")); }

QString tr(const QString &key) { return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key; }

// Where the customer's file dialogs open: their documents folder.
QString customerFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::homePath();
    return folder;
}

// Shows a document dialog over the page and waits until it is done (or
// closed with the other popups, which counts as a cancel).
template<typename Controller>
QCoro::Task<DocumentActions::Result> runDialog(Controller *controller, QUrl view)
{
    state::OverlayEntry *entry =
        showOverlayWidget(view, {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller)}}, false);
    if (!entry) {
        delete controller;
        co_return DocumentActions::Result{DocumentActions::Outcome::Unavailable, {}};
    }
    controller->setParent(entry);
    auto result = std::make_shared<DocumentActions::Result>();
    QObject::connect(controller, &Controller::finished, entry, [controller, entry, result] {
        *result = controller->result();
        entry->close();
    });
    state::Completion done = entry->completion();
    co_await done;
    co_return *result;
}

class PluginDocumentActions final : public DocumentActions
{
public:
    QCoro::Task<FileOpenResult> openFile(QString path) override
    {
        plugins::UrlLauncherClient client(platformMessenger());
        const QString outcome = co_await client.openFile(path);
        FileOpenResult result;
        if (outcome == QLatin1String("opened")) {
            result.outcome = FileOpenResult::Opened;
        } else if (outcome == QLatin1String("noApplication")) {
            result.outcome = FileOpenResult::NoApplication;
        } else {
            result.outcome = FileOpenResult::Failed;
            result.message = tr(QStringLiteral("you_dont_have_the_right_app_to_open_this_type_of_link"));
        }
        co_return result;
    }

    QCoro::Task<Result> printPdf(QString path, QString jobName) override
    {
        PrintPort port;
        port.printers = []() -> QCoro::Task<plugins::PrintersAnswer> {
            plugins::PrintingClient client(platformMessenger());
            co_return co_await client.printers();
        };
        port.pageCount = [](QString file) -> QCoro::Task<std::optional<int>> {
            plugins::PrintingClient client(platformMessenger());
            co_return co_await client.pageCount(file);
        };
        port.print = [](plugins::PrintJob job) -> QCoro::Task<plugins::PrintingAnswer> {
            plugins::PrintingClient client(platformMessenger());
            co_return co_await client.printPdf(job);
        };
        auto *controller = new PrintDialogController(std::move(port), path, jobName, customerFolder(), tr);
        controller->start();
        co_return co_await runDialog(controller, page("PrintDialog"));
    }

    QCoro::Task<Result> saveAs(QString path, QString suggestedName) override
    {
        SaveAsPort port;
        port.saveAs = [](QString file, QString destination) -> QCoro::Task<plugins::SaveAnswer> {
            plugins::SharingClient client(platformMessenger());
            co_return co_await client.saveAs(file, destination);
        };
        port.showFolder = [](QString file) -> QCoro::Task<bool> {
            plugins::UrlLauncherClient client(platformMessenger());
            co_return co_await client.showFolder(file);
        };
        auto *controller = new SaveAsController(std::move(port), path, suggestedName, customerFolder(), tr);
        co_return co_await runDialog(controller, page("SaveAsDialog"));
    }
};

class DoorReceipts final : public flow::FlowReceipts
{
public:
    bool show(const Receipt &receipt, const QString &downloadPath, std::function<void()> onClosed) override
    {
        ReceiptOnClose onClose;
        if (onClosed) {
            onClose = [onClosed]() -> QCoro::Task<QVariant> {
                onClosed();
                co_return QVariant();
            };
        }
        return receipt::show(receipt, downloadPath, {}, std::move(onClose));
    }
};

QCoro::Task<> ignoreResult(QCoro::Task<QVariant> task) { co_await std::move(task); }

HomeController *homeOf(const std::function<state::ControllerRegistry *()> &registry)
{
    state::ControllerRegistry *r = registry();
    return r ? r->find<HomeController>() : nullptr;
}

} // namespace

std::shared_ptr<DocumentActions> pluginDocumentActions() { return std::make_shared<PluginDocumentActions>(); }

std::shared_ptr<flow::FlowReceipts> flowReceipts() { return std::make_shared<DoorReceipts>(); }

ServicesPtr appAccountsServices(RootApp *root)
{
    // The route table is built after the pages are known: reach the
    // router and the registry when they are used.
    QPointer<RootApp> app(root);
    const auto reg = [app]() -> state::ControllerRegistry * { return app ? app->registry() : nullptr; };
    const auto nav = [app]() -> state::Router * { return app ? app->router() : nullptr; };
    auto s = std::make_shared<AccountsServices>();
    s->request = [](QString path, ApiRequestOptions options) { return apiRequest(std::move(path), std::move(options)); };
    s->fetchAccounts = []() -> QCoro::Task<std::optional<QList<Account>>> {
        AccountsResult result = co_await zivra::fetchAccounts();
        if (result.failure)
            co_return std::nullopt;
        co_return result.accounts;
    };
    s->isOnline = [] {
        AppContext *app = AppContext::instance();
        return !app || !app->controller() || app->controller()->networkStatus();
    };
    s->customerConfig = [reg]() -> std::optional<CustomerConfig> {
        HomeController *home = homeOf(reg);
        if (!home || !home->homeData())
            return std::nullopt;
        return home->homeData()->response.config;
    };
    s->loadHome = [reg](bool force, bool showLoading) -> QCoro::Task<> {
        if (QPointer<HomeController> home = homeOf(reg))
            co_await home->loadHome(force, showLoading);
    };
    s->translate = tr;
    s->languageCode = [] {
        return LocaleStrings::current() && LocaleStrings::current()->languageCode() == QLatin1String("ar")
            ? QStringLiteral("ar")
            : QStringLiteral("en");
    };
    s->showErrorAlert = [](QString message) { return ignoreResult(zivra::showErrorAlert(message)); };
    s->showSuccessDialog = [](QString message, QString buttonText) {
        SuccessDialogOptions options;
        options.message = message;
        options.closeText = buttonText;
        return ignoreResult(zivra::showSuccessDialog(options));
    };
    s->showInfoDialog = [](QString message, PopupView content) {
        InfoDialogOptions options;
        options.content = content.component;
        options.contentProperties = content.properties;
        return ignoreResult(zivra::showInfoDialog(message, options));
    };
    s->showCustomAlert = [](PopupView content) {
        AlertOptions options;
        options.content = content.component;
        options.contentProperties = content.properties;
        return ignoreResult(zivra::showCustomAlert(options));
    };
    s->showPleaseWait = [] { QCoro::connect(zivra::showPleaseWait(), qApp, [](QVariant) {}); };
    s->closePopups = [](QVariant result) { zivra::closePopups(result); };
    s->isPopupOpen = [] { return zivra::isPopupOpen(); };
    s->showFilterSheet = [](PopupView content, std::function<void()> onConfirm) {
        OverlayMessage sheet;
        sheet.kind = DialogKind::BOTTOMSHEET;
        sheet.message = QStringLiteral("Filter transactions");
        sheet.content = content.component;
        sheet.contentProperties = content.properties;
        sheet.confirmText = QStringLiteral("Filter");
        sheet.closeOnConfirm = false;
        sheet.onConfirm = [onConfirm]() -> QCoro::Task<QVariant> {
            if (onConfirm)
                onConfirm();
            co_return QVariant();
        };
        sheet.dismissible = false;
        QCoro::connect(showOverlayMessage(std::move(sheet)), qApp, [](QVariant) {});
    };
    s->showReceipt = [](Receipt r, QString url, QVariantMap query) { return receipt::show(r, url, query); };
    s->activationPanel = [](QString number, DormantActivateType channel, bool, std::function<void()> onDone,
                            QObject *owner) {
        auth::AccountActivationController::Callbacks callbacks;
        callbacks.onActivated = std::move(onDone);
        auto *controller = new auth::AccountActivationController(auth::AuthContext::instance(), std::move(callbacks), owner);
        return PopupView{auth::accountActivationPanelUrl(),
                         {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller)},
                          {QStringLiteral("accountNumber"), number},
                          {QStringLiteral("channel"), dormantActivateTypeName(channel)}}};
    };
    s->pushForResult = [nav](QString location) -> QCoro::Task<QVariant> {
        QPointer<state::Router> router(nav());
        if (!router)
            co_return QVariant();
        co_return co_await router->pushForResult(location);
    };
    s->closePage = [nav](QVariant result) {
        if (state::Router *router = nav())
            router->back(result);
    };
    s->wait = [](std::chrono::milliseconds delay) -> QCoro::Task<> { co_await QCoro::sleepFor(delay); };
    s->today = [] { return QDate::currentDate(); };
    s->apiUrl = [](QString path) { return zivra::apiUrl(path); };
    s->documentsFolder = [] { return zivra::documentsFolder(); };
    s->documents = pluginDocumentActions();
    return s;
}

void addAccountsPages(RootApp &root, PageCatalog &catalog)
{
    RouteRows rows(QStringLiteral("accounts"));
    rows.page(QStringLiteral("/app/account/:id"), page("AccountDetailsPage"));
    rows.page(QStringLiteral("/app/currency/add/:currency"), page("OpenCurrencyAccountPage"));
    rows.page(QStringLiteral("/app/reports/transactions/:id"), page("TransactionHistoryPage"));

    QPointer<RootApp> app(&root);
    const ServicesPtr services = appAccountsServices(&root);
    receipt::setServices(services);

    const auto route = [app]() -> state::RouteRecord * { return app && app->router() ? app->router()->current() : nullptr; };
    rows.bind<AccountDetailsController>(QStringLiteral("/app/account/:id"), [services, route] {
        state::RouteRecord *r = route();
        return new AccountDetailsController(services, r ? r->params().value(QStringLiteral("id")).toString() : QString());
    });
    rows.bind<OpenCurrencyAccountController>(QStringLiteral("/app/currency/add/:currency"), [services, route] {
        state::RouteRecord *r = route();
        const QVariantMap params = r ? r->params() : QVariantMap();
        const QVariantMap query = r ? r->query() : QVariantMap();
        const auto optional = [&query](const char *key) -> std::optional<QString> {
            const QString name = QLatin1String(key);
            return query.contains(name) ? std::optional<QString>(query.value(name).toString()) : std::nullopt;
        };
        return new OpenCurrencyAccountController(services, params.value(QStringLiteral("currency")).toString(),
                                                 optional("product"), optional("account"));
    });
    rows.bind<TransactionHistoryController>(QStringLiteral("/app/reports/transactions/:id"), [services, route] {
        state::RouteRecord *r = route();
        return new TransactionHistoryController(services, r ? r->params().value(QStringLiteral("id")).toString() : QString());
    }, QStringLiteral("transaction_history_controller"));
    catalog.add(std::move(rows));
}

} // namespace zivra::accounts
