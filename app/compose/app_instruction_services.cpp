#include "app_instruction_services.h"

#include "app_transfer_services.h"
#include "group_transfer_controller.h"
#include "standing_instructions_page_controller.h"

#include "lookup_requests.h"
#include "payee_requests.h"
#include "transaction_flow_controller.h"

#include "app_controller.h"
#include "current_user.h"
#include "event_bus.h"
#include "home_controller.h"
#include "list_app_binding.h"
#include "locale_strings.h"
#include "app_context.h"
#include "state/router.h"
#include "popup_service.h"
#include "request_operations.h"
#include "root_app.h"
#include "state/registry.h"

#include <QCoro/QCoroTimer>
#include <QJsonDocument>
#include <QPointer>

namespace zivra::transfers {

namespace {

QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Transfers/") + QLatin1String(name) + QStringLiteral(".qml"));
}


QCoro::Task<QList<PayeeGroup>> payeeGroupsOf(QString type)
{
    const payees::PayeeGroupsReply reply = co_await payees::fetchPayeeGroups(type);
    co_return reply.groups;
}

QCoro::Task<QString> signedInPartyId()
{
    const std::optional<UserProfile> profile = co_await currentUserProfile();
    co_return profile && profile->partyId ? profile->partyId->value.value_or(QString()) : QString();
}

QCoro::Task<bool> instructionDetails(QVariantList rows)
{
    OverlayMessage m;
    m.kind = DialogKind::INFO;
    m.message = QStringLiteral("Instruction details");
    m.content = page("InstructionDetailsView");
    m.contentProperties = {{QStringLiteral("rows"), rows}};
    m.confirmText = QStringLiteral("Confirm");
    m.onConfirm = []() -> QCoro::Task<QVariant> { co_return QVariant(true); };
    m.dismissible = false;
    const QVariant result = co_await showOverlayMessage(std::move(m));
    co_return result.toBool();
}

QCoro::Task<> success(QString message)
{
    SuccessDialogOptions options;
    options.message = std::move(message);
    co_await showSuccessDialog(std::move(options));
}

QCoro::Task<bool> askYes(QString question, QString confirmText)
{
    InfoDialogOptions options;
    options.confirmText = std::move(confirmText);
    options.onConfirm = []() -> QCoro::Task<QVariant> { co_return QVariant(true); };
    const QVariant result = co_await showInfoDialog(question, std::move(options));
    co_return result.toBool();
}

QCoro::Task<> pause(int milliseconds)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(milliseconds));
}

} // namespace

QCoro::Task<QJsonObject> sendApiJson(QString method, QString path, std::optional<QJsonObject> data)
{
    ApiClient client = ApiClient::init(apiService());
    if (data) {
        if (method == QLatin1String("GET"))
            client.query = data->toVariantMap();
        else
            client.body = *data;
    }
    const http::Response reply = co_await client.send(path, method);
    const QJsonDocument doc = QJsonDocument::fromJson(reply.dataText().toUtf8());
    co_return doc.isObject() ? doc.object() : QJsonObject();
}

InstructionServices appInstructionServices(TransferServices forms, QPointer<state::ControllerRegistry> registry)
{
    InstructionServices s;
    s.forms = std::move(forms);
    s.send = sendApiJson;
    s.fetchPaymentFrequencies = [] { return flow::fetchPaymentFrequencies(); };
    s.fetchPayeeGroups = payeeGroupsOf;
    s.partyId = signedInPartyId;
    s.askPin = [registry](std::function<void()> onVerified) {
        auto *flowController = registry ? registry->find<flow::TransactionFlowController>() : nullptr;
        return flowController && flowController->askPaymentPin(std::move(onVerified));
    };
    s.showInstructionDetails = instructionDetails;
    s.showSuccess = success;
    s.ask = askYes;
    s.sleep = pause;
    s.broadcast = [](QString name) { broadcastRefresh(RefreshEvent(name)); };
    s.reloadHome = [registry] {
        if (HomeController *home = registry ? registry->find<HomeController>() : nullptr)
            home->loadHome(true);
    };
    s.today = [] { return QDate::currentDate(); };
    s.languageCode = [] { return LocaleStrings::current() ? LocaleStrings::current()->languageCode() : QStringLiteral("en"); };
    return s;
}

void addInstructionPages(RootApp &root, PageCatalog &catalog, const TransferHooks &hooks)
{
    RouteRows rows(QStringLiteral("transfers"));
    rows.page(QStringLiteral("/app/instruction"), page("StandingInstructionsPage"));

    QPointer<AppController> app(root.controller());
    QPointer<state::ControllerRegistry> registry(root.registry());

    rows.bind<StandingInstructionsPageController>(QStringLiteral("/app/instruction"), [app, registry, hooks] {
        InstructionPageServices services;
        services.instructions = appInstructionServices(appFormServices(registry, app, hooks), registry);
        services.historyRequest = historyGet;
        services.bindHistory = [app](HistoryListController *list) {
            ListAppBinding *binding = bindListToApp(list, app);
            list->start(binding->busLink());
        };
        return new StandingInstructionsPageController(std::move(services));
    });

    rows.page(QStringLiteral("/app/transfer/group/:type"), page("GroupTransferPage"));
    rows.bind<GroupTransferController>(QStringLiteral("/app/transfer/group/:type"), [app, registry, hooks] {
        // The route table is built before the router exists: ask for it now.
        state::Router *router = AppContext::instance() ? AppContext::instance()->router() : nullptr;
        state::RouteRecord *record = router ? router->current() : nullptr;
        const QString type = record ? record->params().value(QStringLiteral("type")).toString() : QString();
        return new GroupTransferController(appInstructionServices(appFormServices(registry, app, hooks), registry),
                                           [](QList<BatchPart> parts) { return sendBatch(std::move(parts)); },
                                           groupTransferTypeOf(type));
    });
    catalog.add(std::move(rows));
}

} // namespace zivra::transfers
