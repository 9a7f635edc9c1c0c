// What the transaction flow needs from the rest of the application, as
// ports: the application installs adapters, tests install fakes.
#pragma once

#include "account.h"
#include "accounts_cache.h"
#include "api_response.h"
#include "customer_config.h"
#include "receipt.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QUrl>

#include "clock.h"

#include <functional>
#include <memory>
#include <optional>

namespace zivra::flow {

// What the client knows of a request that moves money once it ended.
enum class SendOutcome {
    Answered, // the server's answer arrived (a success or a refusal)
    Unknown,  // lost reply, time-out, server error (5xx), cancelled: it may have been done
};

struct FlowReply
{
    QJsonObject body;
    SendOutcome outcome = SendOutcome::Answered;
};

// The bank's server as the processes reach it.
class FlowApi
{
public:
    virtual ~FlowApi() = default;
    // A GET sends `data` as its query, other methods as the JSON body; no
    // data sends no body. The reply body as an object: a transport failure
    // is the failure body {"status": N, "messages": [...]}, a body that is
    // not a JSON object reads as an empty object.
    virtual QCoro::Task<QJsonObject> send(QString method, QString path, std::optional<QJsonObject> data) = 0;
    // The same for a request that moves money: it reaches the server at
    // most once, and the outcome says whether its answer came. The default
    // knows no more than send().
    virtual QCoro::Task<FlowReply> sendOnce(QString method, QString path, std::optional<QJsonObject> data);
};

// The customer's demand-deposit accounts (the accounts cache); a failed
// fetch has shown its alert.
using AccountsFetch = AccountsResult;

class FlowAccounts
{
public:
    virtual ~FlowAccounts() = default;
    virtual QCoro::Task<AccountsFetch> fetchAccounts() = 0;
};

// The home dashboard's data: its reload and the customer settings of the
// last home load (none before the first: no activation offered).
class FlowHome
{
public:
    virtual ~FlowHome() = default;
    // A forced reload of the balances, not awaited.
    virtual void reloadHome() = 0;
    // A forced reload without its own loading overlay, awaited.
    virtual QCoro::Task<> loadHome() = 0;
    virtual CustomerConfig customerConfig() const = 0;
};

// The payment PIN pad of the sign-in feature.
class FlowPin
{
public:
    virtual ~FlowPin() = default;
    virtual QUrl pinPadUrl() const = 0;
    // A pad whose verified PIN (or biometric check) calls onVerified; the
    // pad is shown with the object as its "controller" property.
    virtual QObject *createPad(std::function<void()> onVerified, QObject *parent) = 0;
};

// The dormant account's activation prompt.
class FlowActivation
{
public:
    virtual ~FlowActivation() = default;
    virtual QUrl panelUrl() const = 0;
    // The prompt's controller for the account; onActivated runs when the
    // account was activated, onCancelled when the customer gave up.
    virtual QObject *createPanel(const QString &accountNumber, DormantActivateType type, bool allowWeb,
                                 std::function<void()> onActivated, std::function<void()> onCancelled,
                                 QObject *parent) = 0;
};

// A kind's own receipt view.
class FlowReceipts
{
public:
    virtual ~FlowReceipts() = default;
    // Opens the receipt with its download address; onClosed runs when the
    // view closes. False when no receipt view exists.
    virtual bool show(const Receipt &receipt, const QString &downloadPath, std::function<void()> onClosed) = 0;
};

class FlowClipboard
{
public:
    virtual ~FlowClipboard() = default;
    virtual void copy(const QString &text) = 0;
};

// Page changes the flow asks for.
class FlowNavigator
{
public:
    virtual ~FlowNavigator() = default;
    virtual void open(const QString &path, const QVariantMap &parameters) = 0;
    virtual void back() = 0;
};

struct FlowServices
{
    std::shared_ptr<FlowApi> api;
    std::shared_ptr<FlowAccounts> accounts;
    std::shared_ptr<FlowHome> home;           // none: no reload, no activation
    std::shared_ptr<FlowPin> pin;
    std::shared_ptr<FlowActivation> activation;
    std::shared_ptr<FlowReceipts> receipts;   // none: the success dialog
    std::shared_ptr<FlowClipboard> clipboard;
    std::shared_ptr<FlowNavigator> navigator;
    std::shared_ptr<Clock> clock;
    // The bank's service prefix ("switch/").
    QString servicePrefix = QStringLiteral("switch/");
    // Absolute address of a server path (receipt downloads).
    std::function<QString(const QString &path)> apiUrl;
};

// An id as one path segment: reserved characters percent-encoded.
QString pathSegment(const QString &id);

} // namespace zivra::flow
