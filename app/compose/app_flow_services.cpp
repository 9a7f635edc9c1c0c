#include "app_flow_services.h"

#include "accounts_cache.h"
#include "auth_services.h"
#include "app_auth_services.h"
#include "app_controller.h"
#include "home_controller.h"
#include "pin_pad_controller.h"
#include "request_operations.h"
#include "transaction_flow_controller.h"
#include "unlock_controller.h"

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
        const FlowReply reply = co_await sendOnce(std::move(method), std::move(path), std::move(data));
        co_return reply.body;
    }

    // Every request of the flow but a read prepares or moves a payment:
    // none is ever sent twice.
    QCoro::Task<FlowReply> sendOnce(QString method, QString path, std::optional<QJsonObject> data) override
    {
        ApiClient client = ApiClient::init(apiService());
        const bool read = method == QLatin1String("GET");
        client.sendOnce = !read;
        if (data) {
            if (read)
                client.query = data->toVariantMap();
            else
                client.body = *data;
        }
        const http::Response reply = co_await client.send(path, method);
        const QJsonDocument doc = QJsonDocument::fromJson(reply.dataText().toUtf8());
        FlowReply out;
        out.body = doc.isObject() ? doc.object() : QJsonObject();
        // No status: the reply never came (lost, timed out, cancelled); a
        // server error may come after the work was done.
        const int status = reply.statusCode.value_or(0);
        out.outcome = status == 0 || status >= 500 ? SendOutcome::Unknown : SendOutcome::Answered;
        co_return out;
    }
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
    explicit AppFlowHome(std::function<HomeController *()> find) : m_find(std::move(find)) {}
    void reloadHome() override
    {
        if (HomeController *home = m_find ? m_find() : nullptr)
            home->loadHome(true);
    }
    QCoro::Task<> loadHome() override
    {
        QPointer<HomeController> home = m_find ? m_find() : nullptr;
        if (home)
            co_await home->loadHome(true, false);
    }
    CustomerConfig customerConfig() const override
    {
        HomeController *home = m_find ? m_find() : nullptr;
        if (!home || !home->homeData())
            return CustomerConfig();
        return home->homeData()->response.config.value_or(CustomerConfig());
    }

private:
    std::function<HomeController *()> m_find;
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
        callbacks.onFailed = std::move(onCancelled);
        return auth::createAccountActivation(std::move(callbacks), parent);
    }
};

class AppClipboard final : public FlowClipboard
{
public:
    void copy(const QString &text) override
    {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(text);
    }
};

class AppNavigator final : public FlowNavigator
{
public:
    explicit AppNavigator(state::Router *router) : m_router(router) {}
    void open(const QString &path, const QVariantMap &parameters) override
    {
        if (!m_router)
            return;
        QUrl location(path);
        QUrlQuery query;
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            query.addQueryItem(it.key(), it.value().toString());
        if (!query.isEmpty())
            location.setQuery(query);
        m_router->push(location.toString());
    }
    void back() override
    {
        if (m_router)
            m_router->back();
    }

private:
    QPointer<state::Router> m_router;
};

} // namespace

std::shared_ptr<FlowHome> flowHome(std::function<HomeController *()> findHome)
{
    return std::make_shared<AppFlowHome>(std::move(findHome));
}

std::shared_ptr<FlowServices> appFlowServices(state::ControllerRegistry *registry, state::Router *router)
{
    auto services = std::make_shared<FlowServices>();
    services->api = std::make_shared<AppFlowApi>();
    services->accounts = std::make_shared<AppFlowAccounts>();
    services->pin = std::make_shared<AppFlowPin>(registry);
    services->activation = std::make_shared<AppFlowActivation>();
    QPointer<state::ControllerRegistry> homes(registry);
    const auto findHome = [homes]() -> HomeController * { return homes ? homes->find<HomeController>() : nullptr; };
    services->home = flowHome(findHome);
    services->clipboard = std::make_shared<AppClipboard>();
    services->navigator = std::make_shared<AppNavigator>(router);
    services->clock = std::make_shared<auth::TimerClock>();
    services->apiUrl = [](const QString &path) { return zivra::apiUrl(path); };
    return services;
}

TransactionFlowController *registerTransactionFlow(std::shared_ptr<FlowServices> services,
                                                   state::ControllerRegistry *registry)
{
    auto *flow = new TransactionFlowController(std::move(services));
    registry->put("TransactionFlowController", QString(), flow, true);
    return flow;
}

} // namespace zivra::flow
