/*
 * Adapts the application's services to the port interfaces of the accounts controllers, and puts
 * the accounts pages with their controller factories into the route catalog. One static set of
 * adapters backs the ports; addAccountsPages gives two of them the window, marks the set as
 * installed and passes the ports to the factories. The receipt view depends on that mark, so
 * showReceipt answers false until addAccountsPages has run. Print and save dialogs run as
 * overlays: the overlay becomes the parent of the dialog's controller, and the calling coroutine
 * waits for the overlay to complete before it hands back the result. The window is held through
 * guarded pointers, and its registry and router are looked up at the time of use.
 */
#include "app_accounts_services.h"

#include "account_details_controller.h"
#include "accounts_logging.h"
#include "open_currency_account_controller.h"
#include "print_dialog_controller.h"
#include "save_as_controller.h"
#include "receipt_view_controller.h"
#include "transaction_history_controller.h"

#include "app_auth_services.h"
#include "auth_services.h"
#include "flow_services.h"
#include "home_controller.h"

#include "app_accounts_cache.h"
#include "app_ports.h"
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
#include <QPointer>


namespace zivra::accounts {

namespace {

const QString kModule = QStringLiteral("qrc:/Zivra/Accounts/");

// Builds a page address from its bare name: page("ReceiptView") gives
// qrc:/Zivra/Accounts/ReceiptView.qml.
QUrl page(const char *name) { return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml")); }

// Without loaded strings the key itself is returned, so the text is never empty merely because
// translations are missing.
QString tr(const QString &key) { return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key; }

// Where the customer's file dialogs open: their documents folder.
QString customerFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath also succeeds when the folder already exists. The home folder steps in when the
    // platform names no documents folder or when it cannot be created.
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
    // With no overlay there is no parent to take the controller over, so it is deleted here.
    // Callers hand over ownership with the call and must not touch the controller afterwards.
    if (!entry) {
        delete controller;
        co_return DocumentActions::Result{DocumentActions::Outcome::Unavailable, {}};
    }
    // From here the controller is destroyed together with the overlay, which is why nothing after
    // the wait reads it.
    controller->setParent(entry);
    // Shared by the signal handler and this coroutine, since either may outlast the other. If the
    // overlay closes without the controller's finished signal, the default-constructed result
    // stays and is what the caller gets.
    auto result = std::make_shared<DocumentActions::Result>();
    QObject::connect(controller, &Controller::finished, entry, [controller, entry, result] {
        *result = controller->result();
        entry->close();
    });
    // Kept in a local so that the code after the wait does not need entry, which may be gone by
    // then.
    state::Completion done = entry->completion();
    co_await done;
    co_return *result;
}

// Each method makes its client as a local of the coroutine and awaits inside it, so the client
// stays alive until the answer is in. Returning the client's task directly would destroy the
// client while the request is still running.
class PluginPrinting final : public PrintPort
{
public:
    QCoro::Task<plugins::PrintersAnswer> printers() override
    {
        plugins::PrintingClient client(platformMessenger());
        co_return co_await client.printers();
    }
    QCoro::Task<std::optional<int>> pageCount(QString file) override
    {
        plugins::PrintingClient client(platformMessenger());
        co_return co_await client.pageCount(file);
    }
    QCoro::Task<plugins::PrintingAnswer> print(plugins::PrintJob job) override
    {
        plugins::PrintingClient client(platformMessenger());
        co_return co_await client.printPdf(job);
    }
};

class PluginSaveAs final : public SaveAsPort
{
public:
    QCoro::Task<plugins::SaveAnswer> saveAs(QString file, QString destination) override
    {
        plugins::SharingClient client(platformMessenger());
        co_return co_await client.saveAs(file, destination);
    }
    // Goes through the URL launcher plug-in, not the sharing one that saves the file.
    QCoro::Task<bool> showFolder(QString file) override
    {
        plugins::UrlLauncherClient client(platformMessenger());
        co_return co_await client.showFolder(file);
    }
};

class AppAccountsLocale final : public AccountsLocale
{
public:
    QString translate(const QString &key) const override { return tr(key); }
    // Narrows the application's language to the two codes handed to the accounts feature: "ar"
    // stays "ar", while anything else, such as "fr" or no loaded strings at all, becomes "en".
    QString languageCode() const override
    {
        return LocaleStrings::current() && LocaleStrings::current()->languageCode() == QLatin1String("ar")
            ? QStringLiteral("ar")
            : QStringLiteral("en");
    }
    QDate today() const override { return QDate::currentDate(); }
};

// The plug-ins' file actions; the dialogs' ports live as long as it.
class PluginDocumentActions final : public DocumentActions
{
public:
    QString documentsFolder() const override { return zivra::documentsFolder(); }

    QCoro::Task<FileOpenResult> openFile(QString path) override
    {
        plugins::UrlLauncherClient client(platformMessenger());
        // The plug-in answers with a word. The two known words map to their own outcomes; any
        // other answer counts as a failure and is the one case that carries a translated message.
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
        auto *controller = new PrintDialogController(m_printing, path, jobName, customerFolder(), m_locale);
        // Started before the overlay exists, so the view is created over a controller that is
        // already under way. If the overlay cannot be shown, runDialog deletes the controller even
        // though it was started.
        controller->start();
        co_return co_await runDialog(controller, page("PrintDialog"));
    }

    QCoro::Task<Result> saveAs(QString path, QString suggestedName) override
    {
        auto *controller = new SaveAsController(m_saveAs, path, suggestedName, customerFolder(), m_locale);
        co_return co_await runDialog(controller, page("SaveAsDialog"));
    }

    QCoro::Task<Result> saveAsTitled(QString path, QString suggestedName, QString title) override
    {
        auto *controller = new SaveAsController(m_saveAs, path, suggestedName, customerFolder(), m_locale);
        // Set before runDialog creates the view, so the dialog has its title from the moment it
        // appears.
        controller->setTitle(title);
        co_return co_await runDialog(controller, page("SaveAsDialog"));
    }

private:
    PluginPrinting m_printing;
    PluginSaveAs m_saveAs;
    AppAccountsLocale m_locale;
};

class DoorReceipts final : public flow::FlowReceipts
{
public:
    bool show(const Receipt &receipt, const QString &downloadPath, std::function<void()> onClosed) override
    {
        ReceiptOnClose onClose;
        if (onClosed) {
            // Wraps the plain callback as the coroutine that the receipt view expects; an empty
            // callback leaves onClose empty. The captured function lives in the closure and not in
            // the coroutine frame, so a co_await added before onClosed() would need its own copy
            // of it.
            onClose = [onClosed]() -> QCoro::Task<QVariant> {
                onClosed();
                co_return QVariant();
            };
        }
        return accounts::showReceipt(receipt, downloadPath, {}, std::move(onClose));
    }
};

// Null when the window is gone, has no registry, or the registry holds no home controller. Callers
// have to expect this, because the home page may not have been opened yet.
home::HomeController *homeOf(const QPointer<RootApp> &app)
{
    state::ControllerRegistry *r = app ? app->registry() : nullptr;
    return r ? r->find<home::HomeController>() : nullptr;
}

class AppAccountsApi final : public AccountsApi
{
public:
    QCoro::Task<http::Response> request(QString path, ApiRequestOptions options) override
    {
        return apiRequest(std::move(path), std::move(options));
    }
    QCoro::Task<std::optional<QList<Account>>> fetchAccounts() override
    {
        AccountsResult result = co_await zivra::fetchAccounts();
        // A failed fetch gives nullopt, while a successful one without accounts gives an empty
        // list, so callers can tell the two apart.
        if (result.failure)
            co_return std::nullopt;
        co_return result.accounts;
    }
    bool isOnline() const override
    {
        AppContext *app = AppContext::instance();
        // An unknown state counts as online: without a context or app controller the answer is
        // true, and false needs a controller that reports no network.
        return !app || !app->controller() || app->controller()->networkStatus();
    }
    QString apiUrl(const QString &path) const override { return zivra::apiUrl(path); }
};

// The route table is built after the pages are known: the registry is
// reached when it is used.
class AppAccountsHome final : public AccountsHome
{
public:
    QPointer<RootApp> app;

    std::optional<CustomerConfig> customerConfig() const override
    {
        // The configuration comes from the data the home page has already loaded; nothing is
        // fetched here, so the answer is nullopt until loadHome has delivered.
        home::HomeController *home = homeOf(app);
        if (!home || !home->homeData())
            return std::nullopt;
        return home->homeData()->response.config;
    }
    QCoro::Task<> loadHome(bool force, bool showLoading) override
    {
        // Without a home controller the task finishes at once without loading anything, and the
        // caller is not told.
        if (QPointer<home::HomeController> home = homeOf(app))
            co_await home->loadHome(force, showLoading);
    }
    PopupView activationPanel(QString number, DormantActivateType channel, bool, std::function<void()> onDone,
                              QObject *owner) override
    {
        // Builds the panel's controller and properties but shows nothing; the caller puts the
        // returned view into a popup. The owner becomes the controller's parent and so decides how
        // long it lives. The unnamed bool has no effect here.
        auth::AccountActivationController::Callbacks callbacks;
        callbacks.onActivated = std::move(onDone);
        auto *controller = auth::createAccountActivation(std::move(callbacks), owner);
        return PopupView{auth::accountActivationPanelUrl(),
                         {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller)},
                          {QStringLiteral("accountNumber"), number},
                          {QStringLiteral("channel"), dormantActivateTypeName(channel)}}};
    }
};

class AppAccountsSheets final : public AccountsSheets
{
public:
    void showFilterSheet(PopupView content, std::function<void()> onConfirm) override
    {
        OverlayMessage sheet;
        sheet.kind = DialogKind::BOTTOMSHEET;
        sheet.message = QStringLiteral("Filter transactions");
        sheet.content = content.component;
        sheet.contentProperties = content.properties;
        sheet.confirmText = QStringLiteral("Filter");
        // Pressing Filter runs onConfirm but leaves the sheet open, so it stays up until something
        // else closes it.
        sheet.closeOnConfirm = false;
        sheet.onConfirm = [onConfirm]() -> QCoro::Task<QVariant> {
            if (onConfirm)
                onConfirm();
            co_return QVariant();
        };
        sheet.dismissible = false;
        // Shows the sheet without waiting for it: the method returns at once and the sheet's
        // answer is dropped. The application object is the context, so the sheet does not depend
        // on the caller staying alive.
        QCoro::connect(showOverlayMessage(std::move(sheet)), qApp, [](QVariant) {});
    }
    bool showReceipt(Receipt receipt, QString downloadUrl, QVariantMap query) override
    {
        // The namespace has to be written out. Unqualified, the name would find this method itself
        // and recurse without end.
        return accounts::showReceipt(receipt, downloadUrl, query);
    }
};

// The window's router, found when it is used.
class RootNavigator final : public Navigator
{
public:
    using Navigator::back;
    using Navigator::open;
    QPointer<RootApp> app;

    // Overriding open and back hides their other overloads in Navigator, which the using
    // declarations above make callable again. A short-lived AppNavigator is made per call, so each
    // call goes to the router the window has at that moment.
    void open(const QString &path, const QVariantMap &parameters) override
    {
        AppNavigator(router()).open(path, parameters);
    }
    bool back(const QVariant &result) override
    {
        state::Router *r = router();
        return r && r->back(result);
    }
    QCoro::Task<QVariant> pushForResult(QString location) override
    {
        QPointer<state::Router> r(router());
        // Without a router nothing is pushed, and the caller gets an invalid QVariant as the
        // result.
        if (!r)
            co_return QVariant();
        co_return co_await r->pushForResult(std::move(location));
    }
    void replaceAll(const QString &path) override { AppNavigator(router()).replaceAll(path); }

private:
    state::Router *router() const { return app ? app->router() : nullptr; }
};

// The adapters live as long as the application.
struct AccountsAdapters
{
    AppAccountsApi api;
    AppAccountsHome home;
    AppAccountsLocale locale;
    AppAccountsSheets sheets;
    PluginDocumentActions documents;
    RootNavigator navigator;
    bool installed = false;

    static AccountsAdapters &instance()
    {
        // Built on the first call and shared from then on, so it does not depend on the
        // initialisation order of other static objects.
        static AccountsAdapters adapters;
        return adapters;
    }
};

} // namespace

// Each call makes a separate object, distinct from the one in the static adapters. Keep the
// pointer for as long as a dialog opened through it is up, since the dialog's controller works
// with ports stored inside that object.
std::shared_ptr<DocumentActions> pluginDocumentActions() { return std::make_shared<PluginDocumentActions>(); }

std::shared_ptr<flow::FlowReceipts> flowReceipts() { return std::make_shared<DoorReceipts>(); }

AccountsPorts appAccountsPorts()
{
    AccountsAdapters &a = AccountsAdapters::instance();
    AppPorts &ports = AppPorts::instance();
    // The values are matched by position, so their order must follow the declaration of
    // AccountsPorts. Popups, clock and events come from the application's own ports, the rest from
    // the static adapters.
    return AccountsPorts{a.api, a.home, a.locale, a.sheets, a.documents, ports.popups, a.navigator, ports.clock, ports.events};
}

// Returns as soon as the view is up; true means that it was opened, not that the customer has
// closed it. The end of the view is reported through onClose.
bool showReceipt(const Receipt &receipt, const QString &downloadUrl, const QVariantMap &query, ReceiptOnClose onClose)
{
    if (!AccountsAdapters::instance().installed)
        return false;
    auto *controller = new ReceiptViewController(appAccountsPorts(), receipt, downloadUrl, query, std::move(onClose));
    state::OverlayEntry *entry = showOverlayWidget(page("ReceiptView"),
                                                   {{QStringLiteral("controller"), QVariant::fromValue(controller)}},
                                                   false);
    if (!entry) {
        delete controller;
        return false;
    }
    controller->setParent(entry);
    // Tied to the overlay's own finished signal and not to a button in the view, so the controller
    // also learns of a close that comes from outside the view.
    QObject::connect(entry, &state::OverlayEntry::finished, controller, [controller] { controller->viewClosed(); });
    return true;
}

void addAccountsPages(RootApp &root, PageCatalog &catalog)
{
    RouteRows rows(QStringLiteral("accounts"));
    rows.page(QStringLiteral("/app/account/:id"), page("AccountDetailsPage"));
    rows.page(QStringLiteral("/app/currency/add/:currency"), page("OpenCurrencyAccountPage"));
    rows.page(QStringLiteral("/app/reports/transactions/:id"), page("TransactionHistoryPage"));

    QPointer<RootApp> app(&root);
    AccountsAdapters &adapters = AccountsAdapters::instance();
    // The adapters are shared by the whole application, so calling this again with another root
    // would redirect controllers that already exist as well.
    adapters.home.app = app;
    adapters.navigator.app = app;
    adapters.installed = true;
    const AccountsPorts services = appAccountsPorts();

    // Evaluated when a factory runs and not at registration, so it reads the record of the route
    // that is current at that moment. It is null when the window or its router is gone.
    const auto route = [app]() -> state::RouteRecord * { return app && app->router() ? app->router()->current() : nullptr; };
    rows.bind<AccountDetailsController>(QStringLiteral("/app/account/:id"), [services, route] {
        state::RouteRecord *r = route();
        // For "/app/account/42" the controller receives "42"; without a current route it receives
        // an empty string.
        return new AccountDetailsController(services, r ? r->params().value(QStringLiteral("id")).toString() : QString());
    });
    rows.bind<OpenCurrencyAccountController>(QStringLiteral("/app/currency/add/:currency"), [services, route] {
        state::RouteRecord *r = route();
        const QVariantMap params = r ? r->params() : QVariantMap();
        const QVariantMap query = r ? r->query() : QVariantMap();
        // Keeps a missing key apart from an empty one: a query with "product=" gives an empty
        // string, while a query without product gives nullopt. The lambda refers to the local
        // query, so it must not be kept beyond this factory call.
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
