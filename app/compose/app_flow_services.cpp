/*
 * Supplies the transaction flow with everything it needs from the application: requests, accounts,
 * PIN pad, home data, account activation, clipboard, page changes and overlays. appFlowPorts
 * creates one adapter for each and returns them in a shared AppFlowPorts, whose services() exposes
 * them to the controller as references. registerTransactionFlow builds the controller from these,
 * ties the life of the ports to it and puts it in the registry. The ports must therefore exist
 * before the controller and outlast it.
 */
#include "app_flow_services.h"

#include "app_accounts_cache.h"
#include "auth_services.h"
#include "app_auth_services.h"
#include "app_controller.h"
#include "app_ports.h"
#include "home_controller.h"
#include "popup_service.h"
#include "pin_pad_controller.h"
#include "request_operations.h"
#include "transaction_flow_controller.h"
#include "unlock_controller.h"

#include "state/overlay.h"
#include "state/registry.h"
#include "state/router.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>

namespace zivra::flow {

namespace {

class AppFlowApi final : public FlowApi
{
public:
    QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) override
    {
        // Takes the same way as sendOnce, with the same rule against repeats, but gives only the
        // body. A caller that must know whether the outcome is certain has to use sendOnce.
        const FlowReply reply = co_await sendOnce(std::move(method), std::move(path), std::move(data));
        co_return reply.body;
    }

    // Every request of the flow but a read prepares or moves a payment:
    // none is ever sent twice.
    QCoro::Task<FlowReply> sendOnce(QString method, QString path, std::optional<QJsonObject> data) override
    {
        // Worked out before the method text is moved into the request, as it is needed again after
        // the reply.
        const bool read = method == QLatin1String("GET");
        const JsonReply reply = co_await sendJson(apiService(), std::move(method), std::move(path), std::move(data), !read);
        FlowReply out;
        out.body = reply.body;
        // No status: the reply never came (lost, timed out, cancelled); a
        // server error may come after the work was done.
        const int status = reply.status;
        // Separates a definite answer from a doubtful one. Status 200 or 422 is Answered, as the
        // server dealt with the request; 0 or 503 is Unknown, and the payment may have gone
        // through, so it must not be taken as failed. The cached accounts are then dropped after
        // every request but a read, whatever the outcome, because even an unknown one may have
        // changed a balance.
        out.outcome = status == 0 || status >= 500 ? SendOutcome::Unknown : SendOutcome::Answered;
        // Money may have moved: the next page that shows balances reads them again.
        if (!read)
            forgetCachedAccounts();
        co_return out;
    }

    QString address(const QString &path) const override { return zivra::apiUrl(path); }
};

class AppFlowAccounts final : public FlowAccounts
{
public:
    QCoro::Task<AccountsFetch> fetchAccounts() override { return zivra::fetchAccounts(); }
};

class AppFlowPin final : public FlowPin
{
public:
    explicit AppFlowPin(state::ControllerRegistry *registry) : m_registry(registry) {}
    QUrl pinPadUrl() const override { return auth::pinPadUrl(); }
    QObject *createPad(std::function<void()> onVerified, QObject *parent) override
    {
        return auth::createPinPad(std::move(onVerified), parent);
    }

private:
    QPointer<state::ControllerRegistry> m_registry;
};

class AppFlowHome final : public FlowHome
{
public:
    // Keeps a way to find the home controller rather than the controller itself, since the home
    // may appear or go away during the flow. Each method looks it up anew and copes with finding
    // none.
    explicit AppFlowHome(std::function<home::HomeController *()> find) : m_find(std::move(find)) {}
    void reloadHome() override
    {
        // Starts the load and returns without waiting for it. loadHome() below is the one to await
        // when the fresh data is needed before going on.
        if (home::HomeController *home = m_find ? m_find() : nullptr)
            home->loadHome(true);
    }
    QCoro::Task<> loadHome() override
    {
        QPointer<home::HomeController> home = m_find ? m_find() : nullptr;
        if (home)
            co_await home->loadHome(true, false);
    }
    // Gives a default configuration when there is no home controller, when it has no data yet, or
    // when its reply carried no configuration. Callers always get a usable value but can't tell
    // these cases from a real default.
    CustomerConfig customerConfig() const override
    {
        home::HomeController *home = m_find ? m_find() : nullptr;
        if (!home || !home->homeData())
            return CustomerConfig();
        return home->homeData()->response.config.value_or(CustomerConfig());
    }

private:
    std::function<home::HomeController *()> m_find;
};

class AppFlowActivation final : public FlowActivation
{
public:
    QUrl panelUrl() const override { return auth::accountActivationPanelUrl(); }
    QObject *createPanel(const QString &, DormantActivateType, bool, std::function<void()> onActivated,
                         std::function<void()> onCancelled, QObject *parent) override
    {
        auth::AccountActivationController::Callbacks callbacks;
        callbacks.onActivated = std::move(onActivated);
        // The flow knows only activated or cancelled, so a failed activation is reported through
        // the cancel callback.
        callbacks.onFailed = std::move(onCancelled);
        return auth::createAccountActivation(std::move(callbacks), parent);
    }
};

// The flow's page changes through the application's navigator.
class AppFlowNavigator final : public FlowNavigator
{
public:
    explicit AppFlowNavigator(state::Router *router) : m_navigator(router) {}
    void open(const QString &path, const QVariantMap &parameters) override { m_navigator.open(path, parameters); }
    void back() override { m_navigator.back(); }

private:
    zivra::AppNavigator m_navigator;
};

} // namespace

void AppClipboard::copy(const QString &text)
{
    // A platform without a clipboard makes this a silent no-op.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

// The finder is called on every use, so it must stay callable as long as the returned object
// lives. It may return null, and may itself be empty.
std::unique_ptr<FlowHome> flowHome(std::function<home::HomeController *()> findHome)
{
    return std::make_unique<AppFlowHome>(std::move(findHome));
}

QCoro::Task<QVariant> AppFlowOverlays::showSheet(AvatarSheetOptions options)
{
    return showAvatarBottomSheet(std::move(options));
}

// False means that no overlay was shown and onClosed will not be called. True means that the
// callback runs when the entry finishes, so the caller should do its closing work in one place or
// the other.
bool AppFlowOverlays::showOverPage(const QUrl &view, const QVariantMap &properties, std::function<void()> onClosed)
{
    state::OverlayEntry *entry = showOverlayWidget(view, properties, false, QColor(Qt::transparent));
    if (!entry)
        return false;
    // The entry is also the connection's context, so the connection and the callback it holds go
    // away together with the entry.
    QObject::connect(entry, &state::OverlayEntry::finished, entry, [onClosed = std::move(onClosed)] {
        if (onClosed)
            onClosed();
    });
    return true;
}

void AppFlowOverlays::showBar(const QUrl &view, const QVariantMap &properties, int durationMs)
{
    // Without a popup service the bar is dropped, and the caller is not told.
    if (PopupService *service = PopupService::instance())
        service->showSnackBar(view, properties, durationMs);
}

// Dereferences the adapters, so all those named here must be set first, as appFlowPorts does. The
// result refers to them without owning them and must not be used after this object is gone.
FlowServices AppFlowPorts::services() const
{
    AppPorts &shared = AppPorts::instance();
    return FlowServices{processServices(), *home,          *pin,          *activation, *clipboard,
                        *navigator,        *overlays,      shared.popups, shared.events, shared.clock};
}

std::shared_ptr<AppFlowPorts> appFlowPorts(state::ControllerRegistry *registry, state::Router *router,
                                           std::shared_ptr<FlowReceipts> receipts)
{
    auto ports = std::make_shared<AppFlowPorts>();
    ports->api = std::make_unique<AppFlowApi>();
    ports->accounts = std::make_unique<AppFlowAccounts>();
    ports->receipts = receipts ? std::move(receipts) : std::make_shared<NoFlowReceipts>();
    ports->pin = std::make_unique<AppFlowPin>(registry);
    ports->activation = std::make_unique<AppFlowActivation>();
    // The finder captures a guarded pointer: once the registry is destroyed the lookup gives null,
    // and the home adapter acts as if there were no home.
    QPointer<state::ControllerRegistry> homes(registry);
    ports->home = flowHome([homes]() -> home::HomeController * { return homes ? homes->find<home::HomeController>() : nullptr; });
    ports->clipboard = std::make_unique<AppClipboard>();
    ports->navigator = std::make_unique<AppFlowNavigator>(router);
    ports->overlays = std::make_unique<AppFlowOverlays>();
    return ports;
}

namespace {

// Keeps the ports as long as the controller: deleted with its children,
// after the controller's own members.
class PortsKeeper : public QObject
{
public:
    // Being a child of the controller is what sets the order: QObject deletes children in its own
    // destructor, which runs after the derived class's members are destroyed. Those members can
    // thus still use the ports while they go.
    PortsKeeper(std::shared_ptr<AppFlowPorts> ports, QObject *parent) : QObject(parent), m_ports(std::move(ports)) {}

private:
    std::shared_ptr<AppFlowPorts> m_ports;
};

} // namespace

// Neither the ports nor the registry may be null, as both are used without a check. The returned
// pointer is for use only: the controller is handed to the registry under its name with an empty
// tag.
TransactionFlowController *registerTransactionFlow(std::shared_ptr<AppFlowPorts> ports,
                                                   state::ControllerRegistry *registry)
{
    // services() must be called before the ports are moved into the keeper on the next line. The
    // move leaves the local pointer empty, and the keeper holds the ports from then on.
    auto *flow = new TransactionFlowController(ports->services());
    new PortsKeeper(std::move(ports), flow);
    registry->put("TransactionFlowController", QString(), flow, true);
    return flow;
}

} // namespace zivra::flow
