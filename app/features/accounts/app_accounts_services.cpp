/*
 * Connects the accounts pages to the running application. One table of closures is filled with
 * requests, home data, texts, popups, navigation and document actions; the same shared table goes
 * to the receipt code and to the controller factories entered in the page catalogue. Closures that
 * need the router or the home controller look it up on each call and give an empty result, or do
 * nothing, when it is absent. Printing and saving travel as method calls on plug-in channels,
 * awaited as coroutines.
 */
#include "app_accounts_services.h"

#include "account_details_controller.h"
#include "accounts_logging.h"
#include "open_currency_account_controller.h"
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
#include "url_launcher_client.h"

#include "engine/channels.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QPointer>

#include <coroutine>

namespace zivra::accounts {

namespace {

const QString kModule = QStringLiteral("qrc:/Zivra/Accounts/");

// Takes the bare file name: "AccountDetailsPage" becomes
// qrc:/Zivra/Accounts/AccountDetailsPage.qml.
QUrl page(const char *name) { return QUrl(kModule + QLatin1String(name) + QStringLiteral(".qml")); }

// Falls back to the key itself while no language strings are loaded, so callers always have some
// text to show.
QString tr(const QString &key) { return LocaleStrings::current() ? LocaleStrings::current()->tr(key) : key; }

// One method call on a plug-in's channel, awaited.
struct ChannelCall
{
    engine::BinaryMessenger *messenger;
    std::string channel;
    std::string method;
    engine::Value arguments;
    // Shared with the reply callback, which writes the answer here before it resumes the
    // coroutine; await_resume then reads it.
    std::shared_ptr<engine::MethodReply> reply = std::make_shared<engine::MethodReply>();

    // Without a messenger there is nobody to answer, so the coroutine goes on at once with the
    // default-constructed reply instead of waiting forever.
    bool await_ready() const noexcept { return messenger == nullptr; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto open = std::make_shared<engine::MethodChannel>(messenger, channel);
        auto out = reply;
        // The callback holds its own reference to the channel, because the local one ends with
        // this function while the answer is still to come.
        open->invokeMethod(method, arguments, [out, handle, open](const engine::MethodReply &answer) mutable {
            *out = answer;
            // Lets go of the channel before resuming, since the resumed coroutine may run a long
            // way before control returns here.
            open.reset();
            handle.resume();
        });
    }
    engine::MethodReply await_resume() const { return *reply; }
};

engine::Value textMap(std::initializer_list<std::pair<const char *, QString>> entries)
{
    engine::ValueMap map;
    for (const auto &[key, value] : entries)
        map.emplace(engine::Value(std::string(key)), engine::Value(value.toStdString()));
    return engine::Value(std::move(map));
}

// A plug-in without the method (or without the machine's support for it)
// is unavailable; a false answer is the customer's cancel.
DocumentActions::Outcome outcomeOf(const engine::MethodReply &reply)
{
    if (reply.kind != engine::MethodReply::Kind::Success)
        return DocumentActions::Outcome::Unavailable;
    // A successful reply that holds no bool gives a null pointer and counts as Cancelled, just
    // like false.
    const bool *yes = reply.result.get<bool>();
    return yes && *yes ? DocumentActions::Outcome::Done : DocumentActions::Outcome::Cancelled;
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
            // Any answer other than the two known words, an empty one included, ends here; only
            // this branch fills the message.
            result.outcome = FileOpenResult::Failed;
            result.message = tr(QStringLiteral("you_dont_have_the_right_app_to_open_this_type_of_link"));
        }
        co_return result;
    }

    QCoro::Task<Outcome> printPdf(QString path, QString jobName) override
    {
        // The channel, method and argument names form the contract with the plug-in, so a change
        // here needs the same change there.
        ChannelCall call{platformMessenger(), "plugins.zivra/printing", "printPdf",
                         textMap({{"path", path}, {"jobName", jobName}})};
        const engine::MethodReply reply = co_await call;
        co_return outcomeOf(reply);
    }

    QCoro::Task<Outcome> saveAs(QString path, QString suggestedName) override
    {
        ChannelCall call{platformMessenger(), "plugins.zivra/sharing", "saveAs",
                         textMap({{"path", path}, {"suggestedName", suggestedName}})};
        const engine::MethodReply reply = co_await call;
        co_return outcomeOf(reply);
    }
};

class DoorReceipts final : public flow::FlowReceipts
{
public:
    bool show(const Receipt &receipt, const QString &downloadPath, std::function<void()> onClosed) override
    {
        ReceiptOnClose onClose;
        // An empty onClosed must stay an empty onClose: wrapping it regardless would call an empty
        // std::function when the receipt closes, which throws.
        if (onClosed) {
            onClose = [onClosed]() -> QCoro::Task<QVariant> {
                onClosed();
                co_return QVariant();
            };
        }
        return receipt::show(receipt, downloadPath, {}, std::move(onClose));
    }
};

// Turns a popup's task into one without a value. The caller still waits for the popup's own task
// to finish; only its answer is dropped.
QCoro::Task<> ignoreResult(QCoro::Task<QVariant> task) { co_await std::move(task); }

// Returns null when there is no registry or it has no home controller, so callers check before
// use.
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
    // The guarded pointer turns null once the root object is destroyed, so closures that outlive
    // it get null here rather than a dangling address.
    const auto reg = [app]() -> state::ControllerRegistry * { return app ? app->registry() : nullptr; };
    const auto nav = [app]() -> state::Router * { return app ? app->router() : nullptr; };
    auto s = std::make_shared<AccountsServices>();
    s->request = [](QString path, ApiRequestOptions options) { return apiRequest(std::move(path), std::move(options)); };
    s->fetchAccounts = []() -> QCoro::Task<std::optional<QList<Account>>> {
        AccountsResult result = co_await zivra::fetchAccounts();
        // An empty optional stands for a failed fetch, while a successful one without accounts
        // gives an empty list; callers can tell the two apart.
        if (result.failure)
            co_return std::nullopt;
        co_return result.accounts;
    };
    s->isOnline = [] {
        AppContext *app = AppContext::instance();
        // With no application context or controller to ask, the device counts as online, so
        // requests are not held back for lack of a status.
        return !app || !app->controller() || app->controller()->networkStatus();
    };
    s->customerConfig = [reg]() -> std::optional<CustomerConfig> {
        HomeController *home = homeOf(reg);
        if (!home || !home->homeData())
            return std::nullopt;
        return home->homeData()->response.config;
    };
    s->loadHome = [reg](bool force, bool showLoading) -> QCoro::Task<> {
        // When there is no home controller the task completes without loading anything, and the
        // caller is not told.
        if (QPointer<HomeController> home = homeOf(reg))
            co_await home->loadHome(force, showLoading);
    };
    s->translate = tr;
    s->languageCode = [] {
        // Narrows the language to two codes: "ar" stays "ar", while any other code, or no loaded
        // strings, gives "en".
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
    // Started but not awaited, so the caller can carry on with its work while the popup is
    // showing.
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
        // Closing on confirm would take the sheet away even when the filter rejects its fields,
        // and the customer could not correct them.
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
        // The owner is passed as parent and so deletes the controller; the popup's properties
        // carry only a plain pointer to it and must not be used after the owner is gone.
        auto *controller = new auth::AccountActivationController(auth::AuthContext::instance(), std::move(callbacks), owner);
        return PopupView{auth::accountActivationPanelUrl(),
                         {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(controller)},
                          {QStringLiteral("accountNumber"), number},
                          {QStringLiteral("channel"), dormantActivateTypeName(channel)}}};
    };
    // The capture lives in the stored closure, not in the coroutine's frame, so nav is called
    // before the first suspension. A missing router gives an empty value, which looks the same as
    // a page closed without a result.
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
    // Suspends only the calling coroutine; the event loop keeps running during the delay.
    s->wait = [](std::chrono::milliseconds delay) -> QCoro::Task<> { co_await QCoro::sleepFor(delay); };
    s->today = [] { return QDate::currentDate(); };
    s->apiUrl = [](QString path) { return zivra::apiUrl(path); };
    s->documentsFolder = [] { return zivra::documentsFolder(); };
    s->documents = pluginDocumentActions();
    return s;
}

void addAccountsPages(RootApp &root, PageCatalog &catalog)
{
    catalog.pages.insert(QStringLiteral("AccountDetailsPage"), page("AccountDetailsPage"));
    catalog.pages.insert(QStringLiteral("OpenCurrencyAccountPage"), page("OpenCurrencyAccountPage"));
    catalog.pages.insert(QStringLiteral("TransactionHistoryPage"), page("TransactionHistoryPage"));

    QPointer<RootApp> app(&root);
    const ServicesPtr services = appAccountsServices(&root);
    receipt::setServices(services);

    // Read when a factory runs, not when it is registered, so a controller must be created while
    // its own page's route is the current one; otherwise it takes another page's parameters.
    const auto route = [app]() -> state::RouteRecord * { return app && app->router() ? app->router()->current() : nullptr; };
    catalog.controllers.insert("AccountDetailsController", [services, route] {
        state::RouteRecord *r = route();
        // Without a route or an "id" parameter the account number is an empty string. The new
        // controller has no parent, so whoever calls the factory takes ownership.
        return new AccountDetailsController(services, r ? r->params().value(QStringLiteral("id")).toString() : QString());
    });
    catalog.controllers.insert("OpenCurrencyAccountController", [services, route] {
        state::RouteRecord *r = route();
        const QVariantMap params = r ? r->params() : QVariantMap();
        const QVariantMap query = r ? r->query() : QVariantMap();
        // Keeps an absent query entry apart from an empty one: no "product" gives nullopt, while
        // "product" with an empty value gives an empty string.
        const auto optional = [&query](const char *key) -> std::optional<QString> {
            const QString name = QLatin1String(key);
            return query.contains(name) ? std::optional<QString>(query.value(name).toString()) : std::nullopt;
        };
        return new OpenCurrencyAccountController(services, params.value(QStringLiteral("currency")).toString(),
                                                 optional("product"), optional("account"));
    });
    catalog.controllers.insert("TransactionHistoryController", [services, route] {
        state::RouteRecord *r = route();
        return new TransactionHistoryController(services, r ? r->params().value(QStringLiteral("id")).toString() : QString());
    });
}

} // namespace zivra::accounts
