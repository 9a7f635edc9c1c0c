/*
 * Joins the standing-instruction and group-transfer controllers to the running application.
 * addInstructionPages stores the registry in one shared set of adapters and puts two routes, with
 * their QML pages and controller factories, into the catalog. When a factory runs, it builds its
 * controller over that same set, so later port calls end in API requests, popups or a look into
 * the registry. Requests and dialogs are coroutines, and a missing object, profile or answer comes
 * back as an empty or false value.
 */
#include "app_instruction_services.h"

#include "app_transfer_services.h"
#include "group_transfer_controller.h"
#include "standing_instructions_page_controller.h"

#include "api_service.h"
#include "app_context.h"
#include "app_ports.h"
#include "current_user.h"
#include "home_controller.h"
#include "popup_service.h"
#include "request_operations.h"
#include "root_app.h"
#include "state/registry.h"
#include "state/router.h"

#include <QJsonDocument>

namespace zivra::transfers {

namespace {

// Takes the bare file name: page("GroupTransferPage") gives
// qrc:/Zivra/Transfers/GroupTransferPage.qml.
QUrl page(const char *name)
{
    return QUrl(QStringLiteral("qrc:/Zivra/Transfers/") + QLatin1String(name) + QStringLiteral(".qml"));
}

// The adapters the instructions add to the forms', one of each; they live
// as long as the application.
struct InstructionAdapters
{
    AppInstructionApi api;
    AppSignedInUser user;
    AppInstructionDialogs dialogs;
    AppHomeBalances home;
    SystemCalendar calendar;
    AppGroupBatches batches;

    static InstructionAdapters &instance()
    {
        // Built on the first call, so addInstructionPages and the route factories work on the same
        // objects.
        static InstructionAdapters adapters;
        return adapters;
    }

    // The form ports come from the transfer adapters and the clock from AppPorts; the rest are
    // this struct's own members.
    InstructionPorts ports()
    {
        AppPorts &shared = AppPorts::instance();
        return InstructionPorts{TransferAdapters::instance().forms(), api, user, dialogs, home, shared.clock, calendar};
    }
};

} // namespace

// A reply that is not a JSON object, such as an array or unparsable text, becomes an empty object.
// The HTTP status is not passed on, so a caller has just the body to judge by.
QCoro::Task<QJsonObject> sendApiJson(QString method, QString path, std::optional<QJsonObject> data)
{
    ApiClient client = ApiClient::init(apiService());
    if (data) {
        // The comparison is case-sensitive: "GET" sends the data as the query, any other spelling
        // or method sends it as the body.
        if (method == QLatin1String("GET"))
            client.query = data->toVariantMap();
        else
            client.body = *data;
    }
    const http::Response reply = co_await client.send(path, method);
    const QJsonDocument doc = QJsonDocument::fromJson(reply.dataText().toUtf8());
    co_return doc.isObject() ? doc.object() : QJsonObject();
}

QCoro::Task<QJsonObject> AppInstructionApi::send(QString method, QString path, std::optional<QJsonObject> data)
{
    return sendApiJson(std::move(method), std::move(path), std::move(data));
}

QString AppInstructionApi::address(const QString &path) const
{
    return apiUrl(path);
}

QCoro::Task<QString> AppSignedInUser::partyId()
{
    const std::optional<UserProfile> profile = co_await currentUserProfile();
    // A missing profile, a missing party id and an id without a value all give the empty string.
    co_return profile && profile->partyId ? profile->partyId->value.value_or(QString()) : QString();
}

QCoro::Task<bool> AppInstructionDialogs::showDetails(QVariantList rows)
{
    OverlayMessage m;
    m.kind = DialogKind::INFO;
    m.message = QStringLiteral("Instruction details");
    m.content = page("InstructionDetailsView");
    m.contentProperties = {{QStringLiteral("rows"), rows}};
    m.confirmText = QStringLiteral("Confirm");
    m.onConfirm = []() -> QCoro::Task<QVariant> { co_return QVariant(true); };
    m.dismissible = false;
    // An overlay that ends without a value gives an invalid QVariant, which toBool() reads as
    // false, so it counts as not confirmed.
    const QVariant result = co_await showOverlayMessage(std::move(m));
    co_return result.toBool();
}

QCoro::Task<> AppInstructionDialogs::showSuccess(QString message)
{
    SuccessDialogOptions options;
    options.message = std::move(message);
    co_await AppPorts::instance().popups.showSuccessDialog(std::move(options));
}

QCoro::Task<bool> AppInstructionDialogs::ask(QString question, QString confirmText)
{
    InfoDialogOptions options;
    options.confirmText = std::move(confirmText);
    options.onConfirm = []() -> QCoro::Task<QVariant> { co_return QVariant(true); };
    const QVariant result = co_await AppPorts::instance().popups.showInfoDialog(question, std::move(options));
    co_return result.toBool();
}

void AppHomeBalances::reload()
{
    // The controller is looked up on every call, not kept, so one registered later is still found;
    // with no registry or no home controller the call does nothing.
    if (home::HomeController *homeController = registry ? registry->find<home::HomeController>() : nullptr)
        homeController->loadHome(true);
}

QCoro::Task<BatchOutcome> AppGroupBatches::send(QList<BatchPart> parts)
{
    return sendBatch(std::move(parts));
}

void addInstructionPages(RootApp &root, PageCatalog &catalog)
{
    InstructionAdapters &adapters = InstructionAdapters::instance();
    // Until this is set, reload() has no registry to search and does nothing.
    adapters.home.registry = root.registry();

    RouteRows rows(QStringLiteral("transfers"));
    rows.page(QStringLiteral("/app/instruction"), page("StandingInstructionsPage"));
    // The factory runs after this function has returned; its captured reference stays valid
    // because the adapters are a function-local static.
    rows.bind<StandingInstructionsPageController>(QStringLiteral("/app/instruction"), [&adapters] {
        const InstructionPagePorts ports{adapters.ports(), TransferAdapters::instance().history};
        return new StandingInstructionsPageController(ports);
    });

    rows.page(QStringLiteral("/app/transfer/group/:type"), page("GroupTransferPage"));
    rows.bind<GroupTransferController>(QStringLiteral("/app/transfer/group/:type"), [&adapters] {
        // The route table is built before the router exists: ask for it now.
        state::Router *router = AppContext::instance() ? AppContext::instance()->router() : nullptr;
        state::RouteRecord *record = router ? router->current() : nullptr;
        // For /app/transfer/group/x the type is "x"; without a router or a current route,
        // groupTransferTypeOf gets an empty string.
        const QString type = record ? record->params().value(QStringLiteral("type")).toString() : QString();
        return new GroupTransferController(adapters.ports(), adapters.batches, groupTransferTypeOf(type));
    });
    catalog.add(std::move(rows));
}

} // namespace zivra::transfers
